/*
 * Checks the connection, channel, session, subscription and monitored item counts of a server
 * configuration. A table pairs the increment, decrement and read method of a count with the trace
 * lines expected for it, and the table-driven tests walk it through member pointers on a new
 * configuration per row. Two further tests use named counters directly, one for the number shown
 * in the trace and one for concurrent use.
 */
#include <gtest/gtest.h>

#include "tests/core/config/config_test_support.h"
#include "tests/support/trace_recorder.h"

namespace config_test {
namespace {

struct Counter_t {
  const char* name;
  void (ServerConfiguration_t::*increment)();
  void (ServerConfiguration_t::*decrement)();
  uint32_t (IServerConfiguration_t::*get)();
  const char* incrementLine;  // with the count 1; null: no trace
  const char* decrementLine;  // with the count 0
};

using C = ServerConfiguration_t;
// A row here is picked up by both the isolation test and the death test. The two trace lines go
// together: give both or leave both null.
const Counter_t kCounters[] = {
    {"TCP connections", &C::IncrementTcpConnectionCount, &C::DecrementTcpConnectionCount,
     &IServerConfiguration_t::GetTcpConnectionCount, "New connection. 1 TCP Connections", "0 TCP Connections"},
    {"secure channels", &C::IncrementSecureChannelCount, &C::DecrementSecureChannelCount,
     &IServerConfiguration_t::GetSecureChannelCount, "New channel. 1 Channels", "0 Channels"},
    {"sessions", &C::IncrementSessionCount, &C::DecrementSessionCount, &IServerConfiguration_t::GetSessionCount,
     "New Session. 1 sessions", "0 sessions"},
    {"subscriptions", &C::IncrementSubscriptionCount, &C::DecrementSubscriptionCount,
     &IServerConfiguration_t::GetSubscriptionCount, nullptr, nullptr},
    {"monitored items", &C::IncrementMonitoredItemCount, &C::DecrementMonitoredItemCount,
     &IServerConfiguration_t::GetMonitoredItemCount, nullptr, nullptr},
};

// Catches a counter operation wired to another count, and a wrong trace text.
TEST(Counters, EachCounterMovesAloneAndTracesItsNewValue)
{
  for (const Counter_t& counter : kCounters) {
    SCOPED_TRACE(counter.name);
    travo_test::TraceRecorder_t recorder;
    IntrusivePtr_t<ServerConfiguration_t> configuration = NewConfiguration();
    (configuration.get()->*counter.increment)();
    // The row is recognised by its address, so both loops must take references into kCounters; a
    // copied row would match nothing and expect 0 throughout.
    for (const Counter_t& other : kCounters) {
      EXPECT_EQ((configuration.get()->*other.get)(), &other == &counter ? 1u : 0u) << other.name;
    }
    (configuration.get()->*counter.decrement)();
    for (const Counter_t& other : kCounters) EXPECT_EQ((configuration.get()->*other.get)(), 0u) << other.name;

    std::vector<std::string> expected;
    // Without trace lines expected stays empty, so an unexpected line fails the comparison too.
    if (counter.incrementLine != nullptr) expected = {counter.incrementLine, counter.decrementLine};
    EXPECT_EQ(recorder.Lines(), expected);
    EXPECT_TRUE(recorder.Reports().empty());
  }
}

// The trace shows the count after the change: 1, 2, then 1 again.
TEST(Counters, TwoConnectionsOpenedAndOneClosedLeaveOne)
{
  travo_test::TraceRecorder_t recorder;
  IntrusivePtr_t<ServerConfiguration_t> configuration = NewConfiguration();
  configuration->IncrementTcpConnectionCount();
  configuration->IncrementTcpConnectionCount();
  configuration->DecrementTcpConnectionCount();
  EXPECT_EQ(configuration->GetTcpConnectionCount(), 1u);
  const std::vector<std::string> kLines = {"New connection. 1 TCP Connections", "New connection. 2 TCP Connections",
                                           "1 TCP Connections"};
  EXPECT_EQ(recorder.Lines(), kLines);
}

TEST(CountersDeathTest, DecrementingAZeroCountHalts)
{
  for (const Counter_t& counter : kCounters) {
    SCOPED_TRACE(counter.name);
    IntrusivePtr_t<ServerConfiguration_t> configuration = NewConfiguration();
    // The decrement runs in a child process, so the halt does not end the test run.
    EXPECT_DEATH((configuration.get()->*counter.decrement)(), "");
  }
}

TEST(Counters, CountsAreSafeAcrossThreads)
{
  IntrusivePtr_t<ServerConfiguration_t> configuration = NewConfiguration();
  const int kThreads = 4;
  const int kRounds = 2000;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&]() {
      // A thread increments 2000 times before it decrements 1000 times, so the shared count cannot
      // fall below zero, which would halt, however the threads interleave.
      for (int i = 0; i < kRounds; ++i) configuration->IncrementMonitoredItemCount();
      for (int i = 0; i < kRounds / 2; ++i) configuration->DecrementMonitoredItemCount();
    });
  }
  for (std::thread& thread : threads) thread.join();
  // 4 threads each leave 2000 - 1000, which makes 4000; a lost update would show as another total.
  EXPECT_EQ(configuration->GetMonitoredItemCount(), uint32_t(kThreads * kRounds / 2));
}

}  // namespace
}  // namespace config_test
