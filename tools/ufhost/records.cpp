/*
 * Encodes and decodes the little-endian integers and length-prefixed texts that a comparison side
 * sends its parent. Writer appends to a string, and Reader pulls chunks from a source function as
 * each value needs them.
 */
#include "tools/ufhost/records.h"

namespace ufhost::records {
namespace {

/* Far more than any rendered result: a longer one means a broken stream. */
constexpr uint32_t kLongestText = 1u << 24;
constexpr std::size_t kChunk = 1 << 16;

}  // namespace

void Writer::u32(uint32_t v) {
    // Stores the lowest byte first, so 0x01020304 becomes 04 03 02 01.
    for (int i = 0; i < 4; ++i) out_ += static_cast<char>((v >> (8 * i)) & 0xFF);
}

void Writer::text(std::string_view t) {
    u32(static_cast<uint32_t>(t.size()));
    out_.append(t);
}

bool Reader::need(std::size_t n) {
    // Before each refill, consumed bytes are dropped and 64 KiB more are asked for. With "abcdef"
    // and at_ 4, need(4) keeps "ef" and reads after it. If the source gives 0, the result is false
    // even when some bytes were read, which leaves a partial value unread.
    while (buffer_.size() - at_ < n) {
        // What is read stays only until more is wanted.
        buffer_.erase(0, at_);
        at_ = 0;
        const std::size_t had = buffer_.size();
        buffer_.resize(had + kChunk);
        const std::size_t got = source_(buffer_.data() + had, kChunk);
        buffer_.resize(had + got);
        if (got == 0) return false;
    }
    return true;
}

bool Reader::byte(uint8_t &v) {
    if (!need(1)) return false;
    v = static_cast<uint8_t>(buffer_[at_++]);
    return true;
}

bool Reader::u32(uint32_t &v) {
    if (!need(4)) return false;
    v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<uint8_t>(buffer_[at_++])) << (8 * i);
    return true;
}

bool Reader::i32(int32_t &v) {
    uint32_t u = 0;
    if (!u32(u)) return false;
    v = static_cast<int32_t>(u);
    return true;
}

bool Reader::text(std::string &t) {
    uint32_t n = 0;
    // The length limit is checked before need, so a garbled length fails instead of making the
    // reader ask for up to 4 GiB.
    if (!u32(n) || n > kLongestText || !need(n)) return false;
    t.assign(buffer_, at_, n);
    at_ += n;
    return true;
}

}  // namespace ufhost::records
