#include <gtest/gtest.h>

#include <new>

#include "runtime/safe_ref_count.h"
#include "tests/support/recording_codec.h"
#include "tests/support/vector_buffer.h"
#include "types/access_level.h"
#include "types/event_notifier.h"
#include "types/write_mask.h"

namespace {

using namespace travo;

TEST(BitSets, AccessLevelBitsEachReadTheirOwnBit)
{
  struct Case { void (AccessLevel_t::*set)(bool); bool (AccessLevel_t::*get)() const; uint8_t bit; };
  const Case kCases[] = {
    {&AccessLevel_t::CurrentRead, &AccessLevel_t::CurrentRead, 0x01},
    {&AccessLevel_t::CurrentWrite, &AccessLevel_t::CurrentWrite, 0x02},
    {&AccessLevel_t::HistoryRead, &AccessLevel_t::HistoryRead, 0x04},
    {&AccessLevel_t::HistoryWrite, &AccessLevel_t::HistoryWrite, 0x08},
    {&AccessLevel_t::StatusWrite, &AccessLevel_t::StatusWrite, 0x20},
    {&AccessLevel_t::TimestampWrite, &AccessLevel_t::TimestampWrite, 0x40},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(int(c.bit));
    AccessLevel_t level;
    (level.*c.set)(true);
    EXPECT_EQ(level.Value(), c.bit);
    for (const Case& other : kCases) EXPECT_EQ((level.*other.get)(), other.bit == c.bit);
    AccessLevel_t full(0xFF);
    (full.*c.set)(false);
    EXPECT_EQ(full.Value(), uint8_t(0xFF & ~c.bit));
  }
  AccessLevel_t level;
  EXPECT_EQ(level.Value(), 0);
  level.CurrentRead(true);
  level.CurrentWrite(true);
  EXPECT_EQ(level.Value(), 3);
  level.CurrentRead(false);
  EXPECT_EQ(level.Value(), 2);
}

TEST(BitSets, BitsAboveTheNamedOnesAreNotSet)
{
  AccessLevel_t level(0x01);
  level.SetBit(true, 7);
  level.SetBit(true, 200);
  EXPECT_EQ(level.Value(), 0x01);
  level.SetBit(true, 4);  // SemanticChange: no accessor, but a bit of the set
  EXPECT_EQ(level.Value(), 0x11);

  EventNotifier_t notifier;
  notifier.SetBit(true, 4);
  EXPECT_EQ(notifier.Value(), 0);
  notifier.SubscribeToEvents(true);
  notifier.HistoryWrite(true);
  EXPECT_EQ(notifier.Value(), 0x09);
  EXPECT_FALSE(notifier.HistoryRead());

  WriteMask_t mask;
  mask.SetBit(true, 22);
  mask.SetBit(true, 31);
  EXPECT_EQ(mask.Value(), 0u);
  mask.SetBit(true, 21);
  EXPECT_EQ(mask.Value(), 0x200000u);
}

TEST(BitSets, WriteMaskNamesTheBitOfEachAttribute)
{
  struct Case { uint32_t attributeId; void (WriteMask_t::*set)(bool); uint32_t bit; };
  const Case kCases[] = {
    {17, &WriteMask_t::AccessLevel, 0},     {16, &WriteMask_t::ArrayDimensions, 1},
    {3, &WriteMask_t::BrowseName, 2},       {11, &WriteMask_t::ContainsNoLoops, 3},
    {14, &WriteMask_t::DataType, 4},        {5, &WriteMask_t::Description, 5},
    {4, &WriteMask_t::DisplayName, 6},      {12, &WriteMask_t::EventNotifier, 7},
    {21, &WriteMask_t::Executable, 8},      {20, &WriteMask_t::Historizing, 9},
    {10, &WriteMask_t::InverseName, 10},    {8, &WriteMask_t::IsAbstract, 11},
    {19, &WriteMask_t::MinimumSamplingInterval, 12}, {2, &WriteMask_t::NodeClass, 13},
    {1, &WriteMask_t::NodeId, 14},          {9, &WriteMask_t::Symmetric, 15},
    {18, &WriteMask_t::UserAccessLevel, 16}, {22, &WriteMask_t::UserExecutable, 17},
    {7, &WriteMask_t::UserWriteMask, 18},   {15, &WriteMask_t::ValueRank, 19},
    {6, &WriteMask_t::WriteMask, 20},       {13, &WriteMask_t::ValueForVariableType, 21},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.attributeId);
    WriteMask_t mask;
    (mask.*c.set)(true);
    EXPECT_EQ(mask.Value(), 1u << c.bit);
    for (uint32_t id = 0; id <= 23; ++id) EXPECT_EQ(mask.IsAttributeWritable(id), id == c.attributeId);
  }
  const WriteMask_t all(0xFFFFFFFFu);
  EXPECT_FALSE(all.IsAttributeWritable(0));
  EXPECT_FALSE(all.IsAttributeWritable(23));
  EXPECT_FALSE(all.IsAttributeWritable(0xFFFFFFFFu));
  EXPECT_TRUE(all.IsAttributeWritable(13));
}

// The bit sets are their numbers in every other respect.
TEST(BitSets, TheyAreBytesAndUInt32sToEveryoneElse)
{
  const AccessLevel_t level(5);
  const EventNotifier_t notifier(5);
  const WriteMask_t mask(5);
  EXPECT_TRUE(static_cast<const BaseDataType_t&>(level) == Byte_t(5));
  EXPECT_TRUE(static_cast<const BaseDataType_t&>(Byte_t(5)) == level);
  EXPECT_TRUE(static_cast<const BaseDataType_t&>(notifier) == Byte_t(5));
  EXPECT_TRUE(static_cast<const BaseDataType_t&>(mask) == UInt32_t(5));
  uint16_t namespaceIndex = 0;
  EXPECT_EQ(level.TypeId(namespaceIndex), 3u);
  EXPECT_EQ(notifier.TypeId(namespaceIndex), 3u);
  EXPECT_EQ(mask.TypeId(namespaceIndex), 7u);

  const BaseDataType_t* levelValue = &level;
  const BaseDataType_t* notifierValue = &notifier;
  EXPECT_EQ(RuntimeCast<const Byte_t*>(levelValue), &level);
  EXPECT_EQ(RuntimeCast<const EventNotifier_t*>(notifierValue), &notifier);
  EXPECT_EQ(RuntimeCast<const Byte_t*>(notifierValue), &notifier);
  EXPECT_EQ(RuntimeCast<const EventNotifier_t*>(levelValue), nullptr);

  Byte_t byte;
  EXPECT_TRUE(byte.CopyFrom(*levelValue).IsGood());
  EXPECT_TRUE(byte.CopyFrom(*notifierValue).IsGood());
  UInt32_t number;
  EXPECT_TRUE(number.CopyFrom(static_cast<const BaseDataType_t&>(mask)).IsGood());
  EXPECT_EQ(number.Value(), 5u);

  IntrusivePtr_t<BaseDataType_t> copy;
  ASSERT_TRUE(level.CopyTo(copy).IsGood());
  EXPECT_TRUE(*copy == level);

  travo_test::RecordingCodec_t codec;
  travo_test::VectorBuffer_t buffer;
  ASSERT_TRUE(level.Encode(codec, buffer).IsGood());
  ASSERT_TRUE(mask.Encode(codec, buffer).IsGood());
  EXPECT_EQ(codec.calls, (std::vector<std::string>{"Encode(Byte)", "Encode(UInt32)"}));
}

}  // namespace
