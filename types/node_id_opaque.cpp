#include "types/node_id_opaque.h"

#include "types/byte_sum.h"

namespace travo {

uint32_t NodeIdOpaque_t::Hash() const { return SumOfBytes(Identifier().Data(), Identifier().Length()); }

}  // namespace travo
