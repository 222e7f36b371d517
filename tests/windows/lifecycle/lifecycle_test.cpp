/*
 * A host's whole life with sumlib.dll under a Windows loader: loaded by its
 * full path, an invoice printed through the plain and the proxy exports from
 * two threads, unloaded; again and again.  Each check runs in a process of
 * its own (ctest starts one per check), so what one leaks cannot fail the
 * next:
 *
 *   lifecycle_test cycles DLL N [--one-thread-at-a-time]
 *       N cycles, every one's totals, words and bar-code text right, the
 *       DLL really gone after each unload; private bytes flat after a
 *       warm-up (under 512 bytes a cycle on average)
 *   lifecycle_test records DLL N
 *       the same with 500 records left live at each unload: given back
 *       (under 64 KB kept a cycle)
 *   lifecycle_test thread-after-unload DLL
 *       a thread that used a proxy ends after the unload; then a new load
 *   lifecycle_test two-copies DLL
 *       copies from two folders loaded at once, each with its own records
 *   lifecycle_test unload-other DLL N
 *       one copy loaded and unloaded N times while a thread prints
 *       invoices through the other
 *
 * Windows API and the C library only.  Exit status 0 when every check held.
 */
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "sumlib.h"

namespace {

/* ---- the exports a host uses, found by name ---- */

struct Sumlib {
    HMODULE module = nullptr;
    decltype(&AlocaTotais) aloca;
    decltype(&InicializaTotais) inicializa;
    decltype(&InsereLinha) insere;
    decltype(&CalculaTotais) calcula;
    decltype(&TotalAPagar) total;
    decltype(&TotalIva) iva;
    decltype(&LibertaTotais) liberta;
    decltype(&extenso) por_extenso;
    decltype(&EAN13) ean13;
    decltype(&CRUFLPROXY_AlocaTotais) p_aloca;
    decltype(&CRUFLPROXY_InicializaTotais) p_inicializa;
    decltype(&CRUFLPROXY_InsereLinha) p_insere;
    decltype(&CRUFLPROXY_CalculaTotais) p_calcula;
    decltype(&CRUFLPROXY_TotalAPagar) p_total;
    decltype(&CRUFLPROXY_TotalIva) p_iva;
    decltype(&CRUFLPROXY_LibertaTotais) p_liberta;
    decltype(&CRUFLPROXY_ParaExtenso) p_extenso;
    decltype(&CRUFLPROXY_CodBarrasEAN13) p_ean13;
};

[[noreturn]] void falha(const char *o_que, long ciclo) {
    std::fprintf(stderr, "lifecycle: %s (cycle %ld)\n", o_que, ciclo);
    std::fflush(stderr);
    std::_Exit(1);
}

template <class F>
void procura(HMODULE m, const char *nome, F &f) {
    f = reinterpret_cast<F>(reinterpret_cast<void *>(GetProcAddress(m, nome)));
    if (f == nullptr) falha(nome, -1);
}

bool carrega(const char *caminho, Sumlib &s) {
    s.module = LoadLibraryA(caminho);
    if (s.module == nullptr) return false;
    procura(s.module, "AlocaTotais", s.aloca);
    procura(s.module, "InicializaTotais", s.inicializa);
    procura(s.module, "InsereLinha", s.insere);
    procura(s.module, "CalculaTotais", s.calcula);
    procura(s.module, "TotalAPagar", s.total);
    procura(s.module, "TotalIva", s.iva);
    procura(s.module, "LibertaTotais", s.liberta);
    procura(s.module, "extenso", s.por_extenso);
    procura(s.module, "_EAN13@8", s.ean13);
    procura(s.module, "CRUFLPROXY_AlocaTotais", s.p_aloca);
    procura(s.module, "CRUFLPROXY_InicializaTotais", s.p_inicializa);
    procura(s.module, "CRUFLPROXY_InsereLinha", s.p_insere);
    procura(s.module, "CRUFLPROXY_CalculaTotais", s.p_calcula);
    procura(s.module, "CRUFLPROXY_TotalAPagar", s.p_total);
    procura(s.module, "CRUFLPROXY_TotalIva", s.p_iva);
    procura(s.module, "CRUFLPROXY_LibertaTotais", s.p_liberta);
    procura(s.module, "CRUFLPROXY_ParaExtenso", s.p_extenso);
    procura(s.module, "CRUFLPROXY_CodBarrasEAN13", s.p_ean13);
    return true;
}

/* Unloads and checks the DLL is gone from the process: a copy still mapped
   would hide what an unload gives back. */
void descarrega(const char *caminho, Sumlib &s, long ciclo) {
    if (!FreeLibrary(s.module)) falha("FreeLibrary failed", ciclo);
    if (GetModuleHandleA(caminho) != nullptr) falha("the DLL stayed loaded after its unload", ciclo);
    s = Sumlib{};
}

/* ---- one invoice ---- */

struct Linha {
    int32_t tipo;
    double iva, pr_unit, desc_art, qnt, despesas;
    const char *cod_iva;
};
constexpr Linha kLinhas[] = {
    {10, 23, 12.35, 5, 7, 0, "NOR"},
    {20, 13, 80.1, 0, 1.5, 0, "INT"},
    {12, 6, 3.99, 10, 12, 0.3, "RED"},
    {50, 23, 7.5, 0, 1, 0, "NOR"},
};
constexpr double kTotal = 0x1.18ccccccccccep+8;  // 280.80000000000007
constexpr double kIva = 0x1.2accccccccccdp+5;    // 37.350000000000001
const char kExtenso[] = "Duzentos e oitenta euros e oitenta c\xEAntimos.";
const char kEan[] = "z<'kl#$o=fghijc<";
const char kCodigo[] = "560123456789";

struct Impressa {
    double total = 0, iva = 0;
    char extenso[512] = {};
    char ean[32] = {};
};

int32_t documento_plain(const Sumlib &s) {
    const int32_t h = s.aloca();
    s.inicializa(h, 2.5, 1.5, 0, 0, 2, 2);
    for (const Linha &l : kLinhas) s.insere(h, l.tipo, l.iva, l.pr_unit, l.desc_art, l.qnt, l.cod_iva, l.despesas);
    s.calcula(h);
    return h;
}

void fatura_plain(const Sumlib &s, Impressa &out) {
    const int32_t h = documento_plain(s);
    out.total = s.total(h);
    out.iva = s.iva(h);
    s.por_extenso(out.total, "euros", "c\xEAntimos", out.extenso);
    s.ean13(kCodigo, out.ean);
    s.liberta(h);
}

void fatura_proxy(const Sumlib &s, Impressa &out) {
    const int32_t h = s.p_aloca();
    s.p_inicializa(h, 2.5, 1.5, 0, 0, 2, 2);
    for (const Linha &l : kLinhas) s.p_insere(h, l.tipo, l.iva, l.pr_unit, l.desc_art, 0, 0, l.qnt, l.despesas);
    s.p_calcula(h);
    out.total = s.p_total(h);
    out.iva = s.p_iva(h);
    std::strncpy(out.extenso, s.p_extenso(out.total, "euros", "c\xEAntimos"), sizeof out.extenso - 1);
    std::strncpy(out.ean, s.p_ean13(kCodigo), sizeof out.ean - 1);
    s.p_liberta(h);
}

void confere(const Impressa &r, long ciclo) {
    if (std::memcmp(&r.total, &kTotal, sizeof kTotal) != 0) falha("wrong amount to pay", ciclo);
    if (std::memcmp(&r.iva, &kIva, sizeof kIva) != 0) falha("wrong VAT", ciclo);
    if (std::strcmp(r.extenso, kExtenso) != 0) falha("wrong amount in words", ciclo);
    if (std::strcmp(r.ean, kEan) != 0) falha("wrong bar-code text", ciclo);
}

/* ---- two threads, at once or one after the other ---- */

struct Trabalho {
    const Sumlib *s;
    void (*fatura)(const Sumlib &, Impressa &);
    Impressa resultado;
};

DWORD WINAPI corre(LPVOID p) {
    auto *t = static_cast<Trabalho *>(p);
    t->fatura(*t->s, t->resultado);
    return 0;
}

HANDLE arranca(Trabalho &t, long ciclo) {
    HANDLE h = CreateThread(nullptr, 0, corre, &t, 0, nullptr);
    if (h == nullptr) falha("CreateThread failed", ciclo);
    return h;
}

void espera(HANDLE h) {
    WaitForSingleObject(h, INFINITE);
    CloseHandle(h);
}

/* An invoice through the plain exports on one thread and through the
   proxies on another. */
void imprime(const Sumlib &s, bool um_de_cada_vez, long ciclo) {
    Trabalho plain{&s, fatura_plain, {}}, proxy{&s, fatura_proxy, {}};
    HANDLE a = arranca(plain, ciclo);
    if (um_de_cada_vez) espera(a);
    HANDLE b = arranca(proxy, ciclo);
    if (!um_de_cada_vez) espera(a);
    espera(b);
    confere(plain.resultado, ciclo);
    confere(proxy.resultado, ciclo);
}

/* ---- private bytes ---- */

/* Committed private memory, region by region, as the process's private
   bytes are defined: Wine's process counters do not follow its heaps. */
long long privados() {
    long long total = 0;
    MEMORY_BASIC_INFORMATION m;
    for (const char *p = nullptr; VirtualQuery(p, &m, sizeof m) == sizeof m; p += m.RegionSize) {
        if (m.State == MEM_COMMIT && m.Type == MEM_PRIVATE) total += static_cast<long long>(m.RegionSize);
        if (reinterpret_cast<const char *>(m.BaseAddress) + m.RegionSize < p) break;
    }
    return total;
}

/* Runs `ciclo` n times after `aquecimento` cycles of warm-up (the heaps
   grow to their working size first); the private bytes kept, on average,
   by one cycle. */
template <class Ciclo>
double por_ciclo(long aquecimento, long n, Ciclo ciclo) {
    for (long i = 0; i < aquecimento; ++i) ciclo(-1 - i);
    const long long antes = privados();
    for (long i = 0; i < n; ++i) ciclo(i);
    return static_cast<double>(privados() - antes) / static_cast<double>(n);
}

/* ---- the checks ---- */

int ciclos(const char *dll, long n, bool um_de_cada_vez) {
    constexpr long kAquecimento = 100;
    const double kept = por_ciclo(kAquecimento, n, [&](long i) {
        Sumlib s;
        if (!carrega(dll, s)) falha("LoadLibrary failed", i);
        imprime(s, um_de_cada_vez, i);
        descarrega(dll, s, i);
    });
    std::printf("%ld cycles after %ld of warm-up: %.1f private bytes kept a cycle\n", n, kAquecimento, kept);
    return kept < 512 ? 0 : (std::fprintf(stderr, "lifecycle: memory kept by each cycle\n"), 1);
}

int registos(const char *dll, long n) {
    constexpr long kAquecimento = 10;
    const double kept = por_ciclo(kAquecimento, n, [&](long i) {
        Sumlib s;
        if (!carrega(dll, s)) falha("LoadLibrary failed", i);
        for (int r = 0; r < 500; ++r) documento_plain(s);
        Impressa p;
        fatura_plain(s, p);
        confere(p, i);
        descarrega(dll, s, i);
    });
    std::printf(
        "%ld cycles after %ld of warm-up, 500 records left live at each unload: %.1f private bytes kept a cycle\n", n,
        kAquecimento, kept);
    return kept < 64 * 1024 ? 0 : (std::fprintf(stderr, "lifecycle: records kept after their unload\n"), 1);
}

struct Parada {
    const Sumlib *s;
    HANDLE usou, solta;
    Impressa resultado;
};

DWORD WINAPI usa_e_espera(LPVOID p) {
    auto *t = static_cast<Parada *>(p);
    fatura_proxy(*t->s, t->resultado);
    SetEvent(t->usou);
    WaitForSingleObject(t->solta, INFINITE);
    return 0;
}

int thread_apos_descarga(const char *dll) {
    Sumlib s;
    if (!carrega(dll, s)) falha("LoadLibrary failed", 0);
    Parada p{&s, CreateEventA(nullptr, TRUE, FALSE, nullptr), CreateEventA(nullptr, TRUE, FALSE, nullptr), {}};
    HANDLE t = CreateThread(nullptr, 0, usa_e_espera, &p, 0, nullptr);
    WaitForSingleObject(p.usou, INFINITE);
    confere(p.resultado, 0);
    descarrega(dll, s, 0);
    SetEvent(p.solta);  // the thread ends with the DLL gone
    espera(t);
    if (!carrega(dll, s)) falha("LoadLibrary failed after the thread ended", 1);
    imprime(s, true, 1);
    descarrega(dll, s, 1);
    std::printf("a thread that used a proxy ended after the unload; loaded and printed again\n");
    return 0;
}

/* A copy of the DLL in a folder of its own under the temporary folder. */
void copia(const char *dll, const char *pasta, char (&caminho)[MAX_PATH]) {
    char tmp[MAX_PATH];
    GetTempPathA(MAX_PATH, tmp);
    std::snprintf(caminho, MAX_PATH, "%suflife-%lu-%s", tmp, GetCurrentProcessId(), pasta);
    CreateDirectoryA(caminho, nullptr);
    std::strncat(caminho, "\\sumlib.dll", MAX_PATH - std::strlen(caminho) - 1);
    if (!CopyFileA(dll, caminho, FALSE)) falha("CopyFile failed", -1);
}

void apaga(const char (&caminho)[MAX_PATH]) {
    DeleteFileA(caminho);
    char pasta[MAX_PATH];
    std::strcpy(pasta, caminho);
    *std::strrchr(pasta, '\\') = '\0';
    RemoveDirectoryA(pasta);
}

int duas_copias(const char *dll) {
    char c1[MAX_PATH], c2[MAX_PATH];
    copia(dll, "a", c1);
    copia(dll, "b", c2);
    Sumlib a, b;
    if (!carrega(c1, a) || !carrega(c2, b)) falha("LoadLibrary failed", 0);
    if (a.module == b.module) falha("the two copies are one module", 0);
    const int32_t h = documento_plain(a);
    if (b.total(h) != -1.0) falha("a record of one copy was reached through the other", 0);
    imprime(a, true, 0);
    imprime(b, true, 0);
    a.liberta(h);
    descarrega(c1, a, 0);
    imprime(b, true, 1);
    descarrega(c2, b, 1);
    apaga(c1);
    apaga(c2);
    std::printf("two copies from two folders side by side, each unloaded on its own\n");
    return 0;
}

struct Outra {
    const Sumlib *s;
    volatile LONG para;
    long feitas;
};

DWORD WINAPI imprime_sempre(LPVOID p) {
    auto *o = static_cast<Outra *>(p);
    for (; InterlockedCompareExchange(&o->para, 0, 0) == 0; ++o->feitas) {
        Impressa a, b;
        fatura_plain(*o->s, a);
        fatura_proxy(*o->s, b);
        confere(a, o->feitas);
        confere(b, o->feitas);
    }
    return 0;
}

int descarrega_outra(const char *dll, long n) {
    char c1[MAX_PATH], c2[MAX_PATH];
    copia(dll, "c", c1);
    copia(dll, "d", c2);
    Sumlib usada;
    if (!carrega(c2, usada)) falha("LoadLibrary failed", 0);
    Outra o{&usada, 0, 0};
    HANDLE t = CreateThread(nullptr, 0, imprime_sempre, &o, 0, nullptr);
    for (long i = 0; i < n; ++i) {
        Sumlib s;
        if (!carrega(c1, s)) falha("LoadLibrary failed", i);
        imprime(s, false, i);
        descarrega(c1, s, i);
    }
    InterlockedExchange(&o.para, 1);
    espera(t);
    descarrega(c2, usada, n);
    apaga(c1);
    apaga(c2);
    std::printf("%ld loads and unloads of one copy while a thread printed %ld invoices through the other\n", n,
                o.feitas);
    return 0;
}

int uso() {
    std::fprintf(stderr,
                 "usage: lifecycle_test cycles DLL N [--one-thread-at-a-time] | records DLL N |\n"
                 "       thread-after-unload DLL | two-copies DLL | unload-other DLL N\n");
    return 2;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc < 3) return uso();
    const char *modo = argv[1], *dll = argv[2];
    const long n = argc > 3 ? std::strtol(argv[3], nullptr, 10) : 0;
    const bool um = argc > 4 && std::strcmp(argv[4], "--one-thread-at-a-time") == 0;
    if (std::strcmp(modo, "cycles") == 0 && n > 0) return ciclos(dll, n, um);
    if (std::strcmp(modo, "records") == 0 && n > 0) return registos(dll, n);
    if (std::strcmp(modo, "thread-after-unload") == 0) return thread_apos_descarga(dll);
    if (std::strcmp(modo, "two-copies") == 0) return duas_copias(dll);
    if (std::strcmp(modo, "unload-other") == 0 && n > 0) return descarrega_outra(dll, n);
    return uso();
}
