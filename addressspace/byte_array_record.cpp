#include "addressspace/byte_array_record.h"

#include <new>

#include "encoding/ua_binary_codec.h"
#include "encoding/wrap_buffer.h"
#include "runtime/safe_ref_count.h"
#include "runtime/trace.h"
#include "types/access_level.h"
#include "types/array_ua.h"
#include "types/boolean.h"
#include "types/data_value.h"
#include "types/duration.h"
#include "types/event_notifier.h"
#include "types/localized_text.h"
#include "types/node_class.h"
#include "types/node_id.h"
#include "types/numbers.h"
#include "types/qualified_name.h"

namespace travo {

Status_t ByteArrayRecord_t::ReadEntry(uint32_t position, uint16_t& entry) const
{
  if (start_ == nullptr || position > length_ || length_ - position < kEntrySize) {
    return TRAVO_REPORT("travo::ByteArrayRecord_t::ReadEntry", BadDecodingError);
  }
  // Little-endian whatever the host.
  entry = static_cast<uint16_t>(start_[position] | (uint16_t(start_[position + 1]) << 8));
  return Status_t();
}

Status_t ByteArrayRecord_t::ValueWindow(uint32_t entryPosition, uint16_t entry, WrapBuffer_t& window) const
{
  // entryPosition lies inside the record (its entry was read), so the sum cannot wrap.
  uint32_t at = entryPosition + entry;
  if (at >= length_) return TRAVO_REPORT("travo::ByteArrayRecord_t::ValueWindow", BadDecodingError);
  uint32_t size = length_ - at;
  // The window only reads: the record is never written through it.
  window.Initialise(const_cast<uint8_t*>(start_ + at), size, false);
  return window.WriteIndex(size);
}

template <typename T>
IntrusivePtr_t<T> ByteArrayRecord_t::Decode(uint32_t tablePosition, uint32_t index, Status_t& status) const
{
  uint64_t position = uint64_t(tablePosition) + uint64_t(kEntrySize) * index;
  if (position > length_) {
    status = TRAVO_REPORT("travo::ByteArrayRecord_t::Decode", BadDecodingError);
    return IntrusivePtr_t<T>();
  }
  uint16_t entry = 0;
  status = ReadEntry(static_cast<uint32_t>(position), entry);
  if (status.IsBad()) return IntrusivePtr_t<T>();
  // An absent attribute is an everyday answer, not a fault.
  if (entry == 0) {
    status = BadNotFound;
    return IntrusivePtr_t<T>();
  }
  WrapBuffer_t window;
  status = ValueWindow(static_cast<uint32_t>(position), entry, window);
  if (status.IsBad()) return IntrusivePtr_t<T>();
  IntrusivePtr_t<T> value(new (std::nothrow) SafeRefCount_t<T>());
  if (!value.is_set()) {
    status = TRAVO_REPORT("travo::ByteArrayRecord_t::Decode", BadOutOfMemory);
    return IntrusivePtr_t<T>();
  }
  UABinaryCodec_t codec;
  status = T::Decode(window, codec, *value);
  if (status.IsBad()) return IntrusivePtr_t<T>();
  return value;
}

// NodeIds come in four kinds, so the codec makes the object; an entry 0 reads the
// entry's own zero bytes, the two-byte form of the null NodeId.
template <>
IntrusivePtr_t<NodeId_t> ByteArrayRecord_t::Decode<NodeId_t>(uint32_t tablePosition, uint32_t index,
                                                             Status_t& status) const
{
  uint64_t position = uint64_t(tablePosition) + uint64_t(kEntrySize) * index;
  if (position > length_) {
    status = TRAVO_REPORT("travo::ByteArrayRecord_t::Decode", BadDecodingError);
    return IntrusivePtr_t<NodeId_t>();
  }
  uint16_t entry = 0;
  status = ReadEntry(static_cast<uint32_t>(position), entry);
  if (status.IsBad()) return IntrusivePtr_t<NodeId_t>();
  WrapBuffer_t window;
  status = ValueWindow(static_cast<uint32_t>(position), entry, window);
  if (status.IsBad()) return IntrusivePtr_t<NodeId_t>();
  UABinaryCodec_t codec;
  IntrusivePtr_t<NodeId_t> nodeId;
  status = codec.Decode(window, nodeId);
  if (status.IsBad()) return IntrusivePtr_t<NodeId_t>();
  return nodeId;
}

template IntrusivePtr_t<QualifiedName_t> ByteArrayRecord_t::Decode<QualifiedName_t>(uint32_t, uint32_t,
                                                                                    Status_t&) const;
template IntrusivePtr_t<LocalizedText_t> ByteArrayRecord_t::Decode<LocalizedText_t>(uint32_t, uint32_t,
                                                                                    Status_t&) const;
template IntrusivePtr_t<NodeClass_t> ByteArrayRecord_t::Decode<NodeClass_t>(uint32_t, uint32_t, Status_t&) const;
template IntrusivePtr_t<Boolean_t> ByteArrayRecord_t::Decode<Boolean_t>(uint32_t, uint32_t, Status_t&) const;
template IntrusivePtr_t<UInt16_t> ByteArrayRecord_t::Decode<UInt16_t>(uint32_t, uint32_t, Status_t&) const;
template IntrusivePtr_t<Int32_t> ByteArrayRecord_t::Decode<Int32_t>(uint32_t, uint32_t, Status_t&) const;
template IntrusivePtr_t<AccessLevel_t> ByteArrayRecord_t::Decode<AccessLevel_t>(uint32_t, uint32_t, Status_t&) const;
template IntrusivePtr_t<EventNotifier_t> ByteArrayRecord_t::Decode<EventNotifier_t>(uint32_t, uint32_t,
                                                                                    Status_t&) const;
template IntrusivePtr_t<Duration_t> ByteArrayRecord_t::Decode<Duration_t>(uint32_t, uint32_t, Status_t&) const;
template IntrusivePtr_t<ArrayUA_t<UInt32_t>> ByteArrayRecord_t::Decode<ArrayUA_t<UInt32_t>>(uint32_t, uint32_t,
                                                                                            Status_t&) const;
template IntrusivePtr_t<DataValue_t> ByteArrayRecord_t::Decode<DataValue_t>(uint32_t, uint32_t, Status_t&) const;

Status_t ByteArrayRecord_t::ReferenceCount(uint32_t& count) const
{
  Status_t status;
  IntrusivePtr_t<UInt16_t> value = Decode<UInt16_t>(0, kReferenceCountEntry, status);
  if (!value.is_set()) return status;
  count = value->Value();
  return status;
}

Status_t ByteArrayRecord_t::ClassEntriesPosition(uint32_t& position) const
{
  uint32_t count = 0;
  Status_t status = ReferenceCount(count);
  if (status.IsBad()) return status;
  position = ReferencePosition(count);
  return status;
}

int32_t ByteArrayRecord_t::NodeClass(Status_t& status) const
{
  IntrusivePtr_t<NodeClass_t> value = Decode<NodeClass_t>(0, kNodeClassEntry, status);
  return value.is_set() ? value->Value() : 0;
}

Status_t ByteArrayRecord_t::Validate(uint32_t classEntryCount) const
{
  const char* kName = "travo::ByteArrayRecord_t::Validate";
  if (start_ == nullptr || length_ < kEntrySize * kCommonEntryCount) return TRAVO_REPORT(kName, BadDecodingError);
  uint32_t count = 0;
  Status_t status = ReferenceCount(count);
  // Without its reference count nothing past the references can be found.
  if (status == BadNotFound) return TRAVO_REPORT(kName, BadDecodingError);
  if (status.IsBad()) return status;
  uint32_t tableSize = TableSize(count, classEntryCount);
  if (tableSize > length_) return TRAVO_REPORT(kName, BadDecodingError);
  for (uint32_t position = 0; position < tableSize; position += kEntrySize) {
    uint16_t entry = 0;
    status = ReadEntry(position, entry);
    if (status.IsBad()) return status;
    if (entry != 0 && entry >= length_ - position) return TRAVO_REPORT(kName, BadDecodingError);
  }
  status = CheckEntries<NodeId_t, QualifiedName_t, LocalizedText_t, LocalizedText_t, NodeClass_t, Boolean_t>(0);
  if (status.IsBad()) return status;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t position = ReferencePosition(i);
    status = CheckEntries<NodeId_t, NodeId_t>(position);
    if (status.IsBad()) return status;
    // A reference without its direction could not be handed out.
    IntrusivePtr_t<Boolean_t> isForward = Decode<Boolean_t>(position, 2, status);
    if (status == BadNotFound) return TRAVO_REPORT(kName, BadDecodingError);
    if (!isForward.is_set()) return status;
  }
  return Status_t();
}

}  // namespace travo
