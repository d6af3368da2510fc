#ifndef TRAVO_TYPES_NODE_ID_KIND_H
#define TRAVO_TYPES_NODE_ID_KIND_H

#include <cstdint>
#include <new>

#include "runtime/intrusive_ptr.h"
#include "runtime/safe_ref_count.h"
#include "runtime/status.h"
#include "runtime/trace.h"
#include "types/node_id.h"
#include "types/value.h"

namespace travo {

// A new heap NodeId of the source's kind; the destination changes only on success.
template <typename X>
Status_t DuplicateNodeId(const X& source, IntrusivePtr_t<NodeId_t>& destination)
{
  IntrusivePtr_t<X> copy(new (std::nothrow) SafeRefCount_t<X>(), true);
  if (!copy.is_set()) return TRAVO_REPORT("travo::DuplicateNodeId", BadOutOfMemory);
  Status_t status = copy->CopyFrom(source);
  if (status.IsBad()) return status;
  destination = copy;
  return Status_t();
}

// What the four kinds share: one identifier member of class I and the comparisons and
// copies over the pair (namespace index, identifier). X adds IsNull and Hash.
template <typename X, typename I, int32_t kIdentifierKind>
class NodeIdKind_t : public Value_t<X, NodeId_t> {
public:
  typedef Value_t<X, NodeId_t> ValueBase_t;
  TRAVO_VALUE_OPERATIONS(ValueBase_t)

  static constexpr uint32_t kTypeId = 17;

  I& Identifier() { return identifier_; }
  const I& Identifier() const { return identifier_; }

  bool operator==(const X& other) const
  {
    return this->NamespaceIndex() == other.NamespaceIndex() && identifier_ == other.Identifier();
  }

  // Both parts strictly greater: ns=2;i=1 and ns=1;i=5 are neither greater than the other.
  bool operator>(const X& other) const
  {
    return this->NamespaceIndex() > other.NamespaceIndex() && identifier_ > other.Identifier();
  }

  Status_t CopyFrom(const X& source)
  {
    if (&source == this) return Status_t();
    Status_t status = this->NamespaceIndex().CopyFrom(source.NamespaceIndex());
    if (status.IsBad()) return status;
    return identifier_.CopyFrom(source.Identifier());
  }

  Status_t Duplicate(IntrusivePtr_t<NodeId_t>& destination) const override
  {
    return DuplicateNodeId<X>(static_cast<const X&>(*this), destination);
  }
  int32_t IdentifierType() const override { return kIdentifierKind; }
  BaseDataType_t& IdentifierBase() override { return identifier_; }
  const BaseDataType_t& IdentifierBase() const override { return identifier_; }

private:
  I identifier_;
};

}  // namespace travo

#endif
