#include "services/register_nodes_job.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/services/support/services_fixture.h"

namespace services_test {

namespace {

class RegisterNodesJobTest : public ServicesTest_t {
protected:
  void SetUp() override
  {
    ServicesTest_t::SetUp();
    listener = Make<RecordingRegisterNodesListener_t>();
  }

  template <typename R>
  IntrusivePtr_t<R> RequestOf(uint32_t count, ArrayUA_t<NodeId_t>& (R::*nodes)(), bool nullToken = false)
  {
    IntrusivePtr_t<R> request = Request<R>();
    if (nullToken) request->GetRequestHeader().AuthenticationToken() = Id(0, 0);
    EXPECT_TRUE(((*request).*nodes)().Initialise(static_cast<int32_t>(count)).IsGood());
    // Duplicates and NodeIds that name nothing: none is ever looked up.
    for (uint32_t i = 0; i < count; ++i) ((*request).*nodes)()[i] = Id(1000 + i % 3);
    return request;
  }
  RegisterNodesResponse_t* Register(const IntrusivePtr_t<RegisterNodesRequest_t>& request)
  {
    session = Make<Recorder_t>();
    RunJob<RegisterNodesJob_t, RegisterNodesEvent_t>(request);
    return session->Only<RegisterNodesResponse_t>();
  }
  UnregisterNodesResponse_t* Unregister(const IntrusivePtr_t<UnregisterNodesRequest_t>& request)
  {
    session = Make<Recorder_t>();
    RunJob<RegisterNodesJob_t, UnregisterNodesEvent_t>(request);
    return session->Only<UnregisterNodesResponse_t>();
  }

  IntrusivePtr_t<RecordingRegisterNodesListener_t> listener;
};

TEST_F(RegisterNodesJobTest, RegisteredNodeIdsAreTheRequestedOnesInOrder)
{
  configuration->SetRegisterNodesListener(IntrusivePtr_t<IRegisterNodesListener_t>(listener));
  // What the application makes of a registration does not change the answer.
  listener->answer = BadNodeIdUnknown;
  IntrusivePtr_t<RegisterNodesRequest_t> request = RequestOf(4, &RegisterNodesRequest_t::NodesToRegister);
  RegisterNodesResponse_t* response = Register(request);
  ASSERT_NE(nullptr, response);
  EXPECT_EQ(77u, response->GetRequestId());
  EXPECT_EQ(900u, NumberOf(response->GetSessionId()));
  EXPECT_EQ(4242u, response->GetResponseHeader().GetRequestHandle().Value());
  EXPECT_EQ(Good, response->GetResponseHeader().GetServiceResult().Value().Value());
  ASSERT_EQ(4u, response->RegisteredNodeIds().Count());
  for (uint32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(request->NodesToRegister()[i].get(), response->RegisteredNodeIds()[i].get());
    ASSERT_EQ(4u, listener->registered.size());
    EXPECT_EQ(request->NodesToRegister()[i].get(), listener->registered[i]);
    EXPECT_EQ(request->GetSessionId().get(), listener->sessions[i]);
  }
  EXPECT_EQ(1u, director->FinishedJobs().size());
}

TEST_F(RegisterNodesJobTest, RequestWideChecksOfBothServices)
{
  struct Case {
    const char* name;
    bool unregister;
    uint32_t count;
    bool nullToken;
    bool enforce;
    uint32_t expected;
  };
  const Case kCases[] = {
      {"register without a session token", false, 1, true, false, BadSessionIdInvalid},
      {"register nothing", false, 0, false, false, BadNothingToDo},
      {"register 101 while limits are enforced", false, 101, false, true, BadTooManyOperations},
      {"register 100 while limits are enforced", false, 100, false, true, Good},
      {"register 101 without enforcement, past the configured limit", false, 101, false, false, BadTooManyOperations},
      {"register 100 without enforcement", false, 100, false, false, Good},
      {"unregister without a session token", true, 1, true, false, BadSessionIdInvalid},
      {"unregister nothing", true, 0, false, false, BadNothingToDo},
      {"unregister 101 while limits are enforced", true, 101, false, true, Good},
      {"unregister 101 without enforcement", true, 101, false, false, Good},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    configuration->SetEnforceOperationLimits(c.enforce);
    if (c.unregister) {
      UnregisterNodesResponse_t* response =
          Unregister(RequestOf(c.count, &UnregisterNodesRequest_t::NodesToUnregister, c.nullToken));
      ASSERT_NE(nullptr, response);
      EXPECT_EQ(c.expected, response->GetResponseHeader().GetServiceResult().Value().Value());
      continue;
    }
    RegisterNodesResponse_t* response =
        Register(RequestOf(c.count, &RegisterNodesRequest_t::NodesToRegister, c.nullToken));
    ASSERT_NE(nullptr, response);
    EXPECT_EQ(c.expected, response->GetResponseHeader().GetServiceResult().Value().Value());
    EXPECT_EQ(c.expected == Good ? c.count : 0u, response->RegisteredNodeIds().Count());
  }
}

TEST_F(RegisterNodesJobTest, UnregisteringTellsTheListenerOfEveryNodeId)
{
  configuration->SetRegisterNodesListener(IntrusivePtr_t<IRegisterNodesListener_t>(listener));
  IntrusivePtr_t<UnregisterNodesRequest_t> request = RequestOf(3, &UnregisterNodesRequest_t::NodesToUnregister);
  UnregisterNodesResponse_t* response = Unregister(request);
  ASSERT_NE(nullptr, response);
  EXPECT_EQ(Good, response->GetResponseHeader().GetServiceResult().Value().Value());
  ASSERT_EQ(3u, listener->unregistered.size());
  EXPECT_EQ(request->NodesToUnregister()[2].get(), listener->unregistered[2]);
}

TEST_F(RegisterNodesJobTest, AListenerOutOfMemoryLeavesTheRequestUnanswered)
{
  configuration->SetRegisterNodesListener(IntrusivePtr_t<IRegisterNodesListener_t>(listener));
  listener->answer = BadOutOfMemory;
  EXPECT_EQ(nullptr, Register(RequestOf(2, &RegisterNodesRequest_t::NodesToRegister)));
  EXPECT_EQ(1u, listener->registered.size());
  EXPECT_EQ(0u, session->Count());
  EXPECT_EQ(nullptr, Unregister(RequestOf(2, &UnregisterNodesRequest_t::NodesToUnregister)));
  EXPECT_EQ(0u, session->Count());
  EXPECT_TRUE(director->FinishedJobs().empty());
}

TEST_F(RegisterNodesJobTest, AnEmptySlotFailsTheRequestWithItsStatus)
{
  IntrusivePtr_t<RegisterNodesRequest_t> request = RequestOf(2, &RegisterNodesRequest_t::NodesToRegister);
  request->NodesToRegister()[1].reset();
  RegisterNodesResponse_t* response = Register(request);
  ASSERT_NE(nullptr, response);
  EXPECT_EQ(BadUnexpectedError, response->GetResponseHeader().GetServiceResult().Value().Value());
  EXPECT_EQ(0u, response->RegisteredNodeIds().Count());
}

}  // namespace

}  // namespace services_test
