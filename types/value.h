#ifndef TRAVO_TYPES_VALUE_H
#define TRAVO_TYPES_VALUE_H

#include <new>

#include "encoding/i_codec.h"
#include "runtime/safe_ref_count.h"
#include "runtime/trace.h"
#include "types/base_data_type.h"

namespace travo {

// The generic clone behind every CopyTo: the destination changes only on success.
template <typename X>
Status_t CopyToDestination(const X& source, IntrusivePtr_t<BaseDataType_t>& destination)
{
  IntrusivePtr_t<X> copy(new (std::nothrow) SafeRefCount_t<X>(), true);
  if (!copy.is_set()) return TRAVO_REPORT("travo::CopyToDestination", BadOutOfMemory);
  Status_t status = copy->CopyFrom(source);
  if (status.IsBad()) return status;
  destination = copy;
  return status;
}

// TypeId decides first (Int32 5 is not UInt32 5), then the class (an array and a
// scalar of its element type share a TypeId), then the typed comparison.
template <typename T>
bool IsEqual(const T& self, const BaseDataType_t& other)
{
  uint16_t selfNamespace = 0;
  uint16_t otherNamespace = 0;
  if (self.TypeId(selfNamespace) != other.TypeId(otherNamespace)) return false;
  if (selfNamespace != otherNamespace) return false;
  const T* typed = RuntimeCast<const T*>(&other);
  if (typed == nullptr) return false;
  return self == *typed;
}

template <typename T>
bool IsGreater(const T& self, const BaseDataType_t& other)
{
  uint16_t selfNamespace = 0;
  uint16_t otherNamespace = 0;
  if (self.TypeId(selfNamespace) != other.TypeId(otherNamespace)) return false;
  if (selfNamespace != otherNamespace) return false;
  const T* typed = RuntimeCast<const T*>(&other);
  if (typed == nullptr) return false;
  return self > *typed;
}

// The codec writes a built-in class through its overload for that class. Structures
// have no such overload: they write their fields themselves by overriding Encode, so
// for them the generic form is never called and only has to compile.
template <typename X>
auto EncodeThroughCodec(ICodec_t& encoder, const X& value, IBuffer_t& buffer, int)
    -> decltype(encoder.Encode(value, buffer))
{
  return encoder.Encode(value, buffer);
}

template <typename X>
Status_t EncodeThroughCodec(ICodec_t&, const X&, IBuffer_t&, long)
{
  return TRAVO_REPORT("travo::Value_t::Encode", BadNotImplemented);
}

// The uniform operations of a value class X, written once. X derives from
// Value_t<X, Base> and provides:
//   static constexpr uint32_t kTypeId;               its DataType identifier (namespace 0)
//   static constexpr const char* kCopyFromName;      "travo::X_t::CopyFrom", for the report
//   bool operator==(const X&) const; bool operator>(const X&) const;
//   Status_t CopyFrom(const X&);
// and brings the virtual forms back into scope with
//   typedef Value_t<X, Base> ValueBase_t;  TRAVO_VALUE_OPERATIONS(ValueBase_t)
// A class that needs another wire form overrides Encode itself.
template <typename X, typename Base>
class Value_t : public Base {
public:
  using Base::Base;

  static const void* TypeTag()
  {
    static const char tag = 0;
    return &tag;
  }
  const void* RuntimeCast(const void* typeTag) const override
  {
    if (typeTag == TypeTag()) return static_cast<const X*>(this);
    return Base::RuntimeCast(typeTag);
  }
  void* RuntimeCast(const void* typeTag) override
  {
    if (typeTag == TypeTag()) return static_cast<X*>(this);
    return Base::RuntimeCast(typeTag);
  }

  bool operator==(const BaseDataType_t& other) const override { return IsEqual<X>(Self(), other); }
  bool operator>(const BaseDataType_t& other) const override { return IsGreater<X>(Self(), other); }
  uint32_t TypeId(uint16_t& namespaceIndex) const override
  {
    namespaceIndex = 0;
    return X::kTypeId;
  }
  Status_t CopyTo(IntrusivePtr_t<BaseDataType_t>& destination) const override
  {
    return CopyToDestination<X>(Self(), destination);
  }
  Status_t CopyFrom(const BaseDataType_t& source) override
  {
    const X* typed = ::travo::RuntimeCast<const X*>(&source);
    if (typed == nullptr) return TRAVO_REPORT(X::kCopyFromName, BadTypeMismatch);
    return static_cast<X&>(*this).CopyFrom(*typed);
  }
  Status_t Encode(ICodec_t& encoder, IBuffer_t& buffer) const override
  {
    return EncodeThroughCodec(encoder, Self(), buffer, 0);
  }
  static Status_t Decode(IBuffer_t& buffer, ICodec_t& decoder, X& result) { return decoder.Decode(buffer, result); }

private:
  const X& Self() const { return static_cast<const X&>(*this); }
};

}  // namespace travo

// The typed comparisons and copy of a value class hide the virtual ones of the same
// name; this brings them back so both forms can be called on the class.
#define TRAVO_VALUE_OPERATIONS(ValueBase) \
  using ValueBase::operator==;            \
  using ValueBase::operator>;             \
  using ValueBase::CopyFrom;

#endif
