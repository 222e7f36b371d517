/*
 * sumlib's totals engine driven by a sequence of operations from the input,
 * through all three paths (plain exports, proxy functions, report functions
 * through the table): allocate, initialise with any settings, insert lines
 * of any type with any values and VAT codes of any length, calculate, read
 * every value, release, and use handles that were released or never issued.
 * Up to four records are live at once.
 *
 * Checked, besides what the sanitizers see:
 *  - the VAT brackets, read through Taxa1 to Taxa4, are the ones the
 *    bracket walk gives for the rates inserted, so strictly ascending when
 *    no NaN rate was used;
 *  - after a calculation, TotalAPagar is the formula of the parts read back;
 *  - the three paths read the same values, and the document values and
 *    last-line records agree with them;
 *  - a released (or never issued) handle reaches no record: every reading
 *    gives -1, the record fillers report 0, and no live record changes.
 * The output records are exactly as large as the host makes them.
 */
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/fuzz.h"
#include "sumlib.h"

namespace {

using frame::low16;
using fuzz::Input;
using fuzz::Param;
using fuzz::same;

/* ---- the model: what the bracket list must hold ---- */

struct Bracket {
    double rate;
    std::string code;
};

struct Model {
    int32_t handle = 0;
    int16_t reg_iva = 0;
    int32_t last_line_number = 0;  // survives initialisation
    std::vector<Bracket> brackets;
    bool nan_rate = false;

