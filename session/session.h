#ifndef TRAVO_SESSION_SESSION_H
#define TRAVO_SESSION_SESSION_H

#include <cstdint>

#include "core/actor.h"
#include "core/connection_timeout_event.h"
#include "core/i_user_permissions.h"
#include "core/state.h"
#include "core/state_machine_base.h"
#include "core/timer_event_adapter.h"
#include "core/transition.h"
#include "runtime/allocatable.h"
#include "runtime/array.h"
#include "runtime/intrusive_list.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/ref_count.h"
#include "runtime/safe_intrusive_queue.h"
#include "runtime/safe_ref_count.h"
#include "session/continuation_point_store.h"
#include "session/i_subscription_factory.h"
#include "session/pending_publish_request.h"
#include "types/array_ua.h"
#include "types/byte_string.h"
#include "types/node_id.h"
#include "types/publish_messages.h"
#include "types/string.h"

namespace travo {

class ActivateSessionEvent_t;
class AnonymousIdentityToken_t;
class CancelRequestEvent_t;
class CloseSessionRequestEvent_t;
class CreateSubscriptionRequestEvent_t;
class ActivateSessionRequest_t;
class CreateSessionEvent_t;
class DeleteSubscriptionsRequest_t;
class DeleteSubscriptionsResponse_t;
class CreateSubscriptionRequest_t;
class CreateSubscriptionResponse_t;
class ExtensibleParameter_t;
class GetMonitoredItemsEvent_t;
class PublishRequestEvent_t;
class RepublishRequest_t;
class RepublishResponse_t;
class RequestMessage_t;
class ResponseEvent_t;
class ResponseMessage_t;
class ServerConfiguration_t;
class SetPublishingModeRequest_t;
class SetPublishingModeResponse_t;
class UsernameIdentityToken_t;

// The actor of one OPC UA session. The session director creates it for a CreateSession
// and hands it the request; from then on its client reaches it through the secure
// channel, which finds it by the request header's AuthenticationToken. It answers
// CreateSession and ActivateSession itself, routes every request of its activated client
// to the service that carries it out, keeps the client's subscriptions, PublishRequests
// and Browse continuation points, and closes on CloseSession, on time-out or when a
// request arrives before activation. Until its first activation its time-out is the
// short activation deadline, and it also closes with its channel or when the director
// needs its place for a new session.
//
// Only its own events touch its fields (one at a time, on a worker of the pool), so it
// takes no lock of its own; the publish request queue and the continuation point store
// are shared with other actors and carry their own locks.
class Session_t : public Actor_t {
public:
  // The session's record of one of its subscriptions.
  class SubscriptionEntry_t : public IRefCount_t, public Allocatable_t {
  public:
    SubscriptionEntry_t() : subscriptionId(0), priority(0) {}
    ~SubscriptionEntry_t() override {}
    SubscriptionEntry_t(const SubscriptionEntry_t&) = delete;
    SubscriptionEntry_t& operator=(const SubscriptionEntry_t&) = delete;

    IntrusivePtr_t<IActiveObject_t> subscription;
    uint32_t subscriptionId;
    uint8_t priority;
  };

  // Which state the session is in, for its owner's diagnostics and tests.
  enum StateId_t { kNoState, kNew, kCreated, kActive, kClosed };

  class StateMachine_t : public StateMachineBase_t<StateMachine_t> {
  public:
    class SessionState_t;
    class OpenState_t;
    class NotActivatedState_t;
    class New_t;
    class Created_t;
    class Active_t;
    class Closed_t;
    typedef Transition_t<StateMachine_t, Created_t> ToCreated_t;
    typedef Transition_t<StateMachine_t, Active_t> ToActive_t;
    typedef Transition_t<StateMachine_t, Closed_t> ToClosed_t;

    StateMachine_t() : session_(nullptr) {}
    ~StateMachine_t() override {}

    // Creates New_t and enters it.
    Status_t Initialise();
    Session_t* Session() const { return session_; }
    void SetSession(Session_t* session) { session_ = session; }
    StateId_t CurrentStateId() const;

  private:
    Session_t* session_;
  };

  typedef SafeIntrusiveQueue_t<PendingPublishRequest_t> PublishRequestQueue_t;
  typedef TimerEventAdapter_t<ConnectionTimeoutEvent_t> TimeoutTimer_t;

