/*
 * Carries out --install, --rollback and --installed on a folder APP. Both commands that change APP
 * begin by locking it and reading its backups and the leftovers of earlier runs. An install checks
 * the package against SHA256SUMS, reads APP's libraries, refuses what should not be replaced and
 * compares each differing library. It then makes a backup folder with a manifest and replaces the
 * files. A rollback picks a backup, checks its files and replaces through the same carry_out path.
 * The manifest's state acts as a journal, so a later run can tell that a run was interrupted and
 * how to repair it.
 */
#include "tools/ufhost/install.h"

#include <algorithm>
#include <iterator>
#include <iostream>
#include <map>
#include <memory>
#include <ostream>
#include <sstream>

#include "tools/engine/engine.h"
#include "tools/options/options.h"
#include "tools/ufhost/compare.h"
#include "tools/ufhost/install_files.h"
#include "tools/ufhost/install_manifest.h"
#include "tools/ufhost/libraries.h"
#include "tools/ufhost/messages.h"
#include "tools/ufhost/platform.h"
#include "tools/ufhost/process.h"
#include "tools/ufhost/sha256.h"
#include "tools/ufhost/text.h"

namespace ufhost {
namespace {

using install::Kept;
using install::Manifest;
using install::Shape;
using install::State;

constexpr const char *kUsage =
    "  --install    replaces the three libraries in the folder APP with this package's,\n"
    "               keeping the old ones in APP\\uflibs-backup-YYYYMMDD-HHMMSS\n"
    "  --rollback   puts back the files of the newest backup not yet put back (or of\n"
    "               BACKUP, a backup folder's name); first of all it repairs a run\n"
    "               that was interrupted\n"
    "  --installed  lists APP's libraries, their versions and SHA-256, what they match,\n"
    "               and any run that was interrupted\n"
    "  --accept-differences  installs even when the comparison found differences\n"
    "  --quick      compares as ufhost --compare --quick does: a first look where\n"
    "               the whole comparison would take long (an old or emulated machine)\n"
    "  --package DIR  the unpacked package (default: the folder of ufhost itself)\n"
    "  Exit status: 0 done; 1 refused or undone, APP as it was; 2 bad usage;\n"
    "  3 APP is not as it was (the message gives the command that repairs it).\n";

// One slot per entry of kLibraries; the arrays below are indexed the same way.
constexpr int kCount = static_cast<int>(std::size(kLibraries));
constexpr const char *kLockFile = "uflibs.lock";

#if defined(_WIN32)
// Windows cannot rename over a DLL a program has loaded.
constexpr bool kHeldStops = true;
#else
// A program that has a library open keeps the file it opened: the rename
// only gives the name to the new one.
constexpr bool kHeldStops = false;
#endif

// Exit status 2, bad usage, comes from usage_error.
enum Status { kDone = 0, kRefused = 1, kBroken = 3 };

struct Args {
    std::string command, app, backup, package;
    bool accept = false, package_given = false, quick = false;
};

// A second command option, an unknown option or a missing --package value makes the parse fail.
// Plain operands are APP, and for --rollback at most one BACKUP after it.
bool parse(const std::vector<std::string> &args, Args &a, std::string &error) {
    tools::Options in(args);
    std::vector<std::string> plain;
    while (!in.done()) {
        if (in.take({"--install", "--rollback", "--installed"})) {
            if (!a.command.empty()) in.fail(cat(a.command, " and ", in.option(), " are two commands: give one"));
            a.command = in.option();
        } else if (in.take("--accept-differences")) {
            a.accept = true;
        } else if (in.take("--quick")) {
            a.quick = true;
        } else if (in.take("--package")) {
            a.package_given = in.text(a.package);
        } else if (in.at_option()) {
            in.unknown();
        } else {
            plain.push_back(in.operand());
        }
    }
    if (!in.ok()) {
        error = in.error();
        return false;
    }
    // Only --rollback takes a second operand.
    const std::size_t most = a.command == "--rollback" ? 2 : 1;
    if (plain.empty() || plain.size() > most)
        error = cat(a.command, plain.empty()               ? " needs the folder APP"
                               : a.command == "--rollback" ? " takes the folder APP and at most one BACKUP"
                                                           : " takes one folder APP");
    else if ((a.accept || a.quick) && a.command != "--install")
        error = cat(a.accept ? "--accept-differences" : "--quick", " goes with --install");
    if (!error.empty()) return false;
    a.app = plain[0];
    if (plain.size() == 2) a.backup = plain[1];
    // package_given is kept apart from package so that printed rollback commands repeat --package
    // only when the user gave it.
    if (a.package.empty()) a.package = files::own_folder();
    return true;
}

/* ---- what is said ---- */

/* A path as a command line the user may paste takes it. */
std::string quoted(const std::string &path) {
    // Quotes the path only when it holds a space or one of " &()^;,'", for example a path
    // containing "App Files".
    return path.find_first_of(" &()^;,'") == std::string::npos ? path : cat('"', path, '"');
}

// An empty backup gives "ufhost --rollback APP", with no space and no name after it.
std::string rollback_command(const Args &a, const std::string &backup) {
    return cat("ufhost --rollback ", quoted(a.app), backup.empty() ? "" : " ", backup,
               a.package_given ? " --package " : "", a.package_given ? quoted(a.package) : "");
}

int refuse(const Args &a, const std::string &why, std::ostream &err) {
    err << say(Msg::refused, {a.command, why, a.app});
    return kRefused;
}

/* ---- the package ---- */

struct Package {
    std::string folder;
    std::map<std::string, std::string> sums;
    std::string bytes[kCount], sha[kCount];
};

/* Every file SHA256SUMS lists, read once and checked; the libraries' bytes
   kept, so that what is installed is what was checked. */
bool read_package(const std::string &folder, Package &p, std::string &why) {
    p.folder = folder;
    std::string text;
    if (!files::read(files::join(folder, kSumsFile), text, why) || !install::parse_sums(text, p.sums, why)) {
        why = say(Msg::package_sums, {folder, why});
        return false;
    }
    for (const LibraryFile &l : kLibraries)
        if (p.sums.count(l.file()) == 0) {
            why = say(Msg::package_unlisted, {l.file()});
            return false;
        }
    // parse_sums fills a std::map, so each listed name is read once, in name order.
    for (const auto &[name, digest] : p.sums) {
        std::string place = name, bytes;
#if defined(_WIN32)
        // The sums file lists paths with '/', which Windows paths here need as '\'.
        std::replace(place.begin(), place.end(), '/', '\\');
#endif
        if (!files::read(files::join(folder, place), bytes, why)) {
            why = say(Msg::package_file, {name, why});
            return false;
        }
        if (sha256_hex(bytes) != digest) {
            why = say(Msg::package_mismatch, {name});
            return false;
        }
        // The checked bytes move into the library's slot, and these are the bytes later staged and
        // installed.
        for (int i = 0; i < kCount; ++i)
            if (name == kLibraries[i].file()) p.bytes[i] = std::move(bytes), p.sha[i] = digest;
    }
    return true;
}

/* ---- APP's libraries ---- */

struct Old {
    std::string path, bytes, sha;
    bool missing = false;
};

/* One library of APP, refused when it is a link or no regular file:
   replacing it would change another folder's file. */
bool read_library(const std::string &app, int i, Old &o, std::string &why) {
    o.path = files::join(app, kLibraries[i].file());
    const files::Info info = files::info(o.path);
    o.missing = info.kind == files::Kind::missing;
    if (o.missing) why = say(Msg::missing_library, {app, kLibraries[i].file()});
    else if (info.kind == files::Kind::link) why = say(Msg::is_link, {o.path});
    else if (info.kind != files::Kind::file) why = say(Msg::not_regular, {o.path});
    else if (info.links > 1) why = say(Msg::is_hard_link, {o.path});
    else if (!files::read(o.path, o.bytes, why)) why = say(Msg::unreadable, {o.path, why});
    if (!why.empty()) return false;
    o.sha = sha256_hex(o.bytes);
    return true;
}

/* ---- backups, and what the folder says of earlier runs ---- */

struct Backup {
    std::string name, folder;
    Manifest manifest;
};

struct Folder {
    std::vector<Backup> backups;         // oldest first
    std::vector<std::string> leftovers;  // what an interrupted run left, by name
    int unfinished = -1;                 // the backup of an interrupted run
};

// Orders by manifest sequence, and by folder name when two sequences are equal.
bool older(const Backup &a, const Backup &b) {
    return a.manifest.sequence != b.manifest.sequence ? a.manifest.sequence < b.manifest.sequence : a.name < b.name;
}

bool ends_with(const std::string &s, std::string_view end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

/* A backup folder with its manifest; a manifest that cannot be read is
   named in a warning, never skipped in silence. */
bool read_backup_folder(const std::string &app, const std::string &name, Backup &b, std::ostream &err) {
    b = {name, files::join(app, name), {}};
    const std::string path = files::join(b.folder, kManifestFile);
    std::string text, why, warning;
    if (!files::read(path, text, why) || !install::parse_manifest(text, b.manifest, why, warning)) {
        err << say(Msg::manifest_unreadable, {name, path, why});
        return false;
    }
    if (!warning.empty()) err << say(Msg::manifest_odd_line, {path, warning});
    return true;
}

// Any name ending in kTemporary counts as a leftover, whether file or folder. A backup-named
// folder whose manifest cannot be read is warned about and left out of backups. After the sort,
// unfinished is the newest unfinished backup.
bool look_at(const std::string &app, Folder &f, std::ostream &err, std::string &why) {
    std::vector<std::string> names;
    if (!files::names_in(app, names, why)) return false;
    for (const std::string &name : names) {
        if (ends_with(name, files::kTemporary)) f.leftovers.push_back(name);
        Backup b;
        if (install::is_backup_name(name) && files::info(files::join(app, name)).kind == files::Kind::folder &&
            read_backup_folder(app, name, b, err))
            f.backups.push_back(std::move(b));
    }
    std::sort(f.backups.begin(), f.backups.end(), older);
    for (std::size_t i = 0; i < f.backups.size(); ++i)
        if (install::unfinished(f.backups[i].manifest.state)) f.unfinished = static_cast<int>(i);
    return true;
}

/* What a file of APP is, by its SHA-256: the package's, a backup's old
   file or a new one it replaced; empty when none. */
std::string known_as(int i, const std::string &sha, const std::map<std::string, std::string> &sums,
                     const std::vector<Backup> &backups) {
    std::string what;
    const auto ours = sums.find(kLibraries[i].file());
    if (ours != sums.end() && ours->second == sha) what = "the package's";
    for (const Backup &b : backups)
        for (const Kept &k : b.manifest.files)
            if (k.name == kLibraries[i].file() && (k.sha256 == sha || k.new_sha256 == sha))
                what += cat(what.empty() ? "" : ", ", k.sha256 == sha ? "kept in " : "installed by ", b.name);
    return what;
}

/* A folder of ufhost's own (a backup, the staged package) and the files
   in it; every one tried, false and the first reason when any stays. */
bool remove_whole_folder(const std::string &folder, std::string &why) {
    std::vector<std::string> names;
    if (!files::names_in(folder, names, why)) return false;
    std::string first;
    for (const std::string &n : names)
        if (!files::remove_file(files::join(folder, n), why) && first.empty()) first = why;
    if (!files::remove_folder(folder, why) && first.empty()) first = why;
    why = first;
    return first.empty();
}

/* Removes what an interrupted run left: temporary copies beside the
   libraries, a backup folder never finished. */
bool remove_leftovers(const std::string &app, const Folder &f, std::string &why) {
    for (const std::string &name : f.leftovers) {
        const std::string path = files::join(app, name);
        const bool removed = files::info(path).kind == files::Kind::folder ? remove_whole_folder(path, why)
                                                                            : files::remove_file(path, why);
        if (!removed) return false;
    }
    return true;
}

/* ---- the start of every command that changes APP ---- */

/* APP locked for this run, and what earlier runs left there read. */
bool begin(const Args &a, files::Lock &lock, Folder &f, std::ostream &err, std::string &why) {
    if (files::info(a.app).kind != files::Kind::folder) {
        why = say(Msg::no_folder, {a.app});
        return false;
    }
    const std::string who = cat("ufhost ", a.command, ", process ", files::process_id(), ", since ", files::now());
    const std::string path = files::join(a.app, kLockFile);
    if (!lock.take(path, who, why)) {
        if (const std::string holder = files::lock_holder(path); !holder.empty()) why = say(Msg::locked, {a.app, holder});
        return false;
    }
    return look_at(a.app, f, err, why);
}

/* ---- loading the new copies, in a process of their own ---- */

bool loads(const std::vector<std::string> &paths, std::string &error) {
    std::vector<std::string> arguments{"--install-load-check"};
    arguments.insert(arguments.end(), paths.begin(), paths.end());
    std::unique_ptr<Child> child = Child::start(arguments, error);
    if (child == nullptr) return false;
    std::string answer;
    char buffer[512];
    while (const std::size_t n = child->read(buffer, sizeof buffer)) answer.append(buffer, n);
    const Ending e = child->wait();
    if (e.clean && answer == "ok") return true;
    // With no answer, the message tells how the child process ended.
    error = answer.empty() ? cat("loading it, the process ", e.how) : answer;
    return false;
}

/* ---- replacing files: the one course of an install and a rollback ---- */

/* One library to replace: written beside it first, then renamed over it. */
struct Change {
    // An empty sha_before means the library was missing, which only a rollback allows. bytes and
    // undo_bytes view strings held by the caller's Package, Old or kept arrays, which must outlive
    // the change.
    int i;
    std::string path, temporary;
    std::string_view bytes;      // what it becomes
    std::string sha_before, sha_after;
    std::string_view undo_bytes;  // what it was, for an install to put back
};

enum class Outcome { done, untouched, undone, broken };

bool write_manifest(Backup &b, State state, std::string &why) {
    b.manifest.state = state;
    return files::write_whole(files::join(b.folder, kManifestFile), install::manifest_text(b.manifest), why);
}

// Failures are ignored: this only tidies up after a refusal or a failure.
void remove_temporaries(const std::vector<Change> &changes) {
    std::string ignored;
    for (const Change &c : changes)
        if (files::info(c.temporary).kind != files::Kind::missing) files::remove_file(c.temporary, ignored);
}

/* Each new file whole beside its library, flushed and read back. */
bool write_temporaries(const std::vector<Change> &changes, bool load_check, std::string &why) {
    files::step("temporaries");
    std::vector<std::string> paths;
    for (const Change &c : changes) {
        std::string back;
        if (files::info(c.temporary).kind != files::Kind::missing && !files::remove_file(c.temporary, why))
            return false;
        if (!files::write_new(c.temporary, c.bytes, why) || !files::read(c.temporary, back, why)) return false;
        if (sha256_hex(back) != c.sha_after) {
            why = say(Msg::copy_failed, {c.temporary});
            return false;
        }
        paths.push_back(c.temporary);
    }
    files::step("load check");
    if (load_check && !loads(paths, why)) {
        why = say(Msg::load_failed, {changes.size() == 1 ? changes[0].path : "a new library", why});
        return false;
    }
    return true;
}

/* At the moment of change, each old file must still be what was compared
   and kept, and no running program may hold it. */
bool still_as_read(const std::vector<Change> &changes, std::string &why) {
    files::step("check again");
    for (const Change &c : changes) {
        std::string bytes;
        const files::Info info = files::info(c.path);
        if (c.sha_before.empty() ? info.kind != files::Kind::missing
                                 : info.kind != files::Kind::file || info.links > 1 ||
                                       !files::read(c.path, bytes, why) || sha256_hex(bytes) != c.sha_before) {
            why = say(Msg::changed_meanwhile, {c.path});
            return false;
        }
        std::string ignored;
        if (kHeldStops && info.kind == files::Kind::file && files::held(c.path, ignored) == files::Held::yes) {
            why = say(Msg::held, {c.path});
            return false;
        }
    }
    return true;
}

// All renames happen before any verification; a failure after the first rename leaves some
// libraries new and others old, which carry_out then handles.
bool rename_all(const std::vector<Change> &changes, std::string &why) {
    files::step("rename");
    for (const Change &c : changes)
        if (!files::replace(c.temporary, c.path, why)) return false;
    files::step("verify");
    for (const Change &c : changes) {
        std::string bytes;
        if (!files::read(c.path, bytes, why)) return false;
        if (sha256_hex(bytes) != c.sha_after) {
            why = say(Msg::copy_failed, {c.path});
            return false;
        }
    }
    return true;
}

/* After a failure part way: the old bytes back in every library that
   changed, each whole old or whole new at every instant. */
bool put_back(const std::vector<Change> &changes, std::string &why) {
    files::step("put back");
    for (const Change &c : changes) {
        std::string bytes;
        if (files::read(c.path, bytes, why) && sha256_hex(bytes) == c.sha_before) continue;
        if (!files::write_whole(c.path, c.undo_bytes, why) || !files::read(c.path, bytes, why)) return false;
        if (sha256_hex(bytes) != c.sha_before) return false;
    }
    return true;
}

/* The journal says `during` from just before the first rename until every
   library is renamed and read back, then `after`.  An install loads each
   new library first, and undoes a failure part way; a rollback leaves it
   to be run again. */
Outcome carry_out(std::vector<Change> &changes, Backup &b, State during, State after, bool install,
                  std::string &why) {
    if (!write_temporaries(changes, install, why) || !still_as_read(changes, why)) {
        remove_temporaries(changes);
        return Outcome::untouched;
    }
    files::step("journal");
    if (!write_manifest(b, during, why)) {
        remove_temporaries(changes);
        return Outcome::untouched;
    }
    if (rename_all(changes, why)) {
        files::step("journal done");
        if (write_manifest(b, after, why)) return Outcome::done;
    }
    remove_temporaries(changes);
    std::string more;
    // more collects the reason from putting back or journalling, and is appended only when one of
    // those failed.
    if (!install || !put_back(changes, more) || !write_manifest(b, State::undone, more)) {
        if (!more.empty()) why = cat(why, "; then ", more);
        return Outcome::broken;
    }
    return Outcome::undone;
}

// untouched and undone both leave APP as it was and return kRefused. broken returns kBroken with
// the command that repairs it.
int report_outcome(Outcome o, const Args &a, const Backup &b, const std::string &why, std::ostream &err) {
    if (o == Outcome::untouched) return refuse(a, why, err);
    if (o == Outcome::undone) {
        err << say(Msg::undone, {why, a.app});
        return kRefused;
    }
    err << say(Msg::broken, {why, a.app, b.name, rollback_command(a, b.name)});
    return kBroken;
}

/* ---- --install ---- */

/* The refusals before anything is compared: what a shop would regret. */
bool may_install(const Args &a, const Old (&old)[kCount], const Package &p, std::ostream &out, std::string &why) {
    bool same = true;
    for (int i = 0; i < kCount; ++i) {
        const std::string machine = install::machine_of(p.bytes[i]);
        const Shape shape = install::shape_of(old[i].bytes);
        if (shape != Shape::library) why = say(Msg::not_a_library, {old[i].path, install::shape_name(shape)});
        else if (install::machine_of(old[i].bytes) != machine)
            why = say(Msg::other_machine, {old[i].path, install::machine_of(old[i].bytes), machine});
        if (!why.empty()) return false;
        same = same && old[i].sha == p.sha[i];
    }
    if (same) why = say(Msg::same_already, {a.app});
    if (same || !files::may_write(a.app, why)) return false;
    for (const Old &o : old) {
        std::string reason;
        const files::Held held = files::held(o.path, reason);
        if (held == files::Held::yes && kHeldStops) {
            why = say(Msg::held, {o.path});
            return false;
        }
        if (held == files::Held::yes) out << say(Msg::held_note, {o.path});
        if (held == files::Held::unknown) out << say(Msg::held_unknown, {o.path, reason});
    }
    return true;
}

/* What the install shows of a comparison: its calls, each export or row
   that differed, its verdict. */
std::string summary_of(const Comparison &c) {
    std::string s = say(Msg::compared_calls, {std::to_string(c.tally.calls), std::to_string(c.tally.differences),
                                              std::to_string(c.totals.crashes)});
    for (const auto &[name, count] : c.tally.by_name)
        if (count.differences != 0)
            s += say(Msg::compared_export, {name, std::to_string(count.differences), std::to_string(count.calls)});
    return cat(s, "    ", verdict(c.tally.differences, c.totals), "\n");
}

// differs and report are filled only for libraries whose digest differs from the package's; a
// report left empty is not copied into the backup.
struct Staged {
    std::string folder, path[kCount], report[kCount];
    bool differs[kCount] = {};
};

/* The package's libraries as read and checked, on disk for the
   comparison's sides. */
bool stage(const Package &p, Staged &s, std::string &why) {
    if (!files::new_temporary_folder("uflibs-package-", s.folder, why)) return false;
    for (int i = 0; i < kCount; ++i) {
        s.path[i] = files::join(s.folder, kLibraries[i].file());
        if (!files::write_new(s.path[i], p.bytes[i], why)) return false;
    }
    return true;
}

void unstage(const Staged &s) {
    std::string ignored;
    if (!s.folder.empty()) remove_whole_folder(s.folder, ignored);
}

/* Each old library that differs from the package's, against it, as
   --compare does with its defaults.  True when nothing differed. */
bool compare_all(const Args &a, const Old (&old)[kCount], const Package &p, Staged &s, std::ostream &out) {
    out << say(Msg::comparing);
    bool same = true;
    for (int i = 0; i < kCount; ++i) {
        if (old[i].sha == p.sha[i]) {
            out << say(Msg::compared_same, {kLibraries[i].file(), "the same file, byte for byte"});
            continue;
        }
        CompareOptions o;
        o.old_file = old[i].path;
        o.new_file = s.path[i];
        o.library = kLibraries[i].name;
        o.quick = a.quick;
        if (a.quick) o.cases = kQuickCases;
        std::ostringstream report, errors;
        const Comparison c = compare(o, errors);
        print_report(c, report);
        s.report[i] = report.str() + errors.str();
        s.differs[i] = c.status != 0;
        if (c.status == 0) out << say(Msg::compared_same, {kLibraries[i].file(), "no difference"});
        else if (c.catalogue == nullptr || c.status == 2) out << say(Msg::compared_differ, {kLibraries[i].file(), s.report[i]});
        else out << say(Msg::compared_differ, {kLibraries[i].file(), summary_of(c)});
        same = same && c.status == 0;
    }
    return same;
}

/* The full reports of a refused install, outside APP, with the commands
   that show them again. */
void keep_reports(const Old (&old)[kCount], const Staged &s, const Args &a, std::ostream &err) {
    std::string commands, folder, why;
    for (int i = 0; i < kCount; ++i)
        commands += cat("  ufhost --compare ", quoted(old[i].path), " ",
                        quoted(files::join(a.package, kLibraries[i].file())), "\n");
    bool kept = files::new_temporary_folder("uflibs-reports-", folder, why);
    for (int i = 0; kept && i < kCount; ++i)
        if (!s.report[i].empty())
            kept = files::write_new(files::join(folder, cat("compare-", kLibraries[i].file(), ".txt")), s.report[i], why);
    err << (kept ? say(Msg::reports_kept, {folder, commands}) : say(Msg::reports_not_kept, {why, commands}));
}

// Backups are sorted by sequence, so back() holds the largest: sequences 1, 2 and 5 give 6.
long next_sequence(const Folder &f) { return f.backups.empty() ? 1 : f.backups.back().manifest.sequence + 1; }

/* "YYYYMMDD-HHMMSS" of now(). */
std::string stamp() {
    std::string s;
    for (const char c : files::now())
        if (c >= '0' && c <= '9') s += c;
        else if (c == ' ') s += '-';
    return s;
}

/* The backup folder, made whole under a temporary name and then renamed:
   a backup folder by its own name always holds every file it lists. */
bool make_backup(const Args &a, const Folder &f, const Old (&old)[kCount], const Package &p, const Staged &s,
                 Backup &b, std::string &why) {
    const std::string when = stamp();
    for (int n = 1; b.name.empty() && n < 100; ++n) {
        const std::string name = install::backup_name(when, n), folder = files::join(a.app, name);
        if (files::info(folder).kind == files::Kind::missing &&
            files::info(folder + files::kTemporary).kind == files::Kind::missing)
            b.name = name, b.folder = folder;
    }
    if (b.name.empty()) return (why = "too many backups made in this second; try again"), false;
    Manifest &m = b.manifest;
    m = {next_sequence(f), State::preparing, files::now(), a.app, p.folder, {}, {}, {}};
    const std::string building = b.folder + files::kTemporary;
    if (!files::make_folder(building, why)) return false;
    for (int i = 0; i < kCount; ++i) {
        const char *file = kLibraries[i].file();
        m.files.push_back({file, old[i].sha, install::version_of(old[i].bytes), old[i].bytes.size(), p.sha[i]});
        std::string back;
        const std::string kept = files::join(building, file);
        if (!files::write_new(kept, old[i].bytes, why) || !files::read(kept, back, why)) return false;
        if (sha256_hex(back) != old[i].sha) return (why = say(Msg::copy_failed, {kept})), false;
        if (s.report[i].empty()) continue;
        m.reports.push_back(cat("compare-", file, ".txt"));
        if (!files::write_new(files::join(building, m.reports.back()), s.report[i], why)) return false;
    }
    return files::write_new(files::join(building, kManifestFile), install::manifest_text(m), why) &&
           files::rename_folder(building, b.folder, why);
}

/* A backup folder that never was used, and everything in it. */
void remove_backup(const std::string &folder) {
    std::string ignored;
    remove_whole_folder(folder, ignored);
}

// Callers ensure that either a backup is unfinished or leftovers is not empty, because front()
// needs at least one leftover.
std::string interrupted(const Args &a, const Folder &f) {
    if (f.unfinished < 0)
        return say(Msg::leftovers_note, {files::join(a.app, f.leftovers.front()), rollback_command(a, "")});
    const Backup &b = f.backups[static_cast<std::size_t>(f.unfinished)];
    return say(Msg::interrupted, {a.app, b.name, install::state_name(b.manifest.state), rollback_command(a, b.name)});
}

// The order matters. The lock and the check for an interrupted run come first, then the package
// and APP's libraries, the refusals, staging and comparison, the backup, and last the replacement
// of the libraries that differ.
int install_into(const Args &a, std::ostream &out, std::ostream &err) {
    files::Lock lock;
    Folder f;
    Package p;
    Old old[kCount];
    std::string why;
    if (!begin(a, lock, f, err, why)) return refuse(a, why, err);
    // An earlier run that was cut short must be repaired by --rollback first; kBroken, because APP
    // is not as a finished run leaves it.
    if (f.unfinished >= 0 || !f.leftovers.empty()) {
        err << "ufhost: --install refused: " << interrupted(a, f) << "\n";
        return kBroken;
    }
    if (!read_package(a.package, p, why)) return refuse(a, why, err);
    for (int i = 0; i < kCount; ++i)
        if (!read_library(a.app, i, old[i], why)) return refuse(a, why, err);
    if (!may_install(a, old, p, out, why)) return refuse(a, why, err);
    out << say(Msg::installing, {p.folder, a.app});
    Staged s;
    const bool staged = stage(p, s, why);
    const bool same = staged && compare_all(a, old, p, s, out);
    files::step("compared");
    if (!staged || (!same && !a.accept)) {
        unstage(s);
        if (!staged) return refuse(a, why, err);
        refuse(a, say(Msg::differences, {a.app}), err);
        keep_reports(old, s, a, err);
        return kRefused;
    }
    Backup b;
    files::step("backup");
    const bool kept = make_backup(a, f, old, p, s, b, why);
    // The staged files are no longer needed once the backup holds the reports, whether or not the
    // backup succeeded.
    unstage(s);
    if (!kept) {
        remove_backup(b.folder + files::kTemporary);
        return refuse(a, why, err);
    }
    out << say(Msg::backup_kept, {b.folder});
    std::vector<Change> changes;
    // Only libraries whose digest differs from the package's are replaced.
    for (int i = 0; i < kCount; ++i)
        if (old[i].sha != p.sha[i])
            changes.push_back({i, old[i].path, old[i].path + files::kTemporary, p.bytes[i], old[i].sha, p.sha[i],
                               old[i].bytes});
    const Outcome o = carry_out(changes, b, State::replacing, State::installed, true, why);
    if (o == Outcome::untouched) remove_backup(b.folder);  // APP as it was: nothing to keep
    if (o != Outcome::done) return report_outcome(o, a, b, why, err);
    out << say(Msg::replaced) << say(Msg::installed, {rollback_command(a, "")});
    return kDone;
}

/* ---- --rollback ---- */

/* The package's SHA256SUMS when it has one, to tell its files. */
std::map<std::string, std::string> package_sums(const std::string &package) {
    std::map<std::string, std::string> sums;
    std::string text, error;
    if (files::read(files::join(package, kSumsFile), text, error)) install::parse_sums(text, sums, error);
    return sums;
}

/* The run that was interrupted, else the one named, else the newest
   installed and not put back. */
bool choose_backup(const Args &a, const Folder &f, int &chosen, std::string &why) {
    chosen = f.unfinished;
    if (chosen >= 0) {
        const Backup &b = f.backups[static_cast<std::size_t>(chosen)];
        if (a.backup.empty() || a.backup == b.name) return true;
        why = interrupted(a, f);
        return false;
    }
    for (int i = static_cast<int>(f.backups.size()) - 1; i >= 0 && chosen < 0; --i) {
        const Backup &b = f.backups[static_cast<std::size_t>(i)];
        if (a.backup.empty() ? b.manifest.state == State::installed : a.backup == b.name || a.backup == b.folder)
            chosen = i;
    }
    if (chosen >= 0) return true;
    if (!a.backup.empty()) why = say(Msg::no_such_backup, {a.app, a.backup});
    else if (f.backups.empty()) why = say(Msg::no_backup, {a.app});
    else why = say(Msg::all_restored, {a.app});
    return false;
}

/* The backup's files, each checked against its manifest. */
bool read_kept(const Backup &b, std::string (&bytes)[kCount], std::string &why) {
    for (int i = 0; i < kCount; ++i) {
        const auto k = std::find_if(b.manifest.files.begin(), b.manifest.files.end(),
                                    [&](const Kept &kept) { return kept.name == kLibraries[i].file(); });
        if (k == b.manifest.files.end())
            why = say(Msg::backup_lost_file, {b.name, kLibraries[i].file(), "its manifest does not list it"});
        else if (!files::read(files::join(b.folder, kLibraries[i].file()), bytes[i], why))
            why = say(Msg::backup_lost_file, {b.name, kLibraries[i].file(), why});
        else if (bytes[i].size() != k->size || sha256_hex(bytes[i]) != k->sha256)
            why = say(Msg::backup_damaged, {kLibraries[i].file()});
        if (!why.empty()) return false;
    }
    return true;
}

/* What a rollback replaces: every library of APP that is not the backup's
   already.  One that is not a library (empty, cut short) is replaceable;
   one that is must be found again elsewhere, for none to be lost. */
bool changes_for(const Args &a, const Folder &f, const std::string (&kept)[kCount],
                 Old (&now)[kCount], std::vector<Change> &changes, std::string &why) {
    const std::map<std::string, std::string> sums = package_sums(a.package);
    for (int i = 0; i < kCount; ++i) {
        Old &o = now[i];
        // A missing library is not a refusal here, so why is cleared before going on.
        if (!read_library(a.app, i, o, why) && !o.missing) return false;
        why.clear();
        const std::string sha = sha256_hex(kept[i]);
        if (!o.missing && o.sha == sha) continue;
        if (!o.missing && install::shape_of(o.bytes) == Shape::library && known_as(i, o.sha, sums, f.backups).empty()) {
            why = say(Msg::would_be_lost, {o.path});
            return false;
        }
        changes.push_back({i, o.path, o.path + files::kTemporary, kept[i], o.sha, sha, {}});
    }
    return true;
}

// With only leftovers and no unfinished backup, a rollback without BACKUP just removes them and
// stops.
int roll_back(const Args &a, std::ostream &out, std::ostream &err) {
    files::Lock lock;
    Folder f;
    int chosen = -1;
    std::string why, kept[kCount];
    if (!begin(a, lock, f, err, why)) return refuse(a, why, err);
    if (f.unfinished < 0 && !f.leftovers.empty() && a.backup.empty()) {
        if (!remove_leftovers(a.app, f, why)) return refuse(a, why, err);
        out << say(Msg::leftovers_removed);
        return kDone;
    }
    if (!choose_backup(a, f, chosen, why)) return refuse(a, why, err);
    Backup &b = f.backups[static_cast<std::size_t>(chosen)];
    const bool repair = install::unfinished(b.manifest.state);
    Old now[kCount];
    std::vector<Change> changes;
    if (!read_kept(b, kept, why) || !changes_for(a, f, kept, now, changes, why)) return refuse(a, why, err);
    // A repair goes on even with nothing to replace, so that its journal reaches a final state.
    if (changes.empty() && !repair) return refuse(a, say(Msg::already_backup, {a.app, b.name}), err);
    if (!files::may_write(a.app, why)) return refuse(a, why, err);
    out << say(Msg::rolling_back, {b.folder, b.manifest.made});
    // An install cut short is undone; an installed backup, or a rollback
    // cut short, is restored.
    const State s = b.manifest.state;
    const State after = s == State::preparing || s == State::replacing ? State::undone : State::restored;
    if (after == State::restored) b.manifest.restored.push_back(files::now());
    // While an install is undone its journal keeps saying so, should this
    // run be cut short too.
    const State during = after == State::undone ? State::replacing : State::rolling_back;
    const Outcome o = carry_out(changes, b, during, after, false, why);
    if (o != Outcome::done) return report_outcome(o, a, b, why, err);
    // Failing to remove the leftovers is reported on err, but the rollback still ends with kDone.
    if (!remove_leftovers(a.app, f, why)) err << "ufhost: " << why << "\n";
    std::string list;
    for (const Kept &k : b.manifest.files) list += cat(" ", k.name, " ", k.version.empty() ? "-" : k.version);
    out << say(Msg::restored, {b.name, list});
    return kDone;
}

/* ---- --installed ---- */

/* One library as --installed shows it; false when it is not whole. */
bool show_library(const Args &a, int i, const std::map<std::string, std::string> &sums, const Folder &f,
                  std::ostream &out) {
    Old o;
    std::string why;
    if (!read_library(a.app, i, o, why)) {
        out << (o.missing ? say(Msg::listing_missing, {kLibraries[i].file()}) : cat("  ", why, "\n"));
        return false;
    }
    const Shape shape = install::shape_of(o.bytes);
    const std::string known = known_as(i, o.sha, sums, f.backups), version = install::version_of(o.bytes);
    out << say(Msg::listing_file,
               {kLibraries[i].file(), version.empty() ? "-" : version, std::to_string(o.bytes.size()),
                shape == Shape::library ? install::machine_of(o.bytes) : install::shape_name(shape), o.sha,
                known.empty() ? "neither the package's nor kept in a backup" : known});
    return shape == Shape::library;
}

// Reads APP without taking the lock and only reports who holds it. The exit status is kBroken when
// any library is not whole or a run was interrupted.
int list_installed(const Args &a, std::ostream &out, std::ostream &err) {
    Folder f;
    std::string why;
    if (files::info(a.app).kind != files::Kind::folder) return refuse(a, say(Msg::no_folder, {a.app}), err);
    if (!look_at(a.app, f, err, why)) return refuse(a, why, err);
    const std::map<std::string, std::string> sums = package_sums(a.package);
    if (const std::string who = files::lock_holder(files::join(a.app, kLockFile)); !who.empty())
        out << say(Msg::listing_lock, {who});
    out << say(Msg::listing, {a.app});
    bool whole = true;
    for (int i = 0; i < kCount; ++i) whole = show_library(a, i, sums, f, out) && whole;
    out << say(Msg::listing_package, {a.package, sums.empty() ? " (no SHA256SUMS: not a package)" : ""});
    out << say(f.backups.empty() ? Msg::listing_no_backups : Msg::listing_backups);
    for (const Backup &b : f.backups) {
        std::string state = install::state_name(b.manifest.state);
        if (!b.manifest.restored.empty()) state += cat(", put back ", b.manifest.restored.back());
        out << say(Msg::listing_backup, {b.name, b.manifest.made, state});
    }
    if (f.unfinished >= 0 || !f.leftovers.empty()) {
        const Backup *b = f.unfinished >= 0 ? &f.backups[static_cast<std::size_t>(f.unfinished)] : nullptr;
        out << (b != nullptr ? say(Msg::interrupted_note, {b->name, install::state_name(b->manifest.state),
                                                           rollback_command(a, b->name)})
                             : say(Msg::leftovers_note,
                                   {files::join(a.app, f.leftovers.front()), rollback_command(a, "")}));
        whole = false;
    }
    return whole ? kDone : kBroken;
}

}  // namespace

// Expects the arguments to end with "--pipe P --board B", so args[1] up to args[n - 5] are the
// library paths and n < 6 means no path. Each library is opened and destroyed in turn, stopping at
// the first error, which goes to the parent with the path in front.
int install_load_side(const std::vector<std::string> &args) {
    ParentLink link;
    const std::size_t n = args.size();
    if (n < 6 || args[n - 4] != "--pipe" || args[n - 2] != "--board" || !link.open(args[n - 3], args[n - 1])) {
        std::cerr << "ufhost: --install-load-check is started by --install, not by hand\n";
        return 2;
    }
    prepare_child_for_crashes();
    std::string error;
    for (std::size_t i = 1; error.empty() && i + 4 < n; ++i) {
        const std::string path = loadable_path(args[i], error);
        std::unique_ptr<ufengine::Library> library = path.empty() ? nullptr : ufengine::Library::open(path, error);
        library.reset();  // UFTerminate, and unloaded
        if (!error.empty()) error = cat(args[i], ": ", error);
    }
    link.write(error.empty() ? "ok" : error);
    return error.empty() ? 0 : 2;
}

const char *install_usage() { return kUsage; }

// Any command but --install and --rollback lists the installed libraries.
int install_command(const std::vector<std::string> &args, std::ostream &out, std::ostream &err) {
    Args a;
    std::string error;
    if (!parse(args, a, error)) return usage_error(err, error);
    if (a.command == "--install") return install_into(a, out, err);
    if (a.command == "--rollback") return roll_back(a, out, err);
    return list_installed(a, out, err);
}

}  // namespace ufhost
