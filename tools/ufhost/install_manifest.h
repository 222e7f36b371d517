/*
 * What ufhost --install reads from and writes beside the library files:
 * the machine a library is built for and its version (from the file's own
 * headers and version resource, so nothing is loaded to tell), a package's
 * SHA256SUMS, and the manifest of a backup folder.
 */
#ifndef UFHOST_INSTALL_MANIFEST_H
#define UFHOST_INSTALL_MANIFEST_H

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace ufhost::install {

/* "32-bit x86", "64-bit x86-64", another machine's number, or empty when
   the bytes are no Windows DLL (PE) nor ELF file. */
std::string machine_of(std::string_view bytes);

/* The file version of a Windows version resource, "1.4.0.0"; empty when
   the file has none (a Linux library). */
std::string version_of(std::string_view bytes);

/* sha256sum's lines, "<64 hex digits>  <name>" (or " *<name>"): name to
   digest, names with forward slashes.  False and the line when one is
   not such a line. */
bool parse_sums(std::string_view text, std::map<std::string, std::string> &sums, std::string &error);

/* One file kept in a backup folder. */
struct Kept {
    std::string name, sha256, version;
    unsigned long long size = 0;
};

/* A backup folder's manifest.txt: tab-separated lines, one a fact. */
struct Manifest {
    std::string made;                   // "2026-12-13 05:40:12"
    std::string app, package;           // the folders of the install
    std::vector<Kept> files;            // the old files kept
    std::vector<std::string> reports;   // the comparisons' report files, beside it
    std::vector<std::string> restored;  // when --rollback put them back
};

std::string manifest_text(const Manifest &m);
/* False and why when the text is no manifest. */
bool parse_manifest(std::string_view text, Manifest &m, std::string &error);

}  // namespace ufhost::install

#endif
