#include "session/continuation_point_store.h"

#include "runtime/scoped_lock.h"
#include "runtime/trace.h"

namespace travo {

Status_t ContinuationPointStore_t::Initialise(uint32_t capacity)
{
  capacity_ = capacity;
  return lock_.Initialise();
}

Status_t ContinuationPointStore_t::Add(const IntrusivePtr_t<const BrowseContinuationPoint_t>& point, bool mayEvict)
{
  ScopedLock_t guard(lock_);
  // A capacity of 0 stores nothing: no client can make a session keep points the
  // configuration has not allowed.
  if (points_.Count() >= capacity_) {
    if (!mayEvict || points_.Count() == 0) return Status_t(BadNoContinuationPoints);
    points_.DeleteFirst();
  }
  if (!point.is_set()) return TRAVO_REPORT("travo::ContinuationPointStore_t::Add", BadUnexpectedError);
  return points_.AddToTail(point);
}

bool ContinuationPointStore_t::Find(const BrowseContinuationPoint_t& point)
{
  ScopedLock_t guard(lock_);
  points_.ResetCurrent();
  for (IntrusivePtr_t<const BrowseContinuationPoint_t> stored = points_.GetNext(); stored.is_set();
       stored = points_.GetNext()) {
    if (*stored == point) return true;
  }
  return false;
}

Status_t ContinuationPointStore_t::Remove(const BrowseContinuationPoint_t& point)
{
  ScopedLock_t guard(lock_);
  points_.ResetCurrent();
  for (IntrusivePtr_t<const BrowseContinuationPoint_t> stored = points_.GetNext(); stored.is_set();
       stored = points_.GetNext()) {
    if (*stored == point) {
      points_.DeleteCurrent();
      return Status_t();
    }
  }
  return Status_t(BadNotFound);
}

uint32_t ContinuationPointStore_t::Count()
{
  ScopedLock_t guard(lock_);
  return points_.Count();
}

}  // namespace travo
