#include <cstring>

#include "fuzz/fuzz.h"

namespace fuzz {
namespace {

constexpr unsigned char kFill = 0xCD;
constexpr char kTextFill = static_cast<char>(0xAB);
constexpr uint64_t kSlotPattern = 0x7FF4DEADBEEFCAFEull;

using Bytes = std::unique_ptr<unsigned char[]>;

Bytes filled(std::size_t n) {
    Bytes b(new unsigned char[n]);
    std::memset(b.get(), kFill, n);
    return b;
}

}  // namespace

Outcome call(frame::ReportFn fn, const std::vector<Param> &params, bool string_result, std::size_t text_capacity) {
    std::vector<Bytes> elements;
    std::vector<std::unique_ptr<char[]>> texts;
    for (const Param &p : params) {
        Bytes e = filled(kElementSize);
        put_pointer(e.get(), frame::kElementNext, nullptr);
        switch (p.kind) {
        case Param::Kind::Number:
            std::memcpy(e.get() + frame::kElementValue, &p.number, sizeof p.number);
            break;
        case Param::Kind::Boolean:
            std::memcpy(e.get() + frame::kElementValue, &p.flag, sizeof p.flag);
            break;
        case Param::Kind::String: {
            std::unique_ptr<char[]> t(new char[p.text.size() + 1]);
            std::memcpy(t.get(), p.text.data(), p.text.size());
            t[p.text.size()] = 0;
            put_pointer(e.get(), frame::kElementValue, t.get());
            texts.push_back(std::move(t));
            break;
        }
        }
        if (!elements.empty()) put_pointer(elements.back().get(), frame::kElementNext, e.get());
        elements.push_back(std::move(e));
    }

    Bytes block = filled(kBlockSize);
    put_pointer(block.get(), frame::kBlockFirstElement, elements.empty() ? nullptr : elements.front().get());
    std::unique_ptr<char[]> text(new char[text_capacity]);
    std::memset(text.get(), kTextFill, text_capacity);
    text[text_capacity - 1] = 0;
    if (string_result) {
        put_pointer(block.get(), frame::kBlockResult, text.get());
    } else {
        std::memcpy(block.get() + frame::kBlockResult, &kSlotPattern, sizeof kSlotPattern);
    }

    const std::vector<unsigned char> block_before(block.get(), block.get() + kBlockSize);
    std::vector<std::vector<unsigned char>> elements_before;
    for (const Bytes &e : elements) elements_before.emplace_back(e.get(), e.get() + kElementSize);

    Outcome out;
    out.error = fn(block.get());

    // The engine's records and the parameter texts are read-only to a library,
    // but for the result slot.
    for (std::size_t i = 0; i < elements.size(); ++i)
        FUZZ_CHECK(std::memcmp(elements[i].get(), elements_before[i].data(), kElementSize) == 0);
    std::size_t t = 0;
    for (const Param &p : params) {
        if (p.kind != Param::Kind::String) continue;
        FUZZ_CHECK(std::memcmp(texts[t].get(), p.text.c_str(), p.text.size() + 1) == 0);
        ++t;
    }
    FUZZ_CHECK(std::memcmp(block.get(), block_before.data(), frame::kBlockResult) == 0);
    FUZZ_CHECK(std::memcmp(block.get() + frame::kBlockResult + 8, block_before.data() + frame::kBlockResult + 8,
                           kBlockSize - frame::kBlockResult - 8) == 0);

    const bool slot_untouched = std::memcmp(block.get(), block_before.data(), kBlockSize) == 0;
    if (string_result) {
        FUZZ_CHECK(slot_untouched);  // the pointer to the buffer stays
        const char *end = static_cast<const char *>(std::memchr(text.get(), 0, text_capacity));
        FUZZ_CHECK(end != nullptr);
        out.text.assign(text.get(), static_cast<std::size_t>(end - text.get()));
        bool buffer_untouched = text[text_capacity - 1] == 0;
        for (std::size_t i = 0; i + 1 < text_capacity && buffer_untouched; ++i) buffer_untouched = text[i] == kTextFill;
        out.untouched = buffer_untouched;
    } else {
        std::memcpy(&out.number, block.get() + frame::kBlockResult, sizeof out.number);
        out.untouched = slot_untouched;
    }
    return out;
}

std::vector<Param::Kind> parameter_kinds(const char *definition) {
    std::vector<Param::Kind> kinds;
    const char *p = std::strchr(definition, '(');
    if (p == nullptr) return kinds;
    for (++p; *p != 0 && *p != ')';) {
        if (std::strncmp(p, "Number", 6) == 0) {
            kinds.push_back(Param::Kind::Number);
            p += 6;
        } else if (std::strncmp(p, "String", 6) == 0) {
            kinds.push_back(Param::Kind::String);
            p += 6;
        } else if (std::strncmp(p, "Boolean", 7) == 0) {
            kinds.push_back(Param::Kind::Boolean);
            p += 7;
        } else {
            ++p;
        }
    }
    return kinds;
}

std::string function_name(const char *definition) {
    const char *start = std::strchr(definition, ' ');
    if (start == nullptr) return {};
    ++start;
    const char *end = start;
    while (*end != 0 && *end != ' ' && *end != '(') ++end;
    return std::string(start, end);
}

const std::vector<Row> &table() {
    static const std::vector<Row> rows = [] {
        std::vector<Row> out;
        const auto *defs = static_cast<const frame::DefinitionRow *>(UFGetFunctionDefStrings()->first);
        for (std::size_t i = 0; defs[i].definition != nullptr; ++i) {
            const char *d = defs[i].definition;
            out.push_back({function_name(d), defs[i].function, std::strncmp(d, "String", 6) == 0,
                           parameter_kinds(d)});
        }
        return out;
    }();
    return rows;
}

const Row &row(const std::string &name) {
    for (const Row &r : table())
        if (r.name == name) return r;
    std::fprintf(stderr, "no table row for %s\n", name.c_str());
    std::abort();
}

}  // namespace fuzz
