/*
 * Turns script steps into calls on a Side and renders each result as text, so that two copies of a
 * library can be compared by plain string equality. Prepared copies one step's values into owned
 * buffers and slots. A Side's call uses those slots, and the render functions read the slots and
 * buffers back afterwards, so a Prepared must outlive both the call and its rendering. run() and
 * play() walk a script in order, keeping for each side a vector of integer results indexed by
 * step, so that later Handle arguments resolve to what that side returned. NativeSide wraps each
 * call in a Guard that installs a floating-point environment for the call alone and records a
 * fault when the callee leaves different control bits.
 */
#include "tools/calls/calls.h"

#include <bit>
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "tools/calls/signature.h"

namespace calls {

/* ---- signatures and values ---- */

uint32_t Signature::argument_bytes() const {
    uint32_t n = 0;
    // Doubles take two 4-byte slots and every other kind takes one; for (F64, I32, Text) the total
    // is 8 + 4 + 4 = 16.
    for (In a : args) n += a == In::F64 ? 8 : 4;
    return n;
}

namespace {

/* The caller's buffers are filled with this before a call, around what the
   value says they hold. */
constexpr char kBufferFill = static_cast<char>(0xEE);

}  // namespace

// Each value becomes one slot, in order. Each non-null pointer kind gets an owned buffer, and
// storage_ and sizes_ gain one entry per such buffer, so sizes_ lines up with the non-null pointer
// slots rather than with slots_ itself.
Prepared::Prepared(const std::vector<Value> &values, const std::vector<int32_t> &handles) {
    for (const Value &v : values) {
        Slot s{v.kind, v.i, v.d, nullptr};
        // A Handle argument takes the integer its step returned on this side; handle_of must index
        // an entry of handles.
        if (v.kind == In::I32 && v.handle_of >= 0) s.i = handles[static_cast<std::size_t>(v.handle_of)];
        if (!v.null && (v.kind == In::Text || v.kind == In::OutText || v.kind == In::OutRecord)) {
            // A read-only text gets exactly its length plus the terminator; output buffers get the
            // size the value asks for, whatever their initial text.
            const std::size_t size = v.kind == In::Text ? v.text.size() + 1 : v.size;
            auto b = std::make_unique<char[]>(size);
            // Filling comes first and the initial contents are copied after, so bytes beyond the
            // contents keep the fill and any byte the callee writes there shows up in buffers().
            std::memset(b.get(), kBufferFill, size);
            // Texts copy their terminator and records do not, and the copy is cut to the buffer:
            // Buffer(8, "ab") copies 3 bytes and leaves 5 filled, while Buffer(2, "abc") copies 2
            // and ends without a terminator.
            std::memcpy(b.get(), v.text.c_str(), std::min(size, v.text.size() + (v.kind == In::OutRecord ? 0 : 1)));
            s.p = b.get();
            // Both branches keep the buffer alive in storage_; a read-only text records size 0,
            // which in_buffer's range test can never match.
            if (v.kind != In::Text) {
                storage_.push_back(std::move(b));
                sizes_.push_back(size);
            } else {
                storage_.push_back(std::move(b));
                sizes_.push_back(0);  // read-only: not a result
            }
        }
        slots_.push_back(s);
    }
}

namespace {

// Printable ASCII other than backslash and double quote is written as is, and every other byte as
// a \xHH escape, so a rendering stays on one line and two renderings are equal only when their
// bytes are; a quote becomes \x22 and a zero byte \x00.
void append_bytes(std::string &out, const char *p, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        const auto c = static_cast<unsigned char>(p[i]);
        if (c >= 0x20 && c < 0x7F && c != '\\' && c != '"') {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
}

}  // namespace

// Walks the slots with k counting every non-null pointer slot, the order in which the constructor
// filled sizes_, and appends each output buffer or record after a separator.
std::string Prepared::buffers() const {
    std::string out;
    std::size_t k = 0;
    for (const Slot &s : slots_) {
        if (s.kind == In::Text || s.p == nullptr) {
            // Read-only texts own a sizes_ entry too, so k must step past it or every later buffer
            // would take the wrong size.
            if (s.kind == In::Text && s.p != nullptr) ++k;
            continue;
        }
        const char *b = static_cast<const char *>(s.p);
        std::size_t n = sizes_[k++];
        // A text buffer counts up to its end; what lies beyond is nobody's.
        if (s.kind == In::OutText) {
            // An 8-byte buffer holding "ab", a zero byte and five fill bytes renders as three
            // bytes ending in \x00; a buffer with no zero is shown whole.
            const void *end = std::memchr(b, 0, n);
            if (end != nullptr) n = static_cast<std::size_t>(static_cast<const char *>(end) - b) + 1;
        }
        out += " | ";
        out += s.kind == In::OutText ? "buffer \"" : "record \"";
        append_bytes(out, b, n);
        out += '"';
    }
    return out;
}

// Uses the same k bookkeeping as buffers(); the range is half open, so a pointer one past a
// buffer's end does not count.
bool Prepared::in_buffer(const void *p) const {
    std::size_t k = 0;
    for (const Slot &s : slots_) {
        if (s.p == nullptr) continue;
        const std::size_t n = sizes_[k++];
        const auto *b = static_cast<const char *>(s.p);
        // Text slots are skipped, so a returned pointer into an argument text is rendered as plain
        // text rather than as the caller's buffer.
        if (s.kind != In::Text && p >= b && p < b + n) return true;
    }
    return false;
}

/* ---- results ---- */

Result render_void() { return {"void", 0, {}, true}; }
// Integer results also fill handle, which step_on stores so that later Handle arguments can pass
// them back.
Result render_i16(int16_t v) { return {"i16 " + std::to_string(v), v, {}, true}; }
Result render_i32(int32_t v) { return {"i32 " + std::to_string(v), v, {}, true}; }

Result render_f64(double v) {
    char text[64];
    // The 16 hex digits give the exact bits, so two sides agree only when bit-identical, signed
    // zeros and NaN payloads included. The text starts with "f64 ", the four characters that
    // callers strip with substr(4).
    std::snprintf(text, sizeof text, "f64 %016" PRIx64 " (%.17g)", std::bit_cast<uint64_t>(v), v);
    return {text, 0, {}, true};
}

// The pointer must be null or a zero-terminated text, since strlen finds its length. Telling
// whether it lies in a caller's buffer exposes a pointer into different storage even when the
// bytes agree.
Result render_text(const char *p, const Prepared &args) {
    if (p == nullptr) return {"null", 0, {}, true};
    std::string out = args.in_buffer(p) ? "the caller's buffer \"" : "text \"";
    append_bytes(out, p, std::strlen(p));
    out += '"';
    return {out, 0, {}, true};
}

// Both layouts end at a null: definition rows at a row whose definition is null, text tables at a
// null pointer. The definitions flag alone decides how header->first is read.
Result render_table(const UFTableHeader *header, bool definitions) {
    if (header == nullptr) return {"null", 0, {}, true};
    std::string out = "tag " + std::to_string(header->tag) + ":";
    if (definitions) {
        const auto *rows = static_cast<const UFDefinitionRow *>(header->first);
        for (; rows->definition != nullptr; ++rows) {
            out += " \"";
            append_bytes(out, rows->definition, std::strlen(rows->definition));
            // Only whether reserved is set is shown, not what it points to.
            out += rows->reserved == nullptr ? "\"" : "\" reserved";
        }
    } else {
        const auto *texts = static_cast<const char *const *>(header->first);
        for (; *texts != nullptr; ++texts) {
            out += " \"";
            append_bytes(out, *texts, std::strlen(*texts));
            out += '"';
        }
    }
    return {out, 0, {}, true};
}

Result with_buffers(Result r, const Prepared &args) {
    // The buffers are appended after the result text, so a difference in any buffer makes the two
    // results differ.
    r.what += args.buffers();
    return r;
}

// Starts from the error number, then either marks the outcome untouched or renders the stored text
// or number.
Result render_outcome(const ufengine::Outcome &o, bool string_result) {
    Result r;
    r.what = "error " + std::to_string(o.error);
    if (o.untouched) {
        r.what += " untouched";
    } else if (string_result) {
        r.what += " text \"";
        append_bytes(r.what, o.text.data(), o.text.size());
        r.what += '"';
    } else {
        // The number reuses render_f64 without its "f64 " prefix. When the number divided by 100
        // lands in the int32 range, it is also taken as a handle, reversing call_on's 100 times
        // handle: 12300 gives handle 123, and 12345 gives 123 after truncation toward zero.
        r.what += " number " + render_f64(o.number).what.substr(4);
        const double h = o.number / 100.0;
        // The open bounds admit exactly the quotients whose truncation fits in int32, so the cast
        // stays in range.
        if (h > -2147483649.0 && h < 2147483648.0) r.handle = static_cast<int32_t>(h);
    }
    if (o.wrote_outside) r.fault = "wrote outside the result slot; ";
    // This check runs second, so when both hold, this message replaces the one about writing
    // outside.
    if (!o.terminated) r.fault = "left a text without its end; ";
    return r;
}

/* ---- the entry points ---- */

namespace {
// The three table exports share one pointer type; the template argument only chooses how
// render_table reads the rows.
template <bool Definitions>
Result table(void *fn, const Prepared &, Around &around) {
    around.enter();
    const UFTableHeader *h = reinterpret_cast<UFGetFunctionDefStringsProc>(fn)();
    // leave() runs before rendering, so walking the table happens in the caller's own environment.
    around.leave();
    return render_table(h, Definitions);
}
}  // namespace

// Built once on first use and shared by every catalogue; the table getters are spelt out because
// their rendering needs the Definitions or Texts reading.
const std::vector<Entry> &entry_points() {
    static const std::vector<Entry> e = {
        entry<UFInitializeProc>("UFInitialize", "UFInitialize"),
        entry<UFTerminateProc>("UFTerminate", "UFTerminate"),
        entry<UFGetVersionProc>("UFGetVersion", "UFGetVersion"),
        entry<UFStartJobProc>("UFStartJob", "UFStartJob"),
        entry<UFEndJobProc>("UFEndJob", "UFEndJob"),
        entry<UFErrorRecoveryProc>("UFErrorRecovery", "UFErrorRecovery"),
        {"UFGetFunctionDefStrings", "UFGetFunctionDefStrings", {Out::Definitions, {}}, table<true>},
        {"UFGetFunctionTemplates", "UFGetFunctionTemplates", {Out::Texts, {}}, table<false>},
        {"UFGetFunctionExamples", "UFGetFunctionExamples", {Out::Texts, {}}, table<false>},
    };
    return e;
}

// The library's own entries are searched before the shared entry points, so one of its own with
// the same Windows name shadows a shared one. Only Windows export names are compared.
const Entry *Catalogue::find(const std::string &name) const {
    for (const Entry &e : entries)
        if (name == e.windows_name) return &e;
    for (const Entry &e : entry_points())
        if (name == e.windows_name) return &e;
    return nullptr;
}

const Catalogue *catalogue_for(const std::string &library) {
    // find_last_of gives npos when there is no separator, and npos + 1 wraps to 0, keeping the
    // whole name; "path/libsumlib.so" gives "libsumlib.so".
    const std::string file = library.substr(library.find_last_of("/\\") + 1);
    for (const Catalogue *c : {&sumlib_catalogue(), &monlib_catalogue(), &fxlib_catalogue()}) {
        const std::string name = c->library;
        // A file matches the bare name, the name followed by a dot, or "lib" plus the name and a
        // dot: "libsumlib.so" matches "sumlib" through the third test. The first catalogue to
        // match wins, in the order sumlib, monlib, fxlib.
        if (file == name || file.rfind(name + ".", 0) == 0 || file.rfind("lib" + name + ".", 0) == 0) return c;
    }
    return nullptr;
}

/* ---- running ---- */

uint64_t next(uint64_t &state) {
    // Three xorshift steps update the state, then the multiplication scrambles the returned value;
    // the same seed yields the same sequence and so the same script.
    state ^= state >> 12;
    state ^= state << 25;
    state ^= state >> 27;
    return state * 0x2545F4914F6CDD1Dull;
}

// Report steps list their engine arguments and plain steps their values. Handles appear by the
// step that made them, counted from 1, so Handle(0) reads "handle of call 1"; they never appear by
// value, which differs between sides.
std::string describe(const Step &step) {
    std::string out = step.name + "(";
    bool first = true;
    const auto comma = [&] {
        if (!first) out += ", ";
        first = false;
    };
    if (step.report) {
        for (const EngineArg &a : step.engine) {
            comma();
            if (a.handle_of >= 0) {
                out += "handle of call " + std::to_string(a.handle_of + 1);
            } else if (a.arg.kind == ufengine::Type::Number) {
                out += "Number " + render_f64(a.arg.number).what.substr(4);
            } else if (a.arg.kind == ufengine::Type::Boolean) {
                out += "Boolean " + std::to_string(a.arg.flag);
            } else {
                out += "String \"";
                append_bytes(out, a.arg.text.data(), a.arg.text.size());
                out += '"';
            }
        }
    } else {
        for (const Value &v : step.args) {
            comma();
            if (v.null) {
                out += "null";
            } else if (v.kind == In::I32) {
                out += v.handle_of >= 0 ? "handle of call " + std::to_string(v.handle_of + 1) : std::to_string(v.i);
            } else if (v.kind == In::F64) {
                out += render_f64(v.d).what.substr(4);
            } else if (v.kind == In::Text) {
                out += '"';
                append_bytes(out, v.text.data(), v.text.size());
                out += '"';
            } else {
                // Output buffers show their size and, if given, what they held before the call,
                // not what they hold after it.
                out += (v.kind == In::OutText ? "buffer of " : "record of ") + std::to_string(v.size);
                if (!v.text.empty()) {
                    out += " holding \"";
                    append_bytes(out, v.text.data(), v.text.size());
                    out += '"';
                }
            }
        }
    }
    return out + ")";
}

namespace {

// Returns the first row with that name, found by linear search.
const ufengine::Row *row_of(Side &side, const std::string &name) {
    for (const ufengine::Row &r : side.rows())
        if (r.name == name) return &r;
    return nullptr;
}

// A missing row, catalogue entry or export yields a comparable message rather than a fault. Two
// sides lacking the same function therefore agree, and only one side lacking it shows as a
// difference.
Result call_on(const Catalogue &c, const Step &step, Side &side, const std::vector<int32_t> &handles) {
    if (step.report) {
        const ufengine::Row *row = row_of(side, step.name);
        if (row == nullptr || row->function == nullptr) return {"no table row " + step.name, 0, {}, true};
        std::vector<ufengine::Arg> args;
        for (const EngineArg &a : step.engine) {
            args.push_back(a.arg);
            // The engine receives 100 times the handle as a Number, the scaling that
            // render_outcome undoes.
            if (a.handle_of >= 0) args.back().number = 100.0 * handles[static_cast<std::size_t>(a.handle_of)];
        }
        // Whether the result is a string comes from the row's declared result type.
        return side.call_report(row->function, args, row->result == ufengine::Type::String);
    }
    const Entry *e = c.find(step.name);
    if (e == nullptr) return {"not in the catalogue: " + step.name, 0, {}, true};
    void *fn = side.address(*e);
    if (fn == nullptr) return {"not exported: " + step.name, 0, {}, true};
    // p lives until call returns its Result, so every pointer in its slots stays valid both for
    // the callee and for rendering.
    const Prepared p(step.args, handles);
    return side.call(*e, fn, p);
}

}  // namespace

namespace {

/* One step on one side; a handle's value stays on that side, only whether
   there is one is compared. */
Result step_on(const Catalogue &c, const Step &step, Side &side, std::vector<int32_t> &handles, std::size_t i) {
    Result r = call_on(c, step, side, handles);
    // For handle steps, the value is hidden and only its presence is compared; the failure text is
    // kept, so a side that gave no handle shows why.
    if (step.handle) r.what = r.handle != 0 ? "a handle" : "no handle (" + r.what + ")";
    // Stored for every step, not only handle steps, so any integer result can feed a later Handle
    // argument; other results leave 0.
    handles[i] = r.handle;
    return r;
}

}  // namespace

// Every step is counted, in total and by name, whether or not it differs.
bool compare(const Step &step, const Result &l, const Result &r, Tally &tally,
             const std::function<void(const Difference &)> &report) {
    ++tally.calls;
    tally.called.insert(step.name);
    Tally::Count &count = tally.by_name[step.name];
    ++count.calls;
    // A result marked not comparable on either side cannot differ, but faults on either side are
    // still reported.
    const bool differ = l.comparable && r.comparable && l.what != r.what;
    if (!differ && l.fault.empty() && r.fault.empty()) return true;
    ++tally.differences;
    ++count.differences;
    report({describe(step), l.fault.empty() ? l.what : l.what + " [" + l.fault + "]",
            r.fault.empty() ? r.what : r.what + " [" + r.fault + "]"});
    return false;
}

void run(const Catalogue &c, const Script &s, Side &left, Side &right, Tally &tally,
         const std::function<void(const Difference &)> &report) {
    // Each side keeps its own handles, since the same step can return different values on each.
    std::vector<int32_t> hl(s.size(), 0), hr(s.size(), 0);
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Left is called before right at every step, and each side sees the whole script in the
        // same order.
        const Result l = step_on(c, s[i], left, hl, i);
        const Result r = step_on(c, s[i], right, hr, i);
        compare(s[i], l, r, tally, report);
    }
}

void play(const Catalogue &c, const Script &s, Side &side, const std::function<void(std::size_t)> &before,
          const std::function<void(std::size_t, const Result &)> &after) {
    std::vector<int32_t> handles(s.size(), 0);
    for (std::size_t i = 0; i < s.size(); ++i) {
        // before() runs ahead of the call, so a crash during it can be pinned on step i.
        before(i);
        after(i, step_on(c, s[i], side, handles, i));
    }
}

// Lists catalogue entries, then shared entry points, then table rows, each under the name the
// tally records.
std::vector<std::string> not_called(const Catalogue &c, const std::vector<ufengine::Row> &rows, const Tally &t) {
    std::vector<std::string> out;
    for (const Entry &e : c.entries)
        if (!t.called.count(e.windows_name)) out.push_back(e.windows_name);
    for (const Entry &e : entry_points())
        if (!t.called.count(e.windows_name)) out.push_back(e.windows_name);
    for (const ufengine::Row &r : rows)
        if (!t.called.count(r.name)) out.push_back(r.name);
    return out;
}

/* ---- this process's own loader ---- */

namespace {

#if defined(__x86_64__) || defined(__i386__)
// Reads the SSE control and status register.
uint32_t get_mxcsr() {
    uint32_t v;
    __asm__ __volatile__("stmxcsr %0" : "=m"(v));
    return v;
}
void set_mxcsr(uint32_t v) { __asm__ __volatile__("ldmxcsr %0" : : "m"(v) : "memory"); }
uint16_t get_x87_cw() {
    uint16_t v;
    __asm__ __volatile__("fnstcw %0" : "=m"(v));
    return v;
}
// fnclex clears pending x87 exception flags first, so loading a control word that unmasks an
// exception whose flag is already set does not trap at the next x87 instruction.
void set_x87_cw(uint16_t v) { __asm__ __volatile__("fnclex\n\tfldcw %0" : : "m"(v) : "memory"); }
#else
// Off x86, these report fixed default values and change nothing.
uint32_t get_mxcsr() { return 0x1F80; }
void set_mxcsr(uint32_t) {}
uint16_t get_x87_cw() { return 0; }
void set_x87_cw(uint16_t) {}
#endif

// The six low MXCSR bits are the sticky exception flags, which ordinary arithmetic sets; leave()
// compares only the bits above them.
constexpr uint32_t kMxcsrFlags = 0x3F;

class NativeSide : public Side {
public:
    NativeSide(std::unique_ptr<ufengine::Library> lib, const FpEnv &env) : lib_(std::move(lib)), env_(env) {}
    std::string label() const override { return lib_->path() + " (" + env_.name + ")"; }
    // Windows builds look up the export by its DLL name, other builds by the C name.
    void *address(const Entry &e) override {
#if defined(_WIN32)
        return lib_->symbol(e.windows_name);
#else
        return lib_->symbol(e.name);
#endif
    }
    const std::vector<ufengine::Row> &rows() override { return lib_->rows(); }

