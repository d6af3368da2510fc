#include "types/enumerations.h"

#include <gtest/gtest.h>

#include <climits>
#include <new>
#include <string>
#include <vector>

#include "runtime/safe_ref_count.h"
#include "tests/support/recording_codec.h"
#include "tests/support/trace_recorder.h"
#include "tests/support/vector_buffer.h"

namespace {

using namespace travo;
using travo_test::TraceRecorder_t;

// One row per class, written from the enumeration tables: the TypeId, the default,
// what WriteIntToValue stores (0..writeMax, else invalid or refused when -1), what
// the typed copy takes (0..copyMax, reported or not), and the guard on the other
// number in the ordering (-1: none).
struct Row {
  const char* name;
  uint32_t typeId;
  int32_t initial;
  int32_t writeMax;
  int32_t invalid;
  int32_t copyMax;
  bool copyReported;
  int32_t guard;
};

template <typename X>
void CheckRow(const Row& row)
{
  SCOPED_TRACE(row.name);
  TraceRecorder_t recorder;
  X value;
  uint16_t namespaceIndex = 7;
  EXPECT_EQ(value.TypeId(namespaceIndex), row.typeId);
  EXPECT_EQ(namespaceIndex, 0);
  EXPECT_EQ(value.Value(), row.initial);
  EXPECT_FALSE(value.IsNumber());
  EXPECT_NE(RuntimeCast<Enumeration_t*>(static_cast<BaseDataType_t*>(&value)), nullptr);

  // The range check, at both borders and far outside.
  const int32_t kProbes[] = {0, row.writeMax, row.writeMax + 1, -1, INT32_MIN, INT32_MAX};
  for (int32_t probe : kProbes) {
    SCOPED_TRACE(probe);
    X target(1);
    recorder.Clear();
    bool inside = probe >= 0 && probe <= row.writeMax;
    Status_t status = target.WriteIntToValue(probe);
    if (inside) {
      EXPECT_TRUE(status.IsGood());
      EXPECT_EQ(target.Value(), probe);
    } else if (row.invalid >= 0) {
      EXPECT_TRUE(status.IsGood());
      EXPECT_EQ(target.Value(), row.invalid);
      EXPECT_TRUE(recorder.Reports().empty());
    } else {
      EXPECT_EQ(status, BadDecodingError);
      EXPECT_EQ(target.Value(), 1);
      ASSERT_EQ(recorder.Reports().size(), 1u);
      EXPECT_EQ(recorder.Reports()[0].function, std::string("travo::") + row.name + "::WriteIntToValue");
    }
  }

  // The typed copy and CopyTo share the copy range.
  const int32_t kCopies[] = {0, row.copyMax, row.copyMax + 1, -1};
  for (int32_t number : kCopies) {
    SCOPED_TRACE(number);
    recorder.Clear();
    X source(number);
    X target(1);
    IntrusivePtr_t<BaseDataType_t> previous(new (std::nothrow) SafeRefCount_t<Int32_t>(), true);
    IntrusivePtr_t<BaseDataType_t> destination = previous;
    bool inside = number >= 0 && number <= row.copyMax;
    if (inside) {
      EXPECT_TRUE(target.CopyFrom(source).IsGood());
      EXPECT_EQ(target.Value(), number);
      ASSERT_TRUE(source.CopyTo(destination).IsGood());
      ASSERT_NE(RuntimeCast<const X*>(destination.get()), nullptr);
      EXPECT_TRUE(*destination == source);
    } else {
      EXPECT_EQ(target.CopyFrom(source), BadOutOfRange);
      EXPECT_EQ(target.Value(), 1);
      EXPECT_EQ(source.CopyTo(destination), BadOutOfRange);
      EXPECT_EQ(destination.get(), previous.get());
      EXPECT_EQ(recorder.CountReports(BadOutOfRange), row.copyReported ? 2u : 0u);
    }
  }

  // The guard looks only at the other number.
  const X high(INT32_MAX);
  const X low(0);
  if (row.guard >= 0) {
    EXPECT_TRUE(static_cast<const BaseDataType_t&>(high) > X(row.guard));
    EXPECT_FALSE(static_cast<const BaseDataType_t&>(high) > X(row.guard + 1));
    EXPECT_FALSE(static_cast<const BaseDataType_t&>(high) > X(-1));
  } else {
    EXPECT_TRUE(static_cast<const BaseDataType_t&>(high) > X(INT32_MAX - 1));
    EXPECT_TRUE(static_cast<const BaseDataType_t&>(low) > X(-1));
  }
  EXPECT_FALSE(static_cast<const BaseDataType_t&>(low) > X(0));
  EXPECT_TRUE(static_cast<const BaseDataType_t&>(low) == X(0));
  EXPECT_FALSE(static_cast<const BaseDataType_t&>(low) == Int32_t(0));
  EXPECT_FALSE(static_cast<const BaseDataType_t&>(low) > Int32_t(-5));
  EXPECT_FALSE(static_cast<const BaseDataType_t&>(Int32_t(5)) > low);
}

TEST(Enumerations, RangeTables)
{
  CheckRow<ApplicationType_t>({"ApplicationType_t", 307, 0, 3, -1, 4, true, 4});
  CheckRow<BrowseDirection_t>({"BrowseDirection_t", 510, 0, 3, 3, 4, false, 4});
  CheckRow<MessageSecurityMode_t>({"MessageSecurityMode_t", 302, 0, 3, -1, 4, false, -1});
  CheckRow<MonitoringMode_t>({"MonitoringMode_t", 716, 0, 2, 3, 3, false, -1});
  CheckRow<NodeClass_t>({"NodeClass_t", 257, 0, 128, -1, 129, false, -1});
  CheckRow<RedundancySupport_t>({"RedundancySupport_t", 851, 0, 5, -1, 6, true, 6});
  CheckRow<SecurityTokenRequestType_t>({"SecurityTokenRequestType_t", 315, 0, 1, -1, 1, false, -1});
  CheckRow<ServerState_t>({"ServerState_t", 852, 7, 7, -1, 7, false, -1});
  CheckRow<TimestampsToReturn_t>({"TimestampsToReturn_t", 625, 3, 3, 4, 3, false, -1});
  CheckRow<UserIdentityTokenType_t>({"UserIdentityTokenType_t", 316, 0, 3, -1, 4, false, -1});
}

template <typename X>
Status_t DecodeInt32(int32_t number, X& target)
{
  travo_test::RecordingCodec_t codec;
  travo_test::VectorBuffer_t buffer;
  Int32_t(number).Encode(codec, buffer);
  return X::Decode(buffer, codec, target);
}

TEST(Enumerations, DecodingGoesThroughTheRangeCheck)
{
  ApplicationType_t application(ApplicationType_t::Client);
  EXPECT_EQ(DecodeInt32(4, application), BadDecodingError);
  EXPECT_EQ(application.Value(), ApplicationType_t::Client);
  EXPECT_TRUE(DecodeInt32(3, application).IsGood());
  EXPECT_EQ(application.Value(), ApplicationType_t::DiscoveryServer);

  struct Case { int32_t wire; int32_t browse; int32_t timestamps; };
  const Case kCases[] = {{-1, 3, 4}, {7, 3, 4}, {9, 3, 4}, {3, 3, 3}, {2, 2, 2}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.wire);
    BrowseDirection_t browse;
    TimestampsToReturn_t timestamps;
    EXPECT_TRUE(DecodeInt32(c.wire, browse).IsGood());
    EXPECT_TRUE(DecodeInt32(c.wire, timestamps).IsGood());
    EXPECT_EQ(browse.Value(), c.browse);
    EXPECT_EQ(timestamps.Value(), c.timestamps);
  }

