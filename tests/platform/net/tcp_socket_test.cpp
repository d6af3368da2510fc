/*
 * Checks the platform layer's non-blocking TCP calls over real loopback connections. Some tests
 * open a listener on port 0 themselves; the others let ConnectedPair_t supply a client and a
 * server end, drive the client with plain system calls and helpers, and put the server end through
 * the functions under test. Since the server end does not block, a test that expects data, an end
 * or a reset repeats its question with WaitUntil until the kernel has delivered it. A test that
 * closes pair.client itself also sets it to -1, so that the pair no longer holds a dead
 * descriptor.
 */
#include "platform/tcp_socket.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/platform/net/net_test_support.h"
#include "tests/support/trace_recorder.h"

namespace {

using travo::kInvalidSocket;
using travo::SocketResult_t;
using travo_test::ConnectedPair_t;

TEST(TcpSocketTest, ListenerTracesEachStepAndTakesClientsOnAPortOfItsOwn)
{
  // The recorder has to exist before the listener is created, because the lines compared below are
  // traced during that call.
  travo_test::TraceRecorder_t recorder;
  travo::SocketHandle_t listener = travo::SocketCreateListener(0);
  ASSERT_NE(listener, kInvalidSocket);
  // Port 0 lets the system pick a free port, so the real number has to be read back from the
  // socket.
  EXPECT_NE(travo::SocketLocalPort(listener), 0u);
  const std::vector<std::string> expected = {"Server-socket() is OK...", "Server-setsockopt() is OK...",
                                             "Server-bind() is OK...", "Server-listen() is OK..."};
  EXPECT_EQ(recorder.Lines(), expected);
  // The network thread must never wait in accept: nobody waits, nothing blocks.
  uint8_t peer[4];
  EXPECT_EQ(travo::SocketAccept(listener, peer), kInvalidSocket);
  travo::SocketClose(listener);
}

TEST(TcpSocketTest, ListenerIsRefusedForAPortInUseOrBeyondSixteenBits)
{
  travo::SocketHandle_t first = travo::SocketCreateListener(0);
  ASSERT_NE(first, kInvalidSocket);
  // The first port is held by the open listener. 65536 would become 0 if cut to sixteen bits and
  // then bind to some free port, and 0xFFFFFFFF would become 65535, so both must be refused before
  // such a cut.
  const uint32_t ports[] = {travo::SocketLocalPort(first), 65536u, 0xFFFFFFFFu};
  for (uint32_t port : ports) {
    SCOPED_TRACE(port);
    travo_test::TraceRecorder_t recorder;
    EXPECT_EQ(travo::SocketCreateListener(port), kInvalidSocket);
    // This has to stop the test, since back() on an empty vector is undefined.
    ASSERT_FALSE(recorder.Lines().empty());
    EXPECT_EQ(recorder.Lines().back(), "Server-bind() error");
  }
  travo::SocketClose(first);
}

TEST(TcpSocketTest, AcceptedSocketIsNonBlockingUndelayedWithThePeerAddressInDottedOrder)
{
  ConnectedPair_t pair;
  ASSERT_TRUE(pair.Open());
  EXPECT_NE(fcntl(pair.server, F_GETFL) & O_NONBLOCK, 0);
  // Close-on-exec is a descriptor flag, read with F_GETFD; O_NONBLOCK above is a file status flag,
  // read with F_GETFL.
  EXPECT_NE(fcntl(pair.server, F_GETFD) & FD_CLOEXEC, 0);
  // Responses go out whole at once, not held for the peer's delayed acknowledgement.
  int noDelay = 0;
  socklen_t length = sizeof(noDelay);
  ASSERT_EQ(getsockopt(pair.server, IPPROTO_TCP, TCP_NODELAY, &noDelay, &length), 0);
  EXPECT_NE(noDelay, 0);
  const uint8_t loopback[4] = {127, 0, 0, 1};
  EXPECT_EQ(std::vector<uint8_t>(pair.peer, pair.peer + 4), std::vector<uint8_t>(loopback, loopback + 4));
}

TEST(TcpSocketTest, ReceiveTellsNothingYetFromDataFromTheEnd)
{
  ConnectedPair_t pair;
  ASSERT_TRUE(pair.Open());
  uint8_t bytes[16];
  // Starting at 99 shows that the call itself sets the count to 0 when there is nothing to read.
  uint32_t received = 99;
  EXPECT_EQ(travo::SocketReceive(pair.server, bytes, sizeof(bytes), received), SocketResult_t::WouldBlock);
  EXPECT_EQ(received, 0u);

  ASSERT_TRUE(travo_test::SendText(pair.client, "abc"));
  ASSERT_TRUE(travo_test::WaitUntil([&] {
    return travo::SocketReceive(pair.server, bytes, sizeof(bytes), received) != SocketResult_t::WouldBlock;
  }));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), received), "abc");

  // A read of nothing must not look like the peer closing.
  EXPECT_EQ(travo::SocketReceive(pair.server, bytes, 0, received), SocketResult_t::Done);

  // "abc" has been read by now, so the first answer other than WouldBlock has to be the end.
  close(pair.client);
  pair.client = -1;
  SocketResult_t result = SocketResult_t::WouldBlock;
  ASSERT_TRUE(travo_test::WaitUntil([&] {
    result = travo::SocketReceive(pair.server, bytes, sizeof(bytes), received);
    return result != SocketResult_t::WouldBlock;
  }));
  EXPECT_EQ(result, SocketResult_t::Closed);
}

