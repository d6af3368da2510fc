#ifndef TRAVO_TYPES_RESPONSE_HEADER_H
#define TRAVO_TYPES_RESPONSE_HEADER_H

#include <cstdint>
#include <tuple>

#include "types/array_ua.h"
#include "types/date_time.h"
#include "types/diagnostic_info.h"
#include "types/extensible_parameter.h"
#include "types/field_descriptors.h"
#include "types/numbers.h"
#include "types/status_code.h"
#include "types/string.h"

namespace travo {

// The header of every response; a fault carries its status in ServiceResult.
class ResponseHeader_t {
public:
  TRAVO_STRUCTURE_NAMES(ResponseHeader_t)

  ResponseHeader_t() {}

  DateTime_t& GetTimestamp() { return timestamp_; }
  const DateTime_t& GetTimestamp() const { return timestamp_; }
  UInt32_t& GetRequestHandle() { return requestHandle_; }
  const UInt32_t& GetRequestHandle() const { return requestHandle_; }
  StatusCode_t& GetServiceResult() { return serviceResult_; }
  const StatusCode_t& GetServiceResult() const { return serviceResult_; }
  DiagnosticInfo_t& GetServiceDiagnostics() { return serviceDiagnostics_; }
  const DiagnosticInfo_t& GetServiceDiagnostics() const { return serviceDiagnostics_; }
  ArrayUA_t<String_t>& GetStringTable() { return stringTable_; }
  const ArrayUA_t<String_t>& GetStringTable() const { return stringTable_; }
  ExtensibleParameter_t& GetAdditionalHeader() { return additionalHeader_; }
  const ExtensibleParameter_t& GetAdditionalHeader() const { return additionalHeader_; }

  Status_t Encode(ICodec_t& codec, IBuffer_t& buffer) const;
  // The server never reads a response.
  static Status_t Decode(IBuffer_t& buffer, ICodec_t& codec, ResponseHeader_t& result);

  static constexpr auto Fields()
  {
    using namespace fields;
    return std::make_tuple(Field(&ResponseHeader_t::timestamp_), Field(&ResponseHeader_t::requestHandle_),
                           Field(&ResponseHeader_t::serviceResult_), Field(&ResponseHeader_t::serviceDiagnostics_),
                           Field(&ResponseHeader_t::stringTable_), Field(&ResponseHeader_t::additionalHeader_));
  }

private:
  ResponseHeader_t(const ResponseHeader_t&) = delete;
  ResponseHeader_t& operator=(const ResponseHeader_t&) = delete;

  DateTime_t timestamp_;
  UInt32_t requestHandle_;
  StatusCode_t serviceResult_;
  DiagnosticInfo_t serviceDiagnostics_;
  ArrayUA_t<String_t> stringTable_;
  ExtensibleParameter_t additionalHeader_;
};

}  // namespace travo

#endif
