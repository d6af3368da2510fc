#ifndef TRAVO_TYPES_RESPONSE_MESSAGE_H
#define TRAVO_TYPES_RESPONSE_MESSAGE_H

#include "types/message_ua.h"
#include "types/response_header.h"

namespace travo {

// The base of every response: a message with a response header.
class ResponseMessage_t : public MessageUA_t {
public:
  ResponseMessage_t() {}
  ~ResponseMessage_t() override {}

  Status_t EncodeHeader(ICodec_t& codec, IBuffer_t& buffer) const override { return header_.Encode(codec, buffer); }
  // Responses are only ever encoded: this always fails, as the header's own Decode.
  Status_t DecodeHeader(IBuffer_t& buffer, ICodec_t& codec) { return ResponseHeader_t::Decode(buffer, codec, header_); }

  ResponseHeader_t& GetResponseHeader() { return header_; }
  const ResponseHeader_t& GetResponseHeader() const { return header_; }

private:
  ResponseHeader_t header_;
};

}  // namespace travo

#endif
