/*
 * What the tests of ufhost --install need beyond the report host itself:
 *
 *   install_tool hold FILE PROGRAM ARGUMENT...
 *       loads the library FILE, as the running application holds its
 *       libraries, runs the program while it is loaded and ends with the
 *       program's exit status (or 100 when FILE cannot be loaded); then,
 *       when FILE is a sumlib, prints "held: " and the amount 1234567.89
 *       in words as the loaded copy writes it, to show which library a
 *       running program answers with after an install;
 *   install_tool after MARKER OUTPUT PROGRAM ARGUMENT...
 *       waits until the file MARKER exists (a run of ufhost's test build
 *       paused at a step makes it), runs the program with its output in
 *       the file OUTPUT and its exit status as OUTPUT's last line, then
 *       removes MARKER so that the paused run goes on;
 *   install_tool machine FILE
 *       rewrites FILE's machine field to the other of x86 and x86-64 (a
 *       64-bit library where a 32-bit one was, and back): nothing else of
 *       the file changes, and nothing but that field is read before the
 *       install refuses it.
 */
#if defined(_WIN32)
#include <process.h>
#include <windows.h>
#else
#include <dlfcn.h>
#include <spawn.h>
#include <sys/wait.h>
extern char **environ;
#endif

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "include/sumlib.h"
#include "tools/ufhost/install_manifest.h"

namespace {

int run(char **argv) {
#if defined(_WIN32)
    return static_cast<int>(_spawnv(_P_WAIT, argv[0], argv));
#else
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv, environ) != 0) return 101;
    int status = 0;
    if (waitpid(pid, &status, 0) < 0 || !WIFEXITED(status)) return 102;
    return WEXITSTATUS(status);
#endif
}

int hold(char **argv) {
    using Extenso = decltype(&CRUFLPROXY_ParaExtenso);
#if defined(_WIN32)
    const HMODULE library = LoadLibraryA(argv[0]);
    const auto extenso = library == nullptr ? nullptr
                                            : reinterpret_cast<Extenso>(reinterpret_cast<void (*)()>(
                                                  GetProcAddress(library, "CRUFLPROXY_ParaExtenso")));
#else
    void *const library = dlopen(argv[0], RTLD_NOW | RTLD_LOCAL);
    const auto extenso =
        library == nullptr ? nullptr : reinterpret_cast<Extenso>(dlsym(library, "CRUFLPROXY_ParaExtenso"));
#endif
    if (library == nullptr) {
        std::fprintf(stderr, "install_tool: cannot load %s\n", argv[0]);
        return 100;
    }
    const int status = run(argv + 1);
    if (extenso != nullptr) std::printf("held: %s\n", extenso(1234567.89, "euros", "cent\xEDmos"));
    return status;
}

bool exists(const char *path) { return std::ifstream(path).good(); }

int after(char **argv) {
    for (int waited = 0; !exists(argv[0]); ++waited) {
        if (waited == 6000) return 103;  // two minutes: the paused run never came
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const std::string output = argv[1];  // argv[0] is removed after the program ran
    const bool redirected = std::freopen(output.c_str(), "w", stdout) != nullptr;
    const int status = redirected ? run(argv + 2) : 104;
    std::printf("exit status %d\n", status);
    std::fclose(stdout);
    std::remove(argv[0]);
    return 0;
}

/* The machine field: the PE header's, or the ELF header's e_machine. */
int machine(const char *path) {
    std::string b;
    {
        std::ifstream in(path, std::ios::binary);
        b.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::size_t at = 0;
    if (const std::size_t pe = ufhost::install::pe_header_at(b)) at = pe + 4;
    else if (b.size() > 20 && b.compare(0, 4, "\177ELF") == 0) at = 18;
    const uint16_t field =
        at == 0 || at + 2 > b.size() ? 0 : static_cast<uint16_t>(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8);
    const uint16_t other = field == 0x14c ? 0x8664 : field == 0x8664 ? 0x14c : field == 3 ? 62 : field == 62 ? 3 : 0;
    if (other == 0) {
        std::fprintf(stderr, "install_tool: %s is no x86 or x86-64 library\n", path);
        return 1;
    }
    b[at] = static_cast<char>(other & 0xFF);
    b[at + 1] = static_cast<char>(other >> 8);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << b;
    return out ? 0 : 1;
}

}  // namespace

int main(int argc, char **argv) {
    const std::vector<std::string> a(argv + 1, argv + argc);
    if (a.size() >= 3 && a[0] == "hold") return hold(argv + 2);
    if (a.size() == 2 && a[0] == "machine") return machine(argv[2]);
    if (a.size() >= 4 && a[0] == "after") return after(argv + 2);
    std::fprintf(stderr,
                 "usage: install_tool hold FILE PROGRAM ARGUMENT... | machine FILE | after MARKER OUTPUT PROGRAM ARGUMENT...\n");
    return 2;
}
