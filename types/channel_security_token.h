#ifndef TRAVO_TYPES_CHANNEL_SECURITY_TOKEN_H
#define TRAVO_TYPES_CHANNEL_SECURITY_TOKEN_H

#include <cstdint>
#include <tuple>

#include "types/date_time.h"
#include "types/field_descriptors.h"
#include "types/numbers.h"
#include "types/structure_of.h"

namespace travo {

// The token of a secure channel, as the open-channel response returns it. The
// lifetime is held signed; on the wire it is the same four bytes.
class ChannelSecurityToken_t : public StructureOf_t<ChannelSecurityToken_t> {
public:
  static constexpr uint32_t kTypeId = 441;
  static constexpr uint32_t kEncodingId = 443;
  TRAVO_STRUCTURE_NAMES(ChannelSecurityToken_t)

  UInt32_t& ChannelId() { return channelId_; }
  const UInt32_t& ChannelId() const { return channelId_; }
  UInt32_t& TokenId() { return tokenId_; }
  const UInt32_t& TokenId() const { return tokenId_; }
  DateTime_t& CreatedAt() { return createdAt_; }
  const DateTime_t& CreatedAt() const { return createdAt_; }
  Int32_t& RevisedLifetime() { return revisedLifetime_; }
  const Int32_t& RevisedLifetime() const { return revisedLifetime_; }

  static constexpr auto Fields()
  {
    using namespace fields;
    return std::make_tuple(Field(&ChannelSecurityToken_t::channelId_), Field(&ChannelSecurityToken_t::tokenId_),
                           Field(&ChannelSecurityToken_t::createdAt_),
                           Field(&ChannelSecurityToken_t::revisedLifetime_));
  }

private:
  UInt32_t channelId_;
  UInt32_t tokenId_;
  DateTime_t createdAt_;
  Int32_t revisedLifetime_;
};

}  // namespace travo

#endif