// A closing socket that is not yet read ends early only on this answer: an end taken for
// one while bytes wait would have the close reset the peer, and a peek that took bytes
// would lose them.
TEST(TcpSocketTest, HasEndedOnlyWhenNothingIsLeftToReadAndTakesNothing)
{
  enum class End_t { None, Close, Reset };
  struct Case {
    const char* name;
    const char* sent;
    End_t end;
    bool ended;
  };
  // The third and fourth rows differ just in the unread bytes: with "abc" waiting the answer is
  // false although the peer has closed, without them it is true.
  const Case kCases[] = {
      {"nothing yet", "", End_t::None, false},
      {"bytes unread", "abc", End_t::None, false},
      {"bytes, then the end", "abc", End_t::Close, false},
      {"the end alone", "", End_t::Close, true},
      {"a reset", "", End_t::Reset, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ConnectedPair_t pair;
    ASSERT_TRUE(pair.Open());
    const std::string sent(c.sent);
    if (!sent.empty()) {
      ASSERT_TRUE(travo_test::SendText(pair.client, sent));
    }
    if (c.end == End_t::Close) close(pair.client);
    if (c.end == End_t::Reset) travo_test::ResetAndClose(pair.client);
    if (c.end != End_t::None) pair.client = -1;
    // The first row has nothing to wait for, so poll would not become ready. For the others poll
    // reports readiness without taking bytes.
    if (!sent.empty() || c.end != End_t::None) {
      pollfd ready = {pair.server, POLLIN, 0};
      ASSERT_TRUE(travo_test::WaitUntil([&] { return poll(&ready, 1, 0) == 1; }));
    }
    EXPECT_EQ(travo::SocketHasEnded(pair.server), c.ended);
    if (sent.empty()) continue;
    uint8_t bytes[16];
    uint32_t received = 0;
    // Reading the whole text back proves that SocketHasEnded consumed nothing.
    ASSERT_EQ(travo::SocketReceive(pair.server, bytes, sizeof(bytes), received), SocketResult_t::Done);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), received), sent);
  }
}

TEST(TcpSocketTest, SendingToAResetPeerIsClosedAndRaisesNoSignal)
{
  // With SIGPIPE at its default the process would end here instead of failing.
  struct sigaction previous;
  struct sigaction standard;
  std::memset(&standard, 0, sizeof(standard));
  standard.sa_handler = SIG_DFL;
  sigaction(SIGPIPE, &standard, &previous);

  ConnectedPair_t pair;
  ASSERT_TRUE(pair.Open());
  travo_test::ResetAndClose(pair.client);
  pair.client = -1;
  const uint8_t bytes[64] = {};
  SocketResult_t result = SocketResult_t::Done;
  // The first sends may still succeed, because the reset takes a moment to arrive, so sending goes
  // on until the answer is Closed.
  ASSERT_TRUE(travo_test::WaitUntil([&] {
    uint32_t sent = 0;
    result = travo::SocketSend(pair.server, bytes, sizeof(bytes), sent);
    return result == SocketResult_t::Closed;
  }));
  sigaction(SIGPIPE, &previous, nullptr);
}

TEST(TcpSocketTest, SendIntoAFullSocketWouldBlock)
{
  ConnectedPair_t pair;
  ASSERT_TRUE(pair.Open());
  std::vector<uint8_t> block(65536, 0x5A);
  SocketResult_t result = SocketResult_t::Done;
  // Sixty-four bits, because the loop's limit of 100000 blocks of 65536 bytes is 6553600000, more
  // than 32 bits hold. Reaching that limit leaves the result at Done and fails the test.
  uint64_t total = 0;
  // The peer reads nothing, so the kernel's buffers fill within a few megabytes.
  for (int i = 0; i < 100000 && result == SocketResult_t::Done; ++i) {
    uint32_t sent = 0;
    result = travo::SocketSend(pair.server, block.data(), static_cast<uint32_t>(block.size()), sent);
    total += sent;
  }
  EXPECT_EQ(result, SocketResult_t::WouldBlock);
  EXPECT_GT(total, 0u);
}

}  // namespace
