#ifndef TRAVO_TYPES_SESSION_MESSAGES_H
#define TRAVO_TYPES_SESSION_MESSAGES_H

#include <cstdint>
#include <tuple>

#include "types/app_description.h"
#include "types/array_ua.h"
#include "types/byte_string.h"
#include "types/diagnostic_info.h"
#include "types/duration.h"
#include "types/endpoint_structures.h"
#include "types/extensible_parameter.h"
#include "types/numbers.h"
#include "types/service_message_of.h"
#include "types/signature_structures.h"
#include "types/status_code.h"
#include "types/string.h"

namespace travo {

// Nothing is judged while decoding: limits, timeouts and token types are the
// session's to check.
class CreateSessionRequest_t : public RequestOf_t<CreateSessionRequest_t> {
public:
  static constexpr uint32_t kTypeId = 459;
  static constexpr uint32_t kEncodingId = 461;
  TRAVO_MESSAGE_NAMES(CreateSessionRequest_t)

  AppDescription_t& ClientDescription() { return clientDescription_; }
  const AppDescription_t& ClientDescription() const { return clientDescription_; }
  String_t& ServerUri() { return serverUri_; }
  const String_t& ServerUri() const { return serverUri_; }
  String_t& EndpointUrl() { return endpointUrl_; }
  const String_t& EndpointUrl() const { return endpointUrl_; }
  String_t& SessionName() { return sessionName_; }
  const String_t& SessionName() const { return sessionName_; }
  ByteString_t& ClientNonce() { return clientNonce_; }
  const ByteString_t& ClientNonce() const { return clientNonce_; }
  ByteString_t& ClientCertificate() { return clientCertificate_; }
  const ByteString_t& ClientCertificate() const { return clientCertificate_; }
  Duration_t& RequestedSessionTimeout() { return requestedSessionTimeout_; }
  const Duration_t& RequestedSessionTimeout() const { return requestedSessionTimeout_; }
  UInt32_t& MaxResponseMessageSize() { return maxResponseMessageSize_; }
  const UInt32_t& MaxResponseMessageSize() const { return maxResponseMessageSize_; }

  static constexpr auto Fields()
  {
    using namespace fields;
    return std::make_tuple(Field(&CreateSessionRequest_t::clientDescription_),
                           Field(&CreateSessionRequest_t::serverUri_),
                           Field(&CreateSessionRequest_t::endpointUrl_), Field(&CreateSessionRequest_t::sessionName_),
                           Field(&CreateSessionRequest_t::clientNonce_),
                           Field(&CreateSessionRequest_t::clientCertificate_),
                           Field(&CreateSessionRequest_t::requestedSessionTimeout_),
                           Field(&CreateSessionRequest_t::maxResponseMessageSize_));
  }

private:
  AppDescription_t clientDescription_;
  String_t serverUri_;
  String_t endpointUrl_;
  String_t sessionName_;
  ByteString_t clientNonce_;
  ByteString_t clientCertificate_;
  Duration_t requestedSessionTimeout_;
  UInt32_t maxResponseMessageSize_;
};

// The session id and token are the session's own objects, shared; a response left
// without them carries null NodeIds. The software certificates go out as plain byte
// strings: the server never sends any, and an empty list is the same either way.
class CreateSessionResponse_t : public ResponseOf_t<CreateSessionResponse_t> {
public:
  static constexpr uint32_t kTypeId = 462;
  static constexpr uint32_t kEncodingId = 464;
  TRAVO_MESSAGE_NAMES(CreateSessionResponse_t)

