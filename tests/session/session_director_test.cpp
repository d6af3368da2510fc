#include <gtest/gtest.h>

#include <vector>

#include "addressspace/address_space.h"
#include "addressspace/i_method_node.h"
#include "session/session_activated_event.h"
#include "session/session_created_event.h"
#include "session/session_director.h"
#include "session/session_states.h"
#include "tests/platform/support/refusing_new.h"
#include "tests/session/support/session_test_bed.h"
#include "tests/support/trace_recorder.h"
#include "types/node_id_guid.h"
#include "types/node_id_string.h"
#include "types/service_fault.h"
#include "types/subscription_messages.h"

using namespace travo;
using namespace travo_test;

namespace {

// The director's clock, moved by the tests alone.
uint64_t gNow = 1000;
uint64_t FakeNow() { return gNow; }

// The director over the bed's configuration, with the standard GetMonitoredItems method
// in the address space and itself registered, so that closing sessions reach it.
class SessionDirectorTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    addressSpace = Make<AddressSpace_t>();
    ASSERT_EQ(addressSpace->Initialise(), Good);
    IntrusivePtr_t<NodeIdNumeric_t> methodId = Make<NodeIdNumeric_t>();
    methodId->Initialise(0, 11492);
    Status_t status;
    method = addressSpace->CreateMethodNode(IntrusivePtr_t<const NodeId_t>(methodId), status);
    ASSERT_EQ(status, Good);
    bed.configuration->SetAddressSpace(addressSpace);
    gNow = 1000;
    director = Make<SessionDirector_t>();
    director->SetTickSource(&FakeNow);
    director->SetSubscriptionFactory(bed.factory);
    bed.configuration->SetSessionDirector(director);
    ASSERT_EQ(director->Initialise(bed.configuration), Good);
  }
  void TearDown() override
  {
    director->Terminate();
    method.reset();
  }

  // A CreateSession from the channel; the new session answers at once.
  IntrusivePtr_t<CreateSessionRequest_t> CreateSession(EventSink_t& from, uint32_t requestId)
  {
    IntrusivePtr_t<CreateSessionRequest_t> request = bed.NewRequest<CreateSessionRequest_t>(requestId, 0);
    request->EndpointUrl().CopyFrom("opc.tcp://localhost:4840");
    bed.Deliver<CreateSessionEvent_t>(director.get(), request, &from);
    return request;
  }

  SessionCreatedEvent_t* LastCreated(EventSink_t& channel) { return channel.Last<SessionCreatedEvent_t>(); }

  // A session the director made on the bed's channel, and the client's activation of it.
  struct Made_t {
    IntrusivePtr_t<Session_t> session;
    IntrusivePtr_t<const NodeId_t> token;
    IntrusivePtr_t<EventSink_t> channel;
  };
  Made_t MadeSession(uint32_t requestId) { return MadeSession(requestId, bed.channel); }
  Made_t MadeSession(uint32_t requestId, const IntrusivePtr_t<EventSink_t>& channel)
  {
    channel->Clear();
    CreateSession(*channel, requestId);
    SessionCreatedEvent_t* created = LastCreated(*channel);
    EXPECT_NE(created, nullptr);
    if (created == nullptr) return Made_t();
    return Made_t{IntrusivePtr_t<Session_t>(static_cast<Session_t*>(created->Session().get())),
                  created->AuthenticationToken(), channel};
  }
  // A channel of its own for each stranger.
  IntrusivePtr_t<EventSink_t> NewChannel()
  {
    channels.push_back(Make<EventSink_t>());
    return channels.back();
  }
  void ActivationOf(const Made_t& made, uint32_t requestId, ScopedPtr_t<ActivateSessionEvent_t>& event)
  {
    event.reset(new ActivateSessionEvent_t());
    event->ReplyTo() = IntrusivePtr_t<IActiveObject_t>(made.channel.is_set() ? made.channel : bed.channel);
    event->Request() = Activation(requestId, *made.token, SessionTestBed_t::kChannelId);
  }
  void Activate(const Made_t& made, uint32_t requestId)
  {
    ScopedPtr_t<ActivateSessionEvent_t> event;
    ActivationOf(made, requestId, event);
    bed.Send(made.session.get(), event);
    ASSERT_EQ(made.session->CurrentStateId(), Session_t::kActive);
  }

  // The request as the client of the session the token names sends it.
  template <typename R>
  static IntrusivePtr_t<R> WithToken(IntrusivePtr_t<R> request, const NodeId_t& token)
  {
    EXPECT_EQ(token.Duplicate(request->GetRequestHeader().AuthenticationToken()), Good);
    return request;
  }
  IntrusivePtr_t<ActivateSessionRequest_t> Activation(uint32_t requestId, const NodeId_t& token, uint32_t channelId)
  {
    return WithToken(bed.AnonymousActivation(requestId, "1", 0, channelId), token);
  }

  Status_t CallGetMonitoredItems(const IntrusivePtr_t<const NodeId_t>& sessionId,
                                 const IntrusivePtr_t<CallMethodRequest_t>& request,
                                 const IntrusivePtr_t<FakeCompletion_t>& completion)
  {
    IntrusivePtr_t<FakePermissions_t> permissions = Make<FakePermissions_t>();
    return method->BeginMethodCall(sessionId, 1, *permissions, 0, IntrusivePtr_t<IObjectNode_t>(),
                                   IntrusivePtr_t<const CallMethodRequest_t>(request),
                                   Make<CallMethodResult_t>(),
                                   IntrusivePtr_t<ICallbackCallMethodCompleted_t>(completion));
  }

  static IntrusivePtr_t<CallMethodRequest_t> CallWith(std::initializer_list<IntrusivePtr_t<BaseDataType_t>> inputs)
  {
    IntrusivePtr_t<CallMethodRequest_t> request = Make<CallMethodRequest_t>();
    EXPECT_EQ(request->InputArguments().Initialise(int32_t(inputs.size())), Good);
    uint32_t i = 0;
    for (const IntrusivePtr_t<BaseDataType_t>& input : inputs) request->InputArguments()[i++] = input;
    return request;
  }
  static IntrusivePtr_t<BaseDataType_t> UInt32(uint32_t value)
  {
    IntrusivePtr_t<UInt32_t> made = Make<UInt32_t>();
    *made = value;
    return made;
  }

  SessionTestBed_t bed;
  std::vector<IntrusivePtr_t<EventSink_t>> channels;
  IntrusivePtr_t<AddressSpace_t> addressSpace;
  IntrusivePtr_t<IMethodNode_t> method;
  IntrusivePtr_t<SessionDirector_t> director;
};

