/*
 * Checks a reader-writer that keeps one value, with its status and source timestamp, in memory and
 * serves it synchronously. The tests first call it directly through the fixture's Read and Write,
 * then install it in a variable node and go through the node. Initialise comes first wherever a
 * value is read back, since it supplies the first value and its timestamp. Much of the checking is
 * about ownership: objects passed in or handed out earlier must not share later changes with the
 * stored value.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "examples/server/sync_reader_writer.h"
#include "platform/clock.h"
#include "runtime/array_ref.h"
#include "tests/examples/server/example_test_support.h"
#include "types/array_ua.h"
#include "types/diagnostic_info.h"
#include "types/node_id_numeric.h"
#include "types/numbers.h"
#include "types/string.h"
#include "types/timestamps_to_return.h"

namespace {

using example_test::Make;
using example_test::MakeNumber;
using travo::DataValue_t;
using travo::IntrusivePtr_t;
using travo::Status_t;

// A device-side quality a write may carry (BadOutOfService).
constexpr uint32_t kOutOfService = 0x808D0000u;

// The tests pass null handles of these two types, which ask for the whole value without index
// ranges or preferred locales.
typedef IntrusivePtr_t<const travo::ArrayRef_t<travo::IndexRange_t>> Ranges_t;
typedef IntrusivePtr_t<const travo::ArrayUA_t<travo::String_t>> Locales_t;

// Gives each test a fresh address space, one variable node in it and a reader-writer that is
// neither initialised nor installed in the node. Tests that need a stored value call Initialise
// themselves.
class SyncReaderWriterTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    space = example_test::NewAddressSpace();
    ASSERT_TRUE(space.is_set());
    Status_t status;
    variable = space->CreateVariableNode(example_test::NumericNodeId(1, 1), status);
    ASSERT_TRUE(variable.is_set());
    readerWriter = Make<SyncReaderWriter_t>();
  }

  // Returns the status of the call itself; the quality stored with the value arrives separately,
  // in result's StatusCode. Diagnostics are dropped.
  Status_t Read(bool sourceTimestamp, IntrusivePtr_t<DataValue_t>& result)
  {
    IntrusivePtr_t<travo::DiagnosticInfo_t> diagnostics;
    return readerWriter->ReadValueAttribute(*variable, 0, sourceTimestamp, Locales_t(), Ranges_t(), 1, 0, result,
                                            diagnostics);
  }
  // A null value is passed on as it is, which lets a test check that the reader-writer refuses it.
  Status_t Write(const IntrusivePtr_t<DataValue_t>& value)
  {
    IntrusivePtr_t<travo::DiagnosticInfo_t> diagnostics;
    return readerWriter->WriteValueAttribute(*variable, Ranges_t(), IntrusivePtr_t<const DataValue_t>(value), 1, 0,
                                             diagnostics);
  }
  // Shares the given object instead of copying it, so a later change through the caller's handle
  // also shows in this data value. Status and timestamps stay unset, which makes it a write of the
  // value part alone.
  static IntrusivePtr_t<DataValue_t> DataValueOf(const IntrusivePtr_t<travo::BaseDataType_t>& value)
  {
    IntrusivePtr_t<DataValue_t> dataValue = Make<DataValue_t>();
    dataValue->Value() = value;
    return dataValue;
  }

  // Members are destroyed in reverse order, so the fixture gives up its reader-writer first, then
  // the node and last the address space.
  IntrusivePtr_t<travo::IAddressSpace_t> space;
  IntrusivePtr_t<travo::IVariableNode_t> variable;
  IntrusivePtr_t<SyncReaderWriter_t> readerWriter;
};

TEST_F(SyncReaderWriterTest, ServesACopyOfTheInitialValueStampedAtInitialisation)
{
  IntrusivePtr_t<travo::UInt32_t> initial = MakeNumber<travo::UInt32_t>(0u);
  // The clock is read on both sides of Initialise, so the stamp must lie between the two readings,
  // without any assumption about how long the call takes.
  int64_t before = travo::PlatformGetSystemTime();
  ASSERT_TRUE(readerWriter->Initialise(initial).IsGood());
  int64_t after = travo::PlatformGetSystemTime();
  // Changes the caller's object after it was handed over. If the reader-writer had kept the handle
  // instead of a copy, the read below would give 99, not 0.
  initial->Value(99u);

  IntrusivePtr_t<DataValue_t> read;
  ASSERT_TRUE(Read(true, read).IsGood());
  ASSERT_TRUE(read.is_set() && read->Value().is_set() && read->StatusCode().is_set() &&
              read->SourceTimestamp().is_set());
  const travo::UInt32_t* number = ::travo::RuntimeCast<const travo::UInt32_t*>(read->Value().get());
  ASSERT_NE(number, nullptr);
  EXPECT_EQ(number->Value(), 0u);
  EXPECT_TRUE(read->StatusCode()->ToStatus().IsGood());
  EXPECT_GE(read->SourceTimestamp()->Value(), before);
  EXPECT_LE(read->SourceTimestamp()->Value(), after);
  // The flag concerns the source timestamp; the server timestamp is left unset even when the flag
  // is true.
  EXPECT_FALSE(read->ServerTimestamp().is_set());

  // Without the flag: value and status only.
  IntrusivePtr_t<DataValue_t> plain;
  ASSERT_TRUE(Read(false, plain).IsGood());
  EXPECT_TRUE(plain->Value().is_set());
  EXPECT_TRUE(plain->StatusCode().is_set());
  EXPECT_FALSE(plain->SourceTimestamp().is_set());
}

TEST_F(SyncReaderWriterTest, InitialisingWithoutAValueIsRefused)
{
  EXPECT_EQ(readerWriter->Initialise(IntrusivePtr_t<travo::BaseDataType_t>()).Value(), travo::BadInvalidArgument);
}

// The variable's DataType is not enforced here: whatever the write service lets through
// is kept as it came.
TEST_F(SyncReaderWriterTest, AWriteOfAnyTypeReplacesTheValue)
{
  ASSERT_TRUE(readerWriter->Initialise(MakeNumber<travo::UInt32_t>(0u)).IsGood());
  // Taken before the write and held across it, so that the end of the test can see whether the
  // write altered an object already given to a reader.
  IntrusivePtr_t<DataValue_t> before;
  ASSERT_TRUE(Read(false, before).IsGood());

  ASSERT_TRUE(Write(DataValueOf(MakeNumber<travo::Double_t>(2.5))).IsGood());
  IntrusivePtr_t<DataValue_t> after;
  ASSERT_TRUE(Read(false, after).IsGood());
  const travo::Double_t* number = ::travo::RuntimeCast<const travo::Double_t*>(after->Value().get());
  ASSERT_NE(number, nullptr);
  // 2.5 has an exact binary form, so comparing with == is sound here.
  EXPECT_EQ(number->Value(), 2.5);
  // A value handed out earlier is not changed by the write.
  const travo::UInt32_t* earlier = ::travo::RuntimeCast<const travo::UInt32_t*>(before->Value().get());
  ASSERT_NE(earlier, nullptr);
  EXPECT_EQ(earlier->Value(), 0u);
}

TEST_F(SyncReaderWriterTest, AWrittenValueIsKeptAsACopy)
{
  ASSERT_TRUE(readerWriter->Initialise(MakeNumber<travo::UInt32_t>(0u)).IsGood());
  IntrusivePtr_t<travo::UInt32_t> written = MakeNumber<travo::UInt32_t>(8u);
  ASSERT_TRUE(Write(DataValueOf(written)).IsGood());
  // The data value shares this object, so storing its handle would turn the kept 8 into 9. The
  // pointer comparison below also fails in that case, whatever the numbers are.
  written->Value(9u);
  IntrusivePtr_t<DataValue_t> read;
  ASSERT_TRUE(Read(false, read).IsGood());
  EXPECT_NE(read->Value().get(), written.get());
  EXPECT_EQ(::travo::RuntimeCast<const travo::UInt32_t*>(read->Value().get())->Value(), 8u);
}

// Two partial writes follow Initialise, and the final read must combine the three: 4 from
// Initialise, the status from the first write and 123456789 from the second. If an unset part
// cleared what was stored, the first write would already lose the 4.
TEST_F(SyncReaderWriterTest, EachPartOfAWriteReplacesOnlyItsOwnPart)
{
  ASSERT_TRUE(readerWriter->Initialise(MakeNumber<travo::UInt32_t>(4u)).IsGood());
  IntrusivePtr_t<DataValue_t> statusOnly = Make<DataValue_t>();
  statusOnly->StatusCode() = Make<travo::StatusCode_t>();
  *statusOnly->StatusCode() = kOutOfService;
  // The write succeeds although the status it carries is a bad one: that status is data to be
  // stored, not the outcome of the call.
  ASSERT_TRUE(Write(statusOnly).IsGood());
  IntrusivePtr_t<DataValue_t> timeOnly = Make<DataValue_t>();
  timeOnly->SourceTimestamp() = Make<travo::DateTime_t>();
  timeOnly->SourceTimestamp()->Value(123456789);
  ASSERT_TRUE(Write(timeOnly).IsGood());

  IntrusivePtr_t<DataValue_t> read;
  ASSERT_TRUE(Read(true, read).IsGood());
  EXPECT_EQ(::travo::RuntimeCast<const travo::UInt32_t*>(read->Value().get())->Value(), 4u);
  EXPECT_EQ(read->StatusCode()->ToStatus().Value(), kOutOfService);
  EXPECT_EQ(read->SourceTimestamp()->Value(), 123456789);

  // A data value with unset parts is accepted, but a missing data value is an invalid argument.
  EXPECT_EQ(Write(IntrusivePtr_t<DataValue_t>()).Value(), travo::BadInvalidArgument);
}

TEST_F(SyncReaderWriterTest, OnlyTheSynchronousFormsAreOffered)
{
  ASSERT_TRUE(readerWriter->Initialise(MakeNumber<travo::UInt32_t>(0u)).IsGood());
  // completion and callback refer to the same object; the first keeps the concrete type, so its
  // recorded calls can be inspected at the end.
  IntrusivePtr_t<example_test::ValueCompletion_t> completion = Make<example_test::ValueCompletion_t>();
  IntrusivePtr_t<travo::ICallbackNodeValueAttributeAccessCompleted_t> callback(completion);
  EXPECT_TRUE(readerWriter->CanReadSynchronously(*variable));
  EXPECT_TRUE(readerWriter->CanWriteSynchronously(*variable));
  EXPECT_EQ(readerWriter->ReadValueAttributeBegin(variable, 0, true, Locales_t(), Ranges_t(), 1, 0, callback).Value(),
            travo::BadNotSupported);
  EXPECT_EQ(readerWriter
                ->WriteValueAttributeBegin(
                    variable, Ranges_t(),
                    IntrusivePtr_t<const DataValue_t>(DataValueOf(MakeNumber<travo::UInt32_t>(1u))), 1, 0, callback)
                .Value(),
            travo::BadNotSupported);
  // A refused begin call answers through its return status alone, so the callback must have
  // received neither a read nor a write.
  EXPECT_TRUE(completion->Reads().empty());
  EXPECT_TRUE(completion->Writes().empty());
}

// Installed in a variable node, it serves the node's value; the node asks for a source
// timestamp only when the client wants one.
TEST_F(SyncReaderWriterTest, ServesTheValueOfTheVariableItIsInstalledIn)
{
  ASSERT_TRUE(readerWriter->Initialise(MakeNumber<travo::UInt32_t>(0u)).IsGood());
  ASSERT_TRUE(
      variable->ValueAttributeReaderWriter(IntrusivePtr_t<travo::INodeValueAttributeReaderWriter_t>(readerWriter))
          .IsGood());
  EXPECT_TRUE(variable->CanReadValueSynchronously());
  EXPECT_TRUE(variable->CanWriteValueSynchronously());

  IntrusivePtr_t<travo::DiagnosticInfo_t> diagnostics;
  // Writes through the node, not the reader-writer. Reading 17 below instead of the initial 0
  // shows that the node passes both directions on.
  ASSERT_TRUE(variable
                  ->WriteValue(Ranges_t(),
                               IntrusivePtr_t<const DataValue_t>(DataValueOf(MakeNumber<travo::UInt32_t>(17u))), 1, 0,
                               diagnostics)
                  .IsGood());
  struct Case {
    int32_t timestamps;
    bool sourceTimestamp;
  };
  // Source and Both include the source timestamp, Server and Neither do not. The node has to turn
  // this choice into the reader-writer's flag.
  const Case kCases[] = {{travo::TimestampsToReturn_t::Source, true},
                         {travo::TimestampsToReturn_t::Both, true},
                         {travo::TimestampsToReturn_t::Server, false},
                         {travo::TimestampsToReturn_t::Neither, false}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.timestamps);
    travo::TimestampsToReturn_t timestamps;
    timestamps.Value() = c.timestamps;
    // A new handle for each case, so that a timestamp from the Source or Both case cannot be
    // mistaken for one in the cases after it.
    IntrusivePtr_t<DataValue_t> read;
    ASSERT_TRUE(variable->ReadValue(0, timestamps, Locales_t(), Ranges_t(), 1, 0, read, diagnostics).IsGood());
    ASSERT_TRUE(read.is_set());
    EXPECT_EQ(::travo::RuntimeCast<const travo::UInt32_t*>(read->Value().get())->Value(), 17u);
    EXPECT_EQ(read->SourceTimestamp().is_set(), c.sourceTimestamp);
  }
}

}  // namespace
