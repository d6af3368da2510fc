/*
 * Keeps the list of views a reference belongs to, creating it with the first view and deleting it
 * with the last. Adding, removing and searching take the same lock, chosen from the reference's
 * address, while a null list pointer answers a search without it.
 */
#include "addressspace/reference_base.h"

#include <cstdint>
#include <new>

#include "platform/lock.h"
#include "runtime/scoped_lock.h"
#include "runtime/trace.h"
#include "types/node_id.h"

namespace travo {

namespace {

// The view locks, one picked by the reference's address. A few are enough: they are
// taken only for references that have views, and held for one walk of a short list.
Lock_t& ViewLock(const void* reference)
{
  static Lock_t locks[16];
  // Addresses 0x1040 to 0x107F shift to 65 and so use lock 1. Unrelated references can share a
  // lock, so never take a second one while holding one.
  return locks[(reinterpret_cast<uintptr_t>(reference) >> 6) % 16];
}

}  // namespace

ReferenceBase_t::~ReferenceBase_t() { delete views_.load(std::memory_order_relaxed); }

Status_t ReferenceBase_t::InitialiseBase(bool isInverse)
{
  isInverse_ = isInverse;
  return Status_t();
}

bool ReferenceBase_t::IsInView(const NodeId_t& view) const
{
  if (views_.load(std::memory_order_acquire) == nullptr) return false;
  ScopedLock_t lock(ViewLock(this));
  // Loaded again because RemoveView may have deleted the list between the first check and the
  // lock.
  Views_t* views = views_.load(std::memory_order_relaxed);
  if (views == nullptr) return false;
  // The cursor belongs to the list, and an earlier search that found its view left it partway.
  views->ResetCurrent();
  for (IntrusivePtr_t<const NodeId_t> listed = views->GetNext(); listed.is_set(); listed = views->GetNext()) {
    if (*listed == view) return true;
  }
  return false;
}

Status_t ReferenceBase_t::AddView(const IntrusivePtr_t<const NodeId_t>& view)
{
  if (!view.is_set()) return TRAVO_REPORT("travo::ReferenceBase_t::AddView", BadNothingToDo);
  ScopedLock_t lock(ViewLock(this));
  Views_t* views = views_.load(std::memory_order_relaxed);
  if (views == nullptr) {
    views = new (std::nothrow) Views_t();
    if (views == nullptr) return TRAVO_REPORT("travo::ReferenceBase_t::AddView", BadOutOfMemory);
    views_.store(views, std::memory_order_release);
  }
  return views->AddToTail(view);
}

Status_t ReferenceBase_t::RemoveView(const NodeId_t& view)
{
  ScopedLock_t lock(ViewLock(this));
  Views_t* views = views_.load(std::memory_order_relaxed);
  if (views == nullptr) return TRAVO_REPORT("travo::ReferenceBase_t::RemoveView", BadOutOfRange);
  IntrusivePtr_t<const NodeId_t> removed = views->Remove(&view);
  // Dropping the empty list lets IsInView answer without the lock again.
  if (views->Count() == 0) {
    views_.store(nullptr, std::memory_order_release);
    delete views;
  }
  if (!removed.is_set()) return TRAVO_REPORT("travo::ReferenceBase_t::RemoveView", BadNotFound);
  return Status_t();
}

}  // namespace travo