TEST_F(SessionDirectorTest, CreateSessionMakesASessionTellsTheChannelAndLetsTheSessionAnswer)
{
  CreateSession(*bed.channel, 31);
  ASSERT_EQ(bed.channel->Count(), 2u);
  SessionCreatedEvent_t* created = bed.channel->At<SessionCreatedEvent_t>(0);
  ASSERT_NE(created, nullptr);
  ASSERT_TRUE(created->Session().is_set());
  ASSERT_TRUE(created->SessionId().is_set());
  ASSERT_TRUE(created->AuthenticationToken().is_set());
  EXPECT_NE(RuntimeCast<const NodeIdGuid_t*>(created->SessionId().get()), nullptr);
  EXPECT_EQ(created->SessionId()->NamespaceIndex().Value(), 1u);
  EXPECT_FALSE(created->SessionId()->IsNull());
  // The token authorises whoever shows it: 16 bytes from the kernel's generator, not a
  // number a stranger can count to.
  EXPECT_NE(RuntimeCast<const NodeIdGuid_t*>(created->AuthenticationToken().get()), nullptr);
  EXPECT_EQ(created->AuthenticationToken()->NamespaceIndex().Value(), 0u);
  EXPECT_FALSE(created->AuthenticationToken()->IsNull());
  // The session answered the request itself, with the identifiers the channel was told.
  ResponseEvent_t* answer = bed.channel->At<ResponseEvent_t>(1);
  ASSERT_NE(answer, nullptr);
  CreateSessionResponse_t& response = static_cast<CreateSessionResponse_t&>(*answer->GetResponse());
  EXPECT_EQ(response.GetRequestId(), 31u);
  EXPECT_TRUE(*response.SessionId() == *created->SessionId());
  EXPECT_TRUE(*response.AuthenticationToken() == *created->AuthenticationToken());
  EXPECT_EQ(director->SessionCount(), 1u);
}

