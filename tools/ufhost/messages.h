/*
 * Every message the install commands print, in one table: the shop's
 * read-me quotes each of them and says what to do (a test holds the two
 * together).  A message is a template whose {PLACEHOLDERS} are filled in
 * order; a value's control characters are shown escaped, so that a
 * folder's name cannot break the lines a user reads.
 */
#ifndef UFHOST_MESSAGES_H
#define UFHOST_MESSAGES_H

#include <initializer_list>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>

namespace ufhost {

enum class Msg {
    refused,
    undone,
    broken,
    bad_usage,
    locked,
    interrupted,
    interrupted_note,
    leftovers_note,
    manifest_unreadable,
    manifest_odd_line,
    held_unknown,
    no_folder,
    missing_library,
    is_link,
    is_hard_link,
    not_regular,
    unreadable,
    not_a_library,
    other_machine,
    same_already,
    package_sums,
    package_unlisted,
    package_file,
    package_mismatch,
    held,
    held_note,
    changed_meanwhile,
    differences,
    reports_kept,
    reports_not_kept,
    installing,
    comparing,
    compared_same,
    compared_differ,
    compared_calls,
    compared_export,
    verdict_same,
    verdict_differs,
    verdict_new_crashed,
    verdict_old_crashed,
    verdict_both_crashed,
    backup_kept,
    replaced,
    installed,
    load_failed,
    copy_failed,
    no_backup,
    no_such_backup,
    all_restored,
    backup_lost_file,
    backup_damaged,
    would_be_lost,
    already_backup,
    rolling_back,
    restored,
    leftovers_removed,
    listing,
    listing_file,
    listing_missing,
    listing_package,
    listing_backups,
    listing_no_backups,
    listing_backup,
    listing_lock,
};

struct Message {
    Msg id;
    const char *text;
};

/* Every message, in the order of Msg. */
std::span<const Message> messages();

/* The message with its placeholders filled in order by `values`. */
std::string say(Msg id, std::initializer_list<std::string_view> values = {});

/* A mistake in a command line: the one line that says what was wrong,
   and where the rest is told; the exit status of bad usage, 2. */
int usage_error(std::ostream &err, std::string_view why);

/* A value as a message shows it: control characters as \xNN. */
std::string printable(std::string_view value);

}  // namespace ufhost

#endif
