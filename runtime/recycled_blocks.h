#ifndef TRAVO_RUNTIME_RECYCLED_BLOCKS_H
#define TRAVO_RUNTIME_RECYCLED_BLOCKS_H

#include <cstddef>

namespace travo {

// The blocks of small objects (events, states, requests, jobs) and of small values
// (texts, byte strings, short arrays), kept by the thread that frees them and handed
// out again by that thread, instead of a trip to the heap each time: a request makes
// and drops a few dozen. Each thread keeps about two kilobytes of each size; beyond
// that they go in batches to a shared store, which hands them to threads that run
// short, and beyond its own bound back to the heap. Null when the heap refuses.

// Objects: blocks from the global operator new at their size class, so that any block
// may go back to the heap or into a cache. The size given to Free must be the one the
// block was allocated for.
void* RecycledBlockAllocate(std::size_t size) noexcept;
void RecycledBlockFree(void* block, std::size_t size) noexcept;
// The size class a request of `size` bytes is served from.
std::size_t RecycledBlockSize(std::size_t size) noexcept;

// Value storage: blocks of the C heap (malloc, realloc and free take them as theirs),
// told apart by their usable size, so Free needs no size.
void* RecycledValueAllocate(std::size_t size) noexcept;
void RecycledValueFree(void* block) noexcept;

// Off, every block comes from the heap and goes back to it, so that a test can refuse
// a chosen allocation; switching is safe at any time. Memory checkers that must see
// every object's end (the address sanitizer) start with it off.
void RecycledBlocksSetEnabled(bool enabled) noexcept;

}  // namespace travo

#endif
