// Decoding a complete request and handing it to the actor that carries it out.
#include <new>
#include <type_traits>

#include "core/server_configuration.h"
#include "encoding/ua_binary_codec.h"
#include "runtime/safe_ref_count.h"
#include "runtime/scoped_ptr.h"
#include "runtime/trace.h"
#include "services/call_request_event.h"
#include "services/find_servers_request_event.h"
#include "services/get_endpoints_request_event.h"
#include "services/read_event.h"
#include "services/register_nodes_event.h"
#include "services/response_event.h"
#include "services/translate_browse_paths_event.h"
#include "services/unregister_nodes_event.h"
#include "services/write_event.h"
#include "session/activate_session_event.h"
#include "session/browse_next_request_event.h"
#include "session/browse_request_event.h"
#include "session/cancel_request_event.h"
#include "session/close_session_request_event.h"
#include "session/create_monitored_items_request_event.h"
#include "session/create_session_event.h"
#include "session/create_subscription_request_event.h"
#include "session/delete_monitored_items_request_event.h"
#include "session/delete_subscriptions_request_event.h"
#include "session/modify_monitored_items_request_event.h"
#include "session/modify_subscription_request_event.h"
#include "session/publish_request_event.h"
#include "session/republish_request_event.h"
#include "session/set_monitoring_mode_request_event.h"
#include "session/set_publishing_mode_request_event.h"
#include "session/set_triggering_request_event.h"
#include "transport/secure_channel.h"
#include "types/expanded_node_id.h"
#include "types/request_header.h"
#include "types/request_message.h"
#include "types/service_fault.h"

