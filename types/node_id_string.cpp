#include "types/node_id_string.h"

#include "types/byte_sum.h"

namespace travo {

uint32_t NodeIdString_t::Hash() const
{
  const ByteString_t& bytes = Identifier().Payload();
  return SumOfBytes(bytes.Data(), bytes.Length());
}

}  // namespace travo
