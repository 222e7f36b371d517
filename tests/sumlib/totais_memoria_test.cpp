/* When memory runs out: every allocation of an insertion, of an allocation
   and of a thread's first proxy call made to fail in turn, through the
   frame's allocation hook.  Nothing is half done, nothing is lost for
   later, nothing ends the process. */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>

#include "frame/memory.h"
#include "sumlib.h"
#include "sumlib/registos.h"
#include "sumlib_report.h"
#include "tests/sumlib/totais_documentos.h"
#include "tests/support/engine.h"

namespace {

using testengine::N;
using testengine::V;
using totais_teste::retrato;

/* Counts allocations; the one numbered `falha` (from 0) gets none. */
int g_contadas = 0;
int g_falha = -1;
void *aloca(std::size_t n) { return g_contadas++ == g_falha ? nullptr : std::calloc(1, n); }

class Falha {
public:
    explicit Falha(int qual) {
        g_contadas = 0;
        g_falha = qual;
        frame::allocation_hook = aloca;
    }
    ~Falha() { frame::allocation_hook = nullptr; }
    int contadas() const { return g_contadas; }
};

testengine::Arg H(int32_t h) { return N(h * 100.0); }

/* A numbered line of a new rate, line number n. */
testengine::Outcome linha_numerada(int32_t h, int n) {
    return testengine::call(sumlib::CRWInsereLinhaDoc, {H(h), V(12), V(13), V(10), V(0), V(0), V(0), V(3), V(0), V(n)});
}

TEST(TotaisMemoria, ANumberedLineThatCannotGetItsBracketCanComeAgain) {
    int alocacoes = 0;
    {
        const int32_t h = AlocaTotais();
        Falha contar(-1);
        linha_numerada(h, 1);
        alocacoes = contar.contadas();
        LibertaTotais(h);
    }
    ASSERT_GE(alocacoes, 1);
    for (int k = 0; k < alocacoes; ++k) {
        SCOPED_TRACE(k);
        const int32_t h = AlocaTotais();
        InicializaTotais(h, 5, 2, 0, 0, 2, 2);
        InsereLinha(h, 10, 23, 100, 0, 1, "NOR", 0);
        const auto antes = retrato(h);
        {
            Falha f(k);
            const testengine::Outcome r = linha_numerada(h, 1);
            EXPECT_EQ(r.error, 0);
            EXPECT_TRUE(r.untouched) << "answered as if the line went in";
        }
        EXPECT_EQ(retrato(h), antes) << "a line without its bracket changed the record";
        // Once memory is back the same line, evaluated again, goes in.
        const testengine::Outcome r = linha_numerada(h, 1);
        EXPECT_EQ(r.error, 0);
        EXPECT_FALSE(r.untouched);
        EXPECT_EQ(CRUFLPROXY_Taxa1(h), 13.0);
        EXPECT_EQ(CRUFLPROXY_Taxa2(h), 23.0);
        EXPECT_TRUE(linha_numerada(h, 1).untouched) << "the number was not taken";
        EXPECT_EQ(LibertaTotais(h), 0);
    }
}

TEST(TotaisMemoria, APlainLineThatCannotGetItsBracketLeavesTheRecordAsItWas) {
    const int32_t h = AlocaTotais();
    InicializaTotais(h, 5, 2, 0, 0, 2, 2);
    InsereLinha(h, 10, 23, 100, 0, 1, "NOR", 0);
    const auto antes = retrato(h);
    {
        Falha f(0);
        EXPECT_EQ(InsereLinha(h, 20, 6, 50, 0, 2, "RED", 0), 0);
    }
    EXPECT_EQ(retrato(h), antes);
    {
        Falha f(0);
        EXPECT_EQ(CRUFLPROXY_InsereLinha(h, 20, 6, 50, 0, 0, 0, 2, 0), 0);
    }
    EXPECT_EQ(retrato(h), antes);
    EXPECT_EQ(LibertaTotais(h), 0);
}

TEST(TotaisMemoria, AnAllocationWithoutMemoryAnswersZeroAndTheStoreGoesOn) {
    // Enough records that the next one needs a larger table too.
    std::vector<int32_t> vivos;
    while ((sumlib::registos::vivos() + 1) * 4 <= sumlib::registos::capacidade()) vivos.push_back(AlocaTotais());
    int alocacoes = 0;
    {
        Falha contar(-1);
        vivos.push_back(AlocaTotais());
        alocacoes = contar.contadas();
    }
    EXPECT_EQ(alocacoes, 2) << "the record and a larger table";
    ASSERT_EQ(LibertaTotais(vivos.back()), 0);
    vivos.pop_back();
    const std::size_t vivos_antes = sumlib::registos::vivos();
    {
        Falha f(0);  // the record itself
        EXPECT_EQ(AlocaTotais(), 0);
    }
    EXPECT_EQ(sumlib::registos::vivos(), vivos_antes);
    {
        Falha f(0);
        EXPECT_EQ(testengine::call(CRWAlocaTotais, {}).number, 0.0);
    }
    EXPECT_EQ(sumlib::registos::vivos(), vivos_antes);
    {
        // Without a larger table the one there is fills on, to half.
        Falha f(1);
        vivos.push_back(AlocaTotais());
        EXPECT_GT(vivos.back(), 0);
    }
    EXPECT_EQ(sumlib::registos::vivos(), vivos_antes + 1);
    const int32_t h = AlocaTotais();
    EXPECT_GT(h, 0);
    vivos.push_back(h);
    for (int32_t v : vivos) EXPECT_EQ(LibertaTotais(v), 0);
}

/* A thread's first call makes its text storage; without memory the answer
   is the empty text, and the next call tries again. */
TEST(TotaisMemoria, AThreadsFirstProxyCallWithoutMemoryGivesTheEmptyText) {
    int alocacoes = 0;
    std::thread([&] {
        Falha contar(-1);
        CRUFLPROXY_CodBarrasEAN13("590123412345");
        alocacoes = contar.contadas();
    }).join();
    ASSERT_GE(alocacoes, 1);
    for (int k = 0; k < alocacoes; ++k) {
        std::thread([k] {
            {
                Falha f(k);
                const char *extenso = CRUFLPROXY_ParaExtenso(12.5, "euros", "c\xEAntimos");
                ASSERT_NE(extenso, nullptr);
                EXPECT_STREQ(extenso, "");
            }
            EXPECT_STREQ(CRUFLPROXY_ParaExtenso(12.5, "euros", "c\xEAntimos"), "Doze euros e cinquenta c\xEAntimos.");
        }).join();
        std::thread([k] {
            {
                Falha f(k);
                const char *ean = CRUFLPROXY_CodBarrasEAN13("590123412345");
                ASSERT_NE(ean, nullptr);
                EXPECT_STREQ(ean, "");
            }
            EXPECT_STREQ(CRUFLPROXY_CodBarrasEAN13("590123412345"), "z<*kl#$o=bcdefh<");
        }).join();
    }
}

}  // namespace
