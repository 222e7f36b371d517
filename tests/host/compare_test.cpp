/* ufhost --compare below its processes: the records its sides send, the
   scripts they run (cautious ones leave out every kind of input the report
   lists, --all puts each of them), the command line.  The processes, the
   crashes and the report run end to end in compare_check.cmake. */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/support/rounding_formula.h"
#include "tools/calls/probes.h"
#include "tools/calls/sequence.h"
#include "tools/ufhost/compare.h"
#include "tools/ufhost/records.h"

namespace {

using ufhost::records::Reader;
using ufhost::records::Writer;

/* ---- records ---- */

std::string sample_stream() {
    Writer w;
    w.byte('S');
    w.u32(0xDEADBEEF);
    w.i32(-7);
    w.text(std::string("caf\xE9\0x", 6));
    w.text("");
    w.text(std::string(200000, 'x'));  // longer than one read
    return w.bytes();
}

/* Reads the sample back from a source that gives at most `chunk` bytes a
   time, of the first `length` bytes; how many fields it got. */
int read_sample(const std::string &stream, std::size_t length, std::size_t chunk) {
    std::size_t at = 0;
    Reader r([&](char *b, std::size_t n) {
        const std::size_t k = std::min({n, chunk, length - at});
        std::copy(stream.data() + at, stream.data() + at + k, b);
        at += k;
        return k;
    });
    uint8_t b = 0;
    uint32_t u = 0;
    int32_t i = 0;
    std::string t1, t2, t3;
    int fields = 0;
    if (!r.byte(b)) return fields;
    EXPECT_EQ(b, 'S');
    if (!r.u32(u) || ++fields == 0) return fields;
    EXPECT_EQ(u, 0xDEADBEEFu);
    if (!r.i32(i) || ++fields == 0) return fields;
    EXPECT_EQ(i, -7);
    if (!r.text(t1) || ++fields == 0) return fields;
    EXPECT_EQ(t1, std::string("caf\xE9\0x", 6));
    if (!r.text(t2) || ++fields == 0) return fields;
    EXPECT_EQ(t2, "");
    if (!r.text(t3) || ++fields == 0) return fields;
    EXPECT_EQ(t3, std::string(200000, 'x'));
    EXPECT_FALSE(r.byte(b)) << "nothing after the end";
    return fields;
}

TEST(CompareRecords, ReadBackWhateverTheChunksAndStopAtACut) {
    const std::string s = sample_stream();
    for (std::size_t chunk : {std::size_t{1}, std::size_t{3}, std::size_t{4096}, s.size()})
        EXPECT_EQ(read_sample(s, s.size(), chunk), 5) << chunk;
    // A side that crashed mid-record: every field before the cut, none after.
    const std::size_t cuts[] = {0, 1, 4, 5, 9, 12, 15, 20, s.size() - 1};
    const int whole[] = {0, 0, 0, 1, 2, 2, 2, 3, 4};
    for (std::size_t k = 0; k < std::size(cuts); ++k) EXPECT_EQ(read_sample(s, cuts[k], 7), whole[k]) << cuts[k];
}

/* ---- scripts ---- */

TEST(CompareScripts, ScriptKIsTheSameWhereverASideStarts) {
    const calls::Catalogue &c = calls::sumlib_catalogue();
    calls::Script a, b, other;
    // A random script, after the probes, which every seed puts alike.
    const long k = calls::probe_count(c, true) + 17;
    calls::script_of(c, 42, k, true, true, a);
    for (long j = 0; j < k; ++j) calls::script_of(c, 42, j, true, true, other);
    calls::script_of(c, 42, k, true, true, b);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(calls::describe(a[i]), calls::describe(b[i]));
    calls::script_of(c, 43, k, true, true, other);
    std::string x, y;
    for (const calls::Step &s : a) x += calls::describe(s);
    for (const calls::Step &s : other) y += calls::describe(s);
    EXPECT_NE(x, y) << "another seed, another script";
}

TEST(CompareScripts, TheProbesComeFirstAndAreTheSameForEverySeed) {
    for (const calls::Catalogue *c :
         {&calls::sumlib_catalogue(), &calls::monlib_catalogue(), &calls::fxlib_catalogue()}) {
        const long probes = calls::probe_count(*c, true);
        EXPECT_GT(probes, 20) << c->library;
        for (long k : {0L, probes / 2, probes - 1}) {
            calls::Script a, b;
            calls::script_of(*c, 1, k, true, true, a);
            calls::script_of(*c, 99, k, true, true, b);
            ASSERT_EQ(a.size(), b.size()) << c->library << " probe script " << k;
            ASSERT_FALSE(a.empty());
            for (std::size_t i = 0; i < a.size(); ++i) ASSERT_EQ(calls::describe(a[i]), calls::describe(b[i]));
        }
    }
}

/* Each turn of the rounding: the value one unit of the last place below it
   rounds otherwise than the value at it, on both sides of zero alike. */
TEST(CompareProbes, RoundingEdgesStraddleEveryTurn) {
    const auto a = formula::arredonda<false, formula::pow10_by_pow>;
    const auto b = formula::arredonda<true, formula::pow10_by_pow>;
    for (int d = -10; d <= 15; ++d) {
        const std::vector<double> e = calls::rounding_edges(d);
        // For each integral part: the half-way point, then the tolerances
        // of variants B and A; each below, at, above, and each negated.
        ASSERT_EQ(e.size() % 18, 0u);
        for (std::size_t i = 0; i < e.size(); i += 18) {
            const auto d16 = static_cast<int16_t>(d);
            // At 0 decimals variant A turns at its tolerance, below the
            // half-way point.
            if (d != 0) {
                EXPECT_NE(a(e[i], d16), a(e[i + 2], d16)) << "half-way, d " << d << ", x " << e[i + 2];
            } else {
                EXPECT_NE(a(e[i + 12], d16), a(e[i + 14], d16)) << "tolerance A, x " << e[i + 14];
            }
            EXPECT_NE(b(e[i + 6], d16), b(e[i + 8], d16)) << "tolerance B, d " << d << ", x " << e[i + 8];
            for (std::size_t j = i; j < i + 18; j += 2) {
                EXPECT_EQ(e[j + 1], -e[j]);
                EXPECT_EQ(a(e[j + 1], d16), -a(e[j], d16));
            }
        }
    }
}

/* The kinds of input a cautious script leaves out, each recognised in one
   step; the name is the one the report lists. */
struct Kind {
    const char *name;
    std::function<bool(const calls::Step &, const std::set<int> &released)> in;
};

double number(const calls::Step &s, std::size_t i) { return s.engine.at(i).arg.number; }
bool beyond_32_bits(double engine_number) { return !(std::abs(engine_number / 100) < 2147483648.0); }
bool digits(const std::string &t) { return t.find_first_not_of("0123456789") == std::string::npos; }
bool starts(const std::string &name, const char *prefix) { return name.rfind(prefix, 0) == 0; }

const std::vector<Kind> &kinds() {
    static const std::vector<Kind> k = {
        {"stale or unknown totals handles",
         [](const calls::Step &s, const std::set<int> &released) {
             for (const calls::Value &v : s.args)
                 if (v.kind == calls::In::I32 && v.handle_of >= 0 && released.count(v.handle_of)) return true;
             for (const calls::EngineArg &a : s.engine)
                 if (a.handle_of >= 0 && released.count(a.handle_of)) return true;
             // A handle given as a number: only 0 stands for none.
             const bool reader = s.name.find("Total") != std::string::npos || starts(s.name, "CRUFLPROXY_Taxa");
             return reader && !s.report && !s.args.empty() && s.args[0].handle_of < 0 && s.args[0].i != 0;
         }},
        {"currency names longer than their fields",
         [](const calls::Step &s, const std::set<int> &) {
             const std::size_t field = starts(s.name, "InicializaMoedas")           ? 19
                                       : starts(s.name, "InicializaDivisas")        ? 31
                                       : s.name.find("xtenso") != std::string::npos ? 30
                                                                                    : 0;
             for (const calls::Value &v : s.args)
                 if (field != 0 && v.kind == calls::In::Text && v.text.size() > field) return true;
             for (const calls::EngineArg &a : s.engine)
                 if (field != 0 && a.arg.kind == ufengine::Type::String && a.arg.text.size() > field) return true;
             return false;
         }},
        {"EAN-13 texts of a character other than a digit",
         [](const calls::Step &s, const std::set<int> &) {
             if (s.name == "_EAN13@8" || s.name == "CRUFLPROXY_CodBarrasEAN13") return !digits(s.args[0].text);
             if (s.name == "CRWCodBarrasEAN13") return !digits(s.engine[0].arg.text);
             return s.name == "_EAN_Left@8" && (s.args[0].i < 0 || s.args[0].i > 9);
         }},
        {"numbers of decimals beyond +/-308, integers beyond the 32-bit range in report functions",
         [](const calls::Step &s, const std::set<int> &) {
             if (s.name == "arredonda" || s.name == "CRUFLPROXY_Arredonda")
                 return std::abs(static_cast<int16_t>(s.args[1].i)) > 308;
             // A report function takes the low 16 bits of the number of
             // decimals, when the Number is within 32 bits.
             if (s.name == "CRWArredonda") {
                 const double n = number(s, 1);
                 return beyond_32_bits(n) || std::abs(static_cast<int16_t>(static_cast<int32_t>(n / 100))) > 308;
             }
             if (s.name == "CRWParaTexto") return !(number(s, 0) >= 0 && number(s, 0) < 429496729600.0);
             // The decimals kind, last of the conversions that take one.
             const bool decimals_last = s.engine.size() > 2 && s.engine.back().arg.kind == ufengine::Type::Number &&
                                        (starts(s.name, "CRWConverteM") || starts(s.name, "CRWTransf"));
             return decimals_last && beyond_32_bits(s.engine.back().arg.number);
         }},
        {"null pointers for texts and buffers",
         [](const calls::Step &s, const std::set<int> &) {
             for (const calls::Value &v : s.args)
                 if (v.null) return true;
             return false;
         }},
        {"VAT regimes other than 0 or 1",
         [](const calls::Step &s, const std::set<int> &) {
             // The regime is read from its low 16 bits: 65537 is 1.
             const auto other = [](int32_t r) { return static_cast<int16_t>(r) != 0 && static_cast<int16_t>(r) != 1; };
             if (s.name == "InicializaTotais" || s.name == "CRUFLPROXY_InicializaTotais") return other(s.args[3].i);
             // The handle of no record (0) sets nothing up.
             return s.name == "CRWInicializaTotais" && (s.engine[0].handle_of >= 0 || number(s, 0) != 0) &&
                    (beyond_32_bits(number(s, 3)) || other(static_cast<int32_t>(number(s, 3) / 100)));
         }},
        {"VAT codes longer than 7 characters",
         [](const calls::Step &s, const std::set<int> &) {
             return s.name == "InsereLinha" && !s.args[6].null && s.args[6].text.size() > 7;
         }},
        {"line types outside the table in the per-type readers",
         [](const calls::Step &s, const std::set<int> &) {
             if (s.name == "TotalIvaArtigos" || s.name == "CRUFLPROXY_MovimentoTipoArtigo1")
                 return s.args[1].i < 10 || s.args[1].i > 29;
             // The handle of no record (0) reads nothing.
             return s.name == "CRWMovimentoTipoArtigo1" && (s.engine[0].handle_of >= 0 || number(s, 0) != 0) &&
                    (number(s, 1) < 1000 || number(s, 1) > 2900);
         }},
        {"error-table indexes other than 0",
         [](const calls::Step &s, const std::set<int> &) {
             return s.name == "UFErrorRecovery" &&
                    (s.args[0].text.size() < 4 || s.args[0].text[2] != 0 || s.args[0].text[3] != 0);
         }},
    };
    return k;
}

/* A call of a table row with fewer parameters than the row names. */
bool short_of_a_parameter(const calls::Catalogue &c, const calls::Step &s) {
    if (!s.report) return false;
    for (const ufengine::Row &r : c.rows())
        if (r.name == s.name) return s.engine.size() < r.parameters.size();
    return false;
}

/* How many steps of each kind 3000 scripts of each library put. */
std::map<std::string, long> count_kinds(bool cautious) {
    std::map<std::string, long> seen;
    for (const calls::Catalogue *c :
         {&calls::sumlib_catalogue(), &calls::monlib_catalogue(), &calls::fxlib_catalogue()}) {
        calls::Script script;
        for (long k = 0; k < 3000; ++k) {
            calls::script_of(*c, 5, k, cautious, true, script);
            std::set<int> released;
            for (std::size_t i = 0; i < script.size(); ++i) {
                const calls::Step &s = script[i];
                if (short_of_a_parameter(*c, s)) continue;  // it returns 6 and does nothing
                for (const Kind &kind : kinds())
                    if (kind.in(s, released)) ++seen[kind.name];
                if (s.name.find("LibertaTotais") != std::string::npos) {
                    if (!s.args.empty() && s.args[0].handle_of >= 0) released.insert(s.args[0].handle_of);
                    if (!s.engine.empty() && s.engine[0].handle_of >= 0) released.insert(s.engine[0].handle_of);
                }
            }
        }
    }
    return seen;
}

TEST(CompareScripts, CautiousScriptsLeaveOutEveryListedKindAndAllPutsEach) {
    const std::map<std::string, long> cautious = count_kinds(true), all = count_kinds(false);
    for (const Kind &kind : kinds()) {
        EXPECT_EQ(cautious.count(kind.name), 0u)
            << kind.name << ": " << (cautious.count(kind.name) != 0 ? cautious.at(kind.name) : 0) << " steps";
        EXPECT_GT(all.count(kind.name), 0u) << kind.name << ": never put with --all";
    }
    // And the report names each kind the catalogues leave out.
    std::string listed;
    for (const char *k : calls::sumlib_catalogue().left_out) listed += std::string(k) + "\n";
    for (const Kind &kind : kinds()) {
        const std::string name = kind.name;
        EXPECT_NE(listed.find(name.substr(0, name.find(" in the per-type"))), std::string::npos) << name;
    }
}

/* ---- the command line ---- */

TEST(CompareOptions, TellTheLibraryFromTheFileNamesOrRefuse) {
    struct Case {
        std::vector<std::string> args;
        const char *library;  // null: refused
        const char *message;  // part of the refusal
    };
    const Case cases[] = {
        {{"C:\\App\\sumlib.dll", "sumlib.dll"}, "sumlib", ""},
        {{"/opt/old/libmonlib.so", "build/libmonlib.so", "--cases", "5", "--seed", "0x10", "--all"}, "monlib", ""},
        {{"old/fxlib.dll", "fxlib.dll", "--show", "3", "--timeout", "0"}, "fxlib", ""},
        {{"a.dll", "b.dll", "--library", "sumlib"}, "sumlib", ""},
        {{"sumlib.dll", "monlib.dll"}, nullptr, "compare two copies of the same library"},
        {{"sumlib.dll"}, nullptr, "needs two library files"},
        {{"sumlib.dll", "sumlib.dll", "x.dll"}, nullptr, "needs two library files"},
        {{"copy.dll", "sumlib.dll"}, nullptr, "name it with --library"},
        {{"sumlib.dll", "sumlib.dll", "--cases", "0"}, nullptr, "at least 1"},
        {{"sumlib.dll", "sumlib.dll", "--cases", "-3"}, nullptr, "--cases takes a whole number"},
        {{"sumlib.dll", "sumlib.dll", "--cases", "1000000001"},
         nullptr,
         "--cases takes a whole number up to 1000000000"},
        {{"sumlib.dll", "sumlib.dll", "--seed"}, nullptr, "--seed needs a value"},
        {{"sumlib.dll", "sumlib.dll", "--library", "other"}, nullptr, "no library named other"},
        {{"sumlib.dll", "sumlib.dll", "--fast"}, nullptr, "unknown option --fast"},
    };
    for (const Case &c : cases) {
        ufhost::CompareOptions o;
        std::string error;
        const bool ok = ufhost::parse_compare_options(c.args, o, error);
        EXPECT_EQ(ok, c.library != nullptr) << c.args[0] << " " << error;
        if (ok) {
            EXPECT_EQ(o.library, c.library) << c.args[0];
        } else {
            EXPECT_NE(error.find(c.message), std::string::npos) << error;
        }
    }
    ufhost::CompareOptions o;
    std::string error;
    ASSERT_TRUE(ufhost::parse_compare_options({"old/libmonlib.so", "libmonlib.so", "--cases", "5", "--seed", "0x10",
                                               "--all", "--show", "2", "--timeout", "9"},
                                              o, error));
    EXPECT_EQ(o.old_file, "old/libmonlib.so");
    EXPECT_EQ(o.new_file, "libmonlib.so");
    EXPECT_EQ(o.cases, 5);
    EXPECT_EQ(o.seed, 16u);
    EXPECT_TRUE(o.all);
    EXPECT_EQ(o.show, 2);
    EXPECT_EQ(o.timeout, 9);
}

}  // namespace
