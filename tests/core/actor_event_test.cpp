/*
 * Checks how an event finds its handler: Dispatch on a concrete event has to call the matching
 * virtual of the handler interface and hand back that handler's status. One test overrides three
 * handlers and looks at which was reached, one leaves the defaults in place and reads the trace,
 * and the last pins numbers of the event catalogue.
 */
#include "core/actor_event.h"

#include <gtest/gtest.h>

#include "core/connection_timeout_event.h"
#include "core/publish_tick_event.h"
#include "core/sampling_tick_event.h"
#include "core/state.h"
#include "tests/support/trace_recorder.h"

using travo::ActorEventHandler_t;
using travo::ActorEventId_t;
using travo::Status_t;

namespace {

// Answers the number of the handler each event reached.
class NumberingHandler_t : public ActorEventHandler_t {
public:
  Status_t OnSamplingTimer(travo::SamplingTickEvent_t&) override { return Reached(8); }
  Status_t OnPublishingTimer(travo::PublishTickEvent_t&) override { return Reached(9); }
  Status_t OnTimeout(travo::ConnectionTimeoutEvent_t&) override { return Reached(71); }
  // Zero until a handler runs; no expected number is zero, so an event that reaches nothing fails
  // the comparison.
  uint32_t reached = 0;

private:
  Status_t Reached(uint32_t number)
  {
    reached = number;
    return Status_t(travo::BadTimeout);  // so that the caller sees the handler's own result
  }
};

template <typename E>
void ExpectDispatchReaches(uint32_t number)
{
  SCOPED_TRACE(number);
  EXPECT_EQ(number, static_cast<uint32_t>(E::kId));
  // Made anew for each event type, so a number left by an earlier dispatch cannot satisfy the
  // check.
  NumberingHandler_t handler;
  E event;
  EXPECT_EQ(travo::BadTimeout, event.Dispatch(handler).Value());
  EXPECT_EQ(number, handler.reached);
}

TEST(ActorEventTest, EachEventReachesTheHandlerOfItsOwnNumber)
{
  ExpectDispatchReaches<travo::SamplingTickEvent_t>(8);
  ExpectDispatchReaches<travo::PublishTickEvent_t>(9);
  ExpectDispatchReaches<travo::ConnectionTimeoutEvent_t>(71);
}

TEST(ActorEventTest, UnhandledEventIsReportedWithGoodAndDropped)
{
  struct Case {
    travo::EventQueueItem_t* event;
    const char* handler;
  };
  travo::SamplingTickEvent_t sampling;
  travo::ConnectionTimeoutEvent_t timeout;
  const Case kCases[] = {
      {&sampling, "travo::ActorEventHandler_t::OnSamplingTimer"},
      {&timeout, "travo::ActorEventHandler_t::OnTimeout"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.handler);
    // One recorder per case, so that exactly one report is expected each time instead of a growing
    // total.
    travo_test::TraceRecorder_t recorder;
    ActorEventHandler_t defaults;
    EXPECT_EQ(travo::Good, c.event->Dispatch(defaults).Value());
    auto reports = recorder.Reports();
    ASSERT_EQ(1u, reports.size());
    EXPECT_EQ(1, reports[0].level);
    EXPECT_EQ(c.handler, reports[0].function);
    EXPECT_EQ(1u, recorder.CountReports(travo::Good));
  }
}

TEST(ActorEventTest, TheCatalogueKeepsSeventyOneSlots)
{
  // The count equals the id of ConnectionTimeout because numbering begins at 1. The ids checked in
  // between catch a slot added or removed in the middle.
  EXPECT_EQ(71u, travo::kActorEventCount);
  EXPECT_EQ(1u, static_cast<uint32_t>(ActorEventId_t::Reserved1));
  EXPECT_EQ(36u, static_cast<uint32_t>(ActorEventId_t::Read));
  EXPECT_EQ(46u, static_cast<uint32_t>(ActorEventId_t::NewTcpConnection));
  EXPECT_EQ(71u, static_cast<uint32_t>(ActorEventId_t::ConnectionTimeout));
}

}  // namespace
