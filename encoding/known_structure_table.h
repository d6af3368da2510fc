#ifndef TRAVO_ENCODING_KNOWN_STRUCTURE_TABLE_H
#define TRAVO_ENCODING_KNOWN_STRUCTURE_TABLE_H

#include <cstdint>
#include <new>

#include "runtime/intrusive_ptr.h"
#include "runtime/safe_ref_count.h"
#include "runtime/status.h"
#include "runtime/trace.h"

namespace travo {

class IBuffer_t;
class ICodec_t;
class Structure_t;

// Makes the structure of one class from an extension object's body; structure changes
// only when the body decodes.
typedef Status_t (*StructureDecoder_t)(IBuffer_t& body, ICodec_t& codec, IntrusivePtr_t<Structure_t>& structure);

// One structure the codec rebuilds from an extension object: its DefaultBinary encoding
// id (namespace 0) and how to decode it.
struct KnownStructure_t {
  uint32_t encodingId;
  StructureDecoder_t decode;
};

// The entry of an encoding id, or null when the codec does not know it.
const KnownStructure_t* FindKnownStructure(uint32_t encodingId);

// The decoder of every table line: a new X, filled by X's own static Decode.
template <typename X>
Status_t DecodeStructureAs(IBuffer_t& body, ICodec_t& codec, IntrusivePtr_t<Structure_t>& structure)
{
  IntrusivePtr_t<X> decoded(new (std::nothrow) SafeRefCount_t<X>(), true);
  if (!decoded.is_set()) return TRAVO_REPORT("travo::UABinaryCodec_t::DecodeKnownType", BadOutOfMemory);
  Status_t status = X::Decode(body, codec, *decoded);
  if (status.IsBad()) return status;
  structure = static_cast<IntrusivePtr_t<X>&&>(decoded);
  return status;
}

}  // namespace travo

#endif
