#include "load_client/connection.h"

#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

// Setting up and closing down: TCP, Hello, the unsecured channel and the anonymous session.

namespace travo {
namespace load_client {

bool IsConnectedToItself(int fd)
{
  sockaddr_storage local{};
  sockaddr_storage peer{};
  socklen_t localSize = sizeof local;
  socklen_t peerSize = sizeof peer;
  if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localSize) != 0 ||
      ::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerSize) != 0) {
    return false;
  }
  return localSize == peerSize && std::memcmp(&local, &peer, localSize) == 0;
}

void Reset(int fd)
{
  linger abort{1, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
  ::close(fd);
}

namespace {

constexpr const char* kPolicyNone = "http://opcfoundation.org/UA/SecurityPolicy#None";
constexpr uint32_t kMessageSecurityModeNone = 1;
constexpr uint32_t kUserTokenAnonymous = 0;
constexpr uint32_t kRequestedLifetimeMs = 3600000;
constexpr double kRequestedSessionTimeoutMs = 30000.0;
constexpr uint32_t kCloseTimeoutMs = 2000;
// The example server names each user token policy by its bit in the endpoint's token mask,
// and anonymous is bit 1; used only when the endpoints offer no anonymous policy to copy.
constexpr const char* kFallbackAnonymousPolicyId = "1";

}  // namespace

bool Connection_t::Open(const Target_t& target, const std::string& sessionName, std::string& error)
{
  target_ = target;
  inbox_.assign(2 * kReceiveBufferSize, 0);
  if (target_.service == kServiceEcho) {
    if (!Connect(error)) return false;
    BuildRequestTemplate();
    return true;
  }
  std::string policyId;
  if (!Connect(error) || !Hello(error) || !OpenChannel(error) || !CreateSession(sessionName, policyId, error) ||
      !ActivateSession(policyId, error)) {
    std::string ignored;
    Close(ignored);
    return false;
  }
  BuildRequestTemplate();
  if (requestTemplate_.size() > serverReceiveBuffer_) {
    error = "a request of " + std::to_string(requestTemplate_.size()) + " bytes exceeds the server's buffer of " +
            std::to_string(serverReceiveBuffer_);
    std::string ignored;
    Close(ignored);
    return false;
  }
  sound_ = true;
  return true;
}

bool Connection_t::Probe(const Target_t& target, std::string& error)
{
  target_ = target;
  inbox_.assign(2 * kReceiveBufferSize, 0);
  bool acknowledged = Connect(error) && Hello(error);
  std::string ignored;
  Close(ignored);
  return acknowledged;
}

bool Connection_t::Connect(std::string& error)
{
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  std::string port = std::to_string(target_.port);
  int rc = ::getaddrinfo(target_.host.c_str(), port.c_str(), &hints, &found);
  if (rc != 0) {
    error = std::string("cannot resolve ") + target_.host + ": " + ::gai_strerror(rc);
    return false;
  }
  for (addrinfo* a = found; a != nullptr; a = a->ai_next) {
    int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) continue;
    if (::connect(fd, a->ai_addr, a->ai_addrlen) == 0) {
      if (!IsConnectedToItself(fd)) {
        fd_ = fd;
        break;
      }
      error = "connect: nothing listens (the connection reached itself)";
      Reset(fd);
      continue;
    }
    error = std::string("connect: ") + std::strerror(errno);
    ::close(fd);
  }
  ::freeaddrinfo(found);
  if (fd_ < 0) {
    if (error.empty()) error = "no address to connect to";
    return false;
  }
  int one = 1;
  ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  // A server that stops reading must not hold a sender past the timeout.
  timeval limit{static_cast<time_t>(target_.timeoutMs / 1000), static_cast<suseconds_t>(target_.timeoutMs % 1000 * 1000)};
  ::setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
  return true;
}

