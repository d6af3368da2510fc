#include "addressspace/byte_array_reference_type_node.h"

#include "addressspace/byte_array_record_writer.h"
#include "runtime/trace.h"
#include "types/array_ua.h"
#include "types/boolean.h"
#include "types/localized_text.h"
#include "types/string.h"

namespace travo {

Status_t ByteArrayReferenceTypeNode_t::IsAbstract(bool)
{
  return TRAVO_REPORT("travo::ByteArrayReferenceTypeNode_t::IsAbstract", BadNotSupported);
}

bool ByteArrayReferenceTypeNode_t::IsAbstract() const { return ClassValueOr<Boolean_t, bool>(kIsAbstractEntry, false); }

Status_t ByteArrayReferenceTypeNode_t::Symmetric(bool)
{
  return TRAVO_REPORT("travo::ByteArrayReferenceTypeNode_t::Symmetric", BadNotSupported);
}

bool ByteArrayReferenceTypeNode_t::Symmetric() const { return ClassValueOr<Boolean_t, bool>(kSymmetricEntry, false); }

Status_t ByteArrayReferenceTypeNode_t::InverseName(const IntrusivePtr_t<const ILocalizableText_t>&)
{
  return TRAVO_REPORT("travo::ByteArrayReferenceTypeNode_t::InverseName", BadNotSupported);
}

IntrusivePtr_t<const LocalizedText_t> ByteArrayReferenceTypeNode_t::InverseName(const ArrayUA_t<String_t>&,
                                                                                Status_t& status) const
{
  IntrusivePtr_t<const LocalizedText_t> text = DecodeClassAttribute<LocalizedText_t>(kInverseNameEntry, status);
  // A type without an inverse name answers as the in-memory one does.
  if (!text.is_set()) status = BadNoData;
  return text;
}

Status_t ByteArrayReferenceTypeNode_t::CheckClassAttributes(const ByteArrayRecord_t& record, uint32_t classEntries)
{
  return record.CheckEntries<Boolean_t, Boolean_t, LocalizedText_t>(classEntries);
}

Status_t ByteArrayReferenceTypeNode_t::EncodeClassAttributes(const IReferenceTypeNode_t& node,
                                                             ByteArrayRecordWriter_t& writer)
{
  Status_t status = writer.EncodeAttribute(Boolean_t(node.IsAbstract()));
  if (status.IsBad()) return status;
  status = writer.EncodeAttribute(Boolean_t(node.Symmetric()));
  if (status.IsBad()) return status;
  ArrayUA_t<String_t> noLocales;
  Status_t textStatus;
  IntrusivePtr_t<const LocalizedText_t> inverseName = node.InverseName(noLocales, textStatus);
  if (textStatus.IsBad()) inverseName.reset();
  return writer.EncodeAttribute(inverseName);
}

}  // namespace travo
