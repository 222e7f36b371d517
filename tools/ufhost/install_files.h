/*
 * The few file operations ufhost --install needs, on files named in UTF-8:
 * whole files read and written (a library is a few hundred kilobytes, so
 * every copy goes through memory, where its SHA-256 was checked), folders
 * made and listed, and whether a running program still holds a file.  On
 * Windows only functions Windows XP SP3 already has.
 */
#ifndef UFHOST_INSTALL_FILES_H
#define UFHOST_INSTALL_FILES_H

#include <string>
#include <string_view>
#include <vector>

namespace ufhost::files {

/* The whole file; false and a reason when it cannot be read. */
bool read(const std::string &path, std::string &bytes, std::string &error);
/* Creates or truncates the file, writes the bytes and flushes them to the
   disk; false and a reason when any of it fails. */
bool write(const std::string &path, std::string_view bytes, std::string &error);
bool is_file(const std::string &path);
bool is_folder(const std::string &path);
/* A new folder; false when it exists already or cannot be made. */
bool make_folder(const std::string &path, std::string &error);
/* A file, and an empty folder; false when they stay. */
bool remove_file(const std::string &path);
bool remove_folder(const std::string &path);
/* The names of the folders in a folder, in no particular order. */
std::vector<std::string> folders_in(const std::string &path);

/* Whether the file can be opened for writing by this process alone: false
   and the reason when it cannot, for one when a running program has it
   open (on Windows, a DLL loaded by the application). */
bool writable_alone(const std::string &path, std::string &error);

/* The folder of this program's own file. */
std::string own_folder();
/* folder + separator + name. */
std::string join(const std::string &folder, const std::string &name);
/* The local time as YYYYMMDD-HHMMSS and as YYYY-MM-DD HH:MM:SS. */
std::string stamp();
std::string now();

}  // namespace ufhost::files

#endif
