#ifndef TRAVO_RUNTIME_SAFE_REF_COUNT_H
#define TRAVO_RUNTIME_SAFE_REF_COUNT_H

#include <atomic>
#include <cstdint>
#include <type_traits>

#include "runtime/ref_count.h"

namespace travo {

namespace detail {
// Gives T's counting slots real bodies; T without an IRefCount_t base gets new ones.
template <typename T, bool = std::is_base_of<IRefCount_t, T>::value>
class SafeRefCountBase_t : public T {
public:
  int32_t RefCount() const override { return count_.load(std::memory_order_seq_cst); }
  void AddRef() const override { count_.fetch_add(1, std::memory_order_relaxed); }
  void Release() const override
  {
    // acq_rel: every write made through other references is visible to the destructor.
    if (count_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
  }

private:
  mutable std::atomic<int32_t> count_{0};
};

template <typename T>
class SafeRefCountBase_t<T, false> : public T {
public:
  virtual int32_t RefCount() const { return count_.load(std::memory_order_seq_cst); }
  virtual void AddRef() const { count_.fetch_add(1, std::memory_order_relaxed); }
  virtual void Release() const
  {
    // acq_rel: every write made through other references is visible to the destructor.
    if (count_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
  }

private:
  mutable std::atomic<int32_t> count_{0};
};
}  // namespace detail

// The one implementation of counting: the last Release deletes the complete object,
// on whichever thread gives the last reference back.
template <typename T>
class SafeRefCount_t final : public detail::SafeRefCountBase_t<T> {
public:
  SafeRefCount_t() {}
  ~SafeRefCount_t() override {}
  SafeRefCount_t(const SafeRefCount_t&) = delete;
  SafeRefCount_t& operator=(const SafeRefCount_t&) = delete;
};

}  // namespace travo

#endif
