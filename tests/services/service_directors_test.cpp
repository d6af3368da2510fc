#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "services/attribute_service_director.h"
#include "services/browse_event.h"
#include "services/browse_next_event.h"
#include "services/call_request_event.h"
#include "services/job_id_counter.h"
#include "services/method_service_director.h"
#include "services/read_event.h"
#include "services/register_nodes_event.h"
#include "services/translate_browse_paths_event.h"
#include "services/unregister_nodes_event.h"
#include "services/view_service_director.h"
#include "services/write_event.h"
#include "tests/platform/support/refusing_new.h"
#include "tests/services/support/services_fixture.h"
#include "types/access_level.h"
#include "types/browse_structures.h"
#include "types/timestamps_to_return.h"

namespace services_test {

namespace {

class ServiceDirectorsTest : public ServicesTest_t {
protected:
  void SetUp() override
  {
    ServicesTest_t::SetUp();
    listener = Make<travo_test::RecordingListener_t>();
    configuration->SetServerStateListener(IntrusivePtr_t<IServerStateListener_t>(listener));
    view = Make<ViewServiceDirector_t>();
    attribute = Make<AttributeServiceDirector_t>();
    method = Make<MethodServiceDirector_t>();
    ASSERT_TRUE(view->Initialise(configuration).IsGood());
    ASSERT_TRUE(attribute->Initialise(configuration).IsGood());
    ASSERT_TRUE(method->Initialise(configuration).IsGood());
    configuration->SetViewServiceDirector(IntrusivePtr_t<IActiveObject_t>(view));
    configuration->SetAttributeServiceDirector(IntrusivePtr_t<IActiveObject_t>(attribute));
    configuration->SetMethodServiceDirector(IntrusivePtr_t<IActiveObject_t>(method));
    jobs.push_back(IntrusivePtr_t<IActiveObject_t>(view));
    jobs.push_back(IntrusivePtr_t<IActiveObject_t>(attribute));
    jobs.push_back(IntrusivePtr_t<IActiveObject_t>(method));
    store = Make<TestStore_t>();
    Object(20, "Pump");
  }

  template <typename E>
  void Post(IActiveObject_t* director, const IntrusivePtr_t<typename E::Request_t>& request)
  {
    ScopedPtr_t<E> event(new E());
    event->ReplyTo() = session;
    event->Request() = request;
    PostEvent(director, event);
  }
  template <typename E>
  void PostBrowse(const IntrusivePtr_t<typename E::Request_t>& request)
  {
    ScopedPtr_t<E> event(new E());
    event->ReplyTo() = session;
    event->Request() = request;
    event->ContinuationPointStore() = store;
    PostEvent(view.get(), event);
  }
  IntrusivePtr_t<ReadRequest_t> ReadOf(uint32_t node)
  {
    IntrusivePtr_t<ReadRequest_t> request = Request<ReadRequest_t>();
    request->TimestampsToReturn() = TimestampsToReturn_t(TimestampsToReturn_t::Neither);
    EXPECT_TRUE(request->NodesToRead().Initialise(1).IsGood());
    request->NodesToRead()[0] = Make<ReadValueId_t>();
    request->NodesToRead()[0]->NodeId() = Id(node);
    request->NodesToRead()[0]->AttributeId() = UInt32_t(13);
    return request;
  }
  IntrusivePtr_t<BrowseRequest_t> BrowseOf(uint32_t node)
  {
    IntrusivePtr_t<BrowseRequest_t> request = Request<BrowseRequest_t>();
    EXPECT_TRUE(request->NodesToBrowse().Initialise(1).IsGood());
    request->NodesToBrowse()[0] = Make<BrowseDescription_t>();
    request->NodesToBrowse()[0]->NodeId() = Id(node);
    return request;
  }

