/*
 * A host that releases its totals records while the process ends: one from
 * an atexit handler registered before sumlib's first use, one from the
 * destructor of a static object.  Both run after anything the library could
 * have registered for its own teardown, so a library that freed its records
 * at exit would have them read and released again from freed memory.  A
 * process of its own, linked against the library as a host is.
 */
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "sumlib.h"

namespace {

double g_esperado = 0;
int32_t g_do_atexit = 0;

[[noreturn]] void falha(const char *o_que) {
    std::fprintf(stderr, "release at exit: %s\n", o_que);
    std::fflush(stderr);
    std::_Exit(1);
}

void confere(int32_t h) {
    if (TotalAPagar(h) != g_esperado) falha("a live record did not read as it was left");
    if (LibertaTotais(h) != 0) falha("a live record could not be released");
    if (LibertaTotais(h) != h) falha("a released record was released again");
    if (TotalAPagar(h) != -1.0) falha("a released record could still be read");
}

void no_atexit() { confere(g_do_atexit); }

struct Guarda {
    int32_t h = 0;
    ~Guarda() {
        if (h != 0) confere(h);
    }
};
Guarda g_estatico;

int32_t documento() {
    const int32_t h = AlocaTotais();
    InicializaTotais(h, 5, 2, 0, 0, 2, 2);
    InsereLinha(h, 12, 23, 10, 10, 3, "NOR", 0);
    InsereLinha(h, 50, 6, 4.5, 0, 1, "RED", 0);
    CalculaTotais(h);
    return h;
}

}  // namespace

int main() {
    std::atexit(no_atexit);
    g_estatico.h = documento();
    g_do_atexit = documento();
    g_esperado = TotalAPagar(g_do_atexit);
    if (g_esperado <= 0 || TotalAPagar(g_estatico.h) != g_esperado) falha("the documents did not add up");
    return 0;
}
