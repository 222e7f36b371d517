/*
 * The records a comparison side sends its parent, in order:
 *
 *   Loaded   u32 n, n texts     the library is loaded; its table rows' names
 *   Failed   text               it cannot be loaded: why (the side ends)
 *   Script   u32 k, u32 steps   script k, then its results:
 *   Result   i32 handle, u8 comparable, text what, text fault
 *   Done                        every script ran and the library is unloaded
 *
 * A side sends each script's records at once, after its last call: the
 * call it is making goes to the board instead (process.h), which costs no
 * system call.  Integers are little-endian; a text is its u32 length and
 * its bytes.
 */
#ifndef UFHOST_RECORDS_H
#define UFHOST_RECORDS_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace ufhost::records {

enum Kind : uint8_t {
    kLoaded = 'L',
    kFailed = 'F',
    kScript = 'S',
    kResult = 'R',
    kDone = 'D',
};

class Writer {
public:
    void byte(uint8_t v) { out_ += static_cast<char>(v); }
    void u32(uint32_t v);
    void i32(int32_t v) { u32(static_cast<uint32_t>(v)); }
    void text(std::string_view t);
    const std::string &bytes() const { return out_; }
    void clear() { out_.clear(); }

private:
    std::string out_;
};

class Reader {
public:
    /* Gives up to n bytes into the buffer; 0 at the end. */
    using Source = std::function<std::size_t(char *, std::size_t)>;
    explicit Reader(Source source) : source_(std::move(source)) {}

    /* Each false at the end of the stream, or for a text longer than any
       side sends. */
    bool byte(uint8_t &v);
    bool u32(uint32_t &v);
    bool i32(int32_t &v);
    bool text(std::string &t);

private:
    bool need(std::size_t n);

    Source source_;
    std::string buffer_;
    std::size_t at_ = 0;
};

}  // namespace ufhost::records

#endif
