#include "types/write_mask.h"

namespace travo {

bool WriteMask_t::IsAttributeWritable(uint32_t attributeId) const
{
  // The bit of each attribute id, from id 1 (NodeId) to 22 (UserExecutable).
  static const uint8_t kBitOfAttribute[] = {14, 13, 2, 6, 5, 20, 18, 11, 15, 10, 3,
                                            7,  21, 4, 19, 1, 0, 16, 12, 9,  8, 17};
  if (attributeId < 1 || attributeId > sizeof kBitOfAttribute) return false;
  return BitSetHas(value_, kBitOfAttribute[attributeId - 1]);
}

}  // namespace travo
