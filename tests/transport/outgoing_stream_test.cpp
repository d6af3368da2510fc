// The connection's outgoing side, written by its channel on one worker while the
// connection resumes, errs and closes on another.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "encoding/storage_buffer.h"
#include "tests/transport/support/transport_test_support.h"
#include "transport/channel_send_event.h"
#include "transport/connection_error_event.h"
#include "transport/outgoing_stream.h"

using travo::IntrusivePtr_t;
using travo_test::Bytes_t;
using travo_test::FakePlatformConnection_t;
using travo_test::Make;

namespace {

IntrusivePtr_t<travo::IBuffer_t> Chunk(uint8_t mark, uint32_t size)
{
  IntrusivePtr_t<travo::StorageBuffer_t> buffer = Make<travo::StorageBuffer_t>();
  EXPECT_EQ(travo::Good, buffer->Allocate(size).Value());
  for (uint32_t i = 0; i < size; ++i) buffer->Write(mark);
  return IntrusivePtr_t<travo::IBuffer_t>(buffer.get());
}

Bytes_t Repeat(std::initializer_list<std::pair<uint8_t, uint32_t>> runs)
{
  Bytes_t bytes;
  for (const auto& run : runs) bytes.insert(bytes.end(), run.second, run.first);
  return bytes;
}

class OutgoingStreamTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    platform_ = Make<FakePlatformConnection_t>();
    connection_ = Make<travo_test::CapturingActor_t>();
    stream_ = travo_test::MakeStream(platform_.get(), connection_.get(), 1000);
  }
  void TearDown() override { stream_->Close(); }

  IntrusivePtr_t<FakePlatformConnection_t> platform_;
  IntrusivePtr_t<travo_test::CapturingActor_t> connection_;
  IntrusivePtr_t<travo::OutgoingStream_t> stream_;
};

// A socket that takes part of a chunk has the rest wait, and whatever comes next waits
// behind it: nothing is written until the platform reports room, and then all of it in
// the order handed over.
TEST_F(OutgoingStreamTest, ASocketThatTakesPartOfAChunkHasTheRestAndWhatFollowsWaitForRoom)
{
  platform_->sendBudget = 5;
  ASSERT_EQ(travo::Good, stream_->SendChunk(Chunk('a', 8)).Value());
  EXPECT_EQ(Repeat({{'a', 5}}), platform_->sent);
  EXPECT_EQ(1, platform_->networkReadyRequests);

  // Room has come back, but until it is reported the next chunk must not overtake.
  platform_->sendBudget = 100;
  ASSERT_EQ(travo::Good, stream_->SendChunk(Chunk('b', 4)).Value());
  EXPECT_EQ(Repeat({{'a', 5}}), platform_->sent);

  bool pending = true;
  ASSERT_EQ(travo::Good, stream_->Resume(pending).Value());
  EXPECT_FALSE(pending);
  EXPECT_EQ(Repeat({{'a', 8}, {'b', 4}}), platform_->sent);
  EXPECT_EQ(1, platform_->networkReadyRequests);
  EXPECT_GT(stream_->LastChunkTick(), 0u);
  EXPECT_EQ(0u, connection_->Count());
}

// The Error finishes a chunk the peer has begun, drops those it has not, and is the last
// thing sent: chunks the channel hands over afterwards are dropped.
TEST_F(OutgoingStreamTest, TheErrorFollowsTheBegunChunkAndNothingFollowsTheError)
{
  struct Case_t {
    const char* name;
    uint64_t budget;   // what the socket takes before it is full
    bool errorWaits;   // the Error itself is what waits for room: its next chance is its last
    Bytes_t expected;
  };
  const Case_t kCases[] = {
      {"first chunk begun", 3, false, Repeat({{'a', 8}, {'E', 2}})},
      {"nothing begun", 0, true, Repeat({{'E', 2}})},
      {"first chunk whole, second not begun", 8, true, Repeat({{'a', 8}, {'E', 2}})},
  };
  for (const Case_t& c : kCases) {
    SCOPED_TRACE(c.name);
    SetUp();
    platform_->sendBudget = c.budget;
    ASSERT_EQ(travo::Good, stream_->SendChunk(Chunk('a', 8)).Value());
    ASSERT_EQ(travo::Good, stream_->SendChunk(Chunk('b', 8)).Value());
    platform_->sendBudget = 100;
    bool pending = false;
    ASSERT_EQ(travo::Good, stream_->SendLast(Chunk('E', 2), pending).Value());
    EXPECT_TRUE(pending);
    EXPECT_EQ(c.errorWaits, stream_->IsWritingLast());
    ASSERT_EQ(travo::Good, stream_->Resume(pending).Value());
    EXPECT_FALSE(pending);
    ASSERT_EQ(travo::Good, stream_->SendChunk(Chunk('z', 4)).Value());
    EXPECT_EQ(c.expected, platform_->sent);
    TearDown();
  }
}