  // A field whose number could not be read stays as it was.
  travo_test::RecordingCodec_t codec;
  travo_test::VectorBuffer_t buffer;
  buffer.SetBytes({6, 1});
  ServerState_t state(ServerState_t::Running);
  EXPECT_EQ(ServerState_t::Decode(buffer, codec, state), BadDecodingError);
  EXPECT_EQ(state.Value(), ServerState_t::Running);
}

TEST(Enumerations, CopyFromTakesTheOwnClassOrAnInt32)
{
  TraceRecorder_t recorder;
  MonitoringMode_t mode;
  EXPECT_TRUE(mode.CopyFrom(static_cast<const BaseDataType_t&>(Int32_t(2))).IsGood());
  EXPECT_EQ(mode.Value(), MonitoringMode_t::Reporting);
  // A number outside the members is taken as Invalid, for the service to refuse.
  EXPECT_TRUE(mode.CopyFrom(static_cast<const BaseDataType_t&>(Int32_t(7))).IsGood());
  EXPECT_EQ(mode.Value(), MonitoringMode_t::Invalid);
  EXPECT_TRUE(mode.CopyFrom(static_cast<const BaseDataType_t&>(MonitoringMode_t(MonitoringMode_t::Sampling))).IsGood());
  EXPECT_EQ(mode.Value(), MonitoringMode_t::Sampling);

  recorder.Clear();
  UserIdentityTokenType_t token(UserIdentityTokenType_t::UserName);
  EXPECT_EQ(token.CopyFrom(static_cast<const BaseDataType_t&>(UInt32_t(1))), BadTypeMismatch);
  EXPECT_EQ(token.CopyFrom(static_cast<const BaseDataType_t&>(MessageSecurityMode_t(1))), BadTypeMismatch);
  EXPECT_EQ(token.Value(), UserIdentityTokenType_t::UserName);
  std::vector<TraceRecorder_t::Report_t> reports = recorder.Reports();
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0].function, "travo::Enumeration_t::TryCopyFromInt32");
  EXPECT_EQ(reports[1].function, "travo::Enumeration_t::TryCopyFromInt32");
}

