#include "tools/reference/examples.h"

#include <vector>

#include "tools/reference/read.h"
#include "tools/ufhost/text.h"

namespace reference {

using ufhost::cat;

namespace {

/* Every example's output opens with its name on a line of its own. */
constexpr const char *kMark = "@@ ";

struct Part {
    std::string name;
    std::vector<std::string> lines;
};

/* The output cut at the examples' names; what comes before the first
   stands under an empty name. */
std::vector<Part> parts_of(const std::string &output) {
    std::vector<Part> parts(1);
    for (const std::string &line : lines_of(output)) {
        if (line.rfind(kMark, 0) == 0) {
            parts.push_back({line.substr(3), {}});
        } else {
            parts.back().lines.push_back(line);
        }
    }
    return parts;
}

void show(std::ostream &report, const char *what, const std::vector<std::string> &lines) {
    report << "    " << what << '\n';
    if (lines.empty()) report << "      (nothing)\n";
    for (const std::string &l : lines) report << "      " << l << '\n';
}

}  // namespace

ExampleScript example_script(const Library &lib) {
    ExampleScript out;
    out.script = cat("# Every worked example of ", lib.descriptions_file, ", in turn (made from it: do not edit).\n");
    for (const Function &f : lib.descriptions.functions) {
        int n = 0;
        for (const Example &e : f.examples) {
            const std::string name = cat(f.name, ", example ", ++n, " (", e.where.file, ':', e.where.line, ')');
            out.script += cat('"', kMark, name, "\"\n");
            out.expected += cat(kMark, name, '\n');
            for (const Prelude &p : lib.descriptions.preludes)
                if (p.id == e.prelude)
                    for (const std::string &line : p.script) out.script += line + '\n';
            for (const ExampleLine &l : e.lines) (l.script ? out.script : out.expected) += l.text + '\n';
            ++out.examples;
        }
    }
    return out;
}

int compare_examples(const std::string &expected, const std::string &printed, std::ostream &report) {
    const std::vector<Part> want = parts_of(expected), got = parts_of(printed);
    int wrong = 0;
    if (!got.front().lines.empty()) {
        ++wrong;
        report << "output before the first example:\n";
        show(report, "printed", got.front().lines);
    }
    for (std::size_t i = 1; i < want.size(); ++i) {
        if (i >= got.size() || got[i].name != want[i].name) {
            const std::size_t left = want.size() - i;
            report << want[i].name << (left > 1 ? cat(" and the ", left - 1, " after it") : std::string())
                   << ": did not run (the host stopped before: see its message)\n";
            return wrong + static_cast<int>(left);
        }
        if (got[i].lines == want[i].lines) continue;
        ++wrong;
        report << want[i].name << ": printed otherwise\n";
        show(report, "expected", want[i].lines);
        show(report, "printed", got[i].lines);
        if (i + 1 == got.size() && i + 1 < want.size()) report << "    (the host stopped here: see its message)\n";
    }
    return wrong;
}

}  // namespace reference
