#include "tools/ufhost/install_files.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <ctime>
#include <fstream>
#include <iterator>

#include "tools/ufhost/platform.h"
#include "tools/ufhost/text.h"

namespace ufhost::files {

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
    const int fields[6] = {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
#endif
    std::copy(fields, fields + 6, f);
}

std::string two(int n) { return {static_cast<char>('0' + n / 10 % 10), static_cast<char>('0' + n % 10)}; }

}  // namespace

bool read(const std::string &path, std::string &bytes, std::string &error) {
    std::ifstream in;
    open_input(in, path);
    if (!in) {
        error = cat("cannot read ", path);
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) error = cat("cannot read ", path);
    return !in.bad();
}

std::string join(const std::string &folder, const std::string &name) {
    if (folder.empty()) return name;
    const char last = folder.back();
#if defined(_WIN32)
    if (last == '\\' || last == '/' || last == ':') return folder + name;
    // A folder written with forward slashes keeps them.
    const bool forward = folder.find('/') != std::string::npos && folder.find('\\') == std::string::npos;
    return cat(folder, forward ? '/' : '\\', name);
#else
    return last == '/' ? folder + name : cat(folder, '/', name);
#endif
}

std::string stamp() {
    int f[6];
    local_time(f);
    return cat(f[0], two(f[1]), two(f[2]), '-', two(f[3]), two(f[4]), two(f[5]));
}

std::string now() {
    int f[6];
    local_time(f);
    return cat(f[0], '-', two(f[1]), '-', two(f[2]), ' ', two(f[3]), ':', two(f[4]), ':', two(f[5]));
}

#if defined(_WIN32)

namespace {

std::string why(DWORD code) {
    switch (code) {
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return "a running program has it open (close the application first)";
    case ERROR_ACCESS_DENIED: return "access denied (read-only, or no permission)";
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return "no such file";
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS: return "it exists already";
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return "the disk is full";
    default: return cat("Windows error ", static_cast<unsigned long>(code));
    }
}

DWORD attributes(const std::string &path) { return GetFileAttributesW(widen(path).c_str()); }

}  // namespace

bool write(const std::string &path, std::string_view bytes, std::string &error) {
    const HANDLE h =
        CreateFileW(widen(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        error = cat("cannot write ", path, ": ", why(GetLastError()));
        return false;
    }
    bool ok = true;
    for (std::size_t done = 0; ok && done < bytes.size();) {
        DWORD n = 0;
        ok = WriteFile(h, bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &n, nullptr) && n > 0;
        done += n;
    }
    ok = ok && FlushFileBuffers(h);
    const DWORD code = GetLastError();
    ok = CloseHandle(h) && ok;
    if (!ok) error = cat("cannot write ", path, ": ", why(code));
    return ok;
}

bool is_file(const std::string &path) {
    const DWORD a = attributes(path);
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool is_folder(const std::string &path) {
    const DWORD a = attributes(path);
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool make_folder(const std::string &path, std::string &error) {
    if (CreateDirectoryW(widen(path).c_str(), nullptr)) return true;
    error = cat("cannot make the folder ", path, ": ", why(GetLastError()));
    return false;
}

bool remove_file(const std::string &path) { return DeleteFileW(widen(path).c_str()) != 0; }

bool remove_folder(const std::string &path) { return RemoveDirectoryW(widen(path).c_str()) != 0; }

std::vector<std::string> folders_in(const std::string &path) {
    std::vector<std::string> names;
    WIN32_FIND_DATAW found;
    const HANDLE h = FindFirstFileW(widen(join(path, "*")).c_str(), &found);
    if (h == INVALID_HANDLE_VALUE) return names;
    do {
        const std::wstring name = found.cFileName;
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 && name != L"." && name != L"..")
            names.push_back(narrow(name));
    } while (FindNextFileW(h, &found));
    FindClose(h);
    return names;
}

bool writable_alone(const std::string &path, std::string &error) {
    // No sharing at all: this fails while any other program has the file
    // open or loaded, as the application holds its DLLs.
    const HANDLE h = CreateFileW(widen(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        error = why(GetLastError());
        return false;
    }
    CloseHandle(h);
    return true;
}

std::string own_folder() {
    const std::wstring path = own_path();
    const std::size_t slash = path.find_last_of(L"\\/");
    return narrow(slash == std::wstring::npos ? L"." : path.substr(0, slash));
}

#else

bool write(const std::string &path, std::string_view bytes, std::string &error) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0755);
    bool ok = fd >= 0;
    for (std::size_t done = 0; ok && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<std::size_t>(n);
    }
    ok = ok && fsync(fd) == 0;
    const int code = errno;
    if (fd >= 0) ok = close(fd) == 0 && ok;
    if (!ok) error = cat("cannot write ", path, ": ", std::strerror(code));
    return ok;
}

bool is_file(const std::string &path) {
    struct stat s;
    return stat(path.c_str(), &s) == 0 && S_ISREG(s.st_mode);
}

bool is_folder(const std::string &path) {
    struct stat s;
    return stat(path.c_str(), &s) == 0 && S_ISDIR(s.st_mode);
}

bool make_folder(const std::string &path, std::string &error) {
    if (mkdir(path.c_str(), 0755) == 0) return true;
    error = cat("cannot make the folder ", path, ": ", std::strerror(errno));
    return false;
}

bool remove_file(const std::string &path) { return unlink(path.c_str()) == 0; }

bool remove_folder(const std::string &path) { return rmdir(path.c_str()) == 0; }

std::vector<std::string> folders_in(const std::string &path) {
    std::vector<std::string> names;
    DIR *d = opendir(path.c_str());
    if (d == nullptr) return names;
    while (const dirent *e = readdir(d)) {
        const std::string name = e->d_name;
        if (name != "." && name != ".." && is_folder(join(path, name))) names.push_back(name);
    }
    closedir(d);
    return names;
}

bool writable_alone(const std::string &path, std::string &error) {
    const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    // Linux lets a loaded library be written over, under the program that
    // runs it.  A write lease is granted only while no other process has
    // the file open or mapped: the way to tell that a program holds it.
    bool alone = true;
    if (fcntl(fd, F_SETLEASE, F_WRLCK) == 0) {
        fcntl(fd, F_SETLEASE, F_UNLCK);
    } else if (errno == EAGAIN || errno == EBUSY) {
        alone = false;
        error = "a running program has it open (close the application first)";
    }
    close(fd);
    return alone;
}

std::string own_folder() {
    const std::string self = own_path();
    if (self.empty()) return ".";
    const std::size_t slash = self.rfind('/');
    return slash == 0 ? "/" : self.substr(0, slash);
}

#endif

}  // namespace ufhost::files
