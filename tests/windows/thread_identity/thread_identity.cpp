/*
 * Whether a Windows loader keeps each thread's own identity when another
 * thread suspends it.  Wine suspends a running thread with a signal, and
 * its signal handler loads the thread's segment register (%fs, the TEB
 * on 32-bit x86) again.  Under the emulated 32-bit loader that load reads
 * a descriptor qemu-i386 keeps once for the whole process, the last thread
 * started's: from then the main thread reads the second thread's TEB and
 * speaks to Wine's server as that thread.  A thread that starts beside
 * others can take another's TEB the same way.  That is why ufhost's parent
 * waits for its comparison sides without a thread of its own, and why the
 * tests of threads running at once are left out under that loader.
 *
 *   thread_identity
 *       the main thread spins while a second thread suspends and resumes
 *       it; prints the main thread's id before and after, and whether its
 *       identity was kept or lost.  Exit status 0 when kept, 1 when lost:
 *       the test reads the printed line.
 */
#include <windows.h>

#include <cstdio>

namespace {

volatile LONG g_done = 0;
HANDLE g_main = nullptr;

DWORD WINAPI suspender(void *) {
    for (int i = 0; i < 20; ++i) {
        SuspendThread(g_main);
        ResumeThread(g_main);
        Sleep(1);
    }
    InterlockedExchange(&g_done, 1);
    // Alive to the end: a main thread taken for this one speaks to the
    // server through this thread's channel, which its end would close.
    for (;;) Sleep(INFINITE);
}

}  // namespace

int main() {
    const DWORD before = GetCurrentThreadId();
    if (!DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &g_main, 0, FALSE,
                         DUPLICATE_SAME_ACCESS) ||
        CreateThread(nullptr, 0, suspender, nullptr, 0, nullptr) == nullptr) {
        std::fprintf(stderr, "thread_identity: cannot start the second thread\n");
        return 2;
    }
    // Running, not waiting: a waiting thread is suspended without a signal.
    while (InterlockedCompareExchange(&g_done, 0, 0) == 0) {
    }
    const DWORD after = GetCurrentThreadId();
    const bool kept = after == before;
    std::printf("main thread %lu before, %lu after being suspended and resumed: identity %s\n",
                static_cast<unsigned long>(before), static_cast<unsigned long>(after), kept ? "kept" : "lost");
    std::fflush(stdout);
    return kept ? 0 : 1;
}
