#ifndef TRAVO_SUBSCRIPTION_SAMPLE_READ_COMPLETION_H
#define TRAVO_SUBSCRIPTION_SAMPLE_READ_COMPLETION_H

#include <cstdint>

#include "addressspace/i_callback_node_value_attribute_access_completed.h"
#include "runtime/allocatable.h"
#include "runtime/intrusive_ptr.h"
#include "subscription/data_change_monitored_item.h"

namespace travo {

// What one asynchronous sample read hands its data source: the way back to the item,
// with the number of the read, so that the item can tell the read it waits for from an
// earlier one that completes late or twice.
class SampleReadCompletion_t : public ICallbackNodeValueAttributeAccessCompleted_t, public Allocatable_t {
public:
  SampleReadCompletion_t() : read_(0) {}
  ~SampleReadCompletion_t() override {}

  // Before the completion is handed to the source.
  void Initialise(const IntrusivePtr_t<DataChangeMonitoredItem_t>& item, uint32_t read)
  {
    item_ = item;
    read_ = read;
  }

  Status_t ReadValueAttributeCompleted(const IntrusivePtr_t<DataValue_t>& value,
                                       const IntrusivePtr_t<DiagnosticInfo_t>& diagnosticInfo) override;
  Status_t ReadValueAttributeCompleted(const IntrusivePtr_t<DataValue_t>& value) override;
  // An item only reads.
  Status_t WriteValueAttributeCompleted(Status_t result,
                                        const IntrusivePtr_t<DiagnosticInfo_t>& diagnosticInfo) override;
  Status_t WriteValueAttributeCompleted(Status_t result) override;

private:
  IntrusivePtr_t<DataChangeMonitoredItem_t> item_;
  uint32_t read_;
};

}  // namespace travo

#endif
