#ifndef TRAVO_TYPES_SERVICE_MESSAGE_OF_H
#define TRAVO_TYPES_SERVICE_MESSAGE_OF_H

#include <cstdint>
#include <tuple>

#include "runtime/trace.h"
#include "types/array_ua.h"
#include "types/diagnostic_info.h"
#include "types/field_descriptors.h"
#include "types/field_table.h"
#include "types/request_message.h"
#include "types/response_message.h"

namespace travo {

// The common shape of a service message class X, written once over X's field list
// (the fields after the header, in wire order). X derives from RequestOf_t<X> or
// ResponseOf_t<X> and provides
//   static constexpr uint32_t kTypeId, kEncodingId;   both in namespace 0
//   TRAVO_MESSAGE_NAMES(X)                            the names its reports carry
//   static constexpr auto Fields();                   (types/field_descriptors.h)
// The server decodes requests and encodes responses; the other direction of each
// exists only to fail.
template <typename X>
class RequestOf_t : public RequestMessage_t {
public:
  uint32_t TypeId(uint16_t& namespaceIndex) const override
  {
    namespaceIndex = 0;
    return X::kTypeId;
  }
  uint32_t EncodingId(uint16_t& namespaceIndex) const override
  {
    namespaceIndex = 0;
    return X::kEncodingId;
  }
  Status_t EncodeBody(ICodec_t&, IBuffer_t&) const override
  {
    return TRAVO_REPORT(X::kEncodeBodyName, BadNotImplemented);
  }

  // The header, then every field in wire order; the first bad status ends it and the
  // fields decoded so far stay in the object.
  static Status_t Decode(IBuffer_t& buffer, ICodec_t& codec, X& result)
  {
    Status_t status = result.DecodeHeader(buffer, codec);
    if (status.IsBad()) return status;
    return field_table::Decode(result, buffer, codec);
  }
};

template <typename X>
class ResponseOf_t : public ResponseMessage_t {
public:
  uint32_t TypeId(uint16_t& namespaceIndex) const override
  {
    namespaceIndex = 0;
    return X::kTypeId;
  }
  uint32_t EncodingId(uint16_t& namespaceIndex) const override
  {
    namespaceIndex = 0;
    return X::kEncodingId;
  }
  // Every field in wire order after the header; the first bad status ends it.
  Status_t EncodeBody(ICodec_t& codec, IBuffer_t& buffer) const override
  {
    return field_table::Encode(static_cast<const X&>(*this), codec, buffer);
  }

  static Status_t Decode(IBuffer_t&, ICodec_t&, X&) { return TRAVO_REPORT(X::kDecodeName, BadNotImplemented); }
};

// The answer of every service that works on a list of operations: one result of
// class R per operation, then the optional diagnostics. X gives the ids.
template <typename X, typename R>
class ResultsResponseOf_t : public ResponseOf_t<X> {
public:
  ArrayUA_t<R>& Results() { return results_; }
  const ArrayUA_t<R>& Results() const { return results_; }
  ArrayUA_t<DiagnosticInfo_t>& DiagnosticInfos() { return diagnosticInfos_; }
  const ArrayUA_t<DiagnosticInfo_t>& DiagnosticInfos() const { return diagnosticInfos_; }

  static constexpr auto Fields()
  {
    using namespace fields;
    return std::make_tuple(Field(&ResultsResponseOf_t::results_), Field(&ResultsResponseOf_t::diagnosticInfos_));
  }

private:
  ArrayUA_t<R> results_;
  ArrayUA_t<DiagnosticInfo_t> diagnosticInfos_;
};

}  // namespace travo

// The operation names a message's own reports carry, e.g. "travo::ReadRequest_t::EncodeBody".
#define TRAVO_MESSAGE_NAMES(Class)                                                    \
  static constexpr const char* kEncodeBodyName = "travo::" #Class "::EncodeBody"; \
  static constexpr const char* kDecodeName = "travo::" #Class "::Decode";

#endif