    /* The walk of line insertion: the first bracket of an equal rate takes
       the line, a new bracket goes in front of the first greater rate, or
       at the end. */
    void post(double rate, const std::string &code) {
        if (rate != rate) nan_rate = true;
        for (std::size_t i = 0; i < brackets.size(); ++i) {
            if (brackets[i].rate == rate) return;
            if (brackets[i].rate > rate) {
                brackets.insert(brackets.begin() + static_cast<std::ptrdiff_t>(i), {rate, code});
                return;
            }
        }
        brackets.push_back({rate, code});
    }
};

bool makes_bracket(int32_t type) {
    return (type >= 10 && type <= 29) || type == 40 || type == 41 || (type >= 50 && type <= 59) || type == 70 ||
           type == 80 || type == 90;
}

/* ---- report functions through the table ---- */

Param number(double n) {
    Param p;
    p.number = n;
    return p;
}

double handle_number(int32_t h) { return static_cast<double>(h) * 100.0; }

fuzz::Outcome report(const char *name, const std::vector<Param> &params) {
    const fuzz::Outcome out = fuzz::call(fuzz::row(name).function, params, false);
    FUZZ_CHECK(out.error == frame::kOk);
    return out;
}

double report_value(const char *name, int32_t h) {
    const fuzz::Outcome out = report(name, {number(handle_number(h))});
    FUZZ_CHECK(!out.untouched);
    return out.number;
}

/* ---- every reading, on every path that offers it ---- */

using Reader = double(UFAPI *)(int32_t);

struct Reading {
    Reader plain;     // null when there is no plain export
    Reader proxy;     // null when there is no proxy function
    const char *row;  // null when there is no report function
};

const Reading kReadings[] = {
    {TotalAPagar, CRUFLPROXY_TotalAPagar, "CRWTotalAPagar"},
    {TotalAcertos, CRUFLPROXY_TotalAcertos, "CRWTotalAcertos"},
    {TotalAdiantamentos, nullptr, "CRWTotalAdiantamentos"},
    {TotalDA, CRUFLPROXY_TotalDA, "CRWTotalDA"},
    {TotalDC, CRUFLPROXY_TotalDC, "CRWTotalDC"},
    {TotalDF, CRUFLPROXY_TotalDF, "CRWTotalDF"},
    {TotalDescontos, CRUFLPROXY_TotalDescontos, "CRWTotalDescontos"},
    {TotalDespesasAdicionais, CRUFLPROXY_TotalDespesasAdicionais, "CRWTotalDespesasAdicionais"},
    {TotalDiferencasCalculos, CRUFLPROXY_TotalDiferencasCalculos, "CRWTotalDiferencasCalculos"},
    {TotalIVAAdiantamentos, nullptr, "CRWTotalIvaAdiantamentos"},
    {TotalIVADespesasAdicionais, CRUFLPROXY_TotalIVADespesasAdicionais, "CRWTotalIvaDespesasAdicionais"},
    {TotalIva, CRUFLPROXY_TotalIva, "CRWTotalIva"},
    {TotalIvaDiferencasCalculos, CRUFLPROXY_TotalIvaDiferencasCalculos, "CRWTotalIvaDiferencasCalculos"},
    {TotalIvaOutrosServ, CRUFLPROXY_TotalIvaOutrosServ, "CRWTotalIvaOutrosServ"},
    {TotalIvaPortes, CRUFLPROXY_TotalIvaPortes, "CRWTotalIvaPortes"},
    {TotalOutrosServ, CRUFLPROXY_TotalOutrosServ, "CRWTotalOutrosServ"},
    {TotalPortes, CRUFLPROXY_TotalPortes, "CRWTotalPortes"},
    {TotalMercServ, CRUFLPROXY_TotalMercServ, "CRWTotalMercServ"},
    {DescontoArtigo, CRUFLPROXY_DA, "CRWDA"},
    {DescontoCliente, CRUFLPROXY_DC, "CRWDC"},
    {DescontoFinanceiro, CRUFLPROXY_DF, "CRWDF"},
    {nullptr, CRUFLPROXY_MercServ, "CRWMercServ"},
    {nullptr, CRUFLPROXY_PrecoLiquido, "CRWPrecoLiquido"},
    {nullptr, CRUFLPROXY_IVA, "CRWIVA"},
    {TotalIvaTodosArtigos, nullptr, nullptr},
    {IncidenciaVendas, nullptr, nullptr},
    {IncidenciaServicos, nullptr, nullptr},
    {nullptr, CRUFLPROXY_Taxa1, "CRWTaxa1"},
    {nullptr, CRUFLPROXY_Taxa2, "CRWTaxa2"},
    {nullptr, CRUFLPROXY_Taxa3, "CRWTaxa3"},
    {nullptr, CRUFLPROXY_Taxa4, "CRWTaxa4"},
    {nullptr, CRUFLPROXY_Incidencia1, "CRWIncidencia1"},
    {nullptr, CRUFLPROXY_Incidencia2, "CRWIncidencia2"},
    {nullptr, CRUFLPROXY_Incidencia3, "CRWIncidencia3"},
    {nullptr, CRUFLPROXY_Incidencia4, "CRWIncidencia4"},
    {nullptr, CRUFLPROXY_ValorIva1, "CRWValorIva1"},
    {nullptr, CRUFLPROXY_ValorIva2, "CRWValorIva2"},
    {nullptr, CRUFLPROXY_ValorIva3, "CRWValorIva3"},
    {nullptr, CRUFLPROXY_ValorIva4, "CRWValorIva4"},
};

double value(const Reading &r, int32_t h) { return r.plain != nullptr ? r.plain(h) : r.proxy(h); }

/* The value of a reading, the same on every path that offers it. */
double read(const Reading &r, int32_t h) {
    const double v = value(r, h);
    if (r.proxy != nullptr) FUZZ_CHECK(same(r.proxy(h), v));
    if (r.row != nullptr) FUZZ_CHECK(same(report_value(r.row, h), v * 100.0));
    return v;
}

/* ---- the host application's records ---- */

constexpr std::size_t kDocumentRecord = sizeof(SumlibValoresDocumento), kCodeBlock = SUMLIB_CODIGOS_IVA_SIZE,
                      kLineRecord = sizeof(SumlibValoresUltimaLinha);

struct Document {
    int16_t result;
    std::vector<unsigned char> values, codes;
};

Document document(int32_t h) {
    std::unique_ptr<unsigned char[]> values(new unsigned char[kDocumentRecord]);
    std::unique_ptr<char[]> codes(new char[kCodeBlock]);
    std::memset(values.get(), 0x5A, kDocumentRecord);
    std::memset(codes.get(), 0x5A, kCodeBlock);
    Document d;
    d.result = ValoresTotaisDocumento(h, values.get(), codes.get());
    d.values.assign(values.get(), values.get() + kDocumentRecord);
    d.codes.assign(codes.get(), codes.get() + kCodeBlock);
    // Bytes 0 to 7 are the host's; 72 to 135 are cleared; the slots emptied.
    for (std::size_t i = 0; i < 8; ++i) FUZZ_CHECK(d.values[i] == 0x5A);
    for (std::size_t i = 72; i < 136; ++i) FUZZ_CHECK(d.values[i] == 0);
    for (std::size_t slot = 1; slot < 4; ++slot) FUZZ_CHECK(d.codes[3 * slot] == 0);
    FUZZ_CHECK(std::memchr(d.codes.data(), 0, 3) != nullptr);
    return d;
}

struct LastLine {
    int16_t result;
    std::vector<unsigned char> values;
};

LastLine last_line(int32_t h) {
    std::unique_ptr<unsigned char[]> values(new unsigned char[kLineRecord]);
    std::memset(values.get(), 0x5A, kLineRecord);
    LastLine l;
    l.result = ValoresUltimaLinha(h, values.get());
    l.values.assign(values.get(), values.get() + kLineRecord);
    return l;
}

/* Everything a record shows, for telling that it did not change. */
std::vector<uint64_t> snapshot(int32_t h) {
    std::vector<uint64_t> out;
    for (const Reading &r : kReadings) out.push_back(std::bit_cast<uint64_t>(value(r, h)));
    for (int32_t t = 9; t <= 30; ++t) {
        out.push_back(std::bit_cast<uint64_t>(TotalIvaArtigos(h, t)));
        out.push_back(std::bit_cast<uint64_t>(CRUFLPROXY_MovimentoTipoArtigo1(h, t)));
    }
    const Document d = document(h);
    out.insert(out.end(), d.values.begin(), d.values.end());
    out.insert(out.end(), d.codes.begin(), d.codes.end());
    const LastLine l = last_line(h);
    out.insert(out.end(), l.values.begin(), l.values.end());
    return out;
}

/* ---- the session ---- */

constexpr int kSlots = 4;

class Session {
public:
    void run(Input &in) {
        for (int ops = 0; ops < 64 && !in.empty(); ++ops) {
            Model &m = slots_[in.u8() % kSlots];
            switch (in.u8() % 8) {
            case 0: allocate(in, m); break;
            case 1: initialise(in, m); break;
            case 2:
            case 3: insert(in, m); break;
            case 4: calculate(in, m); break;
            case 5: check_readings(m); break;
            case 6: release(in, m); break;
            case 7: use_dead_handle(in); break;
            }
        }
        for (Model &m : slots_)
            if (m.handle != 0) FUZZ_CHECK(LibertaTotais(m.handle) == 0);
    }

private:
    Model slots_[kSlots];
    std::vector<int32_t> released_;  // handles released during this input

