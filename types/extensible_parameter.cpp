#include "types/extensible_parameter.h"

#include "encoding/i_buffer.h"
#include "encoding/i_codec.h"
#include "types/node_id.h"

namespace travo {

uint32_t ExtensibleParameter_t::TypeId(uint16_t& namespaceIndex) const
{
  namespaceIndex = 0;
  if (!payload_.is_set()) return 0;
  return payload_->TypeId(namespaceIndex);
}

uint32_t ExtensibleParameter_t::EncodingId(uint16_t& namespaceIndex) const
{
  namespaceIndex = 0;
  if (!payload_.is_set()) return 0;
  return payload_->EncodingId(namespaceIndex);
}

bool ExtensibleParameter_t::operator==(const ExtensibleParameter_t& other) const
{
  if (!payload_.is_set() || !other.payload_.is_set()) return payload_.is_set() == other.payload_.is_set();
  return static_cast<const BaseDataType_t&>(*payload_) == static_cast<const BaseDataType_t&>(*other.payload_);
}

bool ExtensibleParameter_t::operator>(const ExtensibleParameter_t& other) const
{
  if (!payload_.is_set() && !other.payload_.is_set()) return true;
  if (!payload_.is_set() || !other.payload_.is_set()) return false;
  return static_cast<const BaseDataType_t&>(*payload_) > static_cast<const BaseDataType_t&>(*other.payload_);
}

Status_t ExtensibleParameter_t::CopyFrom(const ExtensibleParameter_t& source)
{
  unknownType_ = source.unknownType_;
  if (!source.payload_.is_set()) {
    payload_.reset();
    return Status_t();
  }
  // Through a local so that copying a parameter into itself still copies its payload.
  IntrusivePtr_t<Structure_t> copy;
  Status_t status = source.payload_->CopyTo(copy);
  if (status.IsBad()) return status;
  payload_ = copy;
  return status;
}

Status_t ExtensibleParameter_t::Encode(ICodec_t& codec, IBuffer_t& buffer) const
{
  return codec.EncodeExtensionObject(LentPayload(), buffer);
}

Status_t ExtensibleParameter_t::Decode(IBuffer_t& buffer, ICodec_t& codec, ExtensibleParameter_t& result)
{
  uint32_t start = buffer.ReadIndex();
  IntrusivePtr_t<Structure_t> decoded;
  Status_t status = Structure_t::Decode(buffer, codec, decoded);
  if (status.IsBad()) return status;
  result.unknownType_ = false;
  if (decoded.is_set()) {
    result.payload_ = static_cast<IntrusivePtr_t<Structure_t>&&>(decoded);
    return Status_t();
  }
  // Nothing came of it: read the type id again to tell an absent object from one of a
  // type that is not built here. The object decoded whole once, so this cannot fail short.
  // The absent object's type id, the two-byte null NodeId, is told by its bytes alone.
  uint32_t end = buffer.ReadIndex();
  status = buffer.ReadIndex(start);
  uint8_t head[2] = {0xFF, 0xFF};
  if (status.IsGood()) status = buffer.Read(head, sizeof(head), false);
  if (status.IsGood() && (head[0] != 0x00 || head[1] != 0x00)) {
    IntrusivePtr_t<NodeId_t> typeId;
    status = codec.Decode(buffer, typeId);
    if (status.IsGood()) result.unknownType_ = typeId.is_set() && !typeId->IsNull();
  }
  Status_t restored = buffer.ReadIndex(end);
  return status.IsBad() ? status : restored;
}

}  // namespace travo
