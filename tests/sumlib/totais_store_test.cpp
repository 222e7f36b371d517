/* Totals handles: what they look like, what a released or unknown one does,
   and records allocated and released from several threads at once. */
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

#include "frame/frame.h"
#include "sumlib_report.h"
#include "sumlib/registos.h"
#include "sumlib/totais.h"
#include "sumlib.h"
#include "tests/support/engine.h"
#include "tests/sumlib/totais_documentos.h"

namespace {

using namespace totais_teste;

int32_t monta(const Documento &d) {
    const int32_t h = AlocaTotais();
    InicializaTotais(h, d.dc, d.df, d.reg_iva, 0, d.arred_valores, d.arred_iva);
    for (const LinhaTeste &l : d.linhas)
        InsereLinha(h, l.tipo, l.iva, l.pr_unit, l.desc_art, l.qnt, l.cod_iva, l.despesas);
    CalculaTotais(h);
    return h;
}

using Getter = double(UFAPI *)(int32_t);
const Getter kGetters[] = {
    TotalAPagar,
    TotalAcertos,
    TotalAdiantamentos,
    TotalDA,
    TotalDC,
    TotalDF,
    TotalDescontos,
    TotalDespesasAdicionais,
    TotalDiferencasCalculos,
    TotalIVAAdiantamentos,
    TotalIVADespesasAdicionais,
    TotalIva,
    TotalIvaDiferencasCalculos,
    TotalIvaOutrosServ,
    TotalIvaPortes,
    TotalOutrosServ,
    TotalPortes,
    DescontoArtigo,
    DescontoCliente,
    DescontoFinanceiro,
    TotalIvaTodosArtigos,
    TotalMercServ,
    IncidenciaVendas,
    IncidenciaServicos,
    CRUFLPROXY_MercServ,
    CRUFLPROXY_DA,
    CRUFLPROXY_DC,
    CRUFLPROXY_DF,
    CRUFLPROXY_PrecoLiquido,
    CRUFLPROXY_IVA,
    CRUFLPROXY_TotalAPagar,
    CRUFLPROXY_TotalAcertos,
    CRUFLPROXY_TotalDA,
    CRUFLPROXY_TotalDC,
    CRUFLPROXY_TotalDF,
    CRUFLPROXY_TotalDescontos,
    CRUFLPROXY_TotalDespesasAdicionais,
    CRUFLPROXY_TotalDiferencasCalculos,
    CRUFLPROXY_TotalIVADespesasAdicionais,
    CRUFLPROXY_TotalIva,
    CRUFLPROXY_TotalIvaDiferencasCalculos,
    CRUFLPROXY_TotalOutrosServ,
    CRUFLPROXY_TotalPortes,
    CRUFLPROXY_TotalMercServ,
    CRUFLPROXY_TotalIvaPortes,
    CRUFLPROXY_TotalIvaOutrosServ,
    CRUFLPROXY_Taxa1,
    CRUFLPROXY_Taxa2,
    CRUFLPROXY_Taxa3,
    CRUFLPROXY_Taxa4,
    CRUFLPROXY_Incidencia1,
    CRUFLPROXY_Incidencia2,
    CRUFLPROXY_Incidencia3,
    CRUFLPROXY_Incidencia4,
    CRUFLPROXY_ValorIva1,
    CRUFLPROXY_ValorIva2,
    CRUFLPROXY_ValorIva3,
    CRUFLPROXY_ValorIva4,
};

/* Handles that reach no record: 0, never issued, negative. */
std::vector<int32_t> sem_registo() {
    const int32_t vivo = AlocaTotais();
    std::vector<int32_t> out = {0, vivo ^ (1 << 30), vivo + 1, -vivo, -1, INT32_MIN, 1, 65535, INT32_MAX};
    EXPECT_EQ(LibertaTotais(vivo), 0);
    out.push_back(vivo);  // released
    return out;
}

TEST(TotaisStore, HandlesArePositiveDistinctAndSurviveTheEngineNumber) {
    std::set<int32_t> vivos;
    std::vector<int32_t> ordem;
    for (int i = 0; i < 3000; ++i) {
        const int32_t h = AlocaTotais();
        ASSERT_GT(h, 0);
        EXPECT_EQ(frame::decode_integer(static_cast<double>(h) * 100.0), h);
        EXPECT_TRUE(vivos.insert(h).second);
        ordem.push_back(h);
        if (i % 3 == 2) {  // release two of every three, oldest first
            for (int k = 0; k < 2; ++k) {
                EXPECT_EQ(LibertaTotais(ordem.front()), 0);
                vivos.erase(ordem.front());
                ordem.erase(ordem.begin());
            }
        }
    }
    for (int32_t h : ordem) EXPECT_EQ(LibertaTotais(h), 0);
    EXPECT_EQ(frame::decode_integer(static_cast<double>(INT32_MAX) * 100.0), INT32_MAX);
}

TEST(TotaisStore, EveryAllocationPathGivesAZeroRecordWithoutSpreadsheet) {
    const auto por_relatorio = [] { return frame::decode_integer(testengine::call(CRWAlocaTotais, {}).number); };
    for (int32_t h : {AlocaTotais(), CRUFLPROXY_AlocaTotais(), por_relatorio()}) {
        const sumlib::Totais *t = sumlib::registos::procura(h);
        ASSERT_NE(t, nullptr);
        const sumlib::Totais zero{};
        EXPECT_EQ(std::memcmp(static_cast<const sumlib::Spread *>(t), static_cast<const sumlib::Spread *>(&zero),
                              sizeof(sumlib::Spread)),
                  0);
        EXPECT_EQ(std::memcmp(static_cast<const sumlib::Condicoes *>(t), static_cast<const sumlib::Condicoes *>(&zero),
                              sizeof(sumlib::Condicoes)),
                  0);
        EXPECT_EQ(std::memcmp(static_cast<const sumlib::UltimaLinha *>(t),
                              static_cast<const sumlib::UltimaLinha *>(&zero), sizeof(sumlib::UltimaLinha)),
                  0);
        EXPECT_EQ(std::memcmp(static_cast<const sumlib::Acumulados *>(t),
                              static_cast<const sumlib::Acumulados *>(&zero), sizeof(sumlib::Acumulados)),
                  0);
        EXPECT_EQ(t->ListaTaxas.primeiro(), nullptr);
        EXPECT_EQ(t->UltimaNumLinha, 0);
        // Initialising keeps the spreadsheet fields as they were: 0.
        InicializaTotais(h, 1, 2, 0, 0, 2, 2);
        EXPECT_EQ(t->BibliotecaSpread, 0u);
        EXPECT_EQ(t->SpreadGetTextProc, 0u);
        EXPECT_EQ(t->SpreadSetTextProc, 0u);
        EXPECT_EQ(LibertaTotais(h), 0);
    }
}

TEST(TotaisStore, HandlesThatReachNoRecordReadMinusOneAndChangeNothing) {
    for (int32_t h : sem_registo()) {
        SCOPED_TRACE(h);
        for (Getter g : kGetters) EXPECT_EQ(g(h), -1.0);
        EXPECT_EQ(TotalIvaArtigos(h, 12), -1.0);
        EXPECT_EQ(CRUFLPROXY_MovimentoTipoArtigo1(h, 12), -1.0);
        EXPECT_EQ(CRUFLPROXY_TotalIvaMerc(h), 0.0);
        EXPECT_EQ(CRUFLPROXY_TotalIvaServ(h), 0.0);
        EXPECT_EQ(InicializaTotais(h, 1, 2, 0, 0, 2, 2), 1);
        EXPECT_EQ(CRUFLPROXY_InicializaTotais(h, 1, 2, 0, 0, 2, 2), 1);
        EXPECT_EQ(InsereLinha(h, 10, 23, 1, 0, 1, "", 0), 0);
        EXPECT_EQ(CRUFLPROXY_InsereLinha(h, 10, 23, 1, 0, 0, 0, 1, 0), 0);
        EXPECT_EQ(CalculaTotais(h), 0);
        EXPECT_EQ(CRUFLPROXY_CalculaTotais(h), 0);
        unsigned char ultima[64];
        std::memset(ultima, 0xEE, sizeof ultima);
        EXPECT_EQ(ValoresUltimaLinha(h, ultima), 0);
        for (unsigned char b : ultima) EXPECT_EQ(b, 0xEE);
        // The platform's free: 0 for handle 0, else the handle, not freed.
        EXPECT_EQ(LibertaTotais(h), h);
        EXPECT_EQ(CRUFLPROXY_LibertaTotais(h), h);
    }
}

TEST(TotaisStore, AStaleHandleNeverReachesTheRecordThatTookItsSlot) {
    const int32_t velho = AlocaTotais();
    ASSERT_EQ(LibertaTotais(velho), 0);
    int32_t novo = 0;
    const auto lugar = [](int32_t h) { return static_cast<std::size_t>(h) & (sumlib::registos::capacidade() - 1); };
    for (int i = 0; i < 200000 && novo == 0; ++i) {
        const int32_t h = AlocaTotais();
        if (lugar(h) == lugar(velho)) {
            novo = h;
        } else {
            ASSERT_EQ(LibertaTotais(h), 0);
        }
    }
    ASSERT_NE(novo, 0) << "the released slot was never used again";
    EXPECT_NE(novo, velho);
    InicializaTotais(novo, 0, 0, 0, 0, 2, 2);
    InsereLinha(velho, 10, 23, 100, 0, 1, "", 0);
    EXPECT_EQ(TotalMercServ(novo), 0.0);
    EXPECT_EQ(TotalMercServ(velho), -1.0);
    EXPECT_EQ(LibertaTotais(velho), velho);  // no double free
    EXPECT_EQ(TotalMercServ(novo), 0.0);
    EXPECT_EQ(LibertaTotais(novo), 0);
    EXPECT_EQ(LibertaTotais(novo), novo);
}

/* Live records are limited by memory alone: a host that never releases
   its records (a report that allocates one per document) keeps working. */
TEST(TotaisStore, AMillionLiveRecords) {
    constexpr int kRegistos = 1000000;
    std::vector<int32_t> vivos;
    vivos.reserve(kRegistos);
    for (int i = 0; i < kRegistos; ++i) {
        const int32_t h = AlocaTotais();
        ASSERT_GT(h, 0) << i;
        ASSERT_NE(h & 0xFFFF, 0);
        InicializaTotais(h, i, 0, 0, 0, 2, 2);
        vivos.push_back(h);
    }
    EXPECT_GE(sumlib::registos::vivos(), std::size_t{kRegistos});
    // The first and the last still read as their own.
    for (int i : {0, 1, kRegistos / 2, kRegistos - 1}) {
        const sumlib::Totais *t = sumlib::registos::procura(vivos[static_cast<std::size_t>(i)]);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->DC, i);
    }
    for (int32_t h : vivos) ASSERT_EQ(LibertaTotais(h), 0);
    for (int32_t h : {vivos.front(), vivos.back()}) EXPECT_EQ(TotalAPagar(h), -1.0);
}