// Failures found while the channel writes reach the connection as events in its own
// turn: a peer that reads nothing gets its Error there, a failed socket closes.
TEST_F(OutgoingStreamTest, FailuresOnTheChannelsWorkerAreToldToTheConnectionOnce)
{
  // The first chunk is being written; the next three wait, beyond the backlog of 1000.
  platform_->sendBudget = 0;
  for (int i = 0; i < 4; ++i) ASSERT_EQ(travo::Good, stream_->SendChunk(Chunk('a', 400)).Value());
  ASSERT_EQ(1u, connection_->Count());
  ASSERT_NE(nullptr, connection_->At<travo::ChannelSendEvent_t>(0));
  EXPECT_EQ(travo::BadResourceUnavailable, connection_->At<travo::ChannelSendEvent_t>(0)->GetStatus().Value());
  EXPECT_EQ(travo::Good, stream_->SendChunk(Chunk('b', 1)).Value());
  EXPECT_EQ(1u, connection_->Count());

  SetUp();
  platform_->sendFailure = travo::BadConnectionClosed;
  ASSERT_EQ(travo::Good, stream_->SendChunk(Chunk('a', 4)).Value());
  ASSERT_EQ(travo::Good, stream_->SendChunk(Chunk('a', 4)).Value());
  ASSERT_EQ(1u, connection_->Count());
  ASSERT_NE(nullptr, connection_->At<travo::ConnectionErrorEvent_t>(0));
  EXPECT_EQ(travo::BadConnectionClosed, connection_->At<travo::ConnectionErrorEvent_t>(0)->GetStatus().Value());
  // The connection's own turn sees the failure as a status.
  SetUp();
  platform_->sendFailure = travo::BadConnectionClosed;
  bool pending = false;
  EXPECT_EQ(travo::BadConnectionClosed, stream_->Send(Chunk('a', 4), pending).Value());
  EXPECT_EQ(0u, connection_->Count());
}

TEST_F(OutgoingStreamTest, AClosedStreamSendsNothingAndLetsThePlatformGo)
{
  stream_->Close();
  EXPECT_EQ(travo::Good, stream_->SendChunk(Chunk('a', 4)).Value());
  bool pending = true;
  EXPECT_EQ(travo::Good, stream_->SendLast(Chunk('E', 2), pending).Value());
  EXPECT_FALSE(pending);
  EXPECT_TRUE(platform_->sent.empty());
  EXPECT_EQ(1, platform_->RefCount());
}

// A platform that takes a few bytes per call and is then full until room is reported:
// the channel's worker writes while the connection's worker resumes on each report.
class TrickleSocket_t : public FakePlatformConnection_t {
public:
  travo::Status_t Send(IntrusivePtr_t<travo::IBuffer_t> buffer) override
  {
    if (full.load()) return travo::Status_t(travo::BadWouldBlock);
    sendBudget = 3;
    travo::Status_t status = FakePlatformConnection_t::Send(buffer);
    full.store(status == travo::BadWouldBlock);
    return status;
  }
  void RequestNetworkReadyNotification() override { roomWanted.store(true); }
  std::atomic<bool> full{false};
  std::atomic<bool> roomWanted{false};
};

TEST(OutgoingStreamConcurrencyTest, ChunksWrittenWhileAnotherWorkerResumesArriveWholeAndInOrder)
{
  IntrusivePtr_t<TrickleSocket_t> socket = Make<TrickleSocket_t>();
  IntrusivePtr_t<travo_test::CapturingActor_t> connection = Make<travo_test::CapturingActor_t>();
  IntrusivePtr_t<travo::OutgoingStream_t> stream = travo_test::MakeStream(socket.get(), connection.get());
  const int kChunks = 300;
  std::atomic<bool> done{false};
  std::thread channel([&] {
    for (int i = 0; i < kChunks; ++i) stream->SendChunk(Chunk(static_cast<uint8_t>(i), 1 + i % 17));
    done.store(true);
  });
  // A chunk that finds the socket full asks for room before the channel is done, so once
  // it is done and nobody asks, everything has gone.
  for (;;) {
    bool finished = done.load();
    if (socket->roomWanted.exchange(false)) {
      socket->full.store(false);
      bool pending = false;
      ASSERT_EQ(travo::Good, stream->Resume(pending).Value());
    } else if (finished) {
      break;
    }
    std::this_thread::yield();
  }
  channel.join();
  Bytes_t expected;
  for (int i = 0; i < kChunks; ++i) expected.insert(expected.end(), 1 + i % 17, static_cast<uint8_t>(i));
  EXPECT_EQ(expected, socket->sent);
  EXPECT_EQ(0u, connection->Count());
  stream->Close();
}

