#ifndef TRAVO_RUNTIME_STATUS_NAMES_H
#define TRAVO_RUNTIME_STATUS_NAMES_H

#include <cstdint>

namespace travo {

// The symbolic name of a status code the server knows ("BadTypeMismatch"), for text a
// person reads; null for any other code, so the caller shows the number alone.
const char* StatusName(uint32_t code);

}  // namespace travo

#endif
