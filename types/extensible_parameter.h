#ifndef TRAVO_TYPES_EXTENSIBLE_PARAMETER_H
#define TRAVO_TYPES_EXTENSIBLE_PARAMETER_H

#include <cstdint>

#include "types/structure.h"
#include "types/value.h"

namespace travo {

// An extension-object field: one structure of any class, or none. It has no ids of
// its own and answers with those of what it holds, so that it is written under its
// payload's encoding.
class ExtensibleParameter_t : public Value_t<ExtensibleParameter_t, Structure_t> {
public:
  typedef Value_t<ExtensibleParameter_t, Structure_t> ValueBase_t;
  TRAVO_VALUE_OPERATIONS(ValueBase_t)
  using Structure_t::CopyTo;
  using Structure_t::EncodingId;

  static constexpr uint32_t kTypeId = 0;
  static constexpr const char* kCopyFromName = "travo::ExtensibleParameter_t::CopyFrom";

  ExtensibleParameter_t() : unknownType_(false) {}
  ~ExtensibleParameter_t() override {}

  uint32_t TypeId(uint16_t& namespaceIndex) const override;
  uint32_t EncodingId(uint16_t& namespaceIndex) const override;

  bool operator==(const ExtensibleParameter_t& other) const;
  bool operator>(const ExtensibleParameter_t& other) const;
  // A deep copy: the payload is never shared with the source.
  Status_t CopyFrom(const ExtensibleParameter_t& source);

  Status_t Encode(ICodec_t& codec, IBuffer_t& buffer) const override;
  // The payload is replaced only by a structure of a class the codec knows; an empty,
  // XML or unknown extension object leaves it as it was.
  static Status_t Decode(IBuffer_t& buffer, ICodec_t& codec, ExtensibleParameter_t& result);

  IntrusivePtr_t<Structure_t>& Payload() { return payload_; }
  IntrusivePtr_t<const Structure_t> Payload() const { return IntrusivePtr_t<const Structure_t>(payload_); }
  // The same without a count, for a look while the parameter lives (the encoder's).
  const Structure_t* LentPayload() const { return payload_.get(); }
  // The last decode met an extension object that named a type but gave no structure (a
  // type without a class here, or an XML body): what the peer sent is not "nothing".
  bool HoldsUnknownType() const { return unknownType_; }

private:
  IntrusivePtr_t<Structure_t> payload_;
  bool unknownType_;
};

}  // namespace travo

#endif
