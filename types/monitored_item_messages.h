#ifndef TRAVO_TYPES_MONITORED_ITEM_MESSAGES_H
#define TRAVO_TYPES_MONITORED_ITEM_MESSAGES_H

#include <cstdint>
#include <tuple>

#include "types/array_ua.h"
#include "types/diagnostic_info.h"
#include "types/monitored_item_structures.h"
#include "types/monitoring_mode.h"
#include "types/numbers.h"
#include "types/service_message_of.h"
#include "types/status_code.h"
#include "types/timestamps_to_return.h"

namespace travo {

// A timestamps choice outside the members decodes as Invalid for the subscription to
// refuse; a monitoring mode outside them fails the decode.
class CreateMonitoredItemsRequest_t : public RequestOf_t<CreateMonitoredItemsRequest_t> {
public:
  static constexpr uint32_t kTypeId = 749;
  static constexpr uint32_t kEncodingId = 751;
  TRAVO_MESSAGE_NAMES(CreateMonitoredItemsRequest_t)

  UInt32_t& SubscriptionId() { return subscriptionId_; }
  const UInt32_t& SubscriptionId() const { return subscriptionId_; }
  TimestampsToReturn_t& TimestampsToReturn() { return timestampsToReturn_; }
  const TimestampsToReturn_t& TimestampsToReturn() const { return timestampsToReturn_; }
  ArrayUA_t<MonItemCreateRequest_t>& ItemsToCreate() { return itemsToCreate_; }
  const ArrayUA_t<MonItemCreateRequest_t>& ItemsToCreate() const { return itemsToCreate_; }

  static constexpr auto Fields()
  {
    using namespace fields;
    return std::make_tuple(Field(&CreateMonitoredItemsRequest_t::subscriptionId_),
                           Field(&CreateMonitoredItemsRequest_t::timestampsToReturn_),
                           Field(&CreateMonitoredItemsRequest_t::itemsToCreate_));
  }

private:
  UInt32_t subscriptionId_;
  TimestampsToReturn_t timestampsToReturn_;
  ArrayUA_t<MonItemCreateRequest_t> itemsToCreate_;
};

class CreateMonitoredItemsResponse_t
    : public ResultsResponseOf_t<CreateMonitoredItemsResponse_t, MonItemCreateResult_t> {
public:
  static constexpr uint32_t kTypeId = 752;
  static constexpr uint32_t kEncodingId = 754;
  TRAVO_MESSAGE_NAMES(CreateMonitoredItemsResponse_t)
};

class ModifyMonitoredItemsRequest_t : public RequestOf_t<ModifyMonitoredItemsRequest_t> {
public:
  static constexpr uint32_t kTypeId = 761;
  static constexpr uint32_t kEncodingId = 763;
  TRAVO_MESSAGE_NAMES(ModifyMonitoredItemsRequest_t)

  UInt32_t& SubscriptionId() { return subscriptionId_; }
  const UInt32_t& SubscriptionId() const { return subscriptionId_; }
  TimestampsToReturn_t& TimestampsToReturn() { return timestampsToReturn_; }
  const TimestampsToReturn_t& TimestampsToReturn() const { return timestampsToReturn_; }
  ArrayUA_t<MonItemModifyRequest_t>& ItemsToModify() { return itemsToModify_; }
  const ArrayUA_t<MonItemModifyRequest_t>& ItemsToModify() const { return itemsToModify_; }

  static constexpr auto Fields()
  {
    using namespace fields;
    return std::make_tuple(Field(&ModifyMonitoredItemsRequest_t::subscriptionId_),
                           Field(&ModifyMonitoredItemsRequest_t::timestampsToReturn_),
                           Field(&ModifyMonitoredItemsRequest_t::itemsToModify_));
  }

private:
  UInt32_t subscriptionId_;
  TimestampsToReturn_t timestampsToReturn_;
  ArrayUA_t<MonItemModifyRequest_t> itemsToModify_;
};

class ModifyMonitoredItemsResponse_t
    : public ResultsResponseOf_t<ModifyMonitoredItemsResponse_t, MonItemModifyResult_t> {
public:
  static constexpr uint32_t kTypeId = 764;
  static constexpr uint32_t kEncodingId = 766;
  TRAVO_MESSAGE_NAMES(ModifyMonitoredItemsResponse_t)
};

class SetMonitoringModeRequest_t : public RequestOf_t<SetMonitoringModeRequest_t> {
public:
  static constexpr uint32_t kTypeId = 767;
  static constexpr uint32_t kEncodingId = 769;
  TRAVO_MESSAGE_NAMES(SetMonitoringModeRequest_t)

  UInt32_t& SubscriptionId() { return subscriptionId_; }
  const UInt32_t& SubscriptionId() const { return subscriptionId_; }
  MonitoringMode_t& MonitoringMode() { return monitoringMode_; }
  const MonitoringMode_t& MonitoringMode() const { return monitoringMode_; }
  ArrayUA_t<UInt32_t>& MonitoredItemIds() { return monitoredItemIds_; }
  const ArrayUA_t<UInt32_t>& MonitoredItemIds() const { return monitoredItemIds_; }

