#include "tools/pe32/call32.h"

#include <signal.h>
#include <sys/mman.h>
#include <ucontext.h>

#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "tools/pe32/win32_stubs.h"

namespace pe32 {
namespace {

// What the trampoline reads and writes; the offsets are spelled out in the
// assembly below, hence the static_asserts.
struct Frame {
    uint32_t fn;            // 0
    uint32_t call_esp;      // 4: ESP at the call instruction, arguments in place
    uint32_t in_ebx;        // 8
    uint32_t in_esi;        // 12
    uint32_t in_edi;        // 16
    uint32_t in_ebp;        // 20
    uint32_t env_mxcsr;     // 24
    uint16_t env_cw;        // 28
    uint16_t own_cw;        // 30
    uint32_t own_mxcsr;     // 32
    uint32_t own_esp;       // 36
    uint32_t eax;           // 40
    uint32_t edx;           // 44
    uint32_t ebx;           // 48
    uint32_t esi;           // 52
    uint32_t edi;           // 56
    uint32_t ebp;           // 60
    uint32_t esp;           // 64
    uint32_t eflags;        // 68
    uint16_t sw_before;     // 72
    uint16_t sw_after;      // 74
    uint16_t cw_after;      // 76
    uint16_t masked_cw;     // 78
    uint32_t mxcsr_after;   // 80
    unsigned char st0[10];  // 84
    uint16_t own_fs;        // 94
    uint16_t own_gs;        // 96
};
static_assert(offsetof(Frame, own_esp) == 36 && offsetof(Frame, eax) == 40);
static_assert(offsetof(Frame, eflags) == 68 && offsetof(Frame, sw_before) == 72);
static_assert(offsetof(Frame, masked_cw) == 78 && offsetof(Frame, mxcsr_after) == 80);
static_assert(offsetof(Frame, st0) == 84 && offsetof(Frame, own_fs) == 94 && offsetof(Frame, own_gs) == 96);

}  // namespace
}  // namespace pe32

extern "C" void pe32_trampoline(void *frame);

// The callee may leave any register, the stack pointer, the direction flag
// and the FPU in any state, and may leave an unmasked x87 exception pending.
// So after the call nothing here waits on the FPU (only FNSTSW, FNSTCW,
// FNCLEX, FNINIT and FLDCW run before the state is cleaned), the frame is
// found again through a static slot addressed relative to the code (every
// general register may be garbage), and the runner's own stack pointer
// comes from the frame.  FSTP m80 runs only after FNCLEX and with every
// exception masked, so it cannot trap whatever the callee left.
asm(R"(
    .text
    .globl pe32_trampoline
    .hidden pe32_trampoline
    .type pe32_trampoline, @function
pe32_trampoline:
    pushl %ebp
    pushl %ebx
    pushl %esi
    pushl %edi
    movl 20(%esp), %eax
    call 1f
1:  popl %ecx
    addl $_GLOBAL_OFFSET_TABLE_+(.-1b), %ecx
    movl %eax, pe32_active_frame@GOTOFF(%ecx)
    movl %esp, 36(%eax)
    movw %fs, 94(%eax)
    movw %gs, 96(%eax)
    fnstcw 30(%eax)
    stmxcsr 32(%eax)
    fnclex
    fnstsw 72(%eax)
    fldcw 28(%eax)
    ldmxcsr 24(%eax)
    movl 8(%eax), %ebx
    movl 12(%eax), %esi
    movl 16(%eax), %edi
    movl 20(%eax), %ebp
    movl 4(%eax), %esp
    movl 0(%eax), %eax
    cld
    call *%eax
    pushfl
    call 2f
2:  popl %ecx
    addl $_GLOBAL_OFFSET_TABLE_+(.-2b), %ecx
    movl pe32_active_frame@GOTOFF(%ecx), %ecx
    popl 68(%ecx)
    movl %eax, 40(%ecx)
    movl %edx, 44(%ecx)
    movl %ebx, 48(%ecx)
    movl %esi, 52(%ecx)
    movl %edi, 56(%ecx)
    movl %ebp, 60(%ecx)
    movl %esp, 64(%ecx)
    fnstsw 74(%ecx)
    fnstcw 76(%ecx)
    stmxcsr 80(%ecx)
    fnclex
    fldcw 78(%ecx)
    fstpt 84(%ecx)
    fninit
    fldcw 30(%ecx)
    ldmxcsr 32(%ecx)
    movw 94(%ecx), %fs
    movw 96(%ecx), %gs
    cld
    movl 36(%ecx), %esp
    popl %edi
    popl %esi
    popl %ebx
    popl %ebp
    ret
    .size pe32_trampoline, .-pe32_trampoline

    .bss
    .balign 4
    .local pe32_active_frame
pe32_active_frame:
    .zero 4
    .text
)");

