/*
 * What the tests of ufhost --install need beyond the report host itself:
 *
 *   install_tool hold FILE PROGRAM ARGUMENT...
 *       loads the library FILE, as the running application holds its
 *       libraries, runs the program while it is loaded and ends with the
 *       program's exit status (or 100 when FILE cannot be loaded);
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

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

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
#if defined(_WIN32)
    const bool loaded = LoadLibraryA(argv[0]) != nullptr;
#else
    const bool loaded = dlopen(argv[0], RTLD_NOW | RTLD_LOCAL) != nullptr;
#endif
    if (!loaded) {
        std::fprintf(stderr, "install_tool: cannot load %s\n", argv[0]);
        return 100;
    }
    return run(argv + 1);
}

/* The machine field: the PE header's, or the ELF header's e_machine. */
int machine(const char *path) {
    std::string b;
    {
        std::ifstream in(path, std::ios::binary);
        b.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::size_t at = 0;
    if (b.size() > 0x40 && b.compare(0, 2, "MZ") == 0) {
        uint32_t pe = 0;
        std::memcpy(&pe, b.data() + 0x3c, 4);
        at = pe + 4;
    } else if (b.size() > 20 && b.compare(0, 4,
                                          "\x7f"
                                          "ELF") == 0) {
        at = 18;
    }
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
    std::fprintf(stderr, "usage: install_tool hold FILE PROGRAM ARGUMENT... | machine FILE\n");
    return 2;
}
