#ifndef TRAVO_RUNTIME_MEMORY_H
#define TRAVO_RUNTIME_MEMORY_H

#include <cstdint>

namespace travo {

// Value storage (array blocks, string bytes) goes through these hooks. The SDK only
// declares them; the application build defines them, bound at link time, and they
// must be safe under concurrent calls. Objects never go through them.
void* MemoryAllocate(uint32_t size);
void* MemoryAllocateZeroed(uint32_t size);
void* MemoryReallocate(void* block, uint32_t size);
void MemoryFree(void* block);

}  // namespace travo

#endif
