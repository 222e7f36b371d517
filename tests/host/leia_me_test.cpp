// The shop's guide, packaging/LEIA-ME.txt.in, against ufhost's table of
// messages: every message quoted in the guide's table as its template,
// every placeholder explained, and nothing quoted there that ufhost no
// longer prints.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "tools/ufhost/messages.h"

namespace {

constexpr const char *kGuide = UF_SOURCE_DIR "/packaging/LEIA-ME.txt.in";
constexpr const char *kTableHeading = ". Mensagens do ufhost\n";

std::string read_guide() {
    std::ifstream in(kGuide, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/* Blanks and line ends in a run as one blank, none at either end: the
   guide wraps a long template over indented lines, and a template may
   hold line ends of its own. */
std::string one_line(const std::string &text) {
    std::string out;
    for (const char c : text) {
        const bool blank = c == ' ' || c == '\n' || c == '\r' || c == '\t';
        if (!blank)
            out += c;
        else if (!out.empty() && out.back() != ' ')
            out += ' ';
    }
    if (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

/* The guide's table of messages: from its heading to the end. */
std::string table_of(const std::string &guide) {
    const std::size_t at = guide.find(kTableHeading);
    return at == std::string::npos ? std::string() : guide.substr(at);
}

/* The templates quoted in the table, one line each: an entry opens with
   a line that begins with two blanks and a double quote, and runs to the
   line that ends with one; its explanation is indented further. */
std::vector<std::string> quoted(const std::string &table) {
    std::vector<std::string> out;
    std::string entry;
    bool open = false;
    std::size_t at = 0;
    while (at < table.size()) {
        std::size_t end = table.find('\n', at);
        if (end == std::string::npos) end = table.size();
        const std::string raw = table.substr(at, end - at);
        at = end + 1;
        if (!open && raw.rfind("  \"", 0) == 0) {
            open = true;
            entry.clear();
        }
        if (!open) continue;
        entry = one_line(entry + " " + raw);
        if (entry.size() > 1 && entry.back() == '"') {
            out.push_back(entry.substr(1, entry.size() - 2));
            open = false;
        }
    }
    return out;
}

/* {NAME} placeholders of a template. */
std::set<std::string> placeholders(const std::string &text) {
    std::set<std::string> out;
    for (std::size_t open = text.find('{'); open != std::string::npos; open = text.find('{', open + 1)) {
        const std::size_t close = text.find('}', open);
        if (close != std::string::npos) out.insert(text.substr(open, close - open + 1));
    }
    return out;
}

TEST(LeiaMe, QuotesEveryMessage) {
    const std::string guide = read_guide();
    ASSERT_FALSE(guide.empty()) << "cannot read " << kGuide;
    const std::string table = table_of(guide);
    ASSERT_FALSE(table.empty()) << kGuide << " has no heading \"Mensagens do ufhost\"";
    std::set<std::string> in_table;
    for (const std::string &q : quoted(table)) in_table.insert(q);
    std::set<std::string> printed;
    for (const ufhost::Message &m : ufhost::messages()) {
        printed.insert(one_line(m.text));
        EXPECT_EQ(in_table.count(one_line(m.text)), 1u)
            << kGuide << " does not quote message " << static_cast<int>(m.id)
            << " in its table of messages, as its template:\n  \"" << one_line(m.text) << "\"";
    }
    for (const std::string &q : in_table)
        EXPECT_EQ(printed.count(q), 1u) << kGuide << " quotes a message ufhost does not print:\n  \"" << q << "\"";
}

// Each placeholder is explained where the table's legend begins a line
// with it.
TEST(LeiaMe, ExplainsEveryPlaceholder) {
    const std::string table = table_of(read_guide());
    std::set<std::string> used;
    for (const ufhost::Message &m : ufhost::messages())
        for (const std::string &p : placeholders(m.text)) used.insert(p);
    for (const std::string &p : used)
        EXPECT_NE(table.find("\n  " + p + " "), std::string::npos)
            << kGuide << " does not explain the placeholder " << p << " at the start of a line of its table";
}

// The reader of quotes itself, on a small table: an entry over two
// lines, one on a line, and a double quote inside an explanation that is
// no entry.
TEST(LeiaMe, ReadsQuotedEntries) {
    const std::string table =
        "13. Mensagens do ufhost\n"
        "  \"ufhost: {WHAT} refused: {WHY}\n"
        "   Nothing was changed in {APP}.\"\n"
        "      \"Nothing\" diz que nada mudou.\n"
        "  \"Installed.\"\n";
    const std::vector<std::string> want = {"ufhost: {WHAT} refused: {WHY} Nothing was changed in {APP}.", "Installed."};
    EXPECT_EQ(quoted(table), want);
}

}  // namespace
