/*
 * Runs each comparison side as a fresh copy of this executable, with a pipe for its answers and a
 * shared page, the board, for the call in progress. The parent calls Child::start, then reads with
 * read until it returns 0, then calls wait to learn how the child ended; place can be read at any
 * time while the Child exists. The child parses the "--pipe" and "--board" values with
 * ParentLink::open, maps the same page, and sends its records with write. On Windows the pipe and
 * page are handles inherited by value; elsewhere they are descriptors duplicated onto 3 and 4.
 */
#include "tools/ufhost/process.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
extern char **environ;
#endif

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "tools/ufhost/platform.h"
#include "tools/ufhost/text.h"

namespace ufhost {

#if defined(_WIN32)

namespace {

/* One argument as the C runtime's command-line parser reads it back. */
std::wstring quote(const std::wstring &a) {
    // Only a non-empty argument free of blanks and quotes stays bare. An empty argument becomes
    // "".
    if (!a.empty() && a.find_first_of(L" \t\n\v\"") == std::wstring::npos) return a;
    std::wstring q = L"\"";
    for (std::size_t i = 0;; ++i) {
        std::size_t backslashes = 0;
        while (i < a.size() && a[i] == L'\\') ++i, ++backslashes;
        if (i == a.size()) {
            q.append(backslashes * 2, L'\\');
            break;
        }
        // Backslashes before a quote are doubled and one more escapes the quote itself, for
        // example a"b becomes "a\"b". Backslashes elsewhere are copied as they are.
        if (a[i] == L'"') {
            q.append(backslashes * 2 + 1, L'\\');
        } else {
            q.append(backslashes, L'\\');
        }
        q += a[i];
    }
    return q + L"\"";
}

// Gives a name for a code wait reports as an exception; unlisted codes fall back to "exception".
const char *exception_name(DWORD code) {
    switch (code) {
    case 0xC0000005: return "access violation";
    case 0xC0000006: return "in-page error";
    case 0xC000001D: return "illegal instruction";
    case 0xC0000025: return "non-continuable exception";
    case 0xC000008C: return "array bounds exceeded";
    case 0xC000008E: return "floating-point division by zero";
    case 0xC000008F: return "floating-point inexact result";
    case 0xC0000090: return "floating-point invalid operation";
    case 0xC0000091: return "floating-point overflow";
    case 0xC0000093: return "floating-point underflow";
    case 0xC0000094: return "integer division by zero";
    case 0xC0000095: return "integer overflow";
    case 0xC0000096: return "privileged instruction";
    case 0xC00000FD: return "stack overflow";
    case 0xC0000374: return "heap corruption";
    case 0xC0000409: return "stack buffer overrun";
    case 0x80000003: return "breakpoint";
    default: return "exception";
    }
}

// Ends the process with the exception code as its exit status, so the parent's wait sees a code of
// 0x80000000 or above. The return value is never reached.
LONG WINAPI end_at_once(EXCEPTION_POINTERS *e) {
    TerminateProcess(GetCurrentProcess(), e->ExceptionRecord->ExceptionCode);
    return EXCEPTION_EXECUTE_HANDLER;
}

constexpr DWORD kBoardBytes = 4096;

/* A pipe whose read end can wait with a time-out: a named pipe, read
   overlapped (an anonymous pipe cannot be), under a name of this process's
   own; the write end blocks as an anonymous pipe's does. */
bool make_pipe(HANDLE &read, HANDLE &write) {
    // The counter keeps each name used by this process distinct, and it advances even after a
    // failed try.
    static unsigned long made = 0;
    for (int tries = 0; tries < 8; ++tries) {
        const std::wstring name = widen(cat("\\\\.\\pipe\\ufhost-", static_cast<unsigned long>(GetCurrentProcessId()),
                                            "-", made++));
        // FILE_FLAG_FIRST_PIPE_INSTANCE makes creation fail when a pipe of that name already
        // exists, and the loop then moves to the next number. The pipe allows one instance with a
        // 64 KiB inbound buffer.
        read = CreateNamedPipeW(name.c_str(), PIPE_ACCESS_INBOUND | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
                                PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT, 1, 0, 1 << 16, 0, nullptr);
        if (read == INVALID_HANDLE_VALUE) continue;  // the name is taken
        // The write end is opened without overlapped I/O, so the child's writes block. Neither end
        // is inheritable yet.
        write = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        if (write != INVALID_HANDLE_VALUE) return true;
        CloseHandle(read);
    }
    // Both handles are nulled on failure, which lets start tell whether anything needs closing.
    read = write = nullptr;
    return false;
}

}  // namespace

struct Child::Handles {
    HANDLE process = nullptr;
    HANDLE read = nullptr;
    // Kept for the life of the Child and reused by every overlapped read.
    HANDLE ready = nullptr;  // the overlapped read's event
    HANDLE board = nullptr;
    // Points into the board mapping: word 0 holds the script and word 1 the step.
    volatile uint32_t *view = nullptr;
};

std::unique_ptr<Child> Child::start(const std::vector<std::string> &arguments, std::string &error) {
    SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, FALSE};
    auto h = std::make_unique<Handles>();
    HANDLE write = nullptr;
    // If make_pipe failed, h->read is null and nothing is open. If only the event failed, both
    // pipe ends are open and are closed here.
    if (!make_pipe(h->read, write) || (h->ready = CreateEventW(nullptr, TRUE, FALSE, nullptr)) == nullptr) {
        error = cat("cannot make a pipe (error ", static_cast<unsigned long>(GetLastError()), ")");
        if (h->read != nullptr) {
            CloseHandle(h->read);
            CloseHandle(write);
        }
        return nullptr;
    }
    h->board = CreateFileMappingW(INVALID_HANDLE_VALUE, &sa, PAGE_READWRITE, 0, kBoardBytes, nullptr);
    if (h->board != nullptr)
        h->view = static_cast<volatile uint32_t *>(MapViewOfFile(h->board, FILE_MAP_WRITE, 0, 0, 0));
    if (h->view == nullptr) {
        error = cat("cannot share memory with a comparison process (error ", static_cast<unsigned long>(GetLastError()),
                    ")");
        CloseHandle(write);
        if (h->board != nullptr) CloseHandle(h->board);
        CloseHandle(h->ready);
        CloseHandle(h->read);
        return nullptr;
    }
    // Only this child's two handles are inheritable, and only while it
    // starts: a child holding another's write end would keep that pipe open
    // after its owner's crash.
    SetHandleInformation(write, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
    SetHandleInformation(h->board, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
    const std::wstring self = own_path();
    std::wstring command = quote(self);
    std::vector<std::string> all = arguments;
    // Handle values are passed in decimal; an inherited handle has the same value in the child.
    all.insert(all.end(), {"--pipe", std::to_string(reinterpret_cast<uintptr_t>(write)), "--board",
                           std::to_string(reinterpret_cast<uintptr_t>(h->board))});
    for (const std::string &a : all) command += L" " + quote(widen(a));
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    const BOOL ok = CreateProcessW(self.c_str(), command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi);
    // Captured before CloseHandle can overwrite the error code.
    const DWORD why = GetLastError();
    // The parent's copy of the write end is closed, so the pipe reports its end once the child's
    // copy closes, which includes a crash.
    CloseHandle(write);
    SetHandleInformation(h->board, HANDLE_FLAG_INHERIT, 0);
    // The Child takes ownership of the handles before the error check, so a failed start releases
    // them through the destructor.
    std::unique_ptr<Child> c(new Child);
    c->h_ = std::move(h);
    if (!ok) {
        // There is no process, so the destructor must not kill or wait, and it skips the null
        // process handle.
        c->waited_ = true;  // nothing to stop
        error = cat("cannot start a comparison process (error ", static_cast<unsigned long>(why), ")");
        return nullptr;
    }
    CloseHandle(pi.hThread);
    c->h_->process = pi.hProcess;
    return c;
}

Child::~Child() {
    // A child still running when its Child is destroyed is killed and reaped before its handles
    // go.
    if (!waited_) {
        kill();
        wait();
    }
    UnmapViewOfFile(const_cast<uint32_t *>(h_->view));
    CloseHandle(h_->board);
    CloseHandle(h_->ready);
    CloseHandle(h_->read);
    if (h_->process != nullptr) CloseHandle(h_->process);
}

std::size_t Child::read(char *buffer, std::size_t size) {
    bool late = false;
    return read(buffer, size, INFINITE, late);
}

std::size_t Child::read(char *buffer, std::size_t size, uint32_t ms, bool &late) {
    OVERLAPPED o{};
    o.hEvent = h_->ready;
    bool waited_out = false;
    // A ReadFile that completes at once returns TRUE and falls through to GetOverlappedResult for
    // its count. Any error other than pending, such as a broken pipe, ends the read with 0.
    if (!ReadFile(h_->read, buffer, static_cast<DWORD>(size), nullptr, &o)) {
        if (GetLastError() != ERROR_IO_PENDING) return 0;  // the child closed its end
        if (WaitForSingleObject(o.hEvent, ms) != WAIT_OBJECT_0) {
            CancelIo(h_->read);
            waited_out = true;
        }
    }
    // Waits for the cancelled read too: its buffer is in use until then.
    DWORD got = 0;
    if (!GetOverlappedResult(h_->read, &o, &got, TRUE)) got = 0;
    // If bytes arrived between the time-out and the cancel, got is non-zero and late stays false.
    late = waited_out && got == 0;
    return got;
}

// The exit status 1 set here later reads as "exited with status 1".
void Child::kill() { TerminateProcess(h_->process, 1); }

Ending Child::wait() {
    if (waited_) return ending_;
    WaitForSingleObject(h_->process, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(h_->process, &code);
    waited_ = true;
    ending_.clean = code == 0;
    // Codes with the top bit set are taken as exceptions, including those passed on by
    // end_at_once. For example 0xC0000005 gives "ended by exception 0xC0000005 (access
    // violation)", and clean stays false.
    if (code >= 0x80000000u) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "%08lX", static_cast<unsigned long>(code));
        ending_.how = cat("ended by exception 0x", hex, " (", exception_name(code), ")");
    } else {
        ending_.how = cat("exited with status ", static_cast<unsigned long>(code));
    }
    return ending_;
}

// The view is volatile, so each call reads what the child last stored.
Child::Place Child::place() const { return {h_->view[0], h_->view[1]}; }

namespace {

// Accepts only a whole decimal string. "" and "12x" give 0, which open treats as no handle.
uintptr_t handle_value(const std::string &value) {
    char *end = nullptr;
    const unsigned long long v = std::strtoull(value.c_str(), &end, 10);
    return value.empty() || *end != '\0' ? 0 : static_cast<uintptr_t>(v);
}

}  // namespace

ParentLink::~ParentLink() {
    if (board_ != nullptr) UnmapViewOfFile(const_cast<uint32_t *>(board_));
}

bool ParentLink::open(const std::string &pipe, const std::string &board) {
    const uintptr_t p = handle_value(pipe), b = handle_value(board);
    if (p == 0 || b == 0) return false;
    // The view keeps the mapping alive, so the inherited handle can be closed at once.
    board_ = static_cast<volatile uint32_t *>(MapViewOfFile(reinterpret_cast<HANDLE>(b), FILE_MAP_WRITE, 0, 0, 0));
    CloseHandle(reinterpret_cast<HANDLE>(b));
    // The pipe handle is kept as its value and converted back to a HANDLE in write.
    pipe_ = static_cast<intptr_t>(p);
    return board_ != nullptr;
}

bool ParentLink::write(const std::string &bytes) {
    const auto h = reinterpret_cast<HANDLE>(pipe_);
    for (std::size_t done = 0; done < bytes.size();) {
        DWORD n = 0;
        // A write blocks until the pipe has room and fails once the parent's read end is gone.
        if (!WriteFile(h, bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &n, nullptr) || n == 0)
            return false;
        done += n;
    }
    return true;
}

void prepare_child_for_crashes() {
    // Suppresses the system's error boxes, so a crash cannot leave the child waiting on a dialog.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    SetUnhandledExceptionFilter(end_at_once);
}

#else

namespace {

// Gives a name for a signal wait reports; unlisted signals get "a signal".
const char *signal_name(int s) {
    switch (s) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    case SIGABRT: return "SIGABRT";
    case SIGTRAP: return "SIGTRAP";
    case SIGKILL: return "SIGKILL";
    case SIGTERM: return "SIGTERM";
    case SIGPIPE: return "SIGPIPE";
    case SIGSYS: return "SIGSYS";
    default: return "a signal";
    }
}

/* The child's answers come on this descriptor, and its board on the next. */
constexpr int kPipeFd = 3;
constexpr int kBoardFd = 4;
constexpr std::size_t kBoardBytes = 4096;

/* A descriptor out of the way of the two the child gets: dup2 onto itself
   would keep close-on-exec. */
int above_child_fds(int fd) {
    // Descriptors 0 to 4 are moved to 5 or above, so the later dup2 onto 3 and 4 cannot land on
    // themselves or on each other. A negative value, meaning a failed call, passes through. The
    // copy stays close-on-exec, and if fcntl fails the result is -1 with the original closed.
    if (fd > kBoardFd || fd < 0) return fd;
    const int moved = fcntl(fd, F_DUPFD_CLOEXEC, kBoardFd + 1);
    close(fd);
    return moved;
}

}  // namespace

