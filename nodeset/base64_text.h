#ifndef TRAVO_NODESET_BASE64_TEXT_H
#define TRAVO_NODESET_BASE64_TEXT_H

#include <cstdint>

#include "runtime/status.h"

namespace travo {

class ByteString_t;

// The bytes of a base64 text (the XML encoding of ByteStrings and opaque identifiers).
// XML white space between the characters is skipped, since writers wrap long values;
// anything else outside the alphabet, a length that is not a multiple of four, or
// padding before the end gives BadDecodingError and leaves the bytes as they were.
// An empty text gives the null byte string.
Status_t DecodeBase64(const char* text, int32_t length, ByteString_t& bytes);

}  // namespace travo

#endif