    // The native thunk calls enter and leave on g around the call alone; r.fault is then set from
    // the guard, so it is empty when the environment came back unchanged.
    Result call(const Entry &e, void *fn, const Prepared &args) override {
        Guard g(env_);
        Result r = e.native(fn, args, g);
        r.fault = g.fault();
        return r;
    }
    Result call_report(UFReportFunction fn, const std::vector<ufengine::Arg> &args, bool string_result) override {
        // call holds the arguments and result storage passed through block(); its outcome is read
        // only after leave().
        ufengine::Call call(args, string_result);
        Guard g(env_);
        g.enter();
        const int32_t error = fn(call.block());
        g.leave();
        Result r = render_outcome(call.outcome(error), string_result);
        // A fault found in the outcome takes precedence over one from the environment.
        if (r.fault.empty()) r.fault = g.fault();
        return r;
    }

private:
    /* Sets the environment for the call alone and tells whether the callee
       handed it back. */
    class Guard : public Around {
    public:
        explicit Guard(const FpEnv &env) : env_(env) {}
        // The caller's registers are saved before the environment is installed, so leave can
        // restore them; x87 is set only when the environment names a word.
        void enter() override {
            mxcsr_ = get_mxcsr();
            cw_ = get_x87_cw();
            set_mxcsr(env_.mxcsr);
            if (env_.x87_cw != 0) set_x87_cw(env_.x87_cw);
        }
        void leave() override {
            // Reads what the callee left before restoring the caller's values, then compares
            // against the environment that was installed, not against the caller's.
            const uint32_t m = get_mxcsr();
            const uint16_t cw = get_x87_cw();
            set_mxcsr(mxcsr_);
            set_x87_cw(cw_);
            if ((m & ~kMxcsrFlags) != (env_.mxcsr & ~kMxcsrFlags)) fault_ = "changed the MXCSR control bits";
            // The x87 word is compared whole, and only when one was installed; if both checks
            // fail, this message wins.
            if (env_.x87_cw != 0 && cw != env_.x87_cw) fault_ = "changed the x87 control word";
        }
        const std::string &fault() const { return fault_; }

