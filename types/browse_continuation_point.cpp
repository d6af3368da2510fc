#include "types/browse_continuation_point.h"

#include <new>

#include "runtime/safe_ref_count.h"
#include "types/field_table.h"
#include "types/node_id_numeric.h"

namespace travo {

Status_t BrowseContinuationPoint_t::SetState(const IntrusivePtr_t<NodeId_t>& viewId,
                                             const BrowseDescription_t& description, uint32_t maxReferencesPerNode,
                                             uint32_t referenceIndex)
{
  if (viewId.is_set()) {
    IntrusivePtr_t<NodeId_t> keep(viewId);
    Status_t status = keep->Duplicate(viewId_);
    if (status.IsBad()) return status;
  } else {
    IntrusivePtr_t<NodeId_t> nullView(new (std::nothrow) SafeRefCount_t<NodeIdNumeric_t>(), true);
    if (!nullView.is_set()) return Status_t(BadOutOfMemory);
    viewId_ = nullView;
  }
  Status_t status = browseDescription_.CopyFrom(description);
  if (status.IsBad()) return status;
  maxReferencesPerNode_ = maxReferencesPerNode;
  referenceIndex_ = referenceIndex;
  isValid_ = true;
  return Status_t();
}

bool BrowseContinuationPoint_t::operator==(const BrowseContinuationPoint_t& other) const
{
  return field_table::Equal(*this, other);
}

bool BrowseContinuationPoint_t::operator>(const BrowseContinuationPoint_t& other) const
{
  return field_table::Greater(*this, other);
}

Status_t BrowseContinuationPoint_t::CopyFrom(const BrowseContinuationPoint_t& source)
{
  // A point that holds no state has none to copy (its description has no node, which
  // a description copy refuses): the copy is an empty, invalid point.
  if (!source.isValid_) {
    viewId_.reset();
    browseDescription_.NodeId().reset();
    browseDescription_.BrowseDirection().Value() = BrowseDirection_t::Forward;
    browseDescription_.ReferenceTypeId().reset();
    browseDescription_.IncludeSubtypes().Value(false);
    browseDescription_.NodeClassMask() = 0u;
    browseDescription_.ResultMask() = 0u;
    maxReferencesPerNode_ = 0u;
    referenceIndex_ = 0u;
    isValid_ = false;
    return Status_t();
  }
  return field_table::Copy(*this, source);
}

Status_t BrowseContinuationPoint_t::Encode(ICodec_t& codec, IBuffer_t& buffer) const
{
  if (!isValid_) return ByteString_t::Encode(codec, buffer);
  return EncodeState(codec, buffer);
}

// The state goes straight into the output behind a placeholder count, which is filled
// in once the state's length is known.
Status_t BrowseContinuationPoint_t::EncodeState(ICodec_t& codec, IBuffer_t& buffer) const
{
  uint32_t start = buffer.WriteIndex();
  Status_t status = UInt32_t(0).Encode(codec, buffer);
  if (status.IsBad()) return status;
  status = codec.Encode(viewId_.get(), buffer);
  if (status.IsBad()) return status;
  status = browseDescription_.Encode(codec, buffer);
  if (status.IsBad()) return status;
  status = maxReferencesPerNode_.Encode(codec, buffer);
  if (status.IsBad()) return status;
  status = referenceIndex_.Encode(codec, buffer);
  if (status.IsBad()) return status;

  uint32_t end = buffer.WriteIndex();
  status = buffer.WriteIndex(start);
  if (status.IsBad()) return status;
  status = UInt32_t(end - start - 4).Encode(codec, buffer);
  if (status.IsBad()) return status;
  return buffer.WriteIndex(end);
}

}  // namespace travo