struct Child::Handles {
    pid_t pid = -1;
    int read = -1;
    int board = -1;
    volatile uint32_t *view = nullptr;
};

std::unique_ptr<Child> Child::start(const std::vector<std::string> &arguments, std::string &error) {
    auto h = std::make_unique<Handles>();
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        error = cat("cannot make a pipe: ", std::strerror(errno));
        return nullptr;
    }
    h->read = fds[0];
    const int write = above_child_fds(fds[1]);
    // The board is an anonymous memory file, sized to kBoardBytes by the ftruncate below.
    h->board = above_child_fds(memfd_create("ufhost-board", MFD_CLOEXEC));
    void *view = MAP_FAILED;
    if (h->board >= 0 && ftruncate(h->board, kBoardBytes) == 0)
        view = mmap(nullptr, kBoardBytes, PROT_READ | PROT_WRITE, MAP_SHARED, h->board, 0);
    std::unique_ptr<Child> c(new Child);
    // Set before the handles are handed over so that the destructor, on a failure path, never
    // signals or waits for pid -1.
    c->waited_ = true;  // nothing to stop until it runs
    c->h_ = std::move(h);
    // On failure the destructor still closes read and board, and unmaps only a view that was
    // mapped.
    if (view == MAP_FAILED || write < 0) {
        error = cat("cannot share memory with a comparison process: ", std::strerror(errno));
        if (write >= 0) close(write);
        return nullptr;
    }
    c->h_->view = static_cast<volatile uint32_t *>(view);

    const std::string self = own_path();
    // argv[0] falls back to "/proc/self/exe" when own_path gives nothing.
    std::vector<std::string> all = {self.empty() ? "/proc/self/exe" : self};
    all.insert(all.end(), arguments.begin(), arguments.end());
    all.insert(all.end(), {"--pipe", std::to_string(kPipeFd), "--board", std::to_string(kBoardFd)});
    std::vector<char *> argv;
    for (std::string &a : all) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // dup2 onto a different number clears close-on-exec, so the child inherits only these two and
    // its standard descriptors.
    posix_spawn_file_actions_adddup2(&actions, write, kPipeFd);
    posix_spawn_file_actions_adddup2(&actions, c->h_->board, kBoardFd);
    // The child's standard output becomes the parent's standard error, so nothing a library prints
    // reaches the pipe.
    posix_spawn_file_actions_adddup2(&actions, 2, 1);
    const int rc = posix_spawn(&c->h_->pid, self.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // Closes the parent's copy of the write end so that read returns 0 once the child's copy
    // closes.
    close(write);
    if (rc != 0) {
        error = cat("cannot start a comparison process: ", std::strerror(rc));
        return nullptr;
    }
    // Only now is there a process for the destructor to stop and reap.
    c->waited_ = false;
    return c;
}

