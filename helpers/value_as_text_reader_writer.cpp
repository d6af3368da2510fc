/*
 * Answers each read of a ValueAsText property by working the text out anew from the parent
 * variable. Every read path ends in ReadDataValue, which holds the lock while ComputeValueAsText
 * turns the variable's integer into 64 bits, fetches the current EnumValues and copies the display
 * name of the matching entry. The Begin form does the same work on the calling thread and then
 * calls the completion. Writes are refused, since the text has no storage. Initialize has to come
 * before the first read.
 */
#include "helpers/value_as_text_reader_writer.h"

#include <new>

#include "addressspace/i_callback_node_value_attribute_access_completed.h"
#include "addressspace/i_iterator.h"
#include "addressspace/i_reference.h"
#include "addressspace/i_variable_node.h"
#include "helpers/multi_state_value_discrete.h"
#include "platform/clock.h"
#include "runtime/safe_ref_count.h"
#include "runtime/scoped_lock.h"
#include "runtime/trace.h"
#include "types/array_ua.h"
#include "types/data_value.h"
#include "types/date_time.h"
#include "types/engineering_unit_structures.h"
#include "types/localized_text.h"
#include "types/node_id_numeric.h"
#include "types/numbers.h"
#include "types/qualified_name.h"
#include "types/status_code.h"
#include "types/string.h"

