/*
 * Checks the binary form of arrays in both directions: a count, then the elements in order.
 * Codec_t puts a tag before each scalar and logs its calls, so the tests can compare exact bytes
 * and also see which codec method an element went through. Encoding writes the count as a UInt32
 * but decoding reads it as an Int32, so encoded bytes need another first tag before they can be
 * read back. The failure tests pin down what stays behind: the bytes already written, or the
 * elements already decoded.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "array_fixtures.h"
#include "test_structure.h"
#include "tests/support/recording_codec.h"
#include "tests/support/test_memory.h"
#include "tests/support/trace_recorder.h"
#include "tests/support/vector_buffer.h"
#include "types/node_id.h"
#include "types/node_id_numeric.h"

namespace {

using namespace travo;
using arrays_test::DimensionsOf;
using arrays_test::Int32Array;
using arrays_test::kMissing;
using arrays_test::New;
using arrays_test::NewNumber;
using arrays_test::NewText;
using arrays_test::SetDimensions;
using arrays_test::TestStructure_t;
using arrays_test::TextArray;
using arrays_test::TextsOf;
using arrays_test::ValuesOf;
using travo_test::VectorBuffer_t;
typedef std::vector<uint8_t> Bytes_t;

// The recording codec's forms: a tag byte (the TypeId) before every scalar. On top of
// it, extension objects are a marker byte (0xE0 none, 0xE1 then the body) and numeric
// NodeIds a 0x17 tag and a UInt32.
class Codec_t : public travo_test::RecordingCodec_t {
public:
  using RecordingCodec_t::Decode;
  using RecordingCodec_t::Encode;
  using RecordingCodec_t::EncodeExtensionObject;

  // Writes the marker first and then lets the structure write its fields through this same codec,
  // so the calls for the fields appear in the log too. A null pointer is a valid value here and
  // takes the single byte 0xE0.
  Status_t EncodeExtensionObject(const Structure_t* value, IBuffer_t& buffer) override
  {
    calls.push_back("EncodeExtensionObject");
    if (value == nullptr) return buffer.Write(uint8_t(0xE0));
    Status_t status = buffer.Write(uint8_t(0xE1));
    if (status.IsBad()) return status;
    return value->Encode(*this, buffer);
  }
  // Decodes the body into a new TestStructure_t and hands it over only on success. With the marker
  // 0xE0 the result is Good and the holder is not touched, so an empty holder stays empty.
  Status_t Decode(IBuffer_t& buffer, IntrusivePtr_t<Structure_t>& extensionObject) override
  {
    calls.push_back("Decode(ExtensionObject)");
    uint8_t marker = 0;
    Status_t status = buffer.Read(marker);
    // One return serves both cases: a failed read gives its error, and the marker for no object
    // gives the Good status of the read.
    if (status.IsBad() || marker == 0xE0) return status;
    IntrusivePtr_t<TestStructure_t> structure = New<TestStructure_t>();
    status = TestStructure_t::Decode(buffer, *this, *structure);
    if (status.IsGood()) extensionObject = structure;
    return status;
  }
  // Goes straight to the buffer instead of through Encode(UInt32), so the identifier has no tag of
  // its own and the log gets one entry.
  Status_t Encode(const NodeIdNumeric_t& value, IBuffer_t& buffer) override
  {
    calls.push_back("Encode(NodeIdNumeric)");
    Status_t status = buffer.Write(uint8_t(0x17));
    if (status.IsBad()) return status;
    return buffer.Write(value.Identifier().Value());
  }
  // The holder is assigned last, after tag and identifier were both read. A wrong tag or a short
  // buffer therefore leaves the caller's previous NodeId in place, which
  // ASharedNodeIdChangesOnlyWhenANewOneDecodes relies on.
  Status_t Decode(IBuffer_t& buffer, IntrusivePtr_t<NodeId_t>& nodeId) override
  {
    calls.push_back("Decode(NodeId)");
    uint8_t tag = 0;
    uint32_t identifier = 0;
    Status_t status = buffer.Read(tag);
    if (status.IsBad()) return status;
    if (tag != 0x17) return Status_t(BadDecodingError);
    status = buffer.Read(identifier);
    if (status.IsBad()) return status;
    IntrusivePtr_t<NodeIdNumeric_t> decoded = New<NodeIdNumeric_t>();
    decoded->Initialise(identifier);
    nodeId = decoded;
    return status;
  }
};

// Tag and little-endian bytes of one Int32 or UInt32 in the recording codec's form.
Bytes_t Tagged(uint8_t tag, uint32_t value)
{
  // Each cast keeps the low eight bits. Tagged(6, 0xFFFFFFFE), the Int32 -2, gives 06 FE FF FF FF.
  return {tag, uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
}
Bytes_t Join(std::initializer_list<Bytes_t> parts)
{
  Bytes_t joined;
  for (const Bytes_t& part : parts) joined.insert(joined.end(), part.begin(), part.end());
  return joined;
}
// An encoded count carries the tag kUInt32, a count to be decoded must carry kInt32. Mixing them
// up makes a test fail at the count, before any element is reached.
const uint8_t kInt32 = 6;
const uint8_t kUInt32 = 7;

TEST(ArrayEncode, WritesTheCountAsUInt32ThenEachElement)
{
  Codec_t codec;
  VectorBuffer_t buffer;
  ASSERT_TRUE(Int32Array({1, -2})->Encode(codec, buffer).IsGood());
  EXPECT_EQ(buffer.Bytes(), Join({Tagged(kUInt32, 2), Tagged(kInt32, 1), Tagged(kInt32, 0xFFFFFFFEu)}));
  EXPECT_EQ(codec.calls, std::vector<std::string>({"Encode(UInt32)", "Encode(Int32)", "Encode(Int32)"}));
}

TEST(ArrayEncode, AnEmptyArrayIsItsCountWithBothEncoders)
{
  // Never initialised, so this also shows that a fresh array counts as empty and not as an error.
  ArrayUA_t<Int32_t> empty;
  Codec_t codec;
  VectorBuffer_t plain;
  VectorBuffer_t extensionObjects;
  ASSERT_TRUE(empty.Encode(codec, plain).IsGood());
  ASSERT_TRUE(empty.EncodeExtensionObjects(codec, extensionObjects).IsGood());
  EXPECT_EQ(plain.Bytes(), Tagged(kUInt32, 0));
  EXPECT_EQ(extensionObjects.Bytes(), Tagged(kUInt32, 0));
}

TEST(ArrayEncode, DimensionsAreNotPartOfTheArraysForm)
{
  IntrusivePtr_t<ArrayUA_t<Int32_t>> shaped = Int32Array({1, 2, 3, 4});
  // The 2 x 2 shape matches the four elements, so the array is valid as a matrix and still gives
  // the same bytes as the plain one.
  SetDimensions(*shaped, {2, 2});
  Codec_t codec;
  VectorBuffer_t withDimensions;
  VectorBuffer_t without;
  ASSERT_TRUE(shaped->Encode(codec, withDimensions).IsGood());
  ASSERT_TRUE(Int32Array({1, 2, 3, 4})->Encode(codec, without).IsGood());
  EXPECT_EQ(withDimensions.Bytes(), without.Bytes());
}

TEST(ArrayEncode, AMissingElementHasAFormOnlyInVariantAndStructureArrays)
{
  Codec_t codec;
  {
    SCOPED_TRACE("strings: the count and the first string, then the refusal");
    IntrusivePtr_t<ArrayUA_t<String_t>> strings = TextArray<String_t>({"a", "b"});
    (*strings)[1].reset();
    VectorBuffer_t buffer;
    travo_test::TraceRecorder_t recorder;
    // The refusal comes when the second holder is reached, not from a check made beforehand. The
    // buffer therefore keeps a count of 2 with one string behind it, and a caller must drop it
    // after an error.
    EXPECT_EQ(strings->Encode(codec, buffer).Value(), BadEncodingError);
    EXPECT_EQ(recorder.CountReports(BadEncodingError), 1u);
    EXPECT_EQ(buffer.Bytes(), Join({Tagged(kUInt32, 2), Tagged(12, 1), {'a'}}));
  }
  {
    SCOPED_TRACE("variants: the null variant");
    ArrayUA_t<BaseDataType_t> variants;
    // Initialise makes two holders without objects in them. For variants such a holder has a form,
    // a single 0x00.
    ASSERT_TRUE(variants.Initialise(2).IsGood());
    VectorBuffer_t buffer;
    ASSERT_TRUE(variants.Encode(codec, buffer).IsGood());
    EXPECT_EQ(buffer.Bytes(), Join({Tagged(kUInt32, 2), {0x00, 0x00}}));
  }
  {
    SCOPED_TRACE("structures: the null extension object");
    ArrayUA_t<Structure_t> structures;
    // An empty Structure_t holder reaches EncodeExtensionObject as a null pointer, which writes
    // 0xE0.
    ASSERT_TRUE(structures.Initialise(1).IsGood());
    VectorBuffer_t buffer;
    ASSERT_TRUE(structures.Encode(codec, buffer).IsGood());
    EXPECT_EQ(buffer.Bytes(), Join({Tagged(kUInt32, 1), {0xE0}}));
  }
}

TEST(ArrayEncode, ConcreteStructureElementsWriteOnlyTheirFields)
{
  ArrayUA_t<TestStructure_t> structures;
  ASSERT_TRUE(structures.Initialise(1).IsGood());
  structures[0] = New<TestStructure_t>();
  structures[0]->Field().Value(3);
  Codec_t codec;
  VectorBuffer_t buffer;
  ASSERT_TRUE(structures.Encode(codec, buffer).IsGood());
  // There is no 0xE1 before the field: with a concrete element class the reader knows the type
  // beforehand. An array of Structure_t holders would write the marker.
  EXPECT_EQ(buffer.Bytes(), Join({Tagged(kUInt32, 1), Tagged(kInt32, 3)}));
}

TEST(ArrayEncode, AStoppedCodecStopsTheArray)
{
  Codec_t codec;
  // Set before encoding, so the very first call, the one for the count, fails. One logged call and
  // an empty buffer prove that the element is not tried afterwards.
  codec.FailWith(BadEncodingLimitsExceeded);
  VectorBuffer_t buffer;
  EXPECT_EQ(Int32Array({1})->Encode(codec, buffer).Value(), BadEncodingLimitsExceeded);
  EXPECT_TRUE(buffer.Bytes().empty());
  EXPECT_EQ(codec.calls.size(), 1u);
}

TEST(ArrayEncodeExtensionObjects, OnlyStructuresPassWhateverTheElementClass)
{
  IntrusivePtr_t<TestStructure_t> first = New<TestStructure_t>();
  first->Field().Value(1);
  IntrusivePtr_t<TestStructure_t> second = New<TestStructure_t>();
  second->Field().Value(2);

  ArrayUA_t<TestStructure_t> structures;
  ASSERT_TRUE(structures.Initialise(2).IsGood());
  structures[0] = first;
  structures[1] = second;

  ArrayUA_t<Structure_t> withMissing;
  ASSERT_TRUE(withMissing.Initialise(2).IsGood());
  // The second holder stays empty on purpose.
  withMissing[0] = first;

  ArrayUA_t<BaseDataType_t> mixed;
  ASSERT_TRUE(mixed.Initialise(2).IsGood());
  mixed[0] = first;
  mixed[1] = NewNumber<Int32_t>(5);

  IntrusivePtr_t<ArrayUA_t<Int32_t>> numbers = Int32Array({5});

  struct Case_t {
    const char* name;
    // The common base lets one loop run arrays of different element classes. It is a reference, so
    // the arrays above must outlive the table.
    const ArrayUA_Base_t& array;
    uint32_t expected;
    Bytes_t bytes;
  };
  // Elements are judged one at a time, so the bytes show where each array stopped: two cases keep
  // the count and the first structure, the numbers just the count. A missing structure is an error
  // here, whereas Encode writes it as a null extension object. An element of another class gives
  // BadTypeMismatch, even though the same mixed array could hold it as a variant.
  const Case_t kCases[] = {
      {"two structures", structures, Good,
       Join({Tagged(kUInt32, 2), {0xE1}, Tagged(kInt32, 1), {0xE1}, Tagged(kInt32, 2)})},
      {"a missing structure", withMissing, BadEncodingError, Join({Tagged(kUInt32, 2), {0xE1}, Tagged(kInt32, 1)})},
      {"a variant array of a structure and a number", mixed, BadTypeMismatch,
       Join({Tagged(kUInt32, 2), {0xE1}, Tagged(kInt32, 1)})},
      {"numbers", *numbers, BadTypeMismatch, Tagged(kUInt32, 1)},
  };
  for (const Case_t& c : kCases) {
    SCOPED_TRACE(c.name);
    Codec_t codec;
    VectorBuffer_t buffer;
    travo_test::TraceRecorder_t recorder;
    EXPECT_EQ(c.array.EncodeExtensionObjects(codec, buffer).Value(), c.expected);
    EXPECT_EQ(buffer.Bytes(), c.bytes);
    if (c.expected != Good) {
      EXPECT_EQ(recorder.CountReports(c.expected), 1u);
    }
  }
}

TEST(ArrayDecode, ReadsTheCountAsInt32ThenEachElement)
{
  VectorBuffer_t buffer;
  // 0xFFFFFFFE is the Int32 -2 in two's complement.
  buffer.SetBytes(Join({Tagged(kInt32, 2), Tagged(kInt32, 1), Tagged(kInt32, 0xFFFFFFFEu)}));
  Codec_t codec;
  ArrayUA_t<Int32_t> array;
  ASSERT_TRUE(ArrayUA_t<Int32_t>::Decode(buffer, codec, array).IsGood());
  EXPECT_EQ(ValuesOf(array), std::vector<int32_t>({1, -2}));
  EXPECT_EQ(buffer.UnreadCount(), 0u);
}

TEST(ArrayDecode, NoAndNegativeCountsGiveAnEmptyArray)
{
  // Read as Int32, the second value is -1 and the third the lowest Int32. Neither may be taken for
  // a huge unsigned count.
  for (uint32_t count : {0u, 0xFFFFFFFFu, 0x80000000u}) {
    SCOPED_TRACE(count);
    VectorBuffer_t buffer;
    buffer.SetBytes(Tagged(kInt32, count));
    Codec_t codec;
    // Starts with two elements, so that a count of 0 proves they were removed.
    IntrusivePtr_t<ArrayUA_t<Int32_t>> array = Int32Array({1, 2});
    ASSERT_TRUE(ArrayUA_t<Int32_t>::Decode(buffer, codec, *array).IsGood());
    EXPECT_EQ(array->Count(), 0u);
  }
}

TEST(ArrayDecode, ReplacesTheElementsAndKeepsTheDimensions)
{
  IntrusivePtr_t<ArrayUA_t<Int32_t>> array = Int32Array({9, 9, 9, 9, 9});
  SetDimensions(*array, {5});
  VectorBuffer_t buffer;
  buffer.SetBytes(Join({Tagged(kInt32, 2), Tagged(kInt32, 3), Tagged(kInt32, 4)}));
  Codec_t codec;
  ASSERT_TRUE(ArrayUA_t<Int32_t>::Decode(buffer, codec, *array).IsGood());
  EXPECT_EQ(ValuesOf(*array), std::vector<int32_t>({3, 4}));
  // The dimensions still say 5 while two elements are left. Decode replaces elements only, so code
  // that needs a matching shape has to set it afterwards.
  EXPECT_EQ(DimensionsOf(*array), std::vector<int32_t>({5}));
}

TEST(ArrayDecode, AnElementThatCannotBeReadStopsTheArrayThere)
{
  VectorBuffer_t buffer;
  // The third element has its tag but only one of its four value bytes.
  buffer.SetBytes(Join({Tagged(kInt32, 3), Tagged(kInt32, 1), Tagged(kInt32, 2), {kInt32, 0x00}}));
  Codec_t codec;
  ArrayUA_t<Int32_t> array;
  EXPECT_EQ(ArrayUA_t<Int32_t>::Decode(buffer, codec, array).Value(), BadDecodingError);
  // The array already has its three holders when the third element fails. The two decoded values
  // stay and the last holder is empty, which ValuesOf shows as kMissing.
  EXPECT_EQ(ValuesOf(array), std::vector<int32_t>({1, 2, kMissing}));
}

TEST(ArrayDecode, ACountTheMessageCannotHoldIsRefusedBeforeAnyAllocation)
{
  struct Case_t {
    const char* name;
    uint32_t count;
    uint32_t trailing;  // bytes after the count
  };
  // The count is held against the unread bytes, with at least one byte taken for each element: 4
  // elements cannot fit into 3 bytes. The first message has 12 bytes, 5 for the tagged count and 7
  // behind it.
  const Case_t kCases[] = {
      {"0x10000000 elements in a 12-byte message", 0x10000000u, 7},
      {"0x7FFFFFFF elements and nothing behind", 0x7FFFFFFFu, 0},
      {"one element more than bytes", 4, 3},
  };
  for (const Case_t& c : kCases) {
    SCOPED_TRACE(c.name);
    VectorBuffer_t buffer;
    buffer.SetBytes(Join({Tagged(kInt32, c.count), Bytes_t(c.trailing, 0x01)}));
    Codec_t codec;
    IntrusivePtr_t<ArrayUA_t<Byte_t>> array = arrays_test::NumberArray<Byte_t>({7});
    travo_test::TraceRecorder_t recorder;
    // Must come after the buffer, the array and the recorder are made, or their own memory would
    // be counted as the decoder's.
    travo_test::ResetMemoryStats();
    EXPECT_EQ(ArrayUA_t<Byte_t>::Decode(buffer, codec, *array).Value(), BadDecodingError);
    EXPECT_EQ(recorder.CountReports(BadDecodingError), 1u);
    EXPECT_EQ(travo_test::MemoryStats().allocations, 0u);
    EXPECT_LT(travo_test::MemoryStats().largestRequest, 1024u);
    EXPECT_EQ(arrays_test::NumbersOf(*array), std::vector<int64_t>({7}));  // untouched
  }
}

TEST(ArrayDecode, ACountThatTheRemainingBytesCanHoldIsRead)
{
  // Two Bytes of one byte each would fit two bytes; here each also carries its tag, so
  // the block is made and the second element runs out of bytes.
  VectorBuffer_t buffer;
  // A count of 2 passes against two remaining bytes. The first Byte then uses both, tag 3 and
  // value 5, and nothing is left for the second.
  buffer.SetBytes(Join({Tagged(kInt32, 2), {3, 0x05}}));
  Codec_t codec;
  ArrayUA_t<Byte_t> array;
  EXPECT_EQ(ArrayUA_t<Byte_t>::Decode(buffer, codec, array).Value(), BadDecodingError);
  EXPECT_EQ(arrays_test::NumbersOf(array), std::vector<int64_t>({5, kMissing}));
}

TEST(ArrayDecode, TheCountThatCannotBeReadLeavesTheArrayAlone)
{
  VectorBuffer_t buffer;
  // The tag of the count and one of its four bytes. Unlike a failing element, a failing count
  // comes before the old elements are given up.
  buffer.SetBytes({kInt32, 0x01});
  Codec_t codec;
  IntrusivePtr_t<ArrayUA_t<Int32_t>> array = Int32Array({4});
  EXPECT_EQ(ArrayUA_t<Int32_t>::Decode(buffer, codec, *array).Value(), BadDecodingError);
  EXPECT_EQ(ValuesOf(*array), std::vector<int32_t>({4}));
}

TEST(ArrayDecode, AnElementIsDecodedIntoANewObject)
{
  IntrusivePtr_t<Int32_t> old = NewNumber<Int32_t>(11);
  // Both pointers share one object, so writing into it would change the value seen through old as
  // well.
  IntrusivePtr_t<Int32_t> holder = old;
  VectorBuffer_t buffer;
  buffer.SetBytes(Tagged(kInt32, 12));
  Codec_t codec;
  ASSERT_TRUE(ArrayUADecode<Int32_t>(buffer, codec, holder).IsGood());
  ASSERT_NE(holder.get(), old.get());
  EXPECT_EQ(holder->Value(), 12);
  EXPECT_EQ(old->Value(), 11);
  // The holder let go of its reference when it took the new object; only old still keeps the 11
  // alive.
  EXPECT_EQ(old->RefCount(), 1);
}

TEST(ArrayDecode, VariantAndStructureElementsAreMadeByTheCodec)
{
  {
    SCOPED_TRACE("variants: a null variant leaves the holder empty");
    VectorBuffer_t buffer;
    // The null variant is the single byte 0x00. The second variant has kInt32 twice: first as the
    // type of the variant, then as the tag that belongs to the Int32 itself.
    buffer.SetBytes(Join({Tagged(kInt32, 2), {0x00}, {kInt32}, Tagged(kInt32, 5)}));
    Codec_t codec;
    ArrayUA_t<BaseDataType_t> variants;
    ASSERT_TRUE(ArrayUA_t<BaseDataType_t>::Decode(buffer, codec, variants).IsGood());
    ASSERT_EQ(variants.Count(), 2u);
    EXPECT_FALSE(variants[0].is_set());
    const Int32_t* number = ::travo::RuntimeCast<const Int32_t*>(variants[1].get());
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->Value(), 5);
  }
  {
    SCOPED_TRACE("structures: an empty extension object leaves the holder empty");
    VectorBuffer_t buffer;
    // The two markers stand next to each other because the empty object has no body; the field
    // with value 8 belongs to the second.
    buffer.SetBytes(Join({Tagged(kInt32, 2), {0xE0, 0xE1}, Tagged(kInt32, 8)}));
    Codec_t codec;
    ArrayUA_t<Structure_t> structures;
    ASSERT_TRUE(ArrayUA_t<Structure_t>::Decode(buffer, codec, structures).IsGood());
    ASSERT_EQ(structures.Count(), 2u);
    EXPECT_FALSE(structures[0].is_set());
    const TestStructure_t* structure = ::travo::RuntimeCast<const TestStructure_t*>(structures[1].get());
    ASSERT_NE(structure, nullptr);
    EXPECT_EQ(structure->Field().Value(), 8);
    // The first Decode(Int32) is the count and the last one the structure's field, read through
    // the same codec.
    EXPECT_EQ(codec.calls, std::vector<std::string>({"Decode(Int32)", "Decode(ExtensionObject)",
                                                     "Decode(ExtensionObject)", "Decode(Int32)"}));
  }
}

TEST(ArrayDecode, NodeIdElementsComeInTheKindRead)
{
  VectorBuffer_t buffer;
  // Tagged also fits a NodeId, since the codec writes one as a tag and four little-endian bytes.
  buffer.SetBytes(Join({Tagged(kInt32, 1), Tagged(0x17, 2254)}));
  Codec_t codec;
  ArrayUA_t<NodeId_t> nodeIds;
  ASSERT_TRUE(ArrayUA_t<NodeId_t>::Decode(buffer, codec, nodeIds).IsGood());
  const NodeIdNumeric_t* numeric = ::travo::RuntimeCast<const NodeIdNumeric_t*>(nodeIds[0].get());
  ASSERT_NE(numeric, nullptr);
  EXPECT_EQ(numeric->Identifier().Value(), 2254u);

  VectorBuffer_t encoded;
  // The holder is declared as NodeId_t, yet the bytes must be those of the numeric kind, so
  // encoding has to follow the class of the object.
  ASSERT_TRUE(nodeIds.Encode(codec, encoded).IsGood());
  EXPECT_EQ(encoded.Bytes(), Join({Tagged(kUInt32, 1), Tagged(0x17, 2254)}));
}

TEST(ArrayDecode, ASharedNodeIdChangesOnlyWhenANewOneDecodes)
{
  IntrusivePtr_t<NodeIdNumeric_t> previous = New<NodeIdNumeric_t>();
  previous->Initialise(1);
  IntrusivePtr_t<const NodeId_t> holder = IntrusivePtr_t<const NodeId_t>(previous);
  Codec_t codec;

  VectorBuffer_t bad;
  // Not the tag 0x17, so the codec refuses it before reading an identifier.
  bad.SetBytes({0x99});
  EXPECT_TRUE(ArrayUADecode<const NodeId_t>(bad, codec, holder).IsBad());
  EXPECT_EQ(holder.get(), previous.get());

  VectorBuffer_t good;
  good.SetBytes(Tagged(0x17, 85));
  ASSERT_TRUE(ArrayUADecode<const NodeId_t>(good, codec, holder).IsGood());
  const NodeIdNumeric_t* decoded = ::travo::RuntimeCast<const NodeIdNumeric_t*>(holder.get());
  ASSERT_NE(decoded, nullptr);
  EXPECT_EQ(decoded->Identifier().Value(), 85u);
  // The new NodeId belongs to the holder alone; a higher number would mean that decoding kept a
  // reference.
  EXPECT_EQ(holder->RefCount(), 1);
}

TEST(ArrayCoding, TextArraysTravelThereAndBack)
{
  // The nullptr makes a String_t whose value is null. That is not a missing element, which a
  // string array refuses to encode.
  IntrusivePtr_t<ArrayUA_t<String_t>> strings = TextArray<String_t>({"ab", nullptr, "c"});
  Codec_t codec;
  VectorBuffer_t buffer;
  ASSERT_TRUE(strings->Encode(codec, buffer).IsGood());
  // The count travels as a UInt32 and is read as an Int32: same bytes, other tag.
  Bytes_t bytes = buffer.Bytes();
  // Byte 0 is the tag of the count, the one place where writing and reading differ. The tags of
  // the strings stay as they are.
  bytes[0] = kInt32;
  VectorBuffer_t readBack;
  readBack.SetBytes(bytes);
  ArrayUA_t<String_t> decoded;
  ASSERT_TRUE(ArrayUA_t<String_t>::Decode(readBack, codec, decoded).IsGood());
  EXPECT_EQ(TextsOf(decoded), std::vector<std::string>({"ab", "<null>", "c"}));
  EXPECT_TRUE(decoded == *strings);
}

}  // namespace
