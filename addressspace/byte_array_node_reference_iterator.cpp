/*
 * Steps through a node's references by index and has the node decode the one it stands on.
 * Initialise fixes the count, First and Next move the index, and both fetch through Current. An
 * index of -1 means the walk has not begun.
 */
#include "addressspace/byte_array_node_reference_iterator.h"

#include "runtime/trace.h"

namespace travo {

Status_t ByteArrayNode_t::ReferenceIterator_t::Initialise(const IntrusivePtr_t<const ByteArrayNode_t>& node)
{
  node_ = node;
  count_ = 0;
  index_ = -1;
  if (!node_.is_set()) return TRAVO_REPORT("travo::ByteArrayNode_t::ReferenceIterator_t::Initialise", BadInvalidArgument);
  uint32_t count = 0;
  Status_t status = node_->ReferenceCount(count);
  if (status.IsBad()) return status;
  count_ = count;
  return status;
}

IntrusivePtr_t<IReference_t> ByteArrayNode_t::ReferenceIterator_t::First() const
{
  index_ = 0;
  return Current();
}

IntrusivePtr_t<IReference_t> ByteArrayNode_t::ReferenceIterator_t::Next() const
{
  // On a fresh or reset iterator Next gives the first reference, because Current turns -1 into 0.
  if (index_ < 0) return Current();
  // Adding on the left keeps a count of 0 right, where count_ - 1 would wrap to 4294967295. With a
  // count of 3 the index stops at 2.
  if (uint32_t(index_) + 1 < count_) {
    ++index_;
    return Current();
  }
  return IntrusivePtr_t<IReference_t>();
}

IntrusivePtr_t<IReference_t> ByteArrayNode_t::ReferenceIterator_t::Current() const
{
  if (index_ < 0) index_ = 0;
  // Also catches First on an empty list, where index 0 is not below count 0.
  if (!node_.is_set() || uint32_t(index_) >= count_) return IntrusivePtr_t<IReference_t>();
  // A reference that does not decode ends nothing: the walk just finds no reference here.
  Status_t status;
  return node_->DecodeReference(uint32_t(index_), status);
}

Status_t ByteArrayNode_t::ReferenceIterator_t::RemoveCurrent()
{
  return TRAVO_REPORT("travo::ByteArrayNode_t::ReferenceIterator_t::RemoveCurrent", BadNotSupported);
}

void ByteArrayNode_t::ReferenceIterator_t::Reset() const { index_ = -1; }

}  // namespace travo
