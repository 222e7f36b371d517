/*
 * ufreference: the function reference for report designers, made from each
 * library's function table, export list and descriptions (read.h tells
 * their form), checked against them and against the public headers; and
 * the worked examples as report-host scripts, with the comparison of what
 * the host printed.
 *
 *   ufreference --source DIR --out DIR --version V LIBRARY...
 *       writes referencia-funcoes.html, referencia-funcoes.md and, for each
 *       library, exemplos-LIBRARY.ufs and exemplos-LIBRARY.expected; a
 *       problem in the sources is a message "file:line: what", status 1
 *   ufreference --compare EXPECTED PRINTED
 *       status 0 when every example printed what it should, 1 otherwise
 */
#include <algorithm>
#include <fstream>
#include <iterator>
#include <utility>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/options/options.h"
#include "tools/reference/check.h"
#include "tools/reference/examples.h"
#include "tools/reference/read.h"
#include "tools/reference/render.h"
#include "tools/ufhost/text.h"

using ufhost::cat;

namespace {

// Printed after the error message whenever read_command rejects the command line.
constexpr const char *kUsage =
    "usage: ufreference --source DIR --out DIR --version V LIBRARY...\n"
    "       ufreference --compare EXPECTED PRINTED\n";

// In --compare mode, libraries carries the two file paths: the expected output first, then the
// printed one.
struct Command {
    std::string source, out, version;
    std::vector<std::string> libraries;
    bool compare = false;
};

bool read_command(tools::Options &in, Command &c) {
    // Each option that takes a text value is bound to the Command field it fills. find_if asks
    // take for each option in turn and stops at the first one that take accepts.
    static const std::pair<const char *, std::string Command::*> kTexts[] = {
        {"--source", &Command::source}, {"--out", &Command::out}, {"--version", &Command::version}};
    while (!in.done()) {
        const auto *text =
            std::find_if(std::begin(kTexts), std::end(kTexts), [&](const auto &t) { return in.take(t.first); });
        if (text != std::end(kTexts)) {
            in.text(c.*(text->second));
        } else if (in.take("--compare")) {
            c.compare = true;
        } else if (in.at_option()) {
            in.unknown();
        } else {
            // Any argument that is not an option is an operand: a library name, or under --compare
            // a file path.
            c.libraries.push_back(in.operand());
        }
    }
    // These checks run after every argument has been read, so options and operands may come in any
    // order.
    if (c.compare && c.libraries.size() != 2) in.fail("--compare takes the expected output and the printed one");
    if (!c.compare && (c.source.empty() || c.out.empty() || c.version.empty() || c.libraries.empty()))
        in.fail("--source, --out, --version and at least one library are needed");
    // in.ok() also reflects any earlier unknown() or fail().
    return in.ok();
}

bool read_file(const std::string &path, std::string &text) {
    // The file is read as bytes, so line ends are kept as they are; compare_examples is what sets
    // them aside.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    // A file that cannot be opened leaves the stream failed and gives false with empty text. An
    // existing empty file reads as empty text and succeeds.
    return static_cast<bool>(in);
}

bool write_file(const std::string &path, const std::string &text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    // The flush makes a write error show up in the result here rather than when the stream closes.
    return static_cast<bool>(out.flush());
}

/* A source file by its name under the source folder, which messages use. */
std::string source_text(const Command &c, const std::string &name, reference::Problems &problems) {
    std::string text;
    // An unreadable file records a problem and yields empty text, and reading goes on, so one run
    // names every missing source.
    if (!read_file(cat(c.source, '/', name), text)) problems.push_back(name + ": cannot read it");
    return text;
}

reference::Reference read_reference(const Command &c, reference::Problems &problems) {
    reference::Reference r;
    r.version = c.version;
    // The opening text has a fixed path under the source folder; each library's files sit under a
    // folder named after it.
    r.opening_file = "tools/reference/intro.txt";
    r.opening = reference::read_descriptions(source_text(c, r.opening_file, problems), r.opening_file, problems);
    for (const std::string &name : c.libraries) {
        reference::Library lib;
        lib.name = name;
        lib.descriptions_file = name + "/reference.txt";
        lib.rows = reference::read_rows(source_text(c, name + "/rows.txt", problems), name + "/rows.txt", problems);
        lib.exports =
            reference::read_exports(source_text(c, name + "/exports.txt", problems), name + "/exports.txt", problems);
        lib.descriptions = reference::read_descriptions(source_text(c, lib.descriptions_file, problems),
                                                        lib.descriptions_file, problems);
        const std::string header = cat("include/", name, ".h");
        // read_header takes no Problems, so an unreadable header is reported only by source_text.
        lib.header = reference::read_header(source_text(c, header, problems), header);
        r.libraries.push_back(std::move(lib));
    }
    return r;
}

int generate(const Command &c) {
    reference::Problems problems;
    const reference::Reference r = read_reference(c, problems);
    // The cross-checks run only when reading found no problem, so their messages never come from
    // half-read sources.
    if (problems.empty()) problems = reference::check(r);
    for (const std::string &p : problems) std::cerr << p << "\n";
    // When there is any problem, nothing is written.
    if (!problems.empty()) return 1;
    bool written = write_file(c.out + "/referencia-funcoes.html", reference::html_page(r)) &&
                   write_file(c.out + "/referencia-funcoes.md", reference::markdown_page(r));
    for (const reference::Library &lib : r.libraries) {
        const reference::ExampleScript s = reference::example_script(lib);
        // Because && short-circuits, once a write fails no later file is tried. If the HTML page
        // fails, for example, no example files are written.
        written = written && write_file(cat(c.out, "/exemplos-", lib.name, ".ufs"), s.script) &&
                  write_file(cat(c.out, "/exemplos-", lib.name, ".expected"), s.expected);
    }
    if (!written) std::cerr << "ufreference: cannot write into " << c.out << "\n";
    return written ? 0 : 1;
}

int compare(const Command &c) {
    std::string expected, printed;
    // read_command has already ensured there are exactly two paths. An unreadable file gives
    // status 2, which keeps it apart from 1 for examples that printed otherwise.
    for (const auto &[path, text] : {std::pair{c.libraries[0], &expected}, std::pair{c.libraries[1], &printed}}) {
        if (!read_file(path, *text)) {
            std::cerr << "ufreference: cannot read " << path << "\n";
            return 2;
        }
    }
    const int wrong = reference::compare_examples(expected, printed, std::cerr);
    if (wrong != 0) std::cerr << wrong << " worked example(s) of the reference printed otherwise\n";
    return wrong == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char **argv) {
    // argv[0] is skipped, so the Options see only the arguments.
    tools::Options in(std::vector<std::string>(argv + 1, argv + argc));
    Command c;
    if (!read_command(in, c)) {
        std::cerr << "ufreference: " << in.error() << "\n" << kUsage;
        return 2;
    }
    return c.compare ? compare(c) : generate(c);
}
