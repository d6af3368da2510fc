#ifndef TRAVO_TYPES_SUBSCRIPTION_MESSAGES_H
#define TRAVO_TYPES_SUBSCRIPTION_MESSAGES_H

#include <cstdint>
#include <tuple>

#include "types/array_ua.h"
#include "types/boolean.h"
#include "types/diagnostic_info.h"
#include "types/duration.h"
#include "types/numbers.h"
#include "types/service_message_of.h"
#include "types/status_code.h"

namespace travo {

// Intervals and counts arrive as the client asked; the subscription revises them.
class CreateSubscriptionRequest_t : public RequestOf_t<CreateSubscriptionRequest_t> {
public:
  static constexpr uint32_t kTypeId = 785;
  static constexpr uint32_t kEncodingId = 787;
  TRAVO_MESSAGE_NAMES(CreateSubscriptionRequest_t)

  Duration_t& RequestedPublishingInterval() { return requestedPublishingInterval_; }
  const Duration_t& RequestedPublishingInterval() const { return requestedPublishingInterval_; }
  UInt32_t& RequestedLifetimeCount() { return requestedLifetimeCount_; }
  const UInt32_t& RequestedLifetimeCount() const { return requestedLifetimeCount_; }
  UInt32_t& RequestedMaxKeepAliveCount() { return requestedMaxKeepAliveCount_; }
  const UInt32_t& RequestedMaxKeepAliveCount() const { return requestedMaxKeepAliveCount_; }
  UInt32_t& MaxNotificationsPerPublish() { return maxNotificationsPerPublish_; }
  const UInt32_t& MaxNotificationsPerPublish() const { return maxNotificationsPerPublish_; }
  Boolean_t& PublishingEnabled() { return publishingEnabled_; }
  const Boolean_t& PublishingEnabled() const { return publishingEnabled_; }
  Byte_t& Priority() { return priority_; }
  const Byte_t& Priority() const { return priority_; }

  static constexpr auto Fields()
  {
    using namespace fields;
    return std::make_tuple(Field(&CreateSubscriptionRequest_t::requestedPublishingInterval_),
                           Field(&CreateSubscriptionRequest_t::requestedLifetimeCount_),
                           Field(&CreateSubscriptionRequest_t::requestedMaxKeepAliveCount_),
                           Field(&CreateSubscriptionRequest_t::maxNotificationsPerPublish_),
                           Field(&CreateSubscriptionRequest_t::publishingEnabled_),
                           Field(&CreateSubscriptionRequest_t::priority_));
  }

private:
  Duration_t requestedPublishingInterval_;
  UInt32_t requestedLifetimeCount_;
  UInt32_t requestedMaxKeepAliveCount_;
  UInt32_t maxNotificationsPerPublish_;
  Boolean_t publishingEnabled_;
  Byte_t priority_;
};

class CreateSubscriptionResponse_t : public ResponseOf_t<CreateSubscriptionResponse_t> {
public:
  static constexpr uint32_t kTypeId = 788;
  static constexpr uint32_t kEncodingId = 790;
  TRAVO_MESSAGE_NAMES(CreateSubscriptionResponse_t)

  UInt32_t& SubscriptionId() { return subscriptionId_; }
  const UInt32_t& SubscriptionId() const { return subscriptionId_; }
  Duration_t& RevisedPublishingInterval() { return revisedPublishingInterval_; }
  const Duration_t& RevisedPublishingInterval() const { return revisedPublishingInterval_; }
  UInt32_t& RevisedLifetimeCount() { return revisedLifetimeCount_; }
  const UInt32_t& RevisedLifetimeCount() const { return revisedLifetimeCount_; }
  UInt32_t& RevisedMaxKeepAliveCount() { return revisedMaxKeepAliveCount_; }
  const UInt32_t& RevisedMaxKeepAliveCount() const { return revisedMaxKeepAliveCount_; }

  static constexpr auto Fields()
  {
    using namespace fields;
    return std::make_tuple(Field(&CreateSubscriptionResponse_t::subscriptionId_),
                           Field(&CreateSubscriptionResponse_t::revisedPublishingInterval_),
                           Field(&CreateSubscriptionResponse_t::revisedLifetimeCount_),
                           Field(&CreateSubscriptionResponse_t::revisedMaxKeepAliveCount_));
  }

private:
  UInt32_t subscriptionId_;
  Duration_t revisedPublishingInterval_;
  UInt32_t revisedLifetimeCount_;
  UInt32_t revisedMaxKeepAliveCount_;
};

class ModifySubscriptionRequest_t : public RequestOf_t<ModifySubscriptionRequest_t> {
public:
  static constexpr uint32_t kTypeId = 791;
  static constexpr uint32_t kEncodingId = 793;
  TRAVO_MESSAGE_NAMES(ModifySubscriptionRequest_t)

  UInt32_t& SubscriptionId() { return subscriptionId_; }
  const UInt32_t& SubscriptionId() const { return subscriptionId_; }
  Duration_t& RequestedPublishingInterval() { return requestedPublishingInterval_; }
  const Duration_t& RequestedPublishingInterval() const { return requestedPublishingInterval_; }
  UInt32_t& RequestedLifetimeCount() { return requestedLifetimeCount_; }
  const UInt32_t& RequestedLifetimeCount() const { return requestedLifetimeCount_; }
  UInt32_t& RequestedMaxKeepAliveCount() { return requestedMaxKeepAliveCount_; }
  const UInt32_t& RequestedMaxKeepAliveCount() const { return requestedMaxKeepAliveCount_; }
  UInt32_t& MaxNotificationsPerPublish() { return maxNotificationsPerPublish_; }
  const UInt32_t& MaxNotificationsPerPublish() const { return maxNotificationsPerPublish_; }
  Byte_t& Priority() { return priority_; }
  const Byte_t& Priority() const { return priority_; }