namespace pe32 {
namespace {

constexpr uint32_t kStackBytes = 2u << 20;  // Windows gives 1 MiB by default
constexpr uint32_t kGuardBytes = 4096;
// Slack above the arguments, so a callee that pops too much reads and
// writes the runner's own stack area instead of faulting.
constexpr uint32_t kSlackBytes = 256;
constexpr size_t kAltStackBytes = 64 * 1024;

Frame g_frame;
uint8_t *g_stack = nullptr;
sigjmp_buf g_jump;
volatile sig_atomic_t g_in_call = 0;
volatile sig_atomic_t g_trap_signal = 0;
volatile uint32_t g_trap_eip = 0, g_trap_address = 0;
struct sigaction g_previous[NSIG];
const int kTrapSignals[] = {SIGFPE, SIGSEGV, SIGILL, SIGBUS};

void on_trap(int sig, siginfo_t *info, void *context) {
    if (!g_in_call) {
        // Not ours: put the previous disposition back and let the fault recur.
        sigaction(sig, &g_previous[sig], nullptr);
        return;
    }
    g_in_call = 0;
    g_trap_signal = sig;
    g_trap_address = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(info->si_addr));
    g_trap_eip = static_cast<uint32_t>(static_cast<ucontext_t *>(context)->uc_mcontext.gregs[REG_EIP]);
    // glibc's siglongjmp reads its pointer guard through %gs.
    asm volatile("movw %0, %%fs\n\tmovw %1, %%gs" : : "m"(g_frame.own_fs), "m"(g_frame.own_gs));
    siglongjmp(g_jump, 1);
}

bool prepare(std::string &error) {
    static bool ready = false;
    if (ready) return true;
    if (!ensure_thread_environment(error)) return false;
    void *stack =
        mmap(nullptr, kStackBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (stack == MAP_FAILED) {
        error = "cannot map the call stack";
        return false;
    }
    mprotect(stack, kGuardBytes, PROT_NONE);
    g_stack = static_cast<uint8_t *>(stack);
    set_teb_stack(g_stack + kGuardBytes, g_stack + kStackBytes);

    // A stack overflow in DLL code must still reach the handler.
    static void *alt = mmap(nullptr, kAltStackBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (alt == MAP_FAILED) {
        error = "cannot map the signal stack";
        return false;
    }
    stack_t ss{};
    ss.ss_sp = alt;
    ss.ss_size = kAltStackBytes;
    if (sigaltstack(&ss, nullptr) != 0) {
        error = "sigaltstack failed";
        return false;
    }
    struct sigaction sa {};
    sa.sa_sigaction = on_trap;
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&sa.sa_mask);
    for (int sig : kTrapSignals)
        if (sigaction(sig, &sa, &g_previous[sig]) != 0) {
            error = "sigaction failed";
            return false;
        }
    ready = true;
    return true;
}

// After a trap the FPU holds whatever the callee left, possibly with an
// unmasked exception pending: clear it without waiting, then put the
// runner's own control word and MXCSR back.
void restore_after_trap() {
    asm volatile(
        "fnclex\n\t"
        "fninit\n\t"
        "fldcw %0\n\t"
        "ldmxcsr %1\n\t"
        "cld"
        :
        : "m"(g_frame.own_cw), "m"(g_frame.own_mxcsr)
        : "memory");
}

}  // namespace

namespace {

// Why the call cannot be made, or an empty string.
std::string refusal(const void *fn, const void *args, uint32_t arg_bytes, uint32_t stack_misalign) {
    if (!fn) return "no function to call";
    if (arg_bytes > kMaxArgBytes || arg_bytes % 4 != 0 || (arg_bytes && !args))
        return "argument bytes must be a multiple of 4 up to " + std::to_string(kMaxArgBytes);
    if (stack_misalign > 12 || stack_misalign % 4 != 0) return "stack misalignment must be 0, 4, 8 or 12";
    if (g_in_call) return "call32 entered again from inside a call";
    return {};
}

// The frame the trampoline reads: the callee, its stack with the arguments
// copied on, the canaries and the floating-point state it starts with.
void set_up_frame(void *fn, const void *args, uint32_t arg_bytes, const Env32 &env, uint32_t stack_misalign) {
    const uint32_t top = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(g_stack)) + kStackBytes - kSlackBytes;
    const uint32_t esp = ((top - arg_bytes - 16) & ~15u) + stack_misalign;
    if (arg_bytes) std::memcpy(reinterpret_cast<void *>(static_cast<uintptr_t>(esp)), args, arg_bytes);
    g_frame = Frame{};
    g_frame.fn = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(fn));
    g_frame.call_esp = esp;
    g_frame.in_ebx = kCanaryEbx;
    g_frame.in_esi = kCanaryEsi;
    g_frame.in_edi = kCanaryEdi;
    g_frame.in_ebp = kCanaryEbp;
    g_frame.env_cw = env.x87_cw;
    g_frame.env_mxcsr = env.mxcsr;
    g_frame.masked_cw = 0x037F;
}

