// Checks of values: numbers against a range, call arguments against their declaration.
#include <new>

#include "addressspace/i_address_space.h"
#include "addressspace/i_method_node.h"
#include "addressspace/i_variable_node.h"
#include "helpers/address_space_utilities.h"
#include "runtime/safe_ref_count.h"
#include "runtime/trace.h"
#include "types/argument.h"
#include "types/array_ua.h"
#include "types/data_value.h"
#include "types/engineering_unit_structures.h"
#include "types/numbers.h"
#include "types/status_code.h"
#include "types/string.h"

namespace travo {

namespace {

const char* const kIsInRangeName = "travo::AddressSpaceUtilities_t::IsInRange";

// Both bounds are inside. Written as two "greater" tests so that a NaN, as value or as
// bound, is never outside: a range says nothing about a value that is not a number.
bool Outside(const Range_t& range, double value)
{
  // With Low 0 and High 10 the value 10 gives 0 > 10 and 10 > 10, both false, so it is inside.
  // With Low above High, say 5 and 1, every number is outside: 3 already meets the first test, 5 >
  // 3.
  return range.Low().Value() > value || value > range.High().Value();
}

}  // namespace

// True comes with Good, false with the Bad code that says why, already reported, so RangeCheck can
// pass it on as it is. T must be the value's own number class: a value of another class is
// refused, not converted.
template <typename T>
bool AddressSpaceUtilities_t::IsInRange(const Range_t& range, const BaseDataType_t& value, Status_t& status)
{
  if (value.IsArray()) {
    const ArrayUA_t<T>* array = RuntimeCast<const ArrayUA_t<T>*>(&value);
    if (array == nullptr) {
      status = TRAVO_REPORT(kIsInRangeName, BadTypeMismatch);
      return false;
    }
    // An empty array skips the loop and counts as within range. Otherwise the first failing
    // element decides: for 0..10 and {3, 12, 4} the loop stops at 12 with BadOutOfRange and does
    // not look at 4.
    for (uint32_t i = 0; i < array->Count(); ++i) {
      const IntrusivePtr_t<T>& element = (*array)[i];
      if (!element.is_set()) {
        status = TRAVO_REPORT(kIsInRangeName, BadUnexpectedError);
        return false;
      }
      if (Outside(range, static_cast<double>(element->Value()))) {
        status = TRAVO_REPORT(kIsInRangeName, BadOutOfRange);
        return false;
      }
    }
    status = Good;
    return true;
  }
  const T* scalar = RuntimeCast<const T*>(&value);
  if (scalar == nullptr) {
    status = TRAVO_REPORT(kIsInRangeName, BadUnexpectedError);
    return false;
  }
  if (Outside(range, static_cast<double>(scalar->Value()))) {
    status = TRAVO_REPORT(kIsInRangeName, BadOutOfRange);
    return false;
  }
  status = Good;
  return true;
}

// The template is defined in this source file, so other files can link only against the instances
// listed here. A new number class needs a line here and a case in RangeCheck.
template bool AddressSpaceUtilities_t::IsInRange<SByte_t>(const Range_t&, const BaseDataType_t&, Status_t&);
template bool AddressSpaceUtilities_t::IsInRange<Byte_t>(const Range_t&, const BaseDataType_t&, Status_t&);
template bool AddressSpaceUtilities_t::IsInRange<Int16_t>(const Range_t&, const BaseDataType_t&, Status_t&);
template bool AddressSpaceUtilities_t::IsInRange<UInt16_t>(const Range_t&, const BaseDataType_t&, Status_t&);
template bool AddressSpaceUtilities_t::IsInRange<Int32_t>(const Range_t&, const BaseDataType_t&, Status_t&);
template bool AddressSpaceUtilities_t::IsInRange<UInt32_t>(const Range_t&, const BaseDataType_t&, Status_t&);
template bool AddressSpaceUtilities_t::IsInRange<Int64_t>(const Range_t&, const BaseDataType_t&, Status_t&);
template bool AddressSpaceUtilities_t::IsInRange<UInt64_t>(const Range_t&, const BaseDataType_t&, Status_t&);
template bool AddressSpaceUtilities_t::IsInRange<Float_t>(const Range_t&, const BaseDataType_t&, Status_t&);
template bool AddressSpaceUtilities_t::IsInRange<Double_t>(const Range_t&, const BaseDataType_t&, Status_t&);

Status_t AddressSpaceUtilities_t::RangeCheck(const Range_t& range, const BaseDataType_t& value)
{
  uint16_t namespaceIndex = 0;
  Status_t status;
  bool inside = false;
  // The type identifier picks the instance, and the instance tells scalar and array apart itself,
  // so an array gets through here when its TypeId is that of its elements. A type without a case
  // is refused before any number is compared.
  switch (value.TypeId(namespaceIndex)) {
    case SByte_t::kTypeId: inside = IsInRange<SByte_t>(range, value, status); break;
    case Byte_t::kTypeId: inside = IsInRange<Byte_t>(range, value, status); break;
    case Int16_t::kTypeId: inside = IsInRange<Int16_t>(range, value, status); break;
    case UInt16_t::kTypeId: inside = IsInRange<UInt16_t>(range, value, status); break;
    case Int32_t::kTypeId: inside = IsInRange<Int32_t>(range, value, status); break;
    case UInt32_t::kTypeId: inside = IsInRange<UInt32_t>(range, value, status); break;
    case Int64_t::kTypeId: inside = IsInRange<Int64_t>(range, value, status); break;
    case UInt64_t::kTypeId: inside = IsInRange<UInt64_t>(range, value, status); break;
    case Float_t::kTypeId: inside = IsInRange<Float_t>(range, value, status); break;
    case Double_t::kTypeId: inside = IsInRange<Double_t>(range, value, status); break;
    default:
      return TRAVO_REPORT("travo::AddressSpaceUtilities_t::RangeCheck", BadTypeMismatch);
  }
  // IsInRange has reported what it found.
  if (status.IsBad()) return status;
  if (!inside) return TRAVO_REPORT("travo::AddressSpaceUtilities_t::RangeCheck", BadOutOfRange);
  return Status_t();
}

// Finds the declared arguments through GetProperty, compares the counts, then hands each argument
// with its declaration to CheckValueType. A failure up to the count comparison leaves
// inputArgumentResults as the caller passed it; after that it is set up with one slot per
// argument.
Status_t AddressSpaceUtilities_t::ValidateInputArguments(const ArrayUA_t<BaseDataType_t>& inputArguments,
                                                         const IMethodNode_t* method,
                                                         const IAddressSpace_t& addressSpace,
                                                         ArrayUA_t<StatusCode_t>& inputArgumentResults)
{
  static const char* const kName = "travo::AddressSpaceUtilities_t::ValidateInputArguments";
  String_t propertyName;
  Status_t status = propertyName.CopyFrom("InputArguments");
  if (status.IsBad()) return status;
  if (method == nullptr) return TRAVO_REPORT(kName, BadInvalidArgument);

  IntrusivePtr_t<const IVariableNode_t> property;
  status = GetProperty(static_cast<const INode_t&>(*method), addressSpace, propertyName, property);
  // GetProperty can return Good and still leave property empty, when the node of that name is no
  // variable, so both have to be tested before property is used.
  if (status.IsBad() || !property.is_set()) {
    // A method declared without arguments has no InputArguments property: any
    // argument is one too many.
    if (status == BadNotFound) {
      if (inputArguments.Count() == 0) return Status_t();
      return TRAVO_REPORT(kName, BadTooManyArguments);
    }
    return TRAVO_REPORT(kName, BadInvalidArgument);
  }
  // declared is a bare pointer into the value held here, so declaration has to stay in scope until
  // the loop is done.
  IntrusivePtr_t<const DataValue_t> declaration = property->Value();
  if (!declaration.is_set() || !declaration->Value().is_set()) return TRAVO_REPORT(kName, BadInvalidArgument);
  const ArrayUA_t<Argument_t>* declared = RuntimeCast<const ArrayUA_t<Argument_t>*>(declaration->Value().get());
  if (declared == nullptr) return TRAVO_REPORT(kName, BadTypeMismatch);

  uint32_t count = inputArguments.Count();
  // With two declared arguments, one given is BadArgumentsMissing and three are
  // BadTooManyArguments. Past these tests both arrays have the same length, which lets the loop
  // index them with one i.
  if (count < declared->Count()) return TRAVO_REPORT(kName, BadArgumentsMissing);
  if (count > declared->Count()) return TRAVO_REPORT(kName, BadTooManyArguments);
  status = inputArgumentResults.Initialise(static_cast<int32_t>(count));
  if (status.IsBad()) return status;

  // Each argument is checked by the rule a written value is checked by; one that does
  // not fit its declaration (an empty variant fits none, nor does a declaration
  // without a type) is that argument's BadTypeMismatch, and the others are checked on.
  Status_t overall;
  for (uint32_t i = 0; i < count; ++i) {
    const IntrusivePtr_t<Argument_t>& expected = (*declared)[i];
    // An empty slot here is a defect of the method's declaration, not of an argument, so the call
    // fails as a whole and the results built so far are dropped instead of left half filled.
    if (!expected.is_set()) {
      inputArgumentResults.Clear();
      return TRAVO_REPORT(kName, BadUnexpectedError);
    }
    IntrusivePtr_t<StatusCode_t> result(new (std::nothrow) SafeRefCount_t<StatusCode_t>(), true);
    if (!result.is_set()) {
      inputArgumentResults.Clear();
      return TRAVO_REPORT(kName, BadOutOfMemory);
    }
    // Stored before the check, so the slot of a fitting argument is filled too, with a
    // default-constructed StatusCode_t.
    inputArgumentResults[i] = result;

    const Argument_t& argument = *expected;
    IntrusivePtr_t<const NodeId_t> dataType = argument.DataType();
    // CheckValueType takes a null DataType as any type, so a declaration without one must not
    // reach it, or its argument would pass whatever its type.
    Status_t fits = dataType.is_set() ? CheckValueType(inputArguments[i].get(), dataType.get(),
                                                       argument.ValueRank().Value(), &argument.ArrayDimensions(),
                                                       addressSpace)
                                      : TRAVO_REPORT(kName, BadTypeMismatch);
    if (fits.IsBad()) {
      *result = fits;
      // Remembered, not returned, so that the caller learns of all misfits at once: with three
      // arguments and the second wrong, slot 1 holds BadTypeMismatch, slot 2 is still checked, and
      // the call ends as BadInvalidArgument.
      overall = BadInvalidArgument;
    }
  }
  if (overall.IsBad()) return TRAVO_REPORT(kName, overall.Value());
  return Status_t();
}

}  // namespace travo