  Session_t();
  ~Session_t() override;

  // The session's own Initialise, once, right after construction: binds the actor, keeps
  // the channel of the CreateSession and the two identifiers the director made, and
  // creates the time-out timer, the publish request queue and the continuation point
  // store. The event processing starts on every way out. The factory, when there is
  // one, makes the session's subscriptions.
  virtual Status_t Initialise(IntrusivePtr_t<ServerConfiguration_t> configuration,
                              IntrusivePtr_t<IActiveObject_t> channel, IntrusivePtr_t<const NodeId_t> sessionId,
                              IntrusivePtr_t<const NodeId_t> authenticationToken);
  void SetSubscriptionFactory(IntrusivePtr_t<ISubscriptionFactory_t> factory) { subscriptionFactory_ = factory; }
  // For a session its director could not record: it stops and no longer counts, as if
  // it had never been made.
  void Discard() { AbandonInitialise(); }

  Status_t ProcessEvent(EventQueueItem_t& event) override;
  // At shutdown, after the pool has stopped: ends the subscriptions, drops the queued
  // PublishRequests and the timer and stops the actor, telling nobody.
  void Terminate() override;

  // Answers a request with a ServiceFault carrying the status, through the session's
  // channel or the given one. Good means the answer went out, not what it says.
  Status_t SendResponse(Status_t status, const RequestMessage_t& request);
  Status_t SendResponse(Status_t status, IActiveObject_t* channel, const RequestMessage_t& request);
  // The same for a request of which only its request id and handle are left.
  Status_t SendResponse(Status_t status, IActiveObject_t* channel, uint32_t requestId, uint32_t requestHandle);
  // Puts the session's id, its user's permissions and its locale ids into the request's
  // context, for the services that carry the request out.
  void StampRequest(RequestMessage_t& request);
  // BadSessionIdInvalid unless the token is the session's own.
  Status_t CheckAuthenticationToken(const IntrusivePtr_t<NodeId_t>& token);
  // BadSecureChannelIdInvalid unless the request came on the channel the session is
  // bound to: a channel that learnt of the session without owning it gets nothing.
  Status_t CheckSecureChannel(const RequestMessage_t& request);

  // CreateSession and ActivateSession.
  Status_t CreateSession(CreateSessionEvent_t& event);
  Status_t ActivateSession(ActivateSessionEvent_t& event, IActiveObject_t* channel, bool firstActivation);
  Status_t ProcessIdentityToken(const ExtensibleParameter_t& token, uint32_t securityPolicy, uint32_t securityMode,
                                IntrusivePtr_t<IUserPermissions_t>& permissions);
  uint64_t GetUserTokenMask(uint32_t securityPolicy, uint32_t securityMode);
  Status_t ProcessUserNameToken(const UsernameIdentityToken_t& token, uint64_t policyBits,
                                IntrusivePtr_t<IUserPermissions_t>& permissions);
  Status_t DecodeUserPassword(const UsernameIdentityToken_t& token, uint64_t policyBits, String_t& password);
  Status_t CheckEncryptionAlgorithm(uint32_t securityPolicy, const String_t& algorithm);
  // The revised session timeout for a requested one, in milliseconds.
  uint32_t ReviseSessionTimeout(double requested);

  // Subscriptions.
  Status_t CreateSubscription(const CreateSubscriptionRequest_t& request, CreateSubscriptionResponse_t& response);
  Status_t DeleteSubscriptions(const DeleteSubscriptionsRequest_t& request, DeleteSubscriptionsResponse_t& response);
  Status_t SetPublishingMode(IntrusivePtr_t<SetPublishingModeRequest_t> request,
                             SetPublishingModeResponse_t& response);
  IntrusivePtr_t<IActiveObject_t> FindSubscription(uint32_t subscriptionId);
  IntrusivePtr_t<SubscriptionEntry_t> FindSubscriptionEntry(uint32_t subscriptionId);
  void RemoveSubscription(uint32_t subscriptionId);
  // The revised publishing interval in milliseconds.
  uint64_t RevisePublishingInterval(double requested);

