#include "types/request_header.h"

#include "runtime/trace.h"
#include "types/field_table.h"

namespace travo {

Status_t RequestHeader_t::CopyFrom(const RequestHeader_t& source)
{
  return field_table::Copy(*this, source);
}

Status_t RequestHeader_t::Encode(ICodec_t&, IBuffer_t&) const
{
  return TRAVO_REPORT(kEncodeName, BadNotImplemented);
}

Status_t RequestHeader_t::Decode(IBuffer_t& buffer, ICodec_t& codec, RequestHeader_t& result)
{
  return field_table::Decode(result, buffer, codec);
}

}  // namespace travo