TEST_F(SessionDirectorTest, EverySessionHasItsOwnIdentifiers)
{
  std::vector<IntrusivePtr_t<const NodeId_t>> identifiers;
  for (uint32_t i = 0; i < 5; ++i) {
    CreateSession(*bed.channel, 40 + i);
    SessionCreatedEvent_t* created = LastCreated(*bed.channel);
    ASSERT_NE(created, nullptr);
    identifiers.push_back(created->AuthenticationToken());
    identifiers.push_back(created->SessionId());
  }
  // No token repeats another token or any session id, and none is null.
  for (size_t i = 0; i < identifiers.size(); ++i) {
    EXPECT_FALSE(identifiers[i]->IsNull());
    for (size_t j = i + 1; j < identifiers.size(); ++j) {
      const Guid_t& a = static_cast<const NodeIdGuid_t&>(*identifiers[i]).Identifier();
      const Guid_t& b = static_cast<const NodeIdGuid_t&>(*identifiers[j]).Identifier();
      EXPECT_FALSE(a == b) << i << " and " << j;
    }
  }
}

TEST_F(SessionDirectorTest, TheSessionLimitCountsEveryActivatedSessionUntilItReportsItsClosing)
{
  bed.configuration->SetMaxSessions(2);
  Activate(MadeSession(1), 11);
  Activate(MadeSession(2), 12);
  bed.channel->Clear();

  IntrusivePtr_t<CreateSessionRequest_t> third = CreateSession(*bed.otherChannel, 3);
  ASSERT_EQ(bed.otherChannel->Count(), 1u);
  EXPECT_EQ(SessionTestBed_t::LastResult(*bed.otherChannel), BadTooManySessions);
  ResponseMessage_t* fault = SessionTestBed_t::LastResponse(*bed.otherChannel);
  EXPECT_EQ(fault->GetRequestId(), 3u);
  EXPECT_EQ(fault->GetResponseHeader().GetRequestHandle().Value(), 1003u);
  EXPECT_FALSE(fault->GetSessionId().is_set());
  EXPECT_EQ(director->SessionCount(), 2u);

  // The first session times out; the director hears of it and makes room for a new one.
  bed.timers->Fire(0);
  bed.Run();
  EXPECT_EQ(director->SessionCount(), 1u);
  bed.otherChannel->Clear();
  CreateSession(*bed.otherChannel, 4);
  EXPECT_NE(LastCreated(*bed.otherChannel), nullptr);
  EXPECT_EQ(director->SessionCount(), 2u);
}

TEST_F(SessionDirectorTest, AtTheLimitANewSessionDisplacesTheOldestNeverActivatedOnceItsGraceIsOver)
{
  // Three places: one activated session and two that never were, oldest first, each on
  // a channel of its own.
  bed.configuration->SetMaxSessions(3);
  Made_t working = MadeSession(1);
  Activate(working, 11);
  Made_t older = MadeSession(2, NewChannel());
  gNow += 10;
  Made_t newer = MadeSession(3, NewChannel());
  // Within the grace of both the newcomer is refused, and both keep their places.
  gNow += SessionDirector_t::kGraceMilliseconds - 11;
  IntrusivePtr_t<EventSink_t> refused = NewChannel();
  CreateSession(*refused, 4);
  EXPECT_EQ(SessionTestBed_t::LastResult(*refused), BadTooManySessions);
  EXPECT_EQ(older.session->CurrentStateId(), Session_t::kCreated);
  // Past a grace, each newcomer is served at once, in the place of the oldest session
  // never activated whose grace is over.
  auto newcomer = [this](uint32_t requestId) {
    IntrusivePtr_t<EventSink_t> channel = NewChannel();
    Made_t made = MadeSession(requestId, channel);
    EXPECT_EQ(SessionTestBed_t::LastResult(*channel), Good);
    EXPECT_EQ(director->SessionCount(), 3u);
    return made;
  };
  gNow += 1;
  Made_t first = newcomer(5);
  EXPECT_EQ(older.session->CurrentStateId(), Session_t::kClosed);
  EXPECT_EQ(newer.session->CurrentStateId(), Session_t::kCreated);
  gNow += 10;
  Made_t second = newcomer(6);
  EXPECT_EQ(newer.session->CurrentStateId(), Session_t::kClosed);
  gNow += SessionDirector_t::kGraceMilliseconds;
  Made_t third = newcomer(7);
  EXPECT_EQ(first.session->CurrentStateId(), Session_t::kClosed);
  EXPECT_EQ(working.session->CurrentStateId(), Session_t::kActive);

  // With every place held by an activated session the newcomer is refused.
  Activate(second, 12);
  Activate(third, 13);
  gNow += 10 * SessionDirector_t::kGraceMilliseconds;
  CreateSession(*bed.otherChannel, 8);
  EXPECT_EQ(SessionTestBed_t::LastResult(*bed.otherChannel), BadTooManySessions);
  EXPECT_EQ(LastCreated(*bed.otherChannel), nullptr);
  EXPECT_EQ(director->SessionCount(), 3u);
}

