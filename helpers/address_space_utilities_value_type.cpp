// Whether a value may stand where a DataType, a ValueRank and ArrayDimensions are
// declared: the one rule by which written values and call arguments are checked before
// any store, reader/writer or method handler sees them.
#include "addressspace/i_address_space.h"
#include "helpers/address_space_utilities.h"
#include "runtime/trace.h"
#include "types/array_ua.h"
#include "types/array_ua_base.h"
#include "types/node_id_numeric.h"
#include "types/numbers.h"
#include "types/structure.h"

namespace travo {

namespace {

constexpr uint32_t kInt32 = 6;
constexpr uint32_t kLastScalarBuiltIn = 21;  // LocalizedText: the built-in types 1..21 carry values of their own
constexpr uint32_t kStructure = 22;
constexpr uint32_t kBaseDataType = 24;
constexpr uint32_t kEnumeration = 29;

constexpr int32_t kScalarOrOneDimension = -3;
constexpr int32_t kAnyRank = -2;
constexpr int32_t kScalar = -1;
constexpr int32_t kOneOrMoreDimensions = 0;

// The DataType a value carries, as the NodeId its class names.
NodeIdNumeric_t TypeOf(const BaseDataType_t& value)
{
  uint16_t namespaceIndex = 0;
  uint32_t identifier = value.TypeId(namespaceIndex);
  return NodeIdNumeric_t(namespaceIndex, identifier);
}

// A value of type given fits where declared stands when it is that type or one of its
// subtypes; an enumeration comes as the Int32 it is encoded as; and a subtype of a
// built-in type (a Duration, a UtcTime) comes as the built-in type it is encoded as.
bool TypeFits(const NodeIdNumeric_t& given, const NodeId_t& declared, const IAddressSpace_t& addressSpace)
{
  if (given == declared) return true;
  if (AddressSpaceUtilities_t::IsSubtypeOf(given, declared, addressSpace)) return true;
  if (given.NamespaceIndex().Value() != 0) return false;
  uint32_t builtIn = given.Identifier().Value();
  if (builtIn == kInt32 && AddressSpaceUtilities_t::IsSubtypeOf(declared, NodeIdNumeric_t(0, kEnumeration),
                                                                  addressSpace)) {
    return true;
  }
  return builtIn >= 1 && builtIn <= kLastScalarBuiltIn &&
         AddressSpaceUtilities_t::IsSubtypeOf(declared, given, addressSpace);
}

// An array whose class holds values of any type (structures, variants) fits when every
// element does on its own; an empty holder is a value of no type.
template <typename Element>
bool ElementsFit(const BaseDataType_t& value, const NodeId_t& declared, const IAddressSpace_t& addressSpace)
{
  const ArrayUA_t<Element>* array = RuntimeCast<const ArrayUA_t<Element>*>(&value);
  if (array == nullptr) return false;
  for (uint32_t i = 0; i < array->Count(); ++i) {
    const IntrusivePtr_t<Element>& element = (*array)[i];
    if (!element.is_set() || element->IsArray() || !TypeFits(TypeOf(*element), declared, addressSpace)) return false;
  }
  return true;
}

bool DataTypeFits(const BaseDataType_t& value, const NodeId_t& declared, const IAddressSpace_t& addressSpace)
{
  if (declared == NodeIdNumeric_t(0, kBaseDataType)) return true;
  NodeIdNumeric_t given = TypeOf(value);
  if (TypeFits(given, declared, addressSpace)) return true;
  if (!value.IsArray() || given.NamespaceIndex().Value() != 0) return false;
  if (given.Identifier().Value() == kStructure) return ElementsFit<Structure_t>(value, declared, addressSpace);
  if (given.Identifier().Value() == kBaseDataType) return ElementsFit<BaseDataType_t>(value, declared, addressSpace);
  return false;
}

// A plain array has one dimension; a matrix as many as its dimensions list.
bool RankFits(const BaseDataType_t& value, int32_t valueRank)
{
  const ArrayUA_Base_t* array = value.IsArray() ? RuntimeCast<const ArrayUA_Base_t*>(&value) : nullptr;
  if (array == nullptr) return valueRank == kScalar || valueRank == kAnyRank || valueRank == kScalarOrOneDimension;
  uint32_t dimensions = array->NumberOfDimensions();
  if (valueRank == kScalarOrOneDimension) return dimensions == 1;
  if (valueRank == kScalar) return false;
  if (valueRank == kOneOrMoreDimensions) return true;
  if (valueRank > 0) return dimensions == static_cast<uint32_t>(valueRank);
  // Any, and ranks that declare nothing the standard knows.
  return true;
}

// Declared lengths are maxima, 0 an unknown one; a declaration of another rank than
// the value's does not describe it.
bool DimensionsFit(const BaseDataType_t& value, const ArrayUA_t<UInt32_t>& declared)
{
  const ArrayUA_Base_t* array = value.IsArray() ? RuntimeCast<const ArrayUA_Base_t*>(&value) : nullptr;
  if (array == nullptr || declared.Count() == 0) return true;
  IntrusivePtr_t<const ArrayUA_t<Int32_t>> lengths = array->ArrayDimensions();
  bool matrix = lengths.is_set() && lengths->Count() > 0;
  if ((matrix ? lengths->Count() : 1u) != declared.Count()) return false;
  for (uint32_t i = 0; i < declared.Count(); ++i) {
    int64_t length = int64_t(array->Count());
    if (matrix) length = (*lengths)[i].is_set() ? (*lengths)[i]->Value() : -1;
    if (!declared[i].is_set() || length < 0) return false;
    uint32_t maximum = declared[i]->Value();
    if (maximum != 0 && length > int64_t(maximum)) return false;
  }
  return true;
}

}  // namespace

Status_t AddressSpaceUtilities_t::CheckValueType(const BaseDataType_t* value, const NodeId_t* dataType,
                                                 int32_t valueRank, const ArrayUA_t<UInt32_t>* arrayDimensions,
                                                 const IAddressSpace_t& addressSpace)
{
  bool fits = value != nullptr && (dataType == nullptr || DataTypeFits(*value, *dataType, addressSpace)) &&
              RankFits(*value, valueRank) && (arrayDimensions == nullptr || DimensionsFit(*value, *arrayDimensions));
  if (!fits) return TRAVO_REPORT("travo::AddressSpaceUtilities_t::CheckValueType", BadTypeMismatch);
  return Status_t();
}

}  // namespace travo
