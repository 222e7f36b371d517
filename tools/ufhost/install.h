/*
 * ufhost --install APP, --rollback APP [BACKUP], --installed APP: the three
 * libraries of a folder the application loads them from (APP) replaced by
 * those of the package ufhost runs from, in one step that either completes
 * or leaves APP as it was; the old files kept in a dated backup folder of
 * their own inside APP, and put back from there in one step too.
 *
 * "The package" is the folder of ufhost's own file (the unpacked release
 * package: the three libraries and its SHA256SUMS), or the one --package
 * names.  Every file copied goes through memory, where its SHA-256 was
 * checked, is read back and checked again where it landed, and each library
 * copied is loaded once in a process of its own (so that a library that
 * crashes on loading cannot stop the install half way).
 */
#ifndef UFHOST_INSTALL_H
#define UFHOST_INSTALL_H

#include <iosfwd>
#include <string>
#include <vector>

namespace ufhost {

/* The three commands' usage, for ufhost's help. */
const char *install_usage();

/* Runs it.  0 done; 1 refused or undone, APP as it was; 2 bad usage;
   3 APP is not as it was (the message gives the command that repairs
   it). */
int install_command(const std::vector<std::string> &args, std::ostream &out, std::ostream &err);

/* The process that loads one copied library:
   "--install-load-check FILE --pipe P --board B", as the install starts
   it. */
int install_load_side(const std::vector<std::string> &args);

}  // namespace ufhost

#endif