  // PublishRequests and PublishResponses.
  Status_t Publish(PublishRequestEvent_t& event);
  Status_t ProcessAcknowledgements(const PublishRequest_t& request, ArrayUA_t<StatusCode_t>& results);
  IntrusivePtr_t<SubscriptionEntry_t> TakeWaitingSubscription();
  Status_t MarkSubscriptionWaiting(uint32_t subscriptionId, uint8_t priority);
  Status_t Republish(IntrusivePtr_t<RepublishRequest_t> request, RepublishResponse_t& response);
  // Answers every PublishRequest still open, queued or handed to a subscription, with
  // BadNoSubscription: nobody else will once the session has no subscription left.
  Status_t FlushPublishRequests();
  // Gives an open request to the waiting subscription of the highest priority, else
  // queues it, answering the oldest queued one when the queue is full.
  Status_t HandOutPublishRequest(const IntrusivePtr_t<PendingPublishRequest_t>& pending);
  // Answers the oldest queued requests until the queue has room for one more.
  Status_t MakeRoomForPublishRequest();
  // Answers an open request with a ServiceFault of the status.
  Status_t RefusePublishRequest(const IntrusivePtr_t<PendingPublishRequest_t>& pending, Status_t status);

  // What the session holds, for its owner's diagnostics and tests.
  StateId_t CurrentStateId() const { return machine_.CurrentStateId(); }
  IntrusivePtr_t<const NodeId_t> SessionId() const { return sessionId_; }
  IntrusivePtr_t<const NodeId_t> AuthenticationToken() const { return authenticationToken_; }
  const char* SessionIdText() const;
  IntrusivePtr_t<IActiveObject_t> Channel() const { return channel_; }
  uint32_t SecureChannelId() const { return secureChannelId_; }
  uint32_t RevisedSessionTimeout() const { return revisedSessionTimeout_; }
  IntrusivePtr_t<IUserPermissions_t> UserPermissions() const { return userPermissions_; }
  IntrusivePtr_t<ArrayUA_t<String_t>> LocaleIds() const { return localeIds_; }
  IntrusivePtr_t<ContinuationPointStore_t> ContinuationPoints() const { return continuationPoints_; }
  IntrusivePtr_t<PublishRequestQueue_t> PublishRequests() const { return publishRequests_; }
  uint32_t SubscriptionCount() const { return subscriptions_.Count(); }
  uint32_t WaitingSubscriptionCount() const { return waitingSubscriptions_.Count(); }
  uint32_t RetainedResponseCount() const { return retainedResponses_.Count(); }
  uint32_t OpenPublishRequestCount() const { return openPublishRequests_.Count(); }

  // The paths of the requests and events, as the states take them.
  // The steps every request of an activated session takes first: the time-out restart,
  // the trace, the checks and the stamp. Good with refused set: answered already.
  template <typename E>
  Status_t AcceptRequest(E& event, const char* requestName, bool& refused);
  // Requests carried out by a service director, which answers the reply-to actor.
  template <typename E, typename D>
  Status_t ForwardToDirector(E& event, const char* requestName,
                             IActiveObject_t* (ServerConfiguration_t::*director)() const);
  // Requests carried out by the subscription they name, which answers the session.
  template <typename E>
  Status_t ForwardToSubscription(E& event, const char* requestName);
  // Requests the session answers itself with a response of class R built by operation.
  template <typename R, typename E, typename Operation>
  Status_t AnswerRequest(E& event, const char* requestName, Operation operation);
  template <typename R, typename E, typename Operation>
  Status_t AnswerAcceptedRequest(E& event, Operation operation);
  // Every request but ActivateSession before activation.
  template <typename E>
  Status_t RefuseBeforeActivation(E& event);
  // A response of class R to the request, with the session's context, in a response event.
  template <typename R>
  Status_t BuildResponse(const RequestMessage_t& request, IntrusivePtr_t<R>& response,
                         ScopedPtr_t<ResponseEvent_t>& responseEvent);

