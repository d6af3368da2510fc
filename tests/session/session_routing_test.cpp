/*
 * Checks where a session sends each request it receives and what it adds on the way. A table pairs
 * the service requests with their directors, and two tests run through it, once with the right
 * token and once with wrong ones. The other tests cover requests that go to a subscription, are
 * refused because of their channel, or are answered by the session itself. Directors, channels and
 * subscriptions are recording sinks, so a forwarded request can be compared by pointer with the
 * one sent.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/session/support/session_test_bed.h"
#include "tests/support/trace_recorder.h"
#include "types/monitored_item_messages.h"
#include "types/service_fault.h"

using namespace travo;
using namespace travo_test;

namespace {

// Looks for an exact match of the whole line and ignores whatever else was traced.
bool Traced(const TraceRecorder_t& recorder, const std::string& line)
{
  for (const std::string& seen : recorder.Lines()) {
    if (seen == line) return true;
  }
  return false;
}

// Builds the line the session is expected to trace. For a ReadRequest with id 50 it ends in
// "received ReadRequest (StackRequest ID: 50)".
std::string Received(const Session_t& session, const char* request, uint32_t requestId)
{
  char text[200];
  // A text beyond 199 characters would be cut off, still terminated, and then match no traced
  // line.
  snprintf(text, sizeof(text), "Session (ID %s) received %s (StackRequest ID: %u)", session.SessionIdText(), request,
           requestId);
  return text;
}

// One request a director carries out: how the client sends it, where it must arrive,
// and the request it must arrive with.
struct DirectorCase_t {
  // The name as the trace spells it, which may be shorter than the request's type, as in
  // TranslateRequest.
  const char* traced;
  // A function and not a pointer, because the table is built once while every case makes a new bed
  // with new sinks.
  EventSink_t* (*director)(SessionTestBed_t&);
  // Delivers the request with the id and token, answered to the bed's channel, and
  // tells whether the director got it with the same request and reply-to actor.
  bool (*deliverAndCheck)(SessionTestBed_t&, Session_t&, uint32_t requestId, uint32_t token);
};

// In is the event the session receives and Out the one the director gets. They differ for Browse
// and BrowseNext, where the forwarded event also carries the continuation point store.
template <typename In, typename Out = In>
bool DeliverAndCheck(SessionTestBed_t& bed, Session_t& session, EventSink_t& director, uint32_t requestId,
                     uint32_t token)
{
  IntrusivePtr_t<typename In::Request_t> request = bed.NewRequest<typename In::Request_t>(requestId, token);
  size_t before = director.Count();
  bed.Deliver<In>(&session, request, bed.channel.get());
  // Returns false instead of failing the test, since the tests with a wrong token expect that
  // nothing arrives. The old count then serves as the index of the new event.
  if (director.Count() != before + 1) return false;
  Out* forwarded = director.At<Out>(before);
  if (forwarded == nullptr || forwarded->Request().get() != request.get()) return false;
  // The request carries the session's context to the service.
  EXPECT_TRUE(request->GetSessionId().is_set() && *request->GetSessionId() == *session.SessionId());
  // Permissions and locale ids are compared by pointer: the request shares the session's own
  // objects. The cast brings both sides to the same base type.
  EXPECT_EQ(request->GetUserPermissions().get(), static_cast<IRefCount_t*>(session.UserPermissions().get()));
  EXPECT_EQ(request->GetLocaleIds().get(), session.LocaleIds().get());
  // The reply-to is the client's channel, so the director's answer does not pass through the
  // session.
  return forwarded->ReplyTo().get() == bed.channel.get();
}

EventSink_t* Attribute(SessionTestBed_t& bed) { return bed.attribute.get(); }
EventSink_t* View(SessionTestBed_t& bed) { return bed.view.get(); }
EventSink_t* Method(SessionTestBed_t& bed) { return bed.method.get(); }
EventSink_t* Discovery(SessionTestBed_t& bed) { return bed.discovery.get(); }

// The lambdas capture nothing, which lets them convert to the plain function pointers the table
// holds. Each one fixes the event types and the director for its service.
const DirectorCase_t kDirectorCases[] = {
    {"ReadRequest", Attribute,
     [](SessionTestBed_t& b, Session_t& s, uint32_t id, uint32_t t) {
       return DeliverAndCheck<ReadEvent_t>(b, s, *b.attribute, id, t);
     }},
    {"WriteRequest", Attribute,
     [](SessionTestBed_t& b, Session_t& s, uint32_t id, uint32_t t) {
       return DeliverAndCheck<WriteEvent_t>(b, s, *b.attribute, id, t);
     }},
    {"CallRequest", Method,
     [](SessionTestBed_t& b, Session_t& s, uint32_t id, uint32_t t) {
       return DeliverAndCheck<CallRequestEvent_t>(b, s, *b.method, id, t);
     }},
    {"BrowseRequest", View,
     [](SessionTestBed_t& b, Session_t& s, uint32_t id, uint32_t t) {
       return DeliverAndCheck<BrowseRequestEvent_t, BrowseEvent_t>(b, s, *b.view, id, t);
     }},
    {"BrowseNextRequest", View,
     [](SessionTestBed_t& b, Session_t& s, uint32_t id, uint32_t t) {
       return DeliverAndCheck<BrowseNextRequestEvent_t, BrowseNextEvent_t>(b, s, *b.view, id, t);
     }},
    {"TranslateRequest", View,
     [](SessionTestBed_t& b, Session_t& s, uint32_t id, uint32_t t) {
       return DeliverAndCheck<TranslateBrowsePathsEvent_t>(b, s, *b.view, id, t);
     }},
    {"RegisterNodesRequest", View,
     [](SessionTestBed_t& b, Session_t& s, uint32_t id, uint32_t t) {
       return DeliverAndCheck<RegisterNodesEvent_t>(b, s, *b.view, id, t);
     }},
    {"UnregisterNodesRequest", View,
     [](SessionTestBed_t& b, Session_t& s, uint32_t id, uint32_t t) {
       return DeliverAndCheck<UnregisterNodesEvent_t>(b, s, *b.view, id, t);
     }},
    {"FindServersRequest", Discovery,
     [](SessionTestBed_t& b, Session_t& s, uint32_t id, uint32_t t) {
       return DeliverAndCheck<FindServersRequestEvent_t>(b, s, *b.discovery, id, t);
     }},
    {"GetEndpointsRequest", Discovery,
     [](SessionTestBed_t& b, Session_t& s, uint32_t id, uint32_t t) {
       return DeliverAndCheck<GetEndpointsRequestEvent_t>(b, s, *b.discovery, id, t);
     }},
};

}  // namespace

TEST(SessionRoutingTest, EveryServiceRequestGoesToItsDirectorStampedWithTheSession)
{
  for (const DirectorCase_t& c : kDirectorCases) {
    SCOPED_TRACE(c.traced);
    SessionTestBed_t bed;
    IntrusivePtr_t<Session_t> session = bed.ActiveSession();
    TraceRecorder_t recorder;
    // Read just before the request, so the difference of 1 below comes from this request and not
    // from creating or activating the session.
    int restarts = bed.timers->At(0).restarts;
    ASSERT_TRUE(c.deliverAndCheck(bed, *session, 50, SessionTestBed_t::kToken));
    EXPECT_TRUE(Traced(recorder, Received(*session, c.traced, 50)));
    EXPECT_EQ(bed.timers->At(0).restarts, restarts + 1);
    // The director answers the channel itself: the session sends nothing.
    EXPECT_EQ(bed.channel->Count(), 0u);
    // Exactly one event, so the request was not forwarded twice.
    EXPECT_EQ(c.director(bed)->Count(), 1u);
  }
}

TEST(SessionRoutingTest, BrowsesCarryTheSessionsContinuationPoints)
{
  SessionTestBed_t bed;
  IntrusivePtr_t<Session_t> session = bed.ActiveSession();
  bed.Deliver<BrowseRequestEvent_t>(session.get(), bed.NewRequest<BrowseRequest_t>(50), bed.channel.get());
  bed.Deliver<BrowseNextRequestEvent_t>(session.get(), bed.NewRequest<BrowseNextRequest_t>(51), bed.channel.get());
  BrowseEvent_t* browse = bed.view->At<BrowseEvent_t>(0);
  // Both requests go to the view director, so BrowseNext is its second event, at index 1.
  BrowseNextEvent_t* next = bed.view->At<BrowseNextEvent_t>(1);
  ASSERT_NE(browse, nullptr);
  ASSERT_NE(next, nullptr);
  IContinuationPointStore_t* store = session->ContinuationPoints().get();
  // Browse and BrowseNext must share the session's one store, or a continuation point made by the
  // first could not be found by the second.
  EXPECT_EQ(browse->ContinuationPointStore().get(), store);
  EXPECT_EQ(next->ContinuationPointStore().get(), store);
  EXPECT_TRUE(*browse->Request()->GetSessionId() == *session->SessionId());
}

TEST(SessionRoutingTest, AWrongTokenIsRefusedButKeepsTheSessionAlive)
{
  struct Case_t {
    const char* what;
    uint32_t token;
  };
  const Case_t kCases[] = {{"another session's token", SessionTestBed_t::kToken + 1}, {"no token", 0}};
  for (const Case_t& c : kCases) {
    SCOPED_TRACE(c.what);
    // Runs through the whole table for each token, as every service must refuse it. Each pair gets
    // a fresh bed, so counts don't carry over.
    for (const DirectorCase_t& d : kDirectorCases) {
      SCOPED_TRACE(d.traced);
      SessionTestBed_t bed;
      IntrusivePtr_t<Session_t> session = bed.ActiveSession();
      int restarts = bed.timers->At(0).restarts;
      // The channel is the right one and only the token is wrong, so the request is refused but
      // still counts as a sign of life.
      EXPECT_FALSE(d.deliverAndCheck(bed, *session, 50, c.token));
      EXPECT_EQ(d.director(bed)->Count(), 0u);
      EXPECT_EQ(SessionTestBed_t::LastResult(*bed.channel), BadSessionIdInvalid);
      EXPECT_EQ(SessionTestBed_t::LastResponse(*bed.channel)->GetRequestId(), 50u);
      EXPECT_EQ(bed.timers->At(0).restarts, restarts + 1);
    }
  }
}

TEST(SessionRoutingTest, ARequestFromAChannelTheSessionIsNotBoundToTouchesNothing)
{
  SessionTestBed_t bed;
  IntrusivePtr_t<Session_t> session = bed.ActiveSession();
  int restarts = bed.timers->At(0).restarts;
  IntrusivePtr_t<ReadRequest_t> request =
      bed.NewRequest<ReadRequest_t>(50, SessionTestBed_t::kToken, SessionTestBed_t::kOtherChannelId);
  bed.Deliver<ReadEvent_t>(session.get(), request, bed.otherChannel.get());
  EXPECT_EQ(SessionTestBed_t::LastResult(*bed.otherChannel), BadSecureChannelIdInvalid);
  EXPECT_EQ(bed.channel->Count(), 0u);
  EXPECT_EQ(bed.attribute->Count(), 0u);
  // Unlike a wrong token, a wrong channel does not restart the timer. Otherwise requests from a
  // foreign channel could keep the session from timing out.
  EXPECT_EQ(bed.timers->At(0).restarts, restarts);
  // The request was refused before the session's context was put on it.
  EXPECT_FALSE(request->GetUserPermissions().is_set());

  // Not even CloseSession.
  bed.Deliver<CloseSessionRequestEvent_t>(
      session.get(), bed.NewRequest<CloseSessionRequest_t>(51, SessionTestBed_t::kToken, SessionTestBed_t::kOtherChannelId),
      bed.otherChannel.get());
  EXPECT_EQ(SessionTestBed_t::LastResult(*bed.otherChannel), BadSecureChannelIdInvalid);
  // A foreign channel can't end the session either, even with the right token.
  EXPECT_EQ(session->CurrentStateId(), Session_t::kActive);
}

TEST(SessionRoutingTest, AMissingDirectorLeavesTheRequestUnanswered)
{
  SessionTestBed_t bed;
  IntrusivePtr_t<Session_t> session = bed.ActiveSession();
  IntrusivePtr_t<RecordingListener_t> errors = Make<RecordingListener_t>();
  bed.configuration->SetServerStateListener(errors);
  // Taken away after activation, so the session meets the empty pointer only when it wants to
  // forward the request.
  bed.configuration->SetAttributeServiceDirector(IntrusivePtr_t<IActiveObject_t>());
  bed.Deliver<ReadEvent_t>(session.get(), bed.NewRequest<ReadRequest_t>(50), bed.channel.get());
  EXPECT_EQ(bed.channel->Count(), 0u);
  // The failure is reported once to the server's listener. The client hears nothing, and the
  // session stays active.
  ASSERT_EQ(errors->Statuses().size(), 1u);
  EXPECT_EQ(errors->Statuses()[0], BadUnexpectedError);
  EXPECT_EQ(session->CurrentStateId(), Session_t::kActive);
}

TEST(SessionRoutingTest, MonitoredItemAndModifyRequestsGoToTheSubscriptionTheyName)
{
  SessionTestBed_t bed;
  IntrusivePtr_t<Session_t> session = bed.ActiveSession();
  uint32_t id = bed.Subscribe(*session);
  EventSink_t& subscription = bed.Subscription(0);

  IntrusivePtr_t<CreateMonitoredItemsRequest_t> create = bed.NewRequest<CreateMonitoredItemsRequest_t>(60);
  create->SubscriptionId() = id;
  bed.Deliver<CreateMonitoredItemsRequestEvent_t>(session.get(), create, bed.channel.get());
  IntrusivePtr_t<ModifySubscriptionRequest_t> modify = bed.NewRequest<ModifySubscriptionRequest_t>(61);
  modify->SubscriptionId() = id;
  bed.Deliver<ModifySubscriptionRequestEvent_t>(session.get(), modify, bed.channel.get());
  IntrusivePtr_t<DeleteMonitoredItemsRequest_t> unknown = bed.NewRequest<DeleteMonitoredItemsRequest_t>(62);
  // The only subscription has this id minus 1, so the request names one that the session does not
  // own.
  unknown->SubscriptionId() = id + 1;
  bed.Deliver<DeleteMonitoredItemsRequestEvent_t>(session.get(), unknown, bed.channel.get());

  // Two events from three requests: the one with the unknown id was not passed to the wrong
  // subscription.
  ASSERT_EQ(subscription.Count(), 2u);
  CreateMonitoredItemsRequestEvent_t* first = subscription.At<CreateMonitoredItemsRequestEvent_t>(0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Request().get(), create.get());
  // As with the directors, the subscription answers the channel directly.
  EXPECT_EQ(first->ReplyTo().get(), bed.channel.get());
  EXPECT_NE(subscription.At<ModifySubscriptionRequestEvent_t>(1), nullptr);
  // A subscription the session does not own, another session's included, is unknown.
  EXPECT_EQ(SessionTestBed_t::LastResult(*bed.channel), BadSubscriptionIdInvalid);
  EXPECT_EQ(SessionTestBed_t::LastResponse(*bed.channel)->GetRequestId(), 62u);
}

TEST(SessionRoutingTest, ASubscriptionsAnswerGoesToTheSessionsChannelWithTheSessionsId)
{
  SessionTestBed_t bed;
  IntrusivePtr_t<Session_t> session = bed.ActiveSession();
  // A fault serves as a simple response here, since only its path and the session id put on it
  // matter.
  IntrusivePtr_t<ServiceFault_t> answer = Make<ServiceFault_t>();
  answer->GetRequestId() = 70;
  ScopedPtr_t<ResponseEvent_t> event(new ResponseEvent_t());
  event->GetResponse() = answer;
  bed.Send(session.get(), event);
  ASSERT_EQ(bed.channel->Count(), 1u);
  // The object sent is the one passed in, so the session id checked below was written into it by
  // the session.
  EXPECT_EQ(SessionTestBed_t::LastResponse(*bed.channel), answer.get());
  ASSERT_TRUE(answer->GetSessionId().is_set());
  EXPECT_TRUE(*answer->GetSessionId() == *session->SessionId());
}

TEST(SessionRoutingTest, CloseSessionIsAnsweredThenEndsEverySubscription)
{
  SessionTestBed_t bed;
  IntrusivePtr_t<Session_t> session = bed.ActiveSession();
  bed.Subscribe(*session);
  bed.Subscribe(*session);
  IntrusivePtr_t<CloseSessionRequest_t> request = bed.NewRequest<CloseSessionRequest_t>(80);
  // Set to false on purpose: the subscriptions are deleted all the same, as the counts below show.
  request->DeleteSubscriptions().Value(false);
  bed.Deliver<CloseSessionRequestEvent_t>(session.get(), request, bed.channel.get());

  // Index 0 requires the answer to be the first event on the channel, ahead of the notice that the
  // session is closed.
  ResponseEvent_t* answer = bed.channel->At<ResponseEvent_t>(0);
  ASSERT_NE(answer, nullptr);
  uint16_t ns = 0;
  EXPECT_EQ(answer->GetResponse()->TypeId(ns), CloseSessionResponse_t::kTypeId);
  EXPECT_EQ(answer->GetResponse()->GetRequestId(), 80u);
  EXPECT_EQ(answer->GetResponse()->GetResponseHeader().GetServiceResult().Value().Value(), Good);
  EXPECT_EQ(session->CurrentStateId(), Session_t::kClosed);
  EXPECT_EQ(bed.Subscription(0).CountOf<DeleteSubscriptionEvent_t>(), 1u);
  EXPECT_EQ(bed.Subscription(1).CountOf<DeleteSubscriptionEvent_t>(), 1u);
  EXPECT_NE(bed.channel->Last<SessionClosedEvent_t>(), nullptr);
}

TEST(SessionRoutingTest, CancelCancelsNothing)
{
  SessionTestBed_t bed;
  IntrusivePtr_t<Session_t> session = bed.ActiveSession();
  IntrusivePtr_t<CancelRequest_t> request = bed.NewRequest<CancelRequest_t>(81);
  request->RequestHandle() = 1050u;
  bed.Deliver<CancelRequestEvent_t>(session.get(), request, bed.channel.get());
  CancelResponse_t* response = static_cast<CancelResponse_t*>(SessionTestBed_t::LastResponse(*bed.channel));
  ASSERT_NE(response, nullptr);
  uint16_t ns = 0;
  // The cast above is unchecked, so the type is verified here before a member of CancelResponse_t
  // is read.
  ASSERT_EQ(response->TypeId(ns), CancelResponse_t::kTypeId);
  EXPECT_EQ(response->CancelCount().Value(), 0u);
  // The answer carries the handle of the CancelRequest itself, 1000 + 81, and not 1050, the handle
  // it asked to cancel.
  EXPECT_EQ(response->GetResponseHeader().GetRequestHandle().Value(), 1081u);
  EXPECT_EQ(session->CurrentStateId(), Session_t::kActive);
}
