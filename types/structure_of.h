#ifndef TRAVO_TYPES_STRUCTURE_OF_H
#define TRAVO_TYPES_STRUCTURE_OF_H

#include <cstdint>

#include "types/field_table.h"
#include "types/structure.h"
#include "types/value.h"

namespace travo {

// The common shape of a structure class X, written once over X's field list.
// X derives from StructureOf_t<X> and provides:
//   static constexpr uint32_t kTypeId, kEncodingId;   both in namespace 0
//   TRAVO_STRUCTURE_NAMES(X)                          the names its reports carry
//   static constexpr auto Fields();                   its fields in wire order
//                                                     (types/field_descriptors.h)
// and gets the typed and virtual comparisons, copies, Encode and the static Decode.
// A class whose source must pass a test before anything is copied declares
//   static Status_t CheckCopySource(const X& source);
template <typename X>
class StructureOf_t : public Value_t<X, Structure_t> {
public:
  typedef Value_t<X, Structure_t> ValueBase_t;
  TRAVO_VALUE_OPERATIONS(ValueBase_t)
  using Structure_t::CopyTo;
  using Structure_t::EncodingId;

  uint32_t EncodingId(uint16_t& namespaceIndex) const override
  {
    namespaceIndex = 0;
    return X::kEncodingId;
  }

  bool operator==(const X& other) const { return field_table::Equal(Self(), other); }
  bool operator>(const X& other) const { return field_table::Greater(Self(), other); }

  Status_t CopyFrom(const X& source)
  {
    Status_t status = X::CheckCopySource(source);
    if (status.IsBad()) return status;
    return field_table::Copy(static_cast<X&>(*this), source);
  }

  Status_t Encode(ICodec_t& codec, IBuffer_t& buffer) const override
  {
    return field_table::Encode(Self(), codec, buffer);
  }

  static Status_t Decode(IBuffer_t& buffer, ICodec_t& codec, X& result)
  {
    return field_table::Decode(result, buffer, codec);
  }

  static Status_t CheckCopySource(const X&) { return Status_t(); }

private:
  const X& Self() const { return static_cast<const X&>(*this); }
};

}  // namespace travo

// For the classes whose typed copy is itself virtual: declares it and keeps the
// other CopyFrom forms callable.
#define TRAVO_VIRTUAL_TYPED_COPY(Class)                                                    \
  using StructureOf_t<Class>::CopyFrom;                                                    \
  virtual Status_t CopyFrom(const Class& source) { return StructureOf_t<Class>::CopyFrom(source); }

#endif
