#ifndef TRAVO_TYPES_MONITORED_ITEM_STRUCTURES_H
#define TRAVO_TYPES_MONITORED_ITEM_STRUCTURES_H

#include <cstdint>
#include <tuple>

#include "types/attribute_structures.h"
#include "types/boolean.h"
#include "types/duration.h"
#include "types/extensible_parameter.h"
#include "types/field_descriptors.h"
#include "types/monitoring_mode.h"
#include "types/numbers.h"
#include "types/status_code.h"
#include "types/structure_of.h"

namespace travo {

// What a client asks of one monitored item. The values are stored as received: any
// interval, queue size and handle is taken, for the subscription to revise. A filter
// of a kind the codec has no class for (event, aggregate) is skipped and leaves the
// filter empty.
class MonParameters_t : public StructureOf_t<MonParameters_t> {
public:
  static constexpr uint32_t kTypeId = 740;
  static constexpr uint32_t kEncodingId = 742;
  TRAVO_STRUCTURE_NAMES(MonParameters_t)

  UInt32_t& ClientHandle() { return clientHandle_; }
  const UInt32_t& ClientHandle() const { return clientHandle_; }
  Duration_t& SamplingInterval() { return samplingInterval_; }
  const Duration_t& SamplingInterval() const { return samplingInterval_; }
  ExtensibleParameter_t& Filter() { return filter_; }
  const ExtensibleParameter_t& Filter() const { return filter_; }
  UInt32_t& QueueSize() { return queueSize_; }
  const UInt32_t& QueueSize() const { return queueSize_; }
  Boolean_t& DiscardOldest() { return discardOldest_; }
  const Boolean_t& DiscardOldest() const { return discardOldest_; }

  static constexpr auto Fields()
  {
    using namespace fields;
    return std::make_tuple(Field(&MonParameters_t::clientHandle_), Field(&MonParameters_t::samplingInterval_),
                           Field(&MonParameters_t::filter_), Field(&MonParameters_t::queueSize_),
                           Field(&MonParameters_t::discardOldest_));
  }

private:
  UInt32_t clientHandle_;
  Duration_t samplingInterval_;
  ExtensibleParameter_t filter_;
  UInt32_t queueSize_;
  Boolean_t discardOldest_;
};

// A request for one monitored item: what to watch (whose NodeId is required), in
// which mode, with which parameters.
class MonItemCreateRequest_t : public StructureOf_t<MonItemCreateRequest_t> {
public:
  static constexpr uint32_t kTypeId = 743;
  static constexpr uint32_t kEncodingId = 745;
  TRAVO_STRUCTURE_NAMES(MonItemCreateRequest_t)

  ReadValueId_t& ItemToMonitor() { return itemToMonitor_; }
  const ReadValueId_t& ItemToMonitor() const { return itemToMonitor_; }
  MonitoringMode_t& MonitoringMode() { return monitoringMode_; }
  const MonitoringMode_t& MonitoringMode() const { return monitoringMode_; }
  MonParameters_t& RequestedParameters() { return requestedParameters_; }
  const MonParameters_t& RequestedParameters() const { return requestedParameters_; }

  static constexpr auto Fields()
  {
    using namespace fields;
    return std::make_tuple(Field(&MonItemCreateRequest_t::itemToMonitor_),
                           Field(&MonItemCreateRequest_t::monitoringMode_),
                           Field(&MonItemCreateRequest_t::requestedParameters_));
  }

private:
  ReadValueId_t itemToMonitor_;
  MonitoringMode_t monitoringMode_;
  MonParameters_t requestedParameters_;
};

class MonItemCreateResult_t : public StructureOf_t<MonItemCreateResult_t> {
public:
  static constexpr uint32_t kTypeId = 746;
  static constexpr uint32_t kEncodingId = 748;
  TRAVO_STRUCTURE_NAMES(MonItemCreateResult_t)