// A channel holds one session never activated: its next CreateSession takes that one's
// place, below the limit as at it, never another channel's; and the place keeps its age,
// so that a channel that creates sessions back to back holds no place for good.
TEST_F(SessionDirectorTest, AChannelsNewSessionTakesThePlaceOfItsOwnNeverActivatedOneAndItsAge)
{
  bed.configuration->SetMaxSessions(2);
  Made_t first = MadeSession(1);
  gNow += 300;
  Made_t other = MadeSession(2, bed.otherChannel);
  for (uint32_t i = 0; i < 5; ++i) {
    gNow += SessionDirector_t::kGraceMilliseconds / 4;
    Made_t next = MadeSession(3 + i);
    EXPECT_EQ(SessionTestBed_t::LastResult(*bed.channel), Good);
    EXPECT_EQ(first.session->CurrentStateId(), Session_t::kClosed);
    EXPECT_EQ(director->SessionCount(), 2u);
    first = next;
  }
  EXPECT_EQ(other.session->CurrentStateId(), Session_t::kCreated);
  // The channel's place is the older, though its session is new: another channel's
  // newcomer takes it.
  IntrusivePtr_t<EventSink_t> channel = NewChannel();
  Made_t newcomer = MadeSession(9, channel);
  EXPECT_EQ(SessionTestBed_t::LastResult(*channel), Good);
  EXPECT_EQ(first.session->CurrentStateId(), Session_t::kClosed);
  EXPECT_EQ(other.session->CurrentStateId(), Session_t::kCreated);
  // An activated session of a channel stays: the next one is a session of its own.
  Activate(other, 20);
  gNow += SessionDirector_t::kGraceMilliseconds;
  Made_t more = MadeSession(10, bed.otherChannel);
  EXPECT_EQ(other.session->CurrentStateId(), Session_t::kActive);
  EXPECT_EQ(newcomer.session->CurrentStateId(), Session_t::kClosed);
  EXPECT_EQ(more.session->CurrentStateId(), Session_t::kCreated);
}

// A channel that sends its CreateSessions back to back without waiting for the answers
// (all decoded from one read) still holds one place: while its session never activated
// is giving way to one of them, the others are refused rather than made sessions of their
// own, which would hold every place for their grace against another channel's client.
TEST_F(SessionDirectorTest, CreateSessionsSentBackToBackOnOneChannelHoldOnePlace)
{
  bed.configuration->SetMaxSessions(3);
  IntrusivePtr_t<EventSink_t> stranger = NewChannel();
  IntrusivePtr_t<EventSink_t> client = NewChannel();
  auto post = [this](EventSink_t& from, uint32_t requestId) {
    IntrusivePtr_t<CreateSessionRequest_t> request = bed.NewRequest<CreateSessionRequest_t>(requestId, 0);
    request->EndpointUrl().CopyFrom("opc.tcp://localhost:4840");
    ScopedPtr_t<CreateSessionEvent_t> event(new CreateSessionEvent_t());
    event->ReplyTo() = IntrusivePtr_t<IActiveObject_t>(&from);
    event->Request() = request;
    PostEvent(director.get(), event);
  };
  constexpr uint32_t kSent = 8;
  for (uint32_t i = 0; i < kSent; ++i) post(*stranger, 1 + i);
  // The client's CreateSession arrives right behind them, within every grace.
  post(*client, 20);
  bed.Run();

  EXPECT_EQ(SessionTestBed_t::LastResult(*client), Good);
  EXPECT_NE(LastCreated(*client), nullptr);
  // Every request of the stranger is answered once: two with a session (the first, and
  // the one its place went to), the rest refused.
  EXPECT_EQ(stranger->CountOf<ResponseEvent_t>(), size_t(kSent));
  EXPECT_EQ(stranger->CountOf<SessionCreatedEvent_t>(), 2u);
  EXPECT_EQ(director->SessionCount(), 2u);
}

