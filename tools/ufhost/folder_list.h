/*
 * A folder's entries, each with its kind, for ufhost --find's walk over a
 * whole drive.  A link (a symbolic link, a junction, any reparse point) is
 * a kind of its own and never taken for what it points to: a walk that
 * follows none cannot loop, nor cross into another drive by a side door.
 * On Windows only functions Windows XP SP3 already has.
 */
#ifndef UFHOST_FOLDER_LIST_H
#define UFHOST_FOLDER_LIST_H

#include <string>
#include <vector>

namespace ufhost::folders {

enum class Kind { File, Folder, Link, Other };

struct Entry {
    std::string name;  // UTF-8
    Kind kind;
};

/* The entries of a folder but "." and "..", sorted by name; false and why
   ("permission denied") when it cannot be read to the end. */
bool list(const std::string &folder, std::vector<Entry> &entries, std::string &error);

/* Whether two file names are the same name: on Windows whatever the case
   of their ASCII letters, as its file systems take them. */
bool same_name(const std::string &a, const std::string &b);

}  // namespace ufhost::folders

#endif
