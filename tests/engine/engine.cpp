/*
 * A test harness for the report functions. call builds the engine's parameter block: a 64-byte
 * block whose first-element pointer heads a singly linked list of 32-byte elements, each holding a
 * number, a string pointer or a boolean. It then fills the result slot with a known pattern or a
 * text buffer, runs the function and records its status, the result, and whether block and buffer
 * were left as they were. Library loads a shared object with dlopen, reads its three parallel
 * tables into TableRow values, and lets a test call a function by the name in its definition.
 */
#include "tests/engine/engine.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <stdexcept>

namespace testengine {
namespace {

// Every byte the harness does not set holds this, so any change the function makes shows up in the
// byte comparisons.
constexpr unsigned char kFill = 0xCD;
constexpr uint64_t kSlotPattern = 0x7FF4DEADBEEFCAFEull;  // a NaN no result produces
// The text buffer handed to string functions; the last byte is set to 0 below.
constexpr std::size_t kTextBufferSize = 4096;
// Room for the block's first-element pointer and the 8-byte result slot at the frame offsets.
constexpr std::size_t kBlockSize = 64;
// Each argument element holds a next pointer and an 8-byte value at frame's offsets.
constexpr std::size_t kElementSize = 32;

// Copies the pointer's bytes with memcpy, so the offset needs no alignment.
void put_pointer(unsigned char *record, std::size_t offset, const void *p) {
    std::memcpy(record + offset, &p, sizeof p);
}

}  // namespace

Outcome call(frame::ReportFn fn, const std::vector<Arg> &args, bool string_result) {
    std::vector<unsigned char> block(kBlockSize, kFill);
    std::vector<std::unique_ptr<unsigned char[]>> elements;
    std::vector<std::string> texts;
    // Reserving keeps push_back from reallocating, which could move the strings and invalidate the
    // c_str pointers already stored in earlier elements.
    texts.reserve(args.size());
    for (const Arg &a : args) {
        auto e = std::make_unique<unsigned char[]>(kElementSize);
        std::memset(e.get(), kFill, kElementSize);
        // Null next by default, so the last element ends the list; the following element
        // overwrites it when there is one.
        put_pointer(e.get(), frame::kElementNext, nullptr);
        switch (a.kind) {
        case Arg::Kind::Number:
            std::memcpy(e.get() + frame::kElementValue, &a.number, sizeof a.number);
            break;
        case Arg::Kind::String:
            texts.push_back(a.text);
            put_pointer(e.get(), frame::kElementValue, texts.back().c_str());
            break;
        case Arg::Kind::Boolean:
            std::memcpy(e.get() + frame::kElementValue, &a.flag, sizeof a.flag);
            break;
        }
        // Links the previous element to this one, keeping the list in argument order.
        if (!elements.empty()) put_pointer(elements.back().get(), frame::kElementNext, e.get());
        elements.push_back(std::move(e));
    }
    // No arguments gives a null first pointer, the form the zero-parameter report functions
    // receive.
    put_pointer(block.data(), frame::kBlockFirstElement, elements.empty() ? nullptr : elements.front().get());

    std::vector<char> text(kTextBufferSize, static_cast<char>(0xAB));
    // Zero-terminated so out.text is a valid string even if nothing is written; untouched it reads
    // as 4095 0xAB characters.
    text.back() = 0;
    const std::vector<char> text_before = text;
    if (string_result) {
        // For strings the slot holds a pointer to the buffer, and the function is expected to
        // write into the buffer, not the slot.
        put_pointer(block.data(), frame::kBlockResult, text.data());
    } else {
        std::memcpy(block.data() + frame::kBlockResult, &kSlotPattern, sizeof kSlotPattern);
    }
    const std::vector<unsigned char> block_before = block;

    Outcome out;
    out.error = fn(block.data());
    if (string_result) {
        // Untouched only if both the text and the whole block compare equal.
        out.untouched = text == text_before && block == block_before;
        out.text = text.data();
    } else {
        // A number result is read back from the slot; if nothing was written it is the NaN
        // pattern, and untouched is true.
        std::memcpy(&out.number, block.data() + frame::kBlockResult, sizeof out.number);
        out.untouched = block == block_before;
    }
    // Outside the result slot the block belongs to the engine.
    std::vector<unsigned char> rest_before = block_before, rest_after = block;
    // 8 bytes is the result slot; zeroing it in both copies leaves only the rest of the block to
    // compare.
    std::memset(rest_before.data() + frame::kBlockResult, 0, 8);
    std::memset(rest_after.data() + frame::kBlockResult, 0, 8);
    EXPECT_EQ(rest_before, rest_after) << "report function wrote outside the result slot";
    return out;
}

// The word after the first space up to a space or '(': "Number TotalIva (Number h)" gives
// "TotalIva".
std::string TableRow::name() const {
    const auto start = definition.find(' ') + 1;
    auto end = start;
    while (end < definition.size() && definition[end] != ' ' && definition[end] != '(') ++end;
    return definition.substr(start, end - start);
}

// rfind from position 0 can only match at the start, so this is a starts-with test.
bool TableRow::returns_string() const { return definition.rfind("String ", 0) == 0; }

// One more than the number of commas between the parentheses, and 0 when only spaces are inside:
// "(Number a, Number b)" gives 2.
int TableRow::parameter_count() const {
    const auto open = definition.find('('), close = definition.rfind(')');
    const std::string inside = definition.substr(open + 1, close - open - 1);
    if (inside.find_first_not_of(' ') == std::string::npos) return 0;
    int n = 1;
    for (char c : inside) n += c == ',';
    return n;
}

// RTLD_NOW makes an unresolved symbol fail here rather than at first call; the failure becomes an
// exception carrying dlerror's text.
Library::Library(const std::string &path) {
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) throw std::runtime_error(std::string("dlopen: ") + dlerror());
}

