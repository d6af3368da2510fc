/*
 * Runs one secure channel as an actor: its state machine moves between awaiting the first opening,
 * open and closed, and each state hands its events to a method of the channel, which does the
 * work. Received messages are counted in the outgoing stream and settled either at once or when
 * their answer has been sent. Answers may be held in the stream and are flushed when no event
 * waits, before a change of stream and on closing. The stream can change while the channel lives,
 * so owed answers are recorded with a stream number. One timer serves first as handshake deadline
 * and then as channel lifetime.
 */
#include "transport/secure_channel.h"

#include <new>

#include "core/actor_start_guard.h"
#include "core/server_configuration.h"
#include "core/transition.h"
#include "platform/random.h"
#include "runtime/safe_ref_count.h"
#include "runtime/scoped_lock.h"
#include "runtime/scoped_ptr.h"
#include "runtime/trace.h"
#include "runtime/trace_listened.h"
#include "services/response_event.h"
#include "session/session_activated_event.h"
#include "session/session_closed_event.h"
#include "session/session_created_event.h"
#include "transport/channel_closed_event.h"
#include "transport/channel_send_event.h"
#include "transport/close_channel_event.h"
#include "transport/close_connection_event.h"
#include "transport/connection_terminated_event.h"
#include "transport/handshake_deadline.h"
#include "transport/message_received_event.h"
#include "transport/open_channel_event.h"
#include "transport/session_assigned_event.h"
#include "transport/session_removed_event.h"
#include "types/node_id_guid.h"

namespace travo {

namespace {
typedef SecureChannel_t::StateMachine_t Machine_t;
}  // namespace

// Every handler needs the channel behind its machine; a machine without one is a
// programming error reported as BadUnexpectedError.
#define TRAVO_CHANNEL_OR_FAIL(name)                      \
  SecureChannel_t* channel = Machine()->channel;        \
  if (channel == nullptr) return TRAVO_REPORT(name, BadUnexpectedError)

// Before the first opening the channel handles a message, a close request, the deadline and the
// loss of its connection. The last three end in Closed, as there is nothing yet for a client to
// come back to.
class SecureChannel_t::StateMachine_t::AwaitingOpen_t : public State_t<Machine_t> {
public:
  explicit AwaitingOpen_t(Machine_t* machine) : State_t(machine) {}

  Status_t Enter() override
  {
    TRAVO_CHANNEL_OR_FAIL("travo::SecureChannel_t::StateMachine_t::AwaitingOpen_t::Enter");
    return channel->EnterAwaitingOpen();
  }

  Status_t OnMessageChunk(MessageReceivedEvent_t& event) override
  {
    TRAVO_CHANNEL_OR_FAIL("travo::SecureChannel_t::StateMachine_t::AwaitingOpen_t::OnMessageChunk");
    // False sends the chunk to ProcessFirstMessage and leaves the timer alone, so a client cannot
    // stretch the handshake deadline by sending more.
    return channel->HandleMessage(event.Buffer(), false);
  }

  // The director has dropped its record of the channel to make room: nothing would
  // ever close it afterwards.
  Status_t OnCloseChannel(CloseChannelEvent_t&) override
  {
    TRAVO_CHANNEL_OR_FAIL("travo::SecureChannel_t::StateMachine_t::AwaitingOpen_t::OnCloseChannel");
    return channel->HandleCloseChannel();
  }

  // The handshake deadline has passed.
  Status_t OnTimeout(ConnectionTimeoutEvent_t&) override
  {
    TRAVO_CHANNEL_OR_FAIL("travo::SecureChannel_t::StateMachine_t::AwaitingOpen_t::OnTimeout");
    return channel->GoToClosed();
  }

  Status_t OnConnectionTerminated(ConnectionTerminatedEvent_t& event) override
  {
    TRAVO_CHANNEL_OR_FAIL("travo::SecureChannel_t::StateMachine_t::AwaitingOpen_t::OnConnectionTerminated");
    return channel->HandleConnectionTerminated(event.Connection(), false);
  }
};

// Entered on the first opening and again on a renewal. Session results, responses and reconnects
// are handled in this state; the other two do not override those handlers.
class SecureChannel_t::StateMachine_t::Open_t : public State_t<Machine_t> {
public:
  explicit Open_t(Machine_t* machine) : State_t(machine) {}

