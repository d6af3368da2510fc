#include "load_client/connection.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>

// The load itself: Reads kept in flight, their answers checked and timed.

namespace travo {
namespace load_client {

namespace {

int64_t MicrosecondsBetween(Clock::time_point from, Clock::time_point to)
{
  return std::chrono::duration_cast<std::chrono::microseconds>(to - from).count();
}

}  // namespace

const char* FailureName(uint32_t kind)
{
  static const char* const kNames[kFailureKinds] = {"message-type", "header",       "malformed",    "encoding-id",
                                                   "service-result", "handle",     "result-count", "result-status",
                                                   "unknown-request", "closed",    "stall"};
  return kind < kFailureKinds ? kNames[kind] : "?";
}

void RunResult_t::Fail(uint32_t kind, const std::string& detail)
{
  if (kind < kFailureKinds) ++failures[kind];
  if (firstError.empty()) firstError = std::string(FailureName(kind)) + ": " + detail;
}

Connection_t::~Connection_t()
{
  if (fd_ >= 0) ::close(fd_);
}

void Connection_t::BeginMessage(Writer_t& out, const char* type, uint32_t encodingId)
{
  out.BeginChunk(type);
  out.U32(channelId_);
  out.U32(tokenId_);
  out.U32(sequence_++);
  out.U32(requestId_++);
  out.NumericNodeId(encodingId);
}

bool Connection_t::SendAll(const uint8_t* data, size_t size, std::string& error)
{
  while (size > 0) {
    ssize_t n = ::send(fd_, data, size, MSG_NOSIGNAL);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = std::string("send: ") + std::strerror(errno);
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

bool Connection_t::NextMessage(uint32_t timeoutMs, Message_t& message, std::string& error)
{
  Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    int got = Extract(message);
    if (got > 0) return true;
    if (got < 0) {
      error = "message size out of range";
      return false;
    }
    int64_t left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) {
      error = "timed out waiting for the server";
      return false;
    }
    switch (Fill(static_cast<int>(left))) {
      case kFillData: break;
      case kFillTimeout: break;
      case kFillClosed: error = "the server closed the connection"; return false;
      case kFillError: error = std::string("recv: ") + std::strerror(errno); return false;
    }
  }
}

int Connection_t::Extract(Message_t& message)
{
  size_t have = end_ - begin_;
  if (have < kHeaderSize) return 0;
  const uint8_t* p = inbox_.data() + begin_;
  Reader_t sizeField(p + 4, 4);
  uint32_t size = 0;
  sizeField.U32(size);
  if (size < kHeaderSize || size > kMaxMessageSize) return -1;
  if (have < size) {
    // Room for the whole message before the next receive.
    if (inbox_.size() < size) inbox_.resize(size);
    return 0;
  }
  std::memcpy(message.type, p, 4);
  message.body = p + kHeaderSize;
  message.size = size - kHeaderSize;
  begin_ += size;
  return 1;
}

Connection_t::Fill_t Connection_t::Fill(int timeoutMs)
{
  if (begin_ == end_) {
    begin_ = end_ = 0;
  } else if (begin_ > 0 && inbox_.size() - end_ < kReceiveBufferSize) {
    std::memmove(inbox_.data(), inbox_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  if (inbox_.size() - end_ < kReceiveBufferSize) inbox_.resize(end_ + kReceiveBufferSize);
  pollfd p{fd_, POLLIN, 0};
  int ready = ::poll(&p, 1, timeoutMs);
  if (ready < 0) return errno == EINTR ? kFillTimeout : kFillError;
  if (ready == 0) return kFillTimeout;
  ssize_t n = ::recv(fd_, inbox_.data() + end_, inbox_.size() - end_, 0);
  if (n < 0) return errno == EINTR || errno == EAGAIN ? kFillTimeout : kFillError;
  if (n == 0) return kFillClosed;
  end_ += static_cast<size_t>(n);
  return kFillData;
}

void Connection_t::Run(Clock::time_point start, Clock::time_point end, uint32_t inFlight, uint64_t count,
                       RunResult_t& result)
{
  std::vector<Pending_t> pending;
  pending.reserve(inFlight);
  std::vector<uint8_t> outbox;
  std::string error;
  // With a fixed count the window is the whole run: every answer counts.
  if (count > 0) end = Clock::time_point::max();
  auto queue = [&](uint32_t requests, Clock::time_point now) {
    const uint64_t stamp = static_cast<uint64_t>(CurrentDateTime());
    for (uint32_t i = 0; i < requests; ++i) {
      if (count > 0 && result.sent >= count) return;
      size_t at = outbox.size();
      outbox.insert(outbox.end(), requestTemplate_.begin(), requestTemplate_.end());
      uint32_t requestId = requestId_++;
      uint32_t sequence = sequence_++;
      for (int b = 0; b < 4; ++b) {
        outbox[at + 16 + static_cast<size_t>(b)] = static_cast<uint8_t>(sequence >> (8 * b));
        outbox[at + 20 + static_cast<size_t>(b)] = static_cast<uint8_t>(requestId >> (8 * b));
        outbox[at + requestHandleOffset_ + static_cast<size_t>(b)] = static_cast<uint8_t>(requestId >> (8 * b));
      }
      for (int b = 0; b < 8; ++b) {
        outbox[at + requestHandleOffset_ - 8 + static_cast<size_t>(b)] = static_cast<uint8_t>(stamp >> (8 * b));
      }
      pending.push_back(Pending_t{requestId, requestId, now});
      ++result.sent;
    }
  };

  std::this_thread::sleep_until(start);
  queue(inFlight, Clock::now());
  if (!SendAll(outbox.data(), outbox.size(), error)) {
    result.Fail(kFailClosed, error);
    sound_ = false;
    return;
  }
  outbox.clear();
  Clock::time_point lastAnswer = Clock::now();
  while (!pending.empty()) {
    Clock::time_point now = Clock::now();
    int64_t silentMs = std::chrono::duration_cast<std::chrono::milliseconds>(now - lastAnswer).count();
    if (silentMs >= static_cast<int64_t>(target_.timeoutMs)) {
      result.Fail(kFailStall, std::to_string(pending.size()) + " requests unanswered for " +
                                  std::to_string(silentMs) + " ms");
      result.failures[kFailStall] += pending.size() - 1;
      sound_ = false;
      break;
    }
    Fill_t fill = Fill(static_cast<int>(static_cast<int64_t>(target_.timeoutMs) - silentMs));
    if (fill == kFillTimeout) continue;
    if (fill != kFillData) {
      result.Fail(kFailClosed, fill == kFillClosed ? "closed by the server with " + std::to_string(pending.size()) +
                                                         " requests in flight"
                                                   : std::string("recv: ") + std::strerror(errno));
      sound_ = false;
      break;
    }
    now = Clock::now();
    uint32_t refill = 0;
    bool goOn = true;
    Message_t m;
    int got = 0;
    while (goOn && (got = Extract(m)) > 0) {
      goOn = HandleAnswer(m, now, end, pending, result, refill);
    }
    if (got < 0) {
      result.Fail(kFailMalformed, "message size out of range");
      goOn = false;
    }
    if (!goOn) {
      sound_ = false;
      break;
    }
    if (refill > 0) {
      uint32_t silence = static_cast<uint32_t>(std::min<int64_t>(MicrosecondsBetween(lastAnswer, now), UINT32_MAX));
      if (now < end) result.longestSilenceUs = std::max(result.longestSilenceUs, silence);
      lastAnswer = now;
    }
    if (now < end && refill > 0) {
      queue(refill, Clock::now());
      if (outbox.empty()) continue;
      if (!SendAll(outbox.data(), outbox.size(), error)) {
        result.Fail(kFailClosed, error);
        sound_ = false;
        break;
      }
      outbox.clear();
    }
  }
  if (lastAnswer > end) {
    result.drainUs = static_cast<uint32_t>(std::min<int64_t>(MicrosecondsBetween(end, lastAnswer), UINT32_MAX));
  }
}

bool Connection_t::HandleAnswer(const Message_t& m, Clock::time_point now, Clock::time_point end,
                                std::vector<Pending_t>& pending, RunResult_t& result, uint32_t& refill)
{
  if (std::memcmp(m.type, "ERR", 3) == 0) {
    result.Fail(kFailClosed, ErrText(m.body, m.size));
    return false;
  }
  Reader_t in(m.body, m.size);
  uint32_t channel = 0, token = 0, sequence = 0, requestId = 0;
  if (!in.U32(channel) || !in.U32(token) || !in.U32(sequence) || !in.U32(requestId)) {
    result.Fail(kFailMalformed, "short " + std::string(m.type, 4) + " of " + std::to_string(m.size) + " bytes");
    return false;
  }
  auto slot = std::find_if(pending.begin(), pending.end(), [&](const Pending_t& p) { return p.requestId == requestId; });
  if (slot == pending.end()) {
    result.Fail(kFailUnknownRequest, "answer to request " + std::to_string(requestId));
    return true;
  }
  Pending_t request = *slot;
  *slot = pending.back();
  pending.pop_back();
  ++refill;
  if (std::memcmp(m.type, "MSGF", 4) != 0) {
    result.Fail(kFailMessageType, std::string(m.type, 4));
    return true;
  }
  // Each chunk's sequence number follows the one before it on the channel.
  uint32_t expectedSequence = serverSequence_ + 1;
  serverSequence_ = sequence;
  if (channel != channelId_ || token != tokenId_ || sequence != expectedSequence) {
    result.Fail(kFailHeader, "channel " + std::to_string(channel) + " token " + std::to_string(token) +
                                 " sequence " + std::to_string(sequence) + " (expected " +
                                 std::to_string(expectedSequence) + ")");
    return true;
  }
  if (target_.service == kServiceEcho) {
    RecordLatency(request, now, end, result);
    return true;
  }
  uint32_t encodingId = 0;
  bool numeric = false;
  ResponseHeader_t header;
  if (!ReadServiceBody(in, encodingId, numeric, header)) {
    result.Fail(kFailMalformed, "response to request " + std::to_string(requestId));
    return true;
  }
  static const uint32_t kResponseIds[] = {kReadResponseId, kReadResponseId, kBrowseResponseId, kCallResponseId};
  if (!numeric || encodingId != kResponseIds[target_.service]) {
    result.Fail(kFailEncoding, "encoding id " + std::to_string(encodingId) +
                                   (encodingId == kServiceFaultId ? " (ServiceFault " + StatusText(header.serviceResult) + ")"
                                                                  : std::string()));
    return true;
  }
  if (!IsGood(header.serviceResult)) {
    result.Fail(kFailServiceResult, StatusText(header.serviceResult));
    return true;
  }
  if (header.requestHandle != request.handle) {
    result.Fail(kFailHandle, std::to_string(header.requestHandle) + " for " + std::to_string(request.handle));
    return true;
  }
  int32_t count = 0;
  uint32_t status = 0;
  if (!in.Count(count)) {
    result.Fail(kFailMalformed, "results");
    return true;
  }
  const int32_t expectedCount = target_.service == kServiceReadThree ? 3 : 1;
  if (count != expectedCount) {
    result.Fail(kFailResultCount, std::to_string(count));
    return true;
  }
  // The first result's status: a Read's DataValue's, a Browse's or Call's own.
  bool parsed = target_.service == kServiceRead || target_.service == kServiceReadThree ? in.SkipDataValue(0, &status)
                                                                                         : in.U32(status);
  if (!parsed) {
    result.Fail(kFailMalformed, "result");
    return true;
  }
  if (!IsGood(status)) {
    result.Fail(kFailResultStatus, StatusText(status));
    return true;
  }
  RecordLatency(request, now, end, result);
  return true;
}

void Connection_t::RecordLatency(const Pending_t& request, Clock::time_point now, Clock::time_point end,
                                 RunResult_t& result)
{
  int64_t us = MicrosecondsBetween(request.sent, now);
  result.latenciesUs.push_back(static_cast<uint32_t>(std::min<int64_t>(std::max<int64_t>(us, 0), UINT32_MAX)));
  if (now < end) ++result.answeredInWindow;
}

}  // namespace load_client
}  // namespace travo
