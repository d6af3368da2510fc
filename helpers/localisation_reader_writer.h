#ifndef TRAVO_HELPERS_LOCALISATION_READER_WRITER_H
#define TRAVO_HELPERS_LOCALISATION_READER_WRITER_H

#include <cstdint>

#include "addressspace/i_node_value_attribute_reader_writer.h"
#include "platform/lock.h"
#include "runtime/allocatable.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/status.h"
#include "types/localizable_text_stored.h"

namespace travo {

class DataValue_t;
class LocalizedText_t;

// Serves a LocalizedText variable in several locales, one text per locale: a read gives
// the text that best fits the reader's locales, a write stores the written text under
// its own locale (replacing that locale's text or adding one). Reads are served at once,
// also through the asynchronous entry, which completes before it returns; writes are
// synchronous only.
class LocalisationValueAttributeReaderWriter_t : public INodeValueAttributeReaderWriter_t, public Allocatable_t {
public:
  // Locales a store may hold once clients write: a client's write in a new locale is
  // refused beyond this.
  static constexpr uint32_t kMaxTexts = 64;

  LocalisationValueAttributeReaderWriter_t() {}
  ~LocalisationValueAttributeReaderWriter_t() override;
  LocalisationValueAttributeReaderWriter_t(const LocalisationValueAttributeReaderWriter_t&) = delete;
  LocalisationValueAttributeReaderWriter_t& operator=(const LocalisationValueAttributeReaderWriter_t&) = delete;

  // Once, with the first text, before the object serves a node.
  Status_t Initialize(IntrusivePtr_t<LocalizedText_t> text);
  // Further locales, before the object serves a node (no lock is taken).
  Status_t AddText(IntrusivePtr_t<LocalizedText_t> text);

  Status_t ReadValue(bool setSourceTimestamp, const ArrayUA_t<String_t>& localeIds,
                     IntrusivePtr_t<DataValue_t>& result);
  // A data value without a value changes nothing.
  Status_t WriteValue(IntrusivePtr_t<const DataValue_t> value);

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

private:
  // Both read entries: the locales and range as the read path hands them down.
  Status_t ReadForReader(bool setSourceTimestamp, const IntrusivePtr_t<const ArrayUA_t<String_t>>& localeIds,
                         const IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>& indexRange,
                         IntrusivePtr_t<DataValue_t>& result);

  Lock_t lock;
  IntrusivePtr_t<LocalizableTextStored_t> textStore;
};

}  // namespace travo

#endif
