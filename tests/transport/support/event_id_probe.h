/*
 * Turns the type of an event into a number by double dispatch. IdOf hands a fresh probe to the
 * event's Dispatch, which calls back the handler method for that type; each override passes its
 * own number to Seen, and IdOf returns what Seen stored. CapturingActor_t compares these numbers
 * with the kId of event classes, so a number here has to equal that constant for its lookups to
 * succeed. An event that reaches none of the overrides yields 0.
 */
#ifndef TRAVO_TESTS_TRANSPORT_SUPPORT_EVENT_ID_PROBE_H
#define TRAVO_TESTS_TRANSPORT_SUPPORT_EVENT_ID_PROBE_H

#include <cstdint>

#include "core/actor_event.h"
#include "core/actor_event_handler.h"

namespace travo_test {

// Tells the number of an event by the handler it dispatches to.
class EventIdProbe_t : public travo::ActorEventHandler_t {
public:
  static uint32_t IdOf(travo::ActorEvent_t& event)
  {
    // A new probe for each call starts at 0, so no number carries over from an earlier event.
    // Whatever Dispatch returns is unused; id_ is the only result.
    EventIdProbe_t probe;
    event.Dispatch(probe);
    return probe.id_;
  }

  // The overrides stand in ascending order of number, which makes a gap or a duplicate easy to
  // spot. A duplicate would make two event types look alike to CapturingActor_t, whose At and Last
  // could then static_cast an event to the wrong class.
  travo::Status_t OnJobFinished(travo::JobFinishedEvent_t&) override { return Seen(2); }
  travo::Status_t OnSessionRemovedFromChannel(travo::SessionRemovedEvent_t&) override { return Seen(3); }
  travo::Status_t OnSessionAssignedToChannel(travo::SessionAssignedEvent_t&) override { return Seen(4); }
  // Handler and event names do not always correspond, as here. The parameter type is the part to
  // match with the number, because it is the class that At and Last cast to.
  travo::Status_t OnRemoveSessionFromChannel(travo::SessionClosedEvent_t&) override { return Seen(5); }
  travo::Status_t OnActivateSessionResult(travo::SessionActivatedEvent_t&) override { return Seen(6); }
  travo::Status_t OnCreateSessionResult(travo::SessionCreatedEvent_t&) override { return Seen(7); }
  travo::Status_t OnSamplingTimer(travo::SamplingTickEvent_t&) override { return Seen(8); }
  travo::Status_t OnPublishingTimer(travo::PublishTickEvent_t&) override { return Seen(9); }
  travo::Status_t OnPublishResponseReady(travo::PublishResponseEvent_t&) override { return Seen(10); }
  travo::Status_t OnSubscriptionNotice(travo::SubscriptionClosedEvent_t&) override { return Seen(11); }
  travo::Status_t OnPublishRequestNeeded(travo::PublishRequestNeededEvent_t&) override { return Seen(12); }
  travo::Status_t OnGetMonitoredItems(travo::GetMonitoredItemsEvent_t&) override { return Seen(13); }
  travo::Status_t OnDeleteSubscription(travo::DeleteSubscriptionEvent_t&) override { return Seen(14); }
  travo::Status_t OnRepublishRequest(travo::RepublishRequestEvent_t&) override { return Seen(15); }
  travo::Status_t OnPublishRequestAvailable(travo::PublishRequestAssignedEvent_t&) override { return Seen(16); }
  travo::Status_t OnPublishRequest(travo::PublishRequestEvent_t&) override { return Seen(17); }
  travo::Status_t OnSetPublishingModeRequest(travo::SetPublishingModeRequestEvent_t&) override { return Seen(18); }
  travo::Status_t OnDeleteSubscriptionsRequest(travo::DeleteSubscriptionsRequestEvent_t&) override { return Seen(19); }
  travo::Status_t OnModifySubscriptionRequest(travo::ModifySubscriptionRequestEvent_t&) override { return Seen(20); }
  travo::Status_t OnCreateSubscriptionRequest(travo::CreateSubscriptionRequestEvent_t&) override { return Seen(21); }
  travo::Status_t OnSetTriggeringRequest(travo::SetTriggeringRequestEvent_t&) override { return Seen(22); }
  travo::Status_t OnSetMonitoringModeRequest(travo::SetMonitoringModeRequestEvent_t&) override { return Seen(23); }
  travo::Status_t OnDeleteMonitoredItemsRequest(travo::DeleteMonitoredItemsRequestEvent_t&) override { return Seen(24); }
  travo::Status_t OnModifyMonitoredItemsRequest(travo::ModifyMonitoredItemsRequestEvent_t&) override { return Seen(25); }
  travo::Status_t OnCreateMonitoredItemsRequest(travo::CreateMonitoredItemsRequestEvent_t&) override { return Seen(26); }
  travo::Status_t OnUnregisterNodesRequest(travo::UnregisterNodesEvent_t&) override { return Seen(27); }
  travo::Status_t OnRegisterNodesRequest(travo::RegisterNodesEvent_t&) override { return Seen(28); }
  travo::Status_t OnTranslateBrowsePathsToNodeIdsRequest(travo::TranslateBrowsePathsEvent_t&) override { return Seen(29); }
  travo::Status_t OnBrowseNext(travo::BrowseNextEvent_t&) override { return Seen(30); }
  travo::Status_t OnBrowse(travo::BrowseEvent_t&) override { return Seen(31); }
  travo::Status_t OnBrowseNextRequest(travo::BrowseNextRequestEvent_t&) override { return Seen(32); }
  travo::Status_t OnBrowseRequest(travo::BrowseRequestEvent_t&) override { return Seen(33); }
  travo::Status_t OnCallRequest(travo::CallRequestEvent_t&) override { return Seen(34); }
  travo::Status_t OnWriteRequest(travo::WriteEvent_t&) override { return Seen(35); }
  travo::Status_t OnReadRequest(travo::ReadEvent_t&) override { return Seen(36); }
  travo::Status_t OnCancelRequest(travo::CancelRequestEvent_t&) override { return Seen(37); }
  travo::Status_t OnCloseSessionRequest(travo::CloseSessionRequestEvent_t&) override { return Seen(38); }
  travo::Status_t OnActivateSessionRequest(travo::ActivateSessionEvent_t&) override { return Seen(39); }
  travo::Status_t OnCreateSessionRequest(travo::CreateSessionEvent_t&) override { return Seen(40); }
  travo::Status_t OnGetEndpointsRequest(travo::GetEndpointsRequestEvent_t&) override { return Seen(41); }
  travo::Status_t OnFindServersRequest(travo::FindServersRequestEvent_t&) override { return Seen(42); }
  travo::Status_t OnSendAndClose(travo::DirectorSendEvent_t&) override { return Seen(43); }
  travo::Status_t OnChannelAttached(travo::ChannelAssignedEvent_t&) override { return Seen(44); }
  travo::Status_t OnOpenChannel(travo::OpenChannelEvent_t&) override { return Seen(45); }
  travo::Status_t OnNewTcpConnection(travo::NewTcpConnectionEvent_t&) override { return Seen(46); }
  // The numbering jumps from 46 to 49. No override reports 47 or 48, so CountOf gives 0 for
  // either.
  travo::Status_t OnCallCompleted(travo::CallCompletedEvent_t&) override { return Seen(49); }
  travo::Status_t OnWriteCompleted(travo::WriteCompletedEvent_t&) override { return Seen(50); }
  travo::Status_t OnReadCompleted(travo::ReadCompletedEvent_t&) override { return Seen(51); }
  // CapturingActor_t compares this number with HelloReceivedEvent_t::kId before it answers a
  // Hello. If the two disagreed, acknowledgesHellos would have no effect on a Hello.
  travo::Status_t OnHelloReceived(travo::HelloReceivedEvent_t&) override { return Seen(52); }
  travo::Status_t OnConnectionTerminated(travo::ConnectionTerminatedEvent_t&) override { return Seen(53); }
  // SecureChannelTest::Closed counts the literal 54 in the channel director's record, so a change
  // here has to be made there too.
  travo::Status_t OnChannelClosed(travo::ChannelClosedEvent_t&) override { return Seen(54); }
  travo::Status_t OnAcknowledgeHello(travo::AcknowledgeHelloEvent_t&) override { return Seen(56); }
  travo::Status_t OnCreateCertificateStores(travo::CreateCertificateStoresEvent_t&) override { return Seen(57); }
  travo::Status_t OnRefreshCertificateStores(travo::RefreshCertificateStoresEvent_t&) override { return Seen(58); }
  travo::Status_t OnCreateSelfSignedCertificate(travo::CreateSelfSignedCertificateEvent_t&) override { return Seen(59); }
  // SecureChannelTest::ErrorSent finds a ChannelSendEvent_t by this number, although the handler
  // is called OnCloseConnection.
  travo::Status_t OnCloseConnection(travo::ChannelSendEvent_t&) override { return Seen(60); }
  travo::Status_t OnSendResponse(travo::ResponseEvent_t&) override { return Seen(61); }
  // SecureChannelTest::Chunks picks the chunks the channel sent out of the connection's record by
  // this number. The same event type also carries messages into the channel, so the number alone
  // does not tell the direction.
  travo::Status_t OnMessageChunk(travo::MessageReceivedEvent_t&) override { return Seen(62); }
  travo::Status_t OnNetworkReady(travo::NetworkReadyEvent_t&) override { return Seen(63); }
  travo::Status_t OnDataAvailable(travo::DataAvailableEvent_t&) override { return Seen(64); }
  travo::Status_t OnClose(travo::CloseConnectionEvent_t&) override { return Seen(65); }
  travo::Status_t OnError(travo::ConnectionErrorEvent_t&) override { return Seen(66); }
  travo::Status_t OnClosed(travo::ConnectionClosedEvent_t&) override { return Seen(67); }
  // 68 and 70 have no override either, which leaves 69 and 71 on their own at the end.
  travo::Status_t OnCloseChannel(travo::CloseChannelEvent_t&) override { return Seen(69); }
  travo::Status_t OnTimeout(travo::ConnectionTimeoutEvent_t&) override { return Seen(71); }

private:
  // Common end of the overrides. It answers with a default status for whatever event arrives, so
  // recording a number has no failure path of its own.
  travo::Status_t Seen(uint32_t id)
  {
    id_ = id;
    return travo::Status_t();
  }
  // Stays 0 when no override was called. The lowest number reported above is 2, so 0 cannot be
  // mistaken for a known event.
  uint32_t id_ = 0;
};

}  // namespace travo_test

#endif
