/*
 * Drives a Session_t from creation to closing and checks what its state, the configuration's
 * session count, the director, the channels and the listeners show after each step. The tests
 * build a SessionTestBed_t of their own, whose channel, director and timers record what reaches
 * them. Time passes only when a test fires a timer: firing leaves an event for the session, and
 * running the bed handles it. A recorder or listener hears only what happens after it is in place,
 * so where it is created or registered decides which steps a test sees. Clearing a channel
 * likewise separates the answers of the set-up from those under test.
 */
#include <gtest/gtest.h>

#include <string>

#include "session/activation_deadline.h"
#include "session/session_activated_event.h"
#include "tests/session/support/session_test_bed.h"
#include "tests/support/trace_recorder.h"
#include "types/service_fault.h"

using namespace travo;
using namespace travo_test;

namespace {

// Compares whole lines, not parts of them: "0 sessions" is not found in a line reading "10
// sessions". A caller must therefore give the full text with the identifier filled in.
bool Traced(const TraceRecorder_t& recorder, const std::string& line)
{
  for (const std::string& seen : recorder.Lines()) {
    if (seen == line) return true;
  }
  return false;
}

// The format must hold exactly one %s, which takes the session's identifier. The text is cut at
// 199 characters; with an identifier of 36 the lines asked for here stay well below that. It also
// works on a closed session, as long as the test still holds it.
std::string Line(const char* format, const Session_t& session)
{
  char text[200];
  snprintf(text, sizeof(text), format, session.SessionIdText());
  return text;
}

// The session's time-out timer is the last one the provider made for it.
void TimeOut(SessionTestBed_t& bed)
{
  // Needs at least one timer, so the session must have got as far as starting its own. Firing
  // alone changes no state: the closing happens in Run.
  bed.timers->Fire(bed.timers->Count() - 1);
  bed.Run();
}

}  // namespace

TEST(SessionLifecycleTest, InitialiseCountsTheSessionAndWaitsForItsCreateSession)
{
  SessionTestBed_t bed;
  // The recorder must exist before the sessions do, or the lines that count them would be missed.
  TraceRecorder_t recorder;
  IntrusivePtr_t<Session_t> first = bed.NewSession(1);
  IntrusivePtr_t<Session_t> second = bed.NewSession(2);
  EXPECT_EQ(bed.configuration->GetSessionCount(), 2u);
  EXPECT_TRUE(Traced(recorder, "New Session. 1 sessions"));
  EXPECT_TRUE(Traced(recorder, "New Session. 2 sessions"));
  EXPECT_EQ(first->CurrentStateId(), Session_t::kNew);
  // The text form of a GUID: 32 hexadecimal digits and 4 hyphens.
  EXPECT_EQ(std::string(first->SessionIdText()).size(), 36u);
  EXPECT_EQ(first->Channel().get(), bed.channel.get());
  // The timer waits for CreateSession to learn its period.
  EXPECT_EQ(bed.timers->Count(), 0u);
  ASSERT_TRUE(first->ContinuationPoints().is_set());
  ASSERT_TRUE(first->PublishRequests().is_set());
  EXPECT_EQ(first->PublishRequests()->Count(), 0u);
}

TEST(SessionLifecycleTest, ASessionThatCannotBeInitialisedIsNotCounted)
{
  SessionTestBed_t bed;
  IntrusivePtr_t<Session_t> session = Make<Session_t>();
  // A numeric identifier stands where the session expects a GUID, which is enough to make
  // Initialise refuse before it counts the session.
  IntrusivePtr_t<NodeIdNumeric_t> notAGuid = Make<NodeIdNumeric_t>();
  IntrusivePtr_t<NodeIdNumeric_t> token = Make<NodeIdNumeric_t>();
  token->Initialise(0, 1);
  EXPECT_EQ(session->Initialise(bed.configuration, bed.channel, IntrusivePtr_t<const NodeId_t>(notAGuid),
                                IntrusivePtr_t<const NodeId_t>(token)),
            BadInvalidArgument);
  EXPECT_EQ(bed.configuration->GetSessionCount(), 0u);
  // It takes no events: nothing keeps it alive but its holder.
  ScopedPtr_t<CreateSessionEvent_t> event(new CreateSessionEvent_t());
  event->ReplyTo() = IntrusivePtr_t<IActiveObject_t>(bed.channel);
  event->Request() = bed.NewRequest<CreateSessionRequest_t>(1, 0);
  bed.Send(session.get(), event);
  EXPECT_EQ(bed.channel->Count(), 0u);
  // The one reference is the test's own. A higher count would mean that the refused session or the
  // event sent to it still held on to the object.
  EXPECT_EQ(session->RefCount(), 1);
}

