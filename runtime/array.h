#ifndef TRAVO_RUNTIME_ARRAY_H
#define TRAVO_RUNTIME_ARRAY_H

#include <cstdint>
#include <type_traits>

#include "runtime/allocatable.h"
#include "runtime/assert.h"
#include "runtime/memory.h"
#include "runtime/placement_new.h"
#include "runtime/status.h"
#include "runtime/trace.h"

namespace travo {

// An owning block of exactly Size() elements, stored through the memory hooks.
// No growth and no copy: another size means another Initialise.
template <typename T>
class Array_t : public Allocatable_t {
public:
  Array_t() : block_(nullptr), count_(0) {}
  ~Array_t() override { Clear(); }
  Array_t(const Array_t&) = delete;
  Array_t& operator=(const Array_t&) = delete;

  // Discards the old elements first, whatever follows; a count of 0 or below leaves
  // the array empty and is no error.
  Status_t Initialise(int32_t count)
  {
    Clear();
    if (count <= 0) return Status_t();
    T* block = AllocateBlock(count);
    if (block == nullptr) return TRAVO_REPORT("travo::Array_t<T>::Initialise", BadOutOfMemory);
    Status_t status = ConstructRange(block, count, 0, count);
    if (status.IsBad()) {
      FreeBlock(block);
      return status;
    }
    block_ = block;
    count_ = count;
    return Status_t();
  }

  int32_t Size() const { return count_; }
  bool IsEmpty() const { return count_ == 0; }
  T* Value() { return block_; }
  const T* Value() const { return block_; }

  // Only a missing block is caught; keeping the index below Size() is the caller's duty.
  T& operator[](uint32_t index)
  {
    TRAVO_ASSERT(block_ != nullptr);
    return block_[index];
  }
  const T& operator[](uint32_t index) const
  {
    TRAVO_ASSERT(block_ != nullptr);
    return block_[index];
  }

  // Exchanges the contents of two arrays without touching any element.
  void Swap(Array_t& other)
  {
    T* block = block_;
    int32_t count = count_;
    block_ = other.block_;
    count_ = other.count_;
    other.block_ = block;
    other.count_ = count;
  }

  // Range steps over a raw block: constructing or destroying elements start .. start+count-1.
  static Status_t ConstructRange(T* block, int32_t capacity, int32_t start, int32_t count)
  {
    if (IsByteElement()) return Status_t();
    if (!IsRangeValid(block, capacity, start, count)) return Status_t(BadInvalidArgument);
    for (int32_t i = start; i < start + count; ++i) {
      PlacementNew_t placement(block + i);
      ::new (placement) T();
    }
    return Status_t();
  }

  static Status_t DestroyRange(T* block, int32_t capacity, int32_t start, int32_t count)
  {
    if (IsByteElement()) return Status_t();
    if (!IsRangeValid(block, capacity, start, count)) return Status_t(BadInvalidArgument);
    for (int32_t i = start; i < start + count; ++i) DestroyElement(block + i);
    return Status_t();
  }

private:
  // Byte blocks are raw storage: neither constructed nor destroyed element by element.
  static constexpr bool IsByteElement()
  {
    return std::is_same<T, char>::value || std::is_same<T, unsigned char>::value;
  }

  static bool IsRangeValid(T* block, int32_t capacity, int32_t start, int32_t count)
  {
    if (block == nullptr || capacity <= 0 || start < 0 || count < 0) return false;
    return int64_t(start) + int64_t(count) <= int64_t(capacity);
  }

  // The hooks take a 32-bit byte count; on 64-bit the product itself cannot tell an
  // overflow, so it is tested before the hook is asked.
  static T* AllocateBlock(int32_t count)
  {
    uint64_t bytes = uint64_t(count) * sizeof(T);
    if (bytes > UINT32_MAX) return nullptr;
    return static_cast<T*>(MemoryAllocate(static_cast<uint32_t>(bytes)));
  }

  static void FreeBlock(T* block) { MemoryFree(block); }

  static void DestroyElement(T* element) { element->~T(); }

  void Clear()
  {
    if (block_ != nullptr && count_ > 0) {
      DestroyRange(block_, count_, 0, count_);
      FreeBlock(block_);
    }
    block_ = nullptr;
    count_ = 0;
  }

  T* block_;
  int32_t count_;
};

}  // namespace travo

#endif