bool Connection_t::Hello(std::string& error)
{
  Writer_t out;
  out.BeginChunk("HEL");
  out.U32(0);  // protocol version
  out.U32(kReceiveBufferSize);
  out.U32(kReceiveBufferSize);
  out.U32(kMaxMessageSize);
  out.U32(0);  // any chunk count
  out.Text(target_.endpointUrl);
  out.FinishChunk();
  if (!SendAll(out.Bytes().data(), out.Size(), error)) return false;
  Message_t m;
  if (!NextMessage(target_.timeoutMs, m, error)) return false;
  if (std::memcmp(m.type, "ERR", 3) == 0) {
    error = "Hello refused: " + ErrText(m.body, m.size);
    return false;
  }
  if (std::memcmp(m.type, "ACKF", 4) != 0) {
    error = "Hello answered with " + std::string(m.type, 4);
    return false;
  }
  Reader_t in(m.body, m.size);
  uint32_t version = 0;
  if (!in.U32(version) || !in.U32(serverReceiveBuffer_)) {
    error = "short ACK";
    return false;
  }
  return true;
}

bool Connection_t::OpenChannel(std::string& error)
{
  Writer_t out;
  out.BeginChunk("OPN");
  out.U32(0);  // no channel yet
  out.Text(kPolicyNone);
  out.NullText();  // sender certificate
  out.NullText();  // receiver thumbprint
  out.U32(sequence_++);
  uint32_t requestId = requestId_++;
  out.U32(requestId);
  out.NumericNodeId(kOpenSecureChannelRequestId);
  WriteRequestHeader(out, authenticationToken_, requestId, target_.timeoutMs);
  out.U32(0);  // client protocol version
  out.U32(0);  // issue
  out.U32(kMessageSecurityModeNone);
  out.NullText();  // client nonce
  out.U32(kRequestedLifetimeMs);
  out.FinishChunk();
  if (!SendAll(out.Bytes().data(), out.Size(), error)) return false;

  Message_t m;
  if (!NextMessage(target_.timeoutMs, m, error)) return false;
  if (std::memcmp(m.type, "ERR", 3) == 0) {
    error = "OpenSecureChannel refused: " + ErrText(m.body, m.size);
    return false;
  }
  if (std::memcmp(m.type, "OPNF", 4) != 0) {
    error = "OpenSecureChannel answered with " + std::string(m.type, 4);
    return false;
  }
  Reader_t in(m.body, m.size);
  uint32_t channel = 0;
  uint32_t answeredId = 0;
  uint32_t encodingId = 0;
  uint32_t protocolVersion = 0;
  int64_t createdAt = 0;
  uint32_t lifetime = 0;
  bool numeric = false;
  ResponseHeader_t header;
  in.U32(channel);
  in.SkipText();
  in.SkipText();
  in.SkipText();
  in.U32(serverSequence_);
  in.U32(answeredId);
  if (!in.Ok() || !ReadServiceBody(in, encodingId, numeric, header)) {
    error = "malformed OpenSecureChannel response";
    return false;
  }
  if (!numeric || encodingId != kOpenSecureChannelResponseId || header.serviceResult != 0) {
    error = "OpenSecureChannel failed: encoding id " + std::to_string(encodingId) + ", result " +
            StatusText(header.serviceResult);
    return false;
  }
  if (!in.U32(protocolVersion) || !in.U32(channelId_) || !in.U32(tokenId_) || !in.I64(createdAt) ||
      !in.U32(lifetime) || !in.SkipText()) {
    error = "malformed security token";
    return false;
  }
  if (answeredId != requestId || channel != channelId_) {
    error = "OpenSecureChannel response for request " + std::to_string(answeredId) + " on channel " +
            std::to_string(channel);
    return false;
  }
  return true;
}

