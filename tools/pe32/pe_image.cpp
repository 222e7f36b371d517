/*
 * Maps a 32-bit i386 PE DLL into this Linux process much as the Windows loader would, and answers
 * queries about the images loaded so far. Image::load reads the file, then runs map, relocate,
 * bind_imports and protect_sections in that order. map copies the headers and sections into a
 * read-write reservation, at the preferred base or at a 64 KiB-aligned place elsewhere, and
 * records a Windows protection per page. Relocation and import address table writes need those
 * pages still writable, which is why protect_sections comes last. The image then joins a
 * process-wide registry, which import binding searches by DLL name and image_containing searches
 * by address; when asked, it is attached: its TLS block is set up, and its TLS callbacks and entry
 * point run through call32 with DLL_PROCESS_ATTACH, while detach runs them again with
 * DLL_PROCESS_DETACH. Exports are found by name, bisecting the name table when it is sorted, or by
 * ordinal, both through export_at_index.
 */
#include "tools/pe32/pe_image.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "tools/pe32/call32.h"
#include "tools/pe32/win32_stubs.h"

namespace pe32 {
namespace {

// The unit of page_protect_ and of every mprotect here: entry p covers RVAs p*4096 up to
// p*4096+4095.
constexpr uint32_t kPage = 4096;
// Windows places DLLs on 64 KiB boundaries; code may rely on it for module
// handles, so relocated images get the same.
constexpr uint32_t kAllocationGranularity = 0x10000;

// The header values accepted are an i386 machine, a PE32 (not PE32+) optional header and the DLL
// flag; the relocs-stripped flag makes a moved image fail in relocate.
constexpr uint16_t kMachineI386 = 0x14C;
constexpr uint16_t kMagicPe32 = 0x10B;
constexpr uint16_t kFileRelocsStripped = 0x0001;
constexpr uint16_t kFileDll = 0x2000;

// The top three section characteristic bits, which section_protection turns into a page
// protection.
constexpr uint32_t kScnExecute = 0x20000000;
constexpr uint32_t kScnRead = 0x40000000;
constexpr uint32_t kScnWrite = 0x80000000;

// Indices into the optional header's data directories, each 8 bytes (RVA, size) from offset 96.
enum Directory { kDirExport = 0, kDirImport = 1, kDirBaseReloc = 5, kDirTls = 9 };

// The Windows PAGE_* values: page_protect_ keeps these rather than Linux PROT bits, so
// query_protection hands back what the DLL set or what its sections implied.
constexpr uint32_t kPageNoAccess = 0x01, kPageReadOnly = 0x02, kPageReadWrite = 0x04, kPageWriteCopy = 0x08,
                   kPageExecute = 0x10, kPageExecuteRead = 0x20, kPageExecuteReadWrite = 0x40,
                   kPageExecuteWriteCopy = 0x80;

// The reason argument given to the entry point and to each TLS callback.
constexpr uint32_t kDllProcessDetach = 0, kDllProcessAttach = 1;

// memcpy reads a field at any alignment; the host's little-endian order is also the file's, so no
// byte swapping is needed.
uint16_t rd16(const uint8_t *p) {
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}
uint32_t rd32(const uint8_t *p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
void wr32(uint8_t *p, uint32_t v) { std::memcpy(p, &v, 4); }

std::string hex(uint32_t v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%08x", v);
    return buf;
}

// a must be a power of two: align_up(0x1234, 0x1000) is 0x2000, and an already aligned value stays
// as it is.
uint32_t align_up(uint32_t v, uint32_t a) { return (v + a - 1) & ~(a - 1); }

// ASCII-only case folding, so an import of "KERNEL32.dll" finds an image named "kernel32.DLL"; all
// other bytes must match exactly.
bool iequal(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// Only the low byte is looked at, so modifier bits above it are dropped; write-copy maps to plain
// read-write, and no-access or any unknown value becomes PROT_NONE.
int linux_protection(uint32_t page_protect) {
    switch (page_protect & 0xFF) {
    case kPageReadOnly: return PROT_READ;
    case kPageReadWrite:
    case kPageWriteCopy: return PROT_READ | PROT_WRITE;
    // The host cannot execute without reading.
    case kPageExecute:
    case kPageExecuteRead: return PROT_READ | PROT_EXEC;
    case kPageExecuteReadWrite:
    case kPageExecuteWriteCopy: return PROT_READ | PROT_WRITE | PROT_EXEC;
    default: return PROT_NONE;
    }
}

// Only the eight base values are accepted; any value carrying a modifier bit is refused, so
// change_protection records only values that linux_protection maps in full.
bool valid_page_protection(uint32_t protect) {
    switch (protect) {
    case kPageNoAccess:
    case kPageReadOnly:
    case kPageReadWrite:
    case kPageWriteCopy:
    case kPageExecute:
    case kPageExecuteRead:
    case kPageExecuteReadWrite:
    case kPageExecuteWriteCopy: return true;
    default: return false;  // PAGE_GUARD, PAGE_NOCACHE and combinations: not emulated
    }
}

// Execute is tested first, then write, then read: 0x60000020 (code, execute, read) gives
// execute-read, 0xC0000040 (read, write) gives read-write, and write without read is still
// read-write.
uint32_t section_protection(uint32_t characteristics) {
    const bool x = characteristics & kScnExecute, w = characteristics & kScnWrite, r = characteristics & kScnRead;
    if (x) return w ? kPageExecuteReadWrite : (r ? kPageExecuteRead : kPageExecute);
    if (w) return kPageReadWrite;
    return r ? kPageReadOnly : kPageNoAccess;
}

// Union of two protections on a page that two sections share.
uint32_t combine_protection(uint32_t a, uint32_t b) {
    // The join goes through the Linux bits, so read-only with execute-read gives execute-read, and
    // read-write with execute gives execute-read-write; write-copy comes back as plain read-write.
    const int prot = linux_protection(a) | linux_protection(b);
    if (prot & PROT_EXEC) return (prot & PROT_WRITE) ? kPageExecuteReadWrite : kPageExecuteRead;
    if (prot & PROT_WRITE) return kPageReadWrite;
    return (prot & PROT_READ) ? kPageReadOnly : kPageNoAccess;
}

// Holds pointers to every image from the moment load registers it until its destructor runs, in
// load order; the registry owns none of them.
std::vector<Image *> &registry() {
    static std::vector<Image *> images;
    return images;
}

// Files over 256 MiB are refused; an empty file reads as an empty vector and is then refused by
// the header check.
bool read_file(const std::string &path, std::vector<uint8_t> &out, std::string &error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot open";
        return false;
    }
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    if (size < 0 || size > (256 << 20)) {
        error = path + ": unreadable or larger than 256 MiB";
        return false;
    }
    in.seekg(0, std::ios::beg);
    out.resize(static_cast<size_t>(size));
    if (size > 0 && !in.read(reinterpret_cast<char *>(out.data()), size)) {
        error = path + ": read failed";
        return false;
    }
    return true;
}

}  // namespace

const std::vector<Image *> &loaded_images() { return registry(); }

// Returns the first image loaded under that name, compared without regard to ASCII case; imports
// are bound through this lookup.
Image *find_loaded_image(std::string_view dll_name) {
    for (Image *image : registry())
        if (iequal(image->name(), dll_name)) return image;
    return nullptr;
}

// The call command's dump uses this to keep its reads inside mapped image memory.
Image *image_containing(const void *address) {
    for (Image *image : registry())
        if (image->contains(address)) return image;
    return nullptr;
}

// Appends one line per image, "name base size preferred path", with the three numbers as 8
// hexadecimal digits; the file is opened and closed each time, so lines from several images and
// runs accumulate for scan-x87.
bool append_maps_file(const std::string &path, const Image &image, std::string &error) {
    FILE *f = std::fopen(path.c_str(), "a");
    if (!f) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    // An absolute path, so the scan can find the file from anywhere.
    char *absolute = realpath(image.path().c_str(), nullptr);
    std::fprintf(f, "%s %08x %08x %08x %s\n", image.name().c_str(),
                 static_cast<uint32_t>(reinterpret_cast<uintptr_t>(image.base())), image.size(), image.preferred_base(),
                 absolute ? absolute : image.path().c_str());
    std::free(absolute);
    if (std::fclose(f) != 0) {
        error = path + ": write failed";
        return false;
    }
    return true;
}

// name_ is the text after the last '/', and it is the name that other images' imports are matched
// against. The image joins the registry only after every mapping step has succeeded; a failed
// attach drops the image, and its destructor takes it out of the registry again.
std::unique_ptr<Image> Image::load(const std::string &path, const LoadOptions &options, std::string &error) {
    std::vector<uint8_t> file;
    if (!read_file(path, file, error)) return nullptr;
    std::unique_ptr<Image> image(new Image);
    image->path_ = path;
    size_t slash = path.find_last_of('/');
    image->name_ = slash == std::string::npos ? path : path.substr(slash + 1);
    image->attach_misalign_ = options.attach_stack_misalign;
    // The order matters: relocation and import binding write into pages that protect_sections may
    // make read-only.
    if (!image->map(file, options, error) || !image->relocate(error) || !image->bind_imports(options, error) ||
        !image->protect_sections(error)) {
        error = image->name_ + ": " + error;
        return nullptr;
    }
    registry().push_back(image.get());
    if (options.attach) {
        std::string why;
        if (!image->attach(why)) {
            error = image->name_ + ": " + why;
            return nullptr;
        }
    }
    return image;
}

// A detach error cannot be returned from here, so it is only printed; the whole reservation is
// then unmapped in one call.
Image::~Image() {
    if (attached_) {
        std::string error;
        if (!detach(error)) std::fprintf(stderr, "pe32: %s: %s\n", name_.c_str(), error.c_str());
    }
    auto &images = registry();
    images.erase(std::remove(images.begin(), images.end(), this), images.end());
    if (mapping_) munmap(mapping_, mapping_size_);
}

uint8_t *Image::at(uint32_t rva, uint32_t bytes) const {
    // rva is checked before it is subtracted, so size_ - rva cannot wrap: with size_ 0x3000,
    // (0x2ffc, 4) is inside and (0x2ffc, 5) is not; (size_, 0) yields the end pointer.
    if (rva > size_ || bytes > size_ - rva) return nullptr;
    return base_ + rva;
}

const char *Image::string_at(uint32_t rva) const {
    // A string counts only if its terminating NUL lies inside the image; otherwise the result is
    // nullptr.
    if (rva >= size_) return nullptr;
    const void *nul = std::memchr(base_ + rva, 0, size_ - rva);
    return nul ? reinterpret_cast<const char *>(base_ + rva) : nullptr;
}

bool Image::contains(const void *address) const {
    auto a = reinterpret_cast<uintptr_t>(address), b = reinterpret_cast<uintptr_t>(base_);
    // The subtraction runs only once a >= b, so an address below the base cannot wrap into range.
    return a >= b && a - b < size_;
}

// An entry RVA of 0 means the DLL has no entry point.
void *Image::entry_point() const { return entry_rva_ ? base_ + entry_rva_ : nullptr; }

// What the headers say about the rest of the file.
struct PeHeaders {
    // Values carried from read_coff_header to read_optional_header, map and read_long_name that
    // the Image does not keep: opt_at is the optional header's file offset, and ndirs is its
    // directory count.
    uint32_t nsections = 0;
    uint32_t symtab = 0, nsymbols = 0;  // the COFF symbols, before the long section names
    size_t opt_at = 0;
    uint32_t opt_size = 0;
    uint32_t image_size = 0, header_size = 0;
    uint32_t ndirs = 0;
};

namespace {

// The COFF header: an i386 DLL.
bool read_coff_header(const std::vector<uint8_t> &file, PeHeaders &h, uint32_t &characteristics, std::string &error) {
    const uint8_t *f = file.data();
    const size_t n = file.size();
    // At least 0x40 bytes are needed so that the offset stored at 0x3C can be read.
    if (n < 0x40 || f[0] != 'M' || f[1] != 'Z') {
        error = "not an MZ executable";
        return false;
    }
    // The offset at 0x3C gives the PE signature; the 24 bytes checked there are the signature and
    // the 20-byte COFF header, whose fields are read at offsets 0, 2, 8, 12, 16 and 18.
    const uint32_t pe = rd32(f + 0x3C);
    if (pe > n || n - pe < 24 || std::memcmp(f + pe, "PE\0\0", 4) != 0) {
        error = "no PE signature";
        return false;
    }
    const uint8_t *coff = f + pe + 4;
    if (rd16(coff) != kMachineI386) {
        error = "machine " + hex(rd16(coff)) + " is not i386";
        return false;
    }
    h.nsections = rd16(coff + 2);
    h.symtab = rd32(coff + 8);
    h.nsymbols = rd32(coff + 12);
    h.opt_size = rd16(coff + 16);
    h.opt_at = pe + 24;
    characteristics = rd16(coff + 18);
    if (!(characteristics & kFileDll)) {
        error = "not a DLL";
        return false;
    }
    return true;
}

// A long section name ("/4") stands in the COFF string table after the symbols.
void read_long_name(const std::vector<uint8_t> &file, const PeHeaders &h, std::string &name) {
    if (name.size() < 2 || name[0] != '/' || h.symtab == 0) return;
    // Symbol records are 18 bytes each, so the string table follows them: with the symbol table at
    // 0x1000 and 10 symbols, "/4" names the string at 0x10b8. An offset past the file leaves the
    // name as "/4".
    const uint64_t strtab = uint64_t{h.symtab} + uint64_t{h.nsymbols} * 18;
    const uint64_t off = std::strtoul(name.c_str() + 1, nullptr, 10);
    if (strtab + off >= file.size()) return;
    const char *p = reinterpret_cast<const char *>(file.data() + strtab + off);
    // strnlen stops at the end of the file when the name has no NUL.
    name.assign(p, strnlen(p, file.size() - (strtab + off)));
}

// Reserves size bytes at base, nullptr when that place is taken.
uint8_t *map_at(uint32_t base, uint32_t size) {
    // Without MAP_FIXED the address is only a hint, so an occupied base is never overwritten; a
    // mapping placed elsewhere is given back and nullptr is returned.
    void *p = mmap(reinterpret_cast<void *>(static_cast<uintptr_t>(base)), size, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return nullptr;
    if (reinterpret_cast<uintptr_t>(p) == base) return static_cast<uint8_t *>(p);
    munmap(p, size);
    return nullptr;
}

// Reserves size bytes anywhere on a 64 KiB boundary.
uint8_t *map_anywhere(uint32_t size, std::string &error) {
    // Maps 64 KiB more than needed and trims both ends: p = 0x12345000 with size 0x20000 keeps
    // 0x12350000 up to 0x1236ffff, unmapping 0xb000 bytes before and 0x5000 after. SizeOfImage is
    // capped at 512 MiB, so the sum fits in 32 bits.
    const uint32_t span = size + kAllocationGranularity;
    void *p = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) {
        error = std::string("mmap of ") + std::to_string(size) + " bytes: " + std::strerror(errno);
        return nullptr;
    }
    auto start = reinterpret_cast<uintptr_t>(p);
    auto aligned = (start + kAllocationGranularity - 1) & ~uintptr_t{kAllocationGranularity - 1};
    if (aligned > start) munmap(p, aligned - start);
    if (aligned + size < start + span) munmap(reinterpret_cast<void *>(aligned + size), start + span - aligned - size);
    return reinterpret_cast<uint8_t *>(aligned);
}

}  // namespace

bool Image::read_optional_header(const std::vector<uint8_t> &file, PeHeaders &h, std::string &error) {
    // 96 bytes reach the fixed fields up to NumberOfRvaAndSizes; fields are read at their PE32
    // offsets: 16 (entry), 28 (image base), 32 (section alignment), 56, 60 and 92.
    if (h.opt_size < 96 || h.opt_at + h.opt_size > file.size()) {
        error = "optional header truncated";
        return false;
    }
    const uint8_t *opt = file.data() + h.opt_at;
    if (rd16(opt) != kMagicPe32) {
        error = "optional header magic " + hex(rd16(opt)) + " is not PE32";
        return false;
    }
    entry_rva_ = rd32(opt + 16);
    preferred_base_ = rd32(opt + 28);
    section_alignment_ = rd32(opt + 32);
    h.image_size = rd32(opt + 56);
    h.header_size = rd32(opt + 60);
    h.ndirs = rd32(opt + 92);
    if (section_alignment_ == 0 || (section_alignment_ & (section_alignment_ - 1)) != 0) {
        error = "section alignment " + hex(section_alignment_) + " is not a power of two";
        return false;
    }
    // Capping SizeOfImage at 512 MiB keeps the size arithmetic in 32 bits; SizeOfHeaders must fit
    // both the image and the file, because map copies that many bytes from the file.
    if (h.image_size == 0 || h.image_size > (512u << 20) || h.header_size > h.image_size ||
        h.header_size > file.size()) {
        error = "implausible SizeOfImage " + hex(h.image_size) + " / SizeOfHeaders " + hex(h.header_size);
        return false;
    }
    // A directory beyond NumberOfRvaAndSizes or beyond the optional header reads as empty (0, 0):
    // TLS, at index 9, needs an optional header of at least 176 bytes.
    auto directory = [&](unsigned index, uint32_t &rva, uint32_t &size) {
        rva = size = 0;
        if (index < h.ndirs && 96 + 8 * (index + 1) <= h.opt_size) {
            rva = rd32(opt + 96 + 8 * index);
            size = rd32(opt + 100 + 8 * index);
        }
    };
    directory(kDirExport, export_rva_, export_size_);
    directory(kDirImport, import_rva_, import_size_);
    directory(kDirBaseReloc, reloc_rva_, reloc_size_);
    directory(kDirTls, tls_rva_, tls_size_);
    return true;
}

// The preferred base first; anywhere else (64 KiB aligned) when it is taken
// or when relocation is forced.  A blocker mapping keeps "anywhere" from
// landing on the preferred base by chance.
bool Image::reserve(const LoadOptions &options, std::string &error) {
    void *blocker = nullptr;
    if (options.force_relocation) {
        // The blocker only occupies the preferred addresses, with no access and no reserved
        // memory; it is unmapped once the image has its place, which frees those addresses again.
        blocker = mmap(reinterpret_cast<void *>(static_cast<uintptr_t>(preferred_base_)), size_, PROT_NONE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (blocker == MAP_FAILED) blocker = nullptr;
    } else {
        base_ = map_at(preferred_base_, size_);
    }
    if (!base_) base_ = map_anywhere(size_, error);
    if (blocker) munmap(blocker, size_);
    // mapping_ records the reservation for the destructor's munmap; the pages stay read-write
    // until protect_sections runs.
    mapping_ = base_;
    mapping_size_ = size_;
    return base_ != nullptr;
}

// One section's bytes copied in, its pages given its protection.
bool Image::map_section(const std::vector<uint8_t> &file, const PeHeaders &h, const uint8_t *s, std::string &error) {
    Section section;
    // A section header is 40 bytes: an 8-byte name that need not be NUL-terminated, then
    // VirtualSize at 8, VirtualAddress at 12, SizeOfRawData at 16, PointerToRawData at 20 and
    // Characteristics at 36.
    section.name.assign(reinterpret_cast<const char *>(s), strnlen(reinterpret_cast<const char *>(s), 8));
    read_long_name(file, h, section.name);
    section.virtual_size = rd32(s + 8);
    section.rva = rd32(s + 12);
    const uint32_t raw_size = rd32(s + 16), raw_at = rd32(s + 20);
    section.characteristics = rd32(s + 36);
    // A virtual size of 0 falls back to the raw size.
    const uint32_t vsize = section.virtual_size ? section.virtual_size : raw_size;
    if (section.rva < h.header_size && vsize != 0) {
        error = "section " + section.name + " overlaps the headers";
        return false;
    }
    if (!at(section.rva, vsize)) {
        error = "section " + section.name + " lies outside SizeOfImage";
        return false;
    }
    // Only min(raw, virtual) bytes are copied; the rest of the section stays zero from the
    // anonymous mapping, which gives uninitialised data its zeros.
    const uint32_t copy = std::min(raw_size, vsize);
    if (copy && (raw_at > file.size() || copy > file.size() - raw_at)) {
        error = "section " + section.name + " has raw data beyond the end of the file";
        return false;
    }
    if (copy) std::memcpy(base_ + section.rva, file.data() + raw_at, copy);
    const uint32_t prot = section_protection(section.characteristics);
    // Every page the section touches gets its protection, joined with any earlier section's
    // protection on a shared page: rva 0x1000 with virtual size 0x1800 marks pages 1 and 2. A
    // section of size 0 marks none.
    for (uint32_t p = section.rva / kPage; vsize && p < align_up(section.rva + vsize, kPage) / kPage; ++p)
        page_protect_[p] = page_protect_[p] == kPageNoAccess ? prot : combine_protection(page_protect_[p], prot);
    sections_.push_back(std::move(section));
    return true;
}

bool Image::map(const std::vector<uint8_t> &file, const LoadOptions &options, std::string &error) {
    PeHeaders h;
    if (!read_coff_header(file, h, file_characteristics_, error) || !read_optional_header(file, h, error)) return false;
    // Rounded up to whole pages so that page_protect_ and mprotect cover the image exactly.
    size_ = align_up(h.image_size, kPage);
    if (!reserve(options, error)) return false;
    // header_size was checked against both the file and SizeOfImage, so this copy stays inside
    // both.
    std::memcpy(base_, file.data(), h.header_size);
    page_protect_.assign(size_ / kPage, kPageNoAccess);
    // Header pages are read-only; pages that no section covers stay no-access.
    for (uint32_t p = 0; p < align_up(h.header_size, kPage) / kPage; ++p) page_protect_[p] = kPageReadOnly;
    const size_t sect_at = h.opt_at + h.opt_size;
    // The section table follows the optional header directly, 40 bytes per section.
    if (sect_at + size_t{40} * h.nsections > file.size()) {
        error = "section table truncated";
        return false;
    }
    for (uint32_t i = 0; i < h.nsections; ++i)
        if (!map_section(file, h, file.data() + sect_at + 40 * i, error)) return false;
    // Sections smaller than a page share pages: there is no protection that
    // fits all of them, so such an image stays readable, writable and
    // executable throughout.
    if (section_alignment_ < kPage) std::fill(page_protect_.begin(), page_protect_.end(), kPageExecuteReadWrite);
    return true;
}

bool Image::relocate(std::string &error) {
    // Computed modulo 2^32: a preferred base of 0x10000000 and an actual base of 0x00570000 give
    // 0xf0570000, and adding that to the stored 0x10001234 wraps to 0x00571234.
    const uint32_t delta = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(base_)) - preferred_base_;
    if (delta != 0 && ((file_characteristics_ & kFileRelocsStripped) || reloc_size_ == 0)) {
        error = "preferred base " + hex(preferred_base_) + " is taken and the image has no base relocations";
        return false;
    }
    // Walked even when the image sits at its preferred base, so that an
    // unsupported relocation type is refused whatever the address space holds.
    uint32_t offset = 0;
    // Each block holds the page RVA, the block size including its 8-byte header, then 16-bit
    // entries; an odd size would split an entry.
    while (offset + 8 <= reloc_size_) {
        const uint8_t *block = at(reloc_rva_ + offset, 8);
        if (!block) {
            error = "base relocation block outside the image";
            return false;
        }
        const uint32_t page = rd32(block), block_size = rd32(block + 4);
        if (block_size < 8 || block_size > reloc_size_ - offset || (block_size & 1)) {
            error = "base relocation block at RVA " + hex(reloc_rva_ + offset) + " has size " + hex(block_size);
            return false;
        }
        for (uint32_t i = 8; i < block_size; i += 2) {
            const uint16_t entry = rd16(block + i);
            // The type is in the top 4 bits and the page offset in the low 12: entry 0x3123 in the
            // block for page 0x2000 is HIGHLOW at RVA 0x2123.
            const uint32_t type = entry >> 12, rva = page + (entry & 0xFFF);
            if (type == 0) continue;  // IMAGE_REL_BASED_ABSOLUTE: padding
            if (type != 3) {
                error = "base relocation type " + std::to_string(type) + " at RVA " + hex(rva) +
                        " is not supported (only HIGHLOW)";
                return false;
            }
            uint8_t *p = at(rva, 4);
            if (!p) {
                error = "HIGHLOW relocation at RVA " + hex(rva) + " is outside the image";
                return false;
            }
            if (delta) wr32(p, rd32(p) + delta);
        }
        offset += block_size;
    }
    return true;
}

// Where one import goes: an export of an image loaded before, a stub, or,
// for a function of a stubbed DLL with no stub, one that aborts on call.
bool Image::resolve_import(Import &import, const std::string &label, bool &data, std::string &error) {
    const char *dll = import.dll.c_str();
    data = false;
    // A DLL already loaded wins over the stubs. Stubs are looked up by name only, so an import by
    // ordinal from a stubbed DLL gets the aborting stub.
    if (Image *provider = find_loaded_image(dll)) {
        std::string why;
        import.target =
            import.name.empty() ? provider->find_export(import.ordinal, why) : provider->find_export(import.name, why);
        if (!import.target) {
            error = std::string("import ") + dll + "!" + label + ": " + why;
            return false;
        }
        import.implemented = true;
    } else if (const StubInfo *stub = import.name.empty() ? nullptr : find_stub(dll, import.name)) {
        import.target = stub->address;
        import.implemented = true;
        // data is passed back so that bind_import does not wrap a stubbed variable in a counting
        // thunk.
        data = stub->data;
    } else if (is_stub_dll(dll)) {
        import.target = abort_stub(dll, label);
    } else {
        // A data import bound to a stub would read code bytes: refuse, as
        // Windows refuses a DLL whose dependency is missing.
        error = std::string("imports ") + dll + "!" + label + " but " + dll +
                " is neither loaded nor provided by the stubs";
        return false;
    }
    return true;
}

// One slot of an import address table: read what it imports, bind it.
bool Image::bind_import(const char *dll, uint32_t value, uint32_t iat_rva, const LoadOptions &options,
                        std::string &error) {
    Import import;
    import.dll = dll;
    import.iat_rva = iat_rva;
    std::string label;
    // The high bit marks an import by ordinal, with the ordinal in the low 16 bits; otherwise the
    // value is the RVA of a 2-byte hint followed by the name.
    if (value & 0x80000000u) {
        import.ordinal = value & 0xFFFF;
        label = "#" + std::to_string(import.ordinal);
    } else {
        const char *name = string_at(value + 2);  // past the hint
        if (!name) {
            error = std::string("import name of ") + dll + " outside the image";
            return false;
        }
        label = import.name = name;
    }
    bool data = false;
    if (!resolve_import(import, label, data, error)) return false;
    void *bound = import.target;
    // Only function imports get a counting thunk; a data import keeps the stub's own address.
    if (options.count_import_calls && !data) bound = counting_thunk(std::string(dll) + "!" + label, bound);
    // The IAT slot is written while the image is still writable; when counting is on, it receives
    // the thunk's address.
    wr32(base_ + iat_rva, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(bound)));
    imports_.push_back(std::move(import));
    return true;
}

bool Image::bind_imports(const LoadOptions &options, std::string &error) {
    if (import_size_ == 0) return true;
    // Descriptors are 20 bytes, with the lookup table RVA at 0, the DLL name at 12 and the IAT at
    // 16; a descriptor with all three zero ends the list.
    for (uint32_t d = import_rva_;; d += 20) {
        const uint8_t *desc = at(d, 20);
        if (!desc) {
            error = "import directory runs outside the image";
            return false;
        }
        const uint32_t lookup = rd32(desc), name_rva = rd32(desc + 12), iat = rd32(desc + 16);
        if (lookup == 0 && name_rva == 0 && iat == 0) break;
        const char *dll = string_at(name_rva);
        if (!dll) {
            error = "import descriptor at RVA " + hex(d) + " has no DLL name";
            return false;
        }
        // Bound images keep addresses in the IAT; the lookup table keeps what
        // to import.  Without one the IAT itself says it.
        const uint32_t names = lookup ? lookup : iat;
        // Both tables hold 4-byte entries in step, and a zero entry in the names table ends this
        // DLL's imports.
        for (uint32_t i = 0;; ++i) {
            const uint8_t *thunk = at(names + 4 * i, 4);
            if (!thunk || !at(iat + 4 * i, 4)) {
                error = std::string("import table of ") + dll + " runs outside the image";
                return false;
            }
            if (rd32(thunk) == 0) break;
            if (!bind_import(dll, rd32(thunk), iat + 4 * i, options, error)) return false;
        }
    }
    return true;
}

bool Image::protect_sections(std::string &error) {
    // Each run of pages with equal protection takes one mprotect: [read-only, execute-read,
    // execute-read, read-write] makes three calls.
    for (uint32_t p = 0; p < page_protect_.size();) {
        uint32_t q = p;
        while (q < page_protect_.size() && page_protect_[q] == page_protect_[p]) ++q;
        if (mprotect(base_ + p * kPage, (q - p) * kPage, linux_protection(page_protect_[p])) != 0) {
            error = std::string("mprotect: ") + std::strerror(errno);
            return false;
        }
        p = q;
    }
    return true;
}

bool Image::query_protection(const void *address, uint32_t &protect, uint32_t &region_bytes) const {
    if (!contains(address)) return false;
    // The region starts at the page holding address and runs forward while the protection stays
    // the same; region_bytes counts from that page's start, not from address.
    const uint32_t first = static_cast<uint32_t>(static_cast<const uint8_t *>(address) - base_) / kPage;
    uint32_t last = first;
    while (last < page_protect_.size() && page_protect_[last] == page_protect_[first]) ++last;
    protect = page_protect_[first];
    region_bytes = (last - first) * kPage;
    return true;
}

bool Image::change_protection(const void *address, uint32_t bytes, uint32_t protect, uint32_t &old) {
    if (!valid_page_protection(protect) || bytes == 0 || !contains(address)) return false;
    const uint32_t offset = static_cast<uint32_t>(static_cast<const uint8_t *>(address) - base_);
    if (bytes > size_ - offset) return false;
    // The range is widened to whole pages: offset 0x1ff0 with 0x20 bytes covers pages 1 and 2.
    const uint32_t first = offset / kPage, end = align_up(offset + bytes, kPage) / kPage;
    // mprotect runs first, so a refusal leaves page_protect_ as it was.
    if (mprotect(base_ + first * kPage, (end - first) * kPage, linux_protection(protect)) != 0) return false;
    // old is the previous protection of the first page only, even when the range held several.
    old = page_protect_[first];
    std::fill(page_protect_.begin() + first, page_protect_.begin() + end, protect);
    return true;
}

const uint8_t *Image::tls_directory(std::string &error) const {
    // The 24 bytes are the template's start and end, the index slot, the callback array, the zero
    // fill and the characteristics; the first four are virtual addresses.
    const uint8_t *dir = at(tls_rva_, 24);
    if (!dir) error = "TLS directory outside the image";
    return dir;
}

// The image's implicit TLS: a block made from the template and its zero
// fill, reached by DLL code as TEB->ThreadLocalStoragePointer[index].
bool Image::set_up_tls(std::string &error) {
    if (!tls_size_) return true;
    const uint8_t *dir = tls_directory(error);
    if (!dir) return false;
    // The directory holds addresses that relocation has already adjusted, so the base is
    // subtracted to get RVAs; an address below the base wraps to a huge RVA, which at() refuses.
    const uint32_t va = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(base_));
    const uint32_t start = rd32(dir), end = rd32(dir + 4), index_va = rd32(dir + 8), zero_fill = rd32(dir + 16),
                   align_code = (rd32(dir + 20) >> 20) & 0xF;
    uint8_t *index_slot = at(index_va - va, 4);
    if (end < start || (start != end && !at(start - va, end - start)) || !index_slot || zero_fill > (16u << 20)) {
        error = "TLS directory points outside the image";
        return false;
    }
    const uint32_t bytes = end - start + zero_fill;
    // Characteristics may ask for an alignment, coded as IMAGE_SCN_ALIGN_*.
    const size_t alignment = std::max<size_t>(align_code ? size_t{1} << (align_code - 1) : 1, 16);
    if (posix_memalign(&tls_block_, alignment, bytes ? bytes : 4) != 0) {
        tls_block_ = nullptr;
        error = "no memory for the TLS block";
        return false;
    }
    std::memset(tls_block_, 0, bytes ? bytes : 4);
    if (end > start) std::memcpy(tls_block_, base_ + (start - va), end - start);
    tls_index_ = allocate_implicit_tls(tls_block_);
    if (tls_index_ < 0) {
        error = "no implicit TLS index left";
        return false;
    }
    // The index is written into the DLL's own index variable, which its code uses to find this
    // block.
    wr32(index_slot, static_cast<uint32_t>(tls_index_));
    return true;
}