Child::~Child() {
    if (!waited_) {
        kill();
        wait();
    }
    if (h_->view != nullptr) munmap(const_cast<uint32_t *>(h_->view), kBoardBytes);
    if (h_->board >= 0) close(h_->board);
    close(h_->read);
}

std::size_t Child::read(char *buffer, std::size_t size) {
    for (;;) {
        const ssize_t n = ::read(h_->read, buffer, size);
        if (n >= 0) return static_cast<std::size_t>(n);
        // Interrupted reads are retried. Any other error is reported as 0, the same as the end of
        // the pipe.
        if (errno != EINTR) return 0;
    }
}

std::size_t Child::read(char *buffer, std::size_t size, uint32_t ms, bool &late) {
    const auto now = [] {
        timespec t;
        clock_gettime(CLOCK_MONOTONIC, &t);
        return static_cast<int64_t>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
    };
    // The deadline is an absolute millisecond count on the monotonic clock, so an interrupted poll
    // resumes with the remainder. With ms 500 and an interrupt after 200, poll waits again for
    // 300.
    const int64_t until = now() + ms;
    pollfd p{h_->read, POLLIN, 0};
    for (;;) {
        const int n = poll(&p, 1, static_cast<int>(std::clamp<int64_t>(until - now(), 0, INT_MAX)));
        // A hang-up also makes poll return, and read then gives 0 for the end.
        if (n > 0) return read(buffer, size);  // bytes, or the end
        if (n == 0) {
            late = true;
            return 0;
        }
        if (errno != EINTR) return 0;
    }
}

