#ifndef TRAVO_TYPES_ARRAY_UA_ELEMENT_CODING_H
#define TRAVO_TYPES_ARRAY_UA_ELEMENT_CODING_H

#include <new>
#include <type_traits>

#include "encoding/i_codec.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/safe_ref_count.h"
#include "runtime/status.h"
#include "runtime/trace.h"
#include "types/array_ua_element_traits.h"

namespace travo {

class IBuffer_t;

// Reads one array element into the holder. An element of a value class is made here
// and filled in place; a variant, an extension object or a NodeId is made by the
// codec in the class that the encoded data names. The element made here never
// replaces one the holder had before until it exists, and is never decoded into an
// object the holder held before.
template <typename T>
Status_t ArrayUADecode(IBuffer_t& buffer, ICodec_t& decoder, IntrusivePtr_t<T>& element)
{
  if constexpr (IsPolymorphicElement<T>()) {
    return decoder.Decode(buffer, element);
  } else if constexpr (std::is_same<T, const NodeId_t>::value) {
    // A shared, read-only NodeId: the holder keeps what it had unless a new one decodes.
    typedef IntrusivePtr_t<typename DependentType_t<NodeId_t, T>::Type> Decoded_t;
    Decoded_t decoded;
    Status_t status = decoder.Decode(buffer, decoded);
    if (status.IsGood()) element = static_cast<Decoded_t&&>(decoded);
    return status;
  } else {
    element = IntrusivePtr_t<T>(new (std::nothrow) SafeRefCount_t<T>(), true);
    if (!element.is_set()) return TRAVO_REPORT("travo::ArrayUADecode", BadOutOfMemory);
    return T::Decode(buffer, decoder, *element);
  }
}

// Writes the element one holder holds. Only a variant and an extension object have a
// form for "nothing" (the null variant, the null extension object).
template <typename T>
Status_t ArrayUAEncode(const IntrusivePtr_t<T>& element, ICodec_t& encoder, IBuffer_t& buffer)
{
  if constexpr (std::is_same<T, BaseDataType_t>::value) {
    return encoder.EncodeVariant(element.get(), buffer);
  } else if constexpr (std::is_same<T, Structure_t>::value) {
    return encoder.EncodeExtensionObject(element.get(), buffer);
  } else {
    if (!element.is_set()) return TRAVO_REPORT("travo::ArrayUAEncode", BadEncodingError);
    return element->Encode(encoder, buffer);
  }
}

}  // namespace travo

#endif
