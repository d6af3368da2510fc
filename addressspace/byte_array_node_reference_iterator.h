#ifndef TRAVO_ADDRESSSPACE_BYTE_ARRAY_NODE_REFERENCE_ITERATOR_H
#define TRAVO_ADDRESSSPACE_BYTE_ARRAY_NODE_REFERENCE_ITERATOR_H

#include <cstdint>

#include "addressspace/byte_array_node.h"
#include "addressspace/i_iterator.h"
#include "addressspace/i_reference.h"
#include "runtime/allocatable.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/status.h"

namespace travo {

// Walks a byte-array node's references in record order, decoding each one when the
// walk reaches it; two visits of one index give two equal but distinct references. The
// iterator holds its node, so the node outlives it; the references it hands out hold
// only NodeIds. Past the end Next answers empty and the walk stays on the last
// reference.
class ByteArrayNode_t::ReferenceIterator_t : public IIterator_t<IReference_t>, public Allocatable_t {
public:
  ReferenceIterator_t() : count_(0), index_(-1) {}
  ~ReferenceIterator_t() override {}
  ReferenceIterator_t(const ReferenceIterator_t&) = delete;
  ReferenceIterator_t& operator=(const ReferenceIterator_t&) = delete;

  // Keeps the node and reads its reference count; a count that cannot be read leaves
  // an iterator over no references and is returned.
  Status_t Initialise(const IntrusivePtr_t<const ByteArrayNode_t>& node);

  IntrusivePtr_t<IReference_t> First() const override;
  IntrusivePtr_t<IReference_t> Next() const override;
  IntrusivePtr_t<IReference_t> Current() const override;
  // BadNotSupported: the record cannot change.
  Status_t RemoveCurrent() override;
  void Reset() const override;

private:
  IntrusivePtr_t<const ByteArrayNode_t> node_;
  uint32_t count_;
  // Walking does not change what is walked, so a read-only iterator still moves.
  mutable int32_t index_;
};

}  // namespace travo

#endif