// Leaves the image with no TLS, so a second call only frees a null pointer.
void Image::release_tls() {
    if (tls_index_ >= 0) release_implicit_tls(tls_index_);
    std::free(tls_block_);
    tls_block_ = nullptr;
    tls_index_ = -1;
}

bool Image::attach(std::string &error) {
    if (attached_) return true;
    // attaching_ refuses an attach of this image that is started from within its own start-up
    // code.
    if (attaching_) {
        error = "attach re-entered while attaching";
        return false;
    }
    // The thread environment is set up before any DLL code runs, and TLS before the callbacks and
    // the entry point that may use it.
    if (!ensure_thread_environment(error)) return false;
    attaching_ = true;
    const bool ok =
        set_up_tls(error) && run_tls_callbacks(kDllProcessAttach, error) && call_entry(kDllProcessAttach, error);
    attaching_ = false;
    // The one way back from a failure anywhere on the way.
    if (!ok) release_tls();
    attached_ = ok;
    return ok;
}

bool Image::detach(std::string &error) {
    if (!attached_) return true;
    // attached_ is cleared first, so a second detach, or one started from the DLL's own detach
    // code, returns at once.
    attached_ = false;
    bool ok = run_tls_callbacks(kDllProcessDetach, error);
    std::string entry_error;
    // The entry point runs even after a callback has failed; both error texts are kept, joined
    // with "; ".
    if (!call_entry(kDllProcessDetach, entry_error)) {
        error = ok ? entry_error : error + "; " + entry_error;
        ok = false;
    }
    // TLS is released last, after the routines that may still use it.
    release_tls();
    return ok;
}

