#ifndef TRAVO_SESSION_SESSION_DIRECTOR_H
#define TRAVO_SESSION_SESSION_DIRECTOR_H

#include <cstdint>

#include "core/actor.h"
#include "core/state.h"
#include "core/state_machine_base.h"
#include "runtime/allocatable.h"
#include "runtime/intrusive_list.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/ref_count.h"
#include "runtime/scoped_ptr.h"
#include "session/create_session_event.h"
#include "session/i_subscription_factory.h"
#include "session/session.h"
#include "types/node_id.h"

namespace travo {

class ActivateSessionEvent_t;
class GetMonitoredItemsEvent_t;
class RequestMessage_t;
class ServerConfiguration_t;
class SessionActivatedEvent_t;
class SessionClosedEvent_t;
class SessionDirectorMethodHandler_t;

// Creates the sessions and finds them again. Every CreateSession reaches it from the
// channel that decoded it; it enforces the session limit, makes the session actor with
// its identifiers, tells the channel and hands the request to the new session. A channel
// holds at most one session never activated: its next CreateSession takes that one's
// place, and the place keeps its age; those it sends while the place changes hands are
// refused. At the limit the oldest session never activated
// gives way to the new one once it has had a grace to be activated, so that strangers
// who create sessions and never use them cannot keep clients out, and a client's new
// session is not taken from it while its ActivateSession is on the way. An
// ActivateSession comes here when the channel has no record of the session; the
// director finds the session among all of them by its authentication token and hands it
// the request, and the session tells the channel once it has accepted it. It also
// routes the calls of the Server object's GetMonitoredItems method to the calling
// session. One per server, created and initialised by the core.
class SessionDirector_t : public Actor_t {
public:
  // The director's record of one session, from its creation until it reports its closing.
  class SessionEntry_t : public IRefCount_t, public Allocatable_t {
  public:
    SessionEntry_t() : activated(false), since(0), replacing(false) {}
    ~SessionEntry_t() override {}
    SessionEntry_t(const SessionEntry_t&) = delete;
    SessionEntry_t& operator=(const SessionEntry_t&) = delete;

    IntrusivePtr_t<Session_t> session;
    IntrusivePtr_t<const NodeId_t> authenticationToken;
    IntrusivePtr_t<const NodeId_t> sessionId;
    // The channel the session was created on, until its first activation; compared,
    // never posted to.
    IntrusivePtr_t<IActiveObject_t> channel;
    // The session told the director of its first activation: it is never displaced.
    bool activated;
    // When its place was taken (the tick source's milliseconds): the grace to activate
    // runs from then, and a session that took its own channel's place keeps that time.
    uint64_t since;
    // The CreateSession that waits for this session's place, once it has been asked
    // to give way; served when the session closes, tried again if it turns out to
    // have been activated.
    ScopedPtr_t<CreateSessionEvent_t> waiting;
    // The waiting request comes from the session's own channel: it takes the place with
    // the place's age (since).
    bool replacing;
  };

  class StateMachine_t : public StateMachineBase_t<StateMachine_t> {
  public:
    class Initial_t;

    StateMachine_t() : director_(nullptr) {}
    ~StateMachine_t() override {}
    Status_t Initialise();
    SessionDirector_t* Director() const { return director_; }
    void SetDirector(SessionDirector_t* director) { director_ = director; }

  private:
    SessionDirector_t* director_;
  };

  // The standard GetMonitoredItems method of the Server object (ns=0;i=11492).
  static constexpr uint32_t kGetMonitoredItemsMethodId = 11492;

  // The milliseconds of a clock that never goes back.
  typedef uint64_t (*TickSource_t)();
  // The least a session never activated keeps its place after it was created: longer
  // than any network's round trip, so that the client's ActivateSession arrives.
  static constexpr uint32_t kGraceMilliseconds = 500;

  SessionDirector_t();
  ~SessionDirector_t() override;
  // Before Initialise: the clock the graces are counted on.
  void SetTickSource(TickSource_t tickSource) { tickSource_ = tickSource; }

  // Binds the director, enters its one state and attaches its handler to the
  // GetMonitoredItems method node, which the address space must hold.
  Status_t Initialise(IntrusivePtr_t<ServerConfiguration_t> configuration);
  // Before Initialise: how the sessions make their subscriptions.
  void SetSubscriptionFactory(IntrusivePtr_t<ISubscriptionFactory_t> factory) { subscriptionFactory_ = factory; }

  Status_t ProcessEvent(EventQueueItem_t& event) override;
  // At shutdown, after the pool has stopped: terminates every session, then itself.
  void Terminate() override;

  Status_t HandleCreateSession(CreateSessionEvent_t& event);
  // since: when the place the request takes was first taken, for a request that takes
  // its channel's own place.
  Status_t HandleCreateSession(CreateSessionEvent_t& event, uint64_t since);
  Status_t HandleActivateSession(ActivateSessionEvent_t& event);
  Status_t HandleGetMonitoredItems(GetMonitoredItemsEvent_t& event);
  Status_t HandleSessionClosed(SessionClosedEvent_t& event);
  Status_t HandleSessionActivated(SessionActivatedEvent_t& event);

  // Answers a request with a ServiceFault carrying the status.
  Status_t SendResponse(Status_t status, const RequestMessage_t& request, IActiveObject_t* channel);

  IntrusivePtr_t<SessionEntry_t> FindSessionByToken(const NodeId_t& token);
  IntrusivePtr_t<SessionEntry_t> FindSessionById(const NodeId_t& sessionId);
  // Forgets the session; the CreateSession that waited for its place, if any, is
  // handed out.
  void RemoveSession(const NodeId_t& sessionId, ScopedPtr_t<CreateSessionEvent_t>& waiting, uint64_t& since);
  uint32_t SessionCount() const { return sessions_.Count(); }

private:
  // At the session limit: asks the oldest session never activated, past its grace and
  // not already asked, to give way to the CreateSession, which waits for its place.
  // False when there is none.
  bool Displace(CreateSessionEvent_t& event, Status_t& status);
  // Asks the session to give way to the CreateSession, which waits in its record.
  Status_t AskToGiveWay(SessionEntry_t& entry, CreateSessionEvent_t& event, bool replacing);
  uint64_t Now() const { return tickSource_(); }

  StateMachine_t machine_;
  IntrusivePtr_t<ServerConfiguration_t> configuration_;
  IntrusiveList_t<SessionEntry_t> sessions_;
  IntrusivePtr_t<SessionDirectorMethodHandler_t> methodHandler_;
  IntrusivePtr_t<ISubscriptionFactory_t> subscriptionFactory_;
  TickSource_t tickSource_;
};

}  // namespace travo

#endif