TEST_F(SessionDirectorTest, ASessionActivatedBeforeItHeardItWasDisplacedStaysAndTheNextOneGivesWay)
{
  bed.configuration->SetMaxSessions(2);
  Made_t first = MadeSession(1);
  Made_t second = MadeSession(2, NewChannel());
  gNow += SessionDirector_t::kGraceMilliseconds;
  // The client's activation is on its way to the first session when the director,
  // which has not heard of it yet, asks that session to give way.
  ScopedPtr_t<ActivateSessionEvent_t> activation;
  ActivationOf(first, 11, activation);
  PostEvent(first.session.get(), activation);
  IntrusivePtr_t<CreateSessionRequest_t> request = bed.NewRequest<CreateSessionRequest_t>(3, 0);
  request->EndpointUrl().CopyFrom("opc.tcp://localhost:4840");
  bed.Deliver<CreateSessionEvent_t>(director.get(), request, bed.otherChannel.get());

  EXPECT_EQ(first.session->CurrentStateId(), Session_t::kActive);
  EXPECT_EQ(second.session->CurrentStateId(), Session_t::kClosed);
  EXPECT_NE(LastCreated(*bed.otherChannel), nullptr);
  EXPECT_EQ(SessionTestBed_t::LastResult(*bed.otherChannel), Good);
  EXPECT_EQ(director->SessionCount(), 2u);
}

TEST_F(SessionDirectorTest, AChannelHearsOfASessionOnlyWhenItsActivationThereIsAccepted)
{
  CreateSession(*bed.channel, 1);
  SessionCreatedEvent_t* created = LastCreated(*bed.channel);
  IntrusivePtr_t<const NodeId_t> token = created->AuthenticationToken();
  IntrusivePtr_t<IActiveObject_t> session = created->Session();

  // A stranger with the token on another channel reaches the session, which refuses a
  // first activation there. Its channel is not told of the session, so it still counts
  // as carrying none and can be evicted.
  bed.Deliver<ActivateSessionEvent_t>(director.get(), Activation(7, *token, SessionTestBed_t::kOtherChannelId),
                                      bed.otherChannel.get());
  EXPECT_EQ(SessionTestBed_t::LastResult(*bed.otherChannel), BadSecureChannelIdInvalid);
  EXPECT_EQ(bed.otherChannel->CountOf<SessionActivatedEvent_t>(), 0u);

  // Once the client has activated it on its own channel, it moves the session to the
  // other one: that channel hears of the session before it gets the answer.
  bed.Deliver<ActivateSessionEvent_t>(session.get(), Activation(8, *token, SessionTestBed_t::kChannelId),
                                      bed.channel.get());
  ASSERT_EQ(SessionTestBed_t::LastResult(*bed.channel), Good);
  bed.otherChannel->Clear();
  bed.Deliver<ActivateSessionEvent_t>(director.get(), Activation(9, *token, SessionTestBed_t::kOtherChannelId),
                                      bed.otherChannel.get());
  ASSERT_EQ(bed.otherChannel->Count(), 2u);
  SessionActivatedEvent_t* activated = bed.otherChannel->At<SessionActivatedEvent_t>(0);
  ASSERT_NE(activated, nullptr);
  EXPECT_EQ(activated->Session().get(), session.get());
  EXPECT_TRUE(*activated->AuthenticationToken() == *token);
  EXPECT_TRUE(*activated->SessionId() == *created->SessionId());
  EXPECT_EQ(SessionTestBed_t::LastResult(*bed.otherChannel), Good);
}

