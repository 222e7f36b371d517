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

TEST(InstallManifest, ShapeOfAFileThatShouldBeALibrary) {
    using ufhost::install::Shape;
    std::string lib = pe(0x14c);
    lib[0x86] = 1;  // one section, its raw data at 0x100 for 0x10 bytes
    const std::size_t table = 0x98;
    lib.resize(0x110, '\0');
    lib[table + 16] = 0x10, lib[table + 21] = 0x01;
    EXPECT_EQ(ufhost::install::shape_of(lib), Shape::library);
    EXPECT_EQ(ufhost::install::shape_of(lib.substr(0, 0x108)), Shape::damaged);  // cut short
    EXPECT_EQ(ufhost::install::shape_of(lib.substr(0, 0x20)), Shape::damaged);
    EXPECT_EQ(ufhost::install::shape_of(""), Shape::empty);
    EXPECT_EQ(ufhost::install::shape_of("@echo off\r\n"), Shape::not_library);
    std::string so = elf(62);
    so[4] = 2, so[40] = 64, so[58] = 64, so[60] = 1;  // ELF64: one section header right after the file header
    so.resize(128, '\0');
    EXPECT_EQ(ufhost::install::shape_of(so), Shape::library);
    EXPECT_EQ(ufhost::install::shape_of(so.substr(0, 100)), Shape::damaged);
}

TEST(InstallManifest, Sha256sumLines) {
    const std::string d1(64, 'a'), d2(64, '0'), upper(64, 'A');
    const std::map<std::string, std::string> wanted{{"sumlib.dll", d1}, {"include/sumlib.h", d2}};
    // As sha256sum writes them, and as PowerShell and certutil leave them.
    for (const std::string &text : {d1 + "  sumlib.dll\n" + d2 + " *include/sumlib.h\n\n",
                                    "\xEF\xBB\xBF" + upper + "  sumlib.dll\r\n" + d2 + "  ./include/sumlib.h\r\n",
                                    d1 + "  sumlib.dll\r\n" + d2 + " *include\\sumlib.h"}) {
        std::map<std::string, std::string> sums;
        std::string error;
        ASSERT_TRUE(ufhost::install::parse_sums(text, sums, error)) << error;
        EXPECT_EQ(sums, wanted);
    }
    std::string wide("\xFF\xFE", 2);
    for (const char c : d1 + "  sumlib.dll\r\n") wide += c, wide += '\0';
    std::map<std::string, std::string> sums;
    std::string error;
    ASSERT_TRUE(ufhost::install::parse_sums(wide, sums, error)) << error;
    EXPECT_EQ(sums, (std::map<std::string, std::string>{{"sumlib.dll", d1}}));
    for (const std::string &bad : {d1 + " sumlib.dll", std::string(63, 'a') + "  x", d1, d1 + "  ../x",
                                   d1 + "  /etc/passwd", d1 + "  C:\\x", d1 + "  a/../../x", d1 + "  \\\\server\\x"})
        EXPECT_FALSE(ufhost::install::parse_sums(bad, sums, error = "")) << bad;
}

TEST(InstallManifest, BackupNames) {
    EXPECT_EQ(ufhost::install::backup_name("20261213-054012", 1), "uflibs-backup-20261213-054012");
    EXPECT_EQ(ufhost::install::backup_name("20261213-054012", 3), "uflibs-backup-20261213-054012-3");
    for (const char *good : {"uflibs-backup-20261213-054012", "uflibs-backup-20261213-054012-12"})
        EXPECT_TRUE(ufhost::install::is_backup_name(good)) << good;
    for (const char *bad : {"uflibs-backup-2026121-054012", "uflibs-backup-20261213-054012-", "uflibs-backup-x",
                            "uflibs-backup-20261213-054012.uflibs-new", "backup-20261213-054012"})
        EXPECT_FALSE(ufhost::install::is_backup_name(bad)) << bad;
}

TEST(InstallManifest, ReadBackAsWritten) {
    ufhost::install::Manifest m;
    m.sequence = 12;
    m.state = ufhost::install::State::rolling_back;
    m.made = "2026-12-13 05:40:12";
    m.app = "C:\\Program Files\\App\twith a tab, 100%\nand a line";
    m.package = "C:\\uflibs-1.4.0-win32";
    m.files = {{"sumlib.dll", std::string(64, 'c'), "1.3.0.0", 81234, std::string(64, 'e')},
               {"monlib.dll", std::string(64, 'd'), "", 7, ""}};
    m.reports = {"compare-sumlib.dll.txt"};
    m.restored = {"2026-12-14 09:00:00"};
    const std::string text = ufhost::install::manifest_text(m);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 11);
    ufhost::install::Manifest back;
    std::string error, warning;
    ASSERT_TRUE(ufhost::install::parse_manifest(text, back, error, warning)) << error;
    EXPECT_EQ(ufhost::install::manifest_text(back), text);
    EXPECT_EQ(back.app, m.app);
    EXPECT_EQ(back.sequence, 12);
    EXPECT_EQ(back.files[0].size, 81234u);
    EXPECT_EQ(back.files[0].new_sha256, std::string(64, 'e'));
    EXPECT_EQ(warning, "");
}

TEST(InstallManifest, EditedOrOlderManifests) {
    using ufhost::install::State;
    const std::string file = "file\tsumlib.dll\t7\t" + std::string(64, 'c') + "\t1.3.0.0\n";
    ufhost::install::Manifest m;
    std::string error, warning;
    // Written before the manifest kept a sequence and a state: an install
    // that completed, or one put back.
    ASSERT_TRUE(ufhost::install::parse_manifest("uflibs backup\nmade\t2026-12-01 10:00:00\n" + file, m, error, warning));
    EXPECT_EQ(m.state, State::installed);
    EXPECT_EQ(m.sequence, 0);
    ASSERT_TRUE(ufhost::install::parse_manifest("uflibs backup\n" + file + "restored\tx\n", m = {}, error, warning));
    EXPECT_EQ(m.state, State::restored);
    // A line added by hand is named, the rest still read.
    ASSERT_TRUE(ufhost::install::parse_manifest("uflibs backup\n" + file + "note\tmine\n", m = {}, error, warning));
    EXPECT_EQ(warning, "a line it does not know: note\tmine");
    EXPECT_EQ(m.files.size(), 1u);
    for (const std::string &bad : {std::string(), std::string("something else\n"), std::string("uflibs backup\n"),
                                   std::string("uflibs backup\nfile\tx\t12\tnot a digest\t\n")})
        EXPECT_FALSE(ufhost::install::parse_manifest(bad, m = {}, error = "", warning)) << bad;
}

}  // namespace
