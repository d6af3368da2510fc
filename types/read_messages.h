#ifndef TRAVO_TYPES_READ_MESSAGES_H
#define TRAVO_TYPES_READ_MESSAGES_H

#include <cstdint>
#include <tuple>

#include "types/array_ua.h"
#include "types/attribute_structures.h"
#include "types/data_value.h"
#include "types/duration.h"
#include "types/service_message_of.h"
#include "types/timestamps_to_return.h"

namespace travo {

// A timestamps choice outside the members decodes as Invalid, for the service to
// refuse; nothing else is judged here.
class ReadRequest_t : public RequestOf_t<ReadRequest_t> {
public:
  static constexpr uint32_t kTypeId = 629;
  static constexpr uint32_t kEncodingId = 631;
  TRAVO_MESSAGE_NAMES(ReadRequest_t)

  Duration_t& MaxAge() { return maxAge_; }
  const Duration_t& MaxAge() const { return maxAge_; }
  TimestampsToReturn_t& TimestampsToReturn() { return timestampsToReturn_; }
  const TimestampsToReturn_t& TimestampsToReturn() const { return timestampsToReturn_; }
  ArrayUA_t<ReadValueId_t>& NodesToRead() { return nodesToRead_; }
  const ArrayUA_t<ReadValueId_t>& NodesToRead() const { return nodesToRead_; }

  static constexpr auto Fields()
  {
    using namespace fields;
    return std::make_tuple(Field(&ReadRequest_t::maxAge_), Field(&ReadRequest_t::timestampsToReturn_),
                           Field(&ReadRequest_t::nodesToRead_));
  }

private:
  Duration_t maxAge_;
  TimestampsToReturn_t timestampsToReturn_;
  ArrayUA_t<ReadValueId_t> nodesToRead_;
};

class ReadResponse_t : public ResultsResponseOf_t<ReadResponse_t, DataValue_t> {
public:
  static constexpr uint32_t kTypeId = 632;
  static constexpr uint32_t kEncodingId = 634;
  TRAVO_MESSAGE_NAMES(ReadResponse_t)
};

}  // namespace travo

#endif
