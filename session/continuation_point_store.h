#ifndef TRAVO_SESSION_CONTINUATION_POINT_STORE_H
#define TRAVO_SESSION_CONTINUATION_POINT_STORE_H

#include <cstdint>

#include "platform/lock.h"
#include "runtime/allocatable.h"
#include "runtime/intrusive_list.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/status.h"
#include "services/i_continuation_point_store.h"
#include "types/browse_continuation_point.h"

namespace travo {

// The Browse continuation points one session has handed out and not yet had back,
// oldest first. The capacity bounds what a client can make the server keep: a full
// store refuses a new point unless the caller lets the oldest one go.
//
// The session and its Browse jobs (other actors, on other workers) share it; every
// operation holds the store's lock from start to end, comparisons and the release of a
// removed point included. Points are never changed once stored.
class ContinuationPointStore_t : public IContinuationPointStore_t, public Allocatable_t {
public:
  ContinuationPointStore_t() : capacity_(0) {}
  ~ContinuationPointStore_t() override {}
  ContinuationPointStore_t(const ContinuationPointStore_t&) = delete;
  ContinuationPointStore_t& operator=(const ContinuationPointStore_t&) = delete;

  // Once, before any other operation.
  Status_t Initialise(uint32_t capacity);

  Status_t Add(const IntrusivePtr_t<const BrowseContinuationPoint_t>& point, bool mayEvict) override;
  bool Find(const BrowseContinuationPoint_t& point) override;
  Status_t Remove(const BrowseContinuationPoint_t& point) override;

  uint32_t Count();

private:
  IntrusiveList_t<const BrowseContinuationPoint_t> points_;
  uint32_t capacity_;
  Lock_t lock_;
};

}  // namespace travo

#endif
