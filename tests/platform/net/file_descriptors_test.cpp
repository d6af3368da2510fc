#include "platform/file_descriptors.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "tests/platform/net/net_test_support.h"

namespace {

using travo::FileDescriptors_t;
using travo::SocketEvent_t;
using travo_test::ConnectedPair_t;

constexpr uint64_t kLong = 30000000;  // 30 s: only reached when readiness is missed
constexpr uint64_t kShort = 1000;     // 1 ms: for waits that must find nothing

class FileDescriptorsTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    descriptors = travo_test::MakeShared<FileDescriptors_t>();
    ASSERT_TRUE(descriptors->Initialise(4).IsGood());
  }
  std::vector<SocketEvent_t> Wait(uint64_t timeout)
  {
    SocketEvent_t events[8];
    uint32_t count = descriptors->Wait(timeout, events, 8);
    return std::vector<SocketEvent_t>(events, events + count);
  }
  travo::IntrusivePtr_t<FileDescriptors_t> descriptors;
};

TEST_F(FileDescriptorsTest, WatchesNoMoreThanItsCapacity)
{
  ConnectedPair_t pairs[5];
  for (ConnectedPair_t& pair : pairs) ASSERT_TRUE(pair.Open());
  for (uint32_t i = 0; i < 4; ++i) EXPECT_TRUE(descriptors->Watch(pairs[i].server, 10 + i));
  EXPECT_TRUE(descriptors->IsFull());
  EXPECT_FALSE(descriptors->Watch(pairs[4].server, 14));
  EXPECT_FALSE(descriptors->Watch(pairs[0].server, 20));  // present already
  descriptors->Unwatch(pairs[1].server);
  descriptors->Unwatch(pairs[1].server);  // a second time counts nothing
  EXPECT_EQ(descriptors->Count(), 3u);
  EXPECT_TRUE(descriptors->Watch(pairs[4].server, 14));
  // The wake token is never a socket's, and nothing is watched without a socket.
  EXPECT_FALSE(descriptors->Watch(pairs[1].server, FileDescriptors_t::kWakeToken));
  EXPECT_FALSE(descriptors->Watch(travo::kInvalidSocket, 30));
}

// Watched once for its life, a socket is reported when its state changes, not for as
// long as it stays so: a connection that does not read yet costs the wait nothing.
TEST_F(FileDescriptorsTest, ASocketIsReportedByEdgeWithItsToken)
{
  ConnectedPair_t pair;
  ASSERT_TRUE(pair.Open());
  ASSERT_TRUE(descriptors->Watch(pair.server, 77));
  std::vector<SocketEvent_t> events = Wait(kLong);  // writable from the start
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].token, 77u);
  EXPECT_TRUE(events[0].writable);
  EXPECT_FALSE(events[0].readable);
  EXPECT_TRUE(Wait(kShort).empty());

  ASSERT_TRUE(travo_test::SendText(pair.client, "x"));
  events = Wait(kLong);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_TRUE(events[0].readable);
  EXPECT_FALSE(events[0].failed);
  EXPECT_TRUE(Wait(kShort).empty());  // the byte is still unread: no second report

  ASSERT_TRUE(descriptors->Retoken(pair.server, 78));
  ASSERT_TRUE(travo_test::SendText(pair.client, "y"));
  events = Wait(kLong);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].token, 78u);
}

TEST_F(FileDescriptorsTest, APeerThatHungUpIsReadableAndAResetOneFailed)
{
  ConnectedPair_t closing;
  ASSERT_TRUE(closing.Open());
  ConnectedPair_t reset;
  ASSERT_TRUE(reset.Open());
  ASSERT_TRUE(descriptors->Watch(closing.server, 1));
  ASSERT_TRUE(descriptors->Watch(reset.server, 2));
  Wait(kLong);  // the first edges: writable
  close(closing.client);
  closing.client = -1;
  travo_test::ResetAndClose(reset.client);
  reset.client = -1;

  bool closingReadable = false;
  bool resetFailed = false;
  ASSERT_TRUE(travo_test::WaitUntil([&] {
    for (const SocketEvent_t& event : Wait(kShort)) {
      if (event.token == 1) closingReadable = event.readable && !event.failed;
      if (event.token == 2) resetFailed = event.failed;
    }
    return closingReadable && resetFailed;
  }));
}

TEST_F(FileDescriptorsTest, AWakeEndsTheWaitAndIsConsumedByIt)
{
  descriptors->Wake();
  descriptors->Wake();
  EXPECT_TRUE(Wait(kLong).empty());  // returns at once, with no event of its own
  // From another thread, during the wait.
  SocketEvent_t events[1];
  std::atomic<bool> woken{false};
  std::thread waker([&] {
    while (!woken.load()) {
      descriptors->Wake();
      std::this_thread::yield();
    }
  });
  EXPECT_EQ(descriptors->Wait(kLong, events, 1), 0u);
  woken.store(true);
  waker.join();
}

// A poll never sleeps: it reports what is ready, nothing when nothing is, and tells of a
// Wake it consumed, which a wait after it then no longer sees.
TEST_F(FileDescriptorsTest, APollReportsWhatIsReadyAndTellsOfAWake)
{
  ConnectedPair_t pair;
  ASSERT_TRUE(pair.Open());
  ASSERT_TRUE(descriptors->Watch(pair.server, 5));
  SocketEvent_t events[4];
  bool woken = true;
  ASSERT_EQ(descriptors->Poll(events, 4, woken), 1u);  // writable from the start
  EXPECT_FALSE(woken);
  EXPECT_EQ(descriptors->Poll(events, 4, woken), 0u);
  EXPECT_FALSE(woken);

  ASSERT_TRUE(travo_test::SendText(pair.client, "x"));
  ASSERT_TRUE(travo_test::WaitUntil([&] { return descriptors->Poll(events, 4, woken) == 1; }));
  EXPECT_TRUE(events[0].readable);
  EXPECT_EQ(events[0].token, 5u);

  descriptors->Wake();
  EXPECT_EQ(descriptors->Poll(events, 4, woken), 0u);
  EXPECT_TRUE(woken);
  EXPECT_TRUE(Wait(kShort).empty());
}

}  // namespace
