#include "types/node_id_opaque.h"

namespace travo {

uint32_t NodeIdOpaque_t::Hash() const
{
  int32_t length = Identifier().Length();
  const uint8_t* data = Identifier().Data();
  uint32_t hash = 0;
  if (length <= 0 || data == nullptr) return hash;
  for (int32_t i = 0; i < length; ++i) hash += data[i];
  return hash;
}

}  // namespace travo
