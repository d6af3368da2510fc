#include "types/node_id_guid.h"

namespace travo {

uint32_t NodeIdGuid_t::Hash() const
{
  const uint8_t* bytes = Identifier().Value();
  uint32_t hash = 0;
  for (int32_t i = 0; i < 16; ++i) hash += bytes[i];
  return hash;
}

}  // namespace travo