// What the callee left, as the trampoline recorded it.
void read_frame(const Frame &f, Result32 &out) {
    out.eax = f.eax;
    out.edx = f.edx;
    out.saved_after = {f.ebx, f.esi, f.edi, f.ebp};
    out.eflags_after = f.eflags;
    out.df_clear = (f.eflags & 0x400) == 0;
    out.popped_bytes = static_cast<int32_t>(f.esp - f.call_esp);
    out.x87_cw_after = f.cw_after;
    out.x87_sw_after = f.sw_after;
    out.mxcsr_after = f.mxcsr_after;
    // A push decrements TOP.
    int delta = (((f.sw_before >> 11) & 7) - ((f.sw_after >> 11) & 7)) & 7;
    out.x87_depth_delta = delta > 4 ? delta - 8 : delta;
    out.st0_pushed = out.x87_depth_delta >= 1;
    if (out.st0_pushed) std::memcpy(out.st0, f.st0, sizeof out.st0);
    out.x87_exception_pending = (f.sw_after & 0x80) != 0 || ((f.sw_after & 0x3F) & ~(f.cw_after & 0x3F)) != 0;
    out.sse_unmasked_flag = ((f.mxcsr_after & 0x3F) & ~((f.mxcsr_after >> 7) & 0x3F)) != 0;
}

}  // namespace

bool call32(void *fn, const void *args, uint32_t arg_bytes, const Env32 &env, uint32_t stack_misalign, Result32 &out) {
    out = Result32{};
    out.error = refusal(fn, args, arg_bytes, stack_misalign);
    if (!out.error.empty() || !prepare(out.error)) return false;
    set_up_frame(fn, args, arg_bytes, env, stack_misalign);
    g_trap_signal = 0;
    g_in_call = 1;
    if (sigsetjmp(g_jump, 1) != 0) {
        restore_after_trap();
        out.trapped = true;
        out.signal = g_trap_signal;
        out.fault_eip = g_trap_eip;
        out.fault_address = g_trap_address;
        return true;
    }
    pe32_trampoline(&g_frame);
    g_in_call = 0;
    read_frame(g_frame, out);
    return true;
}

const char *signal_name(int signal) {
    switch (signal) {
    case SIGFPE: return "SIGFPE";
    case SIGSEGV: return "SIGSEGV";
    case SIGILL: return "SIGILL";
    case SIGBUS: return "SIGBUS";
    default: return "signal";
    }
}

