/*
 * SHA-256 (FIPS 180-4), small and dependency-free: ufhost --install checks
 * every file it copies against it, and a package's SHA256SUMS is written by
 * sha256sum, so both must agree bit for bit.
 */
#ifndef UFHOST_SHA256_H
#define UFHOST_SHA256_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ufhost {

class Sha256 {
public:
    Sha256();
    void update(const void *data, std::size_t size);
    /* The digest of everything given; the object is spent afterwards. */
    std::array<uint8_t, 32> digest();

private:
    void block(const uint8_t *p);

    uint32_t state_[8];
    uint8_t buffer_[64];
    std::size_t buffered_ = 0;
    uint64_t length_ = 0;  // bytes given
};

/* The digest of bytes, as 64 lower-case hexadecimal digits. */
std::string sha256_hex(std::string_view bytes);

}  // namespace ufhost

#endif
