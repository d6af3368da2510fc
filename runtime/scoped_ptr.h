#ifndef TRAVO_RUNTIME_SCOPED_PTR_H
#define TRAVO_RUNTIME_SCOPED_PTR_H

#include "runtime/assert.h"

namespace travo {

// Sole owner of a heap object with a virtual destructor (events, states, text
// buffers). Ownership moves only through ScopedPtrTransfer, swap and reset.
template <typename T>
class ScopedPtr_t {
public:
  explicit ScopedPtr_t(T* p = nullptr) : p_(p) {}
  ~ScopedPtr_t() { delete p_; }
  ScopedPtr_t(const ScopedPtr_t&) = delete;
  ScopedPtr_t& operator=(const ScopedPtr_t&) = delete;

  T* operator->() const
  {
    TRAVO_ASSERT(p_ != nullptr);
    return p_;
  }
  T& operator*() const
  {
    TRAVO_ASSERT(p_ != nullptr);
    return *p_;
  }
  T* get() const { return p_; }
  bool is_set() const { return p_ != nullptr; }

  void swap(ScopedPtr_t& other)
  {
    T* p = p_;
    p_ = other.p_;
    other.p_ = p;
  }

  // The new object is in place before the old one's destructor runs.
  template <typename U>
  void reset(U* p)
  {
    T* converted = p;
    TRAVO_ASSERT(converted == nullptr || converted != p_);
    ScopedPtr_t temporary(converted);
    swap(temporary);
  }
  void reset(decltype(nullptr) = nullptr)
  {
    ScopedPtr_t temporary;
    swap(temporary);
  }

  // Gives the object up without destroying it.
  T* release()
  {
    T* p = p_;
    p_ = nullptr;
    return p;
  }

private:
  T* p_;
};

template <typename U, typename T>
inline void ScopedPtrTransfer(ScopedPtr_t<U>& source, ScopedPtr_t<T>& destination)
{
  if (static_cast<void*>(&source) == static_cast<void*>(&destination)) return;
  destination.reset(source.release());
}

}  // namespace travo

#endif
