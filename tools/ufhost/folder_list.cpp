/*
 * Lists a folder's entries with their kinds, leaving out "." and "..", and sorts them by the bytes
 * of their names. Windows uses FindFirstFileW and FindNextFileW; elsewhere opendir and readdir are
 * used. Links and junctions come back as Link and are never resolved. On an error midway, list
 * returns false with a short reason but keeps the entries it read before the error. same_name
 * folds ASCII letter case on Windows and compares exact bytes elsewhere.
 */
#include "tools/ufhost/folder_list.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#endif

#include <algorithm>

#include "tools/ufhost/install_files.h"
#include "tools/ufhost/platform.h"
#include "tools/ufhost/text.h"

namespace ufhost::folders {

namespace {

// This is plain byte order, so "Zeta" sorts before "alpha".
bool by_name(const Entry &a, const Entry &b) { return a.name < b.name; }

#if defined(_WIN32)

std::string why(DWORD code) {
    switch (code) {
    case ERROR_ACCESS_DENIED: return "access denied";
    case ERROR_PATH_NOT_FOUND: return "no such folder, or its path is too long";
    case ERROR_FILENAME_EXCED_RANGE: return "its path is too long";
    case ERROR_NOT_READY: return "the drive is not ready";
    default: return cat("Windows error ", static_cast<unsigned long>(code));
    }
}

Kind kind_of(DWORD attributes) {
    // A junction or symbolic link is a folder too: its reparse point decides.
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) return Kind::Link;
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? Kind::Folder : Kind::File;
}

#else

Kind kind_of(mode_t mode) {
    if (S_ISLNK(mode)) return Kind::Link;
    // Devices, sockets and pipes come back as Other.
    return S_ISDIR(mode) ? Kind::Folder : S_ISREG(mode) ? Kind::File : Kind::Other;
}

/* The entry's kind from the listing itself when the file system gives it,
   else from lstat (which never follows a link). */
Kind kind_of(const std::string &folder, const dirent &e) {
    // d_type saves a stat call per entry. DT_UNKNOWN comes from file systems that leave it
    // unfilled.
    switch (e.d_type) {
    case DT_LNK: return Kind::Link;
    case DT_DIR: return Kind::Folder;
    case DT_REG: return Kind::File;
    case DT_UNKNOWN: break;
    default: return Kind::Other;
    }
    struct stat s;
    // If lstat fails, the entry is Other, so it is never descended into.
    return lstat(files::join(folder, e.d_name).c_str(), &s) == 0 ? kind_of(s.st_mode) : Kind::Other;
}

#endif

}  // namespace

#if defined(_WIN32)

bool list(const std::string &folder, std::vector<Entry> &entries, std::string &error) {
    entries.clear();
    WIN32_FIND_DATAW found;
    // The "*" pattern matches every entry. The UTF-8 path is widened for the wide-character API.
    const HANDLE h = FindFirstFileW(widen(files::join(folder, "*")).c_str(), &found);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        // An empty drive root has no "." or ".." entries, so FindFirstFileW finds nothing. That is
        // treated as an empty listing rather than an error.
        if (code == ERROR_FILE_NOT_FOUND) return true;  // the root of an empty drive
        error = why(code);
        return false;
    }
    do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..") entries.push_back({narrow(name), kind_of(found.dwFileAttributes)});
    } while (FindNextFileW(h, &found));
    // The error code is taken straight after the loop, before FindClose can change it.
    const DWORD code = GetLastError();
    FindClose(h);
    // Any code other than ERROR_NO_MORE_FILES is an error midway through. The sorted entries read
    // so far are kept, and false is returned.
    if (code != ERROR_NO_MORE_FILES) error = why(code);
    std::sort(entries.begin(), entries.end(), by_name);
    return error.empty();
}

bool same_name(const std::string &a, const std::string &b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    // Both names must have the same length. Only A to Z are folded; every other byte, UTF-8
    // included, must match exactly.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [&](char x, char y) { return lower(x) == lower(y); });
}

#else

bool list(const std::string &folder, std::vector<Entry> &entries, std::string &error) {
    entries.clear();
    DIR *d = opendir(folder.c_str());
    if (d == nullptr) {
        // errno set by opendir gives the reason text, for example when permission is denied.
        error = std::strerror(errno);
        return false;
    }
    for (;;) {
        // readdir returns null both at the end and on an error, so errno is cleared before each
        // call to tell the two apart.
        errno = 0;
        const dirent *e = readdir(d);
        if (e == nullptr) break;
        const std::string name = e->d_name;
        if (name != "." && name != "..") entries.push_back({name, kind_of(folder, *e)});
    }
    if (errno != 0) error = std::strerror(errno);
    closedir(d);
    std::sort(entries.begin(), entries.end(), by_name);
    return error.empty();
}

bool same_name(const std::string &a, const std::string &b) { return a == b; }

#endif

}  // namespace ufhost::folders