TEST(Enumerations, NodeClassTakesEveryNumberUpToTheLastMember)
{
  NodeClass_t nodeClass;
  EXPECT_TRUE(nodeClass.WriteIntToValue(3).IsGood());
  EXPECT_EQ(nodeClass.Value(), 3);
  EXPECT_TRUE(nodeClass.WriteIntToValue(100).IsGood());
  EXPECT_EQ(nodeClass.Value(), 100);
  TraceRecorder_t recorder;
  EXPECT_EQ(nodeClass.WriteIntToValue(129), BadDecodingError);
  EXPECT_EQ(nodeClass.Value(), 100);
  nodeClass = NodeClass_t::View;
  EXPECT_EQ(nodeClass.Value(), 128);
  nodeClass = 999;  // assignment stores without a check
  EXPECT_EQ(nodeClass.Value(), 999);
  NodeClass_t other(NodeClass_t::Method);
  nodeClass = other;
  EXPECT_EQ(nodeClass.Value(), NodeClass_t::Method);
}

TEST(Enumerations, EncodeWritesTheStoredNumberAsAnInt32)
{
  struct Case { const BaseDataType_t& value; std::vector<uint8_t> bytes; };
  const ServerState_t outside(9);
  const TimestampsToReturn_t neither;
  const NodeClass_t view(NodeClass_t::View);
  const Case kCases[] = {
    {outside, {6, 9, 0, 0, 0}},
    {neither, {6, 3, 0, 0, 0}},
    {view, {6, 128, 0, 0, 0}},
  };
  for (const Case& c : kCases) {
    travo_test::RecordingCodec_t codec;
    travo_test::VectorBuffer_t buffer;
    ASSERT_TRUE(c.value.Encode(codec, buffer).IsGood());
    EXPECT_EQ(codec.calls, std::vector<std::string>{"Encode(Int32)"});
    EXPECT_EQ(buffer.Bytes(), c.bytes);
  }

  // As a variant it is an Int32 and comes back as one.
  travo_test::RecordingCodec_t codec;
  travo_test::VectorBuffer_t buffer;
  ASSERT_TRUE(codec.EncodeVariant(outside, buffer).IsGood());
  IntrusivePtr_t<BaseDataType_t> decoded;
  ASSERT_TRUE(BaseDataType_t::Decode(buffer, codec, decoded).IsGood());
  ASSERT_TRUE(decoded.is_set());
  EXPECT_TRUE(*decoded == Int32_t(9));
}

}  // namespace