    bool live(int32_t h) const {
        for (const Model &m : slots_)
            if (m.handle == h && h != 0) return true;
        return false;
    }

    void allocate(Input &in, Model &m) {
        if (m.handle != 0) return;
        int32_t h = 0;
        switch (in.u8() % 3) {
        case 0: h = AlocaTotais(); break;
        case 1: h = CRUFLPROXY_AlocaTotais(); break;
        case 2: h = frame::decode_integer(report("CRWAlocaTotais", {}).number); break;
        }
        FUZZ_CHECK(h != 0 && !live(h));
        m = Model{};
        m.handle = h;
        // A new record holds nothing.
        FUZZ_CHECK(TotalAPagar(h) == 0.0 && TotalMercServ(h) == 0.0 && CRUFLPROXY_Taxa1(h) == -1.0);
    }

    void initialise(Input &in, Model &m) {
        if (m.handle == 0) return;
        const double dc = in.number(), df = in.number();
        const int32_t reg = in.flip() ? in.u8() % 3 : in.integer();
        const int32_t tipo = in.integer(), valores = in.integer() % 8, iva = in.integer() % 8;
        switch (in.u8() % 3) {
        case 0: FUZZ_CHECK(InicializaTotais(m.handle, dc, df, reg, tipo, valores, iva) == 1); break;
        case 1: FUZZ_CHECK(CRUFLPROXY_InicializaTotais(m.handle, dc, df, reg, tipo, valores, iva) == 1); break;
        case 2: {
            const auto to_number = [](int32_t v) { return static_cast<double>(v) * 100.0; };
            const fuzz::Outcome out =
                report("CRWInicializaTotais",
                       {number(handle_number(m.handle)), number(dc * 100.0), number(df * 100.0), number(to_number(reg)),
                        number(to_number(tipo)), number(to_number(valores)), number(to_number(iva))});
            FUZZ_CHECK(out.number == 100.0);
            break;
        }
        }
        m.reg_iva = low16(reg);
        m.brackets.clear();
        m.nan_rate = false;
    }

