#ifndef TRAVO_TYPES_ARRAY_UA_BASE_H
#define TRAVO_TYPES_ARRAY_UA_BASE_H

#include <cstdint>

#include "runtime/intrusive_ptr.h"
#include "runtime/status.h"
#include "types/base_data_type.h"
#include "types/i_runtime_type.h"

namespace travo {

class IBuffer_t;
class ICodec_t;
class Int32_t;
template <typename T>
class ArrayUA_t;

// The face of an array value that does not depend on its element class: code that
// meets a value of unknown type asks IsArray(), casts to this class and reads the
// shape, or writes structure elements as extension objects, without knowing T.
class ArrayUA_Base_t : public BaseDataType_t {
  TRAVO_RUNTIME_TYPE(ArrayUA_Base_t, BaseDataType_t)

public:
  ArrayUA_Base_t() {}
  ~ArrayUA_Base_t() override {}

  bool IsArray() const override { return true; }

  // The holder itself, through which decoders and subset reads install dimensions.
  virtual IntrusivePtr_t<ArrayUA_t<Int32_t>>& ArrayDimensions() = 0;
  // A new holder of the same dimensions array, empty when there is none.
  virtual IntrusivePtr_t<const ArrayUA_t<Int32_t>> ArrayDimensions() const = 0;
  virtual uint32_t Count() const = 0;
  // 1 without dimensions or with an empty dimensions array: a plain array is 1-D.
  virtual uint32_t NumberOfDimensions() const = 0;
  // The count, then every element as an extension object; only structures pass.
  virtual Status_t EncodeExtensionObjects(ICodec_t& encoder, IBuffer_t& buffer) const = 0;
};

}  // namespace travo

#endif
