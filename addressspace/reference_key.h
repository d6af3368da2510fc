#ifndef TRAVO_ADDRESSSPACE_REFERENCE_KEY_H
#define TRAVO_ADDRESSSPACE_REFERENCE_KEY_H

#include <cstdint>

namespace travo {

class IReference_t;
class NodeId_t;

// The key under which a node's reference list files a reference: its type, its target
// and its direction, by NodeId value. References that match (below) have equal keys,
// so a node finds the one it holds of a type to a target without walking the others.
// The NodeIds' own hash is the node table's bucket key, a plain byte sum that names
// such as "Tank12" and "Tank21" share; the key mixes every byte instead.
uint32_t ReferenceKey(const NodeId_t* referenceTypeId, const NodeId_t* targetId, bool isInverse);
// Reads the reference's type and target, which for a reference that holds nodes asks
// those nodes for their NodeIds: never call it under a node's lock.
uint32_t ReferenceKey(const IReference_t& reference);

// Whether the reference is of that type, to that target, in that direction, by value.
bool ReferenceMatches(const IReference_t& reference, const NodeId_t& referenceTypeId, const NodeId_t& targetId,
                      bool isInverse);

}  // namespace travo

#endif
