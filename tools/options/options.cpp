/*
 * Reads a command line through one cursor, next_: take() matches the next word against option
 * names and records it in option_, then text(), number() or choice() consume the word after it as
 * that option's value. Every failure goes through fail(), which keeps only the first message. Once
 * an error is set, done() is true, ok() is false and later value reads return false without
 * consuming anything.
 */
#include "tools/options/options.h"

#include <charconv>
#include <cstdio>

namespace tools {
namespace {

std::string hex(uint64_t v) {
    char buf[24];
    // Used for messages only, e.g. a max of 255 prints as "0xff".
    std::snprintf(buf, sizeof buf, "0x%llx", static_cast<unsigned long long>(v));
    return buf;
}

}  // namespace

bool read_unsigned(std::string_view text, int base, uint64_t max, uint64_t &out) {
    // "0x" alone is not a prefix: with size 2 it is read as decimal and then fails at the 'x'.
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    if (base == 0) base = hex ? 16 : 10;
    if (hex && base == 16) text.remove_prefix(2);
    // Checked after stripping the prefix, so "0x-1" and "0x+1" are refused too.
    if (text.empty() || text[0] == '-' || text[0] == '+') return false;
    uint64_t value = 0;
    const auto [end, code] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // The whole word must be a number: "12k" stops early and fails, and an overflow of 64 bits
    // sets code.
    if (code != std::errc() || end != text.data() + text.size() || value > max) return false;
    out = value;
    return true;
}

bool Options::at_option() const {
    if (done()) return false;
    const std::string &word = words_[next_];
    return word.size() > 1 && word[0] == '-';
}

bool Options::take(std::initializer_list<std::string_view> names) {
    if (done()) return false;
    for (std::string_view name : names)
        if (words_[next_] == name) {
            option_ = words_[next_++];
            return true;
        }
    return false;
}

bool Options::text(std::string &out) {
    if (!ok()) return false;
    // The ok() check first means no word is consumed once an error is set.
    if (next_ >= words_.size()) return fail(option_ + " needs a value");
    out = words_[next_++];
    return true;
}

bool Options::number(uint64_t &out, uint64_t max, int base) {
    std::string word;
    if (!text(word)) return false;
    if (!read_unsigned(word, base, max, out))
        return fail(option_ + " takes a whole number up to " + (base == 16 ? hex(max) : std::to_string(max)) +
                    ", not '" + word + "'");
    return true;
}

bool Options::number(uint32_t &out, uint32_t max, int base) {
    uint64_t value = 0;
    if (!number(value, max, base)) return false;
    // The cast keeps every bit, because value is at most max, which is a uint32_t.
    out = static_cast<uint32_t>(value);
    return true;
}

bool Options::number(long &out, long max) {
    uint64_t value = 0;
    if (!number(value, static_cast<uint64_t>(max), 0)) return false;
    out = static_cast<long>(value);
    return true;
}

bool Options::choice(std::string &out, std::initializer_list<std::string_view> choices) {
    std::string word;
    if (!text(word)) return false;
    std::string names;
    for (std::string_view c : choices) {
        if (word == c) {
            out = word;
            return true;
        }
        names += (names.empty() ? "" : ", ") + std::string(c);
    }
    return fail(option_ + " takes one of " + names + ", not '" + word + "'");
}

std::vector<std::string> Options::rest() {
    std::vector<std::string> words(words_.begin() + static_cast<std::ptrdiff_t>(next_), words_.end());
    next_ = words_.size();
    return words;
}

// The word is not consumed, and the caller must not be done().
bool Options::unknown() { return fail("unknown option " + words_[next_]); }

bool Options::fail(std::string message) {
    if (error_.empty()) error_ = std::move(message);
    return false;
}

}  // namespace tools