TEST(SessionLifecycleTest, ATimeOutClosesTheSessionInEveryStateBeforeClosed)
{
  struct Case_t {
    const char* state;
    int steps;  // 1: created, 2: activated
  };
  const Case_t kCases[] = {{"created", 1}, {"activated", 2}};
  for (const Case_t& c : kCases) {
    SCOPED_TRACE(c.state);
    SessionTestBed_t bed;
    IntrusivePtr_t<RecordingSessionListener_t> listener = Make<RecordingSessionListener_t>();
    bed.configuration->AddSessionListener(listener);
    IntrusivePtr_t<Session_t> session = c.steps == 1 ? bed.CreatedSession() : bed.ActiveSession();
    // Drops the answers to the set-up requests, so that the channel holds only what the closing
    // sends.
    bed.channel->Clear();
    // Created after the session, so "0 sessions" can only come from the closing.
    TraceRecorder_t recorder;
    TimeOut(bed);

    EXPECT_EQ(session->CurrentStateId(), Session_t::kClosed);
    EXPECT_TRUE(Traced(recorder, Line("Session (ID %s) closed", *session)));
    EXPECT_TRUE(Traced(recorder, "0 sessions"));
    EXPECT_EQ(bed.configuration->GetSessionCount(), 0u);
    // Only the last entry is compared, because the listener was registered before the session and
    // has heard the earlier steps too.
    EXPECT_EQ(listener->heard.back(), "closed");
    EXPECT_TRUE(bed.timers->At(0).deleted);
    // The director and the channel each hear of it, with the session's identifiers.
    for (EventSink_t* told : {bed.director.get(), bed.channel.get()}) {
      SessionClosedEvent_t* closed = told->Last<SessionClosedEvent_t>();
      ASSERT_NE(closed, nullptr);
      EXPECT_EQ(closed->Session().get(), static_cast<IActiveObject_t*>(session.get()));
      EXPECT_TRUE(*closed->SessionId() == *session->SessionId());
      EXPECT_TRUE(*closed->AuthenticationToken() == *session->AuthenticationToken());
    }
    // Closing also drops the session's hold on the channel.
    EXPECT_FALSE(session->Channel().is_set());

    // A closed session takes no more requests.
    bed.channel->Clear();
    // The Read is neither answered on the channel nor forwarded to the attribute service; both
    // counts stay at 0.
    bed.Deliver<ReadEvent_t>(session.get(), bed.NewRequest<ReadRequest_t>(9), bed.channel.get());
    EXPECT_EQ(bed.channel->Count(), 0u);
    EXPECT_EQ(bed.attribute->Count(), 0u);
  }
}

TEST(SessionLifecycleTest, ASessionWhoseCreationFailedClosesAtItsTimeOutWithoutHavingBeenCreated)
{
  SessionTestBed_t bed;
  // Without an application URI no endpoint can be described: CreateSession fails after
  // the time-out timer has started.
  bed.configuration->SetApplicationUri(IntrusivePtr_t<const String_t>());
  TraceRecorder_t recorder;
  // CreatedSession sends the CreateSession and returns the session whatever the outcome, so here
  // it hands back one that is still kNew.
  IntrusivePtr_t<Session_t> session = bed.CreatedSession();
  EXPECT_EQ(session->CurrentStateId(), Session_t::kNew);
  EXPECT_EQ(SessionTestBed_t::LastResult(*bed.channel), BadUnexpectedError);
  ASSERT_EQ(bed.timers->Count(), 1u);
  // The failure alone does not close the session. The running timer is what ends it later, and the
  // director hears nothing until then.
  EXPECT_EQ(bed.director->CountOf<SessionClosedEvent_t>(), 0u);

  TimeOut(bed);
  EXPECT_EQ(session->CurrentStateId(), Session_t::kClosed);
  EXPECT_FALSE(Traced(recorder, Line("Session (ID %s) created", *session)));
  EXPECT_EQ(bed.director->CountOf<SessionClosedEvent_t>(), 1u);
}

