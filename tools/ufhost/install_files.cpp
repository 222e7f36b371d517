/*
 * Provides the installer's file layer on Windows and POSIX behind one set of functions: joining
 * paths, the local time as text, reading a file whole under a size limit, writing a new file or
 * replacing one through a temporary file, making, renaming and removing files and folders, listing
 * a folder, telling whether a running program holds a file, a lock file that names its holder, and
 * new temporary folders. Each function reports failure by returning false or a non-empty reason
 * and filling `error` with text that names the path. Before each disk operation the function asks
 * the test build's fault switch through failed() or faults::at(), and reason() marks a failure the
 * switch made. Creating, renaming and removing then flush the folder concerned as a counted sync
 * step, so the test build counts the same kinds of operations on both systems.
 */
#include "tools/ufhost/install_files.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <ctime>

#include "tools/ufhost/install_faults.h"
#include "tools/ufhost/platform.h"
#include "tools/ufhost/text.h"

namespace ufhost::files {

using faults::Fault;
using faults::Op;

namespace {

/* The local time's fields: year, month, day, hour, minute, second.  On
   Windows from the system itself: ufhost.exe then needs none of the C
   runtime's time functions. */
void local_time(int (&f)[6]) {
#if defined(_WIN32)
    SYSTEMTIME t;
    GetLocalTime(&t);
    const int fields[6] = {t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond};
#else
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    // tm_year counts from 1900 and tm_mon from 0, so both are shifted to the calendar's own
    // numbering.
    const int fields[6] = {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
#endif
    std::copy(fields, fields + 6, f);
}

// Zero-pads to two digits from the last two decimal digits: two(7) gives "07" and two(123) gives
// "23".
std::string two(int n) { return {static_cast<char>('0' + n / 10 % 10), static_cast<char>('0' + n % 10)}; }

/* Whether the test build's switch makes this operation fail (it has then
   set the system's error as an I/O error). */
bool failed(Op op) { return faults::at(op) == Fault::fail; }

// Shared by the Windows sharing and lock violations and the POSIX lease refusal, so both systems
// report a held file in the same words.
constexpr const char *kHeldText = "a running program has it open (close the application first)";
constexpr const char *kUnknownText = "cannot tell whether a running program holds it: ";
constexpr const char *kLinkText = "it is a link, which is never followed";
constexpr const char *kNotFileText = "not a regular file";
// Each write call asks for at most 1 MiB; a larger buffer is written in several calls.
constexpr unsigned long long kChunk = 1 << 20;
// At most this many bytes of a lock file are read to name its holder.
constexpr std::size_t kMostLockText = 4096;

/* A lock file's text without its line end; what a holder that has not
   written yet is called. */
std::string lock_text(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
    // Trailing line ends and spaces go, so "run 42\r\n" becomes "run 42"; text that is empty after
    // trimming gets the placeholder instead.
    return text.empty() ? "a run that has not yet written who it is" : text;
}

std::string too_large(unsigned long long most) { return cat("larger than ", most, " bytes"); }

/* What a read ends with: the reason names the file. */
bool read_result(const std::string &path, const std::string &why, std::string &error) {
    // An empty reason means success, so `error` is left as it was.
    if (!why.empty()) error = cat("cannot read ", path, ": ", why);
    return why.empty();
}

/* Removes a file of our own left by a failed operation: nothing to report
   beyond that operation's failure. */
void discard(const std::string &path);

}  // namespace

std::string join(const std::string &folder, const std::string &name) {
    // An empty folder gives the name unchanged, so the path stays relative.
    if (folder.empty()) return name;
    const char last = folder.back();
#if defined(_WIN32)
    // A trailing separator or a drive colon is kept as it is: "C:" and "x" give "C:x", which stays
    // relative to that drive's current folder.
    if (last == '\\' || last == '/' || last == ':') return folder + name;
    // A folder written with forward slashes keeps them.
    const bool forward = folder.find('/') != std::string::npos && folder.find('\\') == std::string::npos;
    // "a/b" with "c" gives "a/b/c", but "a\b" or a folder mixing both separators gives "a\b\c".
    return cat(folder, forward ? '/' : '\\', name);
#else
    return last == '/' ? folder + name : cat(folder, '/', name);
#endif
}

std::string now() {
    int f[6];
    local_time(f);
    // The year is printed in full and every other field is padded to two digits, for text in the
    // form YYYY-MM-DD hh:mm:ss.
    return cat(f[0], '-', two(f[1]), '-', two(f[2]), ' ', two(f[3]), ':', two(f[4]), ':', two(f[5]));
}

void step(const char *name) { faults::trace_step(name); }

// Writes the bytes under a temporary name, flushed, then renames it over `path`, so the file at
// `path` has either its old bytes or all of the new ones.
bool write_whole(const std::string &path, std::string_view bytes, std::string &error) {
    // A temporary file left by a run that ended halfway is stale: this run
    // writes its own.
    const std::string temporary = path + kTemporary;
    // write_new refuses a name that exists, so a stale temporary must go first; if it cannot be
    // removed, nothing is written.
    if (info(temporary).kind != Kind::missing && !remove_file(temporary, error)) return false;
    if (!write_new(temporary, bytes, error)) return false;
    if (replace(temporary, path, error)) return true;
    // write_new removes its own partial file, so only a failed replace leaves a temporary to
    // remove here.
    discard(temporary);
    return false;
}

#if defined(_WIN32)

namespace {

std::string why(DWORD code) {
    switch (code) {
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return kHeldText;
    case ERROR_ACCESS_DENIED: return "access denied (read-only, or no permission)";
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return "no such file";
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS: return "it exists already";
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return "the disk is full";
    case ERROR_DIR_NOT_EMPTY: return "the folder is not empty";
    case ERROR_WRITE_FAULT: return "the device could not be written";
    // Codes without a wording of their own show their number.
    default: return cat("Windows error ", static_cast<unsigned long>(code));
    }
}

/* Why the last call failed, marked when the test build's switch made it
   fail. */
std::string reason(DWORD code = GetLastError()) {
    // The default argument reads GetLastError() at the call; callers that make other system calls
    // first capture the code and pass it in.
    std::string r = why(code);
    // Asking clears the switch's flag, so each injected failure is marked only once.
    if (faults::injected()) r += " (injected failure)";
    return r;
}

constexpr const char *kAsAdministrator = " (open the command prompt with 'Run as administrator')";

std::string parent_of(const std::string &path) {
    // Either separator counts. "C:\x\y" gives "C:\x", "C:\y" keeps its root as "C:\", "\y" gives
    // "\", and a bare name gives ".".
    const std::size_t slash = path.find_last_of("\\/");
    if (slash == std::string::npos) return ".";
    return path.substr(0, slash == 0 || (slash == 2 && path[1] == ':') ? slash + 1 : slash);
}

/* Whether the folder refuses this user a new file: access denied there
   is then the folder's, not a running program's. */
bool folder_denied(const std::string &folder) {
    // The probe's name carries this process's id; delete-on-close removes it as soon as the handle
    // closes.
    const std::wstring probe = widen(join(folder, cat(".uflibs-probe-", process_id())));
    const HANDLE h = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    // CloseHandle runs only when the open succeeded, in which case the && stops before
    // GetLastError(), so the code read here is always the failed open's.
    return h == INVALID_HANDLE_VALUE && GetLastError() == ERROR_ACCESS_DENIED;
}

/* The administrator's hint, where access to the folder was denied. */
const char *hint(DWORD code, const std::string &folder) {
    // The probe is made only for access denied, the one code for which the hint can apply.
    return code == ERROR_ACCESS_DENIED && folder_denied(folder) ? kAsAdministrator : "";
}

HANDLE open_file(const std::string &path, DWORD access, DWORD share, DWORD how, DWORD flags) {
    return CreateFileW(widen(path).c_str(), access, share, nullptr, how, flags, nullptr);
}

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

/* The file of `size` bytes to its end, its size checked first and again
   as it is read (it may grow meanwhile). */
std::string read_all(HANDLE h, unsigned long long size, std::string &bytes, unsigned long long most) {
    // The size is checked before reading and the running total again at each chunk, since the file
    // may grow after its size was taken.
    if (size > most) return too_large(most);
    bytes.clear();
    for (;;) {
        char buffer[64 * 1024];
        DWORD n = 0;
        if (!ReadFile(h, buffer, sizeof buffer, &n, nullptr)) return reason();
        // A read of zero bytes is the end of the file; an empty reason means success.
        if (n == 0) return {};
        if (bytes.size() + n > most) return too_large(most);
        bytes.append(buffer, n);
    }
}

std::string write_flushed(HANDLE h, std::string_view bytes) {
    // The switch is asked once for the whole write, not once per chunk.
    const Fault f = faults::at(Op::write);
    if (f == Fault::fail) return reason();
    // An injected end writes only the first half: 10 bytes give 5, which are flushed before the
    // process ends.
    const std::string_view part = f == Fault::end ? bytes.substr(0, bytes.size() / 2) : bytes;
    for (std::size_t done = 0; done < part.size();) {
        DWORD n = 0;
        const DWORD most = static_cast<DWORD>(std::min<std::size_t>(part.size() - done, kChunk));
        if (!WriteFile(h, part.data() + done, most, &n, nullptr)) return reason();
        // A call that succeeds with no bytes would repeat forever, so it counts as a failure.
        if (n == 0) return "nothing was written";
        done += n;
    }
    if (f == Fault::end) {
        FlushFileBuffers(h);
        faults::end_now();
    }
    // The flush is a counted operation of its own; an injected flush failure skips
    // FlushFileBuffers.
    if (failed(Op::flush) || !FlushFileBuffers(h)) return reason();
    return {};
}

/* The rename's flush is MoveFileExW's own (MOVEFILE_WRITE_THROUGH); it is
   a step of its own all the same, as on POSIX, so that the test build
   counts the same operations on both. */
bool synced(const std::string &what, std::string &error) {
    if (!failed(Op::sync)) return true;
    error = cat("cannot flush ", what, " to the disk: ", reason());
    return false;
}

std::string text_of(const std::string &path) {
    const HANDLE h = open_file(path, GENERIC_READ, kShareAll, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL);
    // A lock file that cannot be opened is described by the placeholder holder.
    if (h == INVALID_HANDLE_VALUE) return lock_text({});
    char buffer[kMostLockText];
    DWORD n = 0;
    // A failed read is treated as an empty file, which gives the placeholder.
    if (!ReadFile(h, buffer, sizeof buffer, &n, nullptr)) n = 0;
    CloseHandle(h);
    return lock_text(std::string(buffer, n));
}

// Its result is ignored: the operation that called it already reports the failure.
void discard(const std::string &path) { DeleteFileW(widen(path).c_str()); }

}  // namespace

Info info(const std::string &path) {
    WIN32_FILE_ATTRIBUTE_DATA d;
    if (!GetFileAttributesExW(widen(path).c_str(), GetFileExInfoStandard, &d)) return {};
    Info i;
    const DWORD a = d.dwFileAttributes;
    // The reparse-point flag is tested first, so a link to a folder reads as a link.
    i.kind = (a & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ? Kind::link
             : (a & FILE_ATTRIBUTE_DIRECTORY) != 0   ? Kind::folder
             : (a & FILE_ATTRIBUTE_DEVICE) != 0      ? Kind::other
                                                     : Kind::file;
    // The two 32-bit halves form the 64-bit size.
    i.size = static_cast<unsigned long long>(d.nFileSizeHigh) << 32 | d.nFileSizeLow;
    // A count of 1 stands unless the handle below can be opened and queried.
    i.links = 1;
    // Attributes only: granted while a program runs the file.
    const HANDLE h = open_file(path, FILE_READ_ATTRIBUTES, kShareAll, OPEN_EXISTING,
                               FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS);
    if (h != INVALID_HANDLE_VALUE) {
        BY_HANDLE_FILE_INFORMATION b;
        if (GetFileInformationByHandle(h, &b)) i.links = b.nNumberOfLinks;
        CloseHandle(h);
    }
    return i;
}

bool read(const std::string &path, std::string &bytes, std::string &error, unsigned long long most) {
    // When the switch injects a failure, the handle is taken as invalid and GetLastError() returns
    // the error the switch set.
    const HANDLE h = failed(Op::read) ? INVALID_HANDLE_VALUE
                                      : open_file(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING,
                                                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        // A folder opens only for backup: its refusal says access denied.
        const bool folder = code == ERROR_ACCESS_DENIED && info(path).kind == Kind::folder;
        error = cat("cannot read ", path, ": ", folder ? kNotFileText : reason(code));
        return false;
    }
    BY_HANDLE_FILE_INFORMATION b;
    std::string why;
    // Pipes, consoles and devices are not disk files and are refused before their size is read.
    if (GetFileType(h) != FILE_TYPE_DISK)
        why = kNotFileText;
    else if (!GetFileInformationByHandle(h, &b))
        why = reason();
    else if ((b.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
        why = kLinkText;
    else if ((b.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        why = kNotFileText;
    else
        why = read_all(h, static_cast<unsigned long long>(b.nFileSizeHigh) << 32 | b.nFileSizeLow, bytes, most);
    CloseHandle(h);
    return read_result(path, why, error);
}

bool write_new(const std::string &path, std::string_view bytes, std::string &error) {
    // CREATE_NEW refuses a name that exists; no sharing keeps others out while the bytes are
    // written.
    const HANDLE h = failed(Op::create) ? INVALID_HANDLE_VALUE
                                        : open_file(path, GENERIC_WRITE, 0, CREATE_NEW, FILE_ATTRIBUTE_NORMAL);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        error = cat("cannot write ", path, ": ", reason(code), hint(code, parent_of(path)));
        return false;
    }
    std::string why = write_flushed(h, bytes);
    // A failing close is reported only when the write and flush succeeded.
    if (!CloseHandle(h) && why.empty()) why = reason();
    if (why.empty()) return true;
    // A partly written file is removed so that no half-written new file stays.
    discard(path);
    error = cat("cannot write ", path, ": ", why);
    return false;
}

bool replace(const std::string &from, const std::string &to, std::string &error) {
    // MoveFileExW refuses a read-only target with access denied, which
    // would read as a folder the user may not write.
    const DWORD a = GetFileAttributesW(widen(to).c_str());
    if (a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_READONLY) != 0) {
        error = cat("cannot replace ", to, ": it is read-only (clear its read-only mark first)");
        return false;
    }
    // The new file takes the target's hidden and system marks, so the replaced file keeps them.
    const DWORD marks = a == INVALID_FILE_ATTRIBUTES ? 0 : a & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
    if (marks != 0 && !SetFileAttributesW(widen(from).c_str(), marks | FILE_ATTRIBUTE_ARCHIVE)) {
        error = cat("cannot give ", from, " the hidden and system marks of ", to, ": ", reason());
        return false;
    }
    // The switch is asked before MoveFileExW, so an injected failure skips the rename and
    // GetLastError() returns the switch's error.
    if (failed(Op::rename) ||
        !MoveFileExW(widen(from).c_str(), widen(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const DWORD code = GetLastError();
        error = cat("cannot rename ", from, " to ", to, ": ", reason(code), hint(code, parent_of(to)));
        return false;
    }
    // synced() only counts the sync step here; MOVEFILE_WRITE_THROUGH has already flushed.
    return synced(to, error);
}

bool rename_folder(const std::string &from, const std::string &to, std::string &error) {
    // Without MOVEFILE_REPLACE_EXISTING the rename fails when `to` already exists.
    if (failed(Op::rename) || !MoveFileExW(widen(from).c_str(), widen(to).c_str(), MOVEFILE_WRITE_THROUGH)) {
        const DWORD code = GetLastError();
        error = cat("cannot rename the folder ", from, " to ", to, ": ", reason(code), hint(code, parent_of(to)));
        return false;
    }
    return synced(to, error);
}

bool make_folder(const std::string &path, std::string &error) {
    if (failed(Op::mkdir) || !CreateDirectoryW(widen(path).c_str(), nullptr)) {
        const DWORD code = GetLastError();
        error = cat("cannot make the folder ", path, ": ", reason(code), hint(code, parent_of(path)));
        return false;
    }
    return synced(path, error);
}

bool remove_file(const std::string &path, std::string &error) {
    if (failed(Op::remove) || !DeleteFileW(widen(path).c_str())) {
        error = cat("cannot remove ", path, ": ", reason());
        return false;
    }
    // The folder that held the file is the one synced, in step with the POSIX code.
    return synced(parent_of(path), error);
}

bool remove_folder(const std::string &path, std::string &error) {
    // The folder must be empty, and no sync step is counted for it.
    if (!failed(Op::remove) && RemoveDirectoryW(widen(path).c_str())) return true;
    error = cat("cannot remove the folder ", path, ": ", reason());
    return false;
}

bool names_in(const std::string &folder, std::vector<std::string> &names, std::string &error) {
    names.clear();
    WIN32_FIND_DATAW found;
    // The pattern "*" in the folder lists every entry; an injected failure skips the search.
    const HANDLE h = failed(Op::read) ? INVALID_HANDLE_VALUE : FindFirstFileW(widen(join(folder, "*")).c_str(), &found);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        // An empty search, listing not even "." and "..", counts as an empty folder.
        if (code == ERROR_FILE_NOT_FOUND) return true;  // not even . and ..
        error = cat("cannot list the folder ", folder, ": ", reason(code));
        return false;
    }
    do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..") names.push_back(narrow(name));
    } while (FindNextFileW(h, &found));
    // The code is taken before FindClose, which could overwrite it.
    const DWORD code = GetLastError();
    FindClose(h);
    // Sorted so that the order does not depend on the file system; the names found before a
    // failure stay in `names`.
    std::sort(names.begin(), names.end());
    // The loop ends normally only when no files remain; any other code is a listing failure.
    if (code == ERROR_NO_MORE_FILES) return true;
    error = cat("cannot list the folder ", folder, ": ", reason(code));
    return false;
}

Held held(const std::string &path, std::string &why) {
    // Write access with no sharing: refused while a program has the file
    // open, and while the application has the DLL loaded, whose image the
    // system keeps from being written (a read would still be granted).
    const HANDLE h = failed(Op::lease) ? INVALID_HANDLE_VALUE
                                       : open_file(path, GENERIC_READ | GENERIC_WRITE, 0, OPEN_EXISTING,
                                                   FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT);
    // Write access without sharing was granted, so no other program has the file open.
    if (h != INVALID_HANDLE_VALUE) {
        CloseHandle(h);
        return Held::no;
    }
    const DWORD code = GetLastError();
    if (code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION) {
        why = kHeldText;
        return Held::yes;
    }
    // Other refusals, such as access denied or no such file, cannot tell whether a program holds
    // it.
    why = cat(kUnknownText, reason(code));
    return Held::unknown;
}

bool may_write(const std::string &folder, std::string &error) {
    // The probe name uses this process's id, so concurrent runs do not probe with the same name.
    const std::string probe = join(folder, cat(".uflibs-probe-", process_id()));
    const HANDLE h = failed(Op::create) ? INVALID_HANDLE_VALUE
                                        : open_file(probe, GENERIC_WRITE, 0, CREATE_NEW, FILE_ATTRIBUTE_NORMAL);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        // The probe is itself a new file in that folder, so access denied here already means the
        // folder refuses it and gets the hint without a further probe.
        error =
            cat("cannot write in ", folder, ": ", reason(code), code == ERROR_ACCESS_DENIED ? kAsAdministrator : "");
        return false;
    }
    CloseHandle(h);
    // A probe that cannot be removed stays, and the error names it.
    if (!failed(Op::remove) && DeleteFileW(widen(probe).c_str())) return true;
    error = cat("cannot remove ", probe, ": ", reason());
    return false;
}

Lock::~Lock() {
    // The system deletes the file as the handle closes (and as the process
    // ends, however it ends).
    if (handle_ != nullptr) CloseHandle(handle_);
}

bool Lock::take(const std::string &path, const std::string &who, std::string &error) {
    // A Lock holds one file at a time; a second take() fails without touching the first lock.
    if (handle_ != nullptr) {
        error = cat("this run holds the lock ", path_, " already");
        return false;
    }
    // Shared for reading only, so that another run's open for writing is
    // refused while this one holds it, and a reader can still name it.
    const HANDLE h = failed(Op::lock) ? INVALID_HANDLE_VALUE
                                      : open_file(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, OPEN_ALWAYS,
                                                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        // A sharing violation means another run has the file open for writing; text_of() opens it
        // with every sharing mode, which that holder's read sharing allows.
        if (code == ERROR_SHARING_VIOLATION)
            error = cat("another ufhost run holds the lock ", path, ": ", text_of(path));
        else
            error = cat("cannot make the lock file ", path, ": ", reason(code), hint(code, parent_of(path)));
        return false;
    }
    const std::string line = who + "\n";
    DWORD n = 0;
    // SetEndOfFile at offset 0 empties an earlier holder's text before this run's line is written;
    // a short write counts as a failure.
    if (!SetEndOfFile(h) || !WriteFile(h, line.data(), static_cast<DWORD>(line.size()), &n, nullptr) ||
        n != line.size()) {
        error = cat("cannot write the lock file ", path, ": ", reason());
        // Closing the handle deletes the file, because it was opened delete-on-close.
        CloseHandle(h);
        return false;
    }
    // Only after the line is written does the Lock own the handle, so a failed take() leaves it
    // unset.
    handle_ = h;
    path_ = path;
    return true;
}

// Returns the holder's text while another run holds the lock, and an empty string when none holds
// it or the file cannot be opened.
std::string lock_holder(const std::string &path) {
    // A holder has the file open for writing and shares it for reading
    // only: an open that will not share writing is refused while it holds.
    const HANDLE h = failed(Op::lock) ? INVALID_HANDLE_VALUE
                                      : open_file(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL);
    if (h != INVALID_HANDLE_VALUE) {
        CloseHandle(h);
        return {};
    }
    const DWORD code = GetLastError();
    // This function reports no reason, so the switch's flag is cleared here; otherwise a later
    // reason() would wrongly mark its failure as injected.
    faults::injected();
    return code == ERROR_SHARING_VIOLATION ? text_of(path) : std::string();
}

bool new_temporary_folder(const std::string &prefix, std::string &folder, std::string &error) {
    wchar_t buffer[MAX_PATH + 1];
    // A return above MAX_PATH is the size the buffer would need, so that path does not fit.
    const DWORD n = GetTempPathW(MAX_PATH + 1, buffer);
    if (n == 0 || n > MAX_PATH) {
        error = cat("cannot find the temporary folder: ", reason());
        return false;
    }
    const std::string base = narrow(std::wstring(buffer, n));
    // The counter persists across calls in the process, so each call tries new names: prefix
    // "uf-", process 412 and a first call give "uf-412-1".
    static unsigned long made = 0;
    for (int tries = 0; tries < 100; ++tries) {
        const std::string candidate = join(base, cat(prefix, process_id(), '-', ++made));
        if (!failed(Op::mkdir) && CreateDirectoryW(widen(candidate).c_str(), nullptr)) {
            folder = candidate;
            return true;
        }
        const DWORD code = GetLastError();
        // Only a name that exists already leads to another try; any other failure, injected ones
        // included, ends the search.
        if (code != ERROR_ALREADY_EXISTS) {
            error = cat("cannot make a temporary folder in ", base, ": ", reason(code));
            return false;
        }
    }
    // All 100 candidate names were taken.
    error = cat("cannot make a temporary folder in ", base, ": every name tried exists");
    return false;
}

unsigned long process_id() { return GetCurrentProcessId(); }

std::string own_folder() {
    const std::wstring path = own_path();
    const std::size_t slash = path.find_last_of(L"\\/");
    // With no separator in the path, the current folder "." is returned.
    return narrow(slash == std::wstring::npos ? L"." : path.substr(0, slash));
}

#else

namespace {

/* Why the last call failed, marked when the test build's switch made it
   fail. */
std::string reason(int code = errno) {
    // O_NOFOLLOW reports a link with ELOOP, so that code is described as a link rather than with
    // the system's wording.
    std::string r = code == ELOOP ? kLinkText : std::strerror(code);
    if (faults::injected()) r += " (injected failure)";
    return r;
}

constexpr const char *kAsAnotherUser = " (run it as a user who may write there)";

// The codes after which the hint to run as another user is given.
bool denied(int code) { return code == EACCES || code == EPERM || code == EROFS; }

std::string parent_of(const std::string &path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    // "/a" gives "/", "a/b" gives "a", and a bare name gives ".".
    return slash == 0 ? "/" : path.substr(0, slash);
}

/* A rename or a new name is on the disk only once its folder is. */
bool sync_folder(const std::string &folder, std::string &error) {
    const int fd = failed(Op::sync) ? -1 : open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A file system that cannot flush a folder says EINVAL: nothing to do.
    const bool ok = fd >= 0 && (fsync(fd) == 0 || errno == EINVAL);
    // errno is read before close(), which could change it; it is used only when ok is false.
    const int code = errno;
    if (fd >= 0) close(fd);
    if (!ok) error = cat("cannot flush the folder ", folder, " to the disk: ", reason(code));
    return ok;
}

std::string read_all(int fd, unsigned long long size, std::string &bytes, unsigned long long most) {
    if (size > most) return too_large(most);
    bytes.clear();
    for (;;) {
        char buffer[64 * 1024];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A read interrupted by a signal is tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return reason();
        if (n == 0) return {};
        if (bytes.size() + static_cast<std::size_t>(n) > most) return too_large(most);
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
}

std::string write_flushed(int fd, std::string_view bytes) {
    const Fault f = faults::at(Op::write);
    if (f == Fault::fail) return reason();
    const std::string_view part = f == Fault::end ? bytes.substr(0, bytes.size() / 2) : bytes;
    for (std::size_t done = 0; done < part.size();) {
        const ssize_t n = ::write(fd, part.data() + done, std::min<std::size_t>(part.size() - done, kChunk));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return reason();
        if (n == 0) return "nothing was written";
        done += static_cast<std::size_t>(n);
    }
    if (f == Fault::end) {
        // The flush's result is ignored, because the process ends at the next call.
        fsync(fd);
        faults::end_now();
    }
    // An injected flush failure skips fsync and reports EIO.
    if (failed(Op::flush) || fsync(fd) != 0) return reason();
    return {};
}

/* A name given to another folder, never over one that exists. */
int rename_alone(const std::string &from, const std::string &to) {
#if defined(RENAME_NOREPLACE)
    const int r = renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
    // Only a kernel or file system lacking the no-replace rename falls back to the check below;
    // any other result, success included, is returned as it is.
    if (r == 0 || (errno != EINVAL && errno != ENOSYS)) return r;
#endif
    // No atomic form here: the check leaves a moment in which another
    // program could make `to`, which the installer's lock keeps from runs.
    struct stat s;
    // lstat makes even a dangling link at `to` count as existing.
    if (lstat(to.c_str(), &s) == 0) {
        errno = EEXIST;
        return -1;
    }
    return rename(from.c_str(), to.c_str());
}

std::string text_of(int fd) {
    char buffer[kMostLockText];
    // pread reads from offset 0 whatever the descriptor's position; a failed read gives the
    // placeholder.
    const ssize_t n = pread(fd, buffer, sizeof buffer, 0);
    return lock_text(std::string(buffer, n > 0 ? static_cast<std::size_t>(n) : 0));
}

bool same_file(int fd, const std::string &path) {
    struct stat mine, named;
    // Matches the open file's device and inode against what the name points to now; lstat keeps a
    // link at the name from matching.
    return fstat(fd, &mine) == 0 && lstat(path.c_str(), &named) == 0 && mine.st_dev == named.st_dev &&
           mine.st_ino == named.st_ino;
}

void discard(const std::string &path) { unlink(path.c_str()); }

}  // namespace

Info info(const std::string &path) {
    struct stat s;
    // lstat describes a link itself, never its target; a path that cannot be examined gives the
    // default Info.
    if (lstat(path.c_str(), &s) != 0) return {};
    const Kind kind = S_ISREG(s.st_mode) ? Kind::file
                      : S_ISDIR(s.st_mode) ? Kind::folder
                      : S_ISLNK(s.st_mode) ? Kind::link
                                           : Kind::other;
    return {kind, static_cast<unsigned long long>(s.st_size), static_cast<unsigned long>(s.st_nlink)};
}

bool read(const std::string &path, std::string &bytes, std::string &error, unsigned long long most) {
    // Never through a link, and never waiting on a pipe's writer.
    const int fd = failed(Op::read) ? -1 : open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = cat("cannot read ", path, ": ", reason());
        return false;
    }
    struct stat s;
    const std::string why = fstat(fd, &s) != 0    ? reason()
                            : !S_ISREG(s.st_mode) ? kNotFileText
                                                  : read_all(fd, static_cast<unsigned long long>(s.st_size), bytes, most);
    close(fd);
    return read_result(path, why, error);
}

bool write_new(const std::string &path, std::string_view bytes, std::string &error) {
    const int fd =
        failed(Op::create) ? -1 : open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = cat("cannot write ", path, ": ", errno == EEXIST ? "it exists already" : reason());
        return false;
    }
    std::string why = write_flushed(fd, bytes);
    if (close(fd) != 0 && why.empty()) why = reason();
    if (why.empty()) return true;
    discard(path);
    error = cat("cannot write ", path, ": ", why);
    return false;
}

bool replace(const std::string &from, const std::string &to, std::string &error) {
    struct stat s;
    // The new file takes the mode bits, special ones included, of a regular file it replaces, so
    // the replacement keeps its permissions.
    if (lstat(to.c_str(), &s) == 0 && S_ISREG(s.st_mode) && chmod(from.c_str(), s.st_mode & 07777) != 0) {
        error = cat("cannot give ", from, " the permissions of ", to, ": ", reason());
        return false;
    }
    // rename() replaces `to` atomically; only the folder of `to` is flushed afterwards.
    if (failed(Op::rename) || rename(from.c_str(), to.c_str()) != 0) {
        const int code = errno;
        error = cat("cannot rename ", from, " to ", to, ": ", reason(code), denied(code) ? kAsAnotherUser : "");
        return false;
    }
    return sync_folder(parent_of(to), error);
}

bool rename_folder(const std::string &from, const std::string &to, std::string &error) {
    if (failed(Op::rename) || rename_alone(from, to) != 0) {
        const int code = errno;
        error = cat("cannot rename the folder ", from, " to ", to, ": ",
                    code == EEXIST ? std::string("it exists already") : reason(code));
        return false;
    }
    const std::string was = parent_of(from), is = parent_of(to);
    // Both folders are flushed when they differ, so that neither the old name nor the new one is
    // lost on a crash.
    return sync_folder(is, error) && (was == is || sync_folder(was, error));
}

bool make_folder(const std::string &path, std::string &error) {
    // Mode 0755 is narrowed by the umask.
    if (failed(Op::mkdir) || mkdir(path.c_str(), 0755) != 0) {
        const int code = errno;
        error = cat("cannot make the folder ", path, ": ", reason(code), denied(code) ? kAsAnotherUser : "");
        return false;
    }
    return sync_folder(parent_of(path), error);
}

bool remove_file(const std::string &path, std::string &error) {
    if (failed(Op::remove) || unlink(path.c_str()) != 0) {
        error = cat("cannot remove ", path, ": ", reason());
        return false;
    }
    return sync_folder(parent_of(path), error);
}

bool remove_folder(const std::string &path, std::string &error) {
    // rmdir removes only an empty folder, and no sync step is counted.
    if (!failed(Op::remove) && rmdir(path.c_str()) == 0) return true;
    error = cat("cannot remove the folder ", path, ": ", reason());
    return false;
}

bool names_in(const std::string &folder, std::vector<std::string> &names, std::string &error) {
    names.clear();
    DIR *d = failed(Op::read) ? nullptr : opendir(folder.c_str());
    if (d == nullptr) {
        error = cat("cannot list the folder ", folder, ": ", reason());
        return false;
    }
    // readdir returns null both at the end and on failure; only errno, cleared beforehand, tells
    // them apart.
    errno = 0;
    while (const dirent *e = readdir(d)) {
        const std::string name = e->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    const int code = errno;
    closedir(d);
    // Sorted so that the order does not depend on the file system; names read before a failure
    // stay in `names`.
    std::sort(names.begin(), names.end());
    if (code == 0) return true;
    error = cat("cannot list the folder ", folder, ": ", reason(code));
    return false;
}

Held held(const std::string &path, std::string &why) {
    // An open that fails, injected or not, leaves it unknown whether a program holds the file.
    const int fd = failed(Op::lease) ? -1 : open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        why = cat(kUnknownText, reason());
        return Held::unknown;
    }
    // Linux lets a loaded library be written over, under the program that
    // runs it.  A write lease is granted only while no other open file (of
    // any process, this one's included) or mapping has the file: the way
    // to tell that a program holds it.
    Held h = Held::no;
    if (fcntl(fd, F_SETLEASE, F_WRLCK) == 0) {
        // The lease is dropped at once: it was taken only to test whether it would be granted.
        fcntl(fd, F_SETLEASE, F_UNLCK);
    } else if (errno == EAGAIN || errno == EBUSY) {
        h = Held::yes;
        why = kHeldText;
    } else {
        h = Held::unknown;
        why = cat(kUnknownText, reason());
    }
    close(fd);
    return h;
}

bool may_write(const std::string &folder, std::string &error) {
    // The probe name uses this process's id, so concurrent runs do not probe with the same name.
    const std::string probe = join(folder, cat(".uflibs-probe-", process_id()));
    const int fd =
        failed(Op::create) ? -1 : open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        const int code = errno;
        error = cat("cannot write in ", folder, ": ", reason(code), denied(code) ? kAsAnotherUser : "");
        return false;
    }
    close(fd);
    // A probe that cannot be removed stays, and the error names it.
    if (!failed(Op::remove) && unlink(probe.c_str()) == 0) return true;
    error = cat("cannot remove ", probe, ": ", reason());
    return false;
}

Lock::~Lock() {
    // Removed while still held, so that no other run takes a file about
    // to lose its name; a run that opened it just before finds its lock
    // on a file no longer named and starts again (take()).
    if (fd_ < 0) return;
    unlink(path_.c_str());
    close(fd_);
}

bool Lock::take(const std::string &path, const std::string &who, std::string &error) {
    if (fd_ >= 0) {
        error = cat("this run holds the lock ", path_, " already");
        return false;
    }
    for (int attempt = 0; attempt < 2; ++attempt) {
        // O_CREAT without O_EXCL reuses a file left by a run that ended, whose lock ended with it.
        const int fd = failed(Op::lock) ? -1 : open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0) {
            const int code = errno;
            error = cat("cannot make the lock file ", path, ": ", reason(code), denied(code) ? kAsAnotherUser : "");
            return false;
        }
        // A non-blocking exclusive lock fails with EWOULDBLOCK while another run holds it.
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int code = errno;
            error = code == EWOULDBLOCK ? cat("another ufhost run holds the lock ", path, ": ", text_of(fd))
                                        : cat("cannot lock ", path, ": ", reason(code));
            close(fd);
            return false;
        }
        // A holder's destructor may unlink the file between this open and this flock; the lock
        // then sits on a file no longer named, so the loop opens the name again.
        if (!same_file(fd, path)) {
            close(fd);  // its holder removed it as this run opened it
            continue;
        }
        const std::string line = who + "\n";
        // Truncating first and writing at offset 0 replaces an earlier holder's text with this
        // run's line.
        if (ftruncate(fd, 0) != 0 || pwrite(fd, line.data(), line.size(), 0) != static_cast<ssize_t>(line.size())) {
            error = cat("cannot write the lock file ", path, ": ", reason());
            // The name goes before the close, as in the destructor, so no other run locks a file
            // about to lose its name.
            unlink(path.c_str());
            close(fd);
            return false;
        }
        fd_ = fd;
        path_ = path;
        return true;
    }
    // Both attempts locked a file that its holder had just unlinked.
    error = cat("cannot lock ", path, ": another run removed it twice as this one took it");
    return false;
}