  IntrusivePtr_t<travo_test::RecordingListener_t> listener;
  IntrusivePtr_t<ViewServiceDirector_t> view;
  IntrusivePtr_t<AttributeServiceDirector_t> attribute;
  IntrusivePtr_t<MethodServiceDirector_t> method;
  IntrusivePtr_t<TestStore_t> store;
};

TEST_F(ServiceDirectorsTest, EveryRequestGetsAJobThatAnswersAndIsDroppedWhenDone)
{
  PostBrowse<BrowseEvent_t>(BrowseOf(20));
  PostBrowse<BrowseEvent_t>(BrowseOf(20));
  IntrusivePtr_t<BrowseNextRequest_t> next = Request<BrowseNextRequest_t>();
  PostBrowse<BrowseNextEvent_t>(next);
  Post<TranslateBrowsePathsEvent_t>(view.get(), Request<TranslateBrowsePathsRequest_t>());
  Post<RegisterNodesEvent_t>(view.get(), Request<RegisterNodesRequest_t>());
  Post<UnregisterNodesEvent_t>(view.get(), Request<UnregisterNodesRequest_t>());
  Post<ReadEvent_t>(attribute.get(), ReadOf(20));
  Post<WriteEvent_t>(attribute.get(), Request<WriteRequest_t>());
  Post<CallRequestEvent_t>(method.get(), Request<CallRequest_t>());
  pool->RunAll();

  std::vector<ResponseMessage_t*> responses = session->Responses();
  ASSERT_EQ(9u, responses.size());
  std::vector<uint32_t> types;
  for (ResponseMessage_t* response : responses) {
    uint16_t namespaceIndex = 0;
    types.push_back(response->TypeId(namespaceIndex));
  }
  // Each director hands out jobs in the order the requests came.
  std::vector<uint32_t> expected = {BrowseResponse_t::kTypeId,
                                    BrowseResponse_t::kTypeId,
                                    BrowseNextResponse_t::kTypeId,
                                    TranslateBrowsePathsResponse_t::kTypeId,
                                    RegisterNodesResponse_t::kTypeId,
                                    UnregisterNodesResponse_t::kTypeId,
                                    ReadResponse_t::kTypeId,
                                    WriteResponse_t::kTypeId,
                                    CallResponse_t::kTypeId};
  std::sort(types.begin(), types.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(expected, types);
  EXPECT_EQ(0u, view->ChildCount());
  EXPECT_EQ(0u, attribute->ChildCount());
  EXPECT_EQ(0u, method->ChildCount());
  EXPECT_TRUE(listener->Statuses().empty());
}

TEST_F(ServiceDirectorsTest, JobsAreNumberedOneAfterTheOtherAndNeverZero)
{
  IntrusivePtr_t<RecordingServiceListener_t> reads = Make<RecordingServiceListener_t>();
  configuration->SetReadListener(IntrusivePtr_t<IServiceListener_t>(reads));
  Post<ReadEvent_t>(attribute.get(), ReadOf(20));
  Post<ReadEvent_t>(attribute.get(), ReadOf(20));
  pool->RunAll();
  ASSERT_EQ(4u, reads->heard.size());
  EXPECT_EQ(reads->heard[0][1] + 1, reads->heard[2][1]);
  EXPECT_NE(0u, reads->heard[0][1]);

  JobIdCounter_t counter(0xFFFFFFFEu);
  EXPECT_EQ(0xFFFFFFFFu, counter.Next());
  EXPECT_EQ(1u, counter.Next());
  EXPECT_EQ(2u, counter.Next());
}

TEST_F(ServiceDirectorsTest, AStoppedDirectorStopsItsRunningJobsAndTakesNoMoreRequests)
{
  IntrusivePtr_t<ScriptedReaderWriter_t> reader = Make<ScriptedReaderWriter_t>();
  IntrusivePtr_t<IVariableNode_t> remote = Variable(30, "Remote", IntrusivePtr_t<DataValue_t>());
  ASSERT_TRUE(remote->ValueAttributeReaderWriter(IntrusivePtr_t<INodeValueAttributeReaderWriter_t>(reader)).IsGood());
  Post<ReadEvent_t>(attribute.get(), ReadOf(30));
  pool->RunAll();
  ASSERT_EQ(1u, reader->reads.size());
  EXPECT_EQ(1u, attribute->ChildCount());

  attribute->Terminate();
  EXPECT_EQ(0u, attribute->ChildCount());
  // The value that comes after the stop is answered by nobody.
  reader->reads[0].completion->ReadValueAttributeCompleted(Int32Value(1));
  Post<ReadEvent_t>(attribute.get(), ReadOf(20));
  pool->RunAll();
  EXPECT_EQ(0u, session->Count());
}

TEST_F(ServiceDirectorsTest, AFinishedEventWithoutAJobIsAnUnhandledFailure)
{
  for (IActiveObject_t* director : {static_cast<IActiveObject_t*>(view.get()),
                                    static_cast<IActiveObject_t*>(attribute.get()),
                                    static_cast<IActiveObject_t*>(method.get())}) {
    ScopedPtr_t<JobFinishedEvent_t> event(new JobFinishedEvent_t());
    PostEvent(director, event);
  }
  pool->RunAll();
  EXPECT_EQ((std::vector<uint32_t>{BadUnexpectedError, BadUnexpectedError, BadUnexpectedError}),
            listener->Statuses());
}

TEST_F(ServiceDirectorsTest, AServiceActorBoundToTheRegistryAloneIsRefused)
{
  IntrusivePtr_t<ViewServiceDirector_t> director = Make<ViewServiceDirector_t>();
  EXPECT_EQ(BadInvalidArgument,
            static_cast<Actor_t&>(*director).Initialise(IntrusivePtr_t<IActorRegistry_t>(configuration)).Value());
  // Not bound: an event posted to it is dropped, never dispatched to a missing state.
  Post<RegisterNodesEvent_t>(director.get(), Request<RegisterNodesRequest_t>());
  EXPECT_EQ(0u, pool->Pending());
}

TEST_F(ServiceDirectorsTest, ARequestThatCannotGetAJobIsDroppedAndLeavesNoJob)
{
  // Refused from the first allocation on, then from later and later ones: the request
  // is either answered in full or dropped, and a dropped one leaves no job behind.
  int dropped = 0;
  int32_t allowed = 0;
  for (; allowed < 100 && session->Responses().size() != 1; ++allowed) {
    SCOPED_TRACE(allowed);
    session = Make<Recorder_t>();
    Post<ReadEvent_t>(attribute.get(), ReadOf(20));
    {
      travo_test::RefusingNew_t refusing(allowed);
      pool->RunNext();
    }
    pool->RunAll();
    if (session->Responses().size() != 1) {
      EXPECT_EQ(0u, session->Count());
      ++dropped;
    }
  }
  EXPECT_GT(dropped, 1);
  EXPECT_LT(allowed, 100);
  EXPECT_EQ(0u, attribute->ChildCount());
}

}  // namespace

}  // namespace services_test