/* A released handle comes back only after the counter has gone round the
   whole positive range.  With the store at its fullest (a quarter of the
   table in use, the most the counter has to pass over) each allocation
   moves the counter on by 4/3 at most, so a round takes more than 2^30
   allocations; here no handle is issued twice in two million of them. */
TEST(TotaisStore, AReleasedHandleIsNotIssuedAgainWithTheStoreAtItsFullest) {
    std::vector<int32_t> vivos;
    // Fill until one more record would grow the table.
    do {
        const int32_t h = AlocaTotais();
        ASSERT_NE(h, 0);
        vivos.push_back(h);
    } while ((sumlib::registos::vivos() + 1) * 4 <= sumlib::registos::capacidade() || vivos.size() < 65536);
    const std::size_t lugares = sumlib::registos::capacidade();
    ASSERT_GE(lugares, 65536u);
    const int32_t libertado = vivos[vivos.size() / 2];
    ASSERT_EQ(LibertaTotais(libertado), 0);
    const uint32_t antes = sumlib::registos::proximo();
    constexpr int kCiclos = 2000000;
    for (int i = 0; i < kCiclos; ++i) {
        const int32_t h = AlocaTotais();
        ASSERT_NE(h, libertado) << "issued again after " << i << " allocations";
        ASSERT_EQ(LibertaTotais(h), 0);
    }
    EXPECT_EQ(sumlib::registos::capacidade(), lugares);
    const double passo = static_cast<double>(sumlib::registos::proximo() - antes) / kCiclos;
    EXPECT_LE(passo, 4.0 / 3.0);
    EXPECT_EQ(TotalAPagar(libertado), -1.0);
    for (int32_t h : vivos) EXPECT_EQ(LibertaTotais(h), h == libertado ? h : 0);
}