  static constexpr auto Fields()
  {
    using namespace fields;
    return std::make_tuple(Field(&SetMonitoringModeRequest_t::subscriptionId_),
                           Field(&SetMonitoringModeRequest_t::monitoringMode_),
                           Field(&SetMonitoringModeRequest_t::monitoredItemIds_));
  }

private:
  UInt32_t subscriptionId_;
  MonitoringMode_t monitoringMode_;
  ArrayUA_t<UInt32_t> monitoredItemIds_;
};

class SetMonitoringModeResponse_t : public ResultsResponseOf_t<SetMonitoringModeResponse_t, StatusCode_t> {
public:
  static constexpr uint32_t kTypeId = 770;
  static constexpr uint32_t kEncodingId = 772;
  TRAVO_MESSAGE_NAMES(SetMonitoringModeResponse_t)
};

class SetTriggeringRequest_t : public RequestOf_t<SetTriggeringRequest_t> {
public:
  static constexpr uint32_t kTypeId = 773;
  static constexpr uint32_t kEncodingId = 775;
  TRAVO_MESSAGE_NAMES(SetTriggeringRequest_t)

  UInt32_t& SubscriptionId() { return subscriptionId_; }
  const UInt32_t& SubscriptionId() const { return subscriptionId_; }
  UInt32_t& TriggeringItemId() { return triggeringItemId_; }
  const UInt32_t& TriggeringItemId() const { return triggeringItemId_; }
  ArrayUA_t<UInt32_t>& LinksToAdd() { return linksToAdd_; }
  const ArrayUA_t<UInt32_t>& LinksToAdd() const { return linksToAdd_; }
  ArrayUA_t<UInt32_t>& LinksToRemove() { return linksToRemove_; }
  const ArrayUA_t<UInt32_t>& LinksToRemove() const { return linksToRemove_; }

  static constexpr auto Fields()
  {
    using namespace fields;
    return std::make_tuple(Field(&SetTriggeringRequest_t::subscriptionId_),
                           Field(&SetTriggeringRequest_t::triggeringItemId_),
                           Field(&SetTriggeringRequest_t::linksToAdd_),
                           Field(&SetTriggeringRequest_t::linksToRemove_));
  }

private:
  UInt32_t subscriptionId_;
  UInt32_t triggeringItemId_;
  ArrayUA_t<UInt32_t> linksToAdd_;
  ArrayUA_t<UInt32_t> linksToRemove_;
};

class SetTriggeringResponse_t : public ResponseOf_t<SetTriggeringResponse_t> {
public:
  static constexpr uint32_t kTypeId = 776;
  static constexpr uint32_t kEncodingId = 778;
  TRAVO_MESSAGE_NAMES(SetTriggeringResponse_t)

  ArrayUA_t<StatusCode_t>& AddResults() { return addResults_; }
  const ArrayUA_t<StatusCode_t>& AddResults() const { return addResults_; }
  ArrayUA_t<DiagnosticInfo_t>& AddDiagnosticInfos() { return addDiagnosticInfos_; }
  const ArrayUA_t<DiagnosticInfo_t>& AddDiagnosticInfos() const { return addDiagnosticInfos_; }
  ArrayUA_t<StatusCode_t>& RemoveResults() { return removeResults_; }
  const ArrayUA_t<StatusCode_t>& RemoveResults() const { return removeResults_; }
  ArrayUA_t<DiagnosticInfo_t>& RemoveDiagnosticInfos() { return removeDiagnosticInfos_; }
  const ArrayUA_t<DiagnosticInfo_t>& RemoveDiagnosticInfos() const { return removeDiagnosticInfos_; }

  static constexpr auto Fields()
  {
    using namespace fields;
    return std::make_tuple(Field(&SetTriggeringResponse_t::addResults_),
                           Field(&SetTriggeringResponse_t::addDiagnosticInfos_),
                           Field(&SetTriggeringResponse_t::removeResults_),
                           Field(&SetTriggeringResponse_t::removeDiagnosticInfos_));
  }

private:
  ArrayUA_t<StatusCode_t> addResults_;
  ArrayUA_t<DiagnosticInfo_t> addDiagnosticInfos_;
  ArrayUA_t<StatusCode_t> removeResults_;
  ArrayUA_t<DiagnosticInfo_t> removeDiagnosticInfos_;
};

class DeleteMonitoredItemsRequest_t : public RequestOf_t<DeleteMonitoredItemsRequest_t> {
public:
  static constexpr uint32_t kTypeId = 779;
  static constexpr uint32_t kEncodingId = 781;
  TRAVO_MESSAGE_NAMES(DeleteMonitoredItemsRequest_t)

  UInt32_t& SubscriptionId() { return subscriptionId_; }
  const UInt32_t& SubscriptionId() const { return subscriptionId_; }
  ArrayUA_t<UInt32_t>& MonitoredItemIds() { return monitoredItemIds_; }
  const ArrayUA_t<UInt32_t>& MonitoredItemIds() const { return monitoredItemIds_; }

  static constexpr auto Fields()
  {
    using namespace fields;
    return std::make_tuple(Field(&DeleteMonitoredItemsRequest_t::subscriptionId_),
                           Field(&DeleteMonitoredItemsRequest_t::monitoredItemIds_));
  }

private:
  UInt32_t subscriptionId_;
  ArrayUA_t<UInt32_t> monitoredItemIds_;
};

class DeleteMonitoredItemsResponse_t : public ResultsResponseOf_t<DeleteMonitoredItemsResponse_t, StatusCode_t> {
public:
  static constexpr uint32_t kTypeId = 782;
  static constexpr uint32_t kEncodingId = 784;
  TRAVO_MESSAGE_NAMES(DeleteMonitoredItemsResponse_t)
};

}  // namespace travo

#endif