namespace travo {

// Turns one complete message into a typed request and passes it to Route. A Good result means that
// the request was queued for an actor or that a fault was queued for the client, so it doesn't say
// that the service succeeded. The buffer must be positioned at the encoding id of the request,
// because the failure path reads that id and the header again from the same place.
Status_t SecureChannel_t::ProcessRequest(IntrusivePtr_t<IBuffer_t>& buffer, uint32_t requestId)
{
  static const char* const kName = "travo::SecureChannel_t::ProcessRequest";
  if (!config_.is_set() || !buffer.is_set()) return TRAVO_REPORT(kName, BadUnexpectedError);
  UABinaryCodec_t codec;
  IntrusivePtr_t<RequestMessage_t> request;
  // Kept because a failed decode leaves the read position wherever it stopped. If the body starts
  // at 8 and decoding fails at 60, the header can only be read again after going back to 8.
  uint32_t start = buffer->ReadIndex();
  Status_t status = codec.Decode(*buffer, request);
  // Running out of memory says nothing about the request, so it is passed up before the branch
  // that would blame the client with a decoding fault.
  if (status == BadOutOfMemory) return status;
  if (status.IsBad()) {
    // A request whose header can be read is answered, and the channel goes on: a service
    // this server does not offer as such, any other body that does not decode (a field
    // out of its range among them) as undecodable.
    Status_t answer = status == BadServiceUnsupported ? Status_t(BadServiceUnsupported) : Status_t(BadDecodingError);
    ExpandedNodeId_t encodingId;
    RequestHeader_t header;
    // The three steps depend on their order: rewind, step over the encoding id, then read the
    // header that follows it. The && chain stops at the first failure, so a half-read header is
    // never used for an answer.
    if (buffer->ReadIndex(start).IsGood() && codec.Decode(*buffer, encodingId).IsGood() &&
        RequestHeader_t::Decode(*buffer, codec, header).IsGood()) {
      return SendResponse(answer, requestId, header);
    }
    // Nothing can be answered: the client is told in an Error, and the channel closes.
    // The decoder has reported what it could not read.
    return Status_t(BadDecodingError);
  }
  // The decoded request is all that is needed from here on. The pointer is the caller's own,
  // passed by reference, so it is empty after a successful decode but still set when decoding
  // failed.
  buffer.reset();
  // The casts match %lu, since uint32_t need not be an unsigned long on every platform.
  Trace(0, "Channel (ID %lu) received Request (StackRequest ID: %lu)", static_cast<unsigned long>(channelId_),
        static_cast<unsigned long>(requestId));
  if (!request.is_set()) return TRAVO_REPORT(kName, BadUnexpectedError);
  // The decoded body carries none of these values. They must be set before Route, which hands the
  // request to another actor, and the dispatchers read the request id back from here to address
  // their answers.
  request->GetRequestId() = requestId;
  request->GetSecureChannelId() = channelId_;
  request->GetSecurityPolicy() = securityPolicy_;
  request->GetSecurityMode() = securityMode_;
  request->GetPeerCertificate() = peerCertificate_;
  return Route(request);
}

// Looks up the dispatcher for the request's encoding id and runs it on this channel. The request
// must be set; it is left empty once a dispatcher has posted it.
Status_t SecureChannel_t::Route(IntrusivePtr_t<RequestMessage_t>& request)
{
  typedef Status_t (SecureChannel_t::*Dispatch_t)(IntrusivePtr_t<RequestMessage_t>&);
  // Each row must pair an encoding id with the event whose Request_t is the class of that id.
  // PostRequest casts on the strength of this pairing alone, so a mismatched row would compile and
  // then treat the request as the wrong type.
  struct Route_t {
    uint32_t encodingId;
    Dispatch_t dispatch;
  };
  // Every request the decoder knows, OpenSecureChannel apart: that one is only taken
  // in an OPN message.
  static const Route_t kRoutes[] = {
      {FindServersRequest_t::kEncodingId, &SecureChannel_t::DispatchToSessionOrDiscovery<FindServersRequestEvent_t>},
      {GetEndpointsRequest_t::kEncodingId, &SecureChannel_t::DispatchToSessionOrDiscovery<GetEndpointsRequestEvent_t>},
      {CreateSessionRequest_t::kEncodingId, &SecureChannel_t::DispatchToSessionDirector<CreateSessionEvent_t>},
      {ActivateSessionRequest_t::kEncodingId,
       &SecureChannel_t::DispatchToSessionOrSessionDirector<ActivateSessionEvent_t>},
      {CloseSessionRequest_t::kEncodingId, &SecureChannel_t::DispatchToSession<CloseSessionRequestEvent_t>},
      {CancelRequest_t::kEncodingId, &SecureChannel_t::DispatchToSession<CancelRequestEvent_t>},
      {BrowseRequest_t::kEncodingId, &SecureChannel_t::DispatchToSession<BrowseRequestEvent_t>},
      {BrowseNextRequest_t::kEncodingId, &SecureChannel_t::DispatchToSession<BrowseNextRequestEvent_t>},
      {TranslateBrowsePathsRequest_t::kEncodingId, &SecureChannel_t::DispatchToSession<TranslateBrowsePathsEvent_t>},
      {RegisterNodesRequest_t::kEncodingId, &SecureChannel_t::DispatchToSession<RegisterNodesEvent_t>},
      {UnregisterNodesRequest_t::kEncodingId, &SecureChannel_t::DispatchToSession<UnregisterNodesEvent_t>},
      {ReadRequest_t::kEncodingId, &SecureChannel_t::DispatchToSession<ReadEvent_t>},
      {WriteRequest_t::kEncodingId, &SecureChannel_t::DispatchToSession<WriteEvent_t>},
      {CallRequest_t::kEncodingId, &SecureChannel_t::DispatchToSession<CallRequestEvent_t>},
      {CreateMonitoredItemsRequest_t::kEncodingId,
       &SecureChannel_t::DispatchToSession<CreateMonitoredItemsRequestEvent_t>},
      {ModifyMonitoredItemsRequest_t::kEncodingId,
       &SecureChannel_t::DispatchToSession<ModifyMonitoredItemsRequestEvent_t>},
      {SetMonitoringModeRequest_t::kEncodingId, &SecureChannel_t::DispatchToSession<SetMonitoringModeRequestEvent_t>},
      {SetTriggeringRequest_t::kEncodingId, &SecureChannel_t::DispatchToSession<SetTriggeringRequestEvent_t>},
      {DeleteMonitoredItemsRequest_t::kEncodingId,
       &SecureChannel_t::DispatchToSession<DeleteMonitoredItemsRequestEvent_t>},
      {CreateSubscriptionRequest_t::kEncodingId, &SecureChannel_t::DispatchToSession<CreateSubscriptionRequestEvent_t>},
      {ModifySubscriptionRequest_t::kEncodingId, &SecureChannel_t::DispatchToSession<ModifySubscriptionRequestEvent_t>},
      {SetPublishingModeRequest_t::kEncodingId, &SecureChannel_t::DispatchToSession<SetPublishingModeRequestEvent_t>},
      {PublishRequest_t::kEncodingId, &SecureChannel_t::DispatchToSession<PublishRequestEvent_t>},
      {RepublishRequest_t::kEncodingId, &SecureChannel_t::DispatchToSession<RepublishRequestEvent_t>},
      {DeleteSubscriptionsRequest_t::kEncodingId,
       &SecureChannel_t::DispatchToSession<DeleteSubscriptionsRequestEvent_t>},
  };
  uint16_t namespaceIndex = 0;
  uint32_t encodingId = request->EncodingId(namespaceIndex);
  for (const Route_t& route : kRoutes) {
    if (route.encodingId == encodingId) return (this->*route.dispatch)(request);
  }
  // A request without a row ends here. An OpenSecureChannel sent as an ordinary message, for
  // example, is answered with BadServiceUnsupported.
  return SendResponse(BadServiceUnsupported, request->GetRequestId(), request->GetRequestHeader());
}

// The decoder made the request of E's request class for this encoding id, so the
// request is one.
template <typename E>
Status_t SecureChannel_t::PostRequest(IntrusivePtr_t<RequestMessage_t>& request, IActiveObject_t* target)
{
  // A Publish may wait for a notification for as long as the client keeps it out; the
  // session bounds how many it keeps, so it does not hold the connection's reading.
  const bool paced = !std::is_same<E, PublishRequestEvent_t>::value;
  // Beyond the bound of answers owed a request is refused, not taken: it would be held
  // past the bound, and settled at once, its connection read on.
  if (!answersOwed_.Reserve()) {
    // The request has not been detached yet, so its id and header can still be read for the fault,
    // and the target never hears of it.
    return SendResponse(BadResourceUnavailable, request->GetRequestId(), request->GetRequestHeader());
  }
  ScopedPtr_t<E> event(new (std::nothrow) E());
  if (!event.is_set()) return TRAVO_REPORT("travo::SecureChannel_t::PostRequest", BadOutOfMemory);
  // Read now because detach() below leaves request empty, while OweAnswer still needs the id.
  const uint32_t requestId = request->GetRequestId();
  // The target sends its response to this channel, and the reference in the event keeps the
  // channel alive until then.
  event->ReplyTo() = IntrusivePtr_t<IActiveObject_t>(this);
  // The request goes with the event: the channel keeps nothing of it.
  event->Request() =
      IntrusivePtr_t<typename E::Request_t>(static_cast<typename E::Request_t*>(request.detach()), false);
  // The event is complete before it is sent, since from here on it belongs to the target's queue.
  SendEvent(target, event);
  // Records which actor owes the answer to this request id; paced is false only for a Publish.
  OweAnswer(requestId, target, paced);
  return Status_t();
}

// For services that need an existing session. An unknown token is the client's mistake and is
// answered with a fault, whereas an unset request is reported as an internal error.
template <typename E>
Status_t SecureChannel_t::DispatchToSession(IntrusivePtr_t<RequestMessage_t>& request)
{
  if (!request.is_set()) return TRAVO_REPORT("travo::SecureChannel_t::DispatchToSession", BadUnexpectedError);
  // The local pointer holds a reference to the session while PostRequest works with the bare
  // pointer.
  IntrusivePtr_t<IActiveObject_t> session = FindSession(request->GetRequestHeader().AuthenticationToken().get());
  if (!session.is_set()) {
    return SendResponse(BadSessionIdInvalid, request->GetRequestId(), request->GetRequestHeader());
  }
  return PostRequest<E>(request, session.get());
}

// For FindServers and GetEndpoints, which a client may call before it has a session. A token that
// matches no session is therefore no error, and the discovery director takes the request.
template <typename E>
Status_t SecureChannel_t::DispatchToSessionOrDiscovery(IntrusivePtr_t<RequestMessage_t>& request)
{
  IntrusivePtr_t<IActiveObject_t> target = FindSession(request->GetRequestHeader().AuthenticationToken().get());
  // config_ is used without a test here and in the dispatchers below, because ProcessRequest
  // refuses an unset configuration before it routes.
  if (!target.is_set()) target = config_->GetDiscoveryServiceDirector();
  if (!target.is_set()) {
    return TRAVO_REPORT("travo::SecureChannel_t::DispatchToSessionOrDiscovery", BadUnexpectedError);
  }
  return PostRequest<E>(request, target.get());
}

// For CreateSession: there is no session to find yet, so the token in the header is not looked at.
template <typename E>
Status_t SecureChannel_t::DispatchToSessionDirector(IntrusivePtr_t<RequestMessage_t>& request)
{
  IntrusivePtr_t<IActiveObject_t> director = config_->GetSessionDirector();
  if (!director.is_set()) return TRAVO_REPORT("travo::SecureChannel_t::DispatchToSessionDirector", BadUnexpectedError);
  return PostRequest<E>(request, director.get());
}

// For ActivateSession, which OPC UA also allows for a session created over a different channel. A
// token that FindSession does not resolve goes to the session director instead of being refused
// with BadSessionIdInvalid as in DispatchToSession.
template <typename E>
Status_t SecureChannel_t::DispatchToSessionOrSessionDirector(IntrusivePtr_t<RequestMessage_t>& request)
{
  IntrusivePtr_t<IActiveObject_t> target = FindSession(request->GetRequestHeader().AuthenticationToken().get());
  if (!target.is_set()) target = config_->GetSessionDirector();
  if (!target.is_set()) {
    return TRAVO_REPORT("travo::SecureChannel_t::DispatchToSessionOrSessionDirector", BadUnexpectedError);
  }
  return PostRequest<E>(request, target.get());
}

// Answers a request with a ServiceFault carrying the given status. The fault goes through the
// channel's own queue as a ResponseEvent_t, as the answer to an opening does, so a Good result
// means queued, not yet sent. Of the header only the request handle is used, so a header decoded
// from an otherwise unreadable request is enough.
Status_t SecureChannel_t::SendResponse(Status_t status, uint32_t requestId, const RequestHeader_t& header)
{
  static const char* const kName = "travo::SecureChannel_t::SendResponse";
  IntrusivePtr_t<ServiceFault_t> fault(new (std::nothrow) SafeRefCount_t<ServiceFault_t>(), true);
  if (!fault.is_set()) return TRAVO_REPORT(kName, BadOutOfMemory);
  fault->GetRequestId() = requestId;
  fault->GetResponseHeader().GetTimestamp() = ServerConfiguration_t::Now();
  // The client's own handle is returned unchanged so that it can match the fault to its call.
  fault->GetResponseHeader().GetRequestHandle() = header.RequestHandle();
  ScopedPtr_t<ResponseEvent_t> event(new (std::nothrow) ResponseEvent_t());
  // Both allocations come before OweAnswer, so running out of memory leaves no answer recorded as
  // owed that nobody would send.
  if (!event.is_set()) return TRAVO_REPORT(kName, BadOutOfMemory);
  fault->GetResponseHeader().GetServiceResult() = status;
  // The event takes its own reference to the fault, which outlives the local pointer released on
  // return.
  event->GetResponse() = IntrusivePtr_t<ResponseMessage_t>(fault.get());
  // Here the channel itself owes the answer. This comes before SendEvent because the event has to
  // carry what OweAnswer returns.
  event->SetOwed(OweAnswer(requestId, this, true));
  SendEvent(this, event);
  return Status_t();
}

}  // namespace travo