namespace {

// A start-up routine run through call32: it must keep the convention and
// must not fault; a fault leaves the image unusable.
bool run_start_routine(void *fn, const uint8_t *base, uint32_t reason, uint32_t misalign, const char *what,
                       bool check_result, std::string &error) {
    ArgPack args;
    // The three arguments of a start-up routine, 12 bytes in all: the module handle (the image
    // base), the reason and a reserved 0.
    args.ptr(base).u32(reason).u32(0);
    Result32 r;
    Env32 env;
    if (!call32(fn, args.data(), args.size(), env, misalign, r)) {
        error = std::string(what) + ": " + r.error;
        return false;
    }
    // The faults are the ones call_faults finds for a call with no floating return, and any one of
    // them fails the routine.
    std::vector<std::string> faults = call_faults(r, env, args.size(), false);
    if (!faults.empty()) {
        error = std::string(what) + " (reason " + std::to_string(reason) + ")";
        for (const std::string &fault : faults) error += "; " + fault;
        return false;
    }
    // Only the entry point at attach has its result checked; FALSE there fails the load.
    if (check_result && r.eax == 0) {
        error = std::string(what) + " returned FALSE for reason " + std::to_string(reason);
        return false;
    }
    return true;
}

}  // namespace

bool Image::run_tls_callbacks(uint32_t reason, std::string &error) {
    if (!tls_size_) return true;
    const uint8_t *dir = tls_directory(error);
    if (!dir) return false;
    const uint32_t va = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(base_));
    const uint32_t callbacks = rd32(dir + 12);
    if (!callbacks) return true;
    // Each callback may register more while it runs: read the array afresh.
    for (uint32_t i = 0;; ++i) {
        const uint8_t *slot = at(callbacks - va + 4 * i, 4);
        if (!slot) {
            error = "TLS callback array runs outside the image";
            return false;
        }
        const uint32_t fn = rd32(slot);
        if (fn == 0) return true;
        if (!at(fn - va)) {
            error = "TLS callback " + hex(fn) + " lies outside the image";
            return false;
        }
        if (!run_start_routine(base_ + (fn - va), base_, reason, attach_misalign_, "TLS callback", false, error))
            return false;
    }
}

