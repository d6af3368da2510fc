#ifndef TRAVO_TYPES_SECURE_CHANNEL_MESSAGES_H
#define TRAVO_TYPES_SECURE_CHANNEL_MESSAGES_H

#include <cstdint>
#include <tuple>

#include "types/byte_string.h"
#include "types/channel_security_token.h"
#include "types/message_security_mode.h"
#include "types/numbers.h"
#include "types/security_token_request_type.h"
#include "types/service_message_of.h"

namespace travo {

// The requested lifetime is held signed, as the channel token's: the four bytes are
// the same, a value of 2^31 or more reads as negative.
class OpenSecureChannelRequest_t : public RequestOf_t<OpenSecureChannelRequest_t> {
public:
  static constexpr uint32_t kTypeId = 444;
  static constexpr uint32_t kEncodingId = 446;
  TRAVO_MESSAGE_NAMES(OpenSecureChannelRequest_t)

  UInt32_t& ClientProtocolVersion() { return clientProtocolVersion_; }
  const UInt32_t& ClientProtocolVersion() const { return clientProtocolVersion_; }
  SecurityTokenRequestType_t& RequestType() { return requestType_; }
  const SecurityTokenRequestType_t& RequestType() const { return requestType_; }
  MessageSecurityMode_t& SecurityMode() { return securityMode_; }
  const MessageSecurityMode_t& SecurityMode() const { return securityMode_; }
  ByteString_t& ClientNonce() { return clientNonce_; }
  const ByteString_t& ClientNonce() const { return clientNonce_; }
  Int32_t& RequestedLifetime() { return requestedLifetime_; }
  const Int32_t& RequestedLifetime() const { return requestedLifetime_; }

  static constexpr auto Fields()
  {
    using namespace fields;
    return std::make_tuple(Field(&OpenSecureChannelRequest_t::clientProtocolVersion_),
                           Field(&OpenSecureChannelRequest_t::requestType_),
                           Field(&OpenSecureChannelRequest_t::securityMode_),
                           Field(&OpenSecureChannelRequest_t::clientNonce_),
                           Field(&OpenSecureChannelRequest_t::requestedLifetime_));
  }

private:
  UInt32_t clientProtocolVersion_;
  SecurityTokenRequestType_t requestType_;
  MessageSecurityMode_t securityMode_;
  ByteString_t clientNonce_;
  Int32_t requestedLifetime_;
};

class OpenSecureChannelResponse_t : public ResponseOf_t<OpenSecureChannelResponse_t> {
public:
  static constexpr uint32_t kTypeId = 447;
  static constexpr uint32_t kEncodingId = 449;
  TRAVO_MESSAGE_NAMES(OpenSecureChannelResponse_t)

  UInt32_t& ServerProtocolVersion() { return serverProtocolVersion_; }
  const UInt32_t& ServerProtocolVersion() const { return serverProtocolVersion_; }
  ChannelSecurityToken_t& SecurityToken() { return securityToken_; }
  const ChannelSecurityToken_t& SecurityToken() const { return securityToken_; }
  ByteString_t& ServerNonce() { return serverNonce_; }
  const ByteString_t& ServerNonce() const { return serverNonce_; }

  static constexpr auto Fields()
  {
    using namespace fields;
    return std::make_tuple(Field(&OpenSecureChannelResponse_t::serverProtocolVersion_),
                           Field(&OpenSecureChannelResponse_t::securityToken_),
                           Field(&OpenSecureChannelResponse_t::serverNonce_));
  }

private:
  UInt32_t serverProtocolVersion_;
  ChannelSecurityToken_t securityToken_;
  ByteString_t serverNonce_;
};

// The channel closes itself without these objects (the codec does not make one for a
// close request); they exist for completeness of the frame.
class CloseSecureChannelRequest_t : public RequestOf_t<CloseSecureChannelRequest_t> {
public:
  static constexpr uint32_t kTypeId = 450;
  static constexpr uint32_t kEncodingId = 452;
  TRAVO_MESSAGE_NAMES(CloseSecureChannelRequest_t)

  static constexpr auto Fields() { return std::make_tuple(); }
};

class CloseSecureChannelResponse_t : public ResponseOf_t<CloseSecureChannelResponse_t> {
public:
  static constexpr uint32_t kTypeId = 453;
  static constexpr uint32_t kEncodingId = 455;
  TRAVO_MESSAGE_NAMES(CloseSecureChannelResponse_t)

  static constexpr auto Fields() { return std::make_tuple(); }
};

}  // namespace travo

#endif