namespace travo {

namespace {

// The browse name searched for at each read; the pointer kept by Initialize serves only when the
// search finds nothing.
const char* const kEnumValues = "EnumValues";

// The value as the 64-bit number EnumValues compare with: signed kinds sign-extended,
// unsigned ones zero-extended, UInt64 taken bit for bit.
template <typename V>
bool AsInt64(const BaseDataType_t& value, int64_t& number)
{
  // A check as well as a cast: an object that reports the type id but is not of this class gives
  // false.
  const V* typed = RuntimeCast<const V*>(&value);
  if (typed == nullptr) return false;
  // For example SByte -1 gives -1 and Byte 255 gives 255, while UInt64 18446744073709551615 gives
  // -1 and so matches an entry whose value is -1.
  number = static_cast<int64_t>(typed->Value());
  return true;
}

// Chooses the conversion by the value's built-in type. All other types, Boolean and Double among
// them, give false and leave number untouched.
bool IntegerOf(const BaseDataType_t& value, int64_t& number)
{
  uint16_t namespaceIndex = 0;
  switch (value.TypeId(namespaceIndex)) {
    case SByte_t::kTypeId: return AsInt64<SByte_t>(value, number);
    case Byte_t::kTypeId: return AsInt64<Byte_t>(value, number);
    case Int16_t::kTypeId: return AsInt64<Int16_t>(value, number);
    case UInt16_t::kTypeId: return AsInt64<UInt16_t>(value, number);
    case Int32_t::kTypeId: return AsInt64<Int32_t>(value, number);
    case UInt32_t::kTypeId: return AsInt64<UInt32_t>(value, number);
    case Int64_t::kTypeId: return AsInt64<Int64_t>(value, number);
    case UInt64_t::kTypeId: return AsInt64<UInt64_t>(value, number);
    default: return false;
  }
}

// The property of that name among the node's forward HasProperty references that hold
// their target.
IntrusivePtr_t<const IVariableNode_t> LinkedProperty(const INode_t& parent, const char* browseName)
{
  String_t wanted;
  // A failed copy counts as not found, which sends CurrentEnumValues to its fallback.
  if (wanted.CopyFrom(browseName).IsBad()) return IntrusivePtr_t<const IVariableNode_t>();
  Status_t status;
  IntrusivePtr_t<const IIterator_t<IReference_t>> references = parent.ReferencesIterator(status);
  if (!references.is_set()) return IntrusivePtr_t<const IVariableNode_t>();
  NodeIdNumeric_t hasProperty(0, HelperBase_t::kHasProperty);
  for (IntrusivePtr_t<IReference_t> reference = references->First(); reference.is_set();
       reference = references->Next()) {
    // An inverse reference leads to a node that points at this one, never to a property of it.
    if (reference->IsInverse()) continue;
    IntrusivePtr_t<const NodeId_t> type = reference->ReferenceTypeId();
    if (!type.is_set() || !(hasProperty == *type)) continue;
    // Through the const view the const form of TargetNode is called, which fits a search that
    // changes nothing.
    const IReference_t& constReference = *reference;
    IntrusivePtr_t<const INode_t> target = constReference.TargetNode();
    if (!target.is_set()) continue;
    IntrusivePtr_t<const QualifiedName_t> name = target->BrowseName();
    // Only the name part is compared; the namespace index of the browse name plays no role.
    if (!name.is_set() || !(name->Name() == wanted)) continue;
    IntrusivePtr_t<const IVariableNode_t> property = RuntimeCast<const IVariableNode_t>(target.get());
    // A node of the right name that is not a variable does not end the search.
    if (property.is_set()) return property;
  }
  return IntrusivePtr_t<const IVariableNode_t>();
}

}  // namespace

// Must succeed before the first read, because ReadDataValue takes the lock that is initialised
// here. Without a builder both pointers stay unset, and reads then end in BadUnexpectedError.
Status_t ValueAsTextValueAttributeReaderWriter_t::Initialize(const IntrusivePtr_t<MultiStateValueDiscrete_t>& builder)
{
  if (builder.is_set()) {
    const MultiStateValueDiscrete_t& constBuilder = *builder;
    variable = constBuilder.VariableNode();
    initialEnumValues = constBuilder.EnumValues();
  }
  return lock.Initialise();
}

// Needs a set variable; ComputeValueAsText comes here only after it has read a value from it.
// Because the link is followed at every call, an EnumValues property that replaces the first one
// takes effect at the next read.
IntrusivePtr_t<const IVariableNode_t> ValueAsTextValueAttributeReaderWriter_t::CurrentEnumValues() const
{
  IntrusivePtr_t<const IVariableNode_t> linked = LinkedProperty(*variable, kEnumValues);
  if (linked.is_set()) return linked;
  return initialEnumValues;
}

// Returns a new text, or an unset pointer with the reason in result. With a Byte value of 2 and
// the entries 0 "Off" and 2 "On", number becomes 2, the first entry is passed over and a copy of
// "On" is returned. A variable without a value is BadUnexpectedError, a value that is not an
// integer is BadTypeMismatch, and a number that no entry names is BadNoData. If two entries have
// the same number, the first one wins.
IntrusivePtr_t<BaseDataType_t> ValueAsTextValueAttributeReaderWriter_t::ComputeValueAsText(Status_t& result)
{
  IntrusivePtr_t<const DataValue_t> dataValue;
  if (variable.is_set()) dataValue = variable->Value();
  if (!dataValue.is_set() || !dataValue->Value().is_set()) {
    result = BadUnexpectedError;
    return IntrusivePtr_t<BaseDataType_t>();
  }
  int64_t number = 0;
  if (!IntegerOf(*dataValue->Value(), number)) {
    result = BadTypeMismatch;
    return IntrusivePtr_t<BaseDataType_t>();
  }
  Status_t lookup;
  IntrusivePtr_t<const ArrayUA_t<EnumValueType_t>> enumValues =
      MultiStateValueDiscrete_t::EnumValuesOf(CurrentEnumValues(), lookup);
  // A missing property, a wrongly typed one and an empty list all become BadNoData; the status of
  // the lookup itself is not passed on.
  if (lookup.IsBad() || !enumValues.is_set() || enumValues->Count() == 0) {
    result = BadNoData;
    return IntrusivePtr_t<BaseDataType_t>();
  }
  for (uint32_t i = 0; i < enumValues->Count(); ++i) {
    const IntrusivePtr_t<EnumValueType_t>& element = (*enumValues)[i];
    // An unset entry ends the search even if a later entry would match. One that stands after the
    // match is not reached.
    if (!element.is_set()) {
      result = BadUnexpectedError;
      return IntrusivePtr_t<BaseDataType_t>();
    }
    if (element->Value().Value() != number) continue;
    IntrusivePtr_t<BaseDataType_t> text;
    // A copy, so the text handed out does not depend on the EnumValues array after this read.
    result = element->DisplayName().CopyTo(text);
    if (result.IsBad()) return IntrusivePtr_t<BaseDataType_t>();
    return text;
  }
  result = BadNoData;
  return IntrusivePtr_t<BaseDataType_t>();
}

Status_t ValueAsTextValueAttributeReaderWriter_t::ReadDataValue(const IVariableNode_t&, bool setSourceTimestamp,
                                                                IntrusivePtr_t<DataValue_t>& dataValue)
{
  static const char* const kName = "travo::ValueAsTextValueAttributeReaderWriter_t::ReadDataValue";
  // Held to the end of this method, so reads through this object run one at a time. It is released
  // before ReadDataValueBegin calls the completion, which can therefore start another read without
  // waiting for itself.
  ScopedLock_t guard(lock);
  Status_t status;
  IntrusivePtr_t<BaseDataType_t> text = ComputeValueAsText(status);
  if (status.IsBad() || !text.is_set()) return status;
  IntrusivePtr_t<DataValue_t> read(new (std::nothrow) SafeRefCount_t<DataValue_t>(), true);
  if (!read.is_set()) return TRAVO_REPORT(kName, BadOutOfMemory);
  if (setSourceTimestamp) {
    read->SourceTimestamp().reset(new (std::nothrow) SafeRefCount_t<DateTime_t>());
    if (!read->SourceTimestamp().is_set()) return TRAVO_REPORT(kName, BadOutOfMemory);
    read->SourceTimestamp()->Value(PlatformGetSystemTime());
  }
  read->StatusCode().reset(new (std::nothrow) SafeRefCount_t<StatusCode_t>());
  if (!read->StatusCode().is_set()) return TRAVO_REPORT(kName, BadOutOfMemory);
  // The text was made for this read alone: it becomes the value as it is.
  read->Value() = text;
  // Assigned last, so a failure on the way leaves the caller's pointer as it was.
  dataValue = read;
  return Status_t();
}

// Completes before it returns: the text is computed here and the completion is called from within
// this call. When the read fails, the completion is not called and the returned status is the only
// answer.
Status_t ValueAsTextValueAttributeReaderWriter_t::ReadDataValueBegin(
    const IntrusivePtr_t<const IVariableNode_t>& node, bool setSourceTimestamp,
    const IntrusivePtr_t<ICallbackNodeValueAttributeAccessCompleted_t>& completion)
{
  if (!completion.is_set() || !node.is_set()) {
    return TRAVO_REPORT("travo::ValueAsTextValueAttributeReaderWriter_t::ReadDataValueBegin", BadInvalidArgument);
  }
  IntrusivePtr_t<DataValue_t> read;
  Status_t status = ReadDataValue(*node, setSourceTimestamp, read);
  if (status.IsBad() || !read.is_set()) return status;
  return completion->ReadValueAttributeCompleted(read);
}

bool ValueAsTextValueAttributeReaderWriter_t::CanReadSynchronously(const IVariableNode_t&) { return true; }

Status_t ValueAsTextValueAttributeReaderWriter_t::ReadValueAttributeBegin(
    const IntrusivePtr_t<IVariableNode_t>& node, uint32_t, bool setSourceTimestamp,
    const IntrusivePtr_t<const ArrayUA_t<String_t>>&, const IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>&, uint32_t,
    uint32_t, const IntrusivePtr_t<ICallbackNodeValueAttributeAccessCompleted_t>& completion)
{
  // Maximum age, locales and index range are not looked at: the text is always computed fresh and
  // handed on whole.
  return ReadDataValueBegin(IntrusivePtr_t<const IVariableNode_t>(node), setSourceTimestamp, completion);
}

Status_t ValueAsTextValueAttributeReaderWriter_t::ReadValueAttribute(
    const IVariableNode_t& node, uint32_t, bool setSourceTimestamp, const IntrusivePtr_t<const ArrayUA_t<String_t>>&,
    const IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>&, uint32_t, uint32_t, IntrusivePtr_t<DataValue_t>& result,
    IntrusivePtr_t<DiagnosticInfo_t>&)
{
  return ReadDataValue(node, setSourceTimestamp, result);
}

// True although no write succeeds: a caller that asks first goes to the direct form and gets
// BadNotWritable at once.
bool ValueAsTextValueAttributeReaderWriter_t::CanWriteSynchronously(const IVariableNode_t&) { return true; }

Status_t ValueAsTextValueAttributeReaderWriter_t::WriteValueAttributeBegin(
    const IntrusivePtr_t<IVariableNode_t>&, const IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>&,
    const IntrusivePtr_t<const DataValue_t>&, uint32_t, uint32_t,
    const IntrusivePtr_t<ICallbackNodeValueAttributeAccessCompleted_t>&)
{
  // The completion is not called; the returned status is the whole answer.
  return TRAVO_REPORT("travo::ValueAsTextValueAttributeReaderWriter_t::WriteValueAttributeBegin", BadNotWritable);
}

Status_t ValueAsTextValueAttributeReaderWriter_t::WriteValueAttribute(IVariableNode_t&,
                                                                      const IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>&,
                                                                      const IntrusivePtr_t<const DataValue_t>&, uint32_t,
                                                                      uint32_t, IntrusivePtr_t<DiagnosticInfo_t>&)
{
  return TRAVO_REPORT("travo::ValueAsTextValueAttributeReaderWriter_t::WriteValueAttribute", BadNotWritable);
}

}  // namespace travo
