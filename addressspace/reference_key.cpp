/*
 * Turns a reference's direction, type and target into one 32-bit key, and compares a reference
 * with those three by value. Each step starts from the hash the previous one returned, so the
 * order of mixing is part of the key. Different references can still get the same key, so a match
 * by key has to be confirmed with ReferenceMatches.
 */
#include "addressspace/reference_key.h"

#include "addressspace/i_reference.h"
#include "types/byte_string.h"
#include "types/node_id.h"
#include "types/node_id_guid.h"
#include "types/node_id_numeric.h"
#include "types/node_id_opaque.h"
#include "types/node_id_string.h"

namespace travo {

namespace {

// FNV-1a, one step per byte.
uint32_t MixBytes(uint32_t hash, const uint8_t* data, int32_t length)
{
  // Null data or a length of zero or less leaves the hash as it was; the product wraps at 32 bits.
  for (int32_t i = 0; data != nullptr && i < length; ++i) hash = (hash ^ data[i]) * 16777619u;
  return hash;
}

uint32_t MixWord(uint32_t hash, uint32_t word)
{
  // Low byte first on every machine: 0x0102 is mixed as 02, 01, 00, 00.
  uint8_t bytes[4] = {uint8_t(word), uint8_t(word >> 8), uint8_t(word >> 16), uint8_t(word >> 24)};
  return MixBytes(hash, bytes, 4);
}

uint32_t MixByteString(uint32_t hash, const ByteString_t& bytes) { return MixBytes(hash, bytes.Data(), bytes.Length()); }

// Equal NodeIds mix equally: the kind, the namespace and the identifier's value decide.
uint32_t MixNodeId(uint32_t hash, const NodeId_t* nodeId)
{
  // A missing id still mixes a marker word, so it changes the hash.
  if (nodeId == nullptr) return MixWord(hash, 0xFFFFFFFFu);
  // Kind value 1 in namespace 2 gives the word 0x00010002, so equal identifiers in different
  // namespaces mix different words.
  hash = MixWord(hash, (uint32_t(nodeId->IdentifierType()) << 16) | nodeId->NamespaceIndex().Value());
  if (const NodeIdNumeric_t* numeric = RuntimeCast<const NodeIdNumeric_t*>(nodeId)) {
    return MixWord(hash, numeric->Identifier().Value());
  }
  if (const NodeIdString_t* text = RuntimeCast<const NodeIdString_t*>(nodeId)) {
    return MixByteString(hash, text->Identifier().Payload());
  }
  if (const NodeIdGuid_t* guid = RuntimeCast<const NodeIdGuid_t*>(nodeId)) {
    return MixBytes(hash, guid->Identifier().Value(), 16);
  }
  if (const NodeIdOpaque_t* opaque = RuntimeCast<const NodeIdOpaque_t*>(nodeId)) {
    return MixByteString(hash, opaque->Identifier());
  }
  return MixWord(hash, nodeId->Hash());
}

}  // namespace

uint32_t ReferenceKey(const NodeId_t* referenceTypeId, const NodeId_t* targetId, bool isInverse)
{
  uint32_t hash = MixWord(2166136261u, isInverse ? 1u : 0u);
  // The inner call runs first: type, then target.
  return MixNodeId(MixNodeId(hash, referenceTypeId), targetId);
}

uint32_t ReferenceKey(const IReference_t& reference)
{
  IntrusivePtr_t<const NodeId_t> type = reference.ReferenceTypeId();
  IntrusivePtr_t<const NodeId_t> target = reference.TargetNodeId();
  return ReferenceKey(type.get(), target.get(), reference.IsInverse());
}

bool ReferenceMatches(const IReference_t& reference, const NodeId_t& referenceTypeId, const NodeId_t& targetId,
                      bool isInverse)
{
  if (reference.IsInverse() != isInverse) return false;
  IntrusivePtr_t<const NodeId_t> type = reference.ReferenceTypeId();
  // A reference without a type or target matches nothing.
  if (!type.is_set() || *type != referenceTypeId) return false;
  IntrusivePtr_t<const NodeId_t> target = reference.TargetNodeId();
  return target.is_set() && *target == targetId;
}

}  // namespace travo
