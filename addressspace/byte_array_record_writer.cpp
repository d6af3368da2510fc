#include "addressspace/byte_array_record_writer.h"

#include "addressspace/byte_array_record.h"
#include "addressspace/i_iterator.h"
#include "addressspace/i_node.h"
#include "addressspace/i_reference.h"
#include "encoding/i_buffer.h"
#include "encoding/ua_binary_codec.h"
#include "runtime/trace.h"
#include "types/array_ua.h"
#include "types/base_data_type.h"
#include "types/boolean.h"
#include "types/localized_text.h"
#include "types/node_class.h"
#include "types/node_id.h"
#include "types/numbers.h"
#include "types/qualified_name.h"
#include "types/string.h"

namespace travo {

ByteArrayRecordWriter_t::ByteArrayRecordWriter_t(IBuffer_t& values) : values_(values), recordStart_(values.WriteIndex())
{
}

Status_t ByteArrayRecordWriter_t::ReserveTable(uint32_t tableSize)
{
  if (values_.ContiguousSpaceRemaining() < tableSize) {
    return TRAVO_REPORT("travo::ByteArrayRecordWriter_t::ReserveTable", BadOutOfRange);
  }
  table_.Initialise(values_.WriteAddress(), tableSize, true);
  return values_.IncrementWriteIndex(tableSize);
}

Status_t ByteArrayRecordWriter_t::WriteEntry(uint16_t entry)
{
  // More entries than were reserved would overwrite the values behind the table.
  if (table_.SpaceRemaining() < ByteArrayRecord_t::kEntrySize) {
    return TRAVO_REPORT("travo::ByteArrayRecordWriter_t::WriteEntry", BadInternalError);
  }
  return table_.Write(entry);
}

Status_t ByteArrayRecordWriter_t::EncodeCommonAttributes(const INode_t& node, uint32_t classEntryCount,
                                                         bool storeDisplayNames)
{
  const char* kName = "travo::ByteArrayRecordWriter_t::EncodeCommonAttributes";
  Status_t status;
  IntrusivePtr_t<const IIterator_t<IReference_t>> references = node.ReferencesIterator(status);
  if (!references.is_set()) return status.IsBad() ? status : TRAVO_REPORT(kName, BadUnexpectedError);

  // The table holds at most kMaxEntryOffset bytes; counting stops as soon as the
  // references could no longer be listed in it.
  uint32_t maxTable = ByteArrayRecord_t::kMaxEntryOffset;
  uint32_t count = 0;
  references->Reset();
  while (references->Next().is_set()) {
    ++count;
    if (ByteArrayRecord_t::TableSize(count, classEntryCount) > maxTable) return TRAVO_REPORT(kName, BadOutOfRange);
  }
  status = ReserveTable(ByteArrayRecord_t::TableSize(count, classEntryCount));
  if (status.IsBad()) return status;

  status = EncodeAttribute(node.NodeId());
  if (status.IsBad()) return status;
  status = EncodeAttribute(node.BrowseName());
  if (status.IsBad()) return status;
  ArrayUA_t<String_t> noLocales;
  if (storeDisplayNames) {
    IntrusivePtr_t<const LocalizedText_t> displayName = node.DisplayName(noLocales, status);
    if (status.IsBad()) return status;
    status = EncodeAttribute(displayName);
  } else {
    status = EncodeAbsent();
  }
  if (status.IsBad()) return status;
  // A node without a description simply has none.
  Status_t descriptionStatus;
  status = EncodeAttribute(node.Description(noLocales, descriptionStatus));
  if (status.IsBad()) return status;
  status = EncodeAttribute(node.NodeClass());
  if (status.IsBad()) return status;
  status = EncodeAttribute(Boolean_t(node.RequiresSecureTransportLayer()));
  if (status.IsBad()) return status;
  status = EncodeAttribute(UInt16_t(static_cast<uint16_t>(count)));
  if (status.IsBad()) return status;

  // The second walk must meet exactly the references the table was made for.
  references->Reset();
  for (uint32_t i = 0; i < count; ++i) {
    IntrusivePtr_t<IReference_t> reference = references->Next();
    if (!reference.is_set()) return TRAVO_REPORT(kName, BadInternalError);
    status = EncodeReference(*reference);
    if (status.IsBad()) return status;
  }
  if (references->Next().is_set()) return TRAVO_REPORT(kName, BadInternalError);
  return Status_t();
}

Status_t ByteArrayRecordWriter_t::EncodeAttribute(const BaseDataType_t& value)
{
  if (table_.SpaceRemaining() < ByteArrayRecord_t::kEntrySize) {
    return TRAVO_REPORT("travo::ByteArrayRecordWriter_t::EncodeAttribute", BadInternalError);
  }
  // Values only ever follow the table, so the value lies past its entry.
  uint32_t valuePosition = values_.WriteIndex() - recordStart_;
  uint32_t offset = valuePosition - table_.WriteIndex();
  if (offset > ByteArrayRecord_t::kMaxEntryOffset) {
    return TRAVO_REPORT("travo::ByteArrayRecordWriter_t::EncodeAttribute", BadOutOfRange);
  }
  Status_t status = WriteEntry(static_cast<uint16_t>(offset));
  if (status.IsBad()) return status;
  UABinaryCodec_t codec;
  return value.Encode(codec, values_);
}

Status_t ByteArrayRecordWriter_t::EncodeAbsent() { return WriteEntry(0); }

Status_t ByteArrayRecordWriter_t::EncodeReference(const IReference_t& reference)
{
  Status_t status = EncodeAttribute(reference.ReferenceTypeId());
  if (status.IsBad()) return status;
  status = EncodeAttribute(reference.TargetNodeId());
  if (status.IsBad()) return status;
  return EncodeAttribute(Boolean_t(reference.IsForward()));
}

Status_t ByteArrayRecordWriter_t::Finish() const
{
  if (table_.SpaceRemaining() != 0) return TRAVO_REPORT("travo::ByteArrayRecordWriter_t::Finish", BadInternalError);
  return Status_t();
}

}  // namespace travo
