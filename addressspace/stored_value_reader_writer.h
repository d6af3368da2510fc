#ifndef TRAVO_ADDRESSSPACE_STORED_VALUE_READER_WRITER_H
#define TRAVO_ADDRESSSPACE_STORED_VALUE_READER_WRITER_H

#include <cstdint>

#include "addressspace/i_node_value_attribute_reader_writer.h"
#include "platform/lock.h"
#include "runtime/allocatable.h"
#include "runtime/array.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/status.h"
#include "types/i_localizable_text.h"

namespace travo {

class BaseDataType_t;
class ILocalizableText_t;
class LocalizedText_t;

// Serves a variable whose value is localized text held in memory, one text in several
// locales or an array of such texts: a read answers each text in the locale the client
// prefers (the first preferred locale that is held, else the first text), whole, with
// Good. The value is read-only: every write is refused with BadNotWritable.
//
// The texts are set while the address space is built. Picking a text moves the text
// object's cursor, so reads are serialised by the reader/writer's own lock; readers on
// several workers then never disturb each other.
class StoredValueReaderWriter_t : public INodeValueAttributeReaderWriter_t, public Allocatable_t {
public:
  StoredValueReaderWriter_t();
  ~StoredValueReaderWriter_t() override {}
  StoredValueReaderWriter_t(const StoredValueReaderWriter_t&) = delete;
  StoredValueReaderWriter_t& operator=(const StoredValueReaderWriter_t&) = delete;

  // A scalar value; BadNotSupported once the value is an array.
  Status_t Initialize(const IntrusivePtr_t<const ILocalizableText_t>& text);
  // An array value (the text objects are shared); BadNotSupported once the value is a
  // scalar. A failure leaves the value as it was.
  Status_t Initialize(const Array_t<IntrusivePtr_t<const ILocalizableText_t>>& texts);

  bool CanReadSynchronously(const IVariableNode_t& node) override;
  Status_t ReadValueAttributeBegin(const IntrusivePtr_t<IVariableNode_t>& node, uint32_t maxAge,
                                   bool setSourceTimestamp, const IntrusivePtr_t<const ArrayUA_t<String_t>>& localeIds,
                                   const IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>& indexRange, uint32_t jobId,
                                   uint32_t timeoutHint,
                                   const IntrusivePtr_t<ICallbackNodeValueAttributeAccessCompleted_t>& completion) override;
  Status_t ReadValueAttribute(const IVariableNode_t& node, uint32_t maxAge, bool setSourceTimestamp,
                              const IntrusivePtr_t<const ArrayUA_t<String_t>>& localeIds,
                              const IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>& indexRange, uint32_t jobId,
                              uint32_t timeoutHint, IntrusivePtr_t<DataValue_t>& result,
                              IntrusivePtr_t<DiagnosticInfo_t>& diagnosticInfo) override;
  bool CanWriteSynchronously(const IVariableNode_t& node) override;
  Status_t WriteValueAttributeBegin(const IntrusivePtr_t<IVariableNode_t>& node,
                                    const IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>& indexRange,
                                    const IntrusivePtr_t<const DataValue_t>& value, uint32_t jobId,
                                    uint32_t timeoutHint,
                                    const IntrusivePtr_t<ICallbackNodeValueAttributeAccessCompleted_t>& completion) override;
  Status_t WriteValueAttribute(IVariableNode_t& node, const IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>& indexRange,
                               const IntrusivePtr_t<const DataValue_t>& value, uint32_t jobId, uint32_t timeoutHint,
                               IntrusivePtr_t<DiagnosticInfo_t>& diagnosticInfo) override;

  // The bodies of the two reads: the value for the locales, as a new data value with
  // Good status and, when asked for, the source timestamp. The result changes only on
  // success.
  Status_t ReadDataValue(bool setSourceTimestamp, const IntrusivePtr_t<const ArrayUA_t<String_t>>& localeIds,
                         IntrusivePtr_t<DataValue_t>& result);
  Status_t ReadDataValueBegin(bool setSourceTimestamp, const IntrusivePtr_t<const ArrayUA_t<String_t>>& localeIds,
                              const IntrusivePtr_t<ICallbackNodeValueAttributeAccessCompleted_t>& completion);

private:
  Status_t SelectValue(const ArrayUA_t<String_t>& localeIds, IntrusivePtr_t<BaseDataType_t>& value);
  Status_t SelectText(const ILocalizableText_t& text, const ArrayUA_t<String_t>& localeIds,
                      IntrusivePtr_t<LocalizedText_t>& chosen);

  Lock_t lock_;
  IntrusivePtr_t<const ILocalizableText_t> text_;
  Array_t<IntrusivePtr_t<const ILocalizableText_t>> texts_;
};

}  // namespace travo

#endif
