/*
 * Adapts the host's I/O to the platform so the rest of the program can work in UTF-8 throughout.
 * On Windows, arguments come from the UTF-16 command line, console output goes through a UTF-16
 * stream buffer, and file and library paths are converted from UTF-8. The console buffer relies on
 * whole_sequences so that a UTF-8 character split across writes is held back until its remaining
 * bytes arrive. Elsewhere each function passes its input through or asks the system directly.
 */
#include "tools/ufhost/platform.h"

#if defined(_WIN32)
#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>
#else
#include <climits>
#include <unistd.h>
#endif

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <streambuf>

#include "tools/ufhost/text.h"

namespace ufhost {

#if defined(_WIN32)
namespace {

/* How many leading bytes of s are whole UTF-8 sequences: a character cut
   by a flush waits for its other bytes. */
std::size_t whole_sequences(const std::string &s) {
    // Starts by assuming every byte is whole, then inspects at most the last three bytes for a
    // lead byte whose sequence runs past the end. For example, if s ends in E2 82 and utf8_length
    // reports 3 for E2, then at back 2 the length 3 is greater than 2, so end becomes size minus 2
    // and both bytes wait.
    std::size_t end = s.size();
    for (std::size_t back = 1; back <= 3 && back <= s.size(); ++back) {
        const auto c = static_cast<unsigned char>(s[s.size() - back]);
        if ((c & 0xC0) == 0x80) continue;  // a continuation byte: look further back
        const std::size_t length = utf8_length(c);
        // A lead byte whose sequence fits, or an ASCII byte, leaves end at the full size. So do
        // three trailing continuation bytes, because the loop then ends without finding a lead.
        if (length > back) end = s.size() - back;
        break;
    }
    return end;
}

/* A console written in UTF-16: each line as it ends, and whatever is left
   when the stream is flushed. */
class ConsoleBuffer : public std::streambuf {
public:
    // No put area is ever set, so each single character arrives through overflow and each block
    // through xsputn.
    explicit ConsoleBuffer(HANDLE console) : console_(console) {}

protected:
    int_type overflow(int_type c) override {
        // An end-of-file argument is only a request to flush, which this buffer treats as a no-op.
        // Returning not_eof reports success.
        if (c == traits_type::eof()) return traits_type::not_eof(c);
        pending_ += static_cast<char>(c);
        if (c == '\n') write_out();
        return c;
    }
    std::streamsize xsputn(const char *s, std::streamsize n) override {
        pending_.append(s, static_cast<std::size_t>(n));
        // Everything pending is written, including text after the newline, except a trailing
        // partial UTF-8 character.
        if (pending_.find('\n') != std::string::npos) write_out();
        return n;
    }
    int sync() override {
        write_out();
        return 0;
    }

private:
    // The converted bytes are erased before the console write. If WriteConsoleW fails or writes
    // nothing, the rest of w is dropped rather than retried.
    void write_out() {
        const std::size_t n = whole_sequences(pending_);
        const std::wstring w = widen(pending_.substr(0, n));
        pending_.erase(0, n);
        for (std::size_t done = 0; done < w.size();) {
            DWORD written = 0;
            // Writes at most 8192 UTF-16 units per call and advances by however many the console
            // accepted.
            const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(w.size() - done, 8192));
            if (!WriteConsoleW(console_, w.data() + done, chunk, &written, nullptr) || written == 0) return;
            done += written;
        }
    }

    HANDLE console_;
    std::string pending_;
};

bool is_console(DWORD which) {
    DWORD mode = 0;
    const HANDLE h = GetStdHandle(which);
    // A redirected handle is a file or pipe, not FILE_TYPE_CHAR. A character device such as NUL
    // passes the type test but fails GetConsoleMode.
    return h != nullptr && h != INVALID_HANDLE_VALUE && GetFileType(h) == FILE_TYPE_CHAR && GetConsoleMode(h, &mode);
}

/* Standard output or error: through the console, or in binary. */
void setup(DWORD which, std::ostream &stream, FILE *file) {
    if (is_console(which)) {
        // Never destroyed: the standard streams are flushed after every
        // static object is gone.
        stream.rdbuf(new ConsoleBuffer(GetStdHandle(which)));
    } else {
        // Flushes bytes the C stream already buffered in text mode before switching the descriptor
        // to binary, so that no later LF gains a CR.
        std::fflush(file);
        _setmode(_fileno(file), _O_BINARY);
    }
}

}  // namespace

