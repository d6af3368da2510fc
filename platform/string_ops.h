#ifndef TRAVO_PLATFORM_STRING_OPS_H
#define TRAVO_PLATFORM_STRING_OPS_H

#include <cstdint>

namespace travo {

// strcmp: negative, 0 or positive.
int PlatformStrCompare(const char* first, const char* second);

// strstr: the first occurrence of pattern in text, or null.
const char* PlatformStrFind(const char* text, const char* pattern);

// Appends at most maxCount characters of source to the text in destination, which
// holds destinationSize bytes. Null when destination or source is missing, when the
// destination holds no terminator within its size, or when the result and its NUL do
// not fit; the destination is then left empty, never half joined.
char* PlatformStrConcat(char* destination, uint32_t destinationSize, const char* source, uint32_t maxCount);

// Copies source with its NUL into destination of destinationSize bytes. Null when an
// argument is missing (destination left empty when there is one) or when source had
// to be cut to fit (destination holds the cut text).
char* PlatformStrCopy(char* destination, const char* source, uint32_t destinationSize);

}  // namespace travo

#endif
