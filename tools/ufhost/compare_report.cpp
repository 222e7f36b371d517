/*
 * Prints what a comparison found: print_report puts the header, then each difference and crash
 * finding in order, then the summary, all through one Report whose entry count limits how many are
 * shown in full. wrap, pad and right lay the text out in columns, and verdict turns the difference
 * and crash counts into the closing line.
 */
#include "tools/ufhost/compare_report.h"

#include <algorithm>
#include <cstdio>
#include <ostream>

#include "tools/ufhost/messages.h"
#include "tools/ufhost/text.h"

namespace ufhost {
namespace {

/* Lines of at most 100 columns, broken at blanks; the later ones
   indented. */
std::string wrap(const std::string &text, const std::string &indent) {
    // Each word is taken with the blank before it, so leading indentation is kept; at a break the
    // new line starts with indent and the word without its blanks, and a word wider than 100
    // columns still goes on a line whole.
    constexpr std::size_t kWidth = 100;
    std::string out, line;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t blank = text.find(' ', at + 1);
        const std::string word = text.substr(at, blank == std::string::npos ? std::string::npos : blank - at);
        if (line.size() + word.size() > kWidth && !line.empty()) {
            out += line + "\n";
            line = indent + word.substr(word.find_first_not_of(' '));
        } else {
            line += word;
        }
        at = blank == std::string::npos ? text.size() : blank;
    }
    return out + line + "\n";
}


std::string times(long n) { return n == 1 ? "once" : cat(n, " times"); }

std::string pad(const std::string &s, std::size_t width) {
    return s.size() < width ? s + std::string(width - s.size(), ' ') : s;
}

// A number too wide for its column still gets one blank before it, so columns never run together;
// right(42, 10) gives eight blanks, then 42.
std::string right(long n, std::size_t width) {
    const std::string s = std::to_string(n);
    return s.size() < width ? std::string(width - s.size(), ' ') + s : " " + s;
}

}  // namespace

/* A crash counts as a difference; when both sides crashed at one call,
   they may agree, but the file is no good. */
std::string verdict(long differences, const Totals &t) {
    // Crashes are among the differences, so more differences than crashes means at least one plain
    // difference; otherwise every difference was a crash, and an OLD side with no crashes means
    // only NEW crashed.
    if (differences == 0) return say(Msg::verdict_same);
    if (differences > t.crashes) return say(Msg::verdict_differs);
    if (t.old_crashes == 0) return say(Msg::verdict_new_crashed);
    if (t.new_crashes == 0) return say(Msg::verdict_old_crashed);
    return say(Msg::verdict_both_crashed);
}

void print_report(const Comparison &found, std::ostream &out) {
    if (found.catalogue == nullptr) return;
    Report report(out, found.options);
    report.header(*found.catalogue, found.probes);
    for (const Comparison::Finding &f : found.findings) {
        if (f.crash)
            report.crash(f.where, f.call_text, f.old_result, f.new_result, f.after);
        else
            report.difference(f.where, f.call - 1, {f.call_text, f.old_result, f.new_result});
    }
    // After a load failure the summary is left out, its totals never having been set.
    if (found.status != 2) report.summary(found.tally, found.never, found.totals);
}

void Report::header(const calls::Catalogue &c, long probes) {
    out_ << "Comparing two copies of " << c.library << "\n"
         << "  OLD  " << o_.old_file << "\n"
         << "  NEW  " << o_.new_file << "\n"
         << wrap(cat("  First ", probes,
                     " scripts of probes, the same on every run: the thresholds and special "
                     "cases of every export and table row (roundings at every number of decimals, amounts in "
                     "words, EAN-13 codes, totals documents, conversions, as each library has them)."),
                 "    ")
         << wrap(cat("  Then ", o_.cases, o_.cases == 1 ? " script" : " scripts", " of random calls (seed ", o_.seed,
                     "): ", c.scripts_text, "."),
                 "    ");
    if (o_.quick)
        out_ << wrap("  A quick comparison (--quick): the probes of single cases, without their sweeps over "
                     "many values.",
                     "    ");
    if (o_.all) {
        out_ << "  Every kind of input, also those the old libraries are known to misbehave on (--all).\n";
    } else {
        out_ << "  Left out, as the old libraries are known to misbehave on them (--all puts them too):\n";
        for (const char *kind : c.left_out) out_ << "    - " << kind << "\n";
    }
    out_ << "\n";
    out_.flush();
}

void Report::difference(const std::string &where, std::size_t i, const calls::Difference &d) {
    // shown counts every entry, so the numbering goes on past --show and summary reports the
    // hidden ones.
    if (!shown()) return;
    out_ << "#" << entries_ << "  " << where << ", call " << i + 1 << "\n";
    body(d.call, d.left, d.right);
    out_ << "\n";
}

void Report::crash(const std::string &where, const std::string &call, const std::string &old_result,
                   const std::string &new_result, const std::string &after) {
    if (!shown()) return;
    out_ << "#" << entries_ << "  " << where << "\n";
    body(call, old_result, new_result);
    if (!after.empty()) out_ << "      " << after << "\n";
    out_ << "\n";
    out_.flush();
}

void Report::summary(const calls::Tally &tally, const std::vector<std::string> &never, const Totals &t) {
    if (entries_ > o_.show) out_ << "... and " << entries_ - o_.show << " more not shown (--show N shows more)\n\n";
    by_name(tally);
    out_ << "\n  " << tally.calls << " calls made (" << t.probe_calls << " by the probes, "
         << tally.calls - t.probe_calls << " by the random scripts), " << tally.differences
         << (tally.differences == 1 ? " difference" : " differences");
    if (t.old_crashes + t.new_crashes != 0)
        out_ << " (OLD crashed " << times(t.old_crashes) << ", NEW " << times(t.new_crashes) << ")";
    if (t.not_compared != 0) out_ << ", " << t.not_compared << " calls of scripts with a crash not compared";
    out_ << "\n";
    if (never.empty()) {
        out_ << "  Every export and table row was called.\n";
    } else {
        out_ << "  Never called:";
        for (const std::string &n : never) out_ << " " << n;
        out_ << "\n";
    }
    char rate[64];
    // Zero seconds gives a rate of 0 instead of a division by zero.
    std::snprintf(rate, sizeof rate, "%.1f s, %.0f calls a second", t.seconds,
                  t.seconds > 0 ? static_cast<double>(tally.calls) / t.seconds : 0.0);
    out_ << "  " << rate << "\n\n";
    out_ << verdict(tally.differences, t) << "\n";
    out_.flush();
}

void Report::by_name(const calls::Tally &tally) {
    // The name column is at least 20 wide, widened to the longest name; "<--" marks each row that
    // had a difference.
    std::size_t width = 20;
    for (const auto &[name, count] : tally.by_name) width = std::max(width, name.size());
    out_ << "Summary\n  " << pad("export or table row", width) << "     calls  differences\n";
    for (const auto &[name, count] : tally.by_name)
        out_ << "  " << pad(name, width) << right(count.calls, 10) << right(count.differences, 13)
             << (count.differences != 0 ? "  <--" : "") << "\n";
}

void Report::body(const std::string &call, const std::string &old_result, const std::string &new_result) {
    out_ << "      call  " << call << "\n"
         << "      OLD   " << old_result << "\n"
         << "      NEW   " << new_result << "\n";
}

}  // namespace ufhost
