#ifndef TRAVO_TYPES_PUBLISH_MESSAGES_H
#define TRAVO_TYPES_PUBLISH_MESSAGES_H

#include <cstdint>
#include <tuple>

#include "types/array_ua.h"
#include "types/boolean.h"
#include "types/diagnostic_info.h"
#include "types/notification_structures.h"
#include "types/numbers.h"
#include "types/service_message_of.h"
#include "types/status_code.h"

namespace travo {

class PublishRequest_t : public RequestOf_t<PublishRequest_t> {
public:
  static constexpr uint32_t kTypeId = 824;
  static constexpr uint32_t kEncodingId = 826;
  TRAVO_MESSAGE_NAMES(PublishRequest_t)

  ArrayUA_t<SubscriptionAcknowledgment_t>& SubscriptionAcknowledgements() { return subscriptionAcknowledgements_; }
  const ArrayUA_t<SubscriptionAcknowledgment_t>& SubscriptionAcknowledgements() const
  {
    return subscriptionAcknowledgements_;
  }

  static constexpr auto Fields()
  {
    using namespace fields;
    return std::make_tuple(Field(&PublishRequest_t::subscriptionAcknowledgements_));
  }

private:
  ArrayUA_t<SubscriptionAcknowledgment_t> subscriptionAcknowledgements_;
};

// Kept by the subscription after it is sent, so that a Republish can send its
// notification message again.
class PublishResponse_t : public ResponseOf_t<PublishResponse_t> {
public:
  static constexpr uint32_t kTypeId = 827;
  static constexpr uint32_t kEncodingId = 829;
  TRAVO_MESSAGE_NAMES(PublishResponse_t)

  UInt32_t& SubscriptionId() { return subscriptionId_; }
  const UInt32_t& SubscriptionId() const { return subscriptionId_; }
  ArrayUA_t<UInt32_t>& AvailableSequenceNumbers() { return availableSequenceNumbers_; }
  const ArrayUA_t<UInt32_t>& AvailableSequenceNumbers() const { return availableSequenceNumbers_; }
  Boolean_t& MoreNotifications() { return moreNotifications_; }
  const Boolean_t& MoreNotifications() const { return moreNotifications_; }
  NotificationMessage_t& NotificationMessage() { return notificationMessage_; }
  const NotificationMessage_t& NotificationMessage() const { return notificationMessage_; }
  ArrayUA_t<StatusCode_t>& Results() { return results_; }
  const ArrayUA_t<StatusCode_t>& Results() const { return results_; }
  ArrayUA_t<DiagnosticInfo_t>& DiagnosticInfos() { return diagnosticInfos_; }
  const ArrayUA_t<DiagnosticInfo_t>& DiagnosticInfos() const { return diagnosticInfos_; }

  static constexpr auto Fields()
  {
    using namespace fields;
    return std::make_tuple(Field(&PublishResponse_t::subscriptionId_),
                           Field(&PublishResponse_t::availableSequenceNumbers_),
                           Field(&PublishResponse_t::moreNotifications_),
                           Field(&PublishResponse_t::notificationMessage_), Field(&PublishResponse_t::results_),
                           Field(&PublishResponse_t::diagnosticInfos_));
  }

private:
  UInt32_t subscriptionId_;
  ArrayUA_t<UInt32_t> availableSequenceNumbers_;
  Boolean_t moreNotifications_;
  NotificationMessage_t notificationMessage_;
  ArrayUA_t<StatusCode_t> results_;
  ArrayUA_t<DiagnosticInfo_t> diagnosticInfos_;
};

class RepublishRequest_t : public RequestOf_t<RepublishRequest_t> {
public:
  static constexpr uint32_t kTypeId = 830;
  static constexpr uint32_t kEncodingId = 832;
  TRAVO_MESSAGE_NAMES(RepublishRequest_t)

  UInt32_t& SubscriptionId() { return subscriptionId_; }
  const UInt32_t& SubscriptionId() const { return subscriptionId_; }
  UInt32_t& RetransmitSequenceNumber() { return retransmitSequenceNumber_; }
  const UInt32_t& RetransmitSequenceNumber() const { return retransmitSequenceNumber_; }

  static constexpr auto Fields()
  {
    using namespace fields;
    return std::make_tuple(Field(&RepublishRequest_t::subscriptionId_),
                           Field(&RepublishRequest_t::retransmitSequenceNumber_));
  }

private:
  UInt32_t subscriptionId_;
  UInt32_t retransmitSequenceNumber_;
};

// Holds no message of its own: it sends again the notification message of the publish
// response that the subscription kept.
class RepublishResponse_t : public ResponseOf_t<RepublishResponse_t> {
public:
  static constexpr uint32_t kTypeId = 833;
  static constexpr uint32_t kEncodingId = 835;
  TRAVO_MESSAGE_NAMES(RepublishResponse_t)

  IntrusivePtr_t<PublishResponse_t>& PublishResponse() { return publishResponse_; }
  IntrusivePtr_t<const PublishResponse_t> PublishResponse() const
  {
    return IntrusivePtr_t<const PublishResponse_t>(publishResponse_);
  }

  // No fields of its own: the body is borrowed from the retained publish response.
  static constexpr auto Fields() { return std::make_tuple(); }

  Status_t EncodeBody(ICodec_t& codec, IBuffer_t& buffer) const override
  {
    if (!publishResponse_.is_set()) return TRAVO_REPORT(kEncodeBodyName, BadInvalidArgument);
    return publishResponse_->NotificationMessage().Encode(codec, buffer);
  }

private:
  IntrusivePtr_t<PublishResponse_t> publishResponse_;
};

}  // namespace travo

#endif
