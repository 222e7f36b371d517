#include "tools/ufhost/install.h"

#include <algorithm>
#include <cstdlib>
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
#include "tools/ufhost/platform.h"
#include "tools/ufhost/process.h"
#include "tools/ufhost/sha256.h"
#include "tools/ufhost/text.h"

namespace ufhost {
namespace {

using install::Kept;
using install::Manifest;

constexpr const char *kUsage =
    "usage: ufhost --install APP [--accept-differences] [--package DIR]\n"
    "       ufhost --rollback APP [BACKUP] [--package DIR]\n"
    "       ufhost --installed APP [--package DIR]\n"
    "  --install    replaces the three libraries in the folder APP with this package's,\n"
    "               keeping the old ones in APP\\uflibs-backup-YYYYMMDD-HHMMSS\n"
    "  --rollback   puts back the files of the newest backup not yet put back (or of\n"
    "               BACKUP, a backup folder's name)\n"
    "  --installed  lists APP's libraries, their versions and SHA-256, and what they match\n"
    "  --accept-differences  installs even when the comparison found differences\n"
    "  --package DIR  the unpacked package (default: the folder of ufhost itself)\n"
    "  Exit status: 0 done, 1 refused (nothing changed) or rolled back, 2 bad usage.\n";

constexpr int kCount = 3;
constexpr const char *kLibrary[kCount] = {"sumlib", "monlib", "fxlib"};
#if defined(_WIN32)
constexpr const char *kFile[kCount] = {"sumlib.dll", "monlib.dll", "fxlib.dll"};
#else
constexpr const char *kFile[kCount] = {"libsumlib.so", "libmonlib.so", "libfxlib.so"};
#endif
constexpr const char *kBackupPrefix = "uflibs-backup-";
constexpr const char *kManifestFile = "manifest.txt";
constexpr const char *kSumsFile = "SHA256SUMS";

struct Args {
    std::string command, app, backup, package;
    bool accept = false;
};

bool parse(const std::vector<std::string> &args, Args &a, std::string &error) {
    tools::Options in(args);
    std::vector<std::string> plain;
    while (!in.done()) {
        if (in.take({"--install", "--rollback", "--installed"})) {
            if (!a.command.empty()) in.fail(cat(a.command, " and ", in.option(), " are two commands: give one"));
            a.command = in.option();
        } else if (in.take("--accept-differences")) {
            a.accept = true;
        } else if (in.take("--package")) {
            in.text(a.package);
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
    const std::size_t most = a.command == "--rollback" ? 2 : 1;
    if (plain.empty() || plain.size() > most)
        error = cat(a.command, plain.empty()               ? " needs the folder APP"
                               : a.command == "--rollback" ? " takes the folder APP and at most one BACKUP"
                                                           : " takes one folder APP");
    else if (a.accept && a.command != "--install")
        error = "--accept-differences goes with --install";
    if (!error.empty()) return false;
    a.app = plain[0];
    if (plain.size() == 2) a.backup = plain[1];
    if (a.package.empty()) a.package = files::own_folder();
    return true;
}

/* ---- failures injected by the tests ---- */

/* UFHOST_TEST_FAIL="STEP N" (STEP: backup, copy, hash or load) makes the
   Nth such step of this run fail, so the tests can see every old file put
   back after a failure at each place.  Only the tests set it. */
bool injected(const std::string &step) {
    static std::map<std::string, int> done;
    static const char *const wanted = std::getenv("UFHOST_TEST_FAIL");
    const int n = ++done[step];
    return wanted != nullptr && std::string(wanted) == cat(step, ' ', n);
}

/* ---- the package and APP ---- */

struct Files {
    std::string folder, path[kCount], bytes[kCount], sha[kCount];
};

/* Reads the three libraries of a folder; false and why when one is
   missing. */
bool read_three(const std::string &folder, Files &f, std::string &error) {
    f.folder = folder;
    if (!files::is_folder(folder)) {
        error = cat("no folder ", folder);
        return false;
    }
    for (int i = 0; i < kCount; ++i) {
        f.path[i] = files::join(folder, kFile[i]);
        if (!files::is_file(f.path[i])) {
            error = cat(folder, " has no ", kFile[i]);
            return false;
        }
        if (!files::read(f.path[i], f.bytes[i], error)) return false;
        f.sha[i] = sha256_hex(f.bytes[i]);
    }
    return true;
}

/* The package's SHA256SUMS, and each file it lists checked against it;
   false and why when the package is damaged or incomplete. */
bool check_package(const Files &p, std::map<std::string, std::string> &sums, std::string &error) {
    std::string text;
    const std::string path = files::join(p.folder, kSumsFile);
    if (!files::is_file(path) || !files::read(path, text, error) || !install::parse_sums(text, sums, error)) {
        error = cat("the package ", p.folder, " has no readable ", kSumsFile, error.empty() ? "" : ": ", error,
                    " (run ufhost from the unpacked package folder, or name it with --package)");
        return false;
    }
    for (int i = 0; i < kCount; ++i)
        if (sums.count(kFile[i]) == 0) error = cat("the package's ", kSumsFile, " does not list ", kFile[i]);
    for (const auto &[name, digest] : sums) {
        std::string bytes;
        std::string place = name;
#if defined(_WIN32)
        std::replace(place.begin(), place.end(), '/', '\\');
#endif
        if (error.empty() && !files::read(files::join(p.folder, place), bytes, error))
            error = cat("the package's file ", name, " is missing or unreadable");
        else if (error.empty() && sha256_hex(bytes) != digest)
            error = cat("the package's file ", name, " does not match its line in ", kSumsFile,
                        ": the package is damaged; unpack it again");
    }
    return error.empty();
}

/* The old files must be libraries of the package's machine. */
bool same_machines(const Files &app, const Files &package, std::string &error) {
    for (int i = 0; i < kCount; ++i) {
        const std::string old = install::machine_of(app.bytes[i]), ours = install::machine_of(package.bytes[i]);
        if (old.empty())
            error = cat(app.path[i], " is not a library file");
        else if (old != ours)
            error = cat(app.path[i], " is a ", old, " library and the package's ", kFile[i], " a ", ours,
                        " one: this is the package for the other kind of application");
        if (!error.empty()) return false;
    }
    return true;
}

bool all_writable(const Files &app, std::string &error) {
    for (int i = 0; i < kCount; ++i) {
        std::string why;
        if (!files::writable_alone(app.path[i], why)) {
            error = cat("cannot open ", app.path[i], " for writing: ", why);
            return false;
        }
    }
    return true;
}

/* ---- loading a copied library, in a process of its own ---- */

bool loads(const std::string &path, std::string &error) {
    std::unique_ptr<Child> child = Child::start({"--install-load-check", path}, error);
    if (child == nullptr) return false;
    std::string answer;
    char buffer[512];
    while (const std::size_t n = child->read(buffer, sizeof buffer)) answer.append(buffer, n);
    const Ending e = child->wait();
    if (e.clean && answer == "ok") return true;
    error = answer.empty() ? cat("loading it, the process ", e.how) : answer;
    return false;
}

}  // namespace

int install_load_side(const std::vector<std::string> &args) {
    ParentLink link;
    if (args.size() != 6 || args[2] != "--pipe" || args[4] != "--board" || !link.open(args[3], args[5])) {
        std::cerr << "ufhost: --install-load-check is started by --install, not by hand\n";
        return 2;
    }
    prepare_child_for_crashes();
    std::string error;
    const std::string path = loadable_path(args[1], error);
    std::unique_ptr<ufengine::Library> library = path.empty() ? nullptr : ufengine::Library::open(path, error);
    library.reset();  // UFTerminate, and unloaded
    link.write(error.empty() ? "ok" : error);
    return error.empty() ? 0 : 2;
}

namespace {

/* ---- replacing files, for the install and the rollback ---- */

struct Swap {
    std::string path;  // in APP
    const std::string *old_bytes, *new_bytes;
    bool touched = false;
};

/* Writes one new file; on an injected failure, half of it. */
bool copy_one(Swap &s, std::string &error) {
    s.touched = true;
    if (injected("copy")) {
        files::write(s.path, std::string_view(*s.new_bytes).substr(0, s.new_bytes->size() / 2), error);
        error = cat("cannot write ", s.path, ": failure injected by UFHOST_TEST_FAIL");
        return false;
    }
    return files::write(s.path, *s.new_bytes, error);
}

/* Reads the copy back: its SHA-256 must be the file's. */
bool check_one(const Swap &s, const std::string &bytes_wanted, std::string &error) {
    std::string bytes;
    if (injected("hash")) {  // one byte spoilt, for the check to find
        std::string spoilt = bytes_wanted;
        spoilt[spoilt.size() / 2] = static_cast<char>(spoilt[spoilt.size() / 2] ^ 0x55);
        files::write(s.path, spoilt, error);
    }
    if (!files::read(s.path, bytes, error)) return false;
    if (sha256_hex(bytes) == sha256_hex(bytes_wanted)) return true;
    error = cat(s.path, " does not hold what was copied there (its SHA-256 differs)");
    return false;
}

/* Copies every new file, then checks each, then loads each. */
bool put_all(std::vector<Swap> &swaps, std::ostream &out, std::string &error) {
    for (Swap &s : swaps)
        if (!copy_one(s, error)) return false;
    out << "  copied";
    for (const Swap &s : swaps)
        if (!check_one(s, *s.new_bytes, error)) return false;
    out << ", SHA-256 checked";
    for (const Swap &s : swaps) {
        if (injected("load")) error = "failure injected by UFHOST_TEST_FAIL";
        if (!error.empty() || !loads(s.path, error)) {
            error = cat(s.path, " does not load as a report-function library: ", error);
            return false;
        }
    }
    out << ", each loads and answers (UFGetVersion 256)\n";
    return true;
}

/* After a failure: the old bytes back in every file written, each read
   back and checked. */
bool put_back(const std::vector<Swap> &swaps, std::ostream &err) {
    bool all = true;
    for (const Swap &s : swaps) {
        std::string error;
        if (s.touched && (!files::write(s.path, *s.old_bytes, error) || !check_one(s, *s.old_bytes, error))) {
            err << "ufhost: COULD NOT PUT BACK " << s.path << ": " << error << "\n";
            all = false;
        }
    }
    return all;
}

enum class Outcome { Done, PutBack, Broken };

/* put_all, and on failure put_back, with the report. */
Outcome replace(std::vector<Swap> &swaps, std::ostream &out, std::ostream &err) {
    std::string error;
    if (put_all(swaps, out, error)) return Outcome::Done;
    out << "\n";
    err << "ufhost: " << error << "\n";
    if (put_back(swaps, err)) {
        err << "ufhost: every old file was put back: the folder holds what it held before\n";
        return Outcome::PutBack;
    }
    err << "ufhost: THE FOLDER IS NOT AS IT WAS: copy the files of the backup folder back by hand\n";
    return Outcome::Broken;
}

/* ---- backups ---- */

struct Backup {
    std::string name, folder;
    Manifest manifest;
};

/* Newest last: by the time in the name, then by the number a second
   backup of the same second gets. */
bool older(const Backup &a, const Backup &b) {
    const auto key = [](const std::string &n) {
        // "uflibs-backup-YYYYMMDD-HHMMSS" is 29 characters, "-N" may follow.
        return std::make_pair(n.substr(14, 15), n.size() > 30 ? std::strtol(n.c_str() + 30, nullptr, 10) : 1L);
    };
    return key(a.name) < key(b.name);
}

/* Every backup folder of APP with a readable manifest, oldest first. */
std::vector<Backup> backups_of(const std::string &app) {
    std::vector<Backup> found;
    for (const std::string &name : files::folders_in(app)) {
        Backup b{name, files::join(app, name), {}};
        std::string text, error;
        if (name.rfind(kBackupPrefix, 0) == 0 && name.size() >= 29 &&
            files::read(files::join(b.folder, kManifestFile), text, error) &&
            install::parse_manifest(text, b.manifest, error))
            found.push_back(std::move(b));
    }
    std::sort(found.begin(), found.end(), older);
    return found;
}

/* A new folder, never one made before: a second install in the same
   second gets "-2" after the time. */
bool new_backup_folder(const std::string &app, Backup &b, std::string &error) {
    const std::string stamp = files::stamp();
    for (int n = 1; n < 100; ++n) {
        b.name = n == 1 ? kBackupPrefix + stamp : cat(kBackupPrefix, stamp, '-', n);
        b.folder = files::join(app, b.name);
        if (files::is_folder(b.folder) || files::is_file(b.folder)) continue;
        return files::make_folder(b.folder, error);
    }
    error = cat("cannot make a backup folder in ", app, ": too many of this second");
    return false;
}

/* Everything a backup folder holds, and the folder itself. */
void remove_backup(const Backup &b) {
    for (const Kept &k : b.manifest.files) files::remove_file(files::join(b.folder, k.name));
    for (const std::string &r : b.manifest.reports) files::remove_file(files::join(b.folder, r));
    files::remove_file(files::join(b.folder, kManifestFile));
    files::remove_folder(b.folder);
}

bool write_manifest(const Backup &b, std::string &error) {
    return files::write(files::join(b.folder, kManifestFile), install::manifest_text(b.manifest), error);
}

/* ---- the comparison before an install ---- */

/* The lines of a comparison's report worth showing here: the table's
   heading and the rows that differed, the count of calls and differences,
   the verdict. */
void summarise(const std::string &report, std::ostream &out) {
    std::istringstream in(report);
    std::string line, last;
    while (std::getline(in, line)) {
        const bool differed = line.size() > 3 && line.compare(line.size() - 3, 3, "<--") == 0;
        if (differed || line.find(" calls made, ") != std::string::npos ||
            line.find("export or table row") != std::string::npos)
            out << "    " << line.substr(line.find_first_not_of(' ')) << "\n";
        if (!line.empty()) last = line;
    }
    out << "    " << last << "\n";
}

/* Each old library against the package's, as --compare does with its
   defaults.  Each report is kept for the backup folder; true when nothing
   differed. */
bool compare_all(const Files &app, const Files &package, std::string (&reports)[kCount], std::ostream &out) {
    out << "Comparing each old library with the package's (as ufhost --compare does):\n";
    bool same = true;
    for (int i = 0; i < kCount; ++i) {
        CompareOptions o;
        o.old_file = app.path[i];
        o.new_file = package.path[i];
        o.library = kLibrary[i];
        std::ostringstream report, errors;
        const int status = compare_libraries(o, report, errors);
        reports[i] = report.str() + errors.str();
        out << "  " << kFile[i] << (status == 0 ? ": no difference\n" : ":\n");
        if (status != 0) summarise(reports[i], out);
        same = same && status == 0;
    }
    return same;
}

/* ---- --install ---- */

int refuse(const std::string &what, const std::string &app, const std::string &why, std::ostream &err) {
    err << "ufhost: " << what << " refused: " << why << "\n"
        << "Nothing was changed in " << app << ".\n";
    return 1;
}

/* The refusals before anything is compared or changed. */
bool may_install(const Files &app, const Files &package, std::string &why) {
    std::map<std::string, std::string> sums;
    if (!check_package(package, sums, why) || !same_machines(app, package, why)) return false;
    bool same = true;
    for (int i = 0; i < kCount; ++i) same = same && app.sha[i] == package.sha[i];
    if (same) {
        why = cat(app.folder, " already holds this package's sumlib, monlib and fxlib, byte for byte");
        return false;
    }
    return all_writable(app, why);
}

/* The backup folder: the old files, each read back and checked, the
   comparisons' reports and the manifest. */
bool keep_old_files(const Files &app, const Files &package, const std::string (&reports)[kCount], Backup &b,
                    std::string &error) {
    if (!new_backup_folder(app.folder, b, error)) return false;
    b.manifest.made = files::now();
    b.manifest.app = app.folder;
    b.manifest.package = package.folder;
    for (int i = 0; i < kCount; ++i) {
        const std::string report = cat("compare-", kFile[i], ".txt");
        b.manifest.reports.push_back(report);
        b.manifest.files.push_back({kFile[i], app.sha[i], install::version_of(app.bytes[i]),
                                    static_cast<unsigned long long>(app.bytes[i].size())});
        std::string back;
        const std::string kept = files::join(b.folder, kFile[i]);
        if (!files::write(kept, app.bytes[i], error) || !files::write(files::join(b.folder, report), reports[i], error))
            return false;
        if (injected("backup") || !files::read(kept, back, error) || sha256_hex(back) != app.sha[i]) {
            error = cat("the copy of ", app.path[i], " in ", b.folder, " does not read back the same");
            return false;
        }
    }
    return write_manifest(b, error);
}

int install_files_of(const Args &a, std::ostream &out, std::ostream &err) {
    Files app, package;
    std::string why;
    if (!read_three(a.package, package, why)) return refuse("--install", a.app, cat("the package ", why), err);
    if (!read_three(a.app, app, why) || !may_install(app, package, why)) return refuse("--install", a.app, why, err);
    out << "Installing the libraries of " << package.folder << "\ninto " << app.folder << "\n";
    std::string reports[kCount];
    if (!compare_all(app, package, reports, out) && !a.accept)
        return refuse("--install", a.app,
                      cat("the package's libraries answer differently from those in ", a.app,
                          " (above); read the whole reports with ufhost --compare OLD NEW, and install with "
                          "--accept-differences if that is what you want"),
                      err);
    Backup b;
    if (!keep_old_files(app, package, reports, b, why)) {
        remove_backup(b);
        return refuse("--install", a.app, why, err);
    }
    out << "Old files kept in " << b.folder << " (" << kManifestFile << ", the comparisons' reports)\n";
    std::vector<Swap> swaps;
    for (int i = 0; i < kCount; ++i) swaps.push_back({app.path[i], &app.bytes[i], &package.bytes[i]});
    const Outcome done = replace(swaps, out, err);
    if (done == Outcome::PutBack) remove_backup(b);  // APP as it was, nothing to keep
    if (done != Outcome::Done) return 1;
    out << "Installed. To put the old files back: ufhost --rollback " << a.app << "\n";
    return 0;
}

/* ---- --rollback ---- */

/* The package's SHA256SUMS when it has one, to tell its files. */
std::map<std::string, std::string> package_sums(const std::string &package) {
    std::map<std::string, std::string> sums;
    std::string text, error;
    if (files::read(files::join(package, kSumsFile), text, error)) install::parse_sums(text, sums, error);
    return sums;
}

/* What a file of APP is, by its SHA-256: the package's, a backup's old
   file; empty when neither. */
std::string known_as(int i, const std::string &sha, const std::map<std::string, std::string> &sums,
                     const std::vector<Backup> &backups) {
    std::string what;
    const auto ours = sums.find(kFile[i]);
    if (ours != sums.end() && ours->second == sha) what = "the package's";
    for (const Backup &b : backups)
        for (const Kept &k : b.manifest.files)
            if (k.name == kFile[i] && k.sha256 == sha) what += cat(what.empty() ? "" : ", ", "kept in ", b.name);
    return what;
}

/* The one named, or the newest not put back yet. */
bool choose_backup(const std::string &app, const std::string &named, const std::vector<Backup> &backups, Backup &b,
                   std::string &why) {
    for (auto it = backups.rbegin(); it != backups.rend(); ++it) {
        const bool wanted = named.empty() ? it->manifest.restored.empty() : it->name == named || it->folder == named;
        if (wanted) {
            b = *it;
            return true;
        }
    }
    if (!named.empty())
        why = cat(app, " holds no backup named ", named);
    else if (backups.empty())
        why = cat(app, " holds no backup folder of ufhost --install");
    else
        why = cat("every backup in ", app, " has been put back already; name the one to put back");
    return false;
}

/* The backup's three files, each checked against its manifest. */
bool read_backup(const Backup &b, std::string (&bytes)[kCount], std::string &why) {
    for (int i = 0; i < kCount; ++i) {
        const auto k = std::find_if(b.manifest.files.begin(), b.manifest.files.end(),
                                    [&](const Kept &f) { return f.name == kFile[i]; });
        if (k == b.manifest.files.end())
            why = cat("the backup ", b.name, " lists no ", kFile[i]);
        else if (!files::read(files::join(b.folder, kFile[i]), bytes[i], why))
            why = cat("the backup ", b.name, " has lost its ", kFile[i]);
        else if (bytes[i].size() != k->size || sha256_hex(bytes[i]) != k->sha256)
            why = cat("the backup's ", kFile[i], " is not the file its manifest lists (damaged)");
        if (!why.empty()) return false;
    }
    return true;
}

/* The refusals of a rollback: the backup must hold what it lists, every
   file of APP must be writable, not the backup's already, and found again
   elsewhere (in the package or a backup), for none to be lost. */
bool may_roll_back(const Files &app, const Backup &b, const std::vector<Backup> &backups,
                   const std::map<std::string, std::string> &sums, std::string (&bytes)[kCount], std::string &why) {
    if (!read_backup(b, bytes, why)) return false;
    bool same = true;
    for (int i = 0; i < kCount; ++i) {
        same = same && sha256_hex(bytes[i]) == app.sha[i];
        if (known_as(i, app.sha[i], sums, backups).empty())
            why = cat(app.path[i],
                      " is neither the package's nor kept in a backup: it would be lost; "
                      "copy it elsewhere first");
        if (!why.empty()) return false;
    }
    if (same) why = cat(app.folder, " already holds the files of ", b.name);
    return !same && all_writable(app, why);
}

int rollback(const Args &a, std::ostream &out, std::ostream &err) {
    Files app;
    Backup b;
    std::string why, bytes[kCount];
    const std::vector<Backup> backups = backups_of(a.app);
    if (!read_three(a.app, app, why) || !choose_backup(a.app, a.backup, backups, b, why) ||
        !may_roll_back(app, b, backups, package_sums(a.package), bytes, why))
        return refuse("--rollback", a.app, why, err);
    out << "Putting back the files kept in " << b.folder << " (made " << b.manifest.made << ")\n";
    std::vector<Swap> swaps;
    for (int i = 0; i < kCount; ++i) swaps.push_back({app.path[i], &app.bytes[i], &bytes[i]});
    if (replace(swaps, out, err) != Outcome::Done) return 1;
    b.manifest.restored.push_back(files::now());
    if (!write_manifest(b, why)) err << "ufhost: the backup's manifest does not say it was put back: " << why << "\n";
    out << "Restored " << b.name << ":";
    for (const Kept &k : b.manifest.files) out << " " << k.name << " " << (k.version.empty() ? "-" : k.version);
    out << "\n";
    return 0;
}

/* ---- --installed ---- */

int installed(const Args &a, std::ostream &out, std::ostream &err) {
    const std::map<std::string, std::string> sums = package_sums(a.package);
    const std::vector<Backup> backups = backups_of(a.app);
    if (!files::is_folder(a.app)) return refuse("--installed", a.app, cat("no folder ", a.app), err);
    out << "Libraries in " << a.app << "\n";
    int missing = 0;
    for (int i = 0; i < kCount; ++i) {
        std::string bytes, why;
        if (!files::read(files::join(a.app, kFile[i]), bytes, why)) {
            out << "  " << kFile[i] << "  MISSING\n";
            ++missing;
            continue;
        }
        const std::string version = install::version_of(bytes), sha = sha256_hex(bytes);
        const std::string known = known_as(i, sha, sums, backups);
        out << "  " << kFile[i] << "  version " << (version.empty() ? "-" : version) << ", " << bytes.size()
            << " bytes, " << install::machine_of(bytes) << "\n    SHA-256 " << sha << "\n    "
            << (known.empty() ? "neither the package's nor kept in a backup" : known) << "\n";
    }
    out << "Package: " << a.package << (sums.empty() ? " (no SHA256SUMS: not a package)" : "") << "\n";
    out << (backups.empty() ? "No backup folders.\n" : "Backups, oldest first:\n");
    for (const Backup &b : backups)
        out << "  " << b.name << "  made " << b.manifest.made
            << (b.manifest.restored.empty() ? "" : cat(", put back ", b.manifest.restored.back())) << "\n";
    return missing == 0 ? 0 : 1;
}

}  // namespace

bool is_install_command(const std::vector<std::string> &args) {
    for (const std::string &a : args)
        if (a == "--install" || a == "--rollback" || a == "--installed") return true;
    return false;
}

const char *install_usage() { return kUsage; }

int install_command(const std::vector<std::string> &args, std::ostream &out, std::ostream &err) {
    Args a;
    std::string error;
    if (!parse(args, a, error)) {
        err << "ufhost: " << error << "\n" << kUsage;
        return 2;
    }
    if (a.command == "--install") return install_files_of(a, out, err);
    if (a.command == "--rollback") return rollback(a, out, err);
    return installed(a, out, err);
}

}  // namespace ufhost
