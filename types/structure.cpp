#include "types/structure.h"

#include "encoding/i_codec.h"

namespace travo {

Status_t Structure_t::CopyTo(IntrusivePtr_t<Structure_t>& destination) const
{
  IntrusivePtr_t<BaseDataType_t> copy;
  Status_t status = CopyTo(copy);
  if (status.IsBad() || !copy.is_set()) return status;
  destination = ::travo::RuntimeCast<Structure_t>(copy.get());
  if (!destination.is_set()) return Status_t(BadTypeMismatch);
  return status;
}

Status_t Structure_t::Decode(IBuffer_t& buffer, ICodec_t& codec, IntrusivePtr_t<Structure_t>& destination)
{
  return codec.Decode(buffer, destination);
}

}  // namespace travo