bool Image::call_entry(uint32_t reason, std::string &error) {
    if (!entry_rva_) return true;
    if (!at(entry_rva_)) {
        error = "entry point outside the image";
        return false;
    }
    // The return value counts only for DLL_PROCESS_ATTACH.
    return run_start_routine(base_ + entry_rva_, base_, reason, attach_misalign_, "entry point",
                             reason == kDllProcessAttach, error);
}

void *Image::export_at_index(uint32_t index, std::string &error) const {
    const uint8_t *dir = at(export_rva_, 40);
    // Base is at 16, NumberOfFunctions at 20, and the address table at 28; index counts from Base,
    // so the ordinal is Base + index.
    const uint32_t count = rd32(dir + 20), table = rd32(dir + 28);
    const uint8_t *entry = index < count ? at(table + 4 * index, 4) : nullptr;
    if (!entry) {
        error = "export address table outside the image";
        return nullptr;
    }
    const uint32_t rva = rd32(entry);
    // A zero entry is a hole in the ordinal range.
    if (rva == 0) {
        error = "ordinal " + std::to_string(rd32(dir + 16) + index) + " is not exported";
        return nullptr;
    }
    // An RVA inside the export directory's own range points to a forwarder string rather than to
    // code.
    if (rva >= export_rva_ && rva - export_rva_ < export_size_) {
        const char *target = string_at(rva);
        error = std::string("forwarded to ") + (target ? target : "?") + ", which this loader does not follow";
        return nullptr;
    }
    if (!at(rva)) {
        error = "export RVA " + hex(rva) + " lies outside the image";
        return nullptr;
    }
    return base_ + rva;
}

