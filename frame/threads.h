/*
 * What the libraries need of threads, from the platform itself: storage of
 * the calling thread's own, and giving way to another thread.
 *
 * A thread's storage holds texts that an export hands back by pointer and
 * that must stay valid until the same thread's next call.  It is made on
 * the thread's first call and freed when the thread ends, through the
 * platform's thread-local slots: compiler-made thread-local storage would be
 * allocated by the loader or by an emulation that ends the whole process
 * when memory runs out.  Here running out is an answer.
 */
#ifndef FRAME_THREADS_H
#define FRAME_THREADS_H

#include <cstddef>

namespace frame {

/* The calling thread's block of `size` bytes, zero when first made; null
   when none can be had, and the next call tries again.  A library has one
   such block per thread: every caller asks for the same size. */
void *thread_block(std::size_t size);

/* Gives the processor to another thread. */
void yield_thread();

}  // namespace frame

#endif