std::vector<std::string> call_faults(const Result32 &r, const Env32 &env, uint32_t arg_bytes, bool returns_st0) {
    std::vector<std::string> faults;
    char buf[160];
    if (r.trapped) {
        std::snprintf(buf, sizeof buf, "trapped: %s at eip 0x%08x (address 0x%08x)", signal_name(r.signal), r.fault_eip,
                      r.fault_address);
        faults.push_back(buf);
        return faults;
    }
    if (r.popped_bytes != static_cast<int32_t>(arg_bytes)) {
        std::snprintf(buf, sizeof buf, "popped %d bytes of arguments, expected %u", r.popped_bytes, arg_bytes);
        faults.push_back(buf);
    }
    const struct {
        const char *name;
        uint32_t value, canary;
    } regs[] = {{"ebx", r.saved_after.ebx, kCanaryEbx},
                {"esi", r.saved_after.esi, kCanaryEsi},
                {"edi", r.saved_after.edi, kCanaryEdi},
                {"ebp", r.saved_after.ebp, kCanaryEbp}};
    for (const auto &reg : regs)
        if (reg.value != reg.canary) {
            std::snprintf(buf, sizeof buf, "%s not preserved: 0x%08x instead of 0x%08x", reg.name, reg.value,
                          reg.canary);
            faults.push_back(buf);
        }
    if (!r.df_clear) faults.push_back("direction flag left set");
    const int want_depth = returns_st0 ? 1 : 0;
    if (r.x87_depth_delta != want_depth) {
        std::snprintf(buf, sizeof buf, "x87 stack depth changed by %+d, expected %+d", r.x87_depth_delta, want_depth);
        faults.push_back(buf);
    }
    if ((r.x87_cw_after & 0x1F3F) != (env.x87_cw & 0x1F3F)) {
        std::snprintf(buf, sizeof buf, "x87 control word changed from 0x%04x to 0x%04x", env.x87_cw, r.x87_cw_after);
        faults.push_back(buf);
    }
    // The MXCSR status flags are the callee's to set; the control bits are not.
    if ((r.mxcsr_after & 0xFFC0) != (env.mxcsr & 0xFFC0)) {
        std::snprintf(buf, sizeof buf, "MXCSR control changed from 0x%08x to 0x%08x", env.mxcsr, r.mxcsr_after);
        faults.push_back(buf);
    }
    if (r.x87_exception_pending) {
        std::snprintf(buf, sizeof buf, "unmasked x87 exception left pending (status word 0x%04x)", r.x87_sw_after);
        faults.push_back(buf);
    }
    if (r.sse_unmasked_flag) {
        std::snprintf(buf, sizeof buf, "MXCSR 0x%08x has a flag set whose exception is unmasked", r.mxcsr_after);
        faults.push_back(buf);
    }
    return faults;
}

uint64_t ext80_to_double_bits(const unsigned char raw[10], bool *exact) {
    uint64_t mant;
    std::memcpy(&mant, raw, 8);
    const uint64_t sign = static_cast<uint64_t>(raw[9] >> 7) << 63;
    const int exp = ((raw[9] & 0x7F) << 8) | raw[8];
    auto done = [&](uint64_t bits, bool is_exact) {
        if (exact) *exact = is_exact;
        return bits;
    };
    if (exp == 0x7FFF) {
        const uint64_t fraction = mant & 0x7FFFFFFFFFFFFFFFull;
        if (fraction == 0) return done(sign | 0x7FF0000000000000ull, true);
        uint64_t f = (fraction >> 11) & 0xFFFFFFFFFFFFFull;
        if (f == 0) f = 0x8000000000000ull;  // keep it a NaN
        return done(sign | 0x7FF0000000000000ull | f, (fraction & 0x7FF) == 0);
    }
    if (mant == 0) return done(sign, true);
    // value = mant * 2^(e - 63); denormals and unnormals are normalised here.
    int e = (exp == 0 ? 1 : exp) - 16383;
    const int lz = __builtin_clzll(mant);
    mant <<= lz;
    e -= lz;
    int biased = e + 1023;
    if (biased >= 2047) return done(sign | 0x7FF0000000000000ull, false);
    if (biased >= 1) {
        uint64_t q = mant >> 11;
        const uint64_t rem = mant & 0x7FF;
        if (rem > 0x400 || (rem == 0x400 && (q & 1))) ++q;
        if (q == (uint64_t{1} << 53)) {
            q >>= 1;
            ++biased;
            if (biased >= 2047) return done(sign | 0x7FF0000000000000ull, false);
        }
        return done(sign | (uint64_t(biased) << 52) | (q & 0xFFFFFFFFFFFFFull), rem == 0);
    }
    // Subnormal double: units of 2^-1074.
    const int shift = -1011 - e;  // > 11 here
    if (shift > 64) return done(sign, false);
    if (shift == 64) {
        const uint64_t half = uint64_t{1} << 63;
        return done(sign | (mant > half ? 1 : 0), false);
    }
    uint64_t q = mant >> shift;
    const uint64_t rem = mant & ((uint64_t{1} << shift) - 1), half = uint64_t{1} << (shift - 1);
    if (rem > half || (rem == half && (q & 1))) ++q;
    return done(sign | q, rem == 0);
}

ArgPack &ArgPack::u32(uint32_t v) {
    const auto *p = reinterpret_cast<const unsigned char *>(&v);
    bytes_.insert(bytes_.end(), p, p + 4);
    return *this;
}

ArgPack &ArgPack::u64(uint64_t v) {
    const auto *p = reinterpret_cast<const unsigned char *>(&v);
    bytes_.insert(bytes_.end(), p, p + 8);
    return *this;
}

ArgPack &ArgPack::f64(double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    return u64(bits);
}

// A float argument takes a whole 4-byte slot.
ArgPack &ArgPack::f32(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    return u32(bits);
}

}  // namespace pe32
