#ifndef TRAVO_PLATFORM_MEMORY_OPS_H
#define TRAVO_PLATFORM_MEMORY_OPS_H

#include <cstdint>
#include <cstring>

namespace travo {

inline void* PlatformMemSet(void* destination, int value, uint32_t length)
{
  return std::memset(destination, value, length);
}

inline void* PlatformMemCopy(void* destination, const void* source, uint32_t length)
{
  if (length == 0) return destination;  // memcpy with a null pointer is undefined even for 0 bytes
  return std::memcpy(destination, source, length);
}

// Bytes compare as unsigned; blocks of no bytes are equal whatever the pointers.
inline int PlatformMemCompare(const void* first, const void* second, uint32_t length)
{
  if (length == 0) return 0;
  return std::memcmp(first, second, length);
}

// For copies whose source and destination may overlap (a value written from itself).
inline void* PlatformMemMove(void* destination, const void* source, uint32_t length)
{
  if (length == 0) return destination;
  return std::memmove(destination, source, length);
}

inline const void* PlatformMemFind(const void* pointer, int value, uint32_t length)
{
  if (length == 0) return nullptr;
  return std::memchr(pointer, value, length);
}

}  // namespace travo

#endif