Library::~Library() {
    if (handle_ != nullptr) dlclose(handle_);
}

// dlsym gives null for a name the library does not export.
void *Library::symbol(const char *name) const { return dlsym(handle_, name); }

using HeaderFn = const frame::TableHeader *(UF_STDCALL *)(void);

const frame::TableHeader *Library::definitions() const {
    return function<HeaderFn>("UFGetFunctionDefStrings")();
}
const frame::TableHeader *Library::templates() const { return function<HeaderFn>("UFGetFunctionTemplates")(); }
const frame::TableHeader *Library::examples() const { return function<HeaderFn>("UFGetFunctionExamples")(); }

// The three tables are read as parallel arrays by the same index, stopping at the first definition
// row whose text is null; a null template or example becomes "<missing>".
std::vector<TableRow> Library::rows() const {
    std::vector<TableRow> out;
    const auto *defs = static_cast<const frame::DefinitionRow *>(definitions()->first);
    const auto *tmpl = static_cast<const char *const *>(templates()->first);
    const auto *ex = static_cast<const char *const *>(examples()->first);
    for (std::size_t i = 0; defs[i].definition != nullptr; ++i) {
        TableRow r;
        r.definition = defs[i].definition;
        r.function = defs[i].function;
        r.templ = tmpl[i] != nullptr ? tmpl[i] : "<missing>";
        r.example = ex[i] != nullptr ? ex[i] : "<missing>";
        out.push_back(r);
    }
    return out;
}

// Rereads all three tables and searches them in order on every call; with no match the test is
// marked failed and an empty row comes back.
TableRow Library::row(const std::string &name) const {
    for (const TableRow &r : rows())
        if (r.name() == name) return r;
    ADD_FAILURE() << "no table row for " << name;
    return {};
}

Outcome Library::call(const std::string &name, const std::vector<Arg> &args) const {
    const TableRow r = row(name);
    // A row without a function pointer, such as the empty one from row, gives a default Outcome
    // and nothing is called.
    if (r.function == nullptr) return {};
    return testengine::call(r.function, args, r.returns_string());
}

}  // namespace testengine
