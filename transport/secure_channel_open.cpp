// Opening and renewing a secure channel: the asymmetric security header, the first
// message of a channel, the OpenSecureChannel request and its response chunks.
#include <new>

#include "core/server_configuration.h"
#include "encoding/storage_buffer.h"
#include "encoding/ua_binary_codec.h"
#include "platform/random.h"
#include "runtime/safe_ref_count.h"
#include "runtime/scoped_ptr.h"
#include "runtime/trace.h"
#include "services/response_event.h"
#include "transport/channel_assigned_event.h"
#include "transport/channel_send_event.h"
#include "transport/secure_channel.h"
#include "types/request_message.h"
#include "types/secure_channel_messages.h"
#include "types/string.h"

namespace travo {

namespace {

// Longer policy URIs are refused before they are looked up.
constexpr int32_t kMaxPolicyUriLength = 255;
// The sequence header (sequence number and request id) and one byte more are held back
// from the room of every chunk the channel writes.
constexpr uint32_t kHeldBack = 9;

bool IsChunkType(uint8_t letter) { return letter == 'F' || letter == 'C' || letter == 'A'; }

bool IsType(const uint8_t* letters, const char* text)
{
  return letters[0] == uint8_t(text[0]) && letters[1] == uint8_t(text[1]) && letters[2] == uint8_t(text[2]);
}

}  // namespace

Status_t SecureChannel_t::ReadMessageHeader(IBuffer_t& buffer, MessageHeader_t& header)
{
  uint32_t word = 0;
  if (buffer.Read(word).IsBad()) return TRAVO_REPORT("travo::SecureChannel_t::ReadMessageHeader", BadDecodingError);
  header.type[0] = static_cast<uint8_t>(word);
  header.type[1] = static_cast<uint8_t>(word >> 8);
  header.type[2] = static_cast<uint8_t>(word >> 16);
  header.chunkType = static_cast<uint8_t>(word >> 24);
  if (!IsChunkType(header.chunkType) ||
      !(IsType(header.type, "OPN") || IsType(header.type, "CLO") || IsType(header.type, "MSG"))) {
    return TRAVO_REPORT("travo::SecureChannel_t::ReadMessageHeader", BadTcpMessageTypeInvalid);
  }
  if (buffer.Read(header.messageSize).IsBad() || buffer.Read(header.secureChannelId).IsBad()) {
    return TRAVO_REPORT("travo::SecureChannel_t::ReadMessageHeader", BadDecodingError);
  }
  return Status_t();
}

Status_t SecureChannel_t::ProcessFirstMessage(IntrusivePtr_t<IBuffer_t>& buffer)
{
  if (!buffer.is_set()) return TRAVO_REPORT("travo::SecureChannel_t::ProcessFirstMessage", BadUnexpectedError);
  MessageHeader_t header;
  Status_t status = ReadMessageHeader(*buffer, header);
  if (status.IsBad()) return status;
  if (IsType(header.type, "OPN")) return ProcessOpenSecureChannelChunk(buffer, header, false, false);
  // Closing a channel that never opened: the closing trace is all that is said.
  if (IsType(header.type, "CLO")) return GoToClosed();
  return TRAVO_REPORT("travo::SecureChannel_t::ProcessFirstMessage", BadSecurityChecksFailed);
}

// Under security policy None nothing but the request itself says that a new connection
// belongs to the channel's client. So only a whole OpenSecureChannel renew may move the
// channel, and only once it has passed every check; anything else from the new
// connection is refused there alone, and the channel and its connection go on as they
// were.
Status_t SecureChannel_t::HandleReconnect(const IntrusivePtr_t<IActiveObject_t>& connection,
                                          IntrusivePtr_t<IBuffer_t> buffer, const PeerLimits_t& limits,
                                          const IntrusivePtr_t<OutgoingStream_t>& stream)
{
  static const char* const kName = "travo::SecureChannel_t::HandleReconnect";
  if (!connection.is_set() || !buffer.is_set()) return TRAVO_REPORT(kName, BadUnexpectedError);
  buffer->ReadIndex(0);
  MessageHeader_t header;
  Status_t status = ReadMessageHeader(*buffer, header);
  if (status.IsGood() && header.secureChannelId != channelId_) status = TRAVO_REPORT(kName, BadSecureChannelIdInvalid);
  if (status.IsGood() && (!IsType(header.type, "OPN") || header.chunkType != 'F')) {
    status = TRAVO_REPORT(kName, BadTcpMessageTypeInvalid);
  }

  IntrusivePtr_t<IActiveObject_t> previous = connection_;
  IntrusivePtr_t<OutgoingStream_t> previousStream = stream_;
  PeerLimits_t previousLimits = peerLimits_;
  uint32_t previousSequenceNumber = lastReceivedSequenceNumber_;
  uint32_t previousLifetime = revisedLifetime_;
  uint32_t previousStreamNumber = streamNumber_;
  messageAnswerOwed_ = false;
  if (status.IsGood()) {
    connection_ = connection;
    ChangeStream(stream);
    peerLimits_ = limits;
    status = ProcessOpenSecureChannelChunk(buffer, header, true, true);
  }
  if (status.IsBad()) {
    connection_ = previous;
    stream_ = previousStream;
    streamNumber_ = previousStreamNumber;
    peerLimits_ = previousLimits;
    lastReceivedSequenceNumber_ = previousSequenceNumber;
    revisedLifetime_ = previousLifetime;
    ScopedPtr_t<ChannelSendEvent_t> refusal(new (std::nothrow) ChannelSendEvent_t(status));
    if (!refusal.is_set()) return TRAVO_REPORT(kName, BadOutOfMemory);
    SendEvent(connection.get(), refusal);
    return Status_t();
  }
  if (!messageAnswerOwed_) Settle();
  if (timer_.is_set()) timer_->Restart();
  // Before the answer, which waits in the channel's own queue: the client's next message
  // must find the connection already bound to the channel.
  ScopedPtr_t<ChannelAssignedEvent_t> assigned(
      new (std::nothrow) ChannelAssignedEvent_t(IntrusivePtr_t<IActiveObject_t>(this)));
  if (!assigned.is_set()) return TRAVO_REPORT(kName, BadOutOfMemory);
  SendEvent(connection.get(), assigned);
  return Status_t();
}

Status_t SecureChannel_t::ProcessOpenSecureChannelChunk(IntrusivePtr_t<IBuffer_t>& buffer,
                                                        const MessageHeader_t& header, bool renew, bool newConnection)
{
  static const char* const kName = "travo::SecureChannel_t::ProcessOpenSecureChannelChunk";
  if (!buffer.is_set()) return TRAVO_REPORT(kName, BadUnexpectedError);
  UABinaryCodec_t codec;
  String_t policyUri;
  Status_t status = codec.Decode(*buffer, policyUri);
  if (status.IsBad()) return status;
  // Signed: a null URI (-1) passes here and is refused by the lookup.
  if (policyUri.Length() > kMaxPolicyUriLength) return TRAVO_REPORT(kName, BadSecurityPolicyRejected);
  SecurityPolicy_t policy = static_cast<SecurityPolicy_t>(0);
  status = ServerConfiguration_t::GetSecurityPolicyFromUri(policyUri, policy);
  if (status.IsBad()) return status;
  ByteString_t senderCertificate;
  ByteString_t receiverThumbprint;
  status = codec.Decode(*buffer, senderCertificate);
  if (status.IsGood()) status = codec.Decode(*buffer, receiverThumbprint);
  if (status.IsBad()) return status;
  // No certificate can be checked here: every policy that would need one is refused,
  // and under None neither field may carry anything.
  if (policy != SecurityPolicyNone || senderCertificate.Length() > 0 || receiverThumbprint.Length() > 0) {
    return TRAVO_REPORT(kName, BadSecurityChecksFailed);
  }
  if (renew) {
    if (uint32_t(policy) != securityPolicy_) return TRAVO_REPORT(kName, BadSecurityChecksFailed);
  } else {
    peerCertificate_.reset();
    securityMode_ = 0;
    securityPolicy_ = uint32_t(policy);
  }
  uint32_t sequenceNumber = 0;
  uint32_t requestId = 0;
  if (buffer->Read(sequenceNumber).IsBad() || buffer->Read(requestId).IsBad()) {
    return TRAVO_REPORT(kName, BadDecodingError);
  }
  if (renew) {
    // A client whose connection dropped may have lost chunks it had numbered; a number
    // that goes back is still refused.
    bool valid = IsSequenceNumberValid(sequenceNumber) || (newConnection && sequenceNumber > lastReceivedSequenceNumber_);
    if (!valid) return TRAVO_REPORT(kName, BadSequenceNumberInvalid);
  } else {
    nextSequenceNumber_ = 0;
  }
  lastReceivedSequenceNumber_ = sequenceNumber;

  IntrusivePtr_t<IBuffer_t> message;
  status = GatherChunk(pendingOpen_, buffer, header.chunkType, requestId, message);
  if (status.IsBad() || !message.is_set()) return status;
  IntrusivePtr_t<RequestMessage_t> request;
  status = codec.Decode(*message, request);
  // The decoder reported its own failure; running out of memory is not the client's.
  if (status == BadDecodingError || status == BadOutOfMemory) return status;
  if (status.IsBad() || !request.is_set()) return TRAVO_REPORT(kName, BadDecodingError);
  return Open(request, requestId, renew);
}

Status_t SecureChannel_t::Open(const IntrusivePtr_t<RequestMessage_t>& request, uint32_t requestId, bool renew)
{
  static const char* const kName = "travo::SecureChannel_t::Open";
  uint16_t namespaceIndex = 0;
  if (!request.is_set() || request->EncodingId(namespaceIndex) != OpenSecureChannelRequest_t::kEncodingId) {
    return TRAVO_REPORT(kName, BadDecodingError);
  }
  const OpenSecureChannelRequest_t& open = static_cast<const OpenSecureChannelRequest_t&>(*request);
  Trace(0, "Channel (ID %lu) received OpenSecureChannelRequest (StackRequest ID: %lu)",
        static_cast<unsigned long>(channelId_), static_cast<unsigned long>(requestId));
  IntrusivePtr_t<OpenSecureChannelResponse_t> response(new (std::nothrow) SafeRefCount_t<OpenSecureChannelResponse_t>(),
                                                       true);
  if (!response.is_set()) return TRAVO_REPORT(kName, BadOutOfMemory);
  if (!config_.is_set()) return TRAVO_REPORT(kName, BadUnexpectedError);
  response->GetRequestId() = requestId;
  response->GetResponseHeader().GetTimestamp() = ServerConfiguration_t::Now();
  response->GetResponseHeader().GetRequestHandle() = open.GetRequestHeader().RequestHandle();
  response->GetResponseHeader().GetServiceResult() = StatusCode_t(Good);

  // Refused without an answer: the client hears of it from the Error message only.
  int32_t requiredType = renew ? SecurityTokenRequestType_t::Renew : SecurityTokenRequestType_t::Issue;
  if (open.RequestType().Value() != requiredType) return Status_t(BadRequestTypeInvalid);

  uint32_t requested = static_cast<uint32_t>(open.RequestedLifetime().Value());
  uint32_t minimum = config_->GetMinSecureChannelLifetime();
  uint32_t maximum = config_->GetMaxSecureChannelLifetime();
  if (requested < minimum) {
    revisedLifetime_ = minimum;
  } else if (requested > maximum) {
    revisedLifetime_ = maximum;
  } else {
    revisedLifetime_ = requested;
  }
  if (!renew) {
    Status_t status = CheckSecurityMode(open.SecurityMode().Value());
    if (status.IsBad()) return status;
  }
  // A token that cannot be made is told to the client in the answer.
  Status_t tokenStatus = CreateToken();
  if (tokenStatus.IsBad()) response->GetResponseHeader().GetServiceResult() = tokenStatus;
  const TokenLifetimeTimer_t* token = renewedToken_.is_set() ? renewedToken_.get() : currentToken_.get();
  if (token == nullptr) return TRAVO_REPORT(kName, BadUnexpectedError);
  ChannelSecurityToken_t& securityToken = response->SecurityToken();
  securityToken.ChannelId() = channelId_;
  securityToken.TokenId() = token->tokenId;
  securityToken.CreatedAt() = ServerConfiguration_t::Now();
  securityToken.RevisedLifetime() = static_cast<int32_t>(revisedLifetime_);
  if (!renew) creationTime_ = ServerConfiguration_t::Now();

  // Through the channel's own queue, so that it is sent once the channel is open.
  ScopedPtr_t<ResponseEvent_t> event(new (std::nothrow) ResponseEvent_t());
  if (!event.is_set()) return TRAVO_REPORT(kName, BadOutOfMemory);
  event->GetResponse() = IntrusivePtr_t<ResponseMessage_t>(response.get());
  event->SetOwed(OweAnswer(requestId, this, true));
  SendEvent(this, event);
  return GoToOpen();
}

// Only None is ever granted: the policies that sign are refused before this, so a
// mode other than None fails on every channel.
Status_t SecureChannel_t::CheckSecurityMode(int32_t mode)
{
  static const char* const kName = "travo::SecureChannel_t::CheckSecurityMode";
  if (!config_.is_set()) return TRAVO_REPORT(kName, BadUnexpectedError);
  bool accepted = false;
  if (mode == int32_t(security_mode::None)) {
    accepted = securityPolicy_ == SecurityPolicyNone;
  } else if (mode == int32_t(security_mode::Sign) || mode == int32_t(security_mode::SignAndEncrypt)) {
    bool signingPolicy = securityPolicy_ == SecurityPolicyBasic128Rsa15 || securityPolicy_ == SecurityPolicyBasic256 ||
                         securityPolicy_ == SecurityPolicyBasic256Sha256;
    accepted = signingPolicy &&
               config_->IsEndpointOpen(static_cast<SecurityPolicy_t>(securityPolicy_), static_cast<uint32_t>(mode));
  }
  if (!accepted) return TRAVO_REPORT(kName, BadSecurityModeRejected);
  securityMode_ = static_cast<uint32_t>(mode);
  return Status_t();
}

// With security policy None nothing but the channel and token ids identifies a channel
// that a client reopens from another connection, so token ids come from the operating
// system's random source rather than counting on from a guessable start.
uint32_t SecureChannel_t::NewTokenId()
{
  for (;;) {
    uint32_t id = 0;
    if (!PlatformSecureRandom(&id, sizeof id)) id = nextTokenId_++;
    if (id != 0 && !(currentToken_.is_set() && currentToken_->tokenId == id)) return id;
  }
}

Status_t SecureChannel_t::CreateToken()
{
  static const char* const kName = "travo::SecureChannel_t::CreateToken";
  uint32_t tokenId = NewTokenId();
  IntrusivePtr_t<TokenLifetimeTimer_t> token(new (std::nothrow) SafeRefCount_t<TokenLifetimeTimer_t>(), true);
  if (!token.is_set()) return TRAVO_REPORT(kName, BadOutOfMemory);
  if (!currentToken_.is_set()) {
    currentToken_ = token;
  } else {
    // An earlier renewal the client never used goes unused.
    if (renewedToken_.is_set()) renewedToken_->StopTimer();
    renewedToken_ = token;
  }
  token->tokenId = tokenId;
  return token->Start(config_.is_set() ? config_->GetTimerProvider() : IntrusivePtr_t<ITimerProvider_t>(),
                      revisedLifetime_);
}

Status_t SecureChannel_t::WriteOpenSecureChannelChunk(ChunkBuffer_t& encoded, uint32_t& sent, uint32_t sendBufferSize,
                                                       uint32_t requestId, IntrusivePtr_t<StorageBuffer_t>& chunk)
{
  static const char* const kName = "travo::SecureChannel_t::WriteOpenSecureChannelChunk";
  if (!config_.is_set()) return TRAVO_REPORT(kName, BadUnexpectedError);
  String_t policyUri;
  uint32_t limit = config_->GetMaxStringLength();
  Status_t status = policyUri.CopyFrom(ServerConfiguration_t::GetSecurityPolicyUri(securityPolicy_),
                                       limit > uint32_t(INT32_MAX) ? INT32_MAX : int32_t(limit));
  if (status.IsBad()) return status;
  uint32_t uriLength = policyUri.Length() > 0 ? uint32_t(policyUri.Length()) : 0;
  uint32_t headerSize = 24 + uriLength;
  // A client whose receive buffer leaves no room for a body byte cannot be answered.
  if (sendBufferSize <= headerSize + kHeldBack) return TRAVO_REPORT(kName, BadTcpMessageTooLarge);
  uint32_t body = sendBufferSize - headerSize - kHeldBack;
  const uint32_t left = encoded.WriteIndex() - sent;
  if (left < body) body = left;
  uint32_t chunkSize = headerSize + 8 + body;

  IntrusivePtr_t<StorageBuffer_t> out;
  status = NewChunk(chunkSize, kName, out);
  if (status.IsBad()) return status;
  UABinaryCodec_t codec;
  ByteString_t none;
  status = out->WriteIndex(12);
  if (status.IsGood()) status = codec.Encode(policyUri, *out);
  if (status.IsGood()) status = codec.Encode(none, *out);
  if (status.IsGood()) status = codec.Encode(none, *out);
  if (status.IsGood()) status = out->Write(nextSequenceNumber_++);
  if (status.IsGood()) status = out->Write(requestId);
  if (status.IsBad()) return status;
  if (!CompleteChunk(*out, encoded, sent, body, "OPN", chunkSize)) return TRAVO_REPORT(kName, BadUnexpectedError);
  chunk.swap(out);
  return Status_t();
}

}  // namespace travo
