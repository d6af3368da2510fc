// The symmetric traffic of an open channel: received MSG, OPN and CLO messages, the
// token and sequence checks, the gathering of multi-chunk requests, and the cutting of
// responses into MSG chunks.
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

namespace travo {

namespace {

// The gathering stores and the response buffer take their storage in pieces of this
// size as the bytes arrive, up to the configured message size.
constexpr uint32_t kStorePieceSize = 64 * 1024;
// 16 bytes of message header with the token id, 8 of sequence header, 1 held back.
constexpr uint32_t kMessageChunkOverhead = 25;
constexpr uint32_t kMessageChunkHeaderSize = 24;

// A sequence number may wrap to a small one once the last is close to the top.
constexpr uint32_t kWrapThreshold = 0xFFFFFC00u;
constexpr uint32_t kWrapLimit = 1024;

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
  if (header.type[0] == 'O') return ProcessOpenSecureChannelChunk(buffer, header, true);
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
  status = GatherChunk(pendingRequestChunks_, buffer, header.chunkType, request);
  if (status.IsBad() || !request.is_set()) return status;
  return ProcessRequest(request, requestId.Value());
}

Status_t SecureChannel_t::GatherChunk(IntrusivePtr_t<ChunkBuffer_t>& store, IntrusivePtr_t<IBuffer_t>& chunk,
                                      uint8_t chunkType, IntrusivePtr_t<IBuffer_t>& ready)
{
  static const char* const kName = "travo::SecureChannel_t::GatherChunk";
  ready.reset();
  // A message in one chunk is decoded where it arrived.
  if (chunkType == 'F' && !store.is_set()) {
    ready = chunk;
    return Status_t();
  }
  // The client gave the message up: what was gathered goes unread, and so does the
  // abort chunk's own reason.
  if (chunkType == 'A') {
    store.reset();
    return Status_t();
  }
  if (!config_.is_set()) return TRAVO_REPORT(kName, BadUnexpectedError);
  Status_t status;
  if (!store.is_set()) {
    store = NewStore(config_->GetMaxMessageSize(), kName, status);
    if (status.IsBad()) return status;
  }
  uint32_t length = chunk->UnreadCount();
  if (length > store->SpaceRemaining()) return TRAVO_REPORT(kName, BadTcpMessageTooLarge);
  if (length > 0 && store->CopyFrom(*chunk, length).IsBad()) return TRAVO_REPORT(kName, BadUnexpectedError);
  chunk.reset();
  if (chunkType == 'C') return Status_t();
  ready = IntrusivePtr_t<IBuffer_t>(store.get());
  store.reset();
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

Status_t SecureChannel_t::EncodeAndSendResponse(ResponseEvent_t& event)
{
  static const char* const kName = "travo::SecureChannel_t::EncodeAndSendResponse";
  if (!config_.is_set()) return TRAVO_REPORT(kName, BadUnexpectedError);
  Status_t status;
  IntrusivePtr_t<ChunkBuffer_t> encoded = NewStore(config_->GetMaxMessageSize(), kName, status);
  if (status.IsBad()) return status;
  if (!event.GetResponse().is_set()) return TRAVO_REPORT(kName, BadUnexpectedError);
  UABinaryCodec_t codec;
  status = codec.Encode(*event.GetResponse(), *encoded);
  if (status.IsBad()) return status;
  uint32_t requestId = event.GetResponse()->GetRequestId();
  uint16_t namespaceIndex = 0;
  bool openResponse = event.GetResponse()->EncodingId(namespaceIndex) == OpenSecureChannelResponse_t::kEncodingId;
  event.GetResponse().reset();

  // Each chunk goes to the connection as it is made; those of one response are all
  // posted before the channel handles anything else, so responses never interleave.
  while (encoded->UnreadCount() > 0) {
    IntrusivePtr_t<IBuffer_t> chunk;
    status = openResponse ? WriteOpenSecureChannelChunk(*encoded, sendBufferSize_, requestId, chunk)
                          : WriteMessageChunk(*encoded, sendBufferSize_, requestId, chunk);
    if (status.IsBad()) return status;
    if (!chunk.is_set()) return TRAVO_REPORT(kName, BadUnexpectedError);
    ScopedPtr_t<MessageReceivedEvent_t> chunkEvent(new (std::nothrow) MessageReceivedEvent_t(chunk));
    if (!chunkEvent.is_set()) return TRAVO_REPORT(kName, BadOutOfMemory);
    if (!connection_.is_set()) return TRAVO_REPORT(kName, BadUnexpectedError);
    SendEvent(connection_.get(), chunkEvent);
  }
  return Status_t();
}

Status_t SecureChannel_t::WriteMessageChunk(IBuffer_t& encoded, uint32_t sendBufferSize, uint32_t requestId,
                                            IntrusivePtr_t<IBuffer_t>& chunk)
{
  static const char* const kName = "travo::SecureChannel_t::WriteMessageChunk";
  // A client whose receive buffer leaves no room for a body byte cannot be answered.
  if (sendBufferSize <= kMessageChunkOverhead) return TRAVO_REPORT(kName, BadTcpMessageTooLarge);
  uint32_t body = sendBufferSize - kMessageChunkOverhead;
  if (encoded.UnreadCount() < body) body = encoded.UnreadCount();
  uint32_t chunkSize = kMessageChunkHeaderSize + body;
  IntrusivePtr_t<StorageBuffer_t> out(new (std::nothrow) SafeRefCount_t<StorageBuffer_t>(), true);
  if (!out.is_set()) return TRAVO_REPORT(kName, BadOutOfMemory);
  Status_t status = out->Allocate(chunkSize);
  if (status.IsBad()) return status;
  if (!currentToken_.is_set()) return TRAVO_REPORT(kName, BadUnexpectedError);
  status = out->WriteIndex(12);
  if (status.IsGood()) status = out->Write(currentToken_->tokenId);
  if (status.IsGood()) status = out->Write(nextSequenceNumber_++);
  if (status.IsGood()) status = out->Write(requestId);
  if (status.IsBad()) return status;
  if (!CompleteChunk(*out, encoded, body, "MSG", chunkSize)) return TRAVO_REPORT(kName, BadUnexpectedError);
  chunk = IntrusivePtr_t<IBuffer_t>(out.get());
  return Status_t();
}

bool SecureChannel_t::CompleteChunk(StorageBuffer_t& out, IBuffer_t& encoded, uint32_t body, const char* type,
                                    uint32_t chunkSize) const
{
  if (body > 0 && out.CopyFrom(encoded, body).IsBad()) return false;
  uint8_t chunkType = encoded.UnreadCount() > 0 ? 'C' : 'F';
  uint32_t word = uint32_t(uint8_t(type[0])) | (uint32_t(uint8_t(type[1])) << 8) | (uint32_t(uint8_t(type[2])) << 16) |
                  (uint32_t(chunkType) << 24);
  Status_t status = out.WriteIndex(0);
  if (status.IsGood()) status = out.Write(word);
  if (status.IsGood()) status = out.Write(chunkSize);
  if (status.IsGood()) status = out.Write(channelId_);
  if (status.IsGood()) status = out.WriteIndex(chunkSize);
  if (status.IsGood()) status = out.ReadIndex(0);
  return status.IsGood();
}

}  // namespace travo
