/*
 * Runs SocketPoll on real connected sockets and on a wake descriptor. Its three sets name the
 * sockets watched for errors, for reading and for writing, in that order; then come the wake
 * handle, the longest wait in microseconds and the result. Sockets are brought into the wanted
 * state before the poll, so a correct call finds its answer waiting.
 */
#include "platform/socket_poll.h"

#include <gtest/gtest.h>
#include <poll.h>

#include "platform/file_descriptors.h"
#include "tests/platform/net/net_test_support.h"

namespace {

using travo::SocketReadiness_t;
using travo::SocketSet_t;
using travo_test::ConnectedPair_t;

constexpr uint64_t kLong = 30000000;  // 30 s: only reached when readiness is missed

SocketSet_t SetOf(travo::SocketHandle_t socket)
{
  SocketSet_t set;
  set.Add(socket);
  return set;
}

bool IsReadable(int descriptor)
{
  // A timeout of 0 answers at once, and nothing is read, so asking leaves a pending wake in place.
  pollfd entry = {descriptor, POLLIN, 0};
  return poll(&entry, 1, 0) == 1;
}

TEST(SocketPollTest, ReportsOnlyWhatEachSetAsksFor)
{
  ConnectedPair_t pair;
  ASSERT_TRUE(pair.Open());
  ASSERT_TRUE(travo_test::SendText(pair.client, "x"));
  SocketSet_t watched = SetOf(pair.server);
  SocketReadiness_t ready;

  // Watched for writing only: the pending byte is not reported.
  travo::SocketPoll(watched, SocketSet_t(), watched, travo::kInvalidSocket, kLong, ready);
  EXPECT_EQ(ready.readable.count, 0u);
  EXPECT_TRUE(ready.writable.Contains(pair.server));

  // ready still holds the writable socket from the call before, so the zero count below also
  // proves that old results are cleared.
  travo::SocketPoll(watched, watched, SocketSet_t(), travo::kInvalidSocket, kLong, ready);
  EXPECT_TRUE(ready.readable.Contains(pair.server));
  EXPECT_EQ(ready.writable.count, 0u);
  EXPECT_EQ(ready.failed.count, 0u);

  // Outside the error set a socket is not watched at all.
  travo::SocketPoll(SocketSet_t(), watched, watched, travo::kInvalidSocket, 1, ready);
  EXPECT_EQ(ready.readable.count + ready.writable.count + ready.failed.count, 0u);
}

TEST(SocketPollTest, APeerThatHungUpIsReadableAndAResetOneFailed)
{
  ConnectedPair_t closing;
  ASSERT_TRUE(closing.Open());
  close(closing.client);
  // Once closed, the number may be reused, so the pair must not keep it.
  closing.client = -1;
  SocketSet_t watched = SetOf(closing.server);
  SocketReadiness_t ready;
  // End of stream counts as readable: a read would return 0 without blocking.
  travo::SocketPoll(watched, watched, SocketSet_t(), travo::kInvalidSocket, kLong, ready);
  EXPECT_TRUE(ready.readable.Contains(closing.server));

  ConnectedPair_t reset;
  ASSERT_TRUE(reset.Open());
  travo_test::ResetAndClose(reset.client);
  reset.client = -1;
  watched = SetOf(reset.server);
  // Only the error set is filled: a reset is reported without asking for reading or writing.
  travo::SocketPoll(watched, SocketSet_t(), SocketSet_t(), travo::kInvalidSocket, kLong, ready);
  EXPECT_TRUE(ready.failed.Contains(reset.server));
}

TEST(SocketPollTest, AWakeEndsTheWaitAndIsConsumedByIt)
{
  travo::IntrusivePtr_t<travo::FileDescriptors_t> descriptors = travo_test::MakeShared<travo::FileDescriptors_t>();
  ASSERT_TRUE(descriptors->Initialise().IsGood());
  ASSERT_GE(descriptors->WakeHandle(), 0);
  EXPECT_FALSE(IsReadable(descriptors->WakeHandle()));
  // Two wakes before one wait: the single poll below must consume both, or the handle stays
  // readable.
  descriptors->Wake();
  descriptors->Wake();
  EXPECT_TRUE(IsReadable(descriptors->WakeHandle()));

  SocketReadiness_t ready;
  travo::SocketPoll(SocketSet_t(), SocketSet_t(), SocketSet_t(), descriptors->WakeHandle(), kLong, ready);
  EXPECT_FALSE(IsReadable(descriptors->WakeHandle()));
}

}  // namespace
