#include "types/node_id_string.h"

namespace travo {

uint32_t NodeIdString_t::Hash() const
{
  const ByteString_t& bytes = Identifier().Payload();
  int32_t length = bytes.Length();
  const uint8_t* data = bytes.Data();
  uint32_t hash = 0;
  if (length <= 0 || data == nullptr) return hash;
  for (int32_t i = 0; i < length; ++i) hash += data[i];
  return hash;
}

}  // namespace travo
