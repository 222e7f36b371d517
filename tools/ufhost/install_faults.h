/*
 * The fault switch of the installer's file layer, in the test build of
 * ufhost only (ufhost_faults, compiled with UFHOST_FAULTS).  Every
 * operation of install_files.cpp that touches the disk first asks at(op);
 * the switch counts each kind of operation from 1 in the process and, as
 * the environment says, traces it, or at the Nth one ends the process
 * there and then, makes it fail as an I/O error would, or pauses until a
 * marker file is removed:
 *
 *   UFHOST_FAULT_TRACE=FILE        a line "OP N" per operation appended to FILE
 *                                  (and "step NAME" per step())
 *   UFHOST_FAULT="end OP N"        the process ends at the Nth OP, exit status
 *                                  70, nothing cleaned up (at a write: after
 *                                  half the bytes, flushed)
 *   UFHOST_FAULT="fail OP N"       the Nth OP fails (EIO, ERROR_WRITE_FAULT)
 *   UFHOST_FAULT="pause OP N M"    before the Nth OP, the file M is made and
 *                                  the process waits until it is removed
 *
 * Without UFHOST_FAULTS all of it is empty inline functions: a packaged
 * ufhost neither reads those variables nor holds their names.
 */
#ifndef UFHOST_INSTALL_FAULTS_H
#define UFHOST_INSTALL_FAULTS_H

namespace ufhost::files::faults {

/* The operations, in the order of their names in the trace. */
enum class Op { read, create, write, flush, rename, sync, remove, mkdir, lease, lock };
constexpr const char *kOpName[] = {"read", "create", "write", "flush", "rename",
                                   "sync", "remove", "mkdir", "lease", "lock"};
constexpr int kOps = static_cast<int>(sizeof kOpName / sizeof kOpName[0]);

/* What the operation is to do: go on; fail (errno or the last error set,
   injected() true); end after half its bytes (a write only: any other
   operation told to end never returns). */
enum class Fault { none, fail, end };

#if defined(UFHOST_FAULTS)
Fault at(Op op);
/* Whether the failure being reported was injected; asking forgets it. */
bool injected();
[[noreturn]] void end_now();
void trace_step(const char *name);
#else
inline Fault at(Op) { return Fault::none; }
inline bool injected() { return false; }
inline void end_now() {}
inline void trace_step(const char *) {}
#endif

}  // namespace ufhost::files::faults

#endif
