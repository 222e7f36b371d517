/*
 * Hands out zeroed blocks from calloc, or from a hook that tests set to make chosen allocations
 * fail.
 */
#include "frame/memory.h"

#include <cstdlib>

namespace frame {

using Allocator = void *(*)(std::size_t);
constinit Allocator allocation_hook = nullptr;

void *allocate(std::size_t size) {
    if (allocation_hook != nullptr) return allocation_hook(size);
    return std::calloc(1, size);
}

void release(void *block) { std::free(block); }

}  // namespace frame
