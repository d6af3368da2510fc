#ifndef TRAVO_TYPES_REQUEST_MESSAGE_H
#define TRAVO_TYPES_REQUEST_MESSAGE_H

#include "types/message_ua.h"
#include "types/request_header.h"

namespace travo {

// The base of every request: a message with a request header.
class RequestMessage_t : public MessageUA_t {
public:
  RequestMessage_t() {}
  ~RequestMessage_t() override {}

  // Requests are only ever decoded: this always fails, as the header's own Encode.
  Status_t EncodeHeader(ICodec_t& codec, IBuffer_t& buffer) const override { return header_.Encode(codec, buffer); }
  Status_t DecodeHeader(IBuffer_t& buffer, ICodec_t& codec) { return RequestHeader_t::Decode(buffer, codec, header_); }

  RequestHeader_t& GetRequestHeader() { return header_; }
  const RequestHeader_t& GetRequestHeader() const { return header_; }

private:
  RequestHeader_t header_;
};

}  // namespace travo

#endif