  IntrusivePtr_t<const NodeId_t>& SessionId() { return sessionId_; }
  const IntrusivePtr_t<const NodeId_t>& SessionId() const { return sessionId_; }
  IntrusivePtr_t<const NodeId_t>& AuthenticationToken() { return authenticationToken_; }
  const IntrusivePtr_t<const NodeId_t>& AuthenticationToken() const { return authenticationToken_; }
  Duration_t& RevisedSessionTimeout() { return revisedSessionTimeout_; }
  const Duration_t& RevisedSessionTimeout() const { return revisedSessionTimeout_; }
  ByteString_t& ServerNonce() { return serverNonce_; }
  const ByteString_t& ServerNonce() const { return serverNonce_; }
  ByteString_t& ServerCertificate() { return serverCertificate_; }
  const ByteString_t& ServerCertificate() const { return serverCertificate_; }
  ArrayUA_t<EndpointDescription_t>& ServerEndpoints() { return serverEndpoints_; }
  const ArrayUA_t<EndpointDescription_t>& ServerEndpoints() const { return serverEndpoints_; }
  ArrayUA_t<ByteString_t>& ServerSoftwareCertificates() { return serverSoftwareCertificates_; }
  const ArrayUA_t<ByteString_t>& ServerSoftwareCertificates() const { return serverSoftwareCertificates_; }
  SignatureData_t& ServerSignature() { return serverSignature_; }
  const SignatureData_t& ServerSignature() const { return serverSignature_; }
  UInt32_t& MaxRequestMessageSize() { return maxRequestMessageSize_; }
  const UInt32_t& MaxRequestMessageSize() const { return maxRequestMessageSize_; }

  static constexpr auto Fields()
  {
    using namespace fields;
    return std::make_tuple(Field(&CreateSessionResponse_t::sessionId_),
                           Field(&CreateSessionResponse_t::authenticationToken_),
                           Field(&CreateSessionResponse_t::revisedSessionTimeout_),
                           Field(&CreateSessionResponse_t::serverNonce_),
                           Field(&CreateSessionResponse_t::serverCertificate_),
                           Field(&CreateSessionResponse_t::serverEndpoints_),
                           Field(&CreateSessionResponse_t::serverSoftwareCertificates_),
                           Field(&CreateSessionResponse_t::serverSignature_),
                           Field(&CreateSessionResponse_t::maxRequestMessageSize_));
  }

private:
  IntrusivePtr_t<const NodeId_t> sessionId_;
  IntrusivePtr_t<const NodeId_t> authenticationToken_;
  Duration_t revisedSessionTimeout_;
  ByteString_t serverNonce_;
  ByteString_t serverCertificate_;
  ArrayUA_t<EndpointDescription_t> serverEndpoints_;
  ArrayUA_t<ByteString_t> serverSoftwareCertificates_;
  SignatureData_t serverSignature_;
  UInt32_t maxRequestMessageSize_;
};

// The identity token arrives as an extension object: an anonymous, user-name,
// certificate or issued token, or nothing when it has no body or is of a type the server
// does not know.
class ActivateSessionRequest_t : public RequestOf_t<ActivateSessionRequest_t> {
public:
  static constexpr uint32_t kTypeId = 465;
  static constexpr uint32_t kEncodingId = 467;
  TRAVO_MESSAGE_NAMES(ActivateSessionRequest_t)

  SignatureData_t& ClientSignature() { return clientSignature_; }
  const SignatureData_t& ClientSignature() const { return clientSignature_; }
  ArrayUA_t<SignedSoftwareCertificate_t>& ClientSoftwareCertificates() { return clientSoftwareCertificates_; }
  const ArrayUA_t<SignedSoftwareCertificate_t>& ClientSoftwareCertificates() const
  {
    return clientSoftwareCertificates_;
  }
  ArrayUA_t<String_t>& LocaleIds() { return localeIds_; }
  const ArrayUA_t<String_t>& LocaleIds() const { return localeIds_; }
  ExtensibleParameter_t& UserIdentityToken() { return userIdentityToken_; }
  const ExtensibleParameter_t& UserIdentityToken() const { return userIdentityToken_; }
  SignatureData_t& UserTokenSignature() { return userTokenSignature_; }
  const SignatureData_t& UserTokenSignature() const { return userTokenSignature_; }

