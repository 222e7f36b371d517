// The pieces of ufhost --install that need no folder: SHA-256 against the
// published test vectors (FIPS 180-4's examples, as sha256sum gives them)
// and at every padding boundary; a library's machine and version from its
// headers; SHA256SUMS lines; the backup manifest read back as written.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "tools/ufhost/install_manifest.h"
#include "tools/ufhost/sha256.h"

namespace {

using ufhost::sha256_hex;

TEST(InstallSha256, PublishedVectors) {
    struct Case {
        std::string input;
        const char *digest;
    };
    const Case cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopq"
         "rstu",
         "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const Case &c : cases) EXPECT_EQ(sha256_hex(c.input), c.digest) << c.input.size() << " bytes";
}

// Lengths about the 64-byte block and the 56 bytes after which the length
// no longer fits in the last block (digests from sha256sum).
TEST(InstallSha256, PaddingBoundaries) {
    const std::pair<std::size_t, const char *> cases[] = {
        {55, "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
        {56, "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
        {63, "7d3e74a05d7db15bce4ad9ec0658ea98e3f06eeecf16b4c6fff2da457ddc2f34"},
        {64, "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
        {65, "635361c48bb9eab14198e76ea8ab7f1a41685d6ad62aa9146d301d4f17eb0ae0"},
        {119, "31eba51c313a5c08226adf18d4a359cfdfd8d2e816b13f4af952f7ea6584dcfb"},
        {120, "2f3d335432c70b580af0e8e1b3674a7c020d683aa5f73aaaedfdc55af904c21c"},
    };
    for (const auto &[n, digest] : cases) EXPECT_EQ(sha256_hex(std::string(n, 'a')), digest) << n << " bytes";
}

// The same bytes given in pieces of every size from 1 to 130.
TEST(InstallSha256, PiecesGiveTheSameDigest) {
    std::string bytes;
    for (int i = 0; i < 768; ++i) bytes += static_cast<char>(i);
    const std::string whole = "f3a25aa93aa2fbba28d79260535bbd6a5eb0fc1c24a8b0f04e12b484c1dfe363";
    ASSERT_EQ(sha256_hex(bytes), whole);
    for (std::size_t piece = 1; piece <= 130; ++piece) {
        ufhost::Sha256 h;
        for (std::size_t at = 0; at < bytes.size(); at += piece)
            h.update(bytes.data() + at, std::min(piece, bytes.size() - at));
        std::string hex;
        for (const uint8_t b : h.digest()) hex += "0123456789abcdef"[b >> 4], hex += "0123456789abcdef"[b & 15];
        EXPECT_EQ(hex, whole) << "pieces of " << piece;
    }
}

// Headers of the least size each reader accepts.
std::string pe(uint16_t machine) {
    std::string b(0x90, '\0');
    b[0] = 'M', b[1] = 'Z', b[0x3c] = 0x80;
    b.replace(0x80, 4, std::string("PE\0\0", 4));
    b[0x84] = static_cast<char>(machine & 0xFF), b[0x85] = static_cast<char>(machine >> 8);
    return b;
}

/* The first four bytes of every ELF file; a table, so that the formatter
   does not split a literal of them. */
constexpr char kElfMagic[4] = {0x7F, 'E', 'L', 'F'};

std::string elf(uint8_t machine) {
    std::string b(64, '\0');
    b.replace(0, 4, kElfMagic, 4);
    b[5] = 1;  // little-endian
    b[18] = static_cast<char>(machine);
    return b;
}

TEST(InstallManifest, MachineOfALibrary) {
    EXPECT_EQ(ufhost::install::machine_of(pe(0x14c)), "32-bit x86");
    EXPECT_EQ(ufhost::install::machine_of(pe(0x8664)), "64-bit x86-64");
    EXPECT_EQ(ufhost::install::machine_of(pe(0xAA64)), "Windows machine 0xAA64");
    EXPECT_EQ(ufhost::install::machine_of(elf(3)), "32-bit x86");
    EXPECT_EQ(ufhost::install::machine_of(elf(62)), "64-bit x86-64");
    EXPECT_EQ(ufhost::install::machine_of("MZ"), "");
    EXPECT_EQ(ufhost::install::machine_of(std::string(200, 'x')), "");
    std::string far = pe(0x14c);
    far[0x3c] = 0x7f;  // the PE header beyond the file's end
    far[0x3d] = 0x7f;
    EXPECT_EQ(ufhost::install::machine_of(far), "");
}

TEST(InstallManifest, VersionFromTheVersionResource) {
    // VS_FIXEDFILEINFO: signature, structure version, then file version
    // 1.4 (high word major) and 2.3.
    const std::string fixed("\xBD\x04\xEF\xFE\x00\x00\x01\x00\x04\x00\x01\x00\x03\x00\x02\x00", 16);
    EXPECT_EQ(ufhost::install::version_of(pe(0x14c) + "junk" + fixed + "more"), "1.4.2.3");
    EXPECT_EQ(ufhost::install::version_of(pe(0x14c)), "");
    EXPECT_EQ(ufhost::install::version_of(fixed.substr(0, 12)), "");
}

TEST(InstallManifest, Sha256sumLines) {
    const std::string d1(64, 'a'), d2(64, '0');
    std::map<std::string, std::string> sums;
    std::string error;
    ASSERT_TRUE(ufhost::install::parse_sums(d1 + "  sumlib.dll\r\n" + d2 + " *include/sumlib.h\n\n", sums, error))
        << error;
    EXPECT_EQ(sums, (std::map<std::string, std::string>{{"sumlib.dll", d1}, {"include/sumlib.h", d2}}));
    for (const std::string &bad : {d1 + " sumlib.dll", std::string(63, 'a') + "  x", std::string(64, 'A') + "  x", d1})
        EXPECT_FALSE(ufhost::install::parse_sums(bad, sums, error = "")) << bad;
}

TEST(InstallManifest, ReadBackAsWritten) {
    ufhost::install::Manifest m;
    m.made = "2026-12-13 05:40:12";
    m.app = "C:\\Program Files\\App";
    m.package = "C:\\uflibs-1.4.0-win32";
    m.files = {{"sumlib.dll", std::string(64, 'c'), "1.3.0.0", 81234}, {"monlib.dll", std::string(64, 'd'), "", 7}};
    m.reports = {"compare-sumlib.dll.txt"};
    m.restored = {"2026-12-14 09:00:00"};
    const std::string text = ufhost::install::manifest_text(m);
    ufhost::install::Manifest back;
    std::string error;
    ASSERT_TRUE(ufhost::install::parse_manifest(text, back, error)) << error;
    EXPECT_EQ(ufhost::install::manifest_text(back), text);
    EXPECT_EQ(back.files[0].size, 81234u);
    EXPECT_EQ(back.files[1].version, "");
    EXPECT_FALSE(ufhost::install::parse_manifest("uflibs backup\nfile\tx\t12\tnot a digest\t\n", back, error));
    EXPECT_FALSE(ufhost::install::parse_manifest("something else\n", back, error));
}

}  // namespace