    void insert(Input &in, Model &m) {
        if (m.handle == 0) return;
        static constexpr int32_t kTypes[] = {10, 12, 19, 20, 29, 30, 35, 40, 41, 45, 50, 55, 60, 70, 80, 90, 9, 100};
        const int32_t type = in.flip() ? kTypes[in.u8() % std::size(kTypes)] : in.integer();
        const double rates[] = {23.0, 6.0, 13.0, 0.0, -0.0};
        const double rate = in.flip() ? rates[in.u8() % std::size(rates)] : in.number();
        const double price = in.number(), quantity = in.flip() ? 1.0 : in.number();
        const double d1 = in.flip() ? 0.0 : in.number(), d2 = in.flip() ? 0.0 : in.number();
        const double d3 = in.flip() ? 0.0 : in.number();
        const double expenses = in.flip() ? 0.0 : in.number();
        std::string code;
        bool counted = true;
        double posted = rate;  // the rate as the library sees it
        switch (in.u8() % 4) {
        case 0: {
            code = in.text();
            std::unique_ptr<char[]> text(new char[code.size() + 1]);
            std::memcpy(text.get(), code.c_str(), code.size() + 1);
            FUZZ_CHECK(InsereLinha(m.handle, type, rate, price, d1, quantity, text.get(), expenses) == 0);
            code = std::string(code.c_str()).substr(0, 7);
            break;
        }
        case 1:
            FUZZ_CHECK(CRUFLPROXY_InsereLinha(m.handle, type, rate, price, d1, d2, d3, quantity, expenses) == 0);
            break;
        case 2: {
            const fuzz::Outcome out =
                report("CRWInsereLinha", line_params(m, type, rate, price, d1, d2, d3, quantity, expenses));
            FUZZ_CHECK(out.number == 0.0);
            posted = rate * 100.0 / 100.0;
            break;
        }
        case 3: {
            // The next number, wrapping as the engine's 32-bit count would.
            const int32_t next = static_cast<int32_t>(static_cast<uint32_t>(m.last_line_number) + 1u);
            const int32_t n = in.flip() ? next : in.integer();
            std::vector<Param> params = line_params(m, type, rate, price, d1, d2, d3, quantity, expenses);
            params.push_back(number(static_cast<double>(n) * 100.0));
            const fuzz::Outcome out = report("CRWInsereLinhaDoc", params);
            // A numbered line counts when its number is above the last one
            // accepted and that one is not above 1000 (read unsigned).
            counted = live(m.handle) && n > m.last_line_number && static_cast<uint32_t>(m.last_line_number) <= 1000;
            FUZZ_CHECK(counted ? out.number == 0.0 : out.untouched);
            if (counted) m.last_line_number = n;
            posted = rate * 100.0 / 100.0;
            break;
        }
        }
        if (counted && makes_bracket(type)) m.post(posted, code);
    }

