#ifndef TRAVO_TYPES_BASE_DATA_TYPE_H
#define TRAVO_TYPES_BASE_DATA_TYPE_H

#include <cstdint>

#include "runtime/allocatable.h"
#include "runtime/array.h"
#include "runtime/index_range.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/ref_count.h"
#include "runtime/status.h"
#include "types/i_runtime_type.h"

namespace travo {

class IBuffer_t;
class ICodec_t;

// The root of every value. A value lives either as a plain member or local (never
// counted) or as SafeRefCount_t<X> held by IntrusivePtr_t; a value of any type travels
// as IntrusivePtr_t<BaseDataType_t>.
class BaseDataType_t : public Allocatable_t, public IRefCount_t, public IRuntimeType_t {
public:
  BaseDataType_t() {}
  ~BaseDataType_t() override {}

  TRAVO_UNCOUNTED_REF_COUNT()

  static const void* TypeTag()
  {
    static const char tag = 0;
    return &tag;
  }
  const void* RuntimeCast(const void* typeTag) const override { return typeTag == TypeTag() ? this : nullptr; }
  void* RuntimeCast(const void* typeTag) override { return typeTag == TypeTag() ? this : nullptr; }

  // Values of different TypeIds or classes are never equal and never greater;
  // "greater" of composite values means every member greater: a test, not an order.
  virtual bool operator==(const BaseDataType_t& other) const = 0;
  virtual bool operator>(const BaseDataType_t& other) const = 0;
  bool operator!=(const BaseDataType_t& other) const { return !(*this == other); }

  virtual uint32_t TypeId(uint16_t& namespaceIndex) const = 0;
  virtual Status_t CopyTo(IntrusivePtr_t<BaseDataType_t>& destination) const = 0;
  // A scalar has no parts: any range selects nothing of it.
  virtual Status_t WriteSubsetTo(const Array_t<IndexRange_t>& indexRange,
                                 IntrusivePtr_t<BaseDataType_t>& destination) const;
  virtual Status_t CopyFrom(const BaseDataType_t& source) = 0;
  // A scalar has no parts: a range on it is refused and the value kept.
  virtual Status_t WriteSubsetFrom(const Array_t<IndexRange_t>& indexRange, const BaseDataType_t& source);
  virtual Status_t Encode(ICodec_t& encoder, IBuffer_t& buffer) const = 0;
  virtual bool IsArray() const { return false; }
  virtual bool IsNumber() const { return false; }

  // Decodes a variant: a new value of the encoded type.
  static Status_t Decode(IBuffer_t& buffer, ICodec_t& decoder, IntrusivePtr_t<BaseDataType_t>& result);
};

}  // namespace travo

#endif
