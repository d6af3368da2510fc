#include "types/node_id_guid.h"

#include "types/byte_sum.h"

namespace travo {

uint32_t NodeIdGuid_t::Hash() const { return SumOfBytes(Identifier().Value(), 16); }

}  // namespace travo