void *Image::find_export(std::string_view name, std::string &error) const {
    const uint8_t *dir = export_size_ ? at(export_rva_, 40) : nullptr;
    if (!dir) {
        error = "no export directory";
        return nullptr;
    }
    // NumberOfNames is at 24, and the name and name-ordinal tables are at 32 and 36; the two
    // tables run in step, one entry per name.
    const uint32_t nnames = rd32(dir + 24), names = rd32(dir + 32), ordinals = rd32(dir + 36);
    if (!at(names, 4 * nnames) || !at(ordinals, 2 * nnames)) {
        error = "export name tables outside the image";
        return nullptr;
    }
    auto name_at = [&](uint32_t i) -> std::string_view {
        const char *s = string_at(rd32(base_ + names + 4 * i));
        return s ? std::string_view(s) : std::string_view();
    };
    // The name table is sorted (byte-wise) so that loaders can bisect it; a
    // table that is not falls back to a linear search rather than a miss.
    if (names_sorted_ < 0) {
        names_sorted_ = 1;
        for (uint32_t i = 1; i < nnames && names_sorted_; ++i) names_sorted_ = name_at(i - 1) < name_at(i);
    }
    const bool sorted = names_sorted_ == 1;
    uint32_t found = nnames;
    if (sorted) {
        // This finds the first name not below the one sought: with ["Add", "Mul", "Sub"] and
        // "Mul", mid 1 sets hi to 1, mid 0 sets lo to 1, and index 1 matches.
        uint32_t lo = 0, hi = nnames;
        while (lo < hi) {
            uint32_t mid = lo + (hi - lo) / 2;
            if (name_at(mid) < name)
                lo = mid + 1;
            else
                hi = mid;
        }
        if (lo < nnames && name_at(lo) == name) found = lo;
    } else {
        for (uint32_t i = 0; i < nnames && found == nnames; ++i)
            if (name_at(i) == name) found = i;
    }
    if (found == nnames) {
        error = "no export named " + std::string(name);
        return nullptr;
    }
    std::string why;
    // The name-ordinal table gives an index into the address table rather than an ordinal, which
    // is why export_at_index is used instead of find_export.
    void *address = export_at_index(rd16(base_ + ordinals + 2 * found), why);
    if (!address) error = std::string(name) + ": " + why;
    return address;
}