  Status_t Enter() override
  {
    TRAVO_CHANNEL_OR_FAIL("travo::SecureChannel_t::StateMachine_t::Open_t::Enter");
    return channel->EnterOpen();
  }

  Status_t OnMessageChunk(MessageReceivedEvent_t& event) override
  {
    TRAVO_CHANNEL_OR_FAIL("travo::SecureChannel_t::StateMachine_t::Open_t::OnMessageChunk");
    return channel->HandleMessage(event.Buffer(), true);
  }

  // The client reconnects the channel from a new TCP connection with the message the
  // event carries. The old connection is told nothing.
  Status_t OnOpenChannel(OpenChannelEvent_t& event) override
  {
    TRAVO_CHANNEL_OR_FAIL("travo::SecureChannel_t::StateMachine_t::Open_t::OnOpenChannel");
    return channel->HandleReconnect(event.Connection(), event.Buffer(), event.Limits(), event.Stream());
  }

  Status_t OnConnectionTerminated(ConnectionTerminatedEvent_t& event) override
  {
    TRAVO_CHANNEL_OR_FAIL("travo::SecureChannel_t::StateMachine_t::Open_t::OnConnectionTerminated");
    // True keeps the channel, its sessions and its tokens without a connection. The timer keeps
    // running, so OnTimeout still closes the channel when it elapses.
    return channel->HandleConnectionTerminated(event.Connection(), true);
  }

  Status_t OnCreateSessionResult(SessionCreatedEvent_t& event) override
  {
    TRAVO_CHANNEL_OR_FAIL("travo::SecureChannel_t::StateMachine_t::Open_t::OnCreateSessionResult");
    // Creation and activation end in the same method: either way the channel must be able to find
    // the session by its authentication token.
    return channel->HandleSessionRecorded(event.Session(), event.AuthenticationToken(), event.SessionId());
  }

  Status_t OnActivateSessionResult(SessionActivatedEvent_t& event) override
  {
    TRAVO_CHANNEL_OR_FAIL("travo::SecureChannel_t::StateMachine_t::Open_t::OnActivateSessionResult");
    return channel->HandleSessionRecorded(event.Session(), event.AuthenticationToken(), event.SessionId());
  }

  Status_t OnRemoveSessionFromChannel(SessionClosedEvent_t& event) override
  {
    TRAVO_CHANNEL_OR_FAIL("travo::SecureChannel_t::StateMachine_t::Open_t::OnRemoveSessionFromChannel");
    return channel->HandleSessionClosed(event.Session(), event.AuthenticationToken(), event.SessionId());
  }

  Status_t OnSendResponse(ResponseEvent_t& event) override
  {
    TRAVO_CHANNEL_OR_FAIL("travo::SecureChannel_t::StateMachine_t::Open_t::OnSendResponse");
    return channel->HandleResponse(event);
  }

  Status_t OnTimeout(ConnectionTimeoutEvent_t&) override
  {
    TRAVO_CHANNEL_OR_FAIL("travo::SecureChannel_t::StateMachine_t::Open_t::OnTimeout");
    // The timer restarts on each message and response handled while open, so it elapses only after
    // a full lifetime without either.
    return channel->GoToClosed();
  }

  Status_t OnCloseChannel(CloseChannelEvent_t&) override
  {
    TRAVO_CHANNEL_OR_FAIL("travo::SecureChannel_t::StateMachine_t::Open_t::OnCloseChannel");
    return channel->HandleCloseChannel();
  }
};

// Final state: it only has an Enter, which releases everything. An event that arrives late gets
// the default handling of State_t and does not reach the channel's Handle methods.
class SecureChannel_t::StateMachine_t::Closed_t : public State_t<Machine_t> {
public:
  explicit Closed_t(Machine_t* machine) : State_t(machine) {}