    private:
        FpEnv env_;
        uint32_t mxcsr_ = 0;
        uint16_t cw_ = 0;
        std::string fault_;
    };

    std::unique_ptr<ufengine::Library> lib_;
    FpEnv env_;
};

}  // namespace

// Returns null when the library fails to open, with error as Library::open leaves it; otherwise
// the side owns the library.
std::unique_ptr<Side> native_side(const std::string &path, const FpEnv &env, std::string &error) {
    auto lib = ufengine::Library::open(path, error);
    if (lib == nullptr) return nullptr;
    return std::make_unique<NativeSide>(std::move(lib), env);
}

namespace {

/* In the SSE control word, then (with an x87 control word) in the x87
   one. */
const FpEnv kHostile[] = {
    {"round up", 0x5F80, 0},
    {"round down", 0x3F80, 0},
    {"round toward zero", 0x7F80, 0},
    {"flush to zero, denormals are zero", 0x9FC0, 0},
    // Invalid operation, zero divide and overflow unmasked, as some
    // language runtimes leave them; then every exception.
    {"invalid, zero divide, overflow unmasked", 0x1F80 & ~0x0680u, 0},
    {"every exception unmasked", 0x0000, 0},
    {"x87 at 64-bit precision", 0x1F80, 0x037F},
    {"x87 at 24-bit precision", 0x1F80, 0x007F},
    {"x87 rounding toward zero", 0x1F80, 0x0E7F},
    {"x87 invalid, zero divide, overflow unmasked", 0x1F80, 0x1332},
};

// Splits the table by whether an x87 word is set: six environments change only the MXCSR and four
// set an x87 word.
std::vector<FpEnv> hostile(bool x87) {
    std::vector<FpEnv> out;
    for (const FpEnv &e : kHostile)
        if ((e.x87_cw != 0) == x87) out.push_back(e);
    return out;
}

}  // namespace

// The six environments that change only the MXCSR.
std::vector<FpEnv> hostile_mxcsr() { return hostile(false); }

// The four environments that keep the default MXCSR and set an x87 control word.
std::vector<FpEnv> hostile_x87() { return hostile(true); }

}  // namespace calls
