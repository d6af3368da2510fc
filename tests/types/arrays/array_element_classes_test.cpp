/*
 * Runs one set of checks over the arrays of 51 element classes and compares the results with a
 * table. A type list drives it: ObserveAll expands the list and calls Observe for each class,
 * which makes an empty array and records its type id, flags, casts, clone and encoding. The test
 * then walks the observations and kExpected side by side. The two are matched by position alone,
 * so a class added, moved or removed in one needs the same change in the other. A last case covers
 * the casts from a concrete structure array to its more general faces.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "array_fixtures.h"
#include "tests/support/recording_codec.h"
#include "tests/support/vector_buffer.h"
#include "types/app_description.h"
#include "types/argument.h"
#include "types/attribute_structures.h"
#include "types/browse_continuation_point.h"
#include "types/browse_path_structures.h"
#include "types/browse_structures.h"
#include "types/data_change_filter.h"
#include "types/data_value.h"
#include "types/date_time.h"
#include "types/diagnostic_info.h"
#include "types/endpoint_structures.h"
#include "types/engineering_unit_structures.h"
#include "types/expanded_node_id.h"
#include "types/extensible_parameter.h"
#include "types/guid.h"
#include "types/localized_text.h"
#include "types/method_structures.h"
#include "types/monitored_item_structures.h"
#include "types/node_id.h"
#include "types/notification_structures.h"
#include "types/qualified_name.h"
#include "types/signature_structures.h"
#include "types/status_code.h"
#include "types/structure.h"

namespace {

using namespace travo;

// Every element class an array value exists for.
template <typename... Ts>
struct Classes_t {};
// A class's position here is its index in the observations, in kExpected and in each castsTo row.
typedef Classes_t<AppDescription_t, Argument_t, BaseDataType_t, Boolean_t, BrowseContinuationPoint_t,
                  BrowseDescription_t, BrowsePathResult_t, BrowsePathTarget_t, BrowsePath_t, BrowseResult_t,
                  ByteString_t, Byte_t, CallMethodRequest_t, CallMethodResult_t, DataChangeFilter_t, DataValue_t,
                  DateTime_t, DiagnosticInfo_t, Double_t, EndpointDescription_t, EnumValueType_t, ExpandedNodeId_t,
                  ExtensibleParameter_t, Float_t, Guid_t, Int16_t, Int32_t, Int64_t, LocalizedText_t,
                  MonItemCreateRequest_t, MonItemCreateResult_t, MonItemModifyRequest_t, MonItemModifyResult_t,
                  MonItemNotification_t, NodeId_t, QualifiedName_t, ReadValueId_t, ReferenceDescription_t,
                  RelativePathElement_t, SByte_t, SignedSoftwareCertificate_t, StatusCode_t, String_t, Structure_t,
                  SubscriptionAcknowledgment_t, UInt16_t, UInt32_t, UInt64_t, UserTokenPolicy_t, WriteValue_t,
                  XmlElement_t>
    AllClasses_t;

// The type id is that of the element class, since an array reports the id of its elements. Ids are
// not unique: ExtensibleParameter and Structure both have 22, and only the casts tell their arrays
// apart.
struct Expected_t {
  const char* name;
  uint32_t typeId;
  // True for the integer classes, Float and Double; Boolean, DateTime and StatusCode do not count
  // as numbers.
  bool isNumber;
  // True for String, ByteString and XmlElement, but not for LocalizedText or QualifiedName.
  bool isStringLike;
};

// In the order of AllClasses_t.
const Expected_t kExpected[] = {
    {"AppDescription", 308, false, false},
    {"Argument", 296, false, false},
    {"BaseDataType", 24, false, false},
    {"Boolean", 1, false, false},
    {"BrowseContinuationPoint", 521, false, false},
    {"BrowseDescription", 514, false, false},
    {"BrowsePathResult", 549, false, false},
    {"BrowsePathTarget", 546, false, false},
    {"BrowsePath", 543, false, false},
    {"BrowseResult", 522, false, false},
    {"ByteString", 15, false, true},
    {"Byte", 3, true, false},
    {"CallMethodRequest", 704, false, false},
    {"CallMethodResult", 707, false, false},
    {"DataChangeFilter", 722, false, false},
    {"DataValue", 23, false, false},
    {"DateTime", 13, false, false},
    {"DiagnosticInfo", 25, false, false},
    {"Double", 11, true, false},
    {"EndpointDescription", 312, false, false},
    {"EnumValueType", 7594, false, false},
    {"ExpandedNodeId", 18, false, false},
    {"ExtensibleParameter", 22, false, false},
    {"Float", 10, true, false},
    {"Guid", 14, false, false},
    {"Int16", 4, true, false},
    {"Int32", 6, true, false},
    {"Int64", 8, true, false},
    {"LocalizedText", 21, false, false},
    {"MonItemCreateRequest", 743, false, false},
    {"MonItemCreateResult", 746, false, false},
    {"MonItemModifyRequest", 755, false, false},
    {"MonItemModifyResult", 758, false, false},
    {"MonItemNotification", 806, false, false},
    {"NodeId", 17, false, false},
    {"QualifiedName", 20, false, false},
    {"ReadValueId", 626, false, false},
    {"ReferenceDescription", 518, false, false},
    {"RelativePathElement", 537, false, false},
    {"SByte", 2, true, false},
    {"SignedSoftwareCertificate", 344, false, false},
    {"StatusCode", 19, false, false},
    {"String", 12, false, true},
    {"Structure", 22, false, false},
    {"SubscriptionAcknowledgment", 821, false, false},
    {"UInt16", 5, true, false},
    {"UInt32", 7, true, false},
    {"UInt64", 9, true, false},
    {"UserTokenPolicy", 304, false, false},
    {"WriteValue", 668, false, false},
    {"XmlElement", 16, false, true},
};

// Holds the results without a template parameter, so that the findings for many different array
// classes fit into one vector and one loop can check them.
struct Observed_t {
  uint32_t typeId;
  uint16_t namespaceIndex;
  bool isNumber;
  bool isStringLike;
  bool isArray;
  std::vector<bool> castsTo;  // to the array of each class of AllClasses_t
  Status_t cloneStatus;
  // True only if the clone has the array's own class and is a different object.
  bool cloneIsSameClass;
  std::vector<uint8_t> emptyEncoding;
};

// The caller names T, while All is deduced from the argument, an empty object that serves only to
// carry the class list.
template <typename T, typename... All>
Observed_t Observe(Classes_t<All...>)
{
  Observed_t observed;
  IntrusivePtr_t<ArrayUA_t<T>> array = arrays_test::New<ArrayUA_t<T>>();
  // Starts at a value other than the expected 0, so the later check shows that TypeId really
  // writes the index.
  observed.namespaceIndex = 9;
  observed.typeId = array->TypeId(observed.namespaceIndex);
  observed.isNumber = array->IsNumber();
  observed.isStringLike = IsStringLike(*array);
  observed.isArray = array->IsArray();
  const BaseDataType_t* value = array.get();
  // The pack expands to one bool per class in list order. For T = Argument_t, second in the list,
  // only castsTo[1] should come out true.
  observed.castsTo = {(::travo::RuntimeCast<const ArrayUA_t<All>*>(value) != nullptr)...};
  IntrusivePtr_t<BaseDataType_t> clone;
  observed.cloneStatus = array->CopyTo(clone);
  observed.cloneIsSameClass = ::travo::RuntimeCast<ArrayUA_t<T>*>(clone.get()) != nullptr && clone.get() != value;
  travo_test::RecordingCodec_t codec;
  travo_test::VectorBuffer_t buffer;
  // Without elements nothing specific to the class follows the count, which is why one expected
  // byte sequence serves for all the classes.
  EXPECT_TRUE(array->Encode(codec, buffer).IsGood());
  observed.emptyEncoding = buffer.Bytes();
  return observed;
}

// The list is used twice: Ts picks the class for each call, and the whole list goes along so that
// each array is tried against each class. A braced list is evaluated from left to right, so the
// results keep the list's order.
template <typename... Ts>
std::vector<Observed_t> ObserveAll(Classes_t<Ts...> all)
{
  return {Observe<Ts>(all)...};
}

TEST(ArrayElementClasses, EveryElementClassHasItsOwnArrayClass)
{
  const std::vector<Observed_t> observed = ObserveAll(AllClasses_t());
  const size_t count = sizeof(kExpected) / sizeof(kExpected[0]);
  // Has to end the test on a mismatch, because the loops below index the observations by the
  // table's size and could otherwise read past their end.
  ASSERT_EQ(observed.size(), count);
  // The fixed number notices a class dropped from the list and the table together, which the size
  // comparison above cannot.
  EXPECT_EQ(count, 51u);
  const std::vector<uint8_t> emptyCount = {7, 0, 0, 0, 0};  // the UInt32 count 0
  for (size_t i = 0; i < count; ++i) {
    SCOPED_TRACE(kExpected[i].name);
    EXPECT_EQ(observed[i].typeId, kExpected[i].typeId);
    EXPECT_EQ(observed[i].namespaceIndex, 0);
    EXPECT_EQ(observed[i].isNumber, kExpected[i].isNumber);
    EXPECT_EQ(observed[i].isStringLike, kExpected[i].isStringLike);
    EXPECT_TRUE(observed[i].isArray);
    EXPECT_TRUE(observed[i].cloneStatus.IsGood());
    EXPECT_TRUE(observed[i].cloneIsSameClass);
    EXPECT_EQ(observed[i].emptyEncoding, emptyCount);
    for (size_t j = 0; j < count; ++j) {
      SCOPED_TRACE(std::string("cast to the array of ") + kExpected[j].name);
      // Over both loops this covers 51 times 51 casts: the 51 with i equal to j must succeed and
      // the other 2550 must fail.
      EXPECT_EQ(observed[i].castsTo[j], i == j);
    }
  }
}

// A cast to the array of Structure_t fails for an array of Argument_t, so code that wants to
// accept any array has to ask for ArrayUA_Base_t instead.
TEST(ArrayElementClasses, AStructureArrayIsNotAnArrayOfStructures)
{
  ArrayUA_t<Argument_t> arguments;
  const BaseDataType_t* value = &arguments;
  EXPECT_EQ(::travo::RuntimeCast<const ArrayUA_t<Structure_t>*>(value), nullptr);
  EXPECT_NE(::travo::RuntimeCast<const ArrayUA_Base_t*>(value), nullptr);
  EXPECT_EQ(::travo::RuntimeCast<const BaseDataType_t*>(value), value);
}

}  // namespace