void *Image::find_export(uint32_t ordinal, std::string &error) const {
    const uint8_t *dir = export_size_ ? at(export_rva_, 40) : nullptr;
    if (!dir) {
        error = "no export directory";
        return nullptr;
    }
    const uint32_t first = rd32(dir + 16), count = rd32(dir + 20);
    // With Base 1 and 5 functions the valid ordinals are 1 to 5; an ordinal of 7 or 0 is refused
    // here.
    if (ordinal < first || ordinal - first >= count) {
        error = "ordinal " + std::to_string(ordinal) + " is outside " + std::to_string(first) + ".." +
                std::to_string(first + count - 1);
        return nullptr;
    }
    return export_at_index(ordinal - first, error);
}

bool Image::exports(std::vector<Export> &out, std::string &error) const {
    out.clear();
    const uint8_t *dir = export_size_ ? at(export_rva_, 40) : nullptr;
    if (!dir) return true;
    const uint32_t first = rd32(dir + 16), count = rd32(dir + 20), nnames = rd32(dir + 24), table = rd32(dir + 28),
                   names = rd32(dir + 32), ordinals = rd32(dir + 36);
    if (!at(table, 4 * count) || !at(names, 4 * nnames) || !at(ordinals, 2 * nnames)) {
        error = "export tables outside the image";
        return false;
    }
    // Names are grouped by address-table index first, so each export lists all its names, and an
    // unnamed export gets a single row with an empty name.
    std::vector<std::vector<std::string>> by_index(count);
    for (uint32_t i = 0; i < nnames; ++i) {
        const uint32_t index = rd16(base_ + ordinals + 2 * i);
        const char *name = string_at(rd32(base_ + names + 4 * i));
        if (index >= count || !name) {
            error = "export name " + std::to_string(i) + " is malformed";
            return false;
        }
        by_index[index].push_back(name);
    }
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t rva = rd32(base_ + table + 4 * i);
        // Holes are skipped without an error, but any forwarder or any address outside the image
        // fails the whole listing.
        if (rva == 0) continue;
        std::string why;
        void *address = export_at_index(i, why);
        if (!address) {
            error = "ordinal " + std::to_string(first + i) + ": " + why;
            return false;
        }
        if (by_index[i].empty()) by_index[i].push_back("");
        // Rows come out in ordinal order, one per name.
        for (std::string &name : by_index[i]) out.push_back(Export{std::move(name), first + i, rva, address});
    }
    return true;
}

}  // namespace pe32