bool Connection_t::CreateSession(const std::string& sessionName, std::string& policyId, std::string& error)
{
  Writer_t out;
  BeginMessage(out, "MSG", kCreateSessionRequestId);
  WriteRequestHeader(out, authenticationToken_, requestId_ - 1, target_.timeoutMs);
  out.Text("urn:travo:bench:load-client");  // application uri
  out.Text("urn:travo:bench");              // product uri
  out.U8(0x02);                             // application name: text only
  out.Text("travo load client");
  out.I32(1);  // client
  out.NullText();
  out.NullText();
  out.I32(-1);     // discovery urls
  out.NullText();  // server uri
  out.Text(target_.endpointUrl);
  out.Text(sessionName);
  out.NullText();  // client nonce
  out.NullText();  // client certificate
  out.F64(kRequestedSessionTimeoutMs);
  out.U32(0);  // any response size
  out.FinishChunk();

  std::vector<uint8_t> answer;
  if (!Call(out, kCreateSessionResponseId, answer, error)) return false;
  Reader_t in(answer.data(), answer.size());
  uint32_t encodingId = 0;
  bool numeric = false;
  ResponseHeader_t header;
  ReadServiceBody(in, encodingId, numeric, header);
  in.SkipNodeId();  // session id
  // The token goes back byte for byte in every request header, whatever its form.
  size_t tokenStart = in.Position();
  if (!in.SkipNodeId()) {
    error = "malformed CreateSession response";
    return false;
  }
  authenticationToken_.assign(answer.data() + tokenStart, answer.data() + in.Position());

  // The anonymous policy of the unsecured endpoint, as the server names it.
  double timeout = 0;
  int32_t endpoints = 0;
  in.F64(timeout);
  in.SkipText();  // server nonce
  in.SkipText();  // server certificate
  in.Count(endpoints);
  for (int32_t e = 0; e < endpoints && in.Ok() && policyId.empty(); ++e) {
    int32_t discoveryUrls = 0;
    int32_t mode = 0;
    int32_t tokens = 0;
    int32_t type = 0;
    std::string securityPolicy;
    in.SkipText();  // endpoint url
    in.SkipText();  // application uri
    in.SkipText();  // product uri
    in.SkipLocalizedText();
    in.Skip(4);  // application type
    in.SkipText();
    in.SkipText();
    in.Count(discoveryUrls);
    for (int32_t i = 0; i < discoveryUrls && in.Ok(); ++i) in.SkipText();
    in.SkipText();  // server certificate
    in.I32(mode);
    in.Text(securityPolicy);
    in.Count(tokens);
    for (int32_t t = 0; t < tokens && in.Ok(); ++t) {
      std::string id;
      in.Text(id);
      in.I32(type);
      in.SkipText();
      in.SkipText();
      in.SkipText();
      bool offersAnonymous = static_cast<uint32_t>(type) == kUserTokenAnonymous &&
                             static_cast<uint32_t>(mode) == kMessageSecurityModeNone && securityPolicy == kPolicyNone;
      if (in.Ok() && offersAnonymous && policyId.empty()) policyId = id;
    }
    in.SkipText();  // transport profile
    in.Skip(1);     // security level
  }
  if (policyId.empty()) policyId = kFallbackAnonymousPolicyId;
  return true;
}

bool Connection_t::ActivateSession(const std::string& policyId, std::string& error)
{
  Writer_t out;
  BeginMessage(out, "MSG", kActivateSessionRequestId);
  WriteRequestHeader(out, authenticationToken_, requestId_ - 1, target_.timeoutMs);
  out.NullText();  // client signature algorithm
  out.NullText();  // and signature
  out.I32(-1);     // software certificates
  out.I32(0);      // locales
  out.NumericNodeId(kAnonymousIdentityTokenId);
  out.U8(1);  // body as bytes
  out.I32(static_cast<int32_t>(4 + policyId.size()));
  out.Text(policyId);
  out.NullText();  // user token signature algorithm
  out.NullText();  // and signature
  out.FinishChunk();
  std::vector<uint8_t> answer;
  return Call(out, kActivateSessionResponseId, answer, error);
}