void Child::kill() {
    // Once the child is reaped its pid may belong to another process, so kill sends nothing after
    // wait.
    if (!waited_) ::kill(h_->pid, SIGKILL);
}

Ending Child::wait() {
    if (waited_) return ending_;
    int status = 0;
    while (waitpid(h_->pid, &status, 0) < 0 && errno == EINTR) {
    }
    waited_ = true;
    if (WIFSIGNALED(status)) {
        const int s = WTERMSIG(status);
        ending_.how = cat("killed by signal ", s, " (", signal_name(s), ")");
    } else {
        // A status that is neither an exit nor a signal is reported as -1, and clean stays false.
        const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        ending_.clean = code == 0;
        ending_.how = cat("exited with status ", code);
    }
    return ending_;
}

Child::Place Child::place() const { return {h_->view[0], h_->view[1]}; }

namespace {

int descriptor(const std::string &value) {
    char *end = nullptr;
    const long v = std::strtol(value.c_str(), &end, 10);
    // The value must be a whole decimal in range and an open descriptor, which F_GETFD checks.
    if (value.empty() || *end != '\0' || v < 0 || v > INT_MAX || fcntl(static_cast<int>(v), F_GETFD) < 0) return -1;
    return static_cast<int>(v);
}

}  // namespace

ParentLink::~ParentLink() {
    if (board_ != nullptr) munmap(const_cast<uint32_t *>(board_), kBoardBytes);
}

bool ParentLink::open(const std::string &pipe, const std::string &board) {
    const int p = descriptor(pipe), b = descriptor(board);
    if (p < 0 || b < 0) return false;
    void *view = mmap(nullptr, kBoardBytes, PROT_READ | PROT_WRITE, MAP_SHARED, b, 0);
    // The mapping outlives its descriptor, so b can be closed at once.
    close(b);
    if (view == MAP_FAILED) return false;
    board_ = static_cast<volatile uint32_t *>(view);
    pipe_ = p;
    return true;
}

bool ParentLink::write(const std::string &bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(static_cast<int>(pipe_), bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

void prepare_child_for_crashes() {
    // A core limit of 0 stops a crashing child from writing a core file.
    const rlimit none{0, 0};
    setrlimit(RLIMIT_CORE, &none);
    // A parent gone is a failed write, not a signal.
    signal(SIGPIPE, SIG_IGN);
}

#endif

}  // namespace ufhost
