/* What an unload by the host gives back: every live record with its
   brackets, the store's tables, every thread's text block and the slot
   that finds them; and the library works as freshly loaded afterwards.
   On Windows this runs from the DLL's entry point (the life-cycle test
   watches it there); here it is called directly. */
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "frame/threads.h"
#include "sumlib.h"
#include "sumlib/registos.h"
#include "tests/sumlib/totais_documentos.h"
#include "tests/support/heap.h"

namespace {

using namespace totais_teste;

int32_t documento(const std::vector<LinhaTeste> &linhas) {
    const int32_t h = AlocaTotais();
    InicializaTotais(h, 3, 1.5, 0, 0, 2, 2);
    for (const LinhaTeste &l : linhas)
        InsereLinha(h, l.tipo, l.iva, l.pr_unit, l.desc_art, l.qnt, l.cod_iva, l.despesas);
    CalculaTotais(h);
    return h;
}

/* A thread that makes its text block on request and then waits, alive,
   until it is let go: an unload does not wait for the host's threads. */
class Parada {
public:
    Parada()
        : t_([this] {
              while (!pede_.load()) std::this_thread::yield();
              texto_ = CRUFLPROXY_ParaExtenso(12.5, "euros", "c\xEAntimos");
              feito_.store(true);
              while (!solta_.load()) std::this_thread::yield();
          }) {}
    ~Parada() {
        solta_.store(true);
        t_.join();
    }
    void usa() {
        pede_.store(true);
        while (!feito_.load()) std::this_thread::yield();
    }
    const std::string &texto() const { return texto_; }

private:
    std::atomic<bool> pede_{false}, feito_{false}, solta_{false};
    std::string texto_;
    std::thread t_;
};

TEST(Descarga, GivesBackEveryRecordTableAndTheBlocksOfThreadsAliveAtOnce) {
    Parada a, b;
    std::vector<int32_t> vivos;
    for (int i = 0; i < 500; ++i) vivos.push_back(documento(kFatura));
    a.usa();
    b.usa();
    EXPECT_STREQ(CRUFLPROXY_CodBarrasEAN13("560123456789"), CRUFLPROXY_CodBarrasEAN13("5601234567890"));
    EXPECT_GE(frame::thread_blocks(), 3u);
    EXPECT_GE(sumlib::registos::vivos(), 500u);
    EXPECT_GE(sumlib::registos::capacidade(), 2048u);

    frame::release_everything();
    EXPECT_EQ(frame::thread_blocks(), 0u);
    EXPECT_EQ(sumlib::registos::vivos(), 0u);
    EXPECT_EQ(sumlib::registos::capacidade(), 0u);
    EXPECT_EQ(a.texto(), b.texto());
    for (int32_t h : vivos) EXPECT_EQ(TotalAPagar(h), -1.0) << h;
}

/* The heap as before, round after round: a round left unfreed would keep
   some 300 KB.  The C library keeps a few freed blocks of each size at hand
   and counts them in use, so the count may move by those, never grow. */
TEST(Descarga, TheHeapComesBackRoundAfterRound) {
    if (!heap::kMeasurable) GTEST_SKIP() << "the C library cannot tell its heap in use";
    const auto ronda = [] {
        for (int i = 0; i < 500; ++i) documento(kFatura);
        CRUFLPROXY_ParaExtenso(1234.5, "euros", "c\xEAntimos");
        frame::release_everything();
    };
    // Rounds first until the C library's own bookkeeping has settled (a few
    // KB on i386); from then on a round gives back all it took.
    for (int i = 0; i < 10; ++i) ronda();
    const std::size_t antes = heap::in_use();
    for (int i = 0; i < 20; ++i) ronda();
    EXPECT_LT(heap::in_use(), antes + 1024);
}

TEST(Descarga, TheLibraryWorksAgainAfterwards) {
    const int32_t antes = documento(kFatura);
    const double total = TotalAPagar(antes);
    const std::string texto = CRUFLPROXY_ParaExtenso(total, "euros", "c\xEAntimos");
    frame::release_everything();
    EXPECT_EQ(TotalAPagar(antes), -1.0);

    const int32_t depois = documento(kFatura);
    EXPECT_EQ(TotalAPagar(depois), total);
    EXPECT_EQ(CRUFLPROXY_ParaExtenso(total, "euros", "c\xEAntimos"), texto);
    EXPECT_EQ(frame::thread_blocks(), 1u);
    EXPECT_EQ(LibertaTotais(depois), 0);
}

}  // namespace