TEST(SessionLifecycleTest, ASessionWhoseCreationFailedBeforeItsTimerStartedClosesAtOnce)
{
  SessionTestBed_t bed;
  // With no provider no timer can be made, so no time-out would ever come to remove the session.
  // This is why it closes at once, where the session of the previous test waits for its timer.
  bed.configuration->SetTimerProvider(IntrusivePtr_t<ITimerProvider_t>());
  IntrusivePtr_t<Session_t> session = bed.CreatedSession();
  // The client is told, and the session does not linger as a place among the sessions.
  EXPECT_EQ(SessionTestBed_t::LastResult(*bed.channel), BadUnexpectedError);
  EXPECT_EQ(session->CurrentStateId(), Session_t::kClosed);
  EXPECT_EQ(bed.director->CountOf<SessionClosedEvent_t>(), 1u);
  EXPECT_EQ(bed.configuration->GetSessionCount(), 0u);
}

TEST(SessionLifecycleTest, TheListenersHearOfEveryStepInOrder)
{
  SessionTestBed_t bed;
  IntrusivePtr_t<RecordingSessionListener_t> listener = Make<RecordingSessionListener_t>();
  // Registered before the session exists, or "created" would be missing from the list.
  bed.configuration->AddSessionListener(listener);
  TraceRecorder_t recorder;
  IntrusivePtr_t<Session_t> session = bed.ActiveSession();
  // This closing is asked for by the client and not by a time-out; the listener hears the same
  // "closed" either way.
  bed.Deliver<CloseSessionRequestEvent_t>(session.get(), bed.NewRequest<CloseSessionRequest_t>(3), bed.channel.get());
  EXPECT_EQ(listener->heard, (std::vector<std::string>{"created", "activated", "closed"}));
  EXPECT_TRUE(Traced(recorder, Line("Session (ID %s) created", *session)));
  EXPECT_TRUE(Traced(recorder, Line("Session (ID %s) activated", *session)));
  EXPECT_TRUE(Traced(recorder, Line("Session (ID %s) closed", *session)));
}

TEST(SessionLifecycleTest, ASessionOutlivesItsChannelUntilItIsActivatedElsewhereOrTimesOut)
{
  SessionTestBed_t bed;
  IntrusivePtr_t<Session_t> session = bed.ActiveSession();
  uint32_t subscriptionId = bed.Subscribe(*session);
  ASSERT_NE(subscriptionId, 0u);

  // The event names the channel that closed. It matches the one the session is on, so the session
  // lets go of it but keeps its state, its subscription and its running timer.
  ScopedPtr_t<ChannelClosedEvent_t> closed(new ChannelClosedEvent_t(SessionTestBed_t::kChannelId));
  bed.Send(session.get(), closed);
  EXPECT_EQ(session->CurrentStateId(), Session_t::kActive);
  EXPECT_FALSE(session->Channel().is_set());
  EXPECT_EQ(session->SubscriptionCount(), 1u);
  EXPECT_FALSE(bed.timers->At(0).deleted);

  // A subscription's answer has nowhere to go.
  IntrusivePtr_t<RecordingListener_t> errors = Make<RecordingListener_t>();
  // Set only now, so that the one status counted below belongs to the answer that could not be
  // sent.
  bed.configuration->SetServerStateListener(errors);
  ScopedPtr_t<ResponseEvent_t> answer(new ResponseEvent_t());
  answer->GetResponse() = Make<ServiceFault_t>();
  bed.Send(session.get(), answer);
  ASSERT_EQ(errors->Statuses().size(), 1u);
  EXPECT_EQ(errors->Statuses()[0], BadUnexpectedError);

  // The client comes back on another channel and the session answers there.
  bed.Deliver<ActivateSessionEvent_t>(
      session.get(), bed.AnonymousActivation(8, "1", SessionTestBed_t::kToken, SessionTestBed_t::kOtherChannelId),
      bed.otherChannel.get());
  EXPECT_EQ(session->Channel().get(), bed.otherChannel.get());
  EXPECT_EQ(session->SecureChannelId(), SessionTestBed_t::kOtherChannelId);
  ScopedPtr_t<ResponseEvent_t> again(new ResponseEvent_t());
  again->GetResponse() = Make<ServiceFault_t>();
  bed.Send(session.get(), again);
  // One is the answer to the activation itself, the other is the fault sent just above.
  EXPECT_EQ(bed.otherChannel->CountOf<ResponseEvent_t>(), 2u);
}

