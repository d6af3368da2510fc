#ifndef TRAVO_ENCODING_BUFFER_SEGMENT_H
#define TRAVO_ENCODING_BUFFER_SEGMENT_H

#include <cstdint>

namespace travo {

// One stretch of a buffer's block: how much of it is filled, how long it is, where it starts.
struct BufferSegment_t {
  uint32_t filled;
  uint32_t length;
  uint8_t* address;
};

}  // namespace travo

#endif
