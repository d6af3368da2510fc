#ifndef TRAVO_TYPES_BROWSE_MESSAGES_H
#define TRAVO_TYPES_BROWSE_MESSAGES_H

#include <cstdint>
#include <tuple>

#include "types/array_ua.h"
#include "types/boolean.h"
#include "types/browse_structures.h"
#include "types/byte_string.h"
#include "types/numbers.h"
#include "types/service_message_of.h"

namespace travo {

class BrowseRequest_t : public RequestOf_t<BrowseRequest_t> {
public:
  static constexpr uint32_t kTypeId = 525;
  static constexpr uint32_t kEncodingId = 527;
  TRAVO_MESSAGE_NAMES(BrowseRequest_t)

  ViewDescription_t& View() { return view_; }
  const ViewDescription_t& View() const { return view_; }
  UInt32_t& RequestedMaxReferencesPerNode() { return requestedMaxReferencesPerNode_; }
  const UInt32_t& RequestedMaxReferencesPerNode() const { return requestedMaxReferencesPerNode_; }
  ArrayUA_t<BrowseDescription_t>& NodesToBrowse() { return nodesToBrowse_; }
  const ArrayUA_t<BrowseDescription_t>& NodesToBrowse() const { return nodesToBrowse_; }

  static constexpr auto Fields()
  {
    using namespace fields;
    return std::make_tuple(Field(&BrowseRequest_t::view_), Field(&BrowseRequest_t::requestedMaxReferencesPerNode_),
                           Field(&BrowseRequest_t::nodesToBrowse_));
  }

private:
  ViewDescription_t view_;
  UInt32_t requestedMaxReferencesPerNode_;
  ArrayUA_t<BrowseDescription_t> nodesToBrowse_;
};

class BrowseResponse_t : public ResultsResponseOf_t<BrowseResponse_t, BrowseResult_t> {
public:
  static constexpr uint32_t kTypeId = 528;
  static constexpr uint32_t kEncodingId = 530;
  TRAVO_MESSAGE_NAMES(BrowseResponse_t)
};

// The continuation points arrive as the plain byte strings the client holds; the
// service unpacks each into a browse state of its own.
class BrowseNextRequest_t : public RequestOf_t<BrowseNextRequest_t> {
public:
  static constexpr uint32_t kTypeId = 531;
  static constexpr uint32_t kEncodingId = 533;
  TRAVO_MESSAGE_NAMES(BrowseNextRequest_t)

  Boolean_t& ReleaseContinuationPoints() { return releaseContinuationPoints_; }
  const Boolean_t& ReleaseContinuationPoints() const { return releaseContinuationPoints_; }
  ArrayUA_t<ByteString_t>& ContinuationPoints() { return continuationPoints_; }
  const ArrayUA_t<ByteString_t>& ContinuationPoints() const { return continuationPoints_; }

  static constexpr auto Fields()
  {
    using namespace fields;
    return std::make_tuple(Field(&BrowseNextRequest_t::releaseContinuationPoints_),
                           Field(&BrowseNextRequest_t::continuationPoints_));
  }

private:
  Boolean_t releaseContinuationPoints_;
  ArrayUA_t<ByteString_t> continuationPoints_;
};

class BrowseNextResponse_t : public ResultsResponseOf_t<BrowseNextResponse_t, BrowseResult_t> {
public:
  static constexpr uint32_t kTypeId = 534;
  static constexpr uint32_t kEncodingId = 536;
  TRAVO_MESSAGE_NAMES(BrowseNextResponse_t)
};

}  // namespace travo

#endif
