/*
 * Reruns a scenario with an allocation budget that grows by one per round, and stops at the first
 * round in which nothing was refused. Each round uses a fresh subscription and limits allocation
 * only while the event is handled. The outcome is then checked with normal allocation restored,
 * and the subscription is terminated before the next round.
 */
#include <gtest/gtest.h>

#include "session/create_monitored_items_request_event.h"
#include "tests/platform/support/refusing_new.h"
#include "tests/subscription/support/subscription_fixture.h"
#include "tests/support/trace_recorder.h"

namespace subscription_test {
namespace {

// Every allocation of a request refused in turn: the subscription answers completely or
// not at all, keeps its items and the server-wide count in step, and leaks nothing.
class SubscriptionOutOfMemoryTest : public SubscriptionTest_t {
protected:
  // The base class goes first, as it prepares the configuration used here.
  void SetUp() override
  {
    SubscriptionTest_t::SetUp();
    configuration->SetMaxMonitoredItemQueueSize(10);
    VariableWith(1, Int32Value(1));
  }
};

TEST_F(SubscriptionOutOfMemoryTest, CreateMonitoredItemsAnswersEveryElementOrNothing)
{
  travo_test::TraceRecorder_t quiet;
  for (int32_t allowed = 0;; ++allowed) {
    SCOPED_TRACE(allowed);
    IntrusivePtr_t<Subscription_t> subscription = Make();
    // Without this, Last could return the answer of an earlier round.
    session->Clear();
    // Built before the budget applies, so that refusals hit the subscription's work and not the
    // test's setup.
    IntrusivePtr_t<CreateMonitoredItemsRequest_t> request = Stamped<CreateMonitoredItemsRequest_t>();
    request->TimestampsToReturn() = TimestampsToReturn_t(2);
    ASSERT_TRUE(request->ItemsToCreate().Initialise(3).IsGood());
    for (uint32_t i = 0; i < 3; ++i) {
      WantedItem_t wanted;
      wanted.node = 1;
      request->ItemsToCreate()[i] = CreateItem(wanted);
    }
    ScopedPtr_t<CreateMonitoredItemsRequestEvent_t> event(new CreateMonitoredItemsRequestEvent_t());
    event->Request() = request;
    // Declared outside the block because the refusing object is gone by the time the checks run.
    int32_t refused = 0;
    {
      travo_test::RefusingNew_t refusing(allowed);
      PostEvent(subscription.get(), event);
      RunAll();
      refused = refusing.Refused();
    }
    CreateMonitoredItemsResponse_t* response = session->Last<CreateMonitoredItemsResponse_t>();
    if (response != nullptr && response->GetResponseHeader().GetServiceResult().Value().Value() == Good) {
      ASSERT_EQ(3u, response->Results().Count());
      uint32_t good = 0;
      for (uint32_t i = 0; i < 3; ++i) {
        ASSERT_TRUE(response->Results()[i].is_set()) << "every slot answered";
        if (response->Results()[i]->StatusCode().Value().Value() == Good) ++good;
      }
      // An element may fail on its own, but then it must leave no item behind: two good results
      // mean two items.
      EXPECT_EQ(good, subscription->MonitoredItemCount());
    }
    EXPECT_EQ(subscription->MonitoredItemCount(), configuration->GetMonitoredItemCount());
    subscription->Terminate();
    EXPECT_EQ(0u, configuration->GetMonitoredItemCount());
    if (refused == 0) {
      ASSERT_NE(nullptr, response);
      // Ids start at 1, so after three creations the next one is 4.
      EXPECT_EQ(3u, subscription->NextMonitoredItemId() - 1);
      break;
    }
  }
}

TEST_F(SubscriptionOutOfMemoryTest, APublishThatCannotBeBuiltLeavesTheSubscriptionWorking)
{
  travo_test::TraceRecorder_t quiet;
  for (int32_t allowed = 0;; ++allowed) {
    SCOPED_TRACE(allowed);
    IntrusivePtr_t<Subscription_t> subscription = Make();
    session->Clear();
    WantedItem_t wanted;
    wanted.node = 1;
    CreateOne(subscription, wanted);
    QueueRequest(1);
    int32_t refused = 0;
    {
      travo_test::RefusingNew_t refusing(allowed);
      timers->Fire(PublishingTimer(made.size() - 1));
      RunAll();
      refused = refusing.Refused();
    }
    // Whatever was lost, the next tick works again.
    while (queue->TakeFirst().is_set()) {
    }
    // The queue was emptied first because a failed publish may leave request 1 unused; this tick
    // gets exactly one.
    QueueRequest(2);
    size_t before = session->publishResponses.size();
    PublishTick(made.size() - 1);
    // There may be nothing left to send by now, so a further response is allowed but not required.
    EXPECT_LE(before, session->publishResponses.size());
    EXPECT_NE(Subscription_t::kClosed, subscription->CurrentStateId());
    subscription->Terminate();
    if (refused == 0) {
      // The session was cleared at the start of the round, so the front response is this round's
      // first.
      ASSERT_FALSE(session->publishResponses.empty());
      EXPECT_EQ(809u, NotificationKind(*session->publishResponses.front()));
      break;
    }
  }
}

}  // namespace
}  // namespace subscription_test
