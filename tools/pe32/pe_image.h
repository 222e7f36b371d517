/*
 * A loader for 32-bit PE/COFF DLLs inside an i386 Linux process.
 *
 * It maps an image, relocates it, binds its imports to the stubs of
 * win32_stubs.h or to exports of images loaded before it (imports from any
 * other DLL fail the load), sets up its implicit TLS and runs its TLS
 * callbacks and entry point.  Sections get the page protections their
 * characteristics ask for; only an image whose sections are aligned to
 * less than a page stays readable, writable and executable throughout.  Entry point and
 * callbacks go through call32(), so a DLL whose start-up breaks the calling
 * convention or faults fails to load with a message instead of corrupting
 * the runner.
 *
 * Errors are values: every fallible call returns false or nullptr and says
 * why in a std::string.  Nothing throws.
 */
#ifndef PE32_PE_IMAGE_H
#define PE32_PE_IMAGE_H

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pe32 {

struct LoadOptions {
    /* Run TLS callbacks and the entry point (DLL_PROCESS_ATTACH). */
    bool attach = true;
    /* Map away from the preferred base even when it is free, so the base
       relocations are exercised. */
    bool force_relocation = false;
    /* Route every import through a counting thunk (see import_call_counts()). */
    bool count_import_calls = false;
    /* ESP modulo 16 at the call of the entry point and TLS callbacks.  32-bit
       Windows promises only 4-byte alignment, so that is what start-up gets. */
    uint32_t attach_stack_misalign = 4;
};

struct Section {
    std::string name;
    uint32_t rva = 0;
    uint32_t virtual_size = 0;
    uint32_t characteristics = 0;
};

struct Export {
    std::string name;  // empty for an export by ordinal only
    uint32_t ordinal = 0;
    uint32_t rva = 0;
    void *address = nullptr;
};

/* How one import slot was bound. */
struct Import {
    std::string dll;
    std::string name;      // empty when imported by ordinal
    uint32_t ordinal = 0;  // meaningful when name is empty
    uint32_t iat_rva = 0;
    void *target = nullptr;
    bool implemented = false;  // false: bound to a stub that aborts on call
};

struct PeHeaders;

class Image {
public:
    /* Loads and, unless options say otherwise, attaches.  nullptr on failure. */
    static std::unique_ptr<Image> load(const std::string &path, const LoadOptions &options, std::string &error);
    static std::unique_ptr<Image> load(const std::string &path, std::string &error) {
        return load(path, LoadOptions{}, error);
    }

    ~Image();
    Image(const Image &) = delete;
    Image &operator=(const Image &) = delete;

    /* TLS set-up, TLS callbacks, then the entry point with DLL_PROCESS_ATTACH. */
    bool attach(std::string &error);
    /* TLS callbacks, then the entry point with DLL_PROCESS_DETACH, then the
       TLS block is released.  A no-op when not attached. */
    bool detach(std::string &error);
    bool attached() const { return attached_; }

    const std::string &path() const { return path_; }
    /* The file name as the import tables name it ("fxlib.dll"). */
    const std::string &name() const { return name_; }

    uint8_t *base() const { return base_; }
    uint32_t size() const { return size_; }  // SizeOfImage, page-rounded
    uint32_t preferred_base() const { return preferred_base_; }
    bool relocated() const { return reinterpret_cast<uintptr_t>(base_) != preferred_base_; }
    bool contains(const void *address) const;
    void *entry_point() const;
    const std::vector<Section> &sections() const { return sections_; }
    const std::vector<Import> &imports() const { return imports_; }
    /* Index the image's implicit TLS got; -1 without a TLS directory. */
    int tls_index() const { return tls_index_; }

    /* Export lookups.  A forwarder is an error: nothing here can follow it. */
    void *find_export(std::string_view name, std::string &error) const;
    void *find_export(uint32_t ordinal, std::string &error) const;
    bool exports(std::vector<Export> &out, std::string &error) const;

    /* Windows page protection (PAGE_*) of the page holding address, and the
       number of bytes from there that share it; false outside the image. */
    bool query_protection(const void *address, uint32_t &protect, uint32_t &region_bytes) const;
    /* VirtualProtect over the image: every page of [address, address+bytes)
       gets protect; old is the first page's previous protection. */
    bool change_protection(const void *address, uint32_t bytes, uint32_t protect, uint32_t &old);

private:
    Image() = default;
    bool map(const std::vector<uint8_t> &file, const LoadOptions &options, std::string &error);
    bool read_optional_header(const std::vector<uint8_t> &file, PeHeaders &h, std::string &error);
    bool reserve(const LoadOptions &options, std::string &error);
    bool map_section(const std::vector<uint8_t> &file, const PeHeaders &h, const uint8_t *s, std::string &error);
    bool relocate(std::string &error);
    bool bind_imports(const LoadOptions &options, std::string &error);
    bool bind_import(const char *dll, uint32_t value, uint32_t iat_rva, const LoadOptions &options, std::string &error);
    bool resolve_import(Import &import, const std::string &label, bool &data, std::string &error);
    /* The TLS directory; nullptr, with error set, when outside the image. */
    const uint8_t *tls_directory(std::string &error) const;
    bool set_up_tls(std::string &error);
    void release_tls();
    bool protect_sections(std::string &error);
    bool run_tls_callbacks(uint32_t reason, std::string &error);
    bool call_entry(uint32_t reason, std::string &error);
    void *export_at_index(uint32_t index, std::string &error) const;
    /* Pointer into the image for [rva, rva+bytes); nullptr when out of range. */
    uint8_t *at(uint32_t rva, uint32_t bytes = 1) const;
    const char *string_at(uint32_t rva) const;

    std::string path_;
    std::string name_;
    uint8_t *base_ = nullptr;
    uint32_t size_ = 0;
    uint8_t *mapping_ = nullptr;  // what munmap gets back (base_ is 64 KiB aligned inside)
    uint32_t mapping_size_ = 0;
    uint32_t preferred_base_ = 0;
    uint32_t entry_rva_ = 0;
    uint32_t section_alignment_ = 0;
    uint32_t file_characteristics_ = 0;
    uint32_t export_rva_ = 0, export_size_ = 0;
    uint32_t import_rva_ = 0, import_size_ = 0;
    uint32_t reloc_rva_ = 0, reloc_size_ = 0;
    uint32_t tls_rva_ = 0, tls_size_ = 0;
    std::vector<Section> sections_;
    std::vector<Import> imports_;
    std::vector<uint32_t> page_protect_;  // PAGE_* for each page of the image
    uint32_t attach_misalign_ = 4;
    mutable int names_sorted_ = -1;  // whether the export name table is sorted; -1: not yet known
    int tls_index_ = -1;
    void *tls_block_ = nullptr;
    bool attached_ = false;
    bool attaching_ = false;
};

/* Images loaded and not yet destroyed, oldest first; GetModuleHandle,
   GetProcAddress and import binding look here. */
const std::vector<Image *> &loaded_images();
Image *find_loaded_image(std::string_view dll_name);  // case-insensitive
Image *image_containing(const void *address);

/* One line per loaded image, "name base size preferred_base path" with
   hexadecimal numbers: what the x87 scan needs to map addresses to symbols. */
bool append_maps_file(const std::string &path, const Image &image, std::string &error);

}  // namespace pe32

#endif
