/*
 * The totals engine.  Every result has to match the document arithmetic to
 * the last bit, so the order of operations is the order written here:
 * products before quotients, each rounding where it stands, sums over the
 * per-type arrays in index order starting from 0.0.
 */
#include "sumlib/totais.h"

#include <algorithm>
#include <iterator>

#include "frame/basics.h"
#include "frame/memory.h"
#include "frame/rounding.h"

namespace sumlib {

/* ---- brackets ---- */

const EscalaoIva *Escaloes::escalao(int n) const {
    // Counts from the head, so n = 1 gives the head; below 1 gives null, and past the end the walk
    // falls off the list. With two brackets and n = 3, the second step leaves e null, which is
    // returned.
    if (n < 1) return nullptr;
    const EscalaoIva *e = cabeca_;
    for (int i = 1; i < n && e != nullptr; ++i) e = e->Seguinte;
    return e;
}

namespace {

// Sets the rate, the leaf height and the code; the list links are set by liga_antes and the tree
// links by planta. Null goes back to de, which then returns before touching the tree or the list.
EscalaoIva *novo_escalao(double taxa, const char *cod_iva) {
    auto *e = static_cast<EscalaoIva *>(frame::allocate(sizeof(EscalaoIva)));
    if (e == nullptr) return nullptr;
    e->Taxa = taxa;
    e->Altura = 1;
    // Longer codes are cut: the field holds 7 characters and the terminator.
    frame::copia_texto(e->CodIva, cod_iva);
    return e;
}

/* ---- the search tree, kept balanced (heights of siblings differ by one
   at most), so its depth stays logarithmic ---- */

int32_t altura(const EscalaoIva *e) { return e != nullptr ? e->Altura : 0; }

// A missing child counts as height 0, so a leaf measures 1.
void mede(EscalaoIva *e) { e->Altura = 1 + std::max(altura(e->Menores), altura(e->Maiores)); }

/* Lifts the child on one side above e; the two rotations mirror each
   other. */
template <EscalaoIva *EscalaoIva::*Lado, EscalaoIva *EscalaoIva::*Outro>
EscalaoIva *roda(EscalaoIva *e) {
    // For roda_para_direita, r is e's Menores child: e takes r's Maiores subtree as its new
    // Menores, and e becomes r's Maiores. e is measured before r because r's height now depends on
    // e's.
    EscalaoIva *r = e->*Lado;
    e->*Lado = r->*Outro;
    r->*Outro = e;
    mede(e);
    mede(r);
    return r;
}
// Each alias names one template instance. A rotation returns the subtree's new root, which the
// caller must store in place of e.
constexpr auto roda_para_direita = roda<&EscalaoIva::Menores, &EscalaoIva::Maiores>;
constexpr auto roda_para_esquerda = roda<&EscalaoIva::Maiores, &EscalaoIva::Menores>;

// A pendor above 1 means the Menores side is two or more levels taller. If that child leans the
// other way, it is first rotated left, making a double rotation. Inserting 10, 5, 7: at 10, child
// 5 has only a Maiores child (7), so 5 turns left and then 10 turns right, leaving 7 as the root
// over 5 and 10.
EscalaoIva *equilibra(EscalaoIva *e) {
    mede(e);
    const int32_t pendor = altura(e->Menores) - altura(e->Maiores);
    if (pendor > 1) {
        if (altura(e->Menores->Menores) < altura(e->Menores->Maiores)) e->Menores = roda_para_esquerda(e->Menores);
        return roda_para_direita(e);
    }
    if (pendor < -1) {
        if (altura(e->Maiores->Maiores) < altura(e->Maiores->Menores)) e->Maiores = roda_para_direita(e->Maiores);
        return roda_para_esquerda(e);
    }
    return e;
}

/* Puts a bracket whose rate no other bracket has into the tree below e;
   returns the subtree's new root. */
EscalaoIva *planta(EscalaoIva *e, EscalaoIva *novo) {
    // An equal rate would go to Maiores, but de plants only rates it did not find. Each level
    // rebalances on the way back up.
    if (e == nullptr) return novo;
    if (novo->Taxa < e->Taxa) {
        e->Menores = planta(e->Menores, novo);
    } else {
        e->Maiores = planta(e->Maiores, novo);
    }
    return equilibra(e);
}

}  // namespace

// taxa == taxa is false only for NaN, so a NaN rate skips the tree, never matches, and each call
// with NaN makes a new bracket at the tail. During the walk, depois keeps the last node whose rate
// is above taxa, which is the next larger rate. With rates 6, 13 and 23 and taxa 10, the walk sets
// depois to 13, then goes down to 6, then past it. The bracket for 10 is linked before 13.
EscalaoIva *Escaloes::de(double taxa, const char *cod_iva) {
    const bool compara = taxa == taxa;
    EscalaoIva *depois = nullptr;  // where the walk would stop; null: past the last
    if (compara) {
        for (EscalaoIva *e = raiz_; e != nullptr;) {
            if (taxa < e->Taxa) {
                depois = e;
                e = e->Menores;
            } else if (e->Taxa < taxa) {
                e = e->Maiores;
            } else {
                return e;  // equal, -0.0 and 0.0 included
            }
        }
    }
    // The bracket is allocated only after the walk found no equal rate. On failure, the tree and
    // the list are untouched.
    EscalaoIva *novo = novo_escalao(taxa, cod_iva);
    if (novo == nullptr) return nullptr;
    if (compara) raiz_ = planta(raiz_, novo);
    liga_antes(novo, depois);
    return novo;
}

// When depois is null, the new bracket goes after the tail. On an empty list both antes and depois
// are null, so the head and the tail both become novo. Each conditional reference writes either
// the neighbour's link or the list's end pointer.
void Escaloes::liga_antes(EscalaoIva *novo, EscalaoIva *depois) {
    EscalaoIva *antes = depois != nullptr ? depois->Anterior : cauda_;
    novo->Anterior = antes;
    novo->Seguinte = depois;
    (antes != nullptr ? antes->Seguinte : cabeca_) = novo;
    (depois != nullptr ? depois->Anterior : cauda_) = novo;
    ++quantos_;
}

// The record is emptied first and the saved chain is then freed. Every bracket, NaN ones included,
// is in the list, so walking the list frees the tree's nodes too.
void Escaloes::liberta() {
    EscalaoIva *e = cabeca_;
    cabeca_ = cauda_ = raiz_ = nullptr;
    quantos_ = 0;
    while (e != nullptr) {
        EscalaoIva *seguinte = e->Seguinte;
        frame::release(e);
        e = seguinte;
    }
}

/* ---- lifecycle ---- */

namespace {

int32_t curto(int32_t v) { return frame::low16(v); }

// The low-16 reading is repeated on each use, so a field written without inicializa is read the
// same way.
double arred_valores(const Totais &t, double x) { return frame::arredonda_a(x, frame::low16(t.ArredValores)); }
double arred_iva(const Totais &t, double x) { return frame::arredonda_a(x, frame::low16(t.ArredIva)); }

}  // namespace

// The conditions are set, then the last-line values, the brackets and the totals are cleared.
// Spread and UltimaNumLinha keep whatever they held.
void inicializa(Totais &t, double dc, double df, int32_t reg_iva, int32_t tipo_desc, int32_t arred_valores,
                int32_t arred_iva) {
    t.DC = dc;
    t.DF = df;
    t.RegIva = curto(reg_iva);
    t.TipoDesc = curto(tipo_desc);
    t.ArredValores = curto(arred_valores);
    t.ArredIva = curto(arred_iva);
    static_cast<UltimaLinha &>(t) = {};
    t.ListaTaxas.liberta();
    static_cast<Acumulados &>(t) = {};
}

// The three discounts cascade, multiplied in this order. For 10, 20 and 5: p = 0.9 × 0.8 = 0.72,
// then 0.72 × 0.95 = 0.684, and (1 − 0.684) × 100 = 31.6 goes to the final rounding.
double calcula_desconto_total(double desc_art1, double desc_art2, double desc_art3) {
    double p = (1 - desc_art1 / 100) * (1 - desc_art2 / 100);
    p = p * (1 - desc_art3 / 100);
    return frame::arredonda_a((1 - p) * 100, 3);
}

/* ---- insertion ---- */

namespace {

/* How a line is posted into its bracket. */
enum class Lancamento : uint8_t {
    Artigo,
    DescontoMerc,
    DescontoServ,
    // Portes through Adiantamento index kDestinos by their offset from Portes, so their order must
    // match that table.
    Portes,
    OutrosServ,
    Despesas,
    Diferencas,
    Adiantamento
};

// Ignorada lines change nothing. Acerto lines get no bracket and no VAT. Artigo lines take the
// three discounts. Outra lines take none.
enum class Genero : uint8_t { Ignorada, Artigo, Acerto, Outra };

struct Regra {
    Genero genero;
    Lancamento lancamento;
    double Acumulados::*total;  // record total of the net value; null: none
};

// Line types 0 to 99 have a rule; regra reads any other type as ignored.
constexpr int32_t kTiposLinha = 100;

// Built at compile time. Every entry starts ignored, and later assignments override the ranges set
// before them. The array sits in a struct so the lambda can return it.
constexpr auto kRegras = [] {
    struct {
        Regra r[kTiposLinha];
    } tabela{};
    for (auto &r : tabela.r) r = {Genero::Ignorada, Lancamento::Artigo, nullptr};
    for (int t = SUMLIB_MERCADORIA; t < SUMLIB_ACERTO; ++t) tabela.r[t] = {Genero::Artigo, Lancamento::Artigo, nullptr};
    for (int t = SUMLIB_ACERTO; t < SUMLIB_DESCONTO_MERCADORIAS; ++t)
        tabela.r[t] = {Genero::Acerto, Lancamento::Artigo, &Acumulados::TotalAcertos};
    tabela.r[SUMLIB_DESCONTO_MERCADORIAS] = {Genero::Outra, Lancamento::DescontoMerc,
                                             &Acumulados::TotalDescontosLinhas};
    tabela.r[SUMLIB_DESCONTO_SERVICOS] = {Genero::Outra, Lancamento::DescontoServ, &Acumulados::TotalDescontosLinhas};
    tabela.r[SUMLIB_PORTES] = {Genero::Outra, Lancamento::Portes, &Acumulados::TotalPortes};
    // Other services take the rest of the fifties.
    for (int t = SUMLIB_OUTROS_SERVICOS; t < SUMLIB_PORTES + 10; ++t)
        tabela.r[t] = {Genero::Outra, Lancamento::OutrosServ, &Acumulados::TotalOutrosServ};
    tabela.r[SUMLIB_DESPESAS_ADICIONAIS] = {Genero::Outra, Lancamento::Despesas, nullptr};
    tabela.r[SUMLIB_DIFERENCAS_CALCULO] = {Genero::Outra, Lancamento::Diferencas, &Acumulados::TotalDiferencasCalculos};
    tabela.r[SUMLIB_ADIANTAMENTO] = {Genero::Outra, Lancamento::Adiantamento, &Acumulados::TotalAdiantamentos};
    return tabela;
}();

const Regra &regra(int32_t tipo) {
    static constexpr Regra kIgnorada{Genero::Ignorada, Lancamento::Artigo, nullptr};
    return tipo >= 0 && tipo < kTiposLinha ? kRegras.r[tipo] : kIgnorada;
}

/* The VAT of a net value.  With a VAT regime that is neither "prices exclude
   VAT" nor "prices include VAT" no rule applies; 0 leaves nothing undefined
   in the brackets. */
double iva_linha(const Totais &t, double liquido, double taxa) {
    // Under regime 1 the VAT is the part contained in a gross value. With liquido 100 and taxa 23,
    // regime 0 gives 23, while regime 1 gives 100 × 23 / 123 ≈ 18.70, before rounding.
    switch (t.RegIva) {
    case 0: return arred_iva(t, liquido * taxa / 100);
    case 1: return arred_iva(t, liquido * taxa / (taxa + 100));
    default: return 0.0;
    }
}

struct Lanco {
    double iva;
    double liquido;
    double df;
};

/* Where the lines after the discounts put their VAT and net value in the
   bracket, from Lancamento::Portes on. */
struct Destino {
    double EscalaoIva::*iva, EscalaoIva::*liquido;
};
constexpr Destino kDestinos[] = {
    {&EscalaoIva::IvaPortes, &EscalaoIva::LiquidoPortes},
    {&EscalaoIva::IvaOutrosServ, &EscalaoIva::LiquidoOutrosServ},
    {&EscalaoIva::IvaDespesasAdicionais, &EscalaoIva::LiquidoDespesasAdicionais},
    {&EscalaoIva::IvaDiferencasCalculos, &EscalaoIva::LiquidoDiferencasCalculos},
    {&EscalaoIva::IvaAdiantamentos, &EscalaoIva::LiquidoAdiantamentos},
};
static_assert(std::size(kDestinos) ==
              static_cast<std::size_t>(Lancamento::Adiantamento) - static_cast<std::size_t>(Lancamento::Portes) + 1);

// The index i is used only for article lines. For other types it is not a valid array index.
// Discount lines reduce the VAT of goods index 0 or of the first service index and add their net
// value to that index's discount.
void lanca(EscalaoIva &e, Lancamento codigo, int i, const Lanco &l) {
    switch (codigo) {
    case Lancamento::Artigo:
        e.IvaTipo[i] += l.iva;
        e.LiquidoTipo[i] += l.liquido;
        e.DFTipo[i] += l.df;
        break;
    case Lancamento::DescontoMerc:
        e.IvaTipo[0] -= l.iva;
        e.DescontoTipo[0] += l.liquido;
        break;
    case Lancamento::DescontoServ:
        e.IvaTipo[kPrimeiroServico] -= l.iva;
        e.DescontoTipo[kPrimeiroServico] += l.liquido;
        break;
    default: {
        const Destino &d = kDestinos[static_cast<std::size_t>(codigo) - static_cast<std::size_t>(Lancamento::Portes)];
        e.*d.iva += l.iva;
        e.*d.liquido += l.liquido;
        break;
    }
    }
}

/* The values of an article line, each discount rounded before it is taken
   off what the previous ones left. */
UltimaLinha valores_artigo(const Totais &t, const Linha &l) {
    // With PrUnit 20, Qnt 5, DescArt 10, DC 10 and DF 0 (values that need no rounding), the result
    // is 100, DA 10, remainder 90, DC 9, remainder 81, DF 0, and net 81.
    UltimaLinha v{};
    v.LinhaMercServ = arred_valores(t, l.PrUnit * l.Qnt);
    v.LinhaDA = arred_valores(t, v.LinhaMercServ * l.DescArt / 100);
    double resto = v.LinhaMercServ - v.LinhaDA;
    v.LinhaDC = arred_valores(t, t.DC * resto / 100);
    resto = resto - v.LinhaDC;
    v.LinhaDF = arred_valores(t, t.DF * resto / 100);
    // The net value is not rounded again; it is the difference of rounded values.
    v.LinhaPrecoLiquido = resto - v.LinhaDF;
    v.LinhaIva = iva_linha(t, v.LinhaPrecoLiquido, l.Iva);
    return v;
}

// Only the net value and VAT are set; the discount fields read 0 in the last-line values after
// such a line.
UltimaLinha valores_outra(const Totais &t, const Linha &l, bool com_iva) {
    UltimaLinha v{};
    v.LinhaPrecoLiquido = arred_valores(t, l.PrUnit * l.Qnt);
    v.LinhaIva = com_iva ? iva_linha(t, v.LinhaPrecoLiquido, l.Iva) : 0.0;
    return v;
}

}  // namespace

/* The line's values are worked out first and its bracket found (or made)
   before anything is written, so a line that cannot get its bracket leaves
   the record as it was. */
bool insere_linha(Totais &t, const Linha &l) {
    // Unknown or ignored types return true with the record unchanged.
    const Regra &r = regra(l.TipoLinha);
    if (r.genero == Genero::Ignorada) return true;

    const UltimaLinha v =
        r.genero == Genero::Artigo ? valores_artigo(t, l) : valores_outra(t, l, r.genero != Genero::Acerto);
    EscalaoIva *e = nullptr;
    // Acerto lines need no bracket, so they cannot fail.
    if (r.genero != Genero::Acerto) {
        e = t.ListaTaxas.de(l.Iva, l.CodIva);
        if (e == nullptr) return false;
    }

    // The last-line values are replaced only once the bracket is secured.
    static_cast<UltimaLinha &>(t) = v;
    const int i = l.TipoLinha - kPrimeiroTipoArtigo;
    if (r.genero == Genero::Artigo) {
        t.MercServTipo[i] += v.LinhaMercServ;
        t.TotalDA += v.LinhaDA;
        t.TotalDC += v.LinhaDC;
        t.TotalDF += v.LinhaDF;
        // Only article lines set this field, so after any other line it still holds the previous
        // article's expenses.
        t.LinhaDespesasAdicionais = l.DespesasAdicionais;
        t.TotalDespesasAdicionais += l.DespesasAdicionais;
    } else if (r.total != nullptr) {
        t.*r.total += v.LinhaPrecoLiquido;
    }
    if (e != nullptr) lanca(*e, r.lancamento, i, {v.LinhaIva, v.LinhaPrecoLiquido, v.LinhaDF});
    return true;
}

bool insere_linha(Totais &t, const LinhaRelatorio &l) {
    const double desconto = calcula_desconto_total(l.DescArt1, l.DescArt2, l.DescArt3);
    // Lines from this path carry an empty VAT code, so a bracket they create has an empty code.
    return insere_linha(t, Linha{l.TipoLinha, l.Iva, l.PrUnit, desconto, l.Qnt, "", l.DespesasAdicionais});
}

bool insere_linha_numerada(Totais &t, int32_t num_linha, const LinhaRelatorio &l) {
    constexpr uint32_t kUltimoNumero = 1000;
    // The last number is read unsigned, so a negative last number reads as huge and blocks every
    // later numbered line. With the last number at 5, number 5 is refused and number 6 goes in.
    if (num_linha <= t.UltimaNumLinha || static_cast<uint32_t>(t.UltimaNumLinha) > kUltimoNumero) return false;
    if (!insere_linha(t, l)) return false;
    // When insertion fails the number is not taken, so the same number can be tried again.
    t.UltimaNumLinha = num_linha;
    return true;
}

/* ---- calculation ---- */

double soma(const PorTipo &valores) {
    // Starting from 0.0 and adding in index order keeps sums bit-identical to the document
    // arithmetic.
    double s = 0.0;
    for (double v : valores) s += v;
    return s;
}

// The discount VAT is already subtracted inside IvaTipo by lanca, and advances are subtracted
// here.
double iva_escalao(const EscalaoIva &e) {
    return soma(e.IvaTipo) + e.IvaPortes + e.IvaOutrosServ + e.IvaDespesasAdicionais + e.IvaDiferencasCalculos -
           e.IvaAdiantamentos;
}

double incidencia_escalao(const EscalaoIva &e) {
    return e.LiquidoPortes + soma(e.LiquidoTipo) + e.LiquidoOutrosServ - soma(e.DescontoTipo) +
           e.LiquidoDespesasAdicionais + e.LiquidoDiferencasCalculos - e.LiquidoAdiantamentos;
}

namespace {

/* Prices exclude VAT: the VAT of each article type and of each other kind is
   worked out afresh from the bracket's net values. */
void iva_sobre_liquido(const Totais &t, EscalaoIva &e) {
    // This overwrites whatever lanca posted line by line, so repeated calculations start from the
    // net values each time. The discount VAT is rounded separately and taken only at the two
    // indices lanca posts discounts to.
    const double taxa = e.Taxa;
    for (int i = 0; i < kTiposArtigo; ++i) {
        e.IvaTipo[i] = arred_iva(t, e.LiquidoTipo[i] * taxa / 100);
        if (i == 0 || i == kPrimeiroServico) e.IvaTipo[i] -= arred_iva(t, e.DescontoTipo[i] * taxa / 100);
    }
    e.IvaPortes = arred_iva(t, e.LiquidoPortes * taxa / 100);
    e.IvaOutrosServ = arred_iva(t, e.LiquidoOutrosServ * taxa / 100);
    e.IvaDespesasAdicionais = arred_iva(t, e.LiquidoDespesasAdicionais * taxa / 100);
    e.IvaDiferencasCalculos = arred_iva(t, e.LiquidoDiferencasCalculos * taxa / 100);
    e.IvaAdiantamentos = arred_iva(t, e.LiquidoAdiantamentos * taxa / 100);
}

/* Prices include VAT: the VAT posted line by line stays, rounded once more. */
void iva_arredondado(const Totais &t, EscalaoIva &e) {
    for (double &v : e.IvaTipo) v = arred_iva(t, v);
    e.IvaPortes = arred_iva(t, e.IvaPortes);
    e.IvaOutrosServ = arred_iva(t, e.IvaOutrosServ);
    e.IvaDespesasAdicionais = arred_iva(t, e.IvaDespesasAdicionais);
    e.IvaDiferencasCalculos = arred_iva(t, e.IvaDiferencasCalculos);
    e.IvaAdiantamentos = arred_iva(t, e.IvaAdiantamentos);
}

void soma_escalao(Totais &t, const EscalaoIva &e) {
    for (int i = 0; i < kTiposArtigo; ++i) t.TotalIvaTipo[i] += e.IvaTipo[i];
    t.TotalIvaPortes += e.IvaPortes;
    t.TotalIvaOutrosServ += e.IvaOutrosServ;
    t.TotalIVADespesasAdicionais += e.IvaDespesasAdicionais;
    t.TotalIvaDiferencasCalculos += e.IvaDiferencasCalculos;
    t.TotalIVAAdiantamentos += e.IvaAdiantamentos;
    // The terms are added in this order, Portes first, which is not the order iva_escalao uses.
    t.TotalIva += e.IvaPortes + soma(e.IvaTipo) + e.IvaOutrosServ + e.IvaDespesasAdicionais + e.IvaDiferencasCalculos -
                  e.IvaAdiantamentos;
}

void calcula_iva(Totais &t) {
    // The totals are zeroed first so that repeated calls do not add twice. Under any other regime
    // they stay 0 and the brackets are not touched.
    t.TotalIva = 0;
    for (double &v : t.TotalIvaTipo) v = 0;
    t.TotalIvaPortes = t.TotalIvaOutrosServ = 0;
    t.TotalIVADespesasAdicionais = t.TotalIvaDiferencasCalculos = t.TotalIVAAdiantamentos = 0;
    if (t.RegIva != 0 && t.RegIva != 1) return;
    for (EscalaoIva *e = t.ListaTaxas.primeiro(); e != nullptr; e = e->Seguinte) {
        if (t.RegIva == 0) {
            iva_sobre_liquido(t, *e);
        } else {
            iva_arredondado(t, *e);
        }
        soma_escalao(t, *e);
    }
}

}  // namespace

void calcula(Totais &t) {
    calcula_iva(t);
    t.TotalDescontos = t.TotalDC + t.TotalDA + t.TotalDF + t.TotalDescontosLinhas;
    const double mercadorias = soma(t.MercServTipo) - t.TotalDescontos;
    // With prices that include VAT the VAT is already inside the values.
    const double y = t.RegIva == 0 ? t.TotalIva + mercadorias + t.TotalPortes : t.TotalPortes + mercadorias;
    t.TotalAPagar = y + t.TotalOutrosServ - t.TotalAcertos + t.TotalDespesasAdicionais + t.TotalDiferencasCalculos -
                    t.TotalAdiantamentos;
}

/* ---- values read ---- */

double total_merc_serv(const Totais &t) { return soma(t.MercServTipo); }

double total_iva_todos_artigos(const Totais &t) { return soma(t.TotalIvaTipo); }

namespace {

bool e_artigo(int32_t tipo) { return tipo >= kPrimeiroTipoArtigo && tipo < kPrimeiroTipoArtigo + kTiposArtigo; }

// Only the head bracket is read, not all brackets. Without any bracket the result is none.
std::optional<double> soma_movimentos(const Totais &t, int primeiro, int fim) {
    const EscalaoIva *e = t.ListaTaxas.primeiro();
    if (e == nullptr) return std::nullopt;
    double s = 0.0;
    for (int i = primeiro; i < fim; ++i) s += movimento_tipo(t, *e, i);
    return s;
}

}  // namespace

std::optional<double> total_iva_artigos(const Totais &t, int32_t tipo) {
    if (!e_artigo(tipo)) return std::nullopt;
    return t.TotalIvaTipo[tipo - kPrimeiroTipoArtigo];
}

double movimento_tipo(const Totais &t, const EscalaoIva &e, int i) {
    // LinhaTipo is net of the financial discount, so adding DFTipo back gives the value before it.
    const double m = e.LiquidoTipo[i] - e.DescontoTipo[i] + e.DFTipo[i];
    return t.RegIva == 1 ? m - e.IvaTipo[i] : m;
}

std::optional<double> movimento_tipo_artigo1(const Totais &t, int32_t tipo) {
    const EscalaoIva *e = t.ListaTaxas.primeiro();
    if (e == nullptr || !e_artigo(tipo)) return std::nullopt;
    return movimento_tipo(t, *e, tipo - kPrimeiroTipoArtigo);
}

std::optional<double> incidencia_vendas(const Totais &t) { return soma_movimentos(t, 0, kPrimeiroServico); }

std::optional<double> incidencia_servicos(const Totais &t) {
    return soma_movimentos(t, kPrimeiroServico, kTiposArtigo);
}

void valores_documento(const Totais &t, SumlibValoresDocumento &v) {
    const bool inclui = t.RegIva == 1;  // prices include VAT: values are shown without it
    const double iva_merc_serv = soma(t.TotalIvaTipo);
    // TotalDescontos includes TotalDF, and adding it back leaves the value after the commercial
    // discounts only.
    v.ValorMercServ = soma(t.MercServTipo) - t.TotalDescontos + t.TotalDF;
    if (inclui) v.ValorMercServ = v.ValorMercServ - iva_merc_serv;
    v.IvaMercServ = iva_merc_serv;
    v.TotalIvaPortes = t.TotalIvaPortes;
    v.TotalIvaOutrosServ = t.TotalIvaOutrosServ;
    v.ValorDespesasAdicionais =
        inclui ? t.TotalDespesasAdicionais - t.TotalIVADespesasAdicionais : t.TotalDespesasAdicionais;
    v.TotalIVADespesasAdicionais = t.TotalIVADespesasAdicionais;
    v.ValorDiferencasCalculos =
        inclui ? t.TotalDiferencasCalculos - t.TotalIvaDiferencasCalculos : t.TotalDiferencasCalculos;
    v.TotalIvaDiferencasCalculos = t.TotalIvaDiferencasCalculos;
    // The reserved slots are always written as 0.
    for (double &r : v.Reservado) r = 0;
    v.TotalAPagar = t.TotalAPagar;
    v.ValorPortes = inclui ? t.TotalPortes - t.TotalIvaPortes : t.TotalPortes;
    v.ValorOutrosServ = inclui ? t.TotalOutrosServ - t.TotalIvaOutrosServ : t.TotalOutrosServ;
    v.TotalDF = t.TotalDF;
    v.TotalAcertos = t.TotalAcertos;
    v.TotalAdiantamentos = t.TotalAdiantamentos;
    v.TotalIVAAdiantamentos = t.TotalIVAAdiantamentos;
    v.TotalDA = t.TotalDA;
    v.TotalDC = t.TotalDC;
    v.TotalDescontos = t.TotalDescontos;
}

// Under regime 1 the VAT is taken out of the goods value and the net value, while the three
// discounts are left as posted.
SumlibValoresUltimaLinha valores_ultima_linha(const Totais &t) {
    const bool inclui = t.RegIva == 1;
    return SumlibValoresUltimaLinha{
        inclui ? t.LinhaMercServ - t.LinhaIva : t.LinhaMercServ,
        t.LinhaDA,
        t.LinhaDC,
        t.LinhaDF,
        inclui ? t.LinhaPrecoLiquido - t.LinhaIva : t.LinhaPrecoLiquido,
        t.LinhaDespesasAdicionais,
        t.LinhaIva,
    };
}

}  // namespace sumlib
