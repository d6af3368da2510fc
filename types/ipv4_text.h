#ifndef TRAVO_TYPES_IPV4_TEXT_H
#define TRAVO_TYPES_IPV4_TEXT_H

#include <cstdint>

#include "types/byte_text.h"

namespace travo {

// The four bytes of a dotted IPv4 address text, for the IP white list: exactly four
// groups of one to three decimal digits, each 0..255, and nothing else. Returns 0 and
// fills bytes[0..3] on success; -1 otherwise, with bytes untouched.
int32_t ParseIPv4Text(const StringView_t* text, uint8_t* bytes);

}  // namespace travo

#endif
