#include "types/node_id.h"

#include "encoding/i_codec.h"

namespace travo {

Status_t NodeId_t::Decode(IBuffer_t& buffer, ICodec_t& decoder, IntrusivePtr_t<NodeId_t>& result)
{
  return decoder.Decode(buffer, result);
}

}  // namespace travo
