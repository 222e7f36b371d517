/*
 * The three libraries and the file each is shipped as: the one table the
 * comparison tells a library from its file by, and the installer finds the
 * files of a folder by.
 */
#ifndef UFHOST_LIBRARIES_H
#define UFHOST_LIBRARIES_H

#include <string>

namespace ufhost {

struct LibraryFile {
    const char *name;          // as the catalogues and --library name it
    const char *windows_file;  // the DLL
    const char *elf_file;      // the shared object of the Linux builds
    /* The file on this platform. */
    const char *file() const {
#if defined(_WIN32)
        return windows_file;
#else
        return elf_file;
#endif
    }
};

inline constexpr LibraryFile kLibraries[] = {
    {"sumlib", "sumlib.dll", "libsumlib.so"},
    {"monlib", "monlib.dll", "libmonlib.so"},
    {"fxlib", "fxlib.dll", "libfxlib.so"},
};

/* A package's list of its files' SHA-256, as sha256sum writes it, and a
   backup folder's manifest. */
inline constexpr const char *kSumsFile = "SHA256SUMS";
inline constexpr const char *kManifestFile = "manifest.txt";

/* The library a path names by its file's name: the library's name alone,
   or followed by a dot, bare or after "lib" ("sumlib.dll", "libsumlib.so",
   "sumlib.old.dll"); null for none of the three. */
const LibraryFile *library_of_file(const std::string &path);

}  // namespace ufhost

#endif
