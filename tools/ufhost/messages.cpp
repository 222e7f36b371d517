/*
 * Holds the text of every Msg in one table and fills in its placeholders for printing. say() finds
 * a message by using its Msg value as an index into the table, never looking at the stored id, so
 * the table's order must match the enum's. Values fill the placeholders in the order they appear,
 * whatever their names. Each value is escaped with printable(), except those for SUMMARY and
 * COMMANDS. usage_error is say(Msg::bad_usage) written to a stream, returning 2.
 */
#include "tools/ufhost/messages.h"

#include <iterator>
#include <ostream>

namespace ufhost {

namespace {

// Each entry's position must equal its Msg value, because say indexes by position. Texts that end
// in "\n" print as whole lines; the others carry no line end of their own.
constexpr Message kMessages[] = {
    {Msg::refused, "ufhost: {COMMAND} refused: {WHY}\nNothing was changed in {APP}.\n"},
    {Msg::undone, "ufhost: {WHY}\nEvery file changed was put back: {APP} holds what it held before.\n"},
    {Msg::broken,
     "ufhost: {WHY}\nTHE FOLDER IS NOT AS IT WAS: {APP} holds some files of the backup {BACKUP} and some "
     "of the package.\nRepair it with:\n  {REPAIR}\n"},
    {Msg::bad_usage, "ufhost: {WHY}\n(ufhost --help shows every command and option)\n"},
    {Msg::locked, "another ufhost run is changing {APP}: {WHO}; wait for it to end, then try again"},
    {Msg::interrupted,
     "a run of ufhost in {APP} was interrupted (its backup {BACKUP} says: {STATE}); repair the folder first "
     "with:\n  {REPAIR}"},
    {Msg::interrupted_note,
     "A RUN OF UFHOST WAS INTERRUPTED here (backup {BACKUP}, {STATE}). Repair the folder with:\n  {REPAIR}\n"},
    {Msg::leftovers_note,
     "A RUN OF UFHOST WAS INTERRUPTED here: it left {FILE}. Clear it with:\n  {REPAIR}\n"},
    {Msg::manifest_unreadable, "ufhost: warning: the backup {BACKUP} is left out: its manifest {FILE} cannot be read: {WHY}\n"},
    {Msg::manifest_odd_line, "ufhost: warning: the manifest {FILE} holds {WHY}; the rest of it is read\n"},
    {Msg::held_unknown, "  Note: cannot tell whether a running program holds {FILE}: {WHY}\n"},
    {Msg::no_folder, "there is no folder {APP}"},
    {Msg::missing_library, "{APP} has no {FILE}"},
    {Msg::is_link,
     "{FILE} is a link to another file: replacing it would change a file of another folder; put the library "
     "itself in its place"},
    {Msg::is_hard_link,
     "{FILE} is a hard link (the same file has another name elsewhere): replacing it would change that one too; "
     "put a copy of its own in its place"},
    {Msg::not_regular, "{FILE} is not a regular file"},
    {Msg::unreadable, "cannot read {FILE}: {WHY}"},
    {Msg::not_a_library, "{FILE} is not a library file: it is {SHAPE}"},
    {Msg::other_machine,
     "{FILE} is a {OLD} library and the package's a {NEW} one: this is the package for the other kind of "
     "application"},
    {Msg::same_already, "{APP} already holds this package's sumlib, monlib and fxlib, byte for byte"},
    {Msg::package_sums,
     "the package {PACKAGE} has no readable SHA256SUMS: {WHY} (run ufhost from the unpacked package folder, or "
     "name it with --package)"},
    {Msg::package_unlisted, "the package's SHA256SUMS does not list {FILE}"},
    {Msg::package_file, "the package's file {FILE} is missing or unreadable: {WHY}"},
    {Msg::package_mismatch,
     "the package's file {FILE} does not match its line in SHA256SUMS: the package is damaged; unpack it again"},
    {Msg::held, "a running program has {FILE} open: close the application (every copy of it) first"},
    {Msg::held_note,
     "  Note: a running program has {FILE} open: it goes on with the library it loaded until it is started "
     "again\n"},
    {Msg::changed_meanwhile,
     "{FILE} changed while ufhost was comparing (another program wrote it): run the install again"},
    {Msg::differences,
     "the package's libraries answer differently from those in {APP} (above); install with "
     "--accept-differences if that is what you want"},
    {Msg::reports_kept,
     "The comparisons' full reports are in {FOLDER}\nTo see them again:\n{COMMANDS}"},
    {Msg::reports_not_kept, "The comparisons' full reports could not be kept: {WHY}\nTo see them again:\n{COMMANDS}"},
    {Msg::installing, "Installing the libraries of {PACKAGE}\ninto {APP}\n"},
    {Msg::comparing, "Comparing each old library with the package's (as ufhost --compare does):\n"},
    {Msg::compared_same, "  {FILE}: {SAME}\n"},
    {Msg::compared_differ, "  {FILE}:\n{SUMMARY}"},
    {Msg::compared_calls, "    {CALLS} calls made, {DIFFERENCES} of them differ, {CRASHES} crashes\n"},
    {Msg::compared_export, "    {NAME}: {DIFFERENCES} of {CALLS} calls differ\n"},
    {Msg::verdict_same, "NEW gives what OLD gives on every call made."},
    {Msg::verdict_differs, "NEW DIFFERS from OLD."},
    {Msg::verdict_new_crashed, "NEW DIFFERS from OLD: NEW crashed where OLD did not."},
    {Msg::verdict_old_crashed, "NEW DIFFERS from OLD: OLD crashed where NEW did not."},
    {Msg::verdict_both_crashed, "NEW DIFFERS from OLD: the two crashed (see above)."},
    {Msg::backup_kept, "Old files kept in {BACKUP} (manifest.txt, the comparisons' reports)\n"},
    {Msg::replaced, "  written beside each library, flushed, SHA-256 checked, each loads; renamed into place\n"},
    {Msg::installed, "Installed. To put the old files back:\n  {REPAIR}\n"},
    {Msg::load_failed, "{FILE} does not load as a report-function library: {WHY}"},
    {Msg::copy_failed, "{FILE} does not hold what was written there (its SHA-256 differs)"},
    {Msg::no_backup, "{APP} holds no backup folder of ufhost --install"},
    {Msg::no_such_backup, "{APP} holds no backup named {BACKUP}"},
    {Msg::all_restored, "every backup in {APP} has been put back already; name the one to put back"},
    {Msg::backup_lost_file, "the backup {BACKUP} has lost its {FILE}: {WHY}"},
    {Msg::backup_damaged, "the backup's {FILE} is not the file its manifest lists (damaged)"},
    {Msg::would_be_lost,
     "{FILE} is neither the package's nor kept in a backup: it would be lost; copy it elsewhere first"},
    {Msg::already_backup, "{APP} already holds the files of {BACKUP}"},
    {Msg::rolling_back, "Putting back the files kept in {BACKUP} (made {MADE})\n"},
    {Msg::restored, "Restored {BACKUP}:{FILES}\n"},
    {Msg::leftovers_removed, "Nothing to put back: the interrupted run had changed no library; its leftovers are removed.\n"},
    {Msg::listing, "Libraries in {APP}\n"},
    {Msg::listing_file, "  {FILE}  version {VERSION}, {SIZE} bytes, {MACHINE}\n    SHA-256 {SHA}\n    {KNOWN}\n"},
    {Msg::listing_missing, "  {FILE}  MISSING\n"},
    {Msg::listing_package, "Package: {PACKAGE}{NOTE}\n"},
    {Msg::listing_backups, "Backups, oldest first:\n"},
    {Msg::listing_no_backups, "No backup folders.\n"},
    {Msg::listing_backup, "  {BACKUP}  made {MADE}, {STATE}\n"},
    {Msg::listing_lock, "A ufhost run is changing this folder now: {WHO}\n"},
};

// Compares only the count with the last enumerator, so a missing or extra entry stops the build
// but two swapped entries would pass.
static_assert(std::size(kMessages) == static_cast<std::size_t>(Msg::listing_lock) + 1);

}  // namespace

// A view of the static table, valid for the whole run.
std::span<const Message> messages() { return kMessages; }

int usage_error(std::ostream &err, std::string_view why) {
    // bad_usage has one placeholder, WHY, filled with why after escaping.
    err << say(Msg::bad_usage, {why});
    return 2;
}

// Only bytes 0x00 to 0x1F and 0x7F are replaced, each by a backslash, an x and two uppercase hex
// digits: a tab becomes "\x09" and a newline "\x0A". Bytes from 0x80 up pass through unchanged, so
// a UTF-8 folder name stays readable.
std::string printable(std::string_view value) {
    std::string p;
    for (const char c : value) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) {
            static constexpr char kHex[] = "0123456789ABCDEF";
            // The high nibble is written first, then the low one: 0x1B gives '1' then 'B'.
            p += "\\x", p += kHex[u >> 4], p += kHex[u & 15];
        } else {
            p += c;
        }
    }
    return p;
}