std::string lock_holder(const std::string &path) {
    const int fd = failed(Op::lock) ? -1 : open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    // This function reports no reason, so the switch's flag is cleared here; a failed open simply
    // means no known holder.
    faults::injected();
    if (fd < 0) return {};
    // A file left by a run that ended is not held: its lock ended with it.
    std::string text;
    // A shared lock is granted only while no run holds the exclusive one, and is released at once;
    // any failure other than EWOULDBLOCK also returns empty text.
    if (flock(fd, LOCK_SH | LOCK_NB) == 0)
        flock(fd, LOCK_UN);
    else if (errno == EWOULDBLOCK)
        text = text_of(fd);
    close(fd);
    return text;
}

bool new_temporary_folder(const std::string &prefix, std::string &folder, std::string &error) {
    const char *tmp = std::getenv("TMPDIR");
    // An unset or empty TMPDIR falls back to /tmp.
    const std::string base = tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
    std::string name = join(base, prefix + "XXXXXX");
    // mkdtemp replaces the trailing XXXXXX in place with a unique suffix and makes the folder with
    // mode 0700.
    if (failed(Op::mkdir) || mkdtemp(name.data()) == nullptr) {
        error = cat("cannot make a temporary folder in ", base, ": ", reason());
        return false;
    }
    folder = name;
    return true;
}

unsigned long process_id() { return static_cast<unsigned long>(getpid()); }

std::string own_folder() {
    const std::string self = own_path();
    if (self.empty()) return ".";
    const std::size_t slash = self.rfind('/');
    // A program in the root folder gives "/".
    return slash == 0 ? "/" : self.substr(0, slash);
}

#endif

}  // namespace ufhost::files