  static constexpr auto Fields()
  {
    using namespace fields;
    return std::make_tuple(Field(&ActivateSessionRequest_t::clientSignature_),
                           Field(&ActivateSessionRequest_t::clientSoftwareCertificates_),
                           Field(&ActivateSessionRequest_t::localeIds_),
                           Field(&ActivateSessionRequest_t::userIdentityToken_),
                           Field(&ActivateSessionRequest_t::userTokenSignature_));
  }

private:
  SignatureData_t clientSignature_;
  ArrayUA_t<SignedSoftwareCertificate_t> clientSoftwareCertificates_;
  ArrayUA_t<String_t> localeIds_;
  ExtensibleParameter_t userIdentityToken_;
  SignatureData_t userTokenSignature_;
};

class ActivateSessionResponse_t : public ResponseOf_t<ActivateSessionResponse_t> {
public:
  static constexpr uint32_t kTypeId = 468;
  static constexpr uint32_t kEncodingId = 470;
  TRAVO_MESSAGE_NAMES(ActivateSessionResponse_t)

  ByteString_t& ServerNonce() { return serverNonce_; }
  const ByteString_t& ServerNonce() const { return serverNonce_; }
  ArrayUA_t<StatusCode_t>& Results() { return results_; }
  const ArrayUA_t<StatusCode_t>& Results() const { return results_; }
  ArrayUA_t<DiagnosticInfo_t>& DiagnosticInfos() { return diagnosticInfos_; }
  const ArrayUA_t<DiagnosticInfo_t>& DiagnosticInfos() const { return diagnosticInfos_; }

  static constexpr auto Fields()
  {
    using namespace fields;
    return std::make_tuple(Field(&ActivateSessionResponse_t::serverNonce_), Field(&ActivateSessionResponse_t::results_),
                           Field(&ActivateSessionResponse_t::diagnosticInfos_));
  }

private:
  ByteString_t serverNonce_;
  ArrayUA_t<StatusCode_t> results_;
  ArrayUA_t<DiagnosticInfo_t> diagnosticInfos_;
};

class CloseSessionRequest_t : public RequestOf_t<CloseSessionRequest_t> {
public:
  static constexpr uint32_t kTypeId = 471;
  static constexpr uint32_t kEncodingId = 473;
  TRAVO_MESSAGE_NAMES(CloseSessionRequest_t)

  Boolean_t& DeleteSubscriptions() { return deleteSubscriptions_; }
  const Boolean_t& DeleteSubscriptions() const { return deleteSubscriptions_; }

  static constexpr auto Fields()
  {
    using namespace fields;
    return std::make_tuple(Field(&CloseSessionRequest_t::deleteSubscriptions_));
  }

private:
  Boolean_t deleteSubscriptions_;
};

class CloseSessionResponse_t : public ResponseOf_t<CloseSessionResponse_t> {
public:
  static constexpr uint32_t kTypeId = 474;
  static constexpr uint32_t kEncodingId = 476;
  TRAVO_MESSAGE_NAMES(CloseSessionResponse_t)

  static constexpr auto Fields() { return std::make_tuple(); }
};

class CancelRequest_t : public RequestOf_t<CancelRequest_t> {
public:
  static constexpr uint32_t kTypeId = 477;
  static constexpr uint32_t kEncodingId = 479;
  TRAVO_MESSAGE_NAMES(CancelRequest_t)

  UInt32_t& RequestHandle() { return requestHandle_; }
  const UInt32_t& RequestHandle() const { return requestHandle_; }

  static constexpr auto Fields()
  {
    using namespace fields;
    return std::make_tuple(Field(&CancelRequest_t::requestHandle_));
  }

private:
  UInt32_t requestHandle_;
};

class CancelResponse_t : public ResponseOf_t<CancelResponse_t> {
public:
  static constexpr uint32_t kTypeId = 480;
  static constexpr uint32_t kEncodingId = 482;
  TRAVO_MESSAGE_NAMES(CancelResponse_t)

  UInt32_t& CancelCount() { return cancelCount_; }
  const UInt32_t& CancelCount() const { return cancelCount_; }

  static constexpr auto Fields()
  {
    using namespace fields;
    return std::make_tuple(Field(&CancelResponse_t::cancelCount_));
  }

private:
  UInt32_t cancelCount_;
};

}  // namespace travo

#endif
