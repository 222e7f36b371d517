/*
 * A checking caller for 32-bit Windows (stdcall) functions.
 *
 * call32() runs one function on a stack of its own with a chosen alignment,
 * distinct canaries in the callee-saved registers and a chosen x87 control
 * word and MXCSR, and records everything the convention promises to the
 * caller: the bytes the callee popped, the registers it must keep, the
 * direction flag, the x87 stack depth and st(0), and the FPU and SSE state
 * it left.  A SIGFPE, SIGSEGV, SIGILL or SIGBUS raised during the call is
 * caught and reported; the runner's own x87 and SSE state is restored in
 * every case.
 *
 * Single-threaded: one call at a time in the process.
 */
#ifndef PE32_CALL32_H
#define PE32_CALL32_H

#include <cstdint>
#include <string>
#include <vector>

namespace pe32 {

/* The state a 32-bit Windows thread starts with: x87 at 53-bit precision,
   round to nearest, all exceptions masked; MXCSR all masked, round to nearest. */
struct Env32 {
    uint16_t x87_cw = 0x027F;
    uint32_t mxcsr = 0x1F80;
};

/* What the callee finds in its callee-saved registers. */
inline constexpr uint32_t kCanaryEbx = 0xEB0C0DE1;
inline constexpr uint32_t kCanaryEsi = 0x5E1C0DE2;
inline constexpr uint32_t kCanaryEdi = 0xED1C0DE3;
inline constexpr uint32_t kCanaryEbp = 0xEB9C0DE4;

inline constexpr uint32_t kMaxArgBytes = 4096;

struct Result32 {
    uint32_t eax = 0, edx = 0;
    /* st(0) after the call, stored with FSTP m80, when the x87 stack grew. */
    unsigned char st0[10] = {};
    bool st0_pushed = false;
    int x87_depth_delta = 0;  // registers the callee left on the x87 stack
    uint16_t x87_cw_after = 0;
    uint16_t x87_sw_after = 0;  // read with FNSTSW before anything that waits
    /* An unmasked x87 exception flag (ES) left set: real hardware traps at
       the caller's next waiting x87 instruction. */
    bool x87_exception_pending = false;
    uint32_t mxcsr_after = 0;
    /* An MXCSR flag whose exception is unmasked: real hardware would have
       trapped inside the callee (qemu does not). */
    bool sse_unmasked_flag = false;
    int32_t popped_bytes = 0;  // ESP after minus ESP at the call instruction
    struct {
        uint32_t ebx = 0, esi = 0, edi = 0, ebp = 0;
    } saved_after;  // the registers the callee must preserve
    bool df_clear = false;
    uint32_t eflags_after = 0;
    /* A signal ended the call: which, where, and the faulting data address. */
    bool trapped = false;
    int signal = 0;
    uint32_t fault_eip = 0;
    uint32_t fault_address = 0;
    /* Set when call32() returns false (the call was never made). */
    std::string error;
};

/* Calls fn with arg_bytes of raw argument bytes (the stack image a stdcall
   caller pushes, first argument at the lowest address).  ESP modulo 16 at
   the call instruction is stack_misalign (0, 4, 8 or 12).  Returns false
   only when the call could not be made (bad arguments, no stack); a trap is
   reported in out, with true returned. */
bool call32(void *fn, const void *args, uint32_t arg_bytes, const Env32 &env, uint32_t stack_misalign, Result32 &out);

/* Everything wrong with a finished call, one sentence each; empty when the
   callee kept the convention.  returns_st0: the function returns a floating
   value, so exactly one x87 register must be left. */
std::vector<std::string> call_faults(const Result32 &result, const Env32 &env, uint32_t arg_bytes, bool returns_st0);

/* The x87 double-extended value as IEEE double bits, rounded to nearest
   even; exact tells whether nothing was lost.  For comparisons only: the
   raw 80 bits remain the result. */
uint64_t ext80_to_double_bits(const unsigned char raw[10], bool *exact = nullptr);

const char *signal_name(int signal);

/* Builds the stack image of a call, first argument first. */
class ArgPack {
public:
    ArgPack &u32(uint32_t v);
    ArgPack &i32(int32_t v) { return u32(static_cast<uint32_t>(v)); }
    ArgPack &ptr(const void *p) { return u32(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p))); }
    ArgPack &f64(double v);
    ArgPack &f32(float v);
    ArgPack &u64(uint64_t v);
    const void *data() const { return bytes_.data(); }
    uint32_t size() const { return static_cast<uint32_t>(bytes_.size()); }

private:
    std::vector<unsigned char> bytes_;
};

}  // namespace pe32

#endif
