#ifndef TRAVO_TYPES_STRUCTURE_H
#define TRAVO_TYPES_STRUCTURE_H

#include <cstdint>

#include "types/base_data_type.h"

namespace travo {

// The base of every structured value. Besides the value operations a structure names
// the encoding it is written under, which is what lets the codec frame it as an
// extension object and find its class again when reading one.
class Structure_t : public BaseDataType_t {
  TRAVO_RUNTIME_TYPE(Structure_t, BaseDataType_t)

public:
  Structure_t() {}
  ~Structure_t() override {}

  using BaseDataType_t::CopyTo;

  virtual uint32_t EncodingId(uint16_t& namespaceIndex) const = 0;

  uint32_t EncodingId() const
  {
    uint16_t namespaceIndex = 0;
    return EncodingId(namespaceIndex);
  }

  // A deep copy held as a structure; the destination changes only on success.
  Status_t CopyTo(IntrusivePtr_t<Structure_t>& destination) const;

  // Reads one extension object: the destination receives a structure only when the
  // codec knows its encoding; otherwise it keeps what it held.
  static Status_t Decode(IBuffer_t& buffer, ICodec_t& codec, IntrusivePtr_t<Structure_t>& destination);
};

}  // namespace travo

#endif
