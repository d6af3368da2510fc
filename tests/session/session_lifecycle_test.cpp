#include <gtest/gtest.h>

#include <string>

#include "tests/session/support/session_test_bed.h"
#include "tests/support/trace_recorder.h"
#include "types/service_fault.h"

using namespace travo;
using namespace travo_test;

namespace {

bool Traced(const TraceRecorder_t& recorder, const std::string& line)
{
  for (const std::string& seen : recorder.Lines()) {
    if (seen == line) return true;
  }
  return false;
}

std::string Line(const char* format, const Session_t& session)
{
  char text[200];
  snprintf(text, sizeof(text), format, session.SessionIdText());
  return text;
}

// The session's time-out timer is the last one the provider made for it.
void TimeOut(SessionTestBed_t& bed)
{
  bed.timers->Fire(bed.timers->Count() - 1);
  bed.Run();
}

}  // namespace

TEST(SessionLifecycleTest, InitialiseCountsTheSessionAndWaitsForItsCreateSession)
{
  SessionTestBed_t bed;
  TraceRecorder_t recorder;
  IntrusivePtr_t<Session_t> first = bed.NewSession(1);
  IntrusivePtr_t<Session_t> second = bed.NewSession(2);
  EXPECT_EQ(bed.configuration->GetSessionCount(), 2u);
  EXPECT_TRUE(Traced(recorder, "New Session. 1 sessions"));
  EXPECT_TRUE(Traced(recorder, "New Session. 2 sessions"));
  EXPECT_EQ(first->CurrentStateId(), Session_t::kNew);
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
    bed.channel->Clear();
    TraceRecorder_t recorder;
    TimeOut(bed);

    EXPECT_EQ(session->CurrentStateId(), Session_t::kClosed);
    EXPECT_TRUE(Traced(recorder, Line("Session (ID %s) closed", *session)));
    EXPECT_TRUE(Traced(recorder, "0 sessions"));
    EXPECT_EQ(bed.configuration->GetSessionCount(), 0u);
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
    EXPECT_FALSE(session->Channel().is_set());

    // A closed session takes no more requests.
    bed.channel->Clear();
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
  IntrusivePtr_t<Session_t> session = bed.CreatedSession();
  EXPECT_EQ(session->CurrentStateId(), Session_t::kNew);
  EXPECT_EQ(SessionTestBed_t::LastResult(*bed.channel), BadUnexpectedError);
  ASSERT_EQ(bed.timers->Count(), 1u);
  EXPECT_EQ(bed.director->CountOf<SessionClosedEvent_t>(), 0u);

  TimeOut(bed);
  EXPECT_EQ(session->CurrentStateId(), Session_t::kClosed);
  EXPECT_FALSE(Traced(recorder, Line("Session (ID %s) created", *session)));
  EXPECT_EQ(bed.director->CountOf<SessionClosedEvent_t>(), 1u);
}

TEST(SessionLifecycleTest, ASessionWhoseCreationFailedBeforeItsTimerStartedClosesAtOnce)
{
  SessionTestBed_t bed;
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
  bed.configuration->AddSessionListener(listener);
  TraceRecorder_t recorder;
  IntrusivePtr_t<Session_t> session = bed.ActiveSession();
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

  ScopedPtr_t<ChannelClosedEvent_t> closed(new ChannelClosedEvent_t(SessionTestBed_t::kChannelId));
  bed.Send(session.get(), closed);
  EXPECT_EQ(session->CurrentStateId(), Session_t::kActive);
  EXPECT_FALSE(session->Channel().is_set());
  EXPECT_EQ(session->SubscriptionCount(), 1u);
  EXPECT_FALSE(bed.timers->At(0).deleted);

  // A subscription's answer has nowhere to go.
  IntrusivePtr_t<RecordingListener_t> errors = Make<RecordingListener_t>();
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
  bed.Deliver<PublishRequestEvent_t>(session.get(), bed.NewRequest<PublishRequest_t>(40), bed.channel.get());
  bed.channel->Clear();
  IntrusivePtr_t<RecordingSessionListener_t> listener = Make<RecordingSessionListener_t>();
  bed.configuration->AddSessionListener(listener);

  session->Terminate();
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
  EXPECT_EQ(bed.configuration->GetSessionCount(), 1u);
  EXPECT_EQ(session->CurrentStateId(), Session_t::kActive);
}

TEST(SessionLifecycleTest, ClosingAnswersTheQueuedPublishRequestsBeforeTheChannelForgetsTheSession)
{
  SessionTestBed_t bed;
  IntrusivePtr_t<Session_t> session = bed.ActiveSession();
  bed.Subscribe(*session);
  for (uint32_t id = 40; id < 42; ++id) {
    bed.Deliver<PublishRequestEvent_t>(session.get(), bed.NewRequest<PublishRequest_t>(id), bed.channel.get());
  }
  TimeOut(bed);
  ASSERT_EQ(bed.channel->Count(), 3u);
  for (size_t i = 0; i < 2; ++i) {
    ResponseEvent_t* fault = bed.channel->At<ResponseEvent_t>(i);
    ASSERT_NE(fault, nullptr);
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
  EXPECT_EQ(errors->Statuses().back(), BadUnexpectedError);
}

TEST(SessionLifecycleTest, AFaultCarriesTheRequestsHandleAndIdTheStatusAndTheSession)
{
  SessionTestBed_t bed;
  IntrusivePtr_t<Session_t> session = bed.ActiveSession();
  IntrusivePtr_t<ReadRequest_t> request = bed.NewRequest<ReadRequest_t>(61);
  EXPECT_EQ(session->SendResponse(BadTimeout, *request), Good);
  ResponseMessage_t* fault = SessionTestBed_t::LastResponse(*bed.channel);
  ASSERT_NE(fault, nullptr);
  uint16_t ns = 0;
  EXPECT_EQ(fault->TypeId(ns), ServiceFault_t::kTypeId);
  EXPECT_EQ(fault->GetRequestId(), 61u);
  EXPECT_EQ(fault->GetResponseHeader().GetRequestHandle().Value(), 1061u);
  EXPECT_EQ(fault->GetResponseHeader().GetServiceResult().Value().Value(), BadTimeout);
  EXPECT_NE(fault->GetResponseHeader().GetTimestamp().Value(), 0);
  ASSERT_TRUE(fault->GetSessionId().is_set());
  EXPECT_TRUE(*fault->GetSessionId() == *session->SessionId());
}