TEST(SessionLifecycleTest, TheClosingOfAChannelTheSessionLeftDoesNotCutItOff)
{
  SessionTestBed_t bed;
  IntrusivePtr_t<Session_t> session = bed.ActiveSession();
  bed.Deliver<ActivateSessionEvent_t>(
      session.get(), bed.AnonymousActivation(8, "1", SessionTestBed_t::kToken, SessionTestBed_t::kOtherChannelId),
      bed.otherChannel.get());
  ASSERT_EQ(session->Channel().get(), bed.otherChannel.get());
  // The session is on kOtherChannelId by now and the event carries kChannelId, so it must be
  // ignored. Without comparing the two, the late closing of the old channel would detach the
  // session from the new one.
  ScopedPtr_t<ChannelClosedEvent_t> closed(new ChannelClosedEvent_t(SessionTestBed_t::kChannelId));
  bed.Send(session.get(), closed);
  EXPECT_EQ(session->Channel().get(), bed.otherChannel.get());
}

TEST(SessionLifecycleTest, ClosingEndsEverySubscriptionByEventInCreationOrder)
{
  SessionTestBed_t bed;
  IntrusivePtr_t<Session_t> session = bed.ActiveSession();
  for (int i = 0; i < 3; ++i) bed.Subscribe(*session);
  ASSERT_EQ(session->SubscriptionCount(), 3u);
  TimeOut(bed);
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    // A closing session posts an event to its subscriptions and does not call them directly, hence
    // one event and no termination. Terminate does the reverse, as the next test shows.
    EXPECT_EQ(bed.Subscription(i).CountOf<DeleteSubscriptionEvent_t>(), 1u);
    EXPECT_EQ(bed.Subscription(i).Terminations(), 0);
  }
  EXPECT_EQ(session->SubscriptionCount(), 0u);
}

TEST(SessionLifecycleTest, TerminateEndsTheSubscriptionsDirectlyAndTellsNobody)
{
  SessionTestBed_t bed;
  IntrusivePtr_t<Session_t> session = bed.ActiveSession();
  for (int i = 0; i < 3; ++i) bed.Subscribe(*session);
  // Leaves a Publish in the queue, so that the empty queue after Terminate shows that it was
  // discarded.
  bed.Deliver<PublishRequestEvent_t>(session.get(), bed.NewRequest<PublishRequest_t>(40), bed.channel.get());
  bed.channel->Clear();
  IntrusivePtr_t<RecordingSessionListener_t> listener = Make<RecordingSessionListener_t>();
  bed.configuration->AddSessionListener(listener);

  session->Terminate();
  // Handles whatever Terminate might have posted; only after this do the zero counts below prove
  // that nobody was told.
  bed.Run();
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(bed.Subscription(i).Terminations(), 1);
    EXPECT_EQ(bed.Subscription(i).CountOf<DeleteSubscriptionEvent_t>(), 0u);
  }
  EXPECT_EQ(session->SubscriptionCount(), 0u);
  EXPECT_EQ(session->PublishRequests()->Count(), 0u);
  EXPECT_TRUE(bed.timers->At(0).deleted);
  EXPECT_EQ(bed.director->CountOf<SessionClosedEvent_t>(), 0u);
  EXPECT_TRUE(listener->heard.empty());
  // Terminate does not go through the closing: it stops the timer and empties the session, but the
  // count stays at 1 and the state stays kActive.
  EXPECT_EQ(bed.configuration->GetSessionCount(), 1u);
  EXPECT_EQ(session->CurrentStateId(), Session_t::kActive);
}

TEST(SessionLifecycleTest, ClosingAnswersTheQueuedPublishRequestsBeforeTheChannelForgetsTheSession)
{
  SessionTestBed_t bed;
  IntrusivePtr_t<Session_t> session = bed.ActiveSession();
  bed.Subscribe(*session);
  // Requests 40 and 41 stay queued without an answer until the closing.
  for (uint32_t id = 40; id < 42; ++id) {
    bed.Deliver<PublishRequestEvent_t>(session.get(), bed.NewRequest<PublishRequest_t>(id), bed.channel.get());
  }
  TimeOut(bed);
  // Two faults and then the SessionClosedEvent_t at index 2. The order matters: once the channel
  // has forgotten the session, the client could no longer be answered through it.
  ASSERT_EQ(bed.channel->Count(), 3u);
  for (size_t i = 0; i < 2; ++i) {
    ResponseEvent_t* fault = bed.channel->At<ResponseEvent_t>(i);
    ASSERT_NE(fault, nullptr);
    // The faults leave in the order the requests came: index 0 answers 40 and index 1 answers 41.
    EXPECT_EQ(fault->GetResponse()->GetRequestId(), 40u + i);
    EXPECT_EQ(fault->GetResponse()->GetResponseHeader().GetServiceResult().Value().Value(), BadNoSubscription);
  }
  EXPECT_NE(bed.channel->At<SessionClosedEvent_t>(2), nullptr);
}

