/*
 * Answers reads of a variable from localized texts held in memory and refuses writes. Both read
 * entry points lead to ReadDataValue, which has SelectValue pick and copy the text or texts under
 * lock_ and then wraps the copy in a new data value with the lock released. One of the two
 * Initialize overloads has to supply a value before a read can succeed. Nothing is deferred to
 * another thread, so even the Begin form of a read calls its completion before it returns.
 */
#include "addressspace/stored_value_reader_writer.h"

#include <new>

#include "addressspace/i_callback_node_value_attribute_access_completed.h"
#include "addressspace/i_variable_node.h"
#include "platform/clock.h"
#include "runtime/array_ref.h"
#include "runtime/safe_ref_count.h"
#include "runtime/scoped_lock.h"
#include "runtime/trace.h"
#include "types/array_ua.h"
#include "types/data_value.h"
#include "types/date_time.h"
#include "types/diagnostic_info.h"
#include "types/i_localizable_text.h"
#include "types/localized_text.h"
#include "types/status_code.h"
#include "types/string.h"

namespace travo {

StoredValueReaderWriter_t::StoredValueReaderWriter_t() { lock_.Initialise(); }

// A later call replaces the text. Null clears it, after which reads fail with BadNoDataAvailable
// and an array may be set instead.
Status_t StoredValueReaderWriter_t::Initialize(const IntrusivePtr_t<const ILocalizableText_t>& text)
{
  ScopedLock_t lock(lock_);
  if (!texts_.IsEmpty()) return TRAVO_REPORT("travo::StoredValueReaderWriter_t::Initialize", BadNotSupported);
  text_ = text;
  return Status_t();
}

Status_t StoredValueReaderWriter_t::Initialize(const Array_t<IntrusivePtr_t<const ILocalizableText_t>>& texts)
{
  ScopedLock_t lock(lock_);
  if (text_.is_set()) return TRAVO_REPORT("travo::StoredValueReaderWriter_t::Initialize", BadNotSupported);
  // The new array is built aside and swapped in last, so a failed Initialise leaves texts_
  // untouched. Null elements are accepted here and only found when SelectValue reaches them.
  Array_t<IntrusivePtr_t<const ILocalizableText_t>> copy;
  Status_t status = copy.Initialise(texts.Size());
  if (status.IsBad()) return status;
  for (int32_t i = 0; i < texts.Size(); ++i) copy[i] = texts[i];
  texts_.Swap(copy);
  return Status_t();
}

bool StoredValueReaderWriter_t::CanReadSynchronously(const IVariableNode_t&) { return true; }

// True although the value is read-only: it says that a write is answered at once, here by a
// refusal, not that one is allowed.
bool StoredValueReaderWriter_t::CanWriteSynchronously(const IVariableNode_t&) { return true; }

// The caller holds lock_, because GetText moves the cursor inside the text object. The text found
// is copied, so that what leaves the lock is an object of the reader's own and not one tied to the
// shared texts.
Status_t StoredValueReaderWriter_t::SelectText(const ILocalizableText_t& text, const ArrayUA_t<String_t>& localeIds,
                                               IntrusivePtr_t<LocalizedText_t>& chosen)
{
  Status_t status;
  IntrusivePtr_t<const LocalizedText_t> held = text.GetText(localeIds, status);
  if (status.IsBad()) return status;
  // A good status does not by itself promise a text; this check keeps the dereference below from
  // meeting null.
  if (!held.is_set()) return TRAVO_REPORT("travo::StoredValueReaderWriter_t::SelectText", BadNoData);
  IntrusivePtr_t<LocalizedText_t> copy(new (std::nothrow) SafeRefCount_t<LocalizedText_t>());
  if (!copy.is_set()) return TRAVO_REPORT("travo::StoredValueReaderWriter_t::SelectText", BadOutOfMemory);
  status = copy->CopyFrom(*held);
  if (status.IsBad()) return status;
  // Assigned last, so chosen is unchanged on every failure path.
  chosen = copy;
  return Status_t();
}

// Holds the lock over the whole selection, so all elements of an array come from the same texts_
// and no other reader moves a cursor in between.
Status_t StoredValueReaderWriter_t::SelectValue(const ArrayUA_t<String_t>& localeIds,
                                                IntrusivePtr_t<BaseDataType_t>& value)
{
  ScopedLock_t lock(lock_);
  bool scalar = text_.is_set();
  // An array of length zero looks the same as no array, so it also ends in BadNoDataAvailable.
  bool array = !texts_.IsEmpty();
  if (!scalar && !array) return TRAVO_REPORT("travo::StoredValueReaderWriter_t::SelectValue", BadNoDataAvailable);
  // The two Initialize overloads exclude each other, so this is a broken invariant; the read fails
  // rather than favour one form.
  if (scalar && array) return TRAVO_REPORT("travo::StoredValueReaderWriter_t::SelectValue", BadUnexpectedError);
  if (scalar) {
    IntrusivePtr_t<LocalizedText_t> chosen;
    Status_t status = SelectText(*text_, localeIds, chosen);
    if (status.IsBad()) return status;
    value = chosen;
    return Status_t();
  }
  IntrusivePtr_t<ArrayUA_t<LocalizedText_t>> elements(new (std::nothrow) SafeRefCount_t<ArrayUA_t<LocalizedText_t>>());
  if (!elements.is_set()) return TRAVO_REPORT("travo::StoredValueReaderWriter_t::SelectValue", BadOutOfMemory);
  Status_t status = elements->Initialise(texts_.Size());
  if (status.IsBad()) return status;
  // Each element is chosen on its own, so one answer can mix locales. With a preference for "de"
  // and the texts {en, de} and {en}, the elements are the German text and then the English one.
  // The first element that fails ends the read, and value is not set to a partly filled array.
  for (int32_t i = 0; i < texts_.Size(); ++i) {
    if (!texts_[i].is_set()) return TRAVO_REPORT("travo::StoredValueReaderWriter_t::SelectValue", BadUnexpectedError);
    status = SelectText(*texts_[i], localeIds, (*elements)[i]);
    if (status.IsBad()) return status;
  }
  value = elements;
  return Status_t();
}

Status_t StoredValueReaderWriter_t::ReadDataValue(bool setSourceTimestamp,
                                                  const IntrusivePtr_t<const ArrayUA_t<String_t>>& localeIds,
                                                  IntrusivePtr_t<DataValue_t>& result)
{
  IntrusivePtr_t<BaseDataType_t> value;
  Status_t status;
  if (localeIds.is_set()) {
    status = SelectValue(*localeIds, value);
  } else {
    // A null list means no preference. SelectValue takes a reference, so an empty list stands in
    // for it.
    ArrayUA_t<String_t> noPreference;
    status = SelectValue(noPreference, value);
  }
  if (status.IsBad()) return status;
  IntrusivePtr_t<DataValue_t> dataValue(new (std::nothrow) SafeRefCount_t<DataValue_t>());
  IntrusivePtr_t<StatusCode_t> good(new (std::nothrow) SafeRefCount_t<StatusCode_t>());
  if (!dataValue.is_set() || !good.is_set()) {
    return TRAVO_REPORT("travo::StoredValueReaderWriter_t::ReadDataValue", BadOutOfMemory);
  }
  // The timestamp is the moment of this read, not the time at which the text was set.
  if (setSourceTimestamp) {
    IntrusivePtr_t<DateTime_t> now(new (std::nothrow) SafeRefCount_t<DateTime_t>());
    if (!now.is_set()) return TRAVO_REPORT("travo::StoredValueReaderWriter_t::ReadDataValue", BadOutOfMemory);
    *now = PlatformGetSystemTime();
    dataValue->SourceTimestamp() = now;
  }
  *good = Good;
  dataValue->StatusCode() = good;
  // The selected value is new and nobody else's: the data value takes it as it is.
  dataValue->Value() = value;
  result = dataValue;
  return Status_t();
}

// The completion is called once on success, on the calling thread and with lock_ already released.
// On failure it is not called at all, and the returned status is the only news of it.
Status_t StoredValueReaderWriter_t::ReadDataValueBegin(
    bool setSourceTimestamp, const IntrusivePtr_t<const ArrayUA_t<String_t>>& localeIds,
    const IntrusivePtr_t<ICallbackNodeValueAttributeAccessCompleted_t>& completion)
{
  if (!completion.is_set()) {
    return TRAVO_REPORT("travo::StoredValueReaderWriter_t::ReadValueAttributeBegin", BadInvalidArgument);
  }
  IntrusivePtr_t<DataValue_t> dataValue;
  Status_t status = ReadDataValue(setSourceTimestamp, localeIds, dataValue);
  if (status.IsBad()) return status;
  // The completion's own status becomes the result, so a bad status from here can also mean that
  // the read worked and its delivery did not.
  return completion->ReadValueAttributeCompleted(dataValue);
}

// The node is only checked for null. The unnamed parameters, the index range among them, have no
// effect: the value is answered whole.
Status_t StoredValueReaderWriter_t::ReadValueAttributeBegin(
    const IntrusivePtr_t<IVariableNode_t>& node, uint32_t, bool setSourceTimestamp,
    const IntrusivePtr_t<const ArrayUA_t<String_t>>& localeIds, const IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>&,
    uint32_t, uint32_t, const IntrusivePtr_t<ICallbackNodeValueAttributeAccessCompleted_t>& completion)
{
  if (!node.is_set()) {
    return TRAVO_REPORT("travo::StoredValueReaderWriter_t::ReadValueAttributeBegin", BadInvalidArgument);
  }
  return ReadDataValueBegin(setSourceTimestamp, localeIds, completion);
}

// Leaves diagnosticInfo as the caller passed it, on failure too; the status alone tells what went
// wrong.
Status_t StoredValueReaderWriter_t::ReadValueAttribute(const IVariableNode_t&, uint32_t, bool setSourceTimestamp,
                                                       const IntrusivePtr_t<const ArrayUA_t<String_t>>& localeIds,
                                                       const IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>&,
                                                       uint32_t, uint32_t, IntrusivePtr_t<DataValue_t>& result,
                                                       IntrusivePtr_t<DiagnosticInfo_t>&)
{
  return ReadDataValue(setSourceTimestamp, localeIds, result);
}

// The completion is not called; the refusal is the returned status, so a caller must not wait for
// a callback.
Status_t StoredValueReaderWriter_t::WriteValueAttributeBegin(
    const IntrusivePtr_t<IVariableNode_t>&, const IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>&,
    const IntrusivePtr_t<const DataValue_t>&, uint32_t, uint32_t,
    const IntrusivePtr_t<ICallbackNodeValueAttributeAccessCompleted_t>&)
{
  return TRAVO_REPORT("travo::StoredValueReaderWriter_t::WriteValueAttributeBegin", BadNotWritable);
}

Status_t StoredValueReaderWriter_t::WriteValueAttribute(IVariableNode_t&,
                                                        const IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>&,
                                                        const IntrusivePtr_t<const DataValue_t>&, uint32_t, uint32_t,
                                                        IntrusivePtr_t<DiagnosticInfo_t>&)
{
  return TRAVO_REPORT("travo::StoredValueReaderWriter_t::WriteValueAttribute", BadNotWritable);
}

}  // namespace travo
