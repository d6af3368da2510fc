#ifndef TRAVO_TYPES_TRANSLATE_BROWSE_PATHS_MESSAGES_H
#define TRAVO_TYPES_TRANSLATE_BROWSE_PATHS_MESSAGES_H

#include <cstdint>
#include <tuple>

#include "types/array_ua.h"
#include "types/browse_path_structures.h"
#include "types/service_message_of.h"

namespace travo {

// TranslateBrowsePathsToNodeIds.
class TranslateBrowsePathsRequest_t : public RequestOf_t<TranslateBrowsePathsRequest_t> {
public:
  static constexpr uint32_t kTypeId = 552;
  static constexpr uint32_t kEncodingId = 554;
  TRAVO_MESSAGE_NAMES(TranslateBrowsePathsRequest_t)

  ArrayUA_t<BrowsePath_t>& BrowsePaths() { return browsePaths_; }
  const ArrayUA_t<BrowsePath_t>& BrowsePaths() const { return browsePaths_; }

  static constexpr auto Fields()
  {
    using namespace fields;
    return std::make_tuple(Field(&TranslateBrowsePathsRequest_t::browsePaths_));
  }

private:
  ArrayUA_t<BrowsePath_t> browsePaths_;
};

class TranslateBrowsePathsResponse_t
    : public ResultsResponseOf_t<TranslateBrowsePathsResponse_t, BrowsePathResult_t> {
public:
  static constexpr uint32_t kTypeId = 555;
  static constexpr uint32_t kEncodingId = 557;
  TRAVO_MESSAGE_NAMES(TranslateBrowsePathsResponse_t)
};

}  // namespace travo

#endif