// A socket whose first write stays in its call until the test opens the gate, and which
// records how many buffers each write was given.
class GatedSocket_t : public FakePlatformConnection_t {
public:
  travo::Status_t SendMany(IntrusivePtr_t<travo::IBuffer_t>* buffers, uint32_t count, uint32_t& done) override
  {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      counts_.push_back(count);
      if (counts_.size() == 1) {
        inside_ = true;
        changed_.notify_all();
        changed_.wait(lock, [this] { return open_; });
      }
    }
    if (onWrite) onWrite();
    return FakePlatformConnection_t::SendMany(buffers, count, done);
  }
  bool WaitInside()
  {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(10), [this] { return inside_; });
  }
  void Open()
  {
    std::lock_guard<std::mutex> lock(mutex_);
    open_ = true;
    changed_.notify_all();
  }
  std::vector<uint32_t> Counts()
  {
    std::lock_guard<std::mutex> lock(mutex_);
    return counts_;
  }
  // Runs in every write after the gate, outside the stream's mutex.
  std::function<void()> onWrite;

private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<uint32_t> counts_;
  bool inside_ = false;
  bool open_ = false;
};

class GatedStreamTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    socket_ = Make<GatedSocket_t>();
    connection_ = Make<travo_test::CapturingActor_t>();
    stream_ = travo_test::MakeStream(socket_.get(), connection_.get());
  }
  void TearDown() override
  {
    socket_->Open();
    if (writer_.joinable()) writer_.join();
    stream_->Close();
  }
  // A channel's worker hands over a chunk and stays in its write until the gate opens.
  void StartWriter(uint8_t mark)
  {
    writer_ = std::thread([this, mark] { stream_->SendChunk(Chunk(mark, 4)); });
    ASSERT_TRUE(socket_->WaitInside());
  }
  // What another worker does meanwhile must not wait for that write.
  void Meanwhile(const std::function<void()>& work)
  {
    std::future<void> done = std::async(std::launch::async, work);
    ASSERT_EQ(std::future_status::ready, done.wait_for(std::chrono::seconds(10))) << "waited for another's write";
  }
  void FinishWriter()
  {
    socket_->Open();
    writer_.join();
  }

  IntrusivePtr_t<GatedSocket_t> socket_;
  IntrusivePtr_t<travo_test::CapturingActor_t> connection_;
  IntrusivePtr_t<travo::OutgoingStream_t> stream_;
  std::thread writer_;
};

// Answers finished while another worker writes do not wait for its socket call: they are
// left for it, and it writes them all in its next call, in the order handed over.
TEST_F(GatedStreamTest, ChunksHandedOverDuringAnotherWorkersWriteGoOutTogetherInItsNextWrite)
{
  StartWriter('a');
  Meanwhile([this] {
    EXPECT_EQ(travo::Good, stream_->SendChunk(Chunk('b', 4)).Value());
    EXPECT_EQ(travo::Good, stream_->SendChunk(Chunk('c', 4)).Value());
  });
  EXPECT_TRUE(socket_->sent.empty());
  FinishWriter();
  EXPECT_EQ(Repeat({{'a', 4}, {'b', 4}, {'c', 4}}), socket_->sent);
  EXPECT_EQ((std::vector<uint32_t>{1, 2}), socket_->Counts());
  EXPECT_EQ(0, socket_->networkReadyRequests) << "nobody waits to hear of room";
}

// The Error sent while another worker writes follows what that write had begun, drops
// the chunks queued behind it, and the connection, which waits for its Error to go,
// hears of room once it has.
TEST_F(GatedStreamTest, TheErrorDuringAnotherWorkersWriteFollowsItAndTheConnectionHearsWhenItHasGone)
{
  StartWriter('a');
  Meanwhile([this] {
    EXPECT_EQ(travo::Good, stream_->SendChunk(Chunk('b', 4)).Value());
    bool pending = false;
    EXPECT_EQ(travo::Good, stream_->SendLast(Chunk('E', 2), pending).Value());
    EXPECT_TRUE(pending);
  });
  FinishWriter();
  EXPECT_EQ(Repeat({{'a', 4}, {'E', 2}}), socket_->sent);
  EXPECT_EQ(1, socket_->networkReadyRequests);
  EXPECT_FALSE(stream_->IsWritingLast());
}

