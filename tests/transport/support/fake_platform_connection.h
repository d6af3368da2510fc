#ifndef TRAVO_TESTS_TRANSPORT_SUPPORT_FAKE_PLATFORM_CONNECTION_H
#define TRAVO_TESTS_TRANSPORT_SUPPORT_FAKE_PLATFORM_CONNECTION_H

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "encoding/i_buffer.h"
#include "platform/i_tcp_connection_platform.h"
#include "platform/tcp_connection_platform.h"
#include "runtime/safe_ref_count.h"
#include "runtime/intrusive_ptr.h"

namespace travo_test {

typedef std::vector<uint8_t> Bytes_t;

// A platform connection that the test drives: it feeds the bytes the peer sent, lets
// the socket take only so many bytes, fails on demand and reports readiness only when
// the connection asked for it, as the network loop does.
class FakePlatformConnection_t : public travo::ITcpConnectionPlatform_t {
public:
  // The peer's address, as the network loop would have it.
  travo::IntrusivePtr_t<travo::IPEndpoint_t> GetRemoteEndpoint() override
  {
    travo::IntrusivePtr_t<travo::TcpConnectionPlatform_t::PeerEndpoint_t> endpoint(
        new travo::SafeRefCount_t<travo::TcpConnectionPlatform_t::PeerEndpoint_t>(), true);
    endpoint->SetAddressValue(address);
    return travo::IntrusivePtr_t<travo::IPEndpoint_t>(endpoint.get());
  }
  uint32_t address = 0x7F000001;
  void SetConnectionCore(travo::IntrusivePtr_t<travo::ITcpConnectionCore_t> core) override;
  travo::Status_t Close() override;
  travo::Status_t Send(travo::IntrusivePtr_t<travo::IBuffer_t> buffer) override;
  // One Send per buffer, so that a fake that overrides Send shapes both; each call counts.
  travo::Status_t SendMany(travo::IntrusivePtr_t<travo::IBuffer_t>* buffers, uint32_t count,
                           uint32_t& done) override;
  travo::Status_t Receive(travo::IBuffer_t& buffer) override;
  void RequestDataAvailableNotification() override
  {
    dataWanted = true;
    ++dataRequests;
  }
  void RequestNetworkReadyNotification() override
  {
    writeWatched = true;
    ++networkReadyRequests;
  }

  // The peer sends these bytes; the connection hears of them if it asked to.
  void Feed(const Bytes_t& bytes);
  // What the network loop does on a readable socket: one report per arming.
  bool ReportReadable();
  // What the network loop does on a writable socket that was watched.
  bool ReportWritable();
  // The peer's socket failed (the loop's error report).
  travo::Status_t ReportError(travo::Status_t status);

  // The platform lets go of the core side after it closed the socket itself.
  void ClearCore() { core_.reset(); }
  bool HasCore() const { return core_.is_set(); }
  travo::ITcpConnectionCore_t* Core() const { return core_.get(); }
  // The bytes the connection sent, and what is left of them to look at.
  Bytes_t sent;
  std::deque<uint8_t> inbound;
  // How many more bytes the socket takes before it would block.
  uint64_t sendBudget = UINT64_MAX;
  // At most this many bytes per Receive call.
  uint32_t receiveChunk = UINT32_MAX;
  // Answered by every Send / Receive while not Good.
  uint32_t sendFailure = travo::Good;
  uint32_t receiveFailure = travo::Good;
  bool dataWanted = false;
  bool writeWatched = false;
  int dataRequests = 0;
  int networkReadyRequests = 0;
  int closes = 0;
  int setCoreCalls = 0;
  int receives = 0;
  int sendManyCalls = 0;
  // Runs inside every Close.
  std::function<void()> onClose;

private:
  travo::IntrusivePtr_t<travo::ITcpConnectionCore_t> core_;
};

}  // namespace travo_test

#endif
