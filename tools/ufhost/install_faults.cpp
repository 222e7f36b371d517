// The fault switch (install_faults.h), compiled into ufhost_faults only.
// Its own file writes go straight to the system, uncounted, so that a
// trace or a marker never shifts the count of the operations it reports.
#if defined(UFHOST_FAULTS)

#include "tools/ufhost/install_faults.h"

#include <algorithm>
#include <cstdlib>

#if defined(_WIN32)
#include <windows.h>

#include "tools/ufhost/platform.h"
#else
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>
#endif

#include <string>

#include "tools/ufhost/text.h"

namespace ufhost::files::faults {

namespace {

// The order matches kActionName, so read_plan() turns a name into an action by its index; index
// 0's empty name is never compared.
enum class Action { none, end, fail, pause };
constexpr const char *kActionName[] = {"", "end", "fail", "pause"};

// Read once from the environment; its action stays none unless a known operation, a positive count
// and, for a pause, a marker are all given.
struct Plan {
    std::string trace;  // file of the trace, or empty
    Action action = Action::none;
    // -1 means no operation name matched.
    int op = -1;
    unsigned long n = 0;
    std::string marker;  // of a pause
};

constexpr int kPollMilliseconds = 20;
// A pause ends after two minutes even while the marker remains, and the operation then goes on.
constexpr int kPauseMilliseconds = 120 * 1000;
constexpr int kEndStatus = 70;

#if defined(_WIN32)

// An unset or empty variable reads as empty, and so does a value that does not fit the
// 4096-character buffer.
std::string variable(const wchar_t *name) {
    wchar_t value[4096];
    const DWORD n = GetEnvironmentVariableW(name, value, sizeof value / sizeof value[0]);
    return n == 0 || n >= sizeof value / sizeof value[0] ? std::string() : narrow(std::wstring(value, n));
}

void append_line(const std::string &file, const std::string &line) {
    const HANDLE h = CreateFileW(widen(file).c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                 OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    // A trace file that cannot be opened is skipped, which leaves the trace short.
    if (h == INVALID_HANDLE_VALUE) return;
    DWORD n = 0;
    WriteFile(h, line.data(), static_cast<DWORD>(line.size()), &n, nullptr);
    CloseHandle(h);
}

void make_marker(const std::string &file) {
    const HANDLE h =
        CreateFileW(widen(file).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
}

bool exists(const std::string &file) { return GetFileAttributesW(widen(file).c_str()) != INVALID_FILE_ATTRIBUTES; }
void nap() { Sleep(kPollMilliseconds); }
void set_io_error() { SetLastError(ERROR_WRITE_FAULT); }

#else

std::string variable(const char *name) {
    const char *value = std::getenv(name);
    return value == nullptr ? std::string() : value;
}

void append_line(const std::string &file, const std::string &line) {
    const int fd = open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return;
    if (write(fd, line.data(), line.size()) < 0) {
        // A trace that cannot be written shows as a short trace.
    }
    close(fd);
}

void make_marker(const std::string &file) {
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd >= 0) close(fd);
}

bool exists(const std::string &file) { return access(file.c_str(), F_OK) == 0; }

void nap() {
    const timespec t{0, kPollMilliseconds * 1000000L};
    nanosleep(&t, nullptr);
}

void set_io_error() { errno = EIO; }

#endif

/* "ACTION OP N [MARKER]"; no action when it says anything else. */
Plan read_plan() {
#if defined(_WIN32)
    const std::string trace = variable(L"UFHOST_FAULT_TRACE"), fault = variable(L"UFHOST_FAULT");
#else
    const std::string trace = variable("UFHOST_FAULT_TRACE"), fault = variable("UFHOST_FAULT");
#endif
    Plan p;
    p.trace = trace;
    std::string word[3];
    std::size_t at = 0;
    // Splits on single spaces: "pause write 3 stop" gives "pause", "write" and "3", and `at` ends
    // past the third space, so the marker is "stop"; with fewer words, `at` stays at the end and
    // the rest are empty.
    for (std::string &w : word) {
        const std::size_t end = std::min(fault.find(' ', at), fault.size());
        w = fault.substr(at, end - at);
        at = std::min(end + 1, fault.size());
    }
    for (int a = 1; a < 4; ++a)
        if (word[0] == kActionName[a]) p.action = static_cast<Action>(a);
    for (int o = 0; o < kOps; ++o)
        if (word[1] == kOpName[o]) p.op = o;
    // Only a non-empty run of digits gives a count; anything else gives 0, which disables the plan
    // below.
    p.n = word[2].find_first_not_of("0123456789") == std::string::npos && !word[2].empty() ? std::stoul(word[2]) : 0;
    p.marker = fault.substr(at);
    if (p.op < 0 || p.n == 0 || (p.action == Action::pause && p.marker.empty())) p.action = Action::none;
    return p;
}

const Plan &plan() {
    // The plan is read at the first call; later changes to the environment are ignored.
    static const Plan p = read_plan();
    return p;
}

// Zero at start and incremented before use, so the first operation of each kind is number 1.
unsigned long counts[kOps];
bool injected_now = false;

void pause_at(const std::string &marker) {
    make_marker(marker);
    for (int waited = 0; waited < kPauseMilliseconds && exists(marker); waited += kPollMilliseconds) nap();
}

}  // namespace

Fault at(Op op) {
    const int o = static_cast<int>(op);
    const unsigned long n = ++counts[o];
    const Plan &p = plan();
    // Each operation is traced before the plan is checked, so the faulted one appears in the trace
    // too.
    if (!p.trace.empty()) append_line(p.trace, cat(kOpName[o], ' ', n, '\n'));
    if (p.op != o || p.n != n) return Fault::none;
    switch (p.action) {
    // After the pause the operation is not failed and goes on.
    case Action::pause: pause_at(p.marker); return Fault::none;
    case Action::fail:
        injected_now = true;
        set_io_error();
        return Fault::fail;
    case Action::end:
        // Only a write returns end, so that it can write half its bytes first; any other operation
        // ends here, since end_now() never returns.
        if (op == Op::write) return Fault::end;
        end_now();
    case Action::none: break;
    }
    return Fault::none;
}

bool injected() {
    const bool was = injected_now;
    // Reading the flag clears it, so a later failure is not marked as injected.
    injected_now = false;
    return was;
}

void end_now() {
#if defined(_WIN32)
    TerminateProcess(GetCurrentProcess(), kEndStatus);
#endif
    _exit(kEndStatus);
}

void trace_step(const char *name) {
    if (!plan().trace.empty()) append_line(plan().trace, cat("step ", name, '\n'));
}

}  // namespace ufhost::files::faults

#endif
