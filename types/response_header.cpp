#include "types/response_header.h"

#include "runtime/trace.h"
#include "types/field_table.h"

namespace travo {

Status_t ResponseHeader_t::Encode(ICodec_t& codec, IBuffer_t& buffer) const
{
  return field_table::Encode(*this, codec, buffer);
}

Status_t ResponseHeader_t::Decode(IBuffer_t&, ICodec_t&, ResponseHeader_t&)
{
  return TRAVO_REPORT(kDecodeName, BadNotImplemented);
}

}  // namespace travo