// A stream closed while another worker writes writes nothing after that write, and the
// writer lets the platform go.
TEST_F(GatedStreamTest, AStreamClosedDuringAnotherWorkersWriteWritesNothingMoreAndLetsThePlatformGo)
{
  StartWriter('a');
  Meanwhile([this] {
    EXPECT_EQ(travo::Good, stream_->SendChunk(Chunk('b', 4)).Value());
    stream_->Close();
  });
  FinishWriter();
  EXPECT_EQ(Repeat({{'a', 4}}), socket_->sent);
  EXPECT_EQ(1, socket_->RefCount());
}

// A worker that others keep feeding writes a few rounds and then leaves the rest to the
// connection, as if the socket were full, instead of staying away from its own work.
TEST_F(GatedStreamTest, AWriterThatOthersKeepFeedingLeavesTheRestToTheConnection)
{
  socket_->Open();
  int fed = 0;
  socket_->onWrite = [&] {
    if (fed < 100) stream_->SendChunk(Chunk(static_cast<uint8_t>('b' + fed++ % 20), 1));
  };
  ASSERT_EQ(travo::Good, stream_->SendChunk(Chunk('a', 1)).Value());
  EXPECT_LT(socket_->Counts().size(), 10u);
  EXPECT_EQ(1, socket_->networkReadyRequests);
  socket_->onWrite = nullptr;
  bool pending = true;
  while (pending) ASSERT_EQ(travo::Good, stream_->Resume(pending).Value());
  EXPECT_EQ(static_cast<size_t>(1 + fed), socket_->sent.size());
}

// Chunks that wait for more go out together on the next write that is not told so.
TEST_F(OutgoingStreamTest, ChunksThatWaitForMoreGoOutTogetherWithTheNext)
{
  ASSERT_EQ(travo::Good, stream_->SendChunk(Chunk('a', 2), true).Value());
  ASSERT_EQ(travo::Good, stream_->SendChunk(Chunk('b', 2), true).Value());
  EXPECT_TRUE(platform_->sent.empty());
  EXPECT_EQ(0, platform_->sendManyCalls);
  ASSERT_EQ(travo::Good, stream_->Flush().Value());
  EXPECT_EQ(Repeat({{'a', 2}, {'b', 2}}), platform_->sent);
  EXPECT_EQ(1, platform_->sendManyCalls);
  ASSERT_EQ(travo::Good, stream_->SendChunk(Chunk('c', 2), true).Value());
  ASSERT_EQ(travo::Good, stream_->SendChunk(Chunk('d', 2)).Value());
  EXPECT_EQ(Repeat({{'a', 2}, {'b', 2}, {'c', 2}, {'d', 2}}), platform_->sent);
  EXPECT_EQ(2, platform_->sendManyCalls);
}

}  // namespace

// A connection whose client sends faster than it reads must stop reading, or the server
// keeps all it sends and all it owes: the reading is held while too many messages are
// unsettled or too much waits for the socket, and released with one report once neither
// holds, never before, never twice.
TEST_F(OutgoingStreamTest, ReadingIsHeldWhileTooMuchIsInTheServerAndReleasedOnceWhenNeither)
{
  const uint32_t kDataAvailable = 64;
  for (uint32_t i = 0; i + 1 < travo::OutgoingStream_t::kMostMessagesInFlight; ++i) stream_->HandOn();
  EXPECT_FALSE(stream_->HoldsReading());
  stream_->HandOn();
  EXPECT_TRUE(stream_->HoldsReading());
  EXPECT_EQ(travo::OutgoingStream_t::kMostMessagesInFlight, stream_->MessagesInFlight());
  stream_->Settle();
  EXPECT_EQ(1u, connection_->CountOf(kDataAvailable));
  stream_->Settle(2);
  EXPECT_EQ(1u, connection_->CountOf(kDataAvailable)) << "released twice";
  EXPECT_FALSE(stream_->HoldsReading());

  // Bytes beyond the mark wait behind a chunk the socket could not take.
  connection_->Clear();
  stream_->SetBacklog(4 * travo::OutgoingStream_t::kMostBytesBeforeHolding);
  platform_->sendBudget = 0;
  ASSERT_EQ(travo::Good, stream_->SendChunk(Chunk('a', 16)).Value());
  ASSERT_EQ(travo::Good, stream_->SendChunk(Chunk('b', travo::OutgoingStream_t::kMostBytesBeforeHolding)).Value());
  EXPECT_TRUE(stream_->HoldsReading());
  stream_->Settle(stream_->MessagesInFlight());
  EXPECT_EQ(0u, connection_->CountOf(kDataAvailable)) << "released while the answers still wait";
  platform_->sendBudget = 2 * travo::OutgoingStream_t::kMostBytesBeforeHolding;
  bool pending = true;
  ASSERT_EQ(travo::Good, stream_->Resume(pending).Value());
  EXPECT_FALSE(pending);
  EXPECT_EQ(1u, connection_->CountOf(kDataAvailable));
  EXPECT_FALSE(stream_->HoldsReading());
}