    static std::vector<Param> line_params(const Model &m, int32_t type, double rate, double price, double d1, double d2,
                                          double d3, double quantity, double expenses) {
        // The engine hands over Numbers: 100 times each value.
        return {number(handle_number(m.handle)),
                number(static_cast<double>(type) * 100.0),
                number(rate * 100.0),
                number(price * 100.0),
                number(d1 * 100.0),
                number(d2 * 100.0),
                number(d3 * 100.0),
                number(quantity * 100.0),
                number(expenses * 100.0)};
    }

    void calculate(Input &in, Model &m) {
        if (m.handle == 0) return;
        switch (in.u8() % 3) {
        case 0: FUZZ_CHECK(CalculaTotais(m.handle) == 0); break;
        case 1: FUZZ_CHECK(CRUFLPROXY_CalculaTotais(m.handle) == 0); break;
        case 2: FUZZ_CHECK(report("CRWCalculaTotais", {number(handle_number(m.handle))}).number == 0.0); break;
        }
        const int32_t h = m.handle;
        const double goods = TotalMercServ(h) - TotalDescontos(h);
        const double y = m.reg_iva == 0 ? TotalIva(h) + goods + TotalPortes(h) : TotalPortes(h) + goods;
        const double to_pay = y + TotalOutrosServ(h) - TotalAcertos(h) + TotalDespesasAdicionais(h) +
                              TotalDiferencasCalculos(h) - TotalAdiantamentos(h);
        FUZZ_CHECK(same(TotalAPagar(h), to_pay));
        if (m.reg_iva != 0 && m.reg_iva != 1) FUZZ_CHECK(TotalIva(h) == 0.0);
        check_readings(m);
    }

    void check_readings(const Model &m) {
        if (m.handle == 0) return;
        const int32_t h = m.handle;
        for (const Reading &r : kReadings) read(r, h);

        Reader taxa[] = {CRUFLPROXY_Taxa1, CRUFLPROXY_Taxa2, CRUFLPROXY_Taxa3, CRUFLPROXY_Taxa4};
        for (std::size_t n = 0; n < 4; ++n) {
            const double expected = n < m.brackets.size() ? m.brackets[n].rate : -1.0;
            FUZZ_CHECK(same(taxa[n](h), expected));
            if (!m.nan_rate && n > 0 && n < m.brackets.size()) FUZZ_CHECK(taxa[n - 1](h) < taxa[n](h));
        }

        double sum = 0.0;
        for (int32_t t = 10; t <= 29; ++t) sum += TotalIvaArtigos(h, t);
        FUZZ_CHECK(same(TotalIvaTodosArtigos(h), sum));
        for (int32_t t : {9, 30, -1, INT32_MIN, INT32_MAX}) FUZZ_CHECK(TotalIvaArtigos(h, t) == -1.0);
        for (int32_t t : {9, 30, INT32_MIN}) {
            FUZZ_CHECK(CRUFLPROXY_MovimentoTipoArtigo1(h, t) == -1.0);
            const fuzz::Outcome out =
                report("CRWMovimentoTipoArtigo1", {number(handle_number(h)), number(static_cast<double>(t) * 100.0)});
            FUZZ_CHECK(out.untouched || out.number == -100.0);
        }

        const Document d = document(h);
        FUZZ_CHECK(d.result == 1);
        SumlibValoresDocumento v;
        std::memcpy(&v, d.values.data(), sizeof v);
        const double read_back[] = {TotalAPagar(h),           TotalDF(h), TotalAcertos(h), TotalAdiantamentos(h),
                                    TotalIVAAdiantamentos(h), TotalDA(h), TotalDC(h),      TotalDescontos(h),
                                    TotalIvaTodosArtigos(h)};
        const double written[] = {
            v.TotalAPagar, v.TotalDF, v.TotalAcertos,   v.TotalAdiantamentos, v.TotalIVAAdiantamentos,
            v.TotalDA,     v.TotalDC, v.TotalDescontos, v.IvaMercServ};
        for (std::size_t i = 0; i < std::size(written); ++i) FUZZ_CHECK(same(written[i], read_back[i]));
        const std::string slot0(reinterpret_cast<const char *>(d.codes.data()));
        FUZZ_CHECK(slot0 == (m.brackets.empty() ? std::string() : m.brackets.front().code.substr(0, 2)));

        const LastLine l = last_line(h);
        FUZZ_CHECK(l.result == 1);
        SumlibValoresUltimaLinha u;
        std::memcpy(&u, l.values.data(), sizeof u);
        FUZZ_CHECK(same(u.LinhaDA, DescontoArtigo(h)) && same(u.LinhaDC, DescontoCliente(h)) &&
                   same(u.LinhaDF, DescontoFinanceiro(h)) && same(u.LinhaIva, CRUFLPROXY_IVA(h)));
    }

