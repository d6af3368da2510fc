#ifndef TRAVO_ADDRESSSPACE_LISTENER_LIST_H
#define TRAVO_ADDRESSSPACE_LISTENER_LIST_H

#include <cstdint>
#include <new>

#include "runtime/allocatable.h"
#include "runtime/array.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/ref_count.h"
#include "runtime/safe_ref_count.h"
#include "runtime/status.h"
#include "runtime/trace.h"

namespace travo {

// The listeners registered with one owner, in order of registration (one listener may
// be registered twice and is then told twice). A change builds a new set and replaces
// the old one, which is never changed again: a notification takes the current set
// under the owner's lock and walks it with the lock released, so listeners run
// unlocked while others register or leave on other threads. The owner serialises the
// changes with its own lock.
template <typename L>
class ListenerList_t {
public:
  class Set_t : public IRefCount_t, public Allocatable_t {
  public:
    ~Set_t() override {}
    uint32_t Count() const { return static_cast<uint32_t>(listeners.Size()); }
    L& operator[](uint32_t index) const { return *listeners[index]; }

    Array_t<IntrusivePtr_t<L>> listeners;
  };

  ListenerList_t() {}
  ListenerList_t(const ListenerList_t&) = delete;
  ListenerList_t& operator=(const ListenerList_t&) = delete;

  // Appends at the end; BadOutOfRange once the set cannot grow, BadOutOfMemory when the
  // new set cannot be made (the old one then stays).
  Status_t Add(const IntrusivePtr_t<L>& listener)
  {
    int32_t count = set_.is_set() ? set_->listeners.Size() : 0;
    if (count == INT32_MAX) return TRAVO_REPORT("travo::ListenerList_t<L>::Add", BadOutOfRange);
    IntrusivePtr_t<Set_t> set;
    Status_t status = MakeSet(count + 1, set);
    if (status.IsBad()) return status;
    for (int32_t i = 0; i < count; ++i) set->listeners[i] = set_->listeners[i];
    set->listeners[count] = listener;
    set_ = set;
    return Status_t();
  }

  enum RemoveResult_t { kRemoved, kNoListeners, kNotListed };

  // Takes out the first registration of this very listener. The set goes when its
  // last listener leaves.
  RemoveResult_t Remove(const L* listener, Status_t& status)
  {
    status = Good;
    if (!set_.is_set()) return kNoListeners;
    int32_t count = set_->listeners.Size();
    int32_t found = -1;
    for (int32_t i = 0; i < count && found < 0; ++i) {
      if (set_->listeners[i].get() == listener) found = i;
    }
    if (found < 0) return kNotListed;
    if (count == 1) {
      set_.reset();
      return kRemoved;
    }
    IntrusivePtr_t<Set_t> set;
    status = MakeSet(count - 1, set);
    if (status.IsBad()) return kNotListed;
    for (int32_t i = 0, j = 0; i < count; ++i) {
      if (i != found) set->listeners[j++] = set_->listeners[i];
    }
    set_ = set;
    return kRemoved;
  }

  // The current set, to walk after the owner's lock is released; empty when there are
  // no listeners.
  IntrusivePtr_t<const Set_t> Snapshot() const { return set_; }
  bool IsEmpty() const { return !set_.is_set(); }

private:
  static Status_t MakeSet(int32_t count, IntrusivePtr_t<Set_t>& set)
  {
    set = new (std::nothrow) SafeRefCount_t<Set_t>();
    if (!set.is_set()) return TRAVO_REPORT("travo::ListenerList_t<L>::MakeSet", BadOutOfMemory);
    return set->listeners.Initialise(count);
  }

  IntrusivePtr_t<const Set_t> set_;
};

}  // namespace travo

#endif
