// The symmetric traffic of an open channel: received MSG, OPN and CLO messages, the
// token and sequence checks, the gathering of multi-chunk requests, and the cutting of
// responses into MSG chunks.
#include <cstring>
#include <new>

#include "core/server_configuration.h"
#include "encoding/storage_buffer.h"
#include "encoding/ua_binary_codec.h"
#include "runtime/safe_ref_count.h"
#include "runtime/scoped_ptr.h"
#include "runtime/trace.h"
#include "services/response_event.h"
#include "transport/message_received_event.h"
#include "transport/secure_channel.h"
#include "types/secure_channel_messages.h"
#include "types/service_fault.h"

namespace travo {

namespace {

// The gathering stores and the response buffer take their storage in pieces of this
// size as the bytes arrive, up to the configured message size.
constexpr uint32_t kStorePieceSize = 64 * 1024;
// 16 bytes of message header with the token id, 8 of sequence header, 1 held back.
constexpr uint32_t kMessageChunkOverhead = 25;
constexpr uint32_t kMessageChunkHeaderSize = 24;
// The type, the chunk type, the size and the channel id.
constexpr uint32_t kMessageHeaderSize = 12;

// A sequence number may wrap to a small one once the last is close to the top.
constexpr uint32_t kWrapThreshold = 0xFFFFFC00u;
constexpr uint32_t kWrapLimit = 1024;

// A number in the order of the wire, which is the hosts' own (see encoding/buffer.cpp).
void StoreUInt32(uint8_t* at, uint32_t value) { std::memcpy(at, &value, sizeof(value)); }

IntrusivePtr_t<ChunkBuffer_t> NewStore(uint32_t maximumSize, const char* functionName, Status_t& status)
{
  IntrusivePtr_t<ChunkBuffer_t> store(new (std::nothrow) SafeRefCount_t<ChunkBuffer_t>(), true);
  if (!store.is_set()) {
    status = TRAVO_REPORT(functionName, BadOutOfMemory);
    return store;
  }
  status = store->Initialise(maximumSize, kStorePieceSize);
  if (status.IsBad()) store.reset();
  return store;
}

}  // namespace

Status_t SecureChannel_t::ProcessReceivedMessage(IntrusivePtr_t<IBuffer_t>& buffer)
{
  if (!buffer.is_set()) return TRAVO_REPORT("travo::SecureChannel_t::ProcessReceivedMessage", BadUnexpectedError);
  MessageHeader_t header;
  Status_t status = ReadMessageHeader(*buffer, header);
  if (status.IsBad()) return status;
  if (header.secureChannelId != channelId_) {
    return TRAVO_REPORT("travo::SecureChannel_t::ProcessReceivedMessage", BadSecureChannelIdInvalid);
  }
  if (header.type[0] == 'O') return ProcessOpenSecureChannelChunk(buffer, header, true, false);
  if (header.type[0] == 'C') {
    Trace(0, "Channel (ID %lu) received CloseSecureChannelRequest", static_cast<unsigned long>(channelId_));
    return GoToClosed();
  }
  return ProcessSymmetricChunk(buffer, header);
}

Status_t SecureChannel_t::ProcessSymmetricChunk(IntrusivePtr_t<IBuffer_t>& buffer, const MessageHeader_t& header)
{
  static const char* const kName = "travo::SecureChannel_t::ProcessSymmetricChunk";
  if (!buffer.is_set()) return TRAVO_REPORT(kName, BadUnexpectedError);
  UABinaryCodec_t codec;
  UInt32_t tokenId;
  Status_t status = codec.Decode(*buffer, tokenId);
  if (status.IsBad()) return status;
  status = ExpireTokens();
  if (status.IsBad()) return status;
  status = CheckToken(tokenId.Value());
  if (status.IsBad()) return status;
  UInt32_t sequenceNumber;
  UInt32_t requestId;
  status = codec.Decode(*buffer, sequenceNumber);
  if (status.IsGood()) status = codec.Decode(*buffer, requestId);
  if (status.IsBad()) return status;
  if (!IsSequenceNumberValid(sequenceNumber.Value())) return TRAVO_REPORT(kName, BadSequenceNumberInvalid);
  lastReceivedSequenceNumber_ = sequenceNumber.Value();
  IntrusivePtr_t<IBuffer_t> request;
  status = GatherChunk(pendingRequest_, buffer, header.chunkType, requestId.Value(), request);
  if (status.IsBad() || !request.is_set()) return status;
  return ProcessRequest(request, requestId.Value());
}

Status_t SecureChannel_t::GatherChunk(PendingMessage_t& pending, IntrusivePtr_t<IBuffer_t>& chunk, uint8_t chunkType,
                                      uint32_t requestId, IntrusivePtr_t<IBuffer_t>& ready)
{
  static const char* const kName = "travo::SecureChannel_t::GatherChunk";
  ready.reset();
  // Chunks of two messages cannot be told apart once joined: the answer would go out
  // under the wrong request id.
  if (pending.store.is_set() && requestId != pending.requestId) return TRAVO_REPORT(kName, BadTcpMessageTypeInvalid);
  // A message in one chunk is decoded where it arrived.
  if (chunkType == 'F' && !pending.store.is_set()) {
    ready = chunk;
    return Status_t();
  }
  // The client gave the message up: what was gathered goes unread, and so does the
  // abort chunk's own reason.
  if (chunkType == 'A') {
    pending = PendingMessage_t();
    return Status_t();
  }
  if (!config_.is_set()) return TRAVO_REPORT(kName, BadUnexpectedError);
  Status_t status;
  if (!pending.store.is_set()) {
    pending.store = NewStore(config_->GetMaxMessageSize(), kName, status);
    if (status.IsBad()) return status;
    pending.requestId = requestId;
    pending.chunkCount = 0;
  }
  // The chunk count the server announced in its Acknowledge; 0 sets no limit.
  uint32_t maxChunkCount = config_->GetMaxChunkCount();
  if (maxChunkCount != 0 && pending.chunkCount >= maxChunkCount) return TRAVO_REPORT(kName, BadTcpMessageTooLarge);
  ++pending.chunkCount;
  uint32_t length = chunk->UnreadCount();
  if (length > pending.store->SpaceRemaining()) return TRAVO_REPORT(kName, BadTcpMessageTooLarge);
  if (length > 0 && pending.store->CopyFrom(*chunk, length).IsBad()) {
    return TRAVO_REPORT(kName, BadUnexpectedError);
  }
  chunk.reset();
  if (chunkType == 'C') return Status_t();
  ready = IntrusivePtr_t<IBuffer_t>(pending.store.get());
  pending = PendingMessage_t();
  return Status_t();
}

Status_t SecureChannel_t::ExpireTokens()
{
  if (!currentToken_.is_set()) return TRAVO_REPORT("travo::SecureChannel_t::ExpireTokens", BadUnexpectedError);
  if (!currentToken_->IsExpired()) return Status_t();
  currentToken_->StopTimer();
  currentToken_.reset();
  if (renewedToken_.is_set() && !renewedToken_->IsExpired()) {
    currentToken_.swap(renewedToken_);
    return Status_t();
  }
  if (renewedToken_.is_set()) renewedToken_->StopTimer();
  renewedToken_.reset();
  return TRAVO_REPORT("travo::SecureChannel_t::ExpireTokens", BadSecureChannelTokenUnknown);
}

Status_t SecureChannel_t::CheckToken(uint32_t tokenId)
{
  // A token that ran out while this chunk waited is refused here too.
  if (currentToken_.is_set() && currentToken_->IsExpired()) ExpireTokens();
  if (currentToken_.is_set() && currentToken_->tokenId == tokenId) return Status_t();
  // The client has switched to the renewal: from now on only the new token counts.
  if (currentToken_.is_set() && renewedToken_.is_set() && renewedToken_->tokenId == tokenId) {
    currentToken_->StopTimer();
    currentToken_.reset();
    currentToken_.swap(renewedToken_);
    return Status_t();
  }
  return TRAVO_REPORT("travo::SecureChannel_t::CheckToken", BadSecureChannelTokenUnknown);
}

bool SecureChannel_t::IsSequenceNumberValid(uint32_t sequenceNumber) const
{
  if (sequenceNumber == lastReceivedSequenceNumber_ + 1) return true;
  return lastReceivedSequenceNumber_ >= kWrapThreshold && sequenceNumber < kWrapLimit;
}

Status_t SecureChannel_t::EncodeResponse(ResponseMessage_t& response, IntrusivePtr_t<ChunkBuffer_t>& encoded)
{
  static const char* const kName = "travo::SecureChannel_t::EncodeResponse";
  if (!config_.is_set()) return TRAVO_REPORT(kName, BadUnexpectedError);
  Status_t status;
  if (responseStore_.is_set()) {
    responseStore_->Clear();
    encoded = responseStore_;
  } else {
    encoded = NewStore(config_->GetMaxMessageSize(), kName, status);
    if (status.IsBad()) return status;
  }
  UABinaryCodec_t codec;
  status = codec.Encode(response, *encoded);
  // A response beyond the first piece holds more memory than is worth keeping for the
  // next, which is mostly small.
  if (status.IsGood() && encoded->WriteIndex() <= kStorePieceSize) {
    responseStore_ = encoded;
  } else {
    responseStore_.reset();
  }
  return status;
}

bool SecureChannel_t::ExceedsPeerLimits(uint32_t size, bool openResponse) const
{
  if (peerLimits_.maxMessageSize != 0 && size > peerLimits_.maxMessageSize) return true;
  // An opening's answer is far smaller than the smallest send buffer a client may have.
  if (openResponse || peerLimits_.maxChunkCount == 0 || peerLimits_.sendBufferSize <= kMessageChunkOverhead) {
    return false;
  }
  uint64_t body = peerLimits_.sendBufferSize - kMessageChunkOverhead;
  return (uint64_t(size) + body - 1) / body > peerLimits_.maxChunkCount;
}

Status_t SecureChannel_t::EncodeAndSendResponse(ResponseEvent_t& event)
{
  static const char* const kName = "travo::SecureChannel_t::EncodeAndSendResponse";
  if (!event.GetResponse().is_set()) return TRAVO_REPORT(kName, BadUnexpectedError);
  // The client has gone with its connection; it will ask again when it is back.
  if (!connection_.is_set()) return Status_t();
  ResponseMessage_t& response = *event.GetResponse();
  IntrusivePtr_t<ChunkBuffer_t> encoded;
  Status_t status = EncodeResponse(response, encoded);
  if (status.IsBad()) return status;
  uint32_t requestId = response.GetRequestId();
  uint16_t namespaceIndex = 0;
  bool openResponse = response.EncodingId(namespaceIndex) == OpenSecureChannelResponse_t::kEncodingId;
  // What the client cannot take is not sent: it is told instead, in a fault small enough.
  if (ExceedsPeerLimits(encoded->WriteIndex(), openResponse)) {
    if (openResponse) return TRAVO_REPORT(kName, BadResponseTooLarge);
    IntrusivePtr_t<ServiceFault_t> fault(new (std::nothrow) SafeRefCount_t<ServiceFault_t>(), true);
    if (!fault.is_set()) return TRAVO_REPORT(kName, BadOutOfMemory);
    fault->GetRequestId() = requestId;
    fault->GetResponseHeader().GetTimestamp() = ServerConfiguration_t::Now();
    fault->GetResponseHeader().GetRequestHandle() = response.GetResponseHeader().GetRequestHandle();
    fault->GetResponseHeader().GetServiceResult() = StatusCode_t(BadResponseTooLarge);
    status = EncodeResponse(*fault, encoded);
    if (status.IsBad()) return status;
    if (ExceedsPeerLimits(encoded->WriteIndex(), false)) return TRAVO_REPORT(kName, BadResponseTooLarge);
  }
  event.GetResponse().reset();

  // Each chunk goes out as it is made, here on the channel's worker when the connection
  // gave a stream; those of one response all go before the channel handles anything else,
  // so responses never interleave. With more events waiting they wait for the answers
  // those bring, to share one write.
  const bool more = EventsWaiting();
  const uint32_t length = encoded->WriteIndex();
  for (uint32_t sent = 0; sent < length;) {
    IntrusivePtr_t<StorageBuffer_t> written;
    status = openResponse ? WriteOpenSecureChannelChunk(*encoded, sent, peerLimits_.sendBufferSize, requestId, written)
                          : WriteMessageChunk(*encoded, sent, peerLimits_.sendBufferSize, requestId, written);
    if (status.IsBad()) return status;
    if (!written.is_set()) return TRAVO_REPORT(kName, BadUnexpectedError);
    IntrusivePtr_t<IBuffer_t> chunk(written.get());
    if (stream_.is_set()) {
      status = stream_->SendChunk(chunk, more);
      if (status.IsBad()) return status;
      answersHeld_ = more;
    } else {
      ScopedPtr_t<MessageReceivedEvent_t> chunkEvent(new (std::nothrow) MessageReceivedEvent_t(chunk));
      if (!chunkEvent.is_set()) return TRAVO_REPORT(kName, BadOutOfMemory);
      SendEvent(connection_.get(), chunkEvent);
    }
    chunk.reset();
    // Gone out already, and let go by whoever sent it: nobody can reach it any more.
    if (written->RefCount() == 1) spareChunk_.swap(written);
  }
  return Status_t();
}

Status_t SecureChannel_t::NewChunk(uint32_t chunkSize, const char* functionName, IntrusivePtr_t<StorageBuffer_t>& chunk)
{
  if (spareChunk_.is_set() && spareChunk_->Capacity() >= chunkSize) {
    chunk.reset();
    chunk.swap(spareChunk_);
    chunk->Clear();
    return Status_t();
  }
  chunk = IntrusivePtr_t<StorageBuffer_t>(new (std::nothrow) SafeRefCount_t<StorageBuffer_t>(), true);
  if (!chunk.is_set()) return TRAVO_REPORT(functionName, BadOutOfMemory);
  return chunk->Allocate(chunkSize);
}

Status_t SecureChannel_t::WriteMessageChunk(ChunkBuffer_t& encoded, uint32_t& sent, uint32_t sendBufferSize,
                                            uint32_t requestId, IntrusivePtr_t<StorageBuffer_t>& chunk)
{
  static const char* const kName = "travo::SecureChannel_t::WriteMessageChunk";
  // A client whose receive buffer leaves no room for a body byte cannot be answered.
  if (sendBufferSize <= kMessageChunkOverhead) return TRAVO_REPORT(kName, BadTcpMessageTooLarge);
  uint32_t body = sendBufferSize - kMessageChunkOverhead;
  const uint32_t left = encoded.WriteIndex() - sent;
  if (left < body) body = left;
  uint32_t chunkSize = kMessageChunkHeaderSize + body;
  if (!currentToken_.is_set()) return TRAVO_REPORT(kName, BadUnexpectedError);
  IntrusivePtr_t<StorageBuffer_t> out;
  Status_t status = NewChunk(chunkSize, kName, out);
  if (status.IsBad()) return status;
  // The token and the sequence header, after the message header that CompleteChunk
  // writes.
  uint8_t headers[kMessageChunkHeaderSize - kMessageHeaderSize];
  StoreUInt32(headers, currentToken_->tokenId);
  StoreUInt32(headers + 4, nextSequenceNumber_++);
  StoreUInt32(headers + 8, requestId);
  status = out->WriteIndex(kMessageHeaderSize);
  if (status.IsGood()) status = out->Write(headers, sizeof(headers));
  if (status.IsBad()) return status;
  if (!CompleteChunk(*out, encoded, sent, body, "MSG", chunkSize)) return TRAVO_REPORT(kName, BadUnexpectedError);
  chunk.swap(out);
  return Status_t();
}

// The body goes straight from the pieces of the encoded message into the chunk's block,
// and the message header into the bytes left for it at the block's start; nothing has
// read the chunk, so it is readable from byte 0.
bool SecureChannel_t::CompleteChunk(StorageBuffer_t& out, ChunkBuffer_t& encoded, uint32_t& sent, uint32_t body,
                                    const char* type, uint32_t chunkSize) const
{
  const uint8_t chunkType = encoded.WriteIndex() - sent > body ? 'C' : 'F';
  while (body > 0) {
    BufferSegment_t piece = encoded.WrittenSegment(sent);
    if (piece.address == nullptr || piece.filled == 0) return false;
    uint32_t length = piece.filled < body ? piece.filled : body;
    if (out.Write(piece.address, length).IsBad()) return false;
    sent += length;
    body -= length;
  }
  uint8_t* start = nullptr;
  if (out.WriteIndex() != chunkSize || out.GetAddressFromIndex(0, start).IsBad()) return false;
  start[0] = uint8_t(type[0]);
  start[1] = uint8_t(type[1]);
  start[2] = uint8_t(type[2]);
  start[3] = chunkType;
  StoreUInt32(start + 4, chunkSize);
  StoreUInt32(start + 8, channelId_);
  return true;
}

}  // namespace travo