TEST(SessionLifecycleTest, ClosingWithoutAChannelLeavesTheQueuedRequestsUnansweredAndFails)
{
  SessionTestBed_t bed;
  IntrusivePtr_t<Session_t> session = bed.ActiveSession();
  bed.Subscribe(*session);
  bed.Deliver<PublishRequestEvent_t>(session.get(), bed.NewRequest<PublishRequest_t>(40), bed.channel.get());
  ScopedPtr_t<ChannelClosedEvent_t> closed(new ChannelClosedEvent_t(SessionTestBed_t::kChannelId));
  // The session loses its channel while Publish 40 is still queued, so the closing has a request
  // to answer and nowhere to send the answer.
  bed.Send(session.get(), closed);
  bed.channel->Clear();
  IntrusivePtr_t<RecordingListener_t> errors = Make<RecordingListener_t>();
  bed.configuration->SetServerStateListener(errors);

  TimeOut(bed);
  EXPECT_EQ(bed.channel->Count(), 0u);
  // Every other step of the closing ran: the director was told and the count fell.
  EXPECT_EQ(bed.director->CountOf<SessionClosedEvent_t>(), 1u);
  EXPECT_EQ(bed.configuration->GetSessionCount(), 0u);
  ASSERT_FALSE(errors->Statuses().empty());
  // The last status reported is that of the closing, which fails as a whole although its other
  // steps were carried out.
  EXPECT_EQ(errors->Statuses().back(), BadUnexpectedError);
}

TEST(SessionLifecycleTest, AFaultCarriesTheRequestsHandleAndIdTheStatusAndTheSession)
{
  SessionTestBed_t bed;
  IntrusivePtr_t<Session_t> session = bed.ActiveSession();
  IntrusivePtr_t<ReadRequest_t> request = bed.NewRequest<ReadRequest_t>(61);
  // Good is the result of the sending; BadTimeout is the status that the fault carries to the
  // client.
  EXPECT_EQ(session->SendResponse(BadTimeout, *request), Good);
  ResponseMessage_t* fault = SessionTestBed_t::LastResponse(*bed.channel);
  ASSERT_NE(fault, nullptr);
  uint16_t ns = 0;
  EXPECT_EQ(fault->TypeId(ns), ServiceFault_t::kTypeId);
  EXPECT_EQ(fault->GetRequestId(), 61u);
  // The bed gives a request a handle 1000 above its id, so 61 becomes 1061. As the two differ, a
  // mix-up of handle and id would show.
  EXPECT_EQ(fault->GetResponseHeader().GetRequestHandle().Value(), 1061u);
  EXPECT_EQ(fault->GetResponseHeader().GetServiceResult().Value().Value(), BadTimeout);
  EXPECT_NE(fault->GetResponseHeader().GetTimestamp().Value(), 0);
  ASSERT_TRUE(fault->GetSessionId().is_set());
  EXPECT_TRUE(*fault->GetSessionId() == *session->SessionId());
}

