/*
 * Where the libraries' own memory comes from: totals records, VAT brackets,
 * the handle table, per-thread texts.  Plain C allocation, so no C++
 * runtime comes along into the DLLs; a failure is an answer (null), never
 * an exception or the end of the process.
 */
#ifndef FRAME_MEMORY_H
#define FRAME_MEMORY_H

#include <cstddef>

namespace frame {

/* size bytes, all zero; null when none can be had. */
void *allocate(std::size_t size);
void release(void *block);

/* Tests make chosen allocations fail through this; the libraries never set
   it.  Null: the C library's allocator. */
extern void *(*allocation_hook)(std::size_t size);

}  // namespace frame

#endif
