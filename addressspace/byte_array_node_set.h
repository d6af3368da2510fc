#ifndef TRAVO_ADDRESSSPACE_BYTE_ARRAY_NODE_SET_H
#define TRAVO_ADDRESSSPACE_BYTE_ARRAY_NODE_SET_H

#include <cstdint>

#include "runtime/intrusive_ptr.h"
#include "runtime/status.h"

namespace travo {

class AddressSpace_t;
class ByteArrayNode_t;
class ByteArrayRecord_t;
class IBuffer_t;
class INode_t;
template <typename T>
class IntrusiveList_t;

// A node set in one compact container, for shipping a prepared address space:
//
//   UInt32 version (1) | UInt32 node count n | n x UInt32 record offset | the records
//
// all little-endian, each offset counted from the container's start, the records in
// node order one after the other; a record ends where the next begins (the last at the
// container's end). The export writes the records of ordinary nodes; the import makes
// a read-only byte-array node over each record, which keeps its attributes encoded in
// the container and decodes them on every read.
//
// The container is outside input. The import checks that the count fits, that the
// offsets lie inside the container and increase, and each record's layout before it
// makes a node over it; a container that fails is BadDecodingError and never read
// beyond its end.
class ByteArrayNodeSet_t {
public:
  static constexpr uint32_t kVersion = 1;
  static constexpr uint32_t kFixedHeaderSize = 8;
  static constexpr uint32_t kOffsetSize = 4;

  // The container at the buffer's start, which must still be empty (BadInvalidArgument).
  // The first bad status ends the export and leaves what was written.
  static Status_t Export(IntrusiveList_t<INode_t>& nodes, bool storeDisplayNames, IBuffer_t& buffer);

  // The container from the buffer's start (BadInvalidArgument when the buffer is
  // missing, partly read or not contiguous). The address space keeps the buffer for
  // its whole life, even when the import fails, and takes only one (BadInvalidState);
  // a version other than 1 is BadInvalidArgument. The first bad status ends the import
  // and the nodes added before it stay.
  static Status_t Import(AddressSpace_t& addressSpace, const IntrusivePtr_t<IBuffer_t>& buffer);

  // One node's record at the buffer's write position, by the node's class
  // (BadTypeMismatch for a class that has no record form).
  static Status_t EncodeNode(const INode_t& node, bool storeDisplayNames, IBuffer_t& buffer);
  // The byte-array node of the record's class over the record.
  static IntrusivePtr_t<ByteArrayNode_t> CreateNode(const ByteArrayRecord_t& record, Status_t& status);
};

}  // namespace travo

#endif
