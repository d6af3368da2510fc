#include "session/session_director.h"

#include <new>

#include "addressspace/i_address_space.h"
#include "addressspace/i_method_node.h"
#include "core/actor_start_guard.h"
#include "core/server_configuration.h"
#include "platform/clock.h"
#include "runtime/safe_ref_count.h"
#include "runtime/trace.h"
#include "services/response_event.h"
#include "session/activate_session_event.h"
#include "session/complete_method_call.h"
#include "session/create_session_event.h"
#include "session/displace_session_event.h"
#include "session/get_monitored_items_event.h"
#include "session/session_activated_event.h"
#include "session/session_closed_event.h"
#include "session/session_created_event.h"
#include "session/session_director_method_handler.h"
#include "types/date_time.h"
#include "types/node_id_guid.h"
#include "types/node_id_numeric.h"
#include "types/service_fault.h"
#include "types/session_messages.h"

namespace travo {

// The director's one state: it takes the four events it serves as they come.
class SessionDirector_t::StateMachine_t::Initial_t : public State_t<SessionDirector_t::StateMachine_t> {
public:
  explicit Initial_t(StateMachine_t* machine) : State_t(machine) {}

  Status_t OnCreateSessionRequest(CreateSessionEvent_t& event) override
  {
    SessionDirector_t* director = Machine()->Director();
    if (director == nullptr) return TRAVO_REPORT("travo::SessionDirector_t::HandleCreateSession", BadUnexpectedError);
    return director->HandleCreateSession(event);
  }
  Status_t OnActivateSessionRequest(ActivateSessionEvent_t& event) override
  {
    SessionDirector_t* director = Machine()->Director();
    if (director == nullptr) return TRAVO_REPORT("travo::SessionDirector_t::HandleActivateSession", BadUnexpectedError);
    return director->HandleActivateSession(event);
  }
  Status_t OnGetMonitoredItems(GetMonitoredItemsEvent_t& event) override
  {
    SessionDirector_t* director = Machine()->Director();
    if (director == nullptr) return TRAVO_REPORT("travo::SessionDirector_t::HandleGetMonitoredItems", BadUnexpectedError);
    return director->HandleGetMonitoredItems(event);
  }
  Status_t OnRemoveSessionFromChannel(SessionClosedEvent_t& event) override
  {
    SessionDirector_t* director = Machine()->Director();
    if (director == nullptr) return TRAVO_REPORT("travo::SessionDirector_t::HandleSessionClosed", BadUnexpectedError);
    return director->HandleSessionClosed(event);
  }
  Status_t OnActivateSessionResult(SessionActivatedEvent_t& event) override
  {
    SessionDirector_t* director = Machine()->Director();
    if (director == nullptr) {
      return TRAVO_REPORT("travo::SessionDirector_t::HandleSessionActivated", BadUnexpectedError);
    }
    return director->HandleSessionActivated(event);
  }
};

Status_t SessionDirector_t::StateMachine_t::Initialise()
{
  return EnterInitialState<Initial_t>("travo::SessionDirector_t::StateMachine_t::Initialise");
}

SessionDirector_t::SessionDirector_t() : tickSource_(&PlatformGetTickCount) {}

SessionDirector_t::~SessionDirector_t()
{
  if (methodHandler_.is_set()) methodHandler_->Detach();
}

Status_t SessionDirector_t::Initialise(IntrusivePtr_t<ServerConfiguration_t> configuration)
{
  ActorStartGuard_t start(this);
  Status_t status = Actor_t::Initialise(IntrusivePtr_t<IActorRegistry_t>(configuration));
  if (status.IsBad()) return status;
  configuration_ = configuration;
  machine_.SetDirector(this);
  status = machine_.Initialise();
  if (status.IsBad()) return status;

  IntrusivePtr_t<IAddressSpace_t> addressSpace = configuration_->GetAddressSpace();
  if (!addressSpace.is_set()) return TRAVO_REPORT("travo::SessionDirector_t::Initialise", BadUnexpectedError);
  NodeIdNumeric_t methodId(0, kGetMonitoredItemsMethodId);
  Status_t found;
  IntrusivePtr_t<IMethodNode_t> method = addressSpace->FindMethodNode(methodId, found);
  // Without the standard nodes there is no Server object to serve.
  if (found.IsBad() || !method.is_set()) {
    return TRAVO_REPORT("travo::SessionDirector_t::Initialise", BadUnexpectedError);
  }
  IntrusivePtr_t<SessionDirectorMethodHandler_t> handler(new (std::nothrow)
                                                             SafeRefCount_t<SessionDirectorMethodHandler_t>());
  if (!handler.is_set()) return TRAVO_REPORT("travo::SessionDirector_t::Initialise", BadOutOfMemory);
  status = handler->Initialise(this);
  if (status.IsBad()) return status;
  methodHandler_ = handler;
  return method->SetMethodHandler(IntrusivePtr_t<INodeMethodHandler_t>(handler));
}

Status_t SessionDirector_t::ProcessEvent(EventQueueItem_t& event) { return machine_.ProcessEvent(event); }

void SessionDirector_t::Terminate()
{
  if (methodHandler_.is_set()) methodHandler_->Detach();
  sessions_.ResetCurrent();
  while (sessions_.Count() > 0) {
    IntrusivePtr_t<SessionEntry_t> entry = sessions_.GetFirst();
    sessions_.DeleteFirst();
    if (entry.is_set() && entry->session.is_set()) entry->session->Terminate();
  }
  Stop();
}

namespace {

// A GUID NodeId whose 16 bytes come from the kernel's generator (Guid_t::Generate): the
// form of both session identifiers. The authentication token authorises whoever shows
// it, and under security policy None nothing else does, so it must be as hard to guess
// as the session id is.
Status_t NewRandomNodeId(uint16_t namespaceIndex, IntrusivePtr_t<NodeIdGuid_t>& made)
{
  made = new (std::nothrow) SafeRefCount_t<NodeIdGuid_t>();
  if (!made.is_set()) return TRAVO_REPORT("travo::SessionDirector_t::HandleCreateSession", BadOutOfMemory);
  made->NamespaceIndex() = namespaceIndex;
  return made->Identifier().Generate();
}

}  // namespace

Status_t SessionDirector_t::HandleCreateSession(CreateSessionEvent_t& event) { return HandleCreateSession(event, Now()); }

Status_t SessionDirector_t::HandleCreateSession(CreateSessionEvent_t& event, uint64_t since)
{
  if (!configuration_.is_set()) return TRAVO_REPORT("travo::SessionDirector_t::HandleCreateSession", BadUnexpectedError);
  // The channel's session never activated gives way to its next one, whatever the limit:
  // one channel, however fast it asks, holds one such place. While that session gives way
  // to one request of its channel, the channel's next ones are refused: made sessions of
  // their own, requests sent back to back would hold a place each.
  if (event.ReplyTo().is_set()) {
    bool ownPlaceTaken = false;
    sessions_.ResetCurrent();
    for (IntrusivePtr_t<SessionEntry_t> entry = sessions_.GetNext(); entry.is_set(); entry = sessions_.GetNext()) {
      if (entry->activated || entry->channel.get() != event.ReplyTo().get()) continue;
      if (!entry->waiting.is_set()) return AskToGiveWay(*entry, event, true);
      ownPlaceTaken = ownPlaceTaken || entry->replacing;
    }
    if (ownPlaceTaken) {
      if (!event.Request().is_set()) {
        return TRAVO_REPORT("travo::SessionDirector_t::HandleCreateSession", BadUnexpectedError);
      }
      return SendResponse(BadTooManySessions, *event.Request(), event.ReplyTo().get());
    }
  }
  if (sessions_.Count() >= configuration_->GetMaxSessions()) {
    if (!event.Request().is_set() || !event.ReplyTo().is_set()) {
      return TRAVO_REPORT("travo::SessionDirector_t::HandleCreateSession", BadUnexpectedError);
    }
    Status_t displacing;
    if (Displace(event, displacing)) return displacing;
    return SendResponse(BadTooManySessions, *event.Request(), event.ReplyTo().get());
  }

  IntrusivePtr_t<Session_t> session(new (std::nothrow) SafeRefCount_t<Session_t>());
  if (!session.is_set()) return TRAVO_REPORT("travo::SessionDirector_t::HandleCreateSession", BadOutOfMemory);
  IntrusivePtr_t<NodeIdGuid_t> sessionId;
  Status_t status = NewRandomNodeId(1, sessionId);
  if (status.IsBad()) return status;
  IntrusivePtr_t<NodeIdGuid_t> token;
  status = NewRandomNodeId(0, token);
  if (status.IsBad()) return status;

  session->SetSubscriptionFactory(subscriptionFactory_);
  status = session->Initialise(configuration_, event.ReplyTo(), IntrusivePtr_t<const NodeId_t>(sessionId),
                               IntrusivePtr_t<const NodeId_t>(token));
  if (status.IsBad()) return status;

  // Everything the director sends is made before the session is recorded: a session
  // either is recorded, announced and handed its request, or it is gone.
  IntrusivePtr_t<SessionEntry_t> entry(new (std::nothrow) SafeRefCount_t<SessionEntry_t>());
  ScopedPtr_t<SessionCreatedEvent_t> created(new (std::nothrow) SessionCreatedEvent_t());
  ScopedPtr_t<CreateSessionEvent_t> forwarded(new (std::nothrow) CreateSessionEvent_t());
  if (!entry.is_set() || !created.is_set() || !forwarded.is_set()) {
    session->Discard();
    return TRAVO_REPORT("travo::SessionDirector_t::HandleCreateSession", BadOutOfMemory);
  }
  entry->session = session;
  entry->authenticationToken = IntrusivePtr_t<const NodeId_t>(token);
  entry->sessionId = IntrusivePtr_t<const NodeId_t>(sessionId);
  entry->channel = event.ReplyTo();
  entry->since = since;
  status = sessions_.AddToTail(entry);
  if (status.IsBad()) {
    session->Discard();
    return status;
  }
  created->Session() = IntrusivePtr_t<IActiveObject_t>(session);
  created->AuthenticationToken() = entry->authenticationToken;
  created->SessionId() = entry->sessionId;
  SendEvent(event.ReplyTo().get(), created);
  forwarded->CopyPayloadFrom(event);
  SendEvent(session.get(), forwarded);
  return Status_t();
}

Status_t SessionDirector_t::HandleActivateSession(ActivateSessionEvent_t& event)
{
  Trace(0, "SessionDirector received ActivateSession");
  if (!event.Request().is_set() || !event.ReplyTo().is_set()) {
    return TRAVO_REPORT("travo::SessionDirector_t::HandleActivateSession", BadUnexpectedError);
  }
  const ActivateSessionRequest_t& request = *event.Request();
  // A client that names no session is told so, as for any request without one.
  const IntrusivePtr_t<NodeId_t>& named = request.GetRequestHeader().AuthenticationToken();
  if (!named.is_set() || named->IsNull()) return SendResponse(BadSessionIdInvalid, request, event.ReplyTo().get());

  IntrusivePtr_t<SessionEntry_t> entry = FindSessionByToken(*named);
  if (entry.is_set()) {
    // The channel hears of the session from the session itself, once the activation has
    // passed every check: refused attempts from strangers must not mark their channels
    // as carrying a session, or they could never be evicted.
    Trace(0, "SessionDirector found session. sending ActivateSessionRequest to session");
    ScopedPtr_t<ActivateSessionEvent_t> forwarded(new (std::nothrow) ActivateSessionEvent_t());
    if (!forwarded.is_set()) return TRAVO_REPORT("travo::SessionDirector_t::HandleActivateSession", BadOutOfMemory);
    forwarded->CopyPayloadFrom(event);
    SendEvent(entry->session.get(), forwarded);
    return Status_t();
  }

  // No living session has the token: the client learns that its session is gone.
  IntrusivePtr_t<ActivateSessionResponse_t> response(new (std::nothrow) SafeRefCount_t<ActivateSessionResponse_t>());
  if (!response.is_set()) return TRAVO_REPORT("travo::SessionDirector_t::HandleActivateSession", BadOutOfMemory);
  response->GetRequestId() = request.GetRequestId();
  ResponseHeader_t& header = response->GetResponseHeader();
  header.GetTimestamp() = ServerConfiguration_t::Now();
  header.GetRequestHandle() = request.GetRequestHeader().RequestHandle().Value();
  header.GetServiceResult() = Status_t(BadSessionClosed);
  ScopedPtr_t<ResponseEvent_t> answer(new (std::nothrow) ResponseEvent_t());
  if (!answer.is_set()) return TRAVO_REPORT("travo::SessionDirector_t::HandleActivateSession", BadOutOfMemory);
  answer->GetResponse() = response;
  SendEvent(event.ReplyTo().get(), answer);
  return Status_t();
}

Status_t SessionDirector_t::HandleGetMonitoredItems(GetMonitoredItemsEvent_t& event)
{
  if (!event.Completion().is_set()) {
    return TRAVO_REPORT("travo::SessionDirector_t::HandleGetMonitoredItems", BadUnexpectedError);
  }
  // A call that names no subscription is still completed, so that the caller does not
  // wait for ever.
  if (event.SubscriptionId() == 0) {
    return CompleteMethodCall(event, BadSubscriptionIdInvalid, "travo::SessionDirector_t::HandleGetMonitoredItems");
  }
  IntrusivePtr_t<SessionEntry_t> entry;
  if (event.SessionId().is_set()) entry = FindSessionById(*event.SessionId());
  if (!entry.is_set()) {
    return CompleteMethodCall(event, BadSessionIdInvalid, "travo::SessionDirector_t::HandleGetMonitoredItems");
  }
  ScopedPtr_t<GetMonitoredItemsEvent_t> forwarded(new (std::nothrow) GetMonitoredItemsEvent_t());
  if (!forwarded.is_set()) return TRAVO_REPORT("travo::SessionDirector_t::HandleGetMonitoredItems", BadOutOfMemory);
  forwarded->CopyFrom(event);
  SendEvent(entry->session.get(), forwarded);
  return Status_t();
}

bool SessionDirector_t::Displace(CreateSessionEvent_t& event, Status_t& status)
{
  // Sessions that were never activated hold their places only until the activation
  // deadline; without giving way, a stranger who keeps creating them would hold every
  // place for good. Activated sessions belong to clients at work and keep theirs, and a
  // session within its grace belongs to a client whose ActivateSession is on the way.
  const uint64_t now = Now();
  sessions_.ResetCurrent();
  IntrusivePtr_t<SessionEntry_t> oldest;
  for (IntrusivePtr_t<SessionEntry_t> entry = sessions_.GetNext(); entry.is_set(); entry = sessions_.GetNext()) {
    if (entry->activated || entry->waiting.is_set()) continue;
    if (now < entry->since || now - entry->since < kGraceMilliseconds) continue;
    if (!oldest.is_set() || entry->since < oldest->since) oldest = entry;
  }
  if (!oldest.is_set()) return false;
  status = AskToGiveWay(*oldest, event, false);
  return true;
}

// The session decides, since only it knows whether it has been activated meanwhile; the
// request waits in its record until it has.
Status_t SessionDirector_t::AskToGiveWay(SessionEntry_t& entry, CreateSessionEvent_t& event, bool replacing)
{
  ScopedPtr_t<DisplaceSessionEvent_t> displace(new (std::nothrow) DisplaceSessionEvent_t());
  ScopedPtr_t<CreateSessionEvent_t> waiting(new (std::nothrow) CreateSessionEvent_t());
  if (!displace.is_set() || !waiting.is_set()) {
    return TRAVO_REPORT("travo::SessionDirector_t::HandleCreateSession", BadOutOfMemory);
  }
  waiting->CopyPayloadFrom(event);
  entry.waiting.swap(waiting);
  entry.replacing = replacing;
  SendEvent(entry.session.get(), displace);
  return Status_t();
}

Status_t SessionDirector_t::HandleSessionClosed(SessionClosedEvent_t& event)
{
  if (!event.SessionId().is_set()) return Status_t();
  ScopedPtr_t<CreateSessionEvent_t> waiting;
  uint64_t since = 0;
  RemoveSession(*event.SessionId(), waiting, since);
  return waiting.is_set() ? HandleCreateSession(*waiting, since) : Status_t();
}

Status_t SessionDirector_t::HandleSessionActivated(SessionActivatedEvent_t& event)
{
  if (!event.SessionId().is_set()) {
    return TRAVO_REPORT("travo::SessionDirector_t::HandleSessionActivated", BadUnexpectedError);
  }
  IntrusivePtr_t<SessionEntry_t> entry = FindSessionById(*event.SessionId());
  // Closed already: its notice of closing follows, or has been served.
  if (!entry.is_set()) return Status_t();
  entry->activated = true;
  // Only a session never activated is its channel's: the channel may go now.
  entry->channel.reset();
  // It was asked to give way too late: the request looks for another place.
  ScopedPtr_t<CreateSessionEvent_t> waiting;
  waiting.swap(entry->waiting);
  return waiting.is_set() ? HandleCreateSession(*waiting) : Status_t();
}

Status_t SessionDirector_t::SendResponse(Status_t status, const RequestMessage_t& request, IActiveObject_t* channel)
{
  IntrusivePtr_t<ServiceFault_t> fault(new (std::nothrow) SafeRefCount_t<ServiceFault_t>());
  if (!fault.is_set()) return TRAVO_REPORT("travo::SessionDirector_t::SendResponse", BadOutOfMemory);
  if (!configuration_.is_set()) return TRAVO_REPORT("travo::SessionDirector_t::SendResponse", BadUnexpectedError);
  fault->GetRequestId() = request.GetRequestId();
  ResponseHeader_t& header = fault->GetResponseHeader();
  header.GetTimestamp() = ServerConfiguration_t::Now();
  header.GetRequestHandle() = request.GetRequestHeader().RequestHandle().Value();
  header.GetServiceResult() = status;
  ScopedPtr_t<ResponseEvent_t> answer(new (std::nothrow) ResponseEvent_t());
  if (!answer.is_set()) return TRAVO_REPORT("travo::SessionDirector_t::SendResponse", BadOutOfMemory);
  answer->GetResponse() = fault;
  SendEvent(channel, answer);
  return Status_t();
}

IntrusivePtr_t<SessionDirector_t::SessionEntry_t> SessionDirector_t::FindSessionByToken(const NodeId_t& token)
{
  sessions_.ResetCurrent();
  for (IntrusivePtr_t<SessionEntry_t> entry = sessions_.GetNext(); entry.is_set(); entry = sessions_.GetNext()) {
    if (entry->authenticationToken.is_set() && *entry->authenticationToken == token) return entry;
  }
  return IntrusivePtr_t<SessionEntry_t>();
}

IntrusivePtr_t<SessionDirector_t::SessionEntry_t> SessionDirector_t::FindSessionById(const NodeId_t& sessionId)
{
  sessions_.ResetCurrent();
  for (IntrusivePtr_t<SessionEntry_t> entry = sessions_.GetNext(); entry.is_set(); entry = sessions_.GetNext()) {
    if (entry->sessionId.is_set() && *entry->sessionId == sessionId) return entry;
  }
  return IntrusivePtr_t<SessionEntry_t>();
}

void SessionDirector_t::RemoveSession(const NodeId_t& sessionId, ScopedPtr_t<CreateSessionEvent_t>& waiting,
                                      uint64_t& since)
{
  sessions_.ResetCurrent();
  for (IntrusivePtr_t<SessionEntry_t> entry = sessions_.GetNext(); entry.is_set(); entry = sessions_.GetNext()) {
    if (entry->sessionId.is_set() && *entry->sessionId == sessionId) {
      waiting.swap(entry->waiting);
      // A request from the same channel takes the place with its age; another's is new.
      since = entry->replacing ? entry->since : Now();
      sessions_.DeleteCurrent();
      return;
    }
  }
}

}  // namespace travo
