#ifndef TRAVO_TYPES_WRITE_MESSAGES_H
#define TRAVO_TYPES_WRITE_MESSAGES_H

#include <cstdint>
#include <tuple>

#include "types/array_ua.h"
#include "types/attribute_structures.h"
#include "types/service_message_of.h"
#include "types/status_code.h"

namespace travo {

class WriteRequest_t : public RequestOf_t<WriteRequest_t> {
public:
  static constexpr uint32_t kTypeId = 671;
  static constexpr uint32_t kEncodingId = 673;
  TRAVO_MESSAGE_NAMES(WriteRequest_t)

  ArrayUA_t<WriteValue_t>& NodesToWrite() { return nodesToWrite_; }
  const ArrayUA_t<WriteValue_t>& NodesToWrite() const { return nodesToWrite_; }

  static constexpr auto Fields()
  {
    using namespace fields;
    return std::make_tuple(Field(&WriteRequest_t::nodesToWrite_));
  }

private:
  ArrayUA_t<WriteValue_t> nodesToWrite_;
};

class WriteResponse_t : public ResultsResponseOf_t<WriteResponse_t, StatusCode_t> {
public:
  static constexpr uint32_t kTypeId = 674;
  static constexpr uint32_t kEncodingId = 676;
  TRAVO_MESSAGE_NAMES(WriteResponse_t)
};

}  // namespace travo

#endif