TEST(SessionLifecycleTest, UntilItsFirstActivationASessionHasOnlyTheActivationDeadline)
{
  struct Case_t {
    const char* what;
    uint32_t sessionTimeout;  // the configured range, 0 for the default one
    uint32_t deadline;
    uint32_t revised;
  };
  // The timer first runs for the shorter of the activation deadline and the revised time-out. The
  // default range gives a revised time-out of 60000 and a timer of kMaxActivationMilliseconds; in
  // the second case both are 4000.
  const Case_t kCases[] = {
      {"the default range", 0, kMaxActivationMilliseconds, 60000},
      // A session time-out shorter than the deadline stays the shorter.
      {"a short session time-out", 4000, 4000, 4000},
  };
  for (const Case_t& c : kCases) {
    SCOPED_TRACE(c.what);
    SessionTestBed_t bed;
    if (c.sessionTimeout != 0) {
      // Equal minimum and maximum leave one possible result, so the revised time-out is 4000
      // whatever the request asks for.
      bed.configuration->SetMinSessionTimeout(c.sessionTimeout);
      bed.configuration->SetMaxSessionTimeout(c.sessionTimeout);
    }
    IntrusivePtr_t<Session_t> session = bed.CreatedSession();
    ASSERT_EQ(bed.timers->Count(), 1u);
    EXPECT_EQ(bed.timers->At(0).interval, c.deadline);
    // The client is told the full session time-out even while the shorter deadline is running.
    EXPECT_EQ(session->RevisedSessionTimeout(), c.revised);

    // The first activation starts the session time-out afresh and tells the director,
    // which from then on never displaces the session; a later one tells it nothing.
    int restarts = bed.timers->At(0).restarts;
    bed.Deliver<ActivateSessionEvent_t>(session.get(), bed.AnonymousActivation(2), bed.channel.get());
    ASSERT_EQ(session->CurrentStateId(), Session_t::kActive);
    EXPECT_EQ(bed.timers->At(0).interval, c.revised);
    // The timer made at creation is restarted with the new interval; it is compared with the
    // earlier number because the set-up may have restarted it already.
    EXPECT_EQ(bed.timers->At(0).restarts, restarts + 1);
    SessionActivatedEvent_t* told = bed.director->Last<SessionActivatedEvent_t>();
    ASSERT_NE(told, nullptr);
    EXPECT_EQ(told->Session().get(), static_cast<IActiveObject_t*>(session.get()));
    EXPECT_TRUE(*told->SessionId() == *session->SessionId());
    bed.Deliver<ActivateSessionEvent_t>(session.get(), bed.AnonymousActivation(3), bed.channel.get());
    // Still 1 after the second activation: only the step from created to active is reported.
    EXPECT_EQ(bed.director->CountOf<SessionActivatedEvent_t>(), 1u);
  }
}

TEST(SessionLifecycleTest, ASessionNeverActivatedClosesWithItsChannelOrWhenDisplaced)
{
  struct Case_t {
    const char* what;
    int steps;  // 0: new, 1: created, 2: activated
    bool channelCloses;  // else the director displaces the session
    Session_t::StateId_t after;
  };
  const Case_t kCases[] = {
      // Only its own channel knows of it, and no other may activate it first: with that
      // channel gone it could never be activated.
      {"new, channel closed", 0, true, Session_t::kClosed},
      {"created, channel closed", 1, true, Session_t::kClosed},
      {"new, displaced", 0, false, Session_t::kClosed},
      {"created, displaced", 1, false, Session_t::kClosed},
      // An activated session waits for its client on another channel, and is never
      // displaced: the director asked before it heard of the activation.
      {"activated, channel closed", 2, true, Session_t::kActive},
      {"activated, displaced", 2, false, Session_t::kActive},
  };
  for (const Case_t& c : kCases) {
    SCOPED_TRACE(c.what);
    SessionTestBed_t bed;
    IntrusivePtr_t<RecordingListener_t> errors = Make<RecordingListener_t>();
    // Set before the session exists, so the empty list checked below covers the set-up as well as
    // the closing.
    bed.configuration->SetServerStateListener(errors);
    IntrusivePtr_t<Session_t> session =
        c.steps == 0 ? bed.NewSession() : (c.steps == 1 ? bed.CreatedSession() : bed.ActiveSession());
    // Needed for the channel's count of SessionClosedEvent_t below, which must reflect this step
    // alone.
    bed.channel->Clear();
    if (c.channelCloses) {
      ScopedPtr_t<ChannelClosedEvent_t> closed(new ChannelClosedEvent_t(SessionTestBed_t::kChannelId));
      bed.Send(session.get(), closed);
    } else {
      ScopedPtr_t<DisplaceSessionEvent_t> displace(new DisplaceSessionEvent_t());
      bed.Send(session.get(), displace);
    }
    EXPECT_EQ(session->CurrentStateId(), c.after);
    EXPECT_TRUE(errors->Statuses().empty());
    // The two activated cases end here; what follows holds only for a session that has closed.
    if (c.after != Session_t::kClosed) continue;
    EXPECT_EQ(bed.director->CountOf<SessionClosedEvent_t>(), 1u);
    EXPECT_EQ(bed.configuration->GetSessionCount(), 0u);
    // A displaced session's channel forgets it, and so no longer counts as in use; a
    // closed channel hears nothing more.
    EXPECT_EQ(bed.channel->CountOf<SessionClosedEvent_t>(), c.channelCloses ? 0u : 1u);
    // A CreateSession still on its way to a new session finds it gone.
    bed.channel->Clear();
    bed.Deliver<CreateSessionEvent_t>(session.get(), bed.NewRequest<CreateSessionRequest_t>(9, 0), bed.channel.get());
    EXPECT_EQ(bed.channel->Count(), 0u);
  }
}