// Scans for each '{' and the next '}' after it, copies the text between placeholders, and puts in
// the next unused value. When values run out, the remaining placeholders print as nothing. Extra
// values are ignored. A name used twice takes two values. A '{' with no closing '}' is copied as
// it stands, along with the rest of the text.
std::string say(Msg id, std::initializer_list<std::string_view> values) {
    const std::string_view text = kMessages[static_cast<int>(id)].text;
    std::string out;
    const std::string_view *next = values.begin();
    for (std::size_t at = 0; at < text.size();) {
        // When open is npos, searching from npos also gives npos, so both cases end in the same
        // branch.
        const std::size_t open = text.find('{', at), close = text.find('}', open);
        if (open == std::string_view::npos || close == std::string_view::npos) {
            out += text.substr(at);
            break;
        }
        out += text.substr(at, open - at);
        // Multi-line parts of ufhost's own (a summary, commands) are given
        // whole; every other value is shown printable.
        const std::string_view name = text.substr(open + 1, close - open - 1);
        if (next != values.end()) out += name == "SUMMARY" || name == "COMMANDS" ? std::string(*next++) : printable(*next++);
        // Scanning resumes after the '}', so braces inside a value are never read as placeholders.
        at = close + 1;
    }
    return out;
}

}  // namespace ufhost
