#ifndef TRAVO_RUNTIME_INTRUSIVE_PTR_H
#define TRAVO_RUNTIME_INTRUSIVE_PTR_H

#include <type_traits>

#include "runtime/assert.h"
#include "runtime/ref_count.h"

namespace travo {

// A SafeRefCount_t<X> of a class without the counting interface (a text buffer) counts
// itself; it is reached by its own operations.
template <typename T>
inline void IntrusivePtrAddRef(T* p)
{
  if (p == nullptr) return;
  if constexpr (std::is_base_of<IRefCount_t, T>::value) {
    static_cast<const IRefCount_t*>(p)->AddRef();
  } else {
    p->AddRef();
  }
}

template <typename T>
inline void IntrusivePtrRelease(T* p)
{
  if (p == nullptr) return;
  if constexpr (std::is_base_of<IRefCount_t, T>::value) {
    static_cast<const IRefCount_t*>(p)->Release();
  } else {
    p->Release();
  }
}

// Holds one reference to a counted object. The new reference is always taken before
// the old one is given back, so whatever the old object's destruction reaches sees the
// new value, and self-assignment is harmless. A holder taken from (a temporary, most
// often: a result assigned) hands its reference over and is left empty, which spares
// the count a rise and a fall that every thread touching the object would feel.
template <typename T>
class IntrusivePtr_t {
public:
  IntrusivePtr_t() : p_(nullptr) {}
  IntrusivePtr_t(T* p, bool addRef) : p_(p)
  {
    if (addRef) IntrusivePtrAddRef(p_);
  }
  IntrusivePtr_t(T* p) : p_(p) { IntrusivePtrAddRef(p_); }  // NOLINT: raw pointers convert
  IntrusivePtr_t(const IntrusivePtr_t& other) : p_(other.p_) { IntrusivePtrAddRef(p_); }
  template <typename U, typename = typename std::enable_if<std::is_convertible<U*, T*>::value>::type>
  IntrusivePtr_t(const IntrusivePtr_t<U>& other) : p_(other.get())  // NOLINT
  {
    IntrusivePtrAddRef(p_);
  }
  IntrusivePtr_t(IntrusivePtr_t&& other) noexcept : p_(other.p_) { other.p_ = nullptr; }
  template <typename U, typename = typename std::enable_if<std::is_convertible<U*, T*>::value>::type>
  IntrusivePtr_t(IntrusivePtr_t<U>&& other) noexcept : p_(other.detach())  // NOLINT
  {
  }
  ~IntrusivePtr_t() { IntrusivePtrRelease(p_); }

  IntrusivePtr_t& operator=(const IntrusivePtr_t& other)
  {
    IntrusivePtr_t(other).swap(*this);
    return *this;
  }
  IntrusivePtr_t& operator=(IntrusivePtr_t&& other) noexcept
  {
    IntrusivePtr_t(static_cast<IntrusivePtr_t&&>(other)).swap(*this);
    return *this;
  }
  IntrusivePtr_t& operator=(T* p)
  {
    IntrusivePtr_t(p, true).swap(*this);
    return *this;
  }
  template <typename U, typename = typename std::enable_if<std::is_convertible<U*, T*>::value>::type>
  IntrusivePtr_t& operator=(const IntrusivePtr_t<U>& other)
  {
    IntrusivePtr_t(other).swap(*this);
    return *this;
  }
  template <typename U, typename = typename std::enable_if<std::is_convertible<U*, T*>::value>::type>
  IntrusivePtr_t& operator=(IntrusivePtr_t<U>&& other) noexcept
  {
    IntrusivePtr_t(static_cast<IntrusivePtr_t<U>&&>(other)).swap(*this);
    return *this;
  }

  void swap(IntrusivePtr_t& other)
  {
    T* p = p_;
    p_ = other.p_;
    other.p_ = p;
  }
  void reset() { IntrusivePtr_t().swap(*this); }
  void reset(T* p) { IntrusivePtr_t(p, true).swap(*this); }
  // Hands the reference to the caller: the holder is empty and the count unchanged.
  T* detach()
  {
    T* p = p_;
    p_ = nullptr;
    return p;
  }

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

private:
  T* p_;
};

template <typename T>
inline bool operator==(const IntrusivePtr_t<T>& a, const IntrusivePtr_t<T>& b)
{
  return a.get() == b.get();
}

template <typename T>
inline bool operator!=(const IntrusivePtr_t<T>& a, const IntrusivePtr_t<T>& b)
{
  return a.get() != b.get();
}

}  // namespace travo

#endif
