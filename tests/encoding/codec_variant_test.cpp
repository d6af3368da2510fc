/*
 * Checks how a value known only by its base class is written as a variant and read back in a class
 * of its own. VariantHex and DecodeVariant run the two directions with a fresh codec, and the
 * expected hex text pins the wire layout as well as the round trip. The leading byte carries the
 * type id in its low six bits, 0x80 for an array and 0x40 for dimensions, so C6 is an Int32
 * matrix. A failed decode can still leave a value behind, so status and pointer are checked
 * separately.
 */
#include <gtest/gtest.h>

#include <new>

#include "runtime/safe_ref_count.h"
#include "tests/encoding/codec_test_support.h"
#include "tests/support/trace_recorder.h"
#include "types/array_ua.h"
#include "types/data_value.h"
#include "types/diagnostic_info.h"
#include "types/duration.h"
#include "types/engineering_unit_structures.h"
#include "types/localized_text.h"
#include "types/node_class.h"
#include "types/node_id_numeric.h"
#include "types/node_id_string.h"
#include "types/numbers.h"
#include "types/string.h"

namespace {

using namespace travo;
using travo_test::Bytes_t;
using travo_test::EncodeGood;
using travo_test::EncodeWith;
using travo_test::FromHex;
using travo_test::Hex;
using travo_test::InputBuffer_t;

template <typename X>
IntrusivePtr_t<X> New()
{
  return IntrusivePtr_t<X>(new (std::nothrow) SafeRefCount_t<X>(), true);
}

IntrusivePtr_t<Int32_t> NewInt32(int32_t value)
{
  IntrusivePtr_t<Int32_t> number = New<Int32_t>();
  number->Value(value);
  return number;
}

// Initialise creates the slots but leaves them null, so they are filled here. The result serves as
// elements and equally as the dimensions of a matrix.
IntrusivePtr_t<ArrayUA_t<Int32_t>> Int32Array(std::initializer_list<int32_t> values)
{
  IntrusivePtr_t<ArrayUA_t<Int32_t>> array = New<ArrayUA_t<Int32_t>>();
  EXPECT_TRUE(array->Initialise(int32_t(values.size())).IsGood());
  uint32_t i = 0;
  for (int32_t value : values) (*array)[i++] = NewInt32(value);
  return array;
}

// The parameter hides the class of the value from the compiler, so the type id has to come from
// the object at run time.
std::string VariantHex(const BaseDataType_t& value)
{
  return Hex(EncodeGood([&](UABinaryCodec_t& codec, IBuffer_t& buffer) { return codec.EncodeVariant(value, buffer); }));
}

// value may be set before the call and may stay set after a failure or an empty variant, so a set
// pointer is no proof that a value was read.
Status_t DecodeVariant(const Bytes_t& bytes, IntrusivePtr_t<BaseDataType_t>& value, uint32_t* unread = nullptr)
{
  InputBuffer_t input(bytes);
  UABinaryCodec_t codec;
  Status_t status = codec.Decode(input.Buffer(), value);
  EXPECT_EQ(codec.Depth(), 0u);
  if (unread != nullptr) *unread = input.UnreadCount();
  return status;
}

TEST(CodecVariants, ScalarsCarryTheirBuiltInId)
{
  NodeIdNumeric_t nodeId(0, 85);
  LocalizedText_t text;
  ASSERT_TRUE(text.Text().CopyFrom("x").IsGood());
  struct Case {
    const char* name;
    // Brace initialisation of the table keeps the temporaries bound to this reference alive as
    // long as the table. A constructor added to Case would end that and leave the references
    // dangling.
    const BaseDataType_t& value;
    const char* wire;
  };
  // Derived types travel under the id of their base type, NodeClass_t as 06 and Duration_t as 0B,
  // so the wire does not tell them from a plain Int32 or Double.
  const Case kCases[] = {
    {"Int32", Int32_t(5), "06 05 00 00 00"},
    {"enumeration as Int32", NodeClass_t(2), "06 02 00 00 00"},
    {"Duration as Double", Duration_t(1.0), "0B 00 00 00 00 00 00 F0 3F"},
    {"Byte", Byte_t(7), "03 07"},
    {"NodeId", nodeId, "11 00 55"},
    {"LocalizedText", text, "15 02 01 00 00 00 78"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(VariantHex(c.value), c.wire);
  }
}

TEST(CodecVariants, ScalarsRoundTripInTheirClass)
{
  // The wires have to be in the form the encoder itself chooses, because they are compared again
  // after encoding. A String of length 0 would decode to null and be written back with the length
  // FF FF FF FF.
  const char* kWires[] = {
    "01 01", "02 FF", "03 07", "04 FE FF", "05 02 01", "06 05 00 00 00", "07 FF FF FF FF",
    "08 01 00 00 00 00 00 00 80", "09 01 02 03 04 05 06 07 08", "0A 00 00 80 3F",
    "0B 00 00 00 00 00 00 F0 3F", "0C 02 00 00 00 48 69", "0D 00 80 3E D5 DE B1 9D 01",
    "0E 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10", "0F 01 00 00 00 AA", "10 04 00 00 00 3C 61 2F 3E",
    "11 01 02 89 13", "12 40 55 02 00 00 00", "13 00 00 07 80", "14 01 00 01 00 00 00 41",
    "15 03 02 00 00 00 65 6E 02 00 00 00 48 69",
  };
  for (const char* wire : kWires) {
    SCOPED_TRACE(wire);
    IntrusivePtr_t<BaseDataType_t> value;
    uint32_t unread = 1;
    ASSERT_TRUE(DecodeVariant(FromHex(wire), value, &unread).IsGood());
    EXPECT_EQ(unread, 0u);
    ASSERT_TRUE(value.is_set());
    uint16_t namespaceIndex = 0;
    EXPECT_EQ(value->TypeId(namespaceIndex), FromHex(wire)[0]);
    EXPECT_FALSE(value->IsArray());
    EXPECT_EQ(VariantHex(*value), wire);
  }
}

TEST(CodecVariants, ArraysAndMatrices)
{
  IntrusivePtr_t<ArrayUA_t<Byte_t>> bytes = New<ArrayUA_t<Byte_t>>();
  ASSERT_TRUE(bytes->Initialise(2).IsGood());
  (*bytes)[0] = New<Byte_t>();
  (*bytes)[0]->Value(1);
  (*bytes)[1] = New<Byte_t>();
  (*bytes)[1]->Value(2);
  EXPECT_EQ(VariantHex(*bytes), "83 02 00 00 00 01 02");

  IntrusivePtr_t<ArrayUA_t<Int32_t>> matrix = Int32Array({1, 2, 3, 4});
  // The elements stay one flat list. Setting dimensions adds the 0x40 flag and, behind the
  // elements, the shape: count 2, then 2 and 2.
  matrix->ArrayDimensions() = Int32Array({2, 2});
  const char* kMatrix =
      "C6 04 00 00 00 01 00 00 00 02 00 00 00 03 00 00 00 04 00 00 00 02 00 00 00 02 00 00 00 02 00 00 00";
  EXPECT_EQ(VariantHex(*matrix), kMatrix);

  IntrusivePtr_t<BaseDataType_t> decoded;
  ASSERT_TRUE(DecodeVariant(FromHex(kMatrix), decoded).IsGood());
  ArrayUA_t<Int32_t>* array = RuntimeCast<ArrayUA_t<Int32_t>*>(decoded.get());
  ASSERT_NE(array, nullptr);
  ASSERT_EQ(array->Count(), 4u);
  EXPECT_EQ((*array)[3]->Value(), 4);
  ASSERT_TRUE(array->ArrayDimensions().is_set());
  ASSERT_EQ(array->ArrayDimensions()->Count(), 2u);
  EXPECT_EQ((*array->ArrayDimensions())[0]->Value(), 2);
  EXPECT_EQ((*array->ArrayDimensions())[1]->Value(), 2);
  EXPECT_EQ(VariantHex(*decoded), kMatrix);
}

// Another reader of the value would take the shape for the truth: dimensions that do
// not describe exactly the elements that came are refused, whatever their fault.
TEST(CodecVariants, MatrixDimensionsMustDescribeTheElements)
{
  const char* kFourElements = "C6 04 00 00 00 01 00 00 00 02 00 00 00 03 00 00 00 04 00 00 00 ";
  struct Case {
    const char* name;
    const char* elements;
    const char* dimensions;
    uint32_t status;
  };
  // Comparing the product with the count is not enough: -2 times -2 is 4, and 0 matches an empty
  // array, yet both are refused. In the 32-bit case 65536 * 65536 * 4 is 2^34, which would wrap to
  // 0. An element count of -1 means no elements, so a dimension of 1 does not fit it.
  const Case kCases[] = {
    {"2x2 for four", kFourElements, "02 00 00 00 02 00 00 00 02 00 00 00", Good},
    {"one dimension of four", kFourElements, "01 00 00 00 04 00 00 00", Good},
    {"1x1x4 for four", kFourElements, "03 00 00 00 01 00 00 00 01 00 00 00 04 00 00 00", Good},
    {"3x3 for four", kFourElements, "02 00 00 00 03 00 00 00 03 00 00 00", BadDecodingError},
    {"2x1 for four", kFourElements, "02 00 00 00 02 00 00 00 01 00 00 00", BadDecodingError},
    {"a negative dimension", kFourElements, "02 00 00 00 FE FF FF FF FE FF FF FF", BadDecodingError},
    {"a zero dimension", kFourElements, "02 00 00 00 04 00 00 00 00 00 00 00", BadDecodingError},
    {"no dimensions", kFourElements, "00 00 00 00", BadDecodingError},
    {"a dimensions count of -1", kFourElements, "FF FF FF FF", BadDecodingError},
    {"dimensions whose product passes 32 bits", kFourElements, "03 00 00 00 00 00 01 00 00 00 01 00 04 00 00 00",
     BadDecodingError},
    {"a zero dimension for no elements", "C6 00 00 00 00 ", "01 00 00 00 00 00 00 00", BadDecodingError},
    {"an element count of -1 with a dimension", "C6 FF FF FF FF ", "01 00 00 00 01 00 00 00", BadDecodingError},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    travo_test::TraceRecorder_t recorder;
    IntrusivePtr_t<BaseDataType_t> decoded;
    uint32_t unread = 0;
    EXPECT_EQ(DecodeVariant(FromHex(std::string(c.elements) + c.dimensions), decoded, &unread).Value(), c.status);
    if (c.status == Good) {
      EXPECT_EQ(unread, 0u);
      continue;
    }
    EXPECT_EQ(recorder.CountReports(BadDecodingError), 1u);
    // What holds the value keeps no shape that was refused.
    const ArrayUA_Base_t* array = RuntimeCast<const ArrayUA_Base_t*>(decoded.get());
    if (array != nullptr) {
      EXPECT_FALSE(array->ArrayDimensions().is_set());
    }
  }
}

TEST(CodecVariants, ArrayOfVariantsWritesANullElementAsEmpty)
{
  IntrusivePtr_t<ArrayUA_t<BaseDataType_t>> variants = New<ArrayUA_t<BaseDataType_t>>();
  ASSERT_TRUE(variants->Initialise(2).IsGood());
  (*variants)[0] = NewInt32(5);
  // 98 is 0x80 plus 18 for variants, so the elements carry their own leading byte. The second
  // slot, still null after Initialise, becomes the single byte 00, which keeps the count and the
  // positions right.
  EXPECT_EQ(VariantHex(*variants), "98 02 00 00 00 06 05 00 00 00 00");

  IntrusivePtr_t<BaseDataType_t> decoded;
  ASSERT_TRUE(DecodeVariant(FromHex("98 02 00 00 00 06 05 00 00 00 00"), decoded).IsGood());
  ArrayUA_t<BaseDataType_t>* array = RuntimeCast<ArrayUA_t<BaseDataType_t>*>(decoded.get());
  ASSERT_NE(array, nullptr);
  ASSERT_EQ(array->Count(), 2u);
  EXPECT_TRUE((*array)[0].is_set());
  EXPECT_FALSE((*array)[1].is_set());
}

TEST(CodecVariants, EmptyVariant)
{
  EXPECT_EQ(Hex(EncodeGood([](UABinaryCodec_t& codec, IBuffer_t& buffer) {
              return codec.EncodeVariant(static_cast<const BaseDataType_t*>(nullptr), buffer);
            })),
            "00");
  IntrusivePtr_t<BaseDataType_t> kept = NewInt32(1);
  BaseDataType_t* before = kept.get();
  // An empty variant decodes with Good and leaves the caller's pointer as it was, so a reused
  // pointer keeps its former value. 40 is the dimensions flag without a type id: it also reads as
  // empty, whereas the same flag on an Int32 scalar is an error.
  ASSERT_TRUE(DecodeVariant(FromHex("00"), kept).IsGood());
  EXPECT_EQ(kept.get(), before);
  ASSERT_TRUE(DecodeVariant(FromHex("40"), kept).IsGood());
  EXPECT_EQ(kept.get(), before);
}

TEST(CodecVariants, RefusedValuesOnOutput)
{
  DataValue_t dataValue;
  DiagnosticInfo_t diagnosticInfo;
  // These arrays have no elements, so their refusal depends on the element type alone.
  IntrusivePtr_t<ArrayUA_t<DataValue_t>> dataValues = New<ArrayUA_t<DataValue_t>>();
  IntrusivePtr_t<ArrayUA_t<DiagnosticInfo_t>> diagnosticInfos = New<ArrayUA_t<DiagnosticInfo_t>>();
  struct Case {
    const char* name;
    const BaseDataType_t& value;
  };
  const Case kCases[] = {
    {"DataValue", dataValue},
    {"DiagnosticInfo", diagnosticInfo},
    {"array of DataValue", *dataValues},
    {"array of DiagnosticInfo", *diagnosticInfos},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    travo_test::TraceRecorder_t recorder;
    Status_t status;
    Bytes_t bytes =
        EncodeWith([&](UABinaryCodec_t& codec, IBuffer_t& buffer) { return codec.EncodeVariant(c.value, buffer); },
                   status);
    EXPECT_EQ(status, BadEncodingError);
    // The refusal comes before the leading byte is written, so the buffer holds no half variant.
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(recorder.CountReports(BadEncodingError), 1u);
  }
}

TEST(CodecVariants, BadEncodingBytesOnInput)
{
  struct Case {
    const char* name;
    const char* wire;
    uint32_t status;
    bool holdsValue;
  };
  // holdsValue is true where the value was complete before the error: 46 is an Int32 read in full
  // whose dimensions flag is then refused, and the C6 case has its one element and breaks off in
  // the second dimension. Input without a leading byte passes on the buffer's own BadOutOfRange.
  const Case kCases[] = {
    {"array of nothing", "80 00 00 00 00", BadDecodingError, false},
    {"array of DataValue", "97 00 00 00 00", BadDecodingError, false},
    {"array of DiagnosticInfo", "99 00 00 00 00", BadDecodingError, false},
    {"array of id 63", "BF 00 00 00 00", BadDecodingError, false},
    {"DataValue scalar", "17 00", BadDecodingError, false},
    {"Variant scalar", "18 00", BadDecodingError, false},
    {"DiagnosticInfo scalar", "19 00", BadDecodingError, false},
    {"dimensions on a scalar", "46 05 00 00 00", BadDecodingError, true},
    {"no encoding byte", "", BadOutOfRange, false},
    {"cut scalar", "06 05 00", BadDecodingError, false},
    {"cut dimensions", "C6 01 00 00 00 07 00 00 00 02 00 00 00 03 00 00", BadDecodingError, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    travo_test::TraceRecorder_t recorder;
    IntrusivePtr_t<BaseDataType_t> value;
    EXPECT_EQ(DecodeVariant(FromHex(c.wire), value).Value(), c.status);
    EXPECT_EQ(value.is_set(), c.holdsValue);
  }
}

TEST(CodecVariants, NegativeArrayLengthIsAnEmptyArray)
{
  IntrusivePtr_t<BaseDataType_t> value;
  // Unlike an empty variant, this yields an array object: 86 gives the element type although the
  // count is -1.
  ASSERT_TRUE(DecodeVariant(FromHex("86 FF FF FF FF"), value).IsGood());
  const ArrayUA_t<Int32_t>* array = RuntimeCast<const ArrayUA_t<Int32_t>*>(value.get());
  ASSERT_NE(array, nullptr);
  EXPECT_EQ(array->Count(), 0u);
}

TEST(CodecVariants, StructuresTravelAsExtensionObjects)
{
  EUInformation_t unit;
  unit.UnitId() = 4408652;
  ASSERT_TRUE(unit.DisplayName().Text().CopyFrom("C").IsGood());
  std::string wire = VariantHex(unit);
  // Seventeen characters are the first six bytes: 16 for an extension object, the encoding id 01
  // 00 79 03 with the number 0x0379 = 889, and 01 for a body that follows with its length. The
  // round trip below covers the body.
  EXPECT_EQ(wire.substr(0, 17), "16 01 00 79 03 01");

  IntrusivePtr_t<BaseDataType_t> decoded;
  ASSERT_TRUE(DecodeVariant(FromHex(wire), decoded).IsGood());
  const EUInformation_t* back = RuntimeCast<const EUInformation_t*>(decoded.get());
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(*back == unit);

  // An extension object of an encoding id the codec does not know reads as empty, and
  // the reading position moves past its body.
  uint32_t unread = 1;
  IntrusivePtr_t<BaseDataType_t> unknown;
  // The id is 0x03E7 = 999, and the length 5 tells how many bytes to skip. The result is Good
  // without a value, so the pointer has to be checked as well as the status.
  ASSERT_TRUE(DecodeVariant(FromHex("16 01 00 E7 03 01 05 00 00 00 01 02 03 04 05"), unknown, &unread).IsGood());
  EXPECT_FALSE(unknown.is_set());
  EXPECT_EQ(unread, 0u);
}

TEST(CodecVariants, ArraysOfStructures)
{
  IntrusivePtr_t<ArrayUA_t<Range_t>> ranges = New<ArrayUA_t<Range_t>>();
  ASSERT_TRUE(ranges->Initialise(1).IsGood());
  (*ranges)[0] = New<Range_t>();
  (*ranges)[0]->High() = 2.0;
  std::string wire = VariantHex(*ranges);
  // The 16 of the extension object appears once, as part of 96; after the count, the element
  // starts with its encoding id and 01. Its length, beginning 10 00, is 16: two doubles of 8
  // bytes.
  EXPECT_EQ(wire.substr(0, 35), "96 01 00 00 00 01 00 76 03 01 10 00");

  IntrusivePtr_t<BaseDataType_t> decoded;
  ASSERT_TRUE(DecodeVariant(FromHex(wire), decoded).IsGood());
  // The leading byte only says extension object, so the array comes back with elements of type
  // Structure_t, not Range_t. The class of an element is found by casting the element.
  const ArrayUA_t<Structure_t>* array = RuntimeCast<const ArrayUA_t<Structure_t>*>(decoded.get());
  ASSERT_NE(array, nullptr);
  ASSERT_EQ(array->Count(), 1u);
  EXPECT_NE(RuntimeCast<const Range_t*>((*array)[0].get()), nullptr);

  // A null element of an array written as extension objects is refused.
  ASSERT_TRUE(ranges->Initialise(1).IsGood());
  travo_test::TraceRecorder_t recorder;
  Status_t status;
  // The second Initialise dropped the Range_t and left a null slot. An array of variants writes
  // such a slot as 00, but here it is an error.
  EncodeWith([&](UABinaryCodec_t& codec, IBuffer_t& buffer) { return codec.EncodeVariant(*ranges, buffer); },
             status);
  EXPECT_EQ(status, BadEncodingError);
}

// Arrays of variants nested in each other: one level per nesting on output and on
// input, plus one for the innermost variant and one for its Int32.
TEST(CodecVariants, NestedArraysOfVariantsStopAtTheLimit)
{
  // Wraps from the inside out: the new array takes its reference to the value so far before value
  // moves on to the array.
  auto nest = [](uint32_t depth) {
    IntrusivePtr_t<BaseDataType_t> value = NewInt32(1);
    for (uint32_t i = 0; i < depth; ++i) {
      IntrusivePtr_t<ArrayUA_t<BaseDataType_t>> outer = New<ArrayUA_t<BaseDataType_t>>();
      EXPECT_TRUE(outer->Initialise(1).IsGood());
      (*outer)[0] = value;
      value = outer;
    }
    return value;
  };
  auto wire = [](uint32_t depth) {
    std::string text;
    for (uint32_t i = 0; i < depth; ++i) text += "98 01 00 00 00 ";
    return FromHex(text + "06 01 00 00 00");
  };
  travo_test::TraceRecorder_t recorder;
  Status_t status;
  // 98 arrays, the innermost variant and its Int32 make 100 levels, exactly the limit. The pointer
  // returned by nest is a temporary that lives until EncodeVariant returns, so the reference
  // passed on stays valid.
  Bytes_t deepest = EncodeWith(
      [&](UABinaryCodec_t& codec, IBuffer_t& buffer) { return codec.EncodeVariant(*nest(98), buffer); }, status);
  ASSERT_TRUE(status.IsGood());
  EXPECT_EQ(deepest, wire(98));
  IntrusivePtr_t<BaseDataType_t> decoded;
  EXPECT_TRUE(DecodeVariant(deepest, decoded).IsGood());

  // One array more needs 101 levels. Writing and reading answer with different codes, and the
  // outer arrays already begun on input do not reach the caller.
  EncodeWith([&](UABinaryCodec_t& codec, IBuffer_t& buffer) { return codec.EncodeVariant(*nest(99), buffer); },
             status);
  EXPECT_EQ(status, BadEncodingLimitsExceeded);
  IntrusivePtr_t<BaseDataType_t> tooDeep;
  EXPECT_EQ(DecodeVariant(wire(99), tooDeep), BadDecodingError);
  EXPECT_FALSE(tooDeep.is_set());
}

}  // namespace
