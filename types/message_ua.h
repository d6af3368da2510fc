#ifndef TRAVO_TYPES_MESSAGE_UA_H
#define TRAVO_TYPES_MESSAGE_UA_H

#include <cstdint>

#include "runtime/allocatable.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/ref_count.h"
#include "runtime/status.h"
#include "types/array_ua.h"
#include "types/byte_string.h"
#include "types/node_id.h"
#include "types/string.h"

namespace travo {

class IBuffer_t;
class ICodec_t;

// The base of every service request and response. Besides its fields a message
// carries the context it travels in: the secure channel stamps every decoded request
// with its side, the session adds its own, and a response carries the request id (and
// the session id) back so that the channel can send and log it.
class MessageUA_t : public IRefCount_t, public Allocatable_t {
public:
  MessageUA_t();
  ~MessageUA_t() override;

  virtual uint32_t TypeId(uint16_t& namespaceIndex) const = 0;
  virtual uint32_t EncodingId(uint16_t& namespaceIndex) const = 0;
  virtual Status_t EncodeHeader(ICodec_t& codec, IBuffer_t& buffer) const = 0;
  virtual Status_t EncodeBody(ICodec_t& codec, IBuffer_t& buffer) const = 0;

  // The secure-conversation request id of the chunks that carried the request (the
  // "StackRequest ID" of the channel's trace lines); a response carries its request's.
  uint32_t& GetRequestId() { return requestId_; }
  const uint32_t& GetRequestId() const { return requestId_; }

  // Written by the secure channel.
  uint32_t& GetSecureChannelId() { return secureChannelId_; }
  const uint32_t& GetSecureChannelId() const { return secureChannelId_; }
  uint32_t& GetSecurityPolicy() { return securityPolicy_; }
  const uint32_t& GetSecurityPolicy() const { return securityPolicy_; }
  uint32_t& GetSecurityMode() { return securityMode_; }
  const uint32_t& GetSecurityMode() const { return securityMode_; }
  IntrusivePtr_t<const ByteString_t>& GetPeerCertificate() { return peerCertificate_; }
  const IntrusivePtr_t<const ByteString_t>& GetPeerCertificate() const { return peerCertificate_; }

  // Written by the session. The user permissions are the application's object, held
  // here only by its count so that messages do not depend on the server core.
  IntrusivePtr_t<const NodeId_t>& GetSessionId() { return sessionId_; }
  const IntrusivePtr_t<const NodeId_t>& GetSessionId() const { return sessionId_; }
  IntrusivePtr_t<IRefCount_t>& GetUserPermissions() { return userPermissions_; }
  const IntrusivePtr_t<IRefCount_t>& GetUserPermissions() const { return userPermissions_; }
  IntrusivePtr_t<ArrayUA_t<String_t>>& GetLocaleIds() { return localeIds_; }
  const IntrusivePtr_t<ArrayUA_t<String_t>>& GetLocaleIds() const { return localeIds_; }

private:
  MessageUA_t(const MessageUA_t&) = delete;
  MessageUA_t& operator=(const MessageUA_t&) = delete;

  uint32_t requestId_;
  uint32_t secureChannelId_;
  uint32_t securityPolicy_;
  uint32_t securityMode_;
  IntrusivePtr_t<const ByteString_t> peerCertificate_;
  IntrusivePtr_t<const NodeId_t> sessionId_;
  IntrusivePtr_t<IRefCount_t> userPermissions_;
  IntrusivePtr_t<ArrayUA_t<String_t>> localeIds_;
};

}  // namespace travo

#endif