TEST_F(SessionDirectorTest, ActivateSessionNamingNoLivingSessionIsRefused)
{
  IntrusivePtr_t<RecordingListener_t> listener = Make<RecordingListener_t>();
  bed.configuration->SetServerStateListener(listener);
  CreateSession(*bed.channel, 1);
  const NodeIdGuid_t& token = static_cast<const NodeIdGuid_t&>(*LastCreated(*bed.channel)->AuthenticationToken());

  IntrusivePtr_t<NodeIdGuid_t> otherValue = Make<NodeIdGuid_t>();
  ASSERT_EQ(otherValue->Identifier().Generate(), Good);
  IntrusivePtr_t<NodeId_t> otherNamespace;
  ASSERT_EQ(token.Duplicate(otherNamespace), Good);
  otherNamespace->NamespaceIndex() = uint16_t(1);
  IntrusivePtr_t<NodeIdNumeric_t> counted = Make<NodeIdNumeric_t>();
  counted->Initialise(0, 1);
  struct Case_t {
    const char* what;
    IntrusivePtr_t<NodeId_t> token;
    uint32_t answer;  // the type of the response
    uint32_t expected;
  };
  const Case_t kCases[] = {
      // A token no living session holds: the client learns that its session is gone.
      {"another GUID", otherValue, ActivateSessionResponse_t::kTypeId, BadSessionClosed},
      {"the GUID in namespace 1", otherNamespace, ActivateSessionResponse_t::kTypeId, BadSessionClosed},
      {"a small number", counted, ActivateSessionResponse_t::kTypeId, BadSessionClosed},
      // No session named at all: refused as any request without one.
      {"no token at all", IntrusivePtr_t<NodeId_t>(), ServiceFault_t::kTypeId, BadSessionIdInvalid},
      {"the null NodeId", Make<NodeIdNumeric_t>(), ServiceFault_t::kTypeId, BadSessionIdInvalid},
      {"a null GUID", Make<NodeIdGuid_t>(), ServiceFault_t::kTypeId, BadSessionIdInvalid},
  };
  for (const Case_t& c : kCases) {
    SCOPED_TRACE(c.what);
    bed.otherChannel->Clear();
    IntrusivePtr_t<ActivateSessionRequest_t> request = bed.AnonymousActivation(9, "1", 0);
    request->GetRequestHeader().AuthenticationToken() = c.token;
    bed.Deliver<ActivateSessionEvent_t>(director.get(), request, bed.otherChannel.get());
    ASSERT_EQ(bed.otherChannel->Count(), 1u);
    ResponseMessage_t* response = SessionTestBed_t::LastResponse(*bed.otherChannel);
    ASSERT_NE(response, nullptr);
    uint16_t ns = 0;
    EXPECT_EQ(response->TypeId(ns), c.answer);
    EXPECT_EQ(response->GetResponseHeader().GetServiceResult().Value().Value(), c.expected);
    EXPECT_EQ(response->GetRequestId(), 9u);
    EXPECT_EQ(response->GetResponseHeader().GetRequestHandle().Value(), 1009u);
    if (c.answer == ActivateSessionResponse_t::kTypeId) {
      EXPECT_TRUE(static_cast<ActivateSessionResponse_t*>(response)->ServerNonce().IsNull());
      EXPECT_EQ(static_cast<ActivateSessionResponse_t*>(response)->Results().Count(), 0u);
    }
  }
  // A client's mistake, not the server's: nothing is reported.
  EXPECT_TRUE(listener->Statuses().empty());
}

