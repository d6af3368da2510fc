#include "types/base_data_type.h"

#include "encoding/i_codec.h"
#include "runtime/trace.h"

namespace travo {

Status_t BaseDataType_t::WriteSubsetTo(const Array_t<IndexRange_t>& indexRange,
                                       IntrusivePtr_t<BaseDataType_t>& destination) const
{
  if (indexRange.Size() > 0) return TRAVO_REPORT("travo::BaseDataType_t::WriteSubsetTo", BadIndexRangeNoData);
  return CopyTo(destination);
}

Status_t BaseDataType_t::WriteSubsetFrom(const Array_t<IndexRange_t>& indexRange, const BaseDataType_t& source)
{
  if (indexRange.Size() > 0) return TRAVO_REPORT("travo::BaseDataType_t::WriteSubsetFrom", BadIndexRangeInvalid);
  return CopyFrom(source);
}

Status_t BaseDataType_t::Decode(IBuffer_t& buffer, ICodec_t& decoder, IntrusivePtr_t<BaseDataType_t>& result)
{
  return decoder.Decode(buffer, result);
}

}  // namespace travo
