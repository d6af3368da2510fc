#ifndef TRAVO_TYPES_NOTIFICATION_STRUCTURES_H
#define TRAVO_TYPES_NOTIFICATION_STRUCTURES_H

#include <cstdint>
#include <tuple>

#include "types/array_ua.h"
#include "types/data_value.h"
#include "types/date_time.h"
#include "types/diagnostic_info.h"
#include "types/extensible_parameter.h"
#include "types/field_descriptors.h"
#include "types/numbers.h"
#include "types/status_code.h"
#include "types/structure_of.h"

namespace travo {

// One data change of one monitored item. The value is held by pointer so that a
// monitored item can queue the sample it has without copying it.
class MonItemNotification_t : public StructureOf_t<MonItemNotification_t> {
public:
  static constexpr uint32_t kTypeId = 806;
  static constexpr uint32_t kEncodingId = 808;
  TRAVO_STRUCTURE_NAMES(MonItemNotification_t)

  UInt32_t& ClientHandle() { return clientHandle_; }
  const UInt32_t& ClientHandle() const { return clientHandle_; }
  IntrusivePtr_t<DataValue_t>& Value() { return value_; }
  IntrusivePtr_t<const DataValue_t> Value() const { return IntrusivePtr_t<const DataValue_t>(value_); }

  // A record without a value is never greater, not even than another without one.
  static constexpr auto Fields()
  {
    using namespace fields;
    return std::make_tuple(Field(&MonItemNotification_t::clientHandle_),
                           Field(&MonItemNotification_t::value_, DataValuePolicy_t{false, BadDecodingError}));
  }

private:
  UInt32_t clientHandle_;
  IntrusivePtr_t<DataValue_t> value_;
};

// The data changes a subscription publishes in one message.
class DataChangeNotification_t : public StructureOf_t<DataChangeNotification_t> {
public:
  static constexpr uint32_t kTypeId = 809;
  static constexpr uint32_t kEncodingId = 811;
  TRAVO_STRUCTURE_NAMES(DataChangeNotification_t)

  ArrayUA_t<MonItemNotification_t>& MonitoredItems() { return monitoredItems_; }
  const ArrayUA_t<MonItemNotification_t>& MonitoredItems() const { return monitoredItems_; }
  ArrayUA_t<DiagnosticInfo_t>& DiagnosticInfos() { return diagnosticInfos_; }
  const ArrayUA_t<DiagnosticInfo_t>& DiagnosticInfos() const { return diagnosticInfos_; }

  static constexpr auto Fields()
  {
    using namespace fields;
    return std::make_tuple(Field(&DataChangeNotification_t::monitoredItems_),
                           Field(&DataChangeNotification_t::diagnosticInfos_));
  }

private:
  ArrayUA_t<MonItemNotification_t> monitoredItems_;
  ArrayUA_t<DiagnosticInfo_t> diagnosticInfos_;
};

// A change in the state of a subscription itself, such as its lifetime running out.
class StatusChangeNotification_t : public StructureOf_t<StatusChangeNotification_t> {
public:
  static constexpr uint32_t kTypeId = 818;
  static constexpr uint32_t kEncodingId = 820;
  TRAVO_STRUCTURE_NAMES(StatusChangeNotification_t)

  StatusCode_t& Status() { return status_; }
  const StatusCode_t& Status() const { return status_; }
  DiagnosticInfo_t& DiagnosticInfo() { return diagnosticInfo_; }
  const DiagnosticInfo_t& DiagnosticInfo() const { return diagnosticInfo_; }

  static constexpr auto Fields()
  {
    using namespace fields;
    return std::make_tuple(Field(&StatusChangeNotification_t::status_),
                           Field(&StatusChangeNotification_t::diagnosticInfo_));
  }

private:
  StatusCode_t status_;
  DiagnosticInfo_t diagnosticInfo_;
};

// One message of a subscription; a keep-alive carries no notification data.
class NotificationMessage_t : public StructureOf_t<NotificationMessage_t> {
public:
  static constexpr uint32_t kTypeId = 803;
  static constexpr uint32_t kEncodingId = 805;
  TRAVO_STRUCTURE_NAMES(NotificationMessage_t)

  UInt32_t& SequenceNumber() { return sequenceNumber_; }
  const UInt32_t& SequenceNumber() const { return sequenceNumber_; }
  DateTime_t& PublishTime() { return publishTime_; }
  const DateTime_t& PublishTime() const { return publishTime_; }
  ArrayUA_t<ExtensibleParameter_t>& NotificationData() { return notificationData_; }
  const ArrayUA_t<ExtensibleParameter_t>& NotificationData() const { return notificationData_; }

  static constexpr auto Fields()
  {
    using namespace fields;
    return std::make_tuple(Field(&NotificationMessage_t::sequenceNumber_),
                           Field(&NotificationMessage_t::publishTime_),
                           Field(&NotificationMessage_t::notificationData_));
  }

private:
  UInt32_t sequenceNumber_;
  DateTime_t publishTime_;
  ArrayUA_t<ExtensibleParameter_t> notificationData_;
};

// A client's receipt for one message of one subscription.
class SubscriptionAcknowledgment_t : public StructureOf_t<SubscriptionAcknowledgment_t> {
public:
  static constexpr uint32_t kTypeId = 821;
  static constexpr uint32_t kEncodingId = 823;
  TRAVO_STRUCTURE_NAMES(SubscriptionAcknowledgment_t)

  UInt32_t& SubscriptionId() { return subscriptionId_; }
  const UInt32_t& SubscriptionId() const { return subscriptionId_; }
  UInt32_t& SequenceNumber() { return sequenceNumber_; }
  const UInt32_t& SequenceNumber() const { return sequenceNumber_; }

  static constexpr auto Fields()
  {
    using namespace fields;
    return std::make_tuple(Field(&SubscriptionAcknowledgment_t::subscriptionId_),
                           Field(&SubscriptionAcknowledgment_t::sequenceNumber_));
  }

private:
  UInt32_t subscriptionId_;
  UInt32_t sequenceNumber_;
};

}  // namespace travo

#endif
