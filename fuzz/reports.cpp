/*
 * Every report function of one library, reached through the table the
 * engine reads, with parameter lists built from the input: any number of
 * elements, the kinds the definition string names for the ones the function
 * uses and any kinds beyond them, any Numbers, Booleans and texts.  An input
 * is a sequence of calls; a Number may repeat one that an earlier call
 * stored, so handles a function hands out come back as arguments.
 *
 * Checked on every call: the error number is 0 or 6, 0 whenever the list is
 * complete, and after 6 the result slot and text buffer are as the engine
 * left them; nothing outside the result slot changes (fuzz/engine.cpp).
 *
 * Records a report hands out are the report's to release; the run releases
 * the ones still held at the end of each input, as a report would.
 */
#include <algorithm>
#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "fuzz/fuzz.h"

namespace {

using fuzz::Row;
using fuzz::table;

/* A report that allocates a record releases it with the matching function. */
struct Lifecycle {
    const char *allocate;
    const char *release;
};
constexpr Lifecycle kLifecycles[] = {{"CRWAlocaTotais", "CRWLibertaTotais"}};

const Row *find(const std::string &name) {
    for (const Row &r : table())
        if (r.name == name) return &r;
    return nullptr;
}

class Session {
public:
    void run(fuzz::Input &in) {
        for (int calls = 0; calls < 64 && !in.empty(); ++calls) one_call(in);
        release_all();
    }

private:
    std::array<double, 8> recent_{};  // engine Numbers stored by earlier calls
    std::size_t next_recent_ = 0;
    std::set<int32_t> held_;  // handles allocated and not yet released

    double number(fuzz::Input &in) {
        const uint8_t k = in.u8();
        if (k < 48) return recent_[k % recent_.size()];
        if (k < 64) return static_cast<double>(static_cast<int8_t>(in.u8())) * 100.0;  // a small integer
        return in.number();
    }

    fuzz::Param param(fuzz::Input &in, fuzz::Type kind) {
        fuzz::Param p;
        p.kind = kind;
        switch (kind) {
        case fuzz::Type::Number: p.number = number(in); break;
        case fuzz::Type::Boolean: p.flag = static_cast<int16_t>(in.u16()); break;
        case fuzz::Type::String: p.text = in.text(); break;
        }
        return p;
    }

    void one_call(fuzz::Input &in) {
        const auto &rows = table();
        const Row &row = rows[in.u16() % rows.size()];
        const std::size_t needed = row.parameters.size();
        const uint8_t c = in.u8();
        const std::size_t count = (c & 0x80) != 0 ? c % (needed + 4) : needed;
        std::vector<fuzz::Param> params;
        for (std::size_t i = 0; i < count; ++i) {
            const auto kind = i < needed ? row.parameters[i] : static_cast<fuzz::Type>(in.u8() % 3);
            params.push_back(param(in, kind));
        }

        const fuzz::Outcome out = fuzz::call(row.function, params, fuzz::returns_string(row));
        FUZZ_CHECK(out.error == frame::kOk || out.error == frame::kMissingParameter);
        if (count >= needed) FUZZ_CHECK(out.error == frame::kOk);
        if (out.error == frame::kMissingParameter) FUZZ_CHECK(out.untouched);
        if (out.error != frame::kOk) return;

        if (!fuzz::returns_string(row) && !out.untouched) {
            recent_[next_recent_++ % recent_.size()] = out.number;
        }
        track(row, params, out);
    }

    void track(const Row &row, const std::vector<fuzz::Param> &params, const fuzz::Outcome &out) {
        for (const Lifecycle &l : kLifecycles) {
            if (row.name == l.allocate && !out.untouched) {
                const int32_t h = frame::decode_integer(out.number);
                if (h != 0) held_.insert(h);
            } else if (row.name == l.release && !params.empty()) {
                held_.erase(frame::decode_integer(params[0].number));
            }
        }
    }

    void release_all() {
        for (const Lifecycle &l : kLifecycles) {
            const Row *release = find(l.release);
            if (release == nullptr) continue;
            for (int32_t h : held_) {
                fuzz::Param p;
                p.number = static_cast<double>(h) * 100.0;
                FUZZ_CHECK(fuzz::call(release->function, {p}, false).error == frame::kOk);
            }
        }
        held_.clear();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size) {
    if (table().empty()) return 0;
    fuzz::Input in(data, size);
    Session().run(in);
    return 0;
}
