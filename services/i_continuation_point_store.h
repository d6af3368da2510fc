#ifndef TRAVO_SERVICES_I_CONTINUATION_POINT_STORE_H
#define TRAVO_SERVICES_I_CONTINUATION_POINT_STORE_H

#include "runtime/intrusive_ptr.h"
#include "runtime/ref_count.h"
#include "runtime/status.h"

namespace travo {

class BrowseContinuationPoint_t;

// What a browse needs of the store in which a session keeps the continuation points it
// has handed out. The session owns the store; every Browse and BrowseNext job of the
// session uses it, on any worker, so each operation is atomic on its own.
class IContinuationPointStore_t : public IRefCount_t {
public:
  ~IContinuationPointStore_t() override {}

  // A full store makes room by dropping its oldest point only when the caller allows it;
  // otherwise BadNoContinuationPoints and nothing changes.
  virtual Status_t Add(const IntrusivePtr_t<const BrowseContinuationPoint_t>& point, bool mayEvict) = 0;
  // Whether a stored point equals this one (by browse state, not by identity).
  virtual bool Find(const BrowseContinuationPoint_t& point) = 0;
  // Drops the oldest equal point; BadNotFound when there is none.
  virtual Status_t Remove(const BrowseContinuationPoint_t& point) = 0;
};

}  // namespace travo

#endif
