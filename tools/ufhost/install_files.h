/*
 * The file operations ufhost --install needs, on files named in UTF-8, done
 * as installers people trust do them: a file is never rewritten in place
 * but written whole beside its target, flushed to the disk, and renamed
 * over it, so that at every instant it is wholly old or wholly new; a
 * rename is flushed too (the folder on POSIX, MOVEFILE_WRITE_THROUGH on
 * Windows), so that a power cut cannot undo one already reported.  Links
 * are never followed: a library that is a link belongs to another folder.
 * On Windows only functions Windows XP SP3 already has.
 *
 * Every operation that touches the disk is a step the tests can end or
 * fail (see step() below); the switch that does it exists only in a test
 * build of ufhost (UFHOST_FAULTS), never in one a package holds.
 */
#ifndef UFHOST_INSTALL_FILES_H
#define UFHOST_INSTALL_FILES_H

#include <string>
#include <string_view>
#include <vector>

namespace ufhost::files {

/* What a name is, without following a link. */
enum class Kind { missing, file, folder, link, other };
struct Info {
    Kind kind = Kind::missing;
    unsigned long long size = 0;
    unsigned long links = 0;  // names of the same file: more than 1 is a hard link
};
Info info(const std::string &path);

/* The whole of a regular file, never through a link, never waiting on a
   pipe; false and a reason when it cannot be read or is larger than
   `most` bytes. */
bool read(const std::string &path, std::string &bytes, std::string &error,
          unsigned long long most = 256ull << 20);

/* A new file (false when the name exists), written whole and flushed to
   the disk before it is closed. */
bool write_new(const std::string &path, std::string_view bytes, std::string &error);

/* Renames the file `from` over `to` in one step, flushed to the disk;
   `to` may exist (a library: its permissions, or its hidden and system
   marks, are given to the new file first). */
bool replace(const std::string &from, const std::string &to, std::string &error);

/* A file replaced whole by new bytes: written beside it under a
   temporary name (`path` + kTemporary), then renamed over it. */
bool write_whole(const std::string &path, std::string_view bytes, std::string &error);
constexpr const char *kTemporary = ".uflibs-new";

/* A folder renamed, never over another. */
bool rename_folder(const std::string &from, const std::string &to, std::string &error);

bool make_folder(const std::string &path, std::string &error);
bool remove_file(const std::string &path, std::string &error);
/* An empty folder. */
bool remove_folder(const std::string &path, std::string &error);

/* The names in a folder, files and folders, sorted; false and why when it
   cannot be listed. */
bool names_in(const std::string &folder, std::vector<std::string> &names, std::string &error);

/* Whether a running program holds the file (on Windows, a DLL the
   application has loaded; on Linux, any program that has it open or
   mapped, told by whether a write lease is granted).  unknown, and why,
   where the system cannot tell (not the file's owner, a file system
   without leases). */
enum class Held { no, yes, unknown };
Held held(const std::string &path, std::string &why);

/* Whether this process may write into the folder: a file made and removed
   there.  Windows' virtualization of a protected folder is off for
   ufhost.exe (its manifest), so the write fails there as it should. */
bool may_write(const std::string &folder, std::string &error);

/* One run at a time: a lock file created for the whole run, holding who
   took it, and freed by the system when the process ends however it ends
   (flock on POSIX; on Windows a file shared for reading only and deleted
   on close). */
class Lock {
public:
    Lock() = default;
    Lock(const Lock &) = delete;
    Lock &operator=(const Lock &) = delete;
    ~Lock();
    /* False and why when another run holds it (why then names that run,
       as it wrote itself in the file) or it cannot be made. */
    bool take(const std::string &path, const std::string &who, std::string &error);

private:
#if defined(_WIN32)
    void *handle_ = nullptr;
#else
    int fd_ = -1;
#endif
    std::string path_;
};

/* What the lock file says of the run that holds it; empty when no run
   holds it (only read, never taken). */
std::string lock_holder(const std::string &path);

/* A new folder of this run under the user's temporary folder, named after
   `prefix`; false and why when none can be made. */
bool new_temporary_folder(const std::string &prefix, std::string &folder, std::string &error);

/* The folder of this program's own file. */
std::string own_folder();
/* folder + separator + name. */
std::string join(const std::string &folder, const std::string &name);
/* The local time as YYYY-MM-DD HH:MM:SS, and the process's own id. */
std::string now();
unsigned long process_id();

/* A named point of a run, for the test build's trace (nothing otherwise):
   "step NAME" there, before the operations that follow it. */
void step(const char *name);

}  // namespace ufhost::files

#endif