TEST_F(SessionDirectorTest, GetMonitoredItemsArgumentsAreCheckedWhenTheCallBegins)
{
  IntrusivePtr_t<NodeIdNumeric_t> caller = Make<NodeIdNumeric_t>();
  IntrusivePtr_t<String_t> text = MakeString("7");
  struct Case_t {
    const char* what;
    IntrusivePtr_t<CallMethodRequest_t> request;
    IntrusivePtr_t<const NodeId_t> sessionId;
    uint32_t expected;
  };
  const Case_t kCases[] = {
      {"no argument", CallWith({}), caller, BadTypeMismatch},
      {"two arguments", CallWith({UInt32(1), UInt32(2)}), caller, BadTypeMismatch},
      {"a String argument", CallWith({text}), caller, BadTypeMismatch},
      {"a missing argument", CallWith({IntrusivePtr_t<BaseDataType_t>()}), caller, BadTypeMismatch},
      {"no call request", IntrusivePtr_t<CallMethodRequest_t>(), caller, BadArgumentsMissing},
      {"no calling session", CallWith({UInt32(1)}), IntrusivePtr_t<const NodeId_t>(), BadInvalidArgument},
  };
  for (const Case_t& c : kCases) {
    SCOPED_TRACE(c.what);
    IntrusivePtr_t<FakeCompletion_t> completion = Make<FakeCompletion_t>();
    EXPECT_EQ(CallGetMonitoredItems(c.sessionId, c.request, completion), c.expected);
    bed.Run();
    EXPECT_EQ(completion->calls, 0);
  }
}

TEST_F(SessionDirectorTest, GetMonitoredItemsOfAnUnknownSessionOrNoSubscriptionIsCompletedAtOnce)
{
  IntrusivePtr_t<NodeIdNumeric_t> stranger = Make<NodeIdNumeric_t>();
  stranger->Initialise(1, 99);
  struct Case_t {
    const char* what;
    uint32_t subscriptionId;
    uint32_t expected;
  };
  const Case_t kCases[] = {
      {"unknown calling session", 5, BadSessionIdInvalid},
      {"subscription id 0", 0, BadSubscriptionIdInvalid},
  };
  for (const Case_t& c : kCases) {
    SCOPED_TRACE(c.what);
    IntrusivePtr_t<FakeCompletion_t> completion = Make<FakeCompletion_t>();
    ASSERT_EQ(CallGetMonitoredItems(IntrusivePtr_t<const NodeId_t>(stranger), CallWith({UInt32(c.subscriptionId)}),
                                    completion),
              Good);
    EXPECT_EQ(completion->calls, 0);  // the answer comes from the director's worker
    bed.Run();
    ASSERT_EQ(completion->calls, 1);
    EXPECT_EQ(completion->last->StatusCode().Value().Value(), c.expected);
  }
}

TEST_F(SessionDirectorTest, GetMonitoredItemsReachesOnlyTheCallingSessionsSubscriptions)
{
  // Two activated sessions, each with one subscription.
  IntrusivePtr_t<IActiveObject_t> sessions[2];
  IntrusivePtr_t<const NodeId_t> sessionIds[2];
  uint32_t subscriptionIds[2];
  for (int i = 0; i < 2; ++i) {
    CreateSession(*bed.channel, uint32_t(10 + i));
    SessionCreatedEvent_t* created = LastCreated(*bed.channel);
    sessions[i] = created->Session();
    sessionIds[i] = created->SessionId();
    const NodeId_t& token = *created->AuthenticationToken();
    bed.Deliver<ActivateSessionEvent_t>(sessions[i].get(), Activation(20, token, SessionTestBed_t::kChannelId),
                                        bed.channel.get());
    bed.Deliver<CreateSubscriptionRequestEvent_t>(
        sessions[i].get(), WithToken(bed.NewRequest<CreateSubscriptionRequest_t>(30, 0), token), bed.channel.get());
    subscriptionIds[i] = bed.factory->settings.back().subscriptionId;
  }
  ASSERT_EQ(bed.factory->subscriptions.size(), 2u);

  // The first session asks about its own subscription: it reaches that subscription.
  IntrusivePtr_t<FakeCompletion_t> own = Make<FakeCompletion_t>();
  ASSERT_EQ(CallGetMonitoredItems(sessionIds[0], CallWith({UInt32(subscriptionIds[0])}), own), Good);
  bed.Run();
  GetMonitoredItemsEvent_t* reached = bed.factory->subscriptions[0]->Last<GetMonitoredItemsEvent_t>();
  ASSERT_NE(reached, nullptr);
  EXPECT_EQ(reached->SubscriptionId(), subscriptionIds[0]);
  EXPECT_EQ(reached->Completion().get(), own.get());
  EXPECT_EQ(own->calls, 0);  // the subscription completes it

  // It asks about the other session's subscription: nobody else is asked.
  IntrusivePtr_t<FakeCompletion_t> foreign = Make<FakeCompletion_t>();
  ASSERT_EQ(CallGetMonitoredItems(sessionIds[0], CallWith({UInt32(subscriptionIds[1])}), foreign), Good);
  bed.Run();
  EXPECT_EQ(bed.factory->subscriptions[1]->CountOf<GetMonitoredItemsEvent_t>(), 0u);
  ASSERT_EQ(foreign->calls, 1);
  EXPECT_EQ(foreign->last->StatusCode().Value().Value(), BadSubscriptionIdInvalid);
}