    void release(Input &in, Model &m) {
        if (m.handle == 0) return;
        const int32_t h = m.handle;
        switch (in.u8() % 3) {
        case 0: FUZZ_CHECK(LibertaTotais(h) == 0); break;
        case 1: FUZZ_CHECK(CRUFLPROXY_LibertaTotais(h) == 0); break;
        case 2: FUZZ_CHECK(report("CRWLibertaTotais", {number(handle_number(h))}).number == 0.0); break;
        }
        m.handle = 0;
        released_.push_back(h);
        check_dead(h);
    }

    /* A handle that reaches no record: every reading is -1, the fillers
       report 0, and nothing it is used for changes a live record. */
    void check_dead(int32_t h) {
        for (const Reading &r : kReadings) FUZZ_CHECK(read(r, h) == -1.0);
        const Document d = document(h);
        FUZZ_CHECK(d.result == 0 && d.codes[0] == 0);
        for (std::size_t i = 8; i < 136; ++i) FUZZ_CHECK(d.values[i] == 0);
        const LastLine l = last_line(h);
        FUZZ_CHECK(l.result == 0);
        for (unsigned char b : l.values) FUZZ_CHECK(b == 0x5A);
    }

    void use_dead_handle(Input &in) {
        int32_t h = 0;
        const uint8_t k = in.u8() % 3;
        if (k == 0 && !released_.empty()) h = released_[in.u8() % released_.size()];
        if (k == 1) h = in.i32();
        if (live(h)) return;  // a released handle may have been issued again

        std::vector<std::vector<uint64_t>> before;
        for (const Model &m : slots_)
            if (m.handle != 0) before.push_back(snapshot(m.handle));

        check_dead(h);
        Model dead;
        dead.handle = h;
        switch (in.u8() % 4) {
        case 0: initialise(in, dead); break;
        case 1: insert(in, dead); break;
        case 2:
            CalculaTotais(h);
            CRUFLPROXY_CalculaTotais(h);
            report("CRWCalculaTotais", {number(handle_number(h))});
            break;
        case 3:
            LibertaTotais(h);
            CRUFLPROXY_LibertaTotais(h);
            report("CRWLibertaTotais", {number(handle_number(h))});
            break;
        }
        check_dead(h);

        std::size_t i = 0;
        for (const Model &m : slots_)
            if (m.handle != 0) FUZZ_CHECK(snapshot(m.handle) == before[i++]);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size) {
    Input in(data, size);
    Session().run(in);
    return 0;
}
