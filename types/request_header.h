#ifndef TRAVO_TYPES_REQUEST_HEADER_H
#define TRAVO_TYPES_REQUEST_HEADER_H

#include <cstdint>
#include <tuple>

#include "types/date_time.h"
#include "types/extensible_parameter.h"
#include "types/field_descriptors.h"
#include "types/node_id.h"
#include "types/numbers.h"
#include "types/string.h"

namespace travo {

// The header of every request. Decoding checks nothing: the token of any NodeId kind,
// any timeout hint and any diagnostics mask are taken for the channel and the session
// to judge, and an additional header of an unknown type is skipped.
class RequestHeader_t {
public:
  TRAVO_STRUCTURE_NAMES(RequestHeader_t)

  RequestHeader_t() {}

  IntrusivePtr_t<NodeId_t>& AuthenticationToken() { return authenticationToken_; }
  const IntrusivePtr_t<NodeId_t>& AuthenticationToken() const { return authenticationToken_; }
  DateTime_t& Timestamp() { return timestamp_; }
  const DateTime_t& Timestamp() const { return timestamp_; }
  UInt32_t& RequestHandle() { return requestHandle_; }
  const UInt32_t& RequestHandle() const { return requestHandle_; }
  UInt32_t& ReturnDiagnostics() { return returnDiagnostics_; }
  const UInt32_t& ReturnDiagnostics() const { return returnDiagnostics_; }
  String_t& AuditEntryId() { return auditEntryId_; }
  const String_t& AuditEntryId() const { return auditEntryId_; }
  UInt32_t& TimeoutHint() { return timeoutHint_; }
  const UInt32_t& TimeoutHint() const { return timeoutHint_; }
  ExtensibleParameter_t& AdditionalHeader() { return additionalHeader_; }
  const ExtensibleParameter_t& AdditionalHeader() const { return additionalHeader_; }

  // A deep copy; the token is duplicated in its own kind.
  Status_t CopyFrom(const RequestHeader_t& source);
  // The server never sends a request.
  Status_t Encode(ICodec_t& codec, IBuffer_t& buffer) const;
  static Status_t Decode(IBuffer_t& buffer, ICodec_t& codec, RequestHeader_t& result);

  static constexpr auto Fields()
  {
    using namespace fields;
    return std::make_tuple(NodeIdField<kOptional, kOptional>(&RequestHeader_t::authenticationToken_),
                           Field(&RequestHeader_t::timestamp_), Field(&RequestHeader_t::requestHandle_),
                           Field(&RequestHeader_t::returnDiagnostics_), Field(&RequestHeader_t::auditEntryId_),
                           Field(&RequestHeader_t::timeoutHint_), Field(&RequestHeader_t::additionalHeader_));
  }

private:
  RequestHeader_t(const RequestHeader_t&) = delete;
  RequestHeader_t& operator=(const RequestHeader_t&) = delete;

  IntrusivePtr_t<NodeId_t> authenticationToken_;
  DateTime_t timestamp_;
  UInt32_t requestHandle_;
  UInt32_t returnDiagnostics_;
  String_t auditEntryId_;
  UInt32_t timeoutHint_;
  ExtensibleParameter_t additionalHeader_;
};

}  // namespace travo

#endif
