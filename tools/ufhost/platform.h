/*
 * What the host needs of the platform beyond the report engine's loader:
 * the command line and the console in UTF-8, files named in UTF-8, and the
 * path the loader is handed.  On Linux most of it is the identity.
 */
#ifndef UFHOST_PLATFORM_H
#define UFHOST_PLATFORM_H

#include <fstream>
#include <string>
#include <vector>

namespace ufhost {

/* The arguments after the program's name, in UTF-8: on Windows from the
   UTF-16 command line, whatever the code page; elsewhere as given. */
std::vector<std::string> utf8_arguments(int argc, char **argv);

/* Readies standard input, output and error for UTF-8 text.  On Windows a
   console is written through its UTF-16 interface, so it shows every
   character whatever its code page; a file or pipe gets exactly the bytes
   the Linux host writes (no CR before LF).  Nothing to do elsewhere. */
void setup_standard_streams();

/* Whether standard error is a terminal (or a console): worth a progress
   line. */
bool stderr_is_terminal();

/* Opens a file named in UTF-8, in binary. */
void open_input(std::ifstream &file, const std::string &path);

/* The path to hand to the library loader for a file named in UTF-8.  On
   Windows a bare file name gets ".\" so that LoadLibrary takes the file in
   the current folder and never one found by searching, and the path is
   given in the system code page; empty and a reason when it has a
   character that code page lacks.  Elsewhere the path as it is (the engine
   stand-in reads a bare name as the file here). */
std::string loadable_path(const std::string &path, std::string &error);

#if defined(_WIN32)
/* UTF-8 to the UTF-16 that Windows' wide functions take, and back. */
std::wstring widen(const std::string &s);
std::string narrow(const std::wstring &w);
/* This program's own file, as Windows' wide functions take it. */
std::wstring own_path();
#else
/* This program's own file; empty when the system does not say. */
std::string own_path();
#endif

}  // namespace ufhost

#endif