/* At the end of the range the counter starts again at 1, passes over
   handles still live and over every value whose low 16 bits are 0. */
TEST(TotaisStore, TheCounterWrapsPastLiveHandlesAndZeroLowBits) {
    sumlib::registos::salta_para(65535);
    const int32_t a = AlocaTotais(), b = AlocaTotais();
    EXPECT_EQ(a, 65535);
    EXPECT_EQ(b, 65537);  // 65536 would read as 0 in 16 bits
    sumlib::registos::salta_para(0x7FFFFFFE);
    const int32_t c = AlocaTotais(), d = AlocaTotais();
    EXPECT_EQ(c, 0x7FFFFFFE);
    EXPECT_EQ(d, 0x7FFFFFFF);
    // Round again: a is still live, so the counter passes over its value.
    sumlib::registos::salta_para(65535);
    const int32_t e = AlocaTotais();
    EXPECT_EQ(e, 65538);
    for (int32_t h : {a, b, c, d, e}) {
        EXPECT_GT(h, 0);
        EXPECT_NE(h & 0xFFFF, 0);
        EXPECT_EQ(LibertaTotais(h), 0);
    }
}

/* Release answers, cut to 16 bits by the report function, never read as
   "freed" for a record that was not: no handle has low 16 bits of 0. */
