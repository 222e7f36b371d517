/*
 * ufhost --find FOLDER: every folder under FOLDER (a whole drive, C:\)
 * that holds the three libraries, with each one's machine (32 or 64-bit,
 * from the file's headers) and version (from its version resource), and
 * whether the folder is a package's (its SHA256SUMS lists them), a backup
 * of ufhost --install (its manifest.txt) or an application's.  Before an
 * install, it tells where the application keeps its libraries and which
 * copies lie about the disk.
 *
 * It follows no link or junction, and carries on past the folders it
 * cannot read, naming them at the end.
 */
#ifndef UFHOST_FIND_H
#define UFHOST_FIND_H

#include <iosfwd>
#include <string>
#include <vector>

namespace ufhost {

/* Its usage, for ufhost's help. */
const char *find_usage();

/* Runs it.  0 some folder found, 1 none, 2 bad usage. */
int find_command(const std::vector<std::string> &args, std::ostream &out, std::ostream &err);

}  // namespace ufhost

#endif
