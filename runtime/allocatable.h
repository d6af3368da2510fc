#ifndef TRAVO_RUNTIME_ALLOCATABLE_H
#define TRAVO_RUNTIME_ALLOCATABLE_H

#include <cstddef>
#include <new>

#include "runtime/recycled_blocks.h"

namespace travo {

// Base of every object created one by one: deleting through it runs the whole
// destructor chain of the object's own class. Its blocks are recycled: a request
// makes and drops a few dozen such objects (events, states, the request and its
// answer, the job), and they should cost no trip to the heap each.
class Allocatable_t {
public:
  Allocatable_t() {}
  Allocatable_t(const Allocatable_t&) {}
  Allocatable_t& operator=(const Allocatable_t&) { return *this; }
  virtual ~Allocatable_t() {}

  // Inlined, so that the class of each object's size is found when compiling.
  __attribute__((always_inline)) static void* operator new(std::size_t size, const std::nothrow_t&) noexcept
  {
    return RecycledBlockAllocate(size);
  }
  // The SDK itself only makes objects with the form above.
  static void* operator new(std::size_t size)
  {
    void* block = RecycledBlockAllocate(size);
    return block != nullptr ? block : ::operator new(RecycledBlockSize(size));
  }
  // The virtual destructor passes the size of the object's own class.
  __attribute__((always_inline)) static void operator delete(void* block, std::size_t size) noexcept
  {
    RecycledBlockFree(block, size);
  }
  // Only for a constructor that throws in a no-throw new: any block may go to the heap.
  static void operator delete(void* block, const std::nothrow_t&) noexcept { ::operator delete(block); }
};

}  // namespace travo

#endif
