/*
 * Calls put to two copies of one library, compared result by result: the
 * part that the 32-bit DLL runner, the hostile-environment tests and
 * ufhost --compare share.
 *
 *  - Each library's catalogue (sumlib_calls.cpp, ...) lists its plain and
 *    proxy exports with the signatures of its public header, taken by the
 *    compiler from the declarations, and writes scripts: whole totals
 *    documents, set-ups followed by conversions, texts, roundings, every
 *    table row, from random and edge inputs.
 *  - A Side is one copy of the library and the way its functions are
 *    called: in this process through the platform's loader, or through the
 *    pe32 runner.
 *  - run() puts every step of a script to both sides and reports each
 *    difference with the call and both results: bits for doubles, bytes for
 *    texts and records.
 */
#ifndef CALLS_CALLS_H
#define CALLS_CALLS_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tools/engine/engine.h"

namespace calls {

/* ---- signatures ---- */

enum class In : uint8_t {
    I32,        // a 32-bit integer slot
    F64,        // a double
    Text,       // const char *, read only
    OutText,    // char *, a text buffer of the caller's
    OutRecord,  // void *, a record of the caller's
};
enum class Out : uint8_t {
    Void,
    I16,
    I32,
    F64,
    Text,         // a pointer to a text
    Definitions,  // a table header over definition rows
    Texts,        // a table header over text pointers
};

struct Signature {
    Out result = Out::Void;
    std::vector<In> args;
    /* What a 32-bit stdcall callee removes (the number in a decorated
       Windows name): every argument takes whole 4-byte slots, a pointer
       one whatever the build's pointer width.  The one count of the tree. */
    uint32_t argument_bytes() const;
};

/* ---- values of a call ---- */

struct Value {
    In kind = In::I32;
    int32_t i = 0;
    double d = 0;
    std::string text;      // Text; for OutText, what the buffer holds before the call
    bool null = false;     // Text, OutText, OutRecord: a null pointer
    std::size_t size = 0;  // OutText, OutRecord: bytes of the buffer
    int handle_of = -1;    // I32: the handle that step returned, on each side
};

inline Value I(int32_t v) { return {In::I32, v, 0, {}, false, 0, -1}; }
inline Value D(double v) { return {In::F64, 0, v, {}, false, 0, -1}; }
inline Value T(std::string v) { return {In::Text, 0, 0, std::move(v), false, 0, -1}; }
inline Value Null(In kind) { return {kind, 0, 0, {}, true, 0, -1}; }
inline Value Buffer(std::size_t size, std::string before = {}) {
    return {In::OutText, 0, 0, std::move(before), false, size, -1};
}
inline Value Record(std::size_t size) { return {In::OutRecord, 0, 0, {}, false, size, -1}; }
inline Value Handle(int step) { return {In::I32, 0, 0, {}, false, 0, step}; }

/* A report function's argument whose Number is 100 times the handle that
   a step returned. */
struct EngineArg {
    ufengine::Arg arg;
    int handle_of = -1;
};

/* One call of a script: a plain or proxy export by name, or a table row. */
struct Step {
    std::string name;
    bool report = false;
    std::vector<Value> args;        // plain and proxy exports
    std::vector<EngineArg> engine;  // report functions
    /* The result is a totals handle: two copies agree when both give one,
       or both none, whatever its value. */
    bool handle = false;
};

using Script = std::vector<Step>;

/* ---- results ---- */

/* What a call gave, rendered so that two sides compare as text: doubles by
   their bits, texts and records byte for byte. */
struct Result {
    std::string what;
    int32_t handle = 0;      // an integer result, for later steps
    std::string fault;       // a broken rule or a crash, on that side alone
    bool comparable = true;  // false where the side cannot be trusted to
                             // report this result (see Side::comparable)
};

class Prepared;

/* How a result reads. */
Result render_i16(int16_t v);
Result render_i32(int32_t v);
Result render_f64(double v);
Result render_text(const char *p, const Prepared &args);
Result render_table(const UFTableHeader *header, bool definitions);
Result render_void();
/* A report function's outcome: its error number and what it stored. */
Result render_outcome(const ufengine::Outcome &o, bool string_result);
/* The caller's buffers after the call, added to a result. */
Result with_buffers(Result r, const Prepared &args);

/* The arguments of one call made concrete for one side: buffers of the
   caller's, texts, handles resolved.  Pointers stay valid while it lives. */
class Prepared {
public:
    Prepared(const std::vector<Value> &values, const std::vector<int32_t> &handles);
    struct Slot {
        In kind;
        int32_t i;
        double d;
        void *p;
    };
    const std::vector<Slot> &slots() const { return slots_; }
    /* The caller's buffers after the call, byte for byte. */
    std::string buffers() const;
    /* Whether a returned pointer points into one of the caller's buffers. */
    bool in_buffer(const void *p) const;

private:
    std::vector<Slot> slots_;
    std::vector<std::unique_ptr<char[]>> storage_;
    std::vector<std::size_t> sizes_;
};

/* ---- catalogue ---- */

/* What a side does right around the call itself, and only there: setting
   up and handing back the floating-point environment must not take in the
   caller's own work of preparing and reading. */
class Around {
public:
    virtual ~Around() = default;
    virtual void enter() {}
    virtual void leave() {}
};

/* Calls fn with the prepared arguments through a function pointer of the
   exact type the public header declares. */
using NativeCall = Result (*)(void *fn, const Prepared &args, Around &around);

struct Entry {
    const char *name;          // the C name, which ELF builds export
    const char *windows_name;  // the name a DLL exports it by
    Signature signature;
    NativeCall native;
};

struct Catalogue;

/* A probe: fixed calls that try one case where an old library may turn
   otherwise than ours, named after what they try.  Most are a script of
   their own (one); a sweep over many inputs (many) puts several. */
struct Probe {
    const char *name;
    void (*one)(const Catalogue &c, Script &out) = nullptr;
    void (*many)(std::vector<Script> &out, bool cautious) = nullptr;
    /* false: an input the old libraries are known to misbehave on, put only
       when the comparison is not cautious. */
    bool cautious = true;
    /* true: the row that stands for the frame's probes, alike in every
       library, where the library's table puts them. */
    bool frame = false;
};

/* The part each argument of a conversion plays, one letter per argument
   (a table row's parameters as the engine passes them): v the amount, c a
   rate (in the order the conversion takes them), f a flag (UEM or
   Boolean), d a number of decimals, t a decimals kind. */
struct Roles {
    const char *name;  // a plain or proxy export, or a table row
    const char *roles;
};

struct Catalogue {
    const char *library;
    std::vector<Entry> entries;
    /* Writes one script into out from the random source.  A cautious script
       leaves out the inputs on which the old libraries are known to
       misbehave. */
    void (*script)(uint64_t &random, bool cautious, Script &out);
    /* The library's probes, in the order they are put (probes.h), and its
       table rows as its definitions give them. */
    const std::vector<Probe> &(*probes)();
    const std::vector<ufengine::Row> &(*rows)();
    /* What the scripts put, in a few words, and the kinds of input a
       cautious script leaves out, one line each: for the reports of a
       comparison. */
    const char *scripts_text = "";
    std::vector<const char *> left_out = {};
    /* A currency library's conversions, each export and row with the roles
       of its arguments; the exports that read a number of decimals of the
       settings (no argument) and those that write a currency's name into
       the caller's buffer. */
    std::vector<Roles> conversions = {};
    std::vector<const char *> decimals = {};
    std::vector<const char *> names = {};
    const Entry *find(const std::string &name) const;
};

/* The nine report-engine entry points, alike in every library. */
const std::vector<Entry> &entry_points();

const Catalogue &sumlib_catalogue();
const Catalogue &monlib_catalogue();
const Catalogue &fxlib_catalogue();
/* By library name ("sumlib", "libsumlib.so", "path/sumlib.dll"); null for
   none of the three. */
const Catalogue *catalogue_for(const std::string &library);

/* ---- sides ---- */

class Side {
public:
    virtual ~Side() = default;
    virtual std::string label() const = 0;
    /* The export of that entry; null when this copy lacks it. */
    virtual void *address(const Entry &e) = 0;
    virtual const std::vector<ufengine::Row> &rows() = 0;
    virtual Result call(const Entry &e, void *fn, const Prepared &args) = 0;
    virtual Result call_report(UFReportFunction fn, const std::vector<ufengine::Arg> &args, bool string_result) = 0;
};

/* A copy of the library loaded in this process; every call under the given
   floating-point environment, with a fault recorded when the callee does
   not hand it back. */
struct FpEnv {
    const char *name = "default";
    uint32_t mxcsr = 0x1F80;
    uint16_t x87_cw = 0;  // 0: leave it alone (x86-64 has no use for it)
};
std::unique_ptr<Side> native_side(const std::string &path, const FpEnv &env, std::string &error);

/* The environments a host may leave: rounding up, down, to zero, denormals
   flushed, exceptions unmasked. */
std::vector<FpEnv> hostile_mxcsr();
/* And on 32-bit x86 the x87 control word: other precisions, rounding
   toward zero, exceptions unmasked. */
std::vector<FpEnv> hostile_x87();

/* ---- running ---- */

struct Difference {
    std::string call;  // the call, with its arguments
    std::string left, right;
};

struct Tally {
    struct Count {
        long calls = 0;
        long differences = 0;
    };
    long calls = 0;
    long differences = 0;
    std::set<std::string> called;          // every export and table row called at least once
    std::map<std::string, Count> by_name;  // calls and differences of each export and table row
};

/* The exports of the catalogue and the rows of the table that no call of
   the tally reached. */
std::vector<std::string> not_called(const Catalogue &c, const std::vector<ufengine::Row> &rows, const Tally &t);

/* Runs a script on both sides, step by step; each difference goes to the
   report function, and so does each fault of either side. */
void run(const Catalogue &c, const Script &s, Side &left, Side &right, Tally &tally,
         const std::function<void(const Difference &)> &report);

/* run() split in two, for sides that live in processes of their own.
   play() runs a script on one side: `before` hears of each step just before
   it is called (so a crash that follows is known to be that step's), `after`
   gets its result as run() compares it.  compare() weighs one step's two
   results as run() does: it counts the call, reports a difference or a
   fault, and tells whether the two agreed. */
void play(const Catalogue &c, const Script &s, Side &side, const std::function<void(std::size_t)> &before,
          const std::function<void(std::size_t, const Result &)> &after);
bool compare(const Step &step, const Result &left, const Result &right, Tally &tally,
             const std::function<void(const Difference &)> &report);

/* The text of one call, for reports. */
std::string describe(const Step &step);

/* A deterministic random source (xorshift64*). */
uint64_t next(uint64_t &state);

}  // namespace calls

#endif