TEST_F(SessionDirectorTest, InitialiseNeedsTheGetMonitoredItemsMethod)
{
  struct Case_t {
    const char* what;
    bool withAddressSpace;
  };
  const Case_t kCases[] = {{"no address space", false}, {"no method node", true}};
  for (const Case_t& c : kCases) {
    SCOPED_TRACE(c.what);
    SessionTestBed_t other;
    if (c.withAddressSpace) {
      IntrusivePtr_t<AddressSpace_t> empty = Make<AddressSpace_t>();
      ASSERT_EQ(empty->Initialise(), Good);
      other.configuration->SetAddressSpace(empty);
    }
    IntrusivePtr_t<SessionDirector_t> lonely = Make<SessionDirector_t>();
    EXPECT_EQ(lonely->Initialise(other.configuration), BadUnexpectedError);
    lonely->Terminate();
  }
}

TEST_F(SessionDirectorTest, AnEndedDirectorRefusesMethodCalls)
{
  director->Terminate();
  IntrusivePtr_t<NodeIdNumeric_t> caller = Make<NodeIdNumeric_t>();
  IntrusivePtr_t<FakeCompletion_t> completion = Make<FakeCompletion_t>();
  EXPECT_EQ(CallGetMonitoredItems(IntrusivePtr_t<const NodeId_t>(caller), CallWith({UInt32(1)}), completion),
            BadUnexpectedError);
}

TEST_F(SessionDirectorTest, TerminateEndsEverySessionWithoutAWord)
{
  CreateSession(*bed.channel, 1);
  CreateSession(*bed.channel, 2);
  bed.channel->Clear();
  bed.director->Clear();
  uint32_t count = bed.configuration->GetSessionCount();
  director->Terminate();
  EXPECT_EQ(director->SessionCount(), 0u);
  bed.Run();
  EXPECT_EQ(bed.channel->Count(), 0u);
  // Shutdown leaves the count as it is: nothing was closed, everything just stopped.
  EXPECT_EQ(bed.configuration->GetSessionCount(), count);
  // Every time-out timer is gone with its session.
  for (size_t i = 0; i < bed.timers->Count(); ++i) EXPECT_TRUE(bed.timers->At(i).deleted);
}

TEST_F(SessionDirectorTest, ASessionThatCannotBeMadeLeavesNoTrace)
{
  for (int32_t allowed = 0; allowed < 12; ++allowed) {
    SCOPED_TRACE(allowed);
    bed.channel->Clear();
    uint32_t before = director->SessionCount();
    uint32_t countBefore = bed.configuration->GetSessionCount();
    IntrusivePtr_t<CreateSessionRequest_t> request = bed.NewRequest<CreateSessionRequest_t>(1, 0);
    ScopedPtr_t<CreateSessionEvent_t> event(new CreateSessionEvent_t());
    event->ReplyTo() = IntrusivePtr_t<IActiveObject_t>(bed.channel.get());
    event->Request() = request;
    PostEvent(director.get(), event);
    {
      RefusingNew_t refusing(allowed);
      bed.pool->RunNext();
    }
    bed.Run();
    if (director->SessionCount() == before) {
      // Refused before the record was kept: no session lingers and none is counted.
      EXPECT_EQ(bed.channel->CountOf<SessionCreatedEvent_t>(), 0u);
      EXPECT_EQ(bed.configuration->GetSessionCount(), countBefore);
    } else {
      EXPECT_EQ(bed.channel->CountOf<SessionCreatedEvent_t>(), 1u);
    }
  }
}

}  // namespace
