/*
 * Pins the wire form of extension objects, which is a type id, an encoding byte and an optional
 * body with its length, in both directions. Expected bytes are written as hex strings.
 * DecodeObject runs a new codec over a new input buffer on each call, so no codec state passes
 * between cases, and reports how much input was left. Range_t is the one known structure. A trace
 * recorder must exist before the decode whose reports are counted.
 */
#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <string>
#include <vector>

#include "encoding/chunk_buffer.h"
#include "runtime/safe_ref_count.h"
#include "tests/encoding/codec_test_support.h"
#include "tests/support/test_memory.h"
#include "tests/support/trace_recorder.h"
#include "types/array_ua.h"
#include "types/engineering_unit_structures.h"
#include "types/extensible_parameter.h"
#include "types/structure.h"

namespace {

using namespace travo;
using travo_test::Bytes_t;
using travo_test::EncodeGood;
using travo_test::FromHex;
using travo_test::Hex;
using travo_test::InputBuffer_t;

// Range {1, 2}: two doubles.
const char* const kRangeBody = "00 00 00 00 00 00 F0 3F 00 00 00 00 00 00 00 40";

// The 01 is the encoding byte for a binary body. The length is taken as given, not computed from
// the body, so a test can claim more: 14 00 00 00 below is 20 bytes, four beyond the two doubles.
std::string RangeObject(const char* nodeId, const char* length, const char* body)
{
  return std::string(nodeId) + " 01 " + length + " " + body;
}

// Checks on success and failure alike that the codec gave back its nesting levels. The unread
// count is filled in after a failure too, which shows where a refused object left the position.
Status_t DecodeObject(const Bytes_t& bytes, IntrusivePtr_t<Structure_t>& structure, uint32_t* unread = nullptr)
{
  InputBuffer_t input(bytes);
  UABinaryCodec_t codec;
  Status_t status = codec.Decode(input.Buffer(), structure);
  EXPECT_EQ(codec.Depth(), 0u);
  if (unread != nullptr) *unread = input.UnreadCount();
  return status;
}

// Matches the whole text of a report, so rewording that trace line in the codec brings the count
// to zero.
size_t CountUnknownTypeLines(const travo_test::TraceRecorder_t& recorder)
{
  size_t count = 0;
  for (const auto& report : recorder.Reports()) {
    if (report.text == "Type is unknown and could not be decoded") ++count;
  }
  return count;
}

TEST(CodecExtensionObjects, NullStructureIsThreeBytes)
{
  EXPECT_EQ(Hex(EncodeGood([](UABinaryCodec_t& codec, IBuffer_t& buffer) {
              return codec.EncodeExtensionObject(static_cast<const Structure_t*>(nullptr), buffer);
            })),
            "00 00 00");
  IntrusivePtr_t<Structure_t> structure;
  uint32_t unread = 1;
  ASSERT_TRUE(DecodeObject(FromHex("00 00 00"), structure, &unread).IsGood());
  EXPECT_FALSE(structure.is_set());
  EXPECT_EQ(unread, 0u);
}

TEST(CodecExtensionObjects, StructureIsFramedWithItsBodyLength)
{
  Range_t range(1.0, 2.0);
  std::string wire = Hex(EncodeGood([&](UABinaryCodec_t& codec, IBuffer_t& buffer) {
    return codec.EncodeExtensionObject(range, buffer);
  }));
  // The id is the four-byte NodeId form: namespace 0, identifier 0x0376 or 886. The length counts
  // the body alone, two doubles of 8 bytes, hence 0x10.
  EXPECT_EQ(wire, RangeObject("01 00 76 03", "10 00 00 00", kRangeBody));
}

// The length is patched after the body, also when the body runs across chunks.
TEST(CodecExtensionObjects, LengthIsPatchedAcrossChunks)
{
  ChunkBuffer_t buffer;
  // With chunks of 5 bytes the id and encoding byte fill the first chunk. The length takes bytes 5
  // to 8, in the second, and the body runs from byte 9 to byte 24, in the fifth. The length is
  // therefore patched in a chunk that writing has already left.
  ASSERT_TRUE(buffer.Initialise(256, 5).IsGood());
  UABinaryCodec_t codec;
  ASSERT_TRUE(codec.EncodeExtensionObject(Range_t(1.0, 2.0), buffer).IsGood());
  EXPECT_EQ(Hex(travo_test::WrittenBytes(buffer)), RangeObject("01 00 76 03", "10 00 00 00", kRangeBody));
}

TEST(CodecExtensionObjects, KnownStructureIsRebuiltInAnyNamespace)
{
  // Identifier 886 in three spellings: the four-byte form in namespace 0, the same form in
  // namespace 3, and the numeric form with a two-byte namespace and a four-byte identifier.
  for (const char* nodeId : {"01 00 76 03", "01 03 76 03", "02 00 00 76 03 00 00"}) {
    SCOPED_TRACE(nodeId);
    IntrusivePtr_t<Structure_t> structure;
    ASSERT_TRUE(DecodeObject(FromHex(RangeObject(nodeId, "10 00 00 00", kRangeBody)), structure).IsGood());
    const Range_t* range = RuntimeCast<const Range_t*>(structure.get());
    ASSERT_NE(range, nullptr);
    EXPECT_EQ(range->Low().Value(), 1.0);
    EXPECT_EQ(range->High().Value(), 2.0);
  }
}

TEST(CodecExtensionObjects, BodyDecidesHowMuchIsRead)
{
  // Four bytes more than the fields need: ignored, and the position is after them.
  std::string longer = RangeObject("01 00 76 03", "14 00 00 00", kRangeBody) + " AA BB CC DD EE";
  IntrusivePtr_t<Structure_t> structure;
  uint32_t unread = 0;
  ASSERT_TRUE(DecodeObject(FromHex(longer), structure, &unread).IsGood());
  EXPECT_TRUE(structure.is_set());
  EXPECT_EQ(unread, 1u);

  // Fewer bytes than the fields need: the field decoder fails, and the outer position is
  // after the body all the same.
  travo_test::TraceRecorder_t recorder;
  // 0x0C claims 12 bytes, the first double and half of the second. EE lies behind the body and
  // must not be used to complete the field, so it is the one byte left unread.
  std::string shorter = "01 00 76 03 01 0C 00 00 00 00 00 00 00 00 00 F0 3F 00 00 00 00 EE";
  IntrusivePtr_t<Structure_t> kept;
  EXPECT_EQ(DecodeObject(FromHex(shorter), kept, &unread), BadDecodingError);
  EXPECT_FALSE(kept.is_set());
  EXPECT_EQ(unread, 1u);
}

// Skipping counts as success: the status is good, the holder stays empty and the position is past
// the object, so decoding can go on behind it. Of these cases only the binary body under an
// unregistered id, 0x03E7, is traced; an XML body or a missing one is passed over silently.
TEST(CodecExtensionObjects, WhatTheCodecCannotBuildIsSkipped)
{
  struct Case {
    const char* name;
    const char* wire;
    size_t unknownLines;
  };
  const Case kCases[] = {
    {"unknown id", "01 00 E7 03 01 05 00 00 00 01 02 03 04 05", 1},
    {"string id without body", "03 01 00 01 00 00 00 78 00", 0},
    {"xml body", "01 00 76 03 02 04 00 00 00 3C 61 2F 3E", 0},
    {"known id without body", "01 00 76 03 00", 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    travo_test::TraceRecorder_t recorder;
    IntrusivePtr_t<Structure_t> structure;
    uint32_t unread = 1;
    ASSERT_TRUE(DecodeObject(FromHex(c.wire), structure, &unread).IsGood());
    EXPECT_FALSE(structure.is_set());
    EXPECT_EQ(unread, 0u);
    EXPECT_EQ(CountUnknownTypeLines(recorder), c.unknownLines);
  }
}

TEST(CodecExtensionObjects, MalformedObjectsFail)
{
  // The exact status is part of the check: input that ends before the encoding byte gives
  // BadOutOfRange, the other cases BadDecodingError. A string id is accepted without a body, as
  // the test above shows, but refused with a binary one, even of length 0.
  struct Case {
    const char* name;
    const char* wire;
    uint32_t status;
  };
  const Case kCases[] = {
    {"string id with binary body", "03 01 00 01 00 00 00 78 01 00 00 00 00", BadDecodingError},
    {"encoding byte 3", "01 00 76 03 03", BadDecodingError},
    {"no encoding byte", "01 00 76 03", BadOutOfRange},
    {"bad NodeId form", "07 00 00", BadDecodingError},
    {"body longer than the input", "01 00 76 03 01 FF FF FF 7F 00", BadDecodingError},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    travo_test::TraceRecorder_t recorder;
    // Clears the peak of earlier allocations, which would otherwise count against this case.
    travo_test::ResetMemoryStats();
    IntrusivePtr_t<Structure_t> structure;
    EXPECT_EQ(DecodeObject(FromHex(c.wire), structure).Value(), c.status);
    EXPECT_FALSE(structure.is_set());
    // The last case claims 0x7FFFFFFF body bytes and has one. A peak below 64 shows that no memory
    // was requested for the claim.
    EXPECT_LT(travo_test::MemoryStats().largestRequest, 64u);
  }
}

// An additional header or filter that decodes to nothing is absent when its type id is
// null in any form (the namespace plays no part), and of an unknown type otherwise. Read
// from one block and across chunk ends of every size, it decodes alike and stops at
// the same place; every cut of it fails.
TEST(CodecExtensionObjects, ParameterTellsAnAbsentObjectFromAnUnknownOne)
{
  struct Case {
    const char* name;
    const char* wire;
    // Neither flag is set for an absent object, and no case sets both.
    bool payload;
    bool unknown;
  };
  const Case kCases[] = {
    {"null id", "00 00 00", false, false},
    {"null id in a namespace", "01 02 00 00 00", false, false},
    {"null numeric id", "02 05 00 00 00 00 00 00", false, false},
    {"null id with expanded flags", "40 00 00", false, false},
    {"null string id", "03 00 00 FF FF FF FF 00", false, false},
    {"empty string id", "03 00 00 00 00 00 00 00", false, false},
    {"null guid id", "04 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", false, false},
    {"null opaque id", "05 00 00 FF FF FF FF 00", false, false},
    {"two-byte id", "00 05 00", false, true},
    {"four-byte id", "01 00 00 01 00", false, true},
    {"string id", "03 01 00 01 00 00 00 78 00", false, true},
    {"unknown id with body", "01 00 E7 03 01 02 00 00 00 AA BB", false, true},
    {"xml body", "01 00 76 03 02 04 00 00 00 3C 61 2F 3E", false, true},
    {"known id", "01 00 76 03 01 10 00 00 00 00 00 00 00 00 00 F0 3F 00 00 00 00 00 00 00 40", true, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    travo_test::TraceRecorder_t recorder;
    const Bytes_t bytes = FromHex(std::string(c.wire) + " EE");
    const uint32_t size = uint32_t(bytes.size());
    travo_test::ForEveryChunkingAndCut(bytes, [&](ChunkBuffer_t& buffer, uint32_t cut) {
      UABinaryCodec_t codec;
      ExtensibleParameter_t parameter;
      // The added EE is not needed for a good decode. For the null id the size is 4 with it: a cut
      // of 3 or more holds the whole object, a shorter one must fail.
      const bool whole = cut >= size - 1;
      EXPECT_EQ(ExtensibleParameter_t::Decode(buffer, codec, parameter).IsGood(), whole);
      EXPECT_EQ(codec.Depth(), 0u);
      if (!whole) return;
      EXPECT_EQ(parameter.Payload().is_set(), c.payload);
      EXPECT_EQ(parameter.HoldsUnknownType(), c.unknown);
      EXPECT_EQ(buffer.ReadIndex(), size - 1);
    });
  }
}

// The encoding id is a level below the object's own: the null object decodes two
// levels short of the limit but not one.
TEST(CodecExtensionObjects, EncodingIdCountsALevelOfItsOwn)
{
  travo_test::TraceRecorder_t recorder;
  for (uint32_t depth : {98u, 99u}) {
    SCOPED_TRACE(depth);
    UABinaryCodec_t codec;
    std::vector<std::unique_ptr<CodecDepthGuard_t>> levels;
    // A guard holds its level as long as it lives, so the vector keeps them through the decode. At
    // 98 the object takes level 99 and its id level 100, the last one; at 99 the object takes
    // level 100 and the id finds none.
    for (uint32_t i = 0; i < depth; ++i) levels.emplace_back(new CodecDepthGuard_t(codec.EnterLevel()));
    InputBuffer_t input(FromHex("00 00 00"));
    IntrusivePtr_t<Structure_t> structure;
    EXPECT_EQ(codec.Decode(input.Buffer(), structure).IsGood(), depth == 98u);
  }
}

// An extension-object field already is an extension object; inside a variant or an
// array of structures it is written once, under its payload's id.
TEST(CodecExtensionObjects, ExtensibleParameterIsNotFramedTwice)
{
  IntrusivePtr_t<Range_t> range(new (std::nothrow) SafeRefCount_t<Range_t>(), true);
  range->Low() = 1.0;
  range->High() = 2.0;
  ExtensibleParameter_t parameter;
  parameter.Payload() = range;
  std::string expected = RangeObject("01 00 76 03", "10 00 00 00", kRangeBody);
  EXPECT_EQ(Hex(EncodeGood([&](UABinaryCodec_t& codec, IBuffer_t& buffer) { return parameter.Encode(codec, buffer); })),
            expected);
  // Passed where a structure is expected, the parameter must give the same bytes as its own
  // Encode, with no second id and length around them.
  EXPECT_EQ(Hex(EncodeGood([&](UABinaryCodec_t& codec, IBuffer_t& buffer) {
              return codec.EncodeExtensionObject(parameter, buffer);
            })),
            expected);
  // 0x16 is 22, the variant's type number for an extension object.
  EXPECT_EQ(Hex(EncodeGood([&](UABinaryCodec_t& codec, IBuffer_t& buffer) {
              return codec.EncodeVariant(parameter, buffer);
            })),
            "16 " + expected);
  ExtensibleParameter_t empty;
  EXPECT_EQ(Hex(EncodeGood([&](UABinaryCodec_t& codec, IBuffer_t& buffer) {
              return codec.EncodeExtensionObject(empty, buffer);
            })),
            "00 00 00");
}

}  // namespace