  Status_t Enter() override
  {
    TRAVO_CHANNEL_OR_FAIL("travo::SecureChannel_t::StateMachine_t::Closed_t::Enter");
    return channel->EnterClosed();
  }
};

Status_t SecureChannel_t::StateMachine_t::Initialise()
{
  return EnterInitialState<AwaitingOpen_t>("travo::SecureChannel_t::StateMachine_t::Initialise");
}

SecureChannel_t::TokenLifetimeTimer_t::TokenLifetimeTimer_t() : tokenId(0), expired_(false) {}

Status_t SecureChannel_t::TokenLifetimeTimer_t::Start(const IntrusivePtr_t<ITimerProvider_t>& provider,
                                                      uint32_t milliseconds)
{
  // Kept beyond this call because StopTimer needs the same provider to delete the timer.
  provider_ = provider;
  if (!provider_.is_set()) {
    return TRAVO_REPORT("travo::SecureChannel_t::TokenLifetimeTimer_t::Start", BadUnexpectedError);
  }
  return provider_->CreateOneShotTimer(milliseconds, IntrusivePtr_t<ICallbackTimerElapsed_t>(this), timer_);
}

Status_t SecureChannel_t::TokenLifetimeTimer_t::TimerElapsed()
{
  // Only raises a flag and touches nothing of the channel, which learns of the expiry by asking
  // IsExpired. The release here pairs with the acquire there, so the two may run on different
  // threads without a lock.
  expired_.store(true, std::memory_order_release);
  return Status_t();
}

bool SecureChannel_t::TokenLifetimeTimer_t::IsExpired() { return expired_.load(std::memory_order_acquire); }

// Both pointers are cleared, so a second call does nothing. The expired flag is left as it is: a
// token that had expired still says so after its timer is stopped.
void SecureChannel_t::TokenLifetimeTimer_t::StopTimer()
{
  if (provider_.is_set() && timer_.is_set()) provider_->DeleteTimer(*timer_);
  provider_.reset();
  timer_.reset();
}

// The first token id is random but not 0: a draw of 0 is thrown away and repeated. The counted_
// flag starts false, so the configuration's channel count is not lowered for a channel that never
// raised it.
SecureChannel_t::SecureChannel_t()
  : answersHeld_(false),
    securityPolicy_(0),
    securityMode_(0),
    channelId_(0),
    nextTokenId_(0),
    lastReceivedSequenceNumber_(0),
    streamNumber_(0),
    messageAnswerOwed_(false),
    nextSequenceNumber_(0),
    revisedLifetime_(0),
    lifetimeTimerSet_(false),
    counted_(false)
{
  while (nextTokenId_ == 0) nextTokenId_ = static_cast<uint32_t>(PlatformRandom());
}

SecureChannel_t::~SecureChannel_t() {}

// This form carries no connection, channel id, limits or stream, without which a channel cannot
// work, so it refuses whatever it is given.
Status_t SecureChannel_t::Initialise(IntrusivePtr_t<IActorRegistry_t>)
{
  return TRAVO_REPORT("travo::SecureChannel_t::Initialise", BadInvalidArgument);
}

Status_t SecureChannel_t::Initialise(const IntrusivePtr_t<ServerConfiguration_t>& configuration,
                                     const IntrusivePtr_t<IActiveObject_t>& connection, uint32_t channelId,
                                     const PeerLimits_t& limits, const IntrusivePtr_t<OutgoingStream_t>& stream)
{
  ActorStartGuard_t guard(this);
  config_ = configuration;
  Status_t status = Actor_t::Initialise(IntrusivePtr_t<IActorRegistry_t>(configuration.get()));
  // Nothing has been counted or stored beyond the configuration yet, so this failure needs none of
  // the undoing below.
  if (status.IsBad()) return status;
  config_->IncrementSecureChannelCount();
  // Remembers that this channel raised the count, so that it lowers it once, either in the failure
  // branch below or in EnterClosed.
  counted_ = true;
  connection_ = connection;
  stream_ = stream;
  channelId_ = channelId;
  peerLimits_ = limits;
  timer_ = IntrusivePtr_t<TimerEventAdapter_t<ConnectionTimeoutEvent_t>>(
      new (std::nothrow) SafeRefCount_t<TimerEventAdapter_t<ConnectionTimeoutEvent_t>>(), true);
  if (!timer_.is_set()) status = TRAVO_REPORT("travo::SecureChannel_t::Initialise", BadOutOfMemory);
  if (status.IsGood()) {
    // Must be set before the machine starts: entering the first state calls back into the channel
    // through this pointer and fails with BadUnexpectedError while it is null.
    machine_.channel = this;
    status = machine_.Initialise();
  }
  // Undone by hand and not through the Closed state, so no event is posted to the connection or
  // the director; the returned status alone tells the caller.
  if (status.IsBad()) {
    // The director drops a channel it could not initialise: it must not stay counted.
    config_->DecrementSecureChannelCount();
    counted_ = false;
    connection_.reset();
    stream_.reset();
    if (timer_.is_set()) timer_->Stop();
    timer_.reset();
    Stop();
  }
  return status;
}

// Puts off the flush while more events wait, so that answers made in a row share a socket write.
// With three responses queued and held, the first two return early and the third, finding no event
// behind it, flushes them all.
Status_t SecureChannel_t::ProcessEvent(EventQueueItem_t& event)
{
  Status_t status = machine_.ProcessEvent(event);
  if (!answersHeld_ || EventsWaiting()) return status;
  Status_t flushed = FlushAnswers();
  // The event's own failure wins; a flush failure is reported only when the event itself went
  // well.
  return status.IsBad() ? status : flushed;
}

Status_t SecureChannel_t::FlushAnswers()
{
  if (!answersHeld_) return Status_t();
  // Cleared before the stream is looked at: without a stream there is nothing left to send, and
  // the flag would otherwise ask for a flush after each later event.
  answersHeld_ = false;
  if (!stream_.is_set()) return Status_t();
  return stream_->Flush();
}

// Lets go of everything without the events EnterClosed posts: neither the connection, the director
// nor the sessions hear of it from here.
void SecureChannel_t::Terminate()
{
  connection_.reset();
  stream_.reset();
  pendingRequest_ = PendingMessage_t();
  pendingOpen_ = PendingMessage_t();
  responseStore_.reset();
  spareChunk_.reset();
  if (timer_.is_set()) {
    timer_->Stop();
    timer_.reset();
  }
  StopTokens();
  sessions_.DeleteAll();
  Stop();
}

// Compares tokens by value, not by pointer, and returns an empty pointer for a null or unknown
// token. Entries without a token are passed over.
IntrusivePtr_t<IActiveObject_t> SecureChannel_t::FindSession(const NodeId_t* authenticationToken)
{
  if (authenticationToken == nullptr) return IntrusivePtr_t<IActiveObject_t>();
  // The list keeps one cursor of its own, so each walk must rewind it first, and no walk may start
  // inside another.
  sessions_.ResetCurrent();
  for (IntrusivePtr_t<SessionEntry_t> entry = sessions_.GetNext(); entry.is_set(); entry = sessions_.GetNext()) {
    if (entry->authenticationToken.is_set() && *entry->authenticationToken == *authenticationToken) {
      return entry->session;
    }
  }
  return IntrusivePtr_t<IActiveObject_t>();
}

void SecureChannel_t::RemoveSession(const NodeId_t* authenticationToken)
{
  if (authenticationToken == nullptr) return;
  sessions_.ResetCurrent();
  for (IntrusivePtr_t<SessionEntry_t> entry = sessions_.GetNext(); entry.is_set(); entry = sessions_.GetNext()) {
    if (entry->authenticationToken.is_set() && *entry->authenticationToken == *authenticationToken) {
      // Removes the entry GetNext has just returned. The walk ends here, so it does not go on from
      // a cursor whose entry is gone. An unknown token leaves the list unchanged.
      sessions_.DeleteCurrent();
      return;
    }
  }
}

// Wraps the handling of one chunk with its pacing: the connection counted the message in the
// stream when it handed it on, and somebody must take it off that count again.
Status_t SecureChannel_t::HandleMessage(IntrusivePtr_t<IBuffer_t>& buffer, bool open)
{
  if (open) {
    if (!timer_.is_set()) return TRAVO_REPORT("travo::SecureChannel_t::HandleMessage", BadUnexpectedError);
    timer_->Restart();
  }
  // Cleared for each message; OweAnswer raises it when a paced answer is recorded during the step
  // below.
  messageAnswerOwed_ = false;
  Status_t status = open ? ProcessReceivedMessage(buffer) : ProcessFirstMessage(buffer);
  // With nothing owed, the message is finished now: a count of 5 in flight falls to 4. Otherwise
  // the count stays until HandleResponse or HandleSessionClosed settles it. This comes before the
  // failure handling, which may close the channel and let the stream go.
  if (!messageAnswerOwed_) Settle();
  return HandleStepFailure(status, true);
}

// Records who will answer the request and on which stream it arrived. When the entry cannot be
// added the flag stays untouched, so HandleMessage settles the message itself. An unpaced answer
// is recorded too, but does not keep its message in flight.
bool SecureChannel_t::OweAnswer(uint32_t requestId, const void* target, bool paced)
{
  if (!answersOwed_.Add(requestId, target, streamNumber_, paced)) return false;
  if (paced) messageAnswerOwed_ = true;
  return true;
}

// Does nothing without a stream: the count belonged to the stream that is gone.
void SecureChannel_t::Settle(uint32_t count)
{
  if (count > 0 && stream_.is_set()) stream_->Settle(count);
}

void SecureChannel_t::ChangeStream(const IntrusivePtr_t<OutgoingStream_t>& stream)
{
  // Goes first, while stream_ is still the old one: the held chunks were handed to that stream and
  // can only leave through it.
  FlushAnswers();
  stream_ = stream;
  // Answers owed on the old stream must not lower the count of the new one. A request recorded
  // under number 0 and answered after the change is looked up under number 1.
  ++streamNumber_;
}

// Turns a failed step into the end of the channel, except for BadOutOfMemory, which is returned
// with the channel left in its state. Any other failure is sent to the connection, and the result
// is then that of the closing, not the failure itself.
Status_t SecureChannel_t::HandleStepFailure(Status_t failure, bool received)
{
  if (failure.IsGood() || failure == BadOutOfMemory) return failure;
  if (!connection_.is_set()) return TRAVO_REPORT("travo::SecureChannel_t::HandleStepFailure", BadUnexpectedError);
  // A client is not told that its certificate was not trusted.
  Status_t sent = (received && failure == BadCertificateUntrusted) ? Status_t(BadSecurityChecksFailed) : failure;
  ScopedPtr_t<ChannelSendEvent_t> event(new (std::nothrow) ChannelSendEvent_t(sent));
  if (!event.is_set()) return TRAVO_REPORT("travo::SecureChannel_t::HandleStepFailure", BadOutOfMemory);
  // Posted before the transition, because EnterClosed lets the connection go and posts it the
  // request to close.
  SendEvent(connection_.get(), event);
  return GoToClosed();
}

Status_t SecureChannel_t::HandleResponse(ResponseEvent_t& event)
{
  const ResponseMessage_t* response = event.GetResponse().get();
  // The session id is turned into text only while somebody listens to the trace, as this runs for
  // each response. Ids that are neither absent nor GUIDs are not traced.
  if (response != nullptr && TraceIsListened()) {
    const NodeId_t* sessionId = response->GetSessionId().get();
    unsigned long requestId = response->GetRequestId();
    if (sessionId == nullptr) {
      Trace(0, "Channel (ID %lu) sending Response (StackRequest ID: %lu)", static_cast<unsigned long>(channelId_),
            requestId);
    } else if (sessionId->IdentifierType() == NodeId_t::kGuidIdentifier) {
      const NodeIdGuid_t* guid = ::travo::RuntimeCast<const NodeIdGuid_t*>(sessionId);
      IntrusivePtr_t<SafeRefCount_t<Array_t<unsigned char>>> text;
      Status_t status = guid == nullptr ? Status_t(BadUnexpectedError) : guid->Identifier().ToString(text);
      if (status.IsGood() && (!text.is_set() || text->Value() == nullptr)) status = BadUnexpectedError;
      if (status.IsBad()) return TRAVO_REPORT("travo::SecureChannel_t::HandleResponse", status.Value());
      Trace(0, "Channel (ID %lu) sending Response (Session ID: %s, StackRequest ID: %lu)",
            static_cast<unsigned long>(channelId_), reinterpret_cast<const char*>(text->Value()), requestId);
    }
  }
  if (!timer_.is_set()) return TRAVO_REPORT("travo::SecureChannel_t::HandleResponse", BadUnexpectedError);
  // An answer counts as activity just as a message does, so a slow request does not use up the
  // lifetime of the client's next one.
  timer_->Restart();
  // The sending lets the response go.
  const bool answered = response != nullptr;
  const uint32_t requestId = answered ? response->GetRequestId() : 0;
  Status_t status = EncodeAndSendResponse(event);
  // Once the answer waits in the stream, where the stream itself counts its bytes.
  // Clients repeat request ids: an answer that was never owed must not remove the entry
  // of a request still held elsewhere.
  if (answered && event.IsOwed() && answersOwed_.Remove(requestId, streamNumber_)) Settle();
  // False marks a failure of the server's own sending, so a BadCertificateUntrusted here would
  // reach the connection unchanged.
  return HandleStepFailure(status, false);
}

Status_t SecureChannel_t::HandleSessionRecorded(const IntrusivePtr_t<IActiveObject_t>& session,
                                                const IntrusivePtr_t<const NodeId_t>& authenticationToken,
                                                const IntrusivePtr_t<const NodeId_t>& sessionId)
{
  if (!session.is_set() || !authenticationToken.is_set() || !sessionId.is_set()) {
    return TRAVO_REPORT("travo::SecureChannel_t::HandleSessionRecorded", BadUnexpectedError);
  }
  IntrusivePtr_t<SessionEntry_t> entry(new (std::nothrow) SafeRefCount_t<SessionEntry_t>(), true);
  if (!entry.is_set()) return Status_t(BadOutOfMemory);
  entry->session = session;
  entry->authenticationToken = authenticationToken;
  entry->sessionId = sessionId;
  Status_t status = sessions_.AddToTail(entry);
  if (status.IsBad()) return status;
  // The director is told only when the channel gets its first session: a count going from 0 to 1
  // posts the event, from 1 to 2 nothing.
  if (sessions_.Count() != 1) return Status_t();
  return PostChannelIdTo<SessionAssignedEvent_t>(config_->GetChannelDirector().get(),
                                                 "travo::SecureChannel_t::HandleSessionRecorded");
}

Status_t SecureChannel_t::HandleSessionClosed(const IntrusivePtr_t<IActiveObject_t>& session,
                                              const IntrusivePtr_t<const NodeId_t>& authenticationToken,
                                              const IntrusivePtr_t<const NodeId_t>& sessionId)
{
  if (!session.is_set() || !authenticationToken.is_set() || !sessionId.is_set()) {
    return TRAVO_REPORT("travo::SecureChannel_t::HandleSessionClosed", BadUnexpectedError);
  }
  RemoveSession(authenticationToken.get());
  // What was still queued to the session is dropped with it, unanswered: owed no more.
  Settle(answersOwed_.RemoveTarget(session.get(), streamNumber_));
  // The counterpart of HandleSessionRecorded: going from 2 sessions to 1 is silent, and only when
  // none is left does the director hear of it.
  if (sessions_.Count() != 0) return Status_t();
  return PostChannelIdTo<SessionRemovedEvent_t>(config_->GetChannelDirector().get(),
                                                "travo::SecureChannel_t::HandleSessionClosed");
}

// Makes an event that carries just the channel id and posts it. Good means that the event was
// posted, not that the target has handled it. The function name is the caller's, so that a report
// points to the step that failed.
template <typename E>
Status_t SecureChannel_t::PostChannelIdTo(IActiveObject_t* target, const char* functionName)
{
  ScopedPtr_t<E> event(new (std::nothrow) E(channelId_));
  if (!event.is_set()) return TRAVO_REPORT(functionName, BadOutOfMemory);
  SendEvent(target, event);
  return Status_t();
}

Status_t SecureChannel_t::HandleCloseChannel()
{
  // The connection must hear of the channel's end before GoToClosed, which lets connection_ go. If
  // that event cannot be made, the channel stays in its state. Without a connection it just
  // closes.
  if (connection_.is_set()) {
    Status_t status =
        PostChannelIdTo<ChannelClosedEvent_t>(connection_.get(), "travo::SecureChannel_t::HandleCloseChannel");
    if (status.IsBad()) return status;
  }
  return GoToClosed();
}

Status_t SecureChannel_t::GoToOpen() { return Transition_t<Machine_t, Machine_t::Open_t>(&machine_).Execute(); }

Status_t SecureChannel_t::GoToClosed() { return Transition_t<Machine_t, Machine_t::Closed_t>(&machine_).Execute(); }

Status_t SecureChannel_t::EnterAwaitingOpen()
{
  IntrusivePtr_t<ITimerProvider_t> provider = TimerProvider();
  if (!timer_.is_set() || !provider.is_set() || !config_.is_set()) {
    return TRAVO_REPORT("travo::SecureChannel_t::StateMachine_t::AwaitingOpen_t::Enter", BadUnexpectedError);
  }
  // When the timer elapses, a ConnectionTimeoutEvent_t comes to this actor and reaches OnTimeout
  // of whichever state it is in by then.
  return timer_->Start(provider.get(), false, HandshakeDeadline(*config_), this);
}

Status_t SecureChannel_t::EnterOpen()
{
  Trace(0, "Channel (ID %lu) opened", static_cast<unsigned long>(channelId_));
  IntrusivePtr_t<ITimerProvider_t> provider = TimerProvider();
  if (!timer_.is_set() || !provider.is_set()) {
    return TRAVO_REPORT("travo::SecureChannel_t::StateMachine_t::Open_t::Enter", BadUnexpectedError);
  }
  // A renewal restarts the countdown but keeps the length the first opening granted.
  // A handshake deadline that passed meanwhile has already posted its time-out, which
  // closes the channel.
  if (lifetimeTimerSet_) {
    timer_->Restart();
  } else {
    // Replaces the handshake deadline by the granted lifetime. If that is 60000 and a renewal
    // later sets revisedLifetime_ to 30000, the branch above still restarts a countdown of 60000.
    timer_->ModifyTimer(revisedLifetime_);
    lifetimeTimerSet_ = true;
  }
  return Status_t();
}

Status_t SecureChannel_t::HandleConnectionTerminated(const IntrusivePtr_t<IActiveObject_t>& connection, bool open)
{
  // The notice of a connection the channel has already left for another is old news.
  if (!connection.is_set() || connection.get() != connection_.get()) return Status_t();
  connection_.reset();
  // Flushes what is held and leaves the channel without a stream. The stream number rises here
  // too, so answers still owed on the lost connection are not settled against a later one.
  ChangeStream(IntrusivePtr_t<OutgoingStream_t>());
  // Only an open channel waits for its client to come back.
  return open ? Status_t() : GoToClosed();
}

// Each timer is stopped before its token is let go, as only the token knows the provider and the
// timer to delete. Tokens already gone are skipped, so the method may run again.
void SecureChannel_t::StopTokens()
{
  if (currentToken_.is_set()) currentToken_->StopTimer();
  currentToken_.reset();
  if (renewedToken_.is_set()) renewedToken_->StopTimer();
  renewedToken_.reset();
}

// Takes the channel apart in a fixed order: the answers, the connection, its own resources, then
// the notices to the director and the sessions, and last the count and the actor itself.
Status_t SecureChannel_t::EnterClosed()
{
  Trace(0, "Channel (ID %lu) closed", static_cast<unsigned long>(channelId_));
  // Answers already made go before the connection hears of the close.
  FlushAnswers();
  if (connection_.is_set()) {
    ScopedPtr_t<CloseConnectionEvent_t> event(new (std::nothrow) CloseConnectionEvent_t());
    if (!event.is_set()) {
      Stop();
      return TRAVO_REPORT("travo::SecureChannel_t::StateMachine_t::Closed_t::Enter", BadOutOfMemory);
    }
    SendEvent(connection_.get(), event);
    connection_.reset();
  }
  stream_.reset();
  pendingRequest_ = PendingMessage_t();
  pendingOpen_ = PendingMessage_t();
  responseStore_.reset();
  spareChunk_.reset();
  // Stopped before the notices go out, so that the timer posts no further time-out to a channel
  // that is ending.
  if (timer_.is_set()) {
    timer_->Stop();
    timer_.reset();
  }
  StopTokens();
  Status_t status = PostChannelIdTo<ChannelClosedEvent_t>(config_->GetChannelDirector().get(),
                                                          "travo::SecureChannel_t::StateMachine_t::Closed_t::Enter");
  if (status.IsBad()) return status;
  // The sessions live on their own and only hear that this channel is gone. They are told before
  // DeleteAll, which drops the pointers needed to reach them.
  sessions_.ResetCurrent();
  for (IntrusivePtr_t<SessionEntry_t> entry = sessions_.GetNext(); entry.is_set(); entry = sessions_.GetNext()) {
    status = PostChannelIdTo<ChannelClosedEvent_t>(entry->session.get(),
                                                   "travo::SecureChannel_t::StateMachine_t::Closed_t::Enter");
    if (status.IsBad()) return status;
  }
  sessions_.DeleteAll();
  if (counted_) config_->DecrementSecureChannelCount();
  counted_ = false;
  Stop();
  return Status_t();
}

}  // namespace travo
