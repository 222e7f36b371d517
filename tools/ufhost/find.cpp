/*
 * Implements ufhost --find. It reads the options, walks the tree below FOLDER and prints what it
 * found. search keeps its own stack of folders to visit, lists each one and hands the listing to
 * look_at. look_at keeps a folder only when every file in kLibraries is present, reads each for
 * machine, version and SHA-256, and then names the folder's kind. Progress overwrites a single
 * line on err during the walk and erases it before the report goes to out.
 */
#include "tools/ufhost/find.h"

#include <algorithm>
#include <iterator>
#include <cstdint>
#include <map>
#include <ostream>
#include <utility>

#include "tools/options/options.h"
#include "tools/ufhost/folder_list.h"
#include "tools/ufhost/install_files.h"
#include "tools/ufhost/install_manifest.h"
#include "tools/ufhost/platform.h"
#include "tools/ufhost/sha256.h"
#include "tools/ufhost/libraries.h"
#include "tools/ufhost/messages.h"
#include "tools/ufhost/text.h"

namespace ufhost {
namespace {

constexpr const char *kUsage =
    "  --find        lists the folders under FOLDER (a whole drive: C:\\) that hold\n"
    "                sumlib, monlib and fxlib: each one's version and machine (32 or\n"
    "                64-bit), and whether the folder is a package's, a backup of\n"
    "                --install or an application's.  It follows no link or junction,\n"
    "                and names the folders it could not read at the end.\n"
    "  --progress N  a progress line on standard error every N folders searched\n"
    "                (default: every 500 on a console, else none; 0: none)\n"
    "  Exit status: 0 found some, 1 found none, 2 bad usage.\n";

// Sizes the per-folder library arrays, which run parallel to kLibraries.
constexpr int kCount = static_cast<int>(std::size(kLibraries));
constexpr uint64_t kProgressOnConsole = 500;

struct FindOptions {
    std::string folder;
    uint64_t progress = 0;  // folders between two progress lines; 0: none
    bool help = false;
};

struct Library {
    std::string name;  // as the folder spells it
    std::string machine, version, sha256, error;
};

struct Found {
    std::string folder, kind;
    // library[i] is the file of kLibraries[i].
    Library library[kCount];
};

struct Search {
    std::vector<Found> found;
    std::vector<std::pair<std::string, std::string>> unreadable;  // folder, why
    // links counts the Link entries seen in listed folders. They are reported as not followed.
    uint64_t folders = 0, links = 0;
};

/* ---- the options ---- */

bool read_find_options(const std::vector<std::string> &args, FindOptions &o, std::string &error) {
    tools::Options in(args);
    std::vector<std::string> plain;
    bool progress_given = false;
    while (!in.done()) {
        if (in.take({"-h", "--help"})) {
            o.help = true;
            in.rest();
        } else if (in.take("--find")) {
            // the command itself: FOLDER is its operand
        } else if (in.take("--progress")) {
            // progress_given is true only when a number was accepted, so an explicit 0 is not
            // replaced by the console default.
            progress_given = in.number(o.progress);
        } else if (in.at_option()) {
            in.unknown();
        } else {
            plain.push_back(in.operand());
        }
    }
    // The FOLDER checks run only when parsing succeeded and help was not asked for. There must be
    // exactly one operand, and it must name a folder.
    if (in.ok() && !o.help && plain.size() != 1)
        in.fail(plain.empty() ? "--find needs the FOLDER to search" : "--find takes one FOLDER");
    else if (in.ok() && !o.help && files::info(plain[0]).kind != files::Kind::folder)
        in.fail(cat("--find: no folder ", plain[0]));
    error = in.error();
    // With help, this returns true while o.folder is still empty, and the caller prints the usage
    // instead.
    if (!in.ok() || o.help) return in.ok();
    o.folder = plain[0];
    // The default of 500 applies only when standard error is a terminal.
    if (!progress_given && stderr_is_terminal()) o.progress = kProgressOnConsole;
    return true;
}

/* ---- the search ---- */

/* "..." and the end of a path, at most width bytes, cut between two UTF-8
   characters. */
std::string tail(const std::string &path, std::size_t width) {
    if (path.size() <= width) return path;
    // Leaves room for "...", then moves the cut forward past continuation bytes so it falls at the
    // start of a character; the result can therefore be shorter than width. For example, a
    // 100-byte ASCII path with width 20 gives from 83 and 3 + 17 bytes.
    std::size_t from = path.size() - (width - 3);
    while (from < path.size() && (static_cast<unsigned char>(path[from]) & 0xC0) == 0x80) ++from;
    return "..." + path.substr(from);
}

/* One line on standard error, written over the last, so that a search of
   a whole drive shows that it goes on. */
class Progress {
public:
    Progress(uint64_t every, std::ostream &err) : every_(every), err_(err) {}
    void show(const Search &s, const std::string &folder) {
        // With every_ 500, lines appear after folders 500, 1000 and so on.
        if (every_ == 0 || s.folders % every_ != 0) return;
        std::string line = cat("searched ", s.folders, ", found ", s.found.size(), ": ");
        // Keeps the line near 75 bytes. Once the counts alone reach 75 bytes, width 4 leaves the
        // dots and one byte of the path.
        line += tail(folder, line.size() < 75 ? 75 - line.size() : 4);
        // '\r' only returns the cursor, so spaces must cover whatever a longer previous line left
        // beyond this one.
        err_ << '\r' << line << std::string(line.size() < shown_ ? shown_ - line.size() : 0, ' ') << std::flush;
        shown_ = line.size();
    }
    void clear() {
        // The final '\r' leaves the cursor at column 0 of a blank line, so the report starts
        // clean.
        if (shown_ != 0) err_ << '\r' << std::string(shown_, ' ') << '\r' << std::flush;
    }

private:
    uint64_t every_;
    std::ostream &err_;
    std::size_t shown_ = 0;
};

/* The three libraries among a folder's entries (a link to one counts: it
   is the file the application loads); false when one is missing. */
bool three_in(const std::vector<folders::Entry> &entries, Library (&library)[kCount]) {
    for (int i = 0; i < kCount; ++i) {
        // Only folders are excluded, so a link with the right name counts. Names are compared by
        // same_name, which ignores letter case on Windows.
        const auto e = std::find_if(entries.begin(), entries.end(), [&](const folders::Entry &f) {
            return f.kind != folders::Kind::Folder && folders::same_name(f.name, kLibraries[i].file());
        });
        // The folder is dropped at the first missing library, along with any names already stored.
        if (e == entries.end()) return false;
        // The folder's own spelling is kept, because it is the one used to read and print the
        // file.
        library[i].name = e->name;
    }
    return true;
}

void read_library(const std::string &folder, Library &l) {
    std::string bytes;
    // When the read fails, error holds the reason and every other field stays empty.
    if (!files::read(files::join(folder, l.name), bytes, l.error)) return;
    l.machine = install::machine_of(bytes);
    l.version = install::version_of(bytes);
    l.sha256 = sha256_hex(bytes);
    // An empty machine means the headers were not recognised. Version and hash may still be
    // filled, but print shows only the error.
    if (l.machine.empty()) l.error = "not a library file";
}

/* A package: its SHA256SUMS lists the three, and says whether they are the
   files it lists. */
bool package_kind(Found &f) {
    std::string text, error;
    std::map<std::string, std::string> sums;
    const std::string path = files::join(f.folder, kSumsFile);
    // A missing or unparsable sums file means this is not a package, and look_at falls back to an
    // application's folder.
    if (!files::read(path, text, error) || !install::parse_sums(text, sums, error))
        return false;
    std::string damaged;
    for (const Library &l : f.library) {
        const auto line =
            std::find_if(sums.begin(), sums.end(), [&](const auto &s) { return folders::same_name(s.first, l.name); });
        // Every library must be listed to count as a package. A library that could not be read has
        // an empty hash, so it is named as damaged.
        if (line == sums.end()) return false;
        if (line->second != l.sha256) damaged += cat(damaged.empty() ? "" : ", ", l.name);
    }
    f.kind = damaged.empty() ? "a package: its SHA256SUMS lists them, and they match it"
                             : cat("a package, damaged: ", damaged, " not as its SHA256SUMS lists");
    return true;
}

/* A backup folder of ufhost --install: its manifest.txt reads as one. */
bool backup_kind(Found &f) {
    std::string text, error, warning;
    install::Manifest m;
    const std::string path = files::join(f.folder, kManifestFile);
    if (!files::read(path, text, error) || !install::parse_manifest(text, m, error, warning)) return false;
    // restored.back() is the last entry in the manifest's list of put-backs.
    f.kind = cat("a backup of ufhost --install, made ", m.made, ", ", install::state_name(m.state),
                 m.restored.empty() ? "" : cat(", put back ", m.restored.back()));
    return true;
}

void look_at(const std::string &folder, const std::vector<folders::Entry> &entries, Search &s) {
    Found f;
    f.folder = folder;
    if (!three_in(entries, f.library)) return;
    for (Library &l : f.library) read_library(folder, l);
    // The backup test comes first, so a folder that has both a manifest and a sums file is
    // reported as a backup.
    if (!backup_kind(f) && !package_kind(f)) f.kind = "an application's folder";
    s.found.push_back(std::move(f));
}

/* Depth first, each folder's entries by name: the same tree is always
   listed in the same order.  Links are counted, never entered. */
void search(const FindOptions &o, Search &s, std::ostream &err) {
    Progress progress(o.progress, err);
    std::vector<std::string> pending{o.folder};
    std::vector<folders::Entry> entries;
    while (!pending.empty()) {
        const std::string folder = std::move(pending.back());
        pending.pop_back();
        std::string error;
        if (!folders::list(folder, entries, error)) {
            s.unreadable.push_back({folder, error});
            // When a listing fails midway, the entries read before the error are still searched.
            // The folder is then counted and also named as unreadable.
            if (entries.empty()) continue;  // else what could be read before the error
        }
        ++s.folders;
        look_at(folder, entries, s);
        progress.show(s, folder);
        // Subfolders are pushed in reverse name order, so the first name is popped first. That
        // keeps the walk depth first in name order.
        for (auto e = entries.rbegin(); e != entries.rend(); ++e) {
            if (e->kind == folders::Kind::Folder) pending.push_back(files::join(folder, e->name));
            // Links are only counted and never pushed, so neither a link nor a junction is ever
            // entered.
            s.links += e->kind == folders::Kind::Link ? 1 : 0;
        }
    }
    progress.clear();
}

/* ---- the report ---- */

std::string count(uint64_t n, const char *one, const char *many) { return cat(n, ' ', n == 1 ? one : many); }

void print(const FindOptions &o, const Search &s, std::ostream &out) {
    std::size_t width = 0;
    // Names are padded to the longest library file name. same_name only matches names of equal
    // length, so the columns line up.
    for (const LibraryFile &l : kLibraries) width = std::max(width, std::string(l.file()).size());
    for (const Found &f : s.found) {
        out << f.folder << "  (" << f.kind << ")\n";
        for (const Library &l : f.library) {
            out << "  " << l.name << std::string(width > l.name.size() ? width - l.name.size() : 0, ' ') << "  ";
            if (l.error.empty())
                out << "version " << (l.version.empty() ? "-" : l.version) << ", " << l.machine << "\n";
            else
                out << l.error << "\n";
        }
    }
    // For example: "2 folders hold sumlib, monlib and fxlib (1 folder searched, 0 links not
    // followed)."
    out << (s.found.empty() ? cat("No folder under ", o.folder, " holds")
                            : count(s.found.size(), "folder holds", "folders hold"))
        << " sumlib, monlib and fxlib (" << count(s.folders, "folder", "folders") << " searched, "
        << count(s.links, "link", "links") << " not followed).\n";
    if (!s.unreadable.empty()) out << "Not searched, as they could not be read:\n";
    for (const auto &[folder, why] : s.unreadable) out << "  " << folder << ": " << why << "\n";
}

}  // namespace

const char *find_usage() { return kUsage; }

int find_command(const std::vector<std::string> &args, std::ostream &out, std::ostream &err) {
    FindOptions o;
    std::string error;
    if (!read_find_options(args, o, error)) return usage_error(err, error);
    if (o.help) {
        out << kUsage;
        return 0;
    }
    Search s;
    search(o, s, err);
    print(o, s, out);
    out.flush();
    // The status is 1 when nothing was found, even if some folders could not be read.
    return s.found.empty() ? 1 : 0;
}

}  // namespace ufhost
