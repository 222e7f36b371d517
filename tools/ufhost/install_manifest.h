/*
 * What ufhost --install reads from and writes beside the library files:
 * what a library file is (from its own headers and version resource, so
 * nothing is loaded to tell), a package's SHA256SUMS, the names of backup
 * folders, and the manifest of a backup folder, which is also the run's
 * journal: the state it records says how far a run got, so that the next
 * one can tell an interrupted run and finish or undo it.
 */
#ifndef UFHOST_INSTALL_MANIFEST_H
#define UFHOST_INSTALL_MANIFEST_H

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace ufhost::install {

/* Where a Windows file's PE header starts (the DOS header's e_lfanew);
   0 when the bytes hold no PE header. */
std::size_t pe_header_at(std::string_view bytes);

/* "32-bit x86", "64-bit x86-64", another machine's number, or empty when
   the bytes are no Windows DLL (PE) nor ELF file. */
std::string machine_of(std::string_view bytes);

/* The file version of a Windows version resource, "1.4.0.0"; empty when
   the file has none (a Linux library). */
std::string version_of(std::string_view bytes);

/* What a file that should be a library is: a damaged one is a PE or ELF
   file cut short (its headers point past its end). */
enum class Shape { library, empty, not_library, damaged };
Shape shape_of(std::string_view bytes);
const char *shape_name(Shape s);

/* A package's SHA256SUMS as sha256sum writes it and as Windows' tools
   leave it (upper-case hex, a UTF-8 or UTF-16LE byte-order mark, CR LF,
   the binary marker '*'): name to digest (lower case), names with forward
   slashes.  False and the line when one is not such a line or names a
   path outside the package (absolute, a drive, ".."). */
bool parse_sums(std::string_view text, std::map<std::string, std::string> &sums, std::string &error);

/* Backup folders are named "uflibs-backup-YYYYMMDD-HHMMSS", "-N" after a
   second one of the same second. */
constexpr std::string_view kBackupPrefix = "uflibs-backup-";
std::string backup_name(std::string_view stamp, int n);
bool is_backup_name(std::string_view name);

/* How far a run got, as its manifest records it. */
enum class State { preparing, replacing, installed, rolling_back, restored, undone };
const char *state_name(State s);
/* A run that stopped before it finished: the next one finishes or undoes
   it before anything else. */
bool unfinished(State s);

/* One library of a run: the old file kept, and the new one that replaces
   it (empty for a backup written before the manifest recorded it). */
struct Kept {
    std::string name, sha256, version;
    unsigned long long size = 0;
    std::string new_sha256;
};

/* A backup folder's manifest.txt: tab-separated lines, one a fact; every
   field escaped (%09, %0A, %25) so that no folder name can break a line. */
struct Manifest {
    long sequence = 0;  // 0 in a backup written before the manifest kept one
    State state = State::installed;
    std::string made;                   // "2026-12-13 05:40:12"
    std::string app, package;           // the folders of the install
    std::vector<Kept> files;            // the old files kept
    std::vector<std::string> reports;   // the comparisons' report files, beside it
    std::vector<std::string> restored;  // when --rollback put them back
};

std::string manifest_text(const Manifest &m);
/* False and why when the text is no manifest; lines it does not know are
   skipped and named in `warning`. */
bool parse_manifest(std::string_view text, Manifest &m, std::string &error, std::string &warning);

}  // namespace ufhost::install

#endif
