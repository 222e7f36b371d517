/*
 * Lists the precision- and rounding-sensitive x87 instructions that DLL code
 * actually ran, from a qemu-i386 "-d in_asm" log.
 *
 * qemu logs every guest block it translates ("IN:" then one line per
 * instruction, "0xADDRESS:  bytes  mnemonic operands"); a block is
 * translated when it is first about to run, so the addresses in the log are
 * the code that ran.  Those inside a loaded DLL are mapped to
 * "dll!symbol+offset" with the DLL's own symbols (i686-w64-mingw32-nm).
 */
#ifndef PE32_X87_SCAN_H
#define PE32_X87_SCAN_H

#include <cstdint>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace pe32 {

struct Symbol {
    uint32_t address = 0;  // as nm prints it: relative to the link-time base
    std::string name;
    bool global = false;
    bool from_section = false;  // taken from a ".text$NAME" section symbol
};

/* One DLL of the traced run. */
struct ScanImage {
    std::string name;
    uint32_t base = 0;  // where it was mapped
    uint32_t size = 0;
    uint32_t link_base = 0;       // ImageBase that nm's addresses assume
    std::string path;             // the DLL file, when known
    std::vector<Symbol> symbols;  // code symbols, sorted by address
};

/* Parses nm output ("ADDRESS TYPE NAME" lines).  Keeps code symbols; sets
 *link_base from __image_base__ when present. */
bool parse_nm(std::istream &in, std::vector<Symbol> &symbols, uint32_t *link_base, std::string &error);

/* Reads a maps file written by the loader ("name base size preferred path"). */
bool read_maps_file(const std::string &path, std::vector<ScanImage> &images, std::string &error);

/* Whether an instruction's result depends on the x87 precision or rounding
   control: arithmetic, square root, integer stores, rounding, scaling,
   remainders and the transcendental instructions.  Accepts AT&T size
   suffixes (fmull, fiaddl, fistpll).  Loads, stores of st(0) as a float,
   exchanges and control instructions are not listed. */
bool is_rounding_sensitive_x87(std::string_view mnemonic);

struct X87Hit {
    uint32_t address = 0;
    std::string image;
    std::string symbol;       // empty when no symbol precedes the address
    uint32_t offset = 0;      // from the symbol, or from the image base without one
    std::string instruction;  // "fmull 0xc(%esp)"
};

/* Each distinct sensitive instruction inside one of images, once, by address. */
bool scan_qemu_log(std::istream &log, const std::vector<ScanImage> &images, std::vector<X87Hit> &hits,
                   std::string &error);

/* "fixture.dll!_fx_fmul@16+0x4  0x10001234  fmull 0xc(%esp)", or
   "fixture.dll+0x1234  ..." where no symbol precedes the address. */
std::string describe(const X87Hit &hit);

}  // namespace pe32

#endif
