#ifndef TRAVO_ADDRESSSPACE_ATTRIBUTE_IDS_H
#define TRAVO_ADDRESSSPACE_ATTRIBUTE_IDS_H

#include <cstdint>

namespace travo {

// The OPC UA attribute ids, as the nodes pass them to their read hooks and change
// listeners. In an attribute mask, attribute n is bit n.
enum AttributeId_t : uint32_t {
  kAttributeNodeId = 1,
  kAttributeNodeClass = 2,
  kAttributeBrowseName = 3,
  kAttributeDisplayName = 4,
  kAttributeDescription = 5,
  kAttributeWriteMask = 6,
  kAttributeUserWriteMask = 7,
  kAttributeIsAbstract = 8,
  kAttributeSymmetric = 9,
  kAttributeInverseName = 10,
  kAttributeContainsNoLoops = 11,
  kAttributeEventNotifier = 12,
  kAttributeValue = 13,
  kAttributeDataType = 14,
  kAttributeValueRank = 15,
  kAttributeArrayDimensions = 16,
  kAttributeAccessLevel = 17,
  kAttributeUserAccessLevel = 18,
  kAttributeMinimumSamplingInterval = 19,
  kAttributeHistorizing = 20,
  kAttributeExecutable = 21,
  kAttributeUserExecutable = 22,
};

// Whether a mask of attribute ids holds the given one; ids beyond the mask's width are
// never held.
inline bool IsAttributeOfInterest(uint32_t mask, uint32_t attributeId)
{
  return attributeId < 32 && (mask & (uint32_t(1) << attributeId)) != 0;
}

}  // namespace travo

#endif