std::string narrow(const std::wstring &w) {
    const int n = static_cast<int>(w.size());
    // The first call only measures; an empty string skips both calls and yields an empty string.
    const int size = n > 0 ? WideCharToMultiByte(CP_UTF8, 0, w.data(), n, nullptr, 0, nullptr, nullptr) : 0;
    std::string s(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    if (size > 0) WideCharToMultiByte(CP_UTF8, 0, w.data(), n, s.data(), size, nullptr, nullptr);
    return s;
}

std::wstring widen(const std::string &s) {
    if (s.empty()) return {};
    const int n = static_cast<int>(s.size());
    // A failed conversion reports size 0 and the result is empty, the same as empty input.
    const int size = MultiByteToWideChar(CP_UTF8, 0, s.data(), n, nullptr, 0);
    std::wstring w(static_cast<std::size_t>(size > 0 ? size : 0), L'\0');
    if (size > 0) MultiByteToWideChar(CP_UTF8, 0, s.data(), n, w.data(), size);
    return w;
}

std::wstring own_path() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        // GetModuleFileNameW returns the full buffer size when it had to truncate, so only a
        // smaller count is a complete path. Otherwise the buffer doubles (260, 520, ...) and the
        // call is tried again.
        if (n < path.size()) {
            path.resize(n);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

// argc and argv are ignored because they are in the code page. Index 0, the program name, is
// skipped to match the other platform.
std::vector<std::string> utf8_arguments(int, char **) {
    int n = 0;
    LPWSTR *w = CommandLineToArgvW(GetCommandLineW(), &n);
    std::vector<std::string> out;
    for (int i = 1; i < n; ++i) out.push_back(narrow(w[i]));
    LocalFree(w);
    return out;
}

void setup_standard_streams() {
    setup(STD_OUTPUT_HANDLE, std::cout, stdout);
    setup(STD_ERROR_HANDLE, std::cerr, stderr);
    _setmode(_fileno(stdin), _O_BINARY);
}

bool stderr_is_terminal() { return is_console(STD_ERROR_HANDLE); }

void open_input(std::ifstream &file, const std::string &path) {
    file.open(std::filesystem::path(widen(path)), std::ios::binary);
}

std::string loadable_path(const std::string &path, std::string &error) {
    // A path with no separator or drive colon gets ".\" prepended. "lib.dll" becomes ".\lib.dll",
    // while "dir/lib.dll" is kept as it is. An empty path also becomes ".\".
    const bool bare = path.find_first_of("\\/:") == std::string::npos;
    const std::wstring w = widen(bare ? ".\\" + path : path);
    BOOL lost = FALSE;
    const int n = static_cast<int>(w.size());
    // With WC_NO_BEST_FIT_CHARS, a character with no exact equivalent sets lost instead of being
    // swapped for a look-alike, and such a path is refused.
    const int size = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, w.data(), n, nullptr, 0, nullptr, &lost);
    if (lost || size <= 0) {
        error = "cannot load it: its path has a character outside the system code page";
        return {};
    }
    std::string s(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, w.data(), n, s.data(), size, nullptr, &lost);
    return s;
}

#else

// With argc 0 both iterators are argv, which gives an empty list.
std::vector<std::string> utf8_arguments(int argc, char **argv) { return {argv + (argc > 0 ? 1 : 0), argv + argc}; }

void setup_standard_streams() {}

bool stderr_is_terminal() { return isatty(2) == 1; }

void open_input(std::ifstream &file, const std::string &path) { file.open(path, std::ios::binary); }

std::string loadable_path(const std::string &path, std::string &) { return path; }

std::string own_path() {
    char path[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    // readlink does not add a terminator, so the string is built from its count. A failure gives
    // an empty string.
    return n > 0 ? std::string(path, static_cast<std::size_t>(n)) : std::string();
}

#endif

}  // namespace ufhost
