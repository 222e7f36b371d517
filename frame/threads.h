/*
 * What the libraries need of threads, from the platform itself: storage of
 * the calling thread's own, giving way to another thread, and giving all of
 * it back when the host unloads the library.
 *
 * A thread's storage holds texts that an export hands back by pointer and
 * that must stay valid until the same thread's next call.  It is made on
 * the thread's first call and freed when the thread ends, through the
 * platform's thread-local slots: compiler-made thread-local storage would be
 * allocated by the loader or by an emulation that ends the whole process
 * when memory runs out.  Here running out is an answer.
 *
 * Every block is also kept in one list, so that an unload, which the threads
 * that own them never hear of, can find and free them all.
 */
#ifndef FRAME_THREADS_H
#define FRAME_THREADS_H

#include <cstddef>

namespace frame {

/* The calling thread's block of `size` bytes, zero when first made; null
   when none can be had, and the next call tries again.  A library has one
   such block per thread: every caller asks for the same size. */
void *thread_block(std::size_t size);

/* Gives the processor to another thread, of any priority: a waiter that
   only yielded to its equals could keep a lower-priority holder of a lock
   from running at all on a one-processor machine. */
void sleep_thread();

/* Blocks that threads now hold, for tests. */
std::size_t thread_blocks();

/* Each library defines it: frees every record of its own state, leaving the
   state as at load.  Called when the host unloads the library, never at the
   end of the process (a host may still release records from its exit
   handlers then). */
void release_library_state();

/* Everything the library took: its own state, every thread's block and the
   thread-local slot.  Only for an unload by the host, when no thread can
   call the library any more. */
void release_everything();

#if defined(_WIN32)
/* Frees the calling thread's block, for a thread that ends: Windows tells
   the DLL of it, where elsewhere the thread-local key's destructor does
   this. */
void release_thread_block();
#endif

}  // namespace frame

#endif
