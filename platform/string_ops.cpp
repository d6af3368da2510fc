/*
 * Thin wrappers over the C string functions, with joining and copying bounded by the size of the
 * destination. The compare and find wrappers pass their pointers straight on, so null is not
 * allowed there.
 */
#include "platform/string_ops.h"

#include <cstring>

namespace travo {

int PlatformStrCompare(const char* first, const char* second) { return std::strcmp(first, second); }

const char* PlatformStrFind(const char* text, const char* pattern) { return std::strstr(text, pattern); }

char* PlatformStrConcat(char* destination, uint32_t destinationSize, const char* source, uint32_t maxCount)
{
  if (destination == nullptr || destinationSize == 0) return nullptr;
  if (source == nullptr) {
    destination[0] = '\0';
    return nullptr;
  }
  size_t present = strnlen(destination, destinationSize);
  size_t added = strnlen(source, maxCount);
  // The sum must stay below the size to leave room for the NUL: with 8 bytes, "abc" and "defg" fit
  // (7), "abc" and "defgh" do not (8).
  if (present == destinationSize || present + added >= destinationSize) {
    destination[0] = '\0';
    return nullptr;
  }
  std::memcpy(destination + present, source, added);
  destination[present + added] = '\0';
  return destination;
}

char* PlatformStrCopy(char* destination, const char* source, uint32_t destinationSize)
{
  if (destination == nullptr || destinationSize == 0) return nullptr;
  if (source == nullptr) {
    destination[0] = '\0';
    return nullptr;
  }
  // strnlen stops at the size, so reaching it means no room for the NUL. With 4 bytes, "abc" fits
  // whole, while "abcd" is cut to "abc" and gives null.
  size_t length = strnlen(source, destinationSize);
  bool cut = length == destinationSize;
  if (cut) length = destinationSize - 1;
  std::memcpy(destination, source, length);
  destination[length] = '\0';
  return cut ? nullptr : destination;
}

}  // namespace travo
