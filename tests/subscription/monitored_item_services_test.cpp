/*
 * Sends monitored-item requests to a subscription and checks the answers along with the state they
 * leave. Each helper builds a request, wraps it in its event, sends it and hands back the last
 * response of the matching type from the session. A response is judged on two levels: the service
 * result for the request as a whole, and one code per element in the results. The set-up provides
 * variable 1 and an empty subscription, whose item ids count up from 1, so the tests can name ids
 * directly.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "session/delete_monitored_items_request_event.h"
#include "session/modify_monitored_items_request_event.h"
#include "session/set_monitoring_mode_request_event.h"
#include "session/set_triggering_request_event.h"
#include "subscription/sampling_group.h"
#include "tests/subscription/support/subscription_fixture.h"
#include "tests/support/trace_recorder.h"

namespace subscription_test {
namespace {

// The arrays hold pointers to counted objects, so each number needs an object of its own.
IntrusivePtr_t<UInt32_t> Number(uint32_t value)
{
  IntrusivePtr_t<UInt32_t> number(new SafeRefCount_t<UInt32_t>());
  *number = value;
  return number;
}

// An empty list gives an array of length zero, which the tests for requests with nothing to do
// rely on. The function is void because of the assertion, which leaves only this helper when it
// fails.
void Fill(ArrayUA_t<UInt32_t>& array, const std::vector<uint32_t>& values)
{
  ASSERT_TRUE(array.Initialise(int32_t(values.size())).IsGood());
  for (size_t i = 0; i < values.size(); ++i) array[uint32_t(i)] = Number(values[i]);
}

// For results that are plain status codes, as in the answers to delete, set mode and set
// triggering.
template <typename R>
std::vector<uint32_t> Codes(const ArrayUA_t<R>& results)
{
  std::vector<uint32_t> codes;
  for (uint32_t i = 0; i < results.Count(); ++i) codes.push_back(results[i]->Value().Value());
  return codes;
}

// For results that are structures with a status code among their fields, as in the answers to
// create and modify.
template <typename R>
std::vector<uint32_t> ResultCodes(const ArrayUA_t<R>& results)
{
  std::vector<uint32_t> codes;
  for (uint32_t i = 0; i < results.Count(); ++i) codes.push_back(results[i]->StatusCode().Value().Value());
  return codes;
}

// Holds the subscription under test and one helper for each service, so that a test reads as a
// series of calls.
class MonitoredItemServicesTest : public SubscriptionTest_t {
protected:
  void SetUp() override
  {
    SubscriptionTest_t::SetUp();
    // The modify test asks for a queue of 50 and expects this limit back.
    configuration->SetMaxMonitoredItemQueueSize(10);
    VariableWith(1, Int32Value(1));
    subscription = Make();
  }
  // The mode is left at its default, which creates items in mode 2, Reporting. Node 1 exists;
  // tests pass another number to get an element that fails.
  WantedItem_t Wanted(uint32_t node = 1)
  {
    WantedItem_t wanted;
    wanted.node = node;
    return wanted;
  }
  // Gives all the listed items the same parameters. Ids are passed on as they are, so unknown and
  // repeated ones reach the service.
  ModifyMonitoredItemsResponse_t* Modify(const std::vector<uint32_t>& ids, double interval, uint32_t queueSize,
                                         int32_t timestamps = 2)
  {
    // The number given here comes back as the request handle of the response, which ties the
    // answer to this call; the other helpers use different numbers.
    IntrusivePtr_t<ModifyMonitoredItemsRequest_t> request = Stamped<ModifyMonitoredItemsRequest_t>(3);
    request->TimestampsToReturn() = TimestampsToReturn_t(timestamps);
    EXPECT_TRUE(request->ItemsToModify().Initialise(int32_t(ids.size())).IsGood());
    for (size_t i = 0; i < ids.size(); ++i) {
      IntrusivePtr_t<MonItemModifyRequest_t> item(new SafeRefCount_t<MonItemModifyRequest_t>());
      item->MonitoredItemId() = ids[i];
      item->RequestedParameters().SamplingInterval() = interval;
      item->RequestedParameters().QueueSize() = queueSize;
      item->RequestedParameters().ClientHandle() = 999;
      request->ItemsToModify()[uint32_t(i)] = item;
    }
    ScopedPtr_t<ModifyMonitoredItemsRequestEvent_t> event(new ModifyMonitoredItemsRequestEvent_t());
    event->Request() = request;
    Send(subscription, event);
    // May be null if no such response was sent, so tests that read the response check the pointer
    // first.
    return session->Last<ModifyMonitoredItemsResponse_t>();
  }
  DeleteMonitoredItemsResponse_t* Delete(const std::vector<uint32_t>& ids)
  {
    IntrusivePtr_t<DeleteMonitoredItemsRequest_t> request = Stamped<DeleteMonitoredItemsRequest_t>(4);
    Fill(request->MonitoredItemIds(), ids);
    ScopedPtr_t<DeleteMonitoredItemsRequestEvent_t> event(new DeleteMonitoredItemsRequestEvent_t());
    event->Request() = request;
    Send(subscription, event);
    return session->Last<DeleteMonitoredItemsResponse_t>();
  }
  SetMonitoringModeResponse_t* SetMode(const std::vector<uint32_t>& ids, int32_t mode)
  {
    IntrusivePtr_t<SetMonitoringModeRequest_t> request = Stamped<SetMonitoringModeRequest_t>(5);
    // Built from a plain integer so that a test can send modes outside the valid range.
    request->MonitoringMode() = MonitoringMode_t(mode);
    Fill(request->MonitoredItemIds(), ids);
    ScopedPtr_t<SetMonitoringModeRequestEvent_t> event(new SetMonitoringModeRequestEvent_t());
    event->Request() = request;
    Send(subscription, event);
    return session->Last<SetMonitoringModeResponse_t>();
  }
  // Both lists travel in one request, which lets a test see in which order the service works
  // through them.
  SetTriggeringResponse_t* Link(uint32_t triggering, const std::vector<uint32_t>& add,
                                const std::vector<uint32_t>& remove)
  {
    IntrusivePtr_t<SetTriggeringRequest_t> request = Stamped<SetTriggeringRequest_t>(6);
    request->TriggeringItemId() = triggering;
    Fill(request->LinksToAdd(), add);
    Fill(request->LinksToRemove(), remove);
    ScopedPtr_t<SetTriggeringRequestEvent_t> event(new SetTriggeringRequestEvent_t());
    event->Request() = request;
    Send(subscription, event);
    return session->Last<SetTriggeringResponse_t>();
  }
  // Lets the lifetime counter fall by one: the first tick finds no request and goes Late.
  void Age() { PublishTick(); }
  // The verdict on the whole request. It can be Good while single elements failed, so tests check
  // it separately from the element codes.
  uint32_t ServiceResult(const ResponseMessage_t& response)
  {
    return response.GetResponseHeader().GetServiceResult().Value().Value();
  }

  IntrusivePtr_t<Subscription_t> subscription;
};

TEST_F(MonitoredItemServicesTest, CreateAnswersEachElementAndCountsIdsOfFailedOnesToo)
{
  // Node 99 does not exist, which places a failure between two elements that succeed.
  std::vector<WantedItem_t> wantedItems{Wanted(1), Wanted(99), Wanted(1)};
  wantedItems[0].clientHandle = 11;
  wantedItems[2].samplingInterval = 120;
  CreateMonitoredItemsResponse_t* response = CreateItems(subscription, wantedItems);
  ASSERT_NE(nullptr, response);
  EXPECT_EQ(Good, ServiceResult(*response));
  EXPECT_EQ(91u, response->GetRequestId());
  EXPECT_EQ(1u, response->GetResponseHeader().GetRequestHandle().Value());
  EXPECT_EQ((std::vector<uint32_t>{Good, BadNodeIdUnknown, Good}), ResultCodes(response->Results()));
  EXPECT_EQ(1u, response->Results()[0]->MonitoredItemId().Value());
  // The failed second element has used up id 2, so the third gets 3, and the next item to be
  // created would get 4.
  EXPECT_EQ(3u, response->Results()[2]->MonitoredItemId().Value());
  // The requested 120 is revised to 150. That differs from the first item's interval, and items
  // are grouped by interval, hence the two groups below.
  EXPECT_EQ(150.0, response->Results()[2]->RevisedSamplingInterval().Value());
  EXPECT_EQ(1u, response->Results()[2]->RevisedQueueSize().Value());
  EXPECT_EQ(2u, subscription->MonitoredItemCount());
  EXPECT_EQ(2u, subscription->SamplingGroupCount());
  // The configuration counts items across subscriptions. The failed element appears neither here
  // nor in the subscription's own count.
  EXPECT_EQ(2u, configuration->GetMonitoredItemCount());
  EXPECT_EQ(4u, subscription->NextMonitoredItemId());
  EXPECT_EQ(11u, subscription->FindMonitoredItem(1)->ClientHandle());
}

// These refusals come before any element is examined, so no results are returned and no ids are
// used.
TEST_F(MonitoredItemServicesTest, RequestLevelRefusalsAnswerWithEmptyResults)
{
  struct Case_t {
    const char* name;
    std::vector<WantedItem_t> wantedItems;
    int32_t timestamps;
    uint32_t expected;
  };
  configuration->SetEnforceOperationLimits(true);
  configuration->SetMaxMonitoredItemsPerCall(2);
  // The second case sends three elements against a limit of two. The last two lie just outside the
  // valid timestamp choices, which run from 0 to 3.
  const Case_t cases[] = {
      {"NothingToDo", {}, 2, BadNothingToDo},
      {"MoreThanPerCall", {Wanted(), Wanted(), Wanted()}, 2, BadTooManyMonitoredItems},
      {"TimestampsInvalid", {Wanted()}, 4, BadTimestampsToReturnInvalid},
      {"TimestampsNegative", {Wanted()}, -1, BadTimestampsToReturnInvalid},
  };
  for (const Case_t& c : cases) {
    CreateMonitoredItemsResponse_t* response = CreateItems(subscription, c.wantedItems, c.timestamps);
    ASSERT_NE(nullptr, response) << c.name;
    EXPECT_EQ(c.expected, ServiceResult(*response)) << c.name;
    EXPECT_EQ(0u, response->Results().Count()) << c.name;
  }
  EXPECT_EQ(1u, subscription->NextMonitoredItemId()) << "no element was looked at";
  // The highest valid choice, sent to show that the refusal starts at 4 and not at 3.
  CreateMonitoredItemsResponse_t* neither = CreateItems(subscription, {Wanted()}, 3);
  ASSERT_NE(nullptr, neither);
  EXPECT_EQ(Good, ServiceResult(*neither));
}

TEST_F(MonitoredItemServicesTest, PerCallLimitsHoldPerServiceWhenEnforced)
{
  std::vector<WantedItem_t> wantedItems(3, Wanted());
  // The three items are created before the limit is enforced, as a single call with three elements
  // would be refused afterwards.
  CreateMonitoredItemsResponse_t* created = CreateItems(subscription, wantedItems);
  ASSERT_NE(nullptr, created);
  ASSERT_EQ(Good, ServiceResult(*created));
  configuration->SetEnforceOperationLimits(true);
  configuration->SetMaxMonitoredItemsPerCall(2);
  ModifyMonitoredItemsResponse_t* modified = Modify({1, 2, 3}, 100, 1);
  ASSERT_NE(nullptr, modified);
  // Three ids against a limit of two. Modify and set mode answer with this code, whereas create
  // uses BadTooManyMonitoredItems for the same excess.
  EXPECT_EQ(BadTooManyOperations, ServiceResult(*modified));
  SetMonitoringModeResponse_t* moded = SetMode({1, 2, 3}, 1);
  ASSERT_NE(nullptr, moded);
  EXPECT_EQ(BadTooManyOperations, ServiceResult(*moded));
  // Delete is not held to the limit, so a client can remove in one call more items than it could
  // create in one.
  DeleteMonitoredItemsResponse_t* deleted = Delete({1, 2, 3});
  ASSERT_NE(nullptr, deleted);
  EXPECT_EQ(Good, ServiceResult(*deleted));
  EXPECT_EQ((std::vector<uint32_t>{Good, Good, Good}), Codes(deleted->Results()));
}

// The limit on the total is checked for each element as its turn comes, so the request succeeds
// and only the elements beyond the limit are refused.
TEST_F(MonitoredItemServicesTest, TheServerWideLimitRefusesFurtherItemsOneByOne)
{
  configuration->SetMaxMonitoredItems(2);
  CreateMonitoredItemsResponse_t* response = CreateItems(subscription, {Wanted(), Wanted(), Wanted()});
  ASSERT_NE(nullptr, response);
  EXPECT_EQ(Good, ServiceResult(*response));
  EXPECT_EQ((std::vector<uint32_t>{Good, Good, BadTooManyMonitoredItems}), ResultCodes(response->Results()));
  // The limit counts every subscription's items.
  IntrusivePtr_t<Subscription_t> another = Make();
  // This subscription has no items yet, but the two held by the first already fill the limit.
  CreateMonitoredItemsResponse_t* refused = CreateItems(another, {Wanted()});
  ASSERT_NE(nullptr, refused);
  EXPECT_EQ((std::vector<uint32_t>{BadTooManyMonitoredItems}), ResultCodes(refused->Results()));
  // Deletes from the first subscription, which makes room for an item in the second.
  Delete({1});
  CreateMonitoredItemsResponse_t* room = CreateItems(another, {Wanted()});
  ASSERT_NE(nullptr, room);
  EXPECT_EQ((std::vector<uint32_t>{Good}), ResultCodes(room->Results()));
}

TEST_F(MonitoredItemServicesTest, ModifyRevisesFoundItemsAndMovesThemToTheirNewGroup)
{
  // Both items ask for the same interval and therefore share one sampling group.
  CreateItems(subscription, {Wanted(), Wanted()});
  ASSERT_EQ(1u, subscription->SamplingGroupCount());
  // Id 42 does not exist. Its failure takes one result and does not keep item 2 from being
  // modified.
  ModifyMonitoredItemsResponse_t* response = Modify({2, 42}, 250, 50);
  ASSERT_NE(nullptr, response);
  EXPECT_EQ(Good, ServiceResult(*response));
  EXPECT_EQ(3u, response->GetResponseHeader().GetRequestHandle().Value());
  EXPECT_EQ((std::vector<uint32_t>{Good, BadMonitoredItemIdInvalid}), ResultCodes(response->Results()));
  EXPECT_EQ(250.0, response->Results()[0]->RevisedSamplingInterval().Value());
  // The queue size of 50 is cut to the configured limit of 10, while the interval of 250 is
  // accepted unchanged.
  EXPECT_EQ(10u, response->Results()[0]->RevisedQueueSize().Value());
  // Item 1 remains in the old group and item 2 has moved to a new one. The single item found under
  // 250 below confirms that it was moved alone.
  EXPECT_EQ(2u, subscription->SamplingGroupCount());
  IntrusivePtr_t<Subscription_t::SamplingGroup_t> group = subscription->FindSamplingGroup(250);
  ASSERT_TRUE(group.is_set());
  EXPECT_EQ(1u, group->items.Count());
  IntrusivePtr_t<MonitoredItem_t> item = subscription->FindMonitoredItem(2);
  EXPECT_EQ(0u, item->ClientHandle()) << "the client handle stays";
  EXPECT_EQ(10u, item->QueueSize());

  // The valid id does not help: a bad timestamp choice refuses the whole request, and no results
  // come back.
  ModifyMonitoredItemsResponse_t* invalid = Modify({2}, 100, 1, 4);
  ASSERT_NE(nullptr, invalid);
  EXPECT_EQ(BadTimestampsToReturnInvalid, ServiceResult(*invalid));
  EXPECT_EQ(0u, invalid->Results().Count());
  ModifyMonitoredItemsResponse_t* none = Modify({}, 100, 1);
  ASSERT_NE(nullptr, none);
  EXPECT_EQ(BadNothingToDo, ServiceResult(*none));
}

TEST_F(MonitoredItemServicesTest, DeleteAnswersEachIdOnce)
{
  // A local object, so the configuration is made to let go of it in the last line of the test.
  CountingListener_t listener;
  configuration->SetMonitoredItemListener(IntrusivePtr_t<IMonitoredItemListener_t>(&listener));
  CreateItems(subscription, {Wanted(), Wanted()});
  // The first 1 deletes the item. By the time the second is handled the id is unknown, just like
  // 7, which was never given out.
  DeleteMonitoredItemsResponse_t* response = Delete({1, 1, 7});
  ASSERT_NE(nullptr, response);
  EXPECT_EQ(4u, response->GetResponseHeader().GetRequestHandle().Value());
  EXPECT_EQ((std::vector<uint32_t>{Good, BadMonitoredItemIdInvalid, BadMonitoredItemIdInvalid}),
            Codes(response->Results()));
  EXPECT_EQ(1u, subscription->MonitoredItemCount());
  EXPECT_EQ(1u, configuration->GetMonitoredItemCount());
  // The listener hears of the one item that was really deleted, not of the two ids that failed.
  EXPECT_EQ(1, listener.deleted);
  DeleteMonitoredItemsResponse_t* last = Delete({2});
  ASSERT_NE(nullptr, last);
  // A sampling group goes away with its last item.
  EXPECT_EQ(0u, subscription->SamplingGroupCount());
  DeleteMonitoredItemsResponse_t* none = Delete({});
  ASSERT_NE(nullptr, none);
  EXPECT_EQ(BadNothingToDo, ServiceResult(*none));
  configuration->SetMonitoredItemListener(IntrusivePtr_t<IMonitoredItemListener_t>());
}

TEST_F(MonitoredItemServicesTest, SetMonitoringModeSetsEachFoundItem)
{
  CreateItems(subscription, {Wanted(), Wanted()});
  SetMonitoringModeResponse_t* response = SetMode({2, 5}, 0);
  ASSERT_NE(nullptr, response);
  EXPECT_EQ(Good, ServiceResult(*response));
  EXPECT_EQ((std::vector<uint32_t>{Good, BadMonitoredItemIdInvalid}), Codes(response->Results()));
  EXPECT_EQ(0, subscription->FindMonitoredItem(2)->MonitoringMode());
  // Item 1 was not named in the request and keeps the Reporting mode it was created with.
  EXPECT_EQ(2, subscription->FindMonitoredItem(1)->MonitoringMode());
  // The one mode of the request out of range: the request is refused as a whole.
  for (int32_t mode : {3, 7, -1}) {
    SCOPED_TRACE(mode);
    SetMonitoringModeResponse_t* invalid = SetMode({1, 2}, mode);
    ASSERT_NE(nullptr, invalid);
    EXPECT_EQ(BadMonitoringModeInvalid, ServiceResult(*invalid));
    EXPECT_EQ(0u, invalid->Results().Count());
    // Both ids are valid, so the unchanged modes show that the check comes before any item is
    // touched.
    EXPECT_EQ(2, subscription->FindMonitoredItem(1)->MonitoringMode());
    EXPECT_EQ(0, subscription->FindMonitoredItem(2)->MonitoringMode());
  }
}

// Each item carries its own mode: one out of range refuses that item alone.
TEST_F(MonitoredItemServicesTest, CreateRefusesAnItemWhoseModeIsOutOfRange)
{
  std::vector<WantedItem_t> wantedItems{Wanted(), Wanted(), Wanted()};
  // Bad modes stand on both sides of a good one, to show that the service carries on after a
  // refusal and keeps the results in request order.
  wantedItems[0].mode = MonitoringMode_t::Invalid;
  wantedItems[2].mode = -5;
  CreateMonitoredItemsResponse_t* response = CreateItems(subscription, wantedItems);
  ASSERT_NE(nullptr, response);
  EXPECT_EQ(Good, ServiceResult(*response));
  EXPECT_EQ((std::vector<uint32_t>{BadMonitoringModeInvalid, Good, BadMonitoringModeInvalid}),
            ResultCodes(response->Results()));
  // Only the second element became an item, in the subscription and in the server-wide count
  // alike.
  EXPECT_EQ(1u, subscription->MonitoredItemCount());
  EXPECT_EQ(1u, configuration->GetMonitoredItemCount());
}

TEST_F(MonitoredItemServicesTest, SetTriggeringRemovesBeforeItAdds)
{
  CreateItems(subscription, {Wanted(), Wanted(), Wanted()});
  // Item 9 does not exist, so of the three links two are made.
  SetTriggeringResponse_t* response = Link(1, {2, 3, 9}, {});
  ASSERT_NE(nullptr, response);
  EXPECT_EQ(Good, ServiceResult(*response));
  EXPECT_EQ((std::vector<uint32_t>{Good, Good, BadMonitoredItemIdInvalid}), Codes(response->AddResults()));
  EXPECT_EQ(2u, subscription->FindMonitoredItem(1)->TriggeredItemCount());

  // Link 2 is in both lists. It is removed first and then added again, which leaves the links 2
  // and 3. In the opposite order the add would find the link already there, the removal would take
  // it away, and only one would remain.
  response = Link(1, {2}, {2, 9});
  ASSERT_NE(nullptr, response);
  EXPECT_EQ((std::vector<uint32_t>{Good, BadMonitoredItemIdInvalid}), Codes(response->RemoveResults()));
  EXPECT_EQ((std::vector<uint32_t>{Good}), Codes(response->AddResults()));
  EXPECT_EQ(2u, subscription->FindMonitoredItem(1)->TriggeredItemCount()) << "the link removed and added stays";

  // A deleted item's link reports it when removed.
  Delete({3});
  response = Link(1, {}, {3});
  ASSERT_NE(nullptr, response);
  // The code is the one for an unknown id, but the link was found and dropped: the count falls
  // from 2 to 1. A link thus outlives its deleted item until it is removed.
  EXPECT_EQ((std::vector<uint32_t>{BadMonitoredItemIdInvalid}), Codes(response->RemoveResults()));
  EXPECT_EQ(1u, subscription->FindMonitoredItem(1)->TriggeredItemCount());
}

TEST_F(MonitoredItemServicesTest, SetTriggeringRefusesAnUnknownTriggerBeforeAnEmptyRequest)
{
  CreateItems(subscription, {Wanted()});
  struct Case_t {
    const char* name;
    uint32_t triggering;
    std::vector<uint32_t> add;
    std::vector<uint32_t> remove;
    uint32_t expected;
  };
  // The second case breaks both rules at once, with an unknown trigger and no links, and its
  // expected code shows which check comes first.
  const Case_t cases[] = {
      {"UnknownWithLinks", 8, {1}, {1}, BadMonitoredItemIdInvalid},
      {"UnknownWithoutLinks", 8, {}, {}, BadMonitoredItemIdInvalid},
      {"KnownWithoutLinks", 1, {}, {}, BadNothingToDo},
  };
  for (const Case_t& c : cases) {
    SetTriggeringResponse_t* response = Link(c.triggering, c.add, c.remove);
    ASSERT_NE(nullptr, response) << c.name;
    EXPECT_EQ(c.expected, ServiceResult(*response)) << c.name;
    // Both result lists stay empty when the request is refused, even in the case that sent one
    // link in each.
    EXPECT_EQ(0u, response->AddResults().Count()) << c.name;
    EXPECT_EQ(0u, response->RemoveResults().Count()) << c.name;
  }
}

TEST_F(MonitoredItemServicesTest, EachServiceResetsTheLifetimeOnlyPastItsEarlyChecks)
{
  CreateItems(subscription, {Wanted()});
  // The calls are stored as functions so that each can run after the counter has been aged for its
  // case.
  struct Case_t {
    const char* name;
    std::function<void()> call;
    bool resets;
  };
  // Calls meant to pass the early checks use an unknown node or id, so they are processed without
  // changing the subscription's items. Two rows stand out: an empty delete and an unknown trigger
  // are refused, yet both still reset the lifetime.
  const Case_t cases[] = {
      {"CreateEmpty", [&] { CreateItems(subscription, {}); }, false},
      {"Create", [&] { CreateItems(subscription, {Wanted(99)}); }, true},
      {"ModifyEmpty", [&] { Modify({}, 100, 1); }, false},
      {"Modify", [&] { Modify({5}, 100, 1); }, true},
      {"DeleteEmpty", [&] { Delete({}); }, true},
      {"SetModeEmpty", [&] { SetMode({}, 1); }, false},
      {"SetModeOutOfRange", [&] { SetMode({5}, 3); }, false},
      {"SetMode", [&] { SetMode({5}, 1); }, true},
      {"SetTriggeringUnknown", [&] { Link(8, {}, {}); }, true},
  };
  for (const Case_t& c : cases) {
    // Every case starts from a full counter of 30 and ages it to 29. Without that step a call that
    // resets the counter and one that leaves it alone would both show 30.
    subscription->ResetLifetimeCounter();
    Age();
    ASSERT_EQ(29u, subscription->LifetimeCounter()) << c.name;
    c.call();
    EXPECT_EQ(c.resets ? 30u : 29u, subscription->LifetimeCounter()) << c.name;
  }
}

}  // namespace
}  // namespace subscription_test
