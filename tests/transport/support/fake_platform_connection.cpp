/*
 * Plays the socket side of a connection without a network. Send moves bytes from the caller's
 * buffer to sent within sendBudget, Receive moves bytes from inbound to the caller's buffer, and
 * the Report functions reach the core only while one is attached. Readiness is one-shot: the
 * report that uses a flag also clears it.
 */
#include "tests/transport/support/fake_platform_connection.h"

#include <algorithm>

namespace travo_test {

using travo::Status_t;

void FakePlatformConnection_t::SetConnectionCore(travo::IntrusivePtr_t<travo::ITcpConnectionCore_t> core)
{
  ++setCoreCalls;
  // The first core stays; later calls only count until Close or ClearCore empties core_.
  if (!core_.is_set()) core_ = core;
}

Status_t FakePlatformConnection_t::Close()
{
  ++closes;
  // Dropped before onClose runs, so HasCore() is already false inside the callback.
  core_.reset();
  if (onClose) onClose();
  return Status_t();
}

Status_t FakePlatformConnection_t::Send(travo::IntrusivePtr_t<travo::IBuffer_t> buffer)
{
  if (!buffer.is_set() || buffer->UnreadCount() == 0) return Status_t(travo::GoodCallAgain);
  if (sendFailure != travo::Good) return Status_t(sendFailure);
  uint32_t count = buffer->UnreadCount();
  // With 10 unread bytes and a budget of 4, 4 go to sent and the 6 left give BadWouldBlock.
  if (sendBudget < count) count = static_cast<uint32_t>(sendBudget);
  if (count > 0) {
    std::vector<uint8_t> bytes(count);
    buffer->Read(bytes.data(), count, true);
    sent.insert(sent.end(), bytes.begin(), bytes.end());
    sendBudget -= count;
  }
  if (buffer->UnreadCount() > 0) return Status_t(travo::BadWouldBlock);
  return Status_t(travo::GoodCallAgain);
}

Status_t FakePlatformConnection_t::SendMany(travo::IntrusivePtr_t<travo::IBuffer_t>* buffers, uint32_t count,
                                           uint32_t& done)
{
  ++sendManyCalls;
  // On an early return, done is the index of the buffer that stopped the loop.
  for (done = 0; done < count; ++done) {
    Status_t status = Send(buffers[done]);
    if (status != travo::GoodCallAgain) return status;
  }
  return Status_t(travo::GoodCallAgain);
}

Status_t FakePlatformConnection_t::Receive(travo::IBuffer_t& buffer)
{
  ++receives;
  if (receiveFailure != travo::Good) return Status_t(receiveFailure);
  uint32_t count = std::min<uint64_t>(inbound.size(), buffer.SpaceRemaining());
  count = std::min(count, receiveChunk);
  if (count == 0) {
    dataWanted = true;
    return Status_t();
  }
  uint8_t* to = buffer.WriteAddress();
  for (uint32_t i = 0; i < count; ++i) {
    to[i] = inbound.front();
    inbound.pop_front();
  }
  buffer.IncrementWriteIndex(count);
  return buffer.SpaceRemaining() == 0 ? Status_t(travo::GoodCallAgain) : Status_t();
}

void FakePlatformConnection_t::Feed(const Bytes_t& bytes) { inbound.insert(inbound.end(), bytes.begin(), bytes.end()); }

bool FakePlatformConnection_t::ReportReadable()
{
  if (!core_.is_set() || !dataWanted) return false;
  // Cleared first, so that a new request made inside DataAvailable survives.
  dataWanted = false;
  core_->DataAvailable();
  return true;
}

bool FakePlatformConnection_t::ReportWritable()
{
  if (!core_.is_set() || !writeWatched) return false;
  writeWatched = false;
  core_->NetworkReady();
  return true;
}

Status_t FakePlatformConnection_t::ReportError(Status_t status)
{
  if (!core_.is_set()) return Status_t(travo::BadInvalidState);
  return core_->Error(status);
}

}  // namespace travo_test