  static constexpr auto Fields()
  {
    using namespace fields;
    return std::make_tuple(Field(&ModifySubscriptionRequest_t::subscriptionId_),
                           Field(&ModifySubscriptionRequest_t::requestedPublishingInterval_),
                           Field(&ModifySubscriptionRequest_t::requestedLifetimeCount_),
                           Field(&ModifySubscriptionRequest_t::requestedMaxKeepAliveCount_),
                           Field(&ModifySubscriptionRequest_t::maxNotificationsPerPublish_),
                           Field(&ModifySubscriptionRequest_t::priority_));
  }

private:
  UInt32_t subscriptionId_;
  Duration_t requestedPublishingInterval_;
  UInt32_t requestedLifetimeCount_;
  UInt32_t requestedMaxKeepAliveCount_;
  UInt32_t maxNotificationsPerPublish_;
  Byte_t priority_;
};

class ModifySubscriptionResponse_t : public ResponseOf_t<ModifySubscriptionResponse_t> {
public:
  static constexpr uint32_t kTypeId = 794;
  static constexpr uint32_t kEncodingId = 796;
  TRAVO_MESSAGE_NAMES(ModifySubscriptionResponse_t)

  Duration_t& RevisedPublishingInterval() { return revisedPublishingInterval_; }
  const Duration_t& RevisedPublishingInterval() const { return revisedPublishingInterval_; }
  UInt32_t& RevisedLifetimeCount() { return revisedLifetimeCount_; }
  const UInt32_t& RevisedLifetimeCount() const { return revisedLifetimeCount_; }
  UInt32_t& RevisedMaxKeepAliveCount() { return revisedMaxKeepAliveCount_; }
  const UInt32_t& RevisedMaxKeepAliveCount() const { return revisedMaxKeepAliveCount_; }

  static constexpr auto Fields()
  {
    using namespace fields;
    return std::make_tuple(Field(&ModifySubscriptionResponse_t::revisedPublishingInterval_),
                           Field(&ModifySubscriptionResponse_t::revisedLifetimeCount_),
                           Field(&ModifySubscriptionResponse_t::revisedMaxKeepAliveCount_));
  }

private:
  Duration_t revisedPublishingInterval_;
  UInt32_t revisedLifetimeCount_;
  UInt32_t revisedMaxKeepAliveCount_;
};

class SetPublishingModeRequest_t : public RequestOf_t<SetPublishingModeRequest_t> {
public:
  static constexpr uint32_t kTypeId = 797;
  static constexpr uint32_t kEncodingId = 799;
  TRAVO_MESSAGE_NAMES(SetPublishingModeRequest_t)

  Boolean_t& PublishingEnabled() { return publishingEnabled_; }
  const Boolean_t& PublishingEnabled() const { return publishingEnabled_; }
  ArrayUA_t<UInt32_t>& SubscriptionIds() { return subscriptionIds_; }
  const ArrayUA_t<UInt32_t>& SubscriptionIds() const { return subscriptionIds_; }

  static constexpr auto Fields()
  {
    using namespace fields;
    return std::make_tuple(Field(&SetPublishingModeRequest_t::publishingEnabled_),
                           Field(&SetPublishingModeRequest_t::subscriptionIds_));
  }

private:
  Boolean_t publishingEnabled_;
  ArrayUA_t<UInt32_t> subscriptionIds_;
};

class SetPublishingModeResponse_t : public ResultsResponseOf_t<SetPublishingModeResponse_t, StatusCode_t> {
public:
  static constexpr uint32_t kTypeId = 800;
  static constexpr uint32_t kEncodingId = 802;
  TRAVO_MESSAGE_NAMES(SetPublishingModeResponse_t)
};

class DeleteSubscriptionsRequest_t : public RequestOf_t<DeleteSubscriptionsRequest_t> {
public:
  static constexpr uint32_t kTypeId = 845;
  static constexpr uint32_t kEncodingId = 847;
  TRAVO_MESSAGE_NAMES(DeleteSubscriptionsRequest_t)

  ArrayUA_t<UInt32_t>& SubscriptionIds() { return subscriptionIds_; }
  const ArrayUA_t<UInt32_t>& SubscriptionIds() const { return subscriptionIds_; }

  static constexpr auto Fields()
  {
    using namespace fields;
    return std::make_tuple(Field(&DeleteSubscriptionsRequest_t::subscriptionIds_));
  }

private:
  ArrayUA_t<UInt32_t> subscriptionIds_;
};

class DeleteSubscriptionsResponse_t : public ResultsResponseOf_t<DeleteSubscriptionsResponse_t, StatusCode_t> {
public:
  static constexpr uint32_t kTypeId = 848;
  static constexpr uint32_t kEncodingId = 850;
  TRAVO_MESSAGE_NAMES(DeleteSubscriptionsResponse_t)
};

}  // namespace travo

#endif
