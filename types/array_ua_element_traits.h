#ifndef TRAVO_TYPES_ARRAY_UA_ELEMENT_TRAITS_H
#define TRAVO_TYPES_ARRAY_UA_ELEMENT_TRAITS_H

#include <cstdint>
#include <type_traits>

namespace travo {

class BaseDataType_t;
class NodeId_t;
class Structure_t;
class ExtensibleParameter_t;
class String_t;
class ByteString_t;
class XmlElement_t;

// What an array needs to know of its element class. Written against forward
// declarations so that the array header compiles before every element class exists;
// everything that touches T itself is only looked at when an array of T is used.

// Names U but depends on D, so that code using U is checked only when D is known.
template <typename U, typename D>
struct DependentType_t {
  typedef U Type;
};

// The element classes that hold bytes and so accept a byte range inside each element.
template <typename T>
constexpr bool IsStringElement()
{
  return std::is_same<T, String_t>::value || std::is_same<T, ByteString_t>::value ||
         std::is_same<T, XmlElement_t>::value;
}

// Elements of these classes are of any derived class: they compare through their own
// virtual operations and are made by the codec in the class that the wire names.
template <typename T>
constexpr bool IsPolymorphicElement()
{
  return std::is_same<T, BaseDataType_t>::value || std::is_same<T, NodeId_t>::value ||
         std::is_same<T, Structure_t>::value;
}

template <typename T, typename = void>
struct HasTypeIdConstant_t : std::false_type {};
template <typename T>
struct HasTypeIdConstant_t<T, std::void_t<decltype(T::kTypeId)>> : std::true_type {};

// The DataType id an array of T reports. A variant array reports BaseDataType, an
// array of any structure or of extension objects reports Structure (an extension
// object itself reports its payload's id); every other class reports what one of its
// elements reports, asked once.
template <typename T>
uint32_t ArrayElementTypeId()
{
  if constexpr (std::is_same<T, BaseDataType_t>::value) {
    return 24;
  } else if constexpr (std::is_same<T, Structure_t>::value || std::is_same<T, ExtensibleParameter_t>::value) {
    return 22;
  } else if constexpr (std::is_same<T, NodeId_t>::value) {
    return 17;
  } else if constexpr (std::is_abstract<T>::value) {
    static_assert(HasTypeIdConstant_t<T>::value, "an abstract element class needs kTypeId");
    return T::kTypeId;
  } else {
    static const uint32_t typeId = [] {
      T element;
      uint16_t namespaceIndex = 0;
      return element.TypeId(namespaceIndex);
    }();
    return typeId;
  }
}

// Whether T is a numeric class; the abstract classes are not, whatever they hold.
template <typename T>
bool IsNumberType()
{
  if constexpr (std::is_abstract<T>::value) {
    return false;
  } else {
    static const bool isNumber = [] {
      T element;
      return element.IsNumber();
    }();
    return isNumber;
  }
}

}  // namespace travo

#endif