  StatusCode_t& StatusCode() { return statusCode_; }
  const StatusCode_t& StatusCode() const { return statusCode_; }
  UInt32_t& MonitoredItemId() { return monitoredItemId_; }
  const UInt32_t& MonitoredItemId() const { return monitoredItemId_; }
  Duration_t& RevisedSamplingInterval() { return revisedSamplingInterval_; }
  const Duration_t& RevisedSamplingInterval() const { return revisedSamplingInterval_; }
  UInt32_t& RevisedQueueSize() { return revisedQueueSize_; }
  const UInt32_t& RevisedQueueSize() const { return revisedQueueSize_; }
  ExtensibleParameter_t& FilterResult() { return filterResult_; }
  const ExtensibleParameter_t& FilterResult() const { return filterResult_; }

  static constexpr auto Fields()
  {
    using namespace fields;
    return std::make_tuple(Field(&MonItemCreateResult_t::statusCode_), Field(&MonItemCreateResult_t::monitoredItemId_),
                           Field(&MonItemCreateResult_t::revisedSamplingInterval_),
                           Field(&MonItemCreateResult_t::revisedQueueSize_),
                           Field(&MonItemCreateResult_t::filterResult_));
  }

private:
  StatusCode_t statusCode_;
  UInt32_t monitoredItemId_;
  Duration_t revisedSamplingInterval_;
  UInt32_t revisedQueueSize_;
  ExtensibleParameter_t filterResult_;
};

class MonItemModifyRequest_t : public StructureOf_t<MonItemModifyRequest_t> {
public:
  static constexpr uint32_t kTypeId = 755;
  static constexpr uint32_t kEncodingId = 757;
  TRAVO_STRUCTURE_NAMES(MonItemModifyRequest_t)

  UInt32_t& MonitoredItemId() { return monitoredItemId_; }
  const UInt32_t& MonitoredItemId() const { return monitoredItemId_; }
  MonParameters_t& RequestedParameters() { return requestedParameters_; }
  const MonParameters_t& RequestedParameters() const { return requestedParameters_; }

  static constexpr auto Fields()
  {
    using namespace fields;
    return std::make_tuple(Field(&MonItemModifyRequest_t::monitoredItemId_),
                           Field(&MonItemModifyRequest_t::requestedParameters_));
  }

private:
  UInt32_t monitoredItemId_;
  MonParameters_t requestedParameters_;
};

class MonItemModifyResult_t : public StructureOf_t<MonItemModifyResult_t> {
public:
  static constexpr uint32_t kTypeId = 758;
  static constexpr uint32_t kEncodingId = 760;
  TRAVO_STRUCTURE_NAMES(MonItemModifyResult_t)

  StatusCode_t& StatusCode() { return statusCode_; }
  const StatusCode_t& StatusCode() const { return statusCode_; }
  Duration_t& RevisedSamplingInterval() { return revisedSamplingInterval_; }
  const Duration_t& RevisedSamplingInterval() const { return revisedSamplingInterval_; }
  UInt32_t& RevisedQueueSize() { return revisedQueueSize_; }
  const UInt32_t& RevisedQueueSize() const { return revisedQueueSize_; }
  ExtensibleParameter_t& FilterResult() { return filterResult_; }
  const ExtensibleParameter_t& FilterResult() const { return filterResult_; }

  static constexpr auto Fields()
  {
    using namespace fields;
    return std::make_tuple(Field(&MonItemModifyResult_t::statusCode_),
                           Field(&MonItemModifyResult_t::revisedSamplingInterval_),
                           Field(&MonItemModifyResult_t::revisedQueueSize_),
                           Field(&MonItemModifyResult_t::filterResult_));
  }

private:
  StatusCode_t statusCode_;
  Duration_t revisedSamplingInterval_;
  UInt32_t revisedQueueSize_;
  ExtensibleParameter_t filterResult_;
};

}  // namespace travo

#endif