void Connection_t::BuildRequestTemplate()
{
  static const uint32_t kRequestIds[] = {kReadRequestId, kReadRequestId, kBrowseRequestId, kCallRequestId,
                                         kReadRequestId};
  Writer_t out;
  out.BeginChunk("MSG");
  out.U32(channelId_);
  out.U32(tokenId_);
  out.U32(0);  // sequence number, patched per request
  out.U32(0);  // request id, patched per request
  out.NumericNodeId(kRequestIds[target_.service]);
  out.Raw(authenticationToken_);
  out.I64(0);  // timestamp, patched per request
  requestHandleOffset_ = out.Size();
  out.U32(0);  // request handle, patched per request
  out.U32(0);
  out.NullText();
  out.U32(target_.timeoutMs);
  out.NumericNodeId(0);
  out.U8(0);
  switch (target_.service) {
    case kServiceRead:
    case kServiceReadThree:
    case kServiceEcho: {
      const int32_t nodes = target_.service == kServiceReadThree ? 3 : 1;
      out.F64(0.0);  // max age: always the current value
      out.I32(3);    // no timestamps
      out.I32(nodes);
      for (int32_t i = 0; i < nodes; ++i) {
        out.Raw(target_.nodeId);
        out.U32(kValueAttribute);
        out.NullText();  // index range
        out.U16(0);      // data encoding
        out.NullText();
      }
      break;
    }
    case kServiceBrowse:
      out.NumericNodeId(0);  // no view
      out.I64(0);
      out.U32(0);
      out.U32(0);  // no limit of references
      out.I32(1);
      out.Raw(target_.browseNodeId);
      out.I32(0);             // forward
      out.NumericNodeId(33);  // hierarchical references
      out.U8(1);              // and their subtypes
      out.U32(0);             // every node class
      out.U32(63);            // every field of the references
      break;
    case kServiceCall:
      out.I32(1);
      out.Raw(target_.objectId);
      out.Raw(target_.methodId);
      out.I32(2);
      for (uint32_t value : {20u, 22u}) {
        out.U8(7);  // UInt32
        out.U32(value);
      }
      break;
  }
  out.FinishChunk();
  requestTemplate_ = out.Bytes();
}

bool Connection_t::Call(Writer_t& request, uint32_t expectedResponseId, std::vector<uint8_t>& answer,
                        std::string& error)
{
  uint32_t requestId = requestId_ - 1;
  if (!SendAll(request.Bytes().data(), request.Size(), error)) return false;
  Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(target_.timeoutMs);
  for (;;) {
    int64_t left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    Message_t m;
    if (left <= 0) {
      error = "no answer to request " + std::to_string(requestId) + " in time";
      return false;
    }
    if (!NextMessage(static_cast<uint32_t>(left), m, error)) return false;
    if (std::memcmp(m.type, "ERR", 3) == 0) {
      error = ErrText(m.body, m.size);
      return false;
    }
    Reader_t in(m.body, m.size);
    uint32_t channel = 0, token = 0, sequence = 0, answeredId = 0;
    if (!in.U32(channel) || !in.U32(token) || !in.U32(sequence) || !in.U32(answeredId)) {
      error = "short message";
      return false;
    }
    if (std::memcmp(m.type, "MSGF", 4) != 0 || answeredId != requestId) continue;  // a late Read answer
    serverSequence_ = sequence;
    answer.assign(in.Here(), in.Here() + in.Remaining());
    break;
  }
  Reader_t in(answer.data(), answer.size());
  uint32_t encodingId = 0;
  bool numeric = false;
  ResponseHeader_t header;
  if (!ReadServiceBody(in, encodingId, numeric, header)) {
    error = "malformed response";
    return false;
  }
  if (!numeric || encodingId != expectedResponseId || header.serviceResult != 0) {
    error = "expected response " + std::to_string(expectedResponseId) + ", got encoding id " +
            std::to_string(encodingId) + " with result " + StatusText(header.serviceResult);
    return false;
  }
  return true;
}

bool Connection_t::Close(std::string& error)
{
  if (fd_ < 0) return true;
  bool orderly = !sound_;
  if (sound_) {
    Writer_t out;
    BeginMessage(out, "MSG", kCloseSessionRequestId);
    WriteRequestHeader(out, authenticationToken_, requestId_ - 1, kCloseTimeoutMs);
    out.U8(1);  // delete subscriptions
    out.FinishChunk();
    std::vector<uint8_t> answer;
    uint32_t saved = target_.timeoutMs;
    target_.timeoutMs = kCloseTimeoutMs;
    bool closed = Call(out, kCloseSessionResponseId, answer, error);
    target_.timeoutMs = saved;
    if (closed) {
      BeginMessage(out, "CLO", kCloseSecureChannelRequestId);
      WriteRequestHeader(out, authenticationToken_, requestId_ - 1, kCloseTimeoutMs);
      out.FinishChunk();
      orderly = SendAll(out.Bytes().data(), out.Size(), error);
    } else {
      error = "CloseSession: " + error;
    }
    sound_ = false;
  }
  ::shutdown(fd_, SHUT_RDWR);
  ::close(fd_);
  fd_ = -1;
  return orderly;
}

}  // namespace load_client
}  // namespace travo