TEST(TotaisStore, ASecondReleaseThroughTheReportFunctionIsNotASuccess) {
    for (uint32_t inicio : {1u, 65535u, 131071u}) {
        sumlib::registos::salta_para(inicio);
        const double h = testengine::call(CRWAlocaTotais, {}).number;
        EXPECT_EQ(testengine::call(CRWLibertaTotais, {testengine::N(h)}).number, 0.0);
        const double outra = testengine::call(CRWLibertaTotais, {testengine::N(h)}).number;
        EXPECT_NE(outra, 0.0) << h;
        EXPECT_EQ(outra, 100.0 * frame::low16(frame::decode_integer(h)));
    }
}

TEST(TotaisStore, ThreadsAllocateFillCalculateAndReleaseTheirOwnRecordsAtOnce) {
    constexpr int kThreads = 8;
    constexpr int kPorThread = 150;
    std::atomic<int> errados{0};
    std::atomic<bool> partida{false};
    std::vector<std::thread> threads;
    for (int n = 0; n < kThreads; ++n) {
        threads.emplace_back([&, n] {
            while (!partida.load()) std::this_thread::yield();
            for (int i = 0; i < kPorThread; ++i) {
                const Documento &d = kDocumentos[(n + i) % std::size(kDocumentos)];
                const int32_t h = monta(d);
                if (h == 0 || bits(TotalAPagar(h)) != bits(d.totais.TotalAPagar) ||
                    bits(TotalIva(h)) != bits(d.totais.TotalIva) ||
                    bits(TotalMercServ(h)) != bits(d.totais.TotalMercServ) || LibertaTotais(h) != 0 ||
                    TotalAPagar(h) != -1.0)
                    ++errados;
            }
        });
    }
    partida = true;
    for (auto &t : threads) t.join();
    EXPECT_EQ(errados.load(), 0);
}

}  // namespace
