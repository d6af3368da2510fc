#include "platform/file_descriptors.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <vector>

#include "platform/socket_poll.h"
#include "platform/socket_set.h"
#include "tests/platform/net/net_test_support.h"

namespace {

using travo::FileDescriptors_t;
using travo::SocketSet_t;

std::vector<int32_t> Entries(const SocketSet_t& set) { return std::vector<int32_t>(set.sockets, set.sockets + set.count); }

class FileDescriptorsTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    descriptors = travo_test::MakeShared<FileDescriptors_t>();
    ASSERT_TRUE(descriptors->Initialise().IsGood());
  }
  travo::IntrusivePtr_t<FileDescriptors_t> descriptors;
};

TEST_F(FileDescriptorsTest, ReadAndWriteWatchesNeedTheErrorSet)
{
  descriptors->AddToReadSet(7);
  descriptors->AddToWriteSet(7);
  EXPECT_EQ(descriptors->GetReadSet().count, 0u);
  EXPECT_EQ(descriptors->GetWriteSet().count, 0u);

  descriptors->AddToErrorSet(7);
  descriptors->AddToErrorSet(7);
  descriptors->AddToReadSet(7);
  descriptors->AddToReadSet(7);
  descriptors->AddToWriteSet(7);
  EXPECT_EQ(Entries(descriptors->GetErrorSet()), std::vector<int32_t>({7}));
  EXPECT_EQ(Entries(descriptors->GetReadSet()), std::vector<int32_t>({7}));
  EXPECT_EQ(Entries(descriptors->GetWriteSet()), std::vector<int32_t>({7}));

  descriptors->RemoveFromWriteSet(7);
  EXPECT_EQ(descriptors->GetWriteSet().count, 0u);
  EXPECT_EQ(descriptors->GetReadSet().count, 1u);
}

TEST_F(FileDescriptorsTest, RemoveTakesASocketOutOfAllThreeAndKeepsTheOthersInOrder)
{
  for (int32_t socket : {3, 4, 5, 6}) {
    descriptors->AddToErrorSet(socket);
    descriptors->AddToReadSet(socket);
    descriptors->AddToWriteSet(socket);
  }
  descriptors->Remove(4);
  const std::vector<int32_t> rest = {3, 5, 6};
  EXPECT_EQ(Entries(descriptors->GetErrorSet()), rest);
  EXPECT_EQ(Entries(descriptors->GetReadSet()), rest);
  EXPECT_EQ(Entries(descriptors->GetWriteSet()), rest);
  // Once out of the error set it cannot come back into the others.
  descriptors->AddToReadSet(4);
  EXPECT_EQ(Entries(descriptors->GetReadSet()), rest);
}

TEST_F(FileDescriptorsTest, TheErrorSetHoldsSixtyFourSocketsAtMost)
{
  for (int32_t socket = 100; socket < 100 + 70; ++socket) descriptors->AddToErrorSet(socket);
  SocketSet_t error = descriptors->GetErrorSet();
  ASSERT_EQ(error.count, SocketSet_t::kCapacity);
  EXPECT_EQ(error.sockets[0], 100);
  EXPECT_EQ(error.sockets[SocketSet_t::kCapacity - 1], 100 + 63);
  descriptors->AddToReadSet(100 + 64);
  EXPECT_EQ(descriptors->GetReadSet().count, 0u);
}

TEST_F(FileDescriptorsTest, ChangesByAConnectionWakeTheLoop)
{
  auto readable = [this] {
    pollfd entry = {descriptors->WakeHandle(), POLLIN, 0};
    return poll(&entry, 1, 0) == 1;
  };
  descriptors->AddToErrorSet(9);
  EXPECT_FALSE(readable());
  // A new read or write watch and a removal must take effect before the loop's period
  // ends: the read watch comes back when the core wants data again.
  descriptors->AddToReadSet(9);
  EXPECT_TRUE(readable());
  travo::SocketReadiness_t drained;
  travo::SocketPoll(SocketSet_t(), SocketSet_t(), SocketSet_t(), descriptors->WakeHandle(), 1, drained);
  descriptors->AddToReadSet(9);
  EXPECT_FALSE(readable());  // already watched: nothing to wake for
  descriptors->AddToWriteSet(9);
  EXPECT_TRUE(readable());
  travo::SocketReadiness_t ready;
  travo::SocketPoll(SocketSet_t(), SocketSet_t(), SocketSet_t(), descriptors->WakeHandle(), 1, ready);
  EXPECT_FALSE(readable());
  descriptors->Remove(9);
  EXPECT_TRUE(readable());
}

}  // namespace