  // State work, called by the states.
  Status_t HandleCreateSession(CreateSessionEvent_t& event);
  Status_t HandleFirstActivation(ActivateSessionEvent_t& event);
  // The channel of an activated session closed: the session waits for its client on
  // another. A session never activated closes with its channel.
  Status_t HandleChannelClosed(uint32_t channelId);
  Status_t HandleChannelClosedBeforeActivation();
  // The director needs the place of this session, which was never activated.
  Status_t HandleDisplaced();
  Status_t HandleReactivation(ActivateSessionEvent_t& event);
  Status_t AnswerCreateSubscription(CreateSubscriptionRequestEvent_t& event);
  Status_t AnswerPublish(PublishRequestEvent_t& event);
  Status_t AnswerCloseSession(CloseSessionRequestEvent_t& event);
  Status_t AnswerCancel(CancelRequestEvent_t& event);
  // Closes the session; a closing that fails (out of memory) is tried again when the
  // time-out timer next falls due.
  Status_t Close();
  Status_t EnterCreated();
  Status_t EnterActive();
  Status_t EnterClosed();
  Status_t HandlePublishRequestNeeded(uint32_t subscriptionId, uint8_t priority);
  Status_t HandlePublishResponse(const IntrusivePtr_t<PendingPublishRequest_t>& pending,
                                 IntrusivePtr_t<PublishResponse_t> response);
  // A request a subscription handed back unused.
  Status_t HandlePublishRequestReturned(const IntrusivePtr_t<PendingPublishRequest_t>& pending);
  Status_t HandleSubscriptionClosed(uint32_t subscriptionId);
  Status_t HandleGetMonitoredItems(GetMonitoredItemsEvent_t& event);
  Status_t HandleSubscriptionResponse(IntrusivePtr_t<ResponseMessage_t> response);
  // Tells every subscription to go, by event when posting, directly otherwise.
  Status_t EndSubscriptions(bool byEvent);
  void RemoveRetainedResponses(uint32_t subscriptionId);
  // The retained response with this sequence number of this subscription; taken out of
  // the retained ones when take is set.
  IntrusivePtr_t<PublishResponse_t> FindRetainedResponse(uint32_t subscriptionId, uint32_t sequenceNumber, bool take);
  Status_t RetainResponse(IntrusivePtr_t<PublishResponse_t> response);
  void StopTimer();

private:
  // Undoes what a failed Initialise did, so that nothing keeps the session alive.
  void AbandonInitialise();
  // Clears the password of a user-name token once it has been checked.
  static void WipeUserPassword(ExtensibleParameter_t& token);
  // A session notice of class E, carrying what a channel keeps of the session; false
  // when there is no memory for it.
  template <typename E>
  bool MakeNotice(ScopedPtr_t<E>& notice);
  // The anonymous user's rights, from the application's provider.
  Status_t ProcessAnonymousToken(const AnonymousIdentityToken_t& token, IntrusivePtr_t<IUserPermissions_t>& permissions);

  StateMachine_t machine_;
  IntrusivePtr_t<ServerConfiguration_t> configuration_;
  IntrusivePtr_t<IActiveObject_t> channel_;
  IntrusivePtr_t<const NodeId_t> sessionId_;
  IntrusivePtr_t<const NodeId_t> authenticationToken_;
  IntrusivePtr_t<SafeRefCount_t<Array_t<unsigned char>>> sessionIdText_;
  uint32_t secureChannelId_;
  IntrusivePtr_t<const ByteString_t> clientCertificate_;
  uint32_t revisedSessionTimeout_;
  IntrusivePtr_t<TimeoutTimer_t> timer_;
  bool timerStarted_;
  IntrusivePtr_t<IUserPermissions_t> userPermissions_;
  IntrusivePtr_t<ArrayUA_t<String_t>> localeIds_;
  IntrusivePtr_t<ContinuationPointStore_t> continuationPoints_;
  IntrusiveList_t<SubscriptionEntry_t> subscriptions_;
  IntrusiveList_t<SubscriptionEntry_t> waitingSubscriptions_;
  IntrusivePtr_t<PublishRequestQueue_t> publishRequests_;
  // Every PublishRequest taken on and not yet answered: queued, handed to a subscription
  // or taken by one. Whatever a subscription does not answer, the session does.
  IntrusiveList_t<PendingPublishRequest_t> openPublishRequests_;
  IntrusiveList_t<PublishResponse_t> retainedResponses_;
  IntrusivePtr_t<ISubscriptionFactory_t> subscriptionFactory_;
  bool counted_;
};

}  // namespace travo

#endif
