// Whole service messages: an encoding id, the header, the body.
#include "encoding/service_request_table.h"
#include "encoding/ua_binary_codec.h"
#include "types/expanded_node_id.h"
#include "types/message_ua.h"
#include "types/request_message.h"

namespace travo {

namespace {
const char* const kEncode = "travo::UABinaryCodec_t::Encode";
const char* const kDecode = "travo::UABinaryCodec_t::Decode";
}  // namespace

Status_t UABinaryCodec_t::Encode(const MessageUA_t& message, IBuffer_t& buffer)
{
  CodecDepthGuard_t guard = EnterLevel();
  if (guard.IsExceeded()) return TRAVO_REPORT(kEncode, BadEncodingLimitsExceeded);
  // An expanded NodeId without URI or server index is written as its NodeId.
  uint16_t namespaceIndex = 0;
  uint32_t encodingId = message.EncodingId(namespaceIndex);
  Status_t status = EncodeNumericNodeId(namespaceIndex, encodingId, buffer);
  if (status.IsBad()) return status;
  status = message.EncodeHeader(*this, buffer);
  if (status.IsBad()) return status;
  return message.EncodeBody(*this, buffer);
}

// The server reads requests only; a message of any other kind is never decoded.
Status_t UABinaryCodec_t::Decode(IBuffer_t&, IntrusivePtr_t<MessageUA_t>&)
{
  return TRAVO_REPORT(kDecode, BadNotImplemented);
}

// Only the identifier of the encoding id selects the request: its namespace, URI and
// server index are not examined. For a service the server does not offer, nothing
// after the encoding id is read, so the caller can still read the request header and
// answer with a fault.
Status_t UABinaryCodec_t::Decode(IBuffer_t& buffer, IntrusivePtr_t<RequestMessage_t>& request)
{
  CodecDepthGuard_t guard = EnterLevel();
  if (guard.IsExceeded()) return TRAVO_REPORT(kDecode, BadDecodingError);
  uint32_t encodingId = 0;
  Status_t status = DecodeEncodingId(buffer, encodingId);
  if (status.IsBad()) return status;
  const ServiceRequest_t* service = FindServiceRequest(encodingId);
  if (service == nullptr) return TRAVO_REPORT(kDecode, BadServiceUnsupported);
  return service->decode(buffer, *this, request);
}

}  // namespace travo
