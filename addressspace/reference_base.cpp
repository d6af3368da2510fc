#include "addressspace/reference_base.h"

#include <new>

#include "runtime/scoped_lock.h"
#include "runtime/trace.h"
#include "types/node_id.h"

namespace travo {

Status_t ReferenceBase_t::InitialiseBase(bool isInverse)
{
  isInverse_ = isInverse;
  return lock_.Initialise();
}

bool ReferenceBase_t::IsInView(const NodeId_t& view) const
{
  ScopedLock_t lock(lock_);
  if (!views_.is_set()) return false;
  views_->ResetCurrent();
  for (IntrusivePtr_t<const NodeId_t> listed = views_->GetNext(); listed.is_set(); listed = views_->GetNext()) {
    if (*listed == view) return true;
  }
  return false;
}

Status_t ReferenceBase_t::AddView(const IntrusivePtr_t<const NodeId_t>& view)
{
  if (!view.is_set()) return TRAVO_REPORT("travo::ReferenceBase_t::AddView", BadNothingToDo);
  ScopedLock_t lock(lock_);
  if (!views_.is_set()) {
    IntrusiveList_t<const NodeId_t>* views = new (std::nothrow) IntrusiveList_t<const NodeId_t>();
    if (views == nullptr) return TRAVO_REPORT("travo::ReferenceBase_t::AddView", BadOutOfMemory);
    views_.reset(views);
  }
  return views_->AddToTail(view);
}

Status_t ReferenceBase_t::RemoveView(const NodeId_t& view)
{
  ScopedLock_t lock(lock_);
  if (!views_.is_set()) return TRAVO_REPORT("travo::ReferenceBase_t::RemoveView", BadOutOfRange);
  IntrusivePtr_t<const NodeId_t> removed = views_->Remove(&view);
  if (views_->Count() == 0) views_.reset();
  if (!removed.is_set()) return TRAVO_REPORT("travo::ReferenceBase_t::RemoveView", BadNotFound);
  return Status_t();
}

}  // namespace travo
