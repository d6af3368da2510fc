#include "helpers/localisation_reader_writer.h"

#include <new>

#include "addressspace/i_callback_node_value_attribute_access_completed.h"
#include "platform/clock.h"
#include "runtime/array_ref.h"
#include "runtime/assert.h"
#include "runtime/safe_ref_count.h"
#include "runtime/scoped_lock.h"
#include "runtime/trace.h"
#include "types/array_ua.h"
#include "types/data_value.h"
#include "types/date_time.h"
#include "types/localizable_text_stored.h"
#include "types/localized_text.h"
#include "types/string.h"

namespace travo {

namespace {

// Whether the store holds a text in the text's own locale.
bool HoldsLocale(const LocalizableTextStored_t& store, const LocalizedText_t& text)
{
  ArrayUA_t<String_t> locales;
  if (locales.Initialise(1).IsBad()) return false;
  locales[0].reset(new (std::nothrow) SafeRefCount_t<String_t>());
  if (!locales[0].is_set() || locales[0]->CopyFrom(text.Locale()).IsBad()) return false;
  Status_t status;
  IntrusivePtr_t<const LocalizedText_t> held = store.GetText(locales, status);
  return held.is_set() && held->Locale() == text.Locale();
}

bool HasRange(const IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>& indexRange)
{
  return indexRange.is_set() && indexRange->Size() > 0;
}

}  // namespace

LocalisationValueAttributeReaderWriter_t::~LocalisationValueAttributeReaderWriter_t() {}

Status_t LocalisationValueAttributeReaderWriter_t::Initialize(IntrusivePtr_t<LocalizedText_t> text)
{
  static const char* const kName = "travo::LocalisationValueAttributeReaderWriter_t::Initialize";
  if (!text.is_set()) return TRAVO_REPORT(kName, BadInvalidArgument);
  if (!textStore.is_set()) textStore.reset(new (std::nothrow) SafeRefCount_t<LocalizableTextStored_t>());
  if (!textStore.is_set()) return TRAVO_REPORT(kName, BadOutOfMemory);
  Status_t status = textStore->AddText(IntrusivePtr_t<const LocalizedText_t>(text));
  if (status.IsBad()) return TRAVO_REPORT(kName, status.Value());
  return lock.Initialise();
}

Status_t LocalisationValueAttributeReaderWriter_t::AddText(IntrusivePtr_t<LocalizedText_t> text)
{
  if (!text.is_set()) return TRAVO_REPORT("travo::LocalisationValueAttributeReaderWriter_t::AddText", BadInvalidArgument);
  TRAVO_ASSERT(textStore.is_set());
  return textStore->AddText(IntrusivePtr_t<const LocalizedText_t>(text));
}

Status_t LocalisationValueAttributeReaderWriter_t::ReadValue(bool setSourceTimestamp,
                                                             const ArrayUA_t<String_t>& localeIds,
                                                             IntrusivePtr_t<DataValue_t>& result)
{
  if (!textStore.is_set()) return BadInvalidArgument;
  ScopedLock_t guard(lock);
  Status_t status;
  IntrusivePtr_t<const LocalizedText_t> text = textStore->GetText(localeIds, status);
  if (status.IsBad() || !text.is_set()) return status.IsBad() ? status : Status_t(BadNoData);
  IntrusivePtr_t<DataValue_t> read(new (std::nothrow) SafeRefCount_t<DataValue_t>(), true);
  if (!read.is_set()) return BadOutOfMemory;
  if (setSourceTimestamp) {
    read->SourceTimestamp().reset(new (std::nothrow) SafeRefCount_t<DateTime_t>());
    if (!read->SourceTimestamp().is_set()) {
      return TRAVO_REPORT("travo::LocalisationValueAttributeReaderWriter_t::ReadValue", BadOutOfMemory);
    }
    read->SourceTimestamp()->Value(PlatformGetSystemTime());
  }
  // The stored text is shared by later reads: the reader gets its own copy.
  status = text->CopyTo(read->Value());
  if (status.IsBad()) return status;
  result = read;
  return Status_t();
}

Status_t LocalisationValueAttributeReaderWriter_t::WriteValue(IntrusivePtr_t<const DataValue_t> value)
{
  if (!textStore.is_set() || !value.is_set()) return BadInvalidArgument;
  ScopedLock_t guard(lock);
  if (!value->Value().is_set()) return Status_t();
  IntrusivePtr_t<LocalizedText_t> text(new (std::nothrow) SafeRefCount_t<LocalizedText_t>(), true);
  if (!text.is_set()) return BadOutOfMemory;
  Status_t status = text->CopyFrom(*value->Value());
  if (status.IsBad()) return status;
  // Every client write in a new locale adds a text: the count is bounded so that writes
  // cannot grow the store without end.
  if (textStore->Count() >= kMaxTexts && !HoldsLocale(*textStore, *text)) {
    return TRAVO_REPORT("travo::LocalisationValueAttributeReaderWriter_t::WriteValue", BadResourceUnavailable);
  }
  return textStore->AddText(IntrusivePtr_t<const LocalizedText_t>(text));
}

bool LocalisationValueAttributeReaderWriter_t::CanReadSynchronously(const IVariableNode_t&) { return true; }

Status_t LocalisationValueAttributeReaderWriter_t::ReadForReader(
    bool setSourceTimestamp, const IntrusivePtr_t<const ArrayUA_t<String_t>>& localeIds,
    const IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>& indexRange, IntrusivePtr_t<DataValue_t>& result)
{
  // A text is one value: a range selects nothing of it.
  if (HasRange(indexRange)) {
    return TRAVO_REPORT("travo::LocalisationValueAttributeReaderWriter_t::ReadValueAttribute", BadIndexRangeNoData);
  }
  if (localeIds.is_set()) return ReadValue(setSourceTimestamp, *localeIds, result);
  ArrayUA_t<String_t> none;
  return ReadValue(setSourceTimestamp, none, result);
}

// A read that asks to complete later is served at once all the same: the text is at
// hand, and the reader gets it through its completion before this returns.
Status_t LocalisationValueAttributeReaderWriter_t::ReadValueAttributeBegin(
    const IntrusivePtr_t<IVariableNode_t>&, uint32_t, bool setSourceTimestamp,
    const IntrusivePtr_t<const ArrayUA_t<String_t>>& localeIds,
    const IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>& indexRange, uint32_t, uint32_t,
    const IntrusivePtr_t<ICallbackNodeValueAttributeAccessCompleted_t>& completion)
{
  if (!completion.is_set()) {
    return TRAVO_REPORT("travo::LocalisationValueAttributeReaderWriter_t::ReadValueAttributeBegin", BadInvalidArgument);
  }
  IntrusivePtr_t<DataValue_t> read;
  Status_t status = ReadForReader(setSourceTimestamp, localeIds, indexRange, read);
  if (status.IsBad()) return status;
  return completion->ReadValueAttributeCompleted(read);
}

Status_t LocalisationValueAttributeReaderWriter_t::ReadValueAttribute(
    const IVariableNode_t&, uint32_t, bool setSourceTimestamp,
    const IntrusivePtr_t<const ArrayUA_t<String_t>>& localeIds,
    const IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>& indexRange, uint32_t, uint32_t,
    IntrusivePtr_t<DataValue_t>& result, IntrusivePtr_t<DiagnosticInfo_t>&)
{
  return ReadForReader(setSourceTimestamp, localeIds, indexRange, result);
}

bool LocalisationValueAttributeReaderWriter_t::CanWriteSynchronously(const IVariableNode_t&) { return true; }

Status_t LocalisationValueAttributeReaderWriter_t::WriteValueAttributeBegin(
    const IntrusivePtr_t<IVariableNode_t>&, const IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>&,
    const IntrusivePtr_t<const DataValue_t>&, uint32_t, uint32_t,
    const IntrusivePtr_t<ICallbackNodeValueAttributeAccessCompleted_t>&)
{
  return TRAVO_REPORT("travo::LocalisationValueAttributeReaderWriter_t::WriteValueAttributeBegin", BadNotWritable);
}

Status_t LocalisationValueAttributeReaderWriter_t::WriteValueAttribute(
    IVariableNode_t&, const IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>& indexRange,
    const IntrusivePtr_t<const DataValue_t>& value, uint32_t, uint32_t, IntrusivePtr_t<DiagnosticInfo_t>&)
{
  if (HasRange(indexRange)) {
    return TRAVO_REPORT("travo::LocalisationValueAttributeReaderWriter_t::WriteValueAttribute", BadIndexRangeInvalid);
  }
  return WriteValue(value);
}

}  // namespace travo