// What was taken up for a socket call that would block still waits for the socket: it
// counts towards holding the reading and towards the backlog, as what waits behind it does.
TEST_F(OutgoingStreamTest, BytesTakenUpForABlockedSocketCallCountAsWaiting)
{
  const uint32_t kChannelSend = 60;
  const uint64_t mark = travo::OutgoingStream_t::kMostBytesBeforeHolding;
  stream_->SetBacklog(mark + 16);
  platform_->sendBudget = 0;
  ASSERT_EQ(travo::Good, stream_->SendChunk(Chunk('a', static_cast<uint32_t>(mark))).Value());
  EXPECT_TRUE(stream_->HoldsReading());
  EXPECT_EQ(0u, connection_->CountOf(kChannelSend));
  ASSERT_EQ(travo::Good, stream_->SendChunk(Chunk('b', 32)).Value());
  EXPECT_EQ(1u, connection_->CountOf(kChannelSend));
  // Once the socket has taken part of it, only the rest counts.
  platform_->sendBudget = mark - 100;
  bool pending = false;
  ASSERT_EQ(travo::Good, stream_->Resume(pending).Value());
  EXPECT_FALSE(stream_->HoldsReading());
}

namespace {

// Stands in for the connection on its own thread: counts what it is told.
class CountingConnection_t : public travo::IActiveObject_t {
public:
  void Run() override {}
  void SetNext(const IntrusivePtr_t<travo::IRunnable_t>& next) override { link_ = next; }
  IntrusivePtr_t<travo::IRunnable_t>& NextLink() override { return link_; }
  void Post(travo::IActiveObject_t*, travo::ScopedPtr_t<travo::ActorEvent_t>& event) override { Post(event); }
  void Post(travo::ScopedPtr_t<travo::ActorEvent_t>& event) override
  {
    event.reset();
    told.fetch_add(1);
  }
  void Terminate() override {}
  std::atomic<uint32_t> told{0};

private:
  IntrusivePtr_t<travo::IRunnable_t> link_;
};

// Only a hang guard: a release that is lost leaves the connection waiting for good.
constexpr std::chrono::seconds kHangGuard(30);

}  // namespace

// The channel settles without the mutex while the connection marks its hold under it on
// another thread: however they interleave, a connection that holds is told exactly once,
// and only after it held. The channel settles each message some time after it is handed
// on, so the count keeps crossing the bound in both directions.
TEST(OutgoingStreamPacingTest, AHoldRacingTheSettlesIsReleasedOnceAndNeverLost)
{
  IntrusivePtr_t<FakePlatformConnection_t> platform = Make<FakePlatformConnection_t>();
  IntrusivePtr_t<CountingConnection_t> connection = Make<CountingConnection_t>();
  IntrusivePtr_t<travo::OutgoingStream_t> stream = travo_test::MakeStream(platform.get(), connection.get(), 1000);
  constexpr uint32_t kMessages = 20000;
  std::atomic<uint32_t> handedOn{0};
  std::thread channel([&] {
    for (uint32_t settled = 0; settled < kMessages;) {
      if (settled < handedOn.load()) {
        stream->Settle();
        ++settled;
      } else {
        std::this_thread::yield();
      }
    }
  });
  uint32_t holds = 0;
  bool lost = false;
  for (uint32_t i = 0; i < kMessages && !lost; ++i) {
    const uint32_t told = connection->told.load();
    const bool hold = stream->HandOn();
    handedOn.fetch_add(1);
    if (!hold) {
      EXPECT_EQ(told, connection->told.load()) << "told without a hold";
      continue;
    }
    ++holds;
    const auto deadline = std::chrono::steady_clock::now() + kHangGuard;
    while (connection->told.load() == told && !lost) {
      lost = std::chrono::steady_clock::now() > deadline;
      std::this_thread::yield();
    }
  }
  if (lost) handedOn.store(kMessages);  // lets the channel finish
  channel.join();
  EXPECT_FALSE(lost) << "a hold was never released";
  EXPECT_EQ(holds, connection->told.load());
  EXPECT_EQ(0u, stream->MessagesInFlight());
  stream->Close();
}
