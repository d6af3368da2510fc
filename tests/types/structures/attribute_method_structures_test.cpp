/*
 * Checks how the read, write and method call request structures encode, decode, copy and compare.
 * Most tests take a sample from the shared helpers, remove or change one field, and then look at
 * the status, at the bytes written so far and at what the target still holds. A TraceRecorder_t
 * created before the call counts the error reports that the call makes. Memory shortage is
 * produced by failing_new::FailingNew_t, whose argument picks the allocation that fails, so those
 * tests depend on the order in which a copy or decode allocates.
 */
#include <gtest/gtest.h>

#include "tests/support/trace_recorder.h"
#include "tests/support/failing_new.h"
#include "tests/types/structures/structure_samples.h"

using namespace travo;
using namespace structures_test;

TEST(ReadValueIdTest, NothingIsWrittenWithoutANode)
{
  travo_test::TraceRecorder_t recorder;
  ReadValueId_t item;
  EXPECT_EQ(item.AttributeId().Value(), 0u);
  Status_t status;
  EXPECT_TRUE(Body(item, status).empty());
  EXPECT_EQ(status, BadEncodingError);
  // An ASSERT, because Reports()[0] on the next line needs an entry to exist.
  ASSERT_EQ(recorder.CountReports(BadEncodingError), 1u);
  EXPECT_EQ(recorder.Reports()[0].function, "travo::ReadValueId_t::Encode");
}

// The services judge attribute ids and index ranges, not the decoder.
TEST(ReadValueIdTest, DecodesWhateverTheClientSent)
{
  ReadValueId_t item;
  // Fields in wire order: the node in the four-byte form, where 89 13 is 0x1389 = 5001 in
  // namespace 2, then the attribute id, the index range, and the data encoding as namespace index
  // 0 with a null name.
  Bytes_t body = Concat({FromHex("01 02 89 13"), UInt32Bytes(99), StringBytes("not a range"), FromHex("00 00"),
                         kNullString});
  ASSERT_TRUE(DecodeFrom(body, item).IsGood());
  EXPECT_EQ(item.AttributeId().Value(), 99u);
  EXPECT_EQ(AsText(item.IndexRange()), "not a range");
  ASSERT_TRUE(item.NodeId().is_set());
  EXPECT_TRUE(*item.NodeId() == *Numeric(2, 5001));
}

TEST(ReadValueIdTest, DecodeEndsAtAMissingNode)
{
  ReadValueId_t item;
  EXPECT_EQ(DecodeFrom(FromHex("09"), item), BadDecodingError);  // no NodeId form 9
  EXPECT_FALSE(item.NodeId().is_set());
  // The attribute id follows the node on the wire, so a decode that stops at the node leaves it at
  // 0.
  EXPECT_EQ(item.AttributeId().Value(), 0u);
}

TEST(WriteValueTest, AValueIsRequiredToEncode)
{
  travo_test::TraceRecorder_t recorder;
  WriteValue_t write;
  write.NodeId() = Numeric(2, 5001);
  write.AttributeId() = 13u;
  SetText(write.IndexRange(), "1");
  Status_t status;
  Bytes_t body = Body(write, status);
  EXPECT_EQ(status, BadEncodingError);
  // The value is last on the wire. The three fields before it are already in the buffer when its
  // absence is found, so a failed encode leaves a partial body and only the status tells.
  EXPECT_EQ(Hex(body), Hex(Concat({FromHex("01 02 89 13"), UInt32Bytes(13), StringBytes("1")})));
  EXPECT_EQ(recorder.CountReports(BadEncodingError), 1u);
}

TEST(WriteValueTest, CopyOfTheValue)
{
  WriteValue_t withValue;
  Fill(withValue);
  WriteValue_t withoutValue;
  Fill(withoutValue);
  withoutValue.Value().reset();

  WriteValue_t target;
  Fill(target);
  ASSERT_TRUE(target.CopyFrom(withoutValue).IsGood());
  // Absence is copied too: the value that Fill gave the target is dropped, so the next copy has to
  // make a new object.
  EXPECT_FALSE(target.Value().is_set());

  ASSERT_TRUE(target.CopyFrom(withValue).IsGood());
  ASSERT_TRUE(target.Value().is_set());
  EXPECT_NE(target.Value().get(), withValue.Value().get());
  EXPECT_TRUE(*target.Value() == *withValue.Value());

  // A value object that the target already holds is overwritten where it is, so a
  // third holder of it sees the new contents.
  IntrusivePtr_t<DataValue_t> third = target.Value();
  WriteValue_t other;
  Fill(other);
  other.Value() = NewDataValue(-4.0, 0x80000000u);
  ASSERT_TRUE(target.CopyFrom(other).IsGood());
  EXPECT_EQ(target.Value().get(), third.get());
  EXPECT_TRUE(*third == *other.Value());
}

TEST(WriteValueTest, CopyReportsWhenNoValueCanBeMade)
{
  travo_test::TraceRecorder_t recorder;
  WriteValue_t source;
  Fill(source);
  // Starts empty, so that the copy must allocate the data value; one already held would be
  // overwritten in place instead.
  WriteValue_t target;
  {
    // The node id's duplicate comes first, then the data value of the target.
    failing_new::FailingNew_t failing(2);
    EXPECT_EQ(target.CopyFrom(source), BadOutOfMemory);
  }
  // A failed copy is not rolled back: the node id copied before the failure stays in the target.
  EXPECT_TRUE(target.NodeId().is_set());
  EXPECT_FALSE(target.Value().is_set());
  ASSERT_EQ(recorder.CountReports(BadOutOfMemory), 1u);
  EXPECT_EQ(recorder.Reports()[0].function, "travo::WriteValue_t::CopyFrom");
}

TEST(WriteValueTest, EveryDecodedWriteHasAValue)
{
  WriteValue_t write;
  // The final 00 is a data value whose encoding mask announces no fields, hence the equality with
  // a default DataValue_t.
  Bytes_t body = Concat({FromHex("01 02 89 13"), UInt32Bytes(13), kNullString, FromHex("00")});
  ASSERT_TRUE(DecodeFrom(body, write).IsGood());
  ASSERT_TRUE(write.Value().is_set());
  EXPECT_TRUE(*write.Value() == DataValue_t());

  // A new data value each time: one held before is left alone.
  IntrusivePtr_t<DataValue_t> before = NewDataValue(1.0, 0);
  write.Value() = before;
  ASSERT_TRUE(DecodeFrom(body, write).IsGood());
  EXPECT_NE(write.Value().get(), before.get());
  // Decoding into the held object would have cleared this value, since the body carries none.
  EXPECT_TRUE(before->Value().is_set());
}

TEST(WriteValueTest, DecodeReportsWhenNoValueCanBeMade)
{
  travo_test::TraceRecorder_t recorder;
  WriteValue_t write;
  Bytes_t body = Concat({FromHex("00 05"), UInt32Bytes(13), kNullString, FromHex("00")});
  {
    failing_new::FailingNew_t failing(2);  // after the node id
    EXPECT_EQ(DecodeFrom(body, write), BadOutOfMemory);
  }
  ASSERT_EQ(recorder.CountReports(BadOutOfMemory), 1u);
  EXPECT_EQ(recorder.Reports()[0].function, "travo::WriteValue_t::Decode");
}

TEST(WriteValueTest, ValuesCompareAsPointerFields)
{
  WriteValue_t a;
  Fill(a);
  WriteValue_t b;
  Fill(b);
  a.Value().reset();
  b.Value().reset();
  // Two absent values count as equal, while one absent value makes the requests unequal from
  // either side.
  EXPECT_TRUE(a == b);
  b.Value() = NewDataValue(1.0, 0);
  EXPECT_FALSE(a == b);
  EXPECT_FALSE(b == a);
}

TEST(CallMethodRequestTest, BothIdsAreCheckedBeforeAnythingIsCopied)
{
  travo_test::TraceRecorder_t recorder;
  CallMethodRequest_t source;
  Fill(source);
  source.MethodId().reset();
  CallMethodRequest_t target;
  Fill(target);
  // Differs from the object id that Fill gives the source, so a copy made before the check of the
  // method id would show.
  target.ObjectId() = Numeric(7, 7);
  IntrusivePtr_t<NodeId_t> objectBefore = target.ObjectId();
  EXPECT_EQ(target.CopyFrom(source), BadUnexpectedError);
  EXPECT_EQ(target.ObjectId().get(), objectBefore.get());
  EXPECT_EQ(target.InputArguments().Count(), 2u);
  EXPECT_EQ(recorder.CountReports(BadUnexpectedError), 1u);
}

TEST(CallMethodRequestTest, MissingMethodFailsAfterTheObjectIsWritten)
{
  travo_test::TraceRecorder_t recorder;
  CallMethodRequest_t request;
  Fill(request);
  request.MethodId().reset();
  Status_t status;
  EXPECT_EQ(Hex(Body(request, status)), "01 02 64 00");
  EXPECT_EQ(status, BadEncodingError);
}

TEST(CallMethodRequestTest, ArgumentsTravelAsVariants)
{
  CallMethodRequest_t request;
  Fill(request);
  // Object and method in the four-byte form, then two variants: Int32 3 and "three".
  EXPECT_EQ(Hex(Body(request)),
            Hex(Concat({FromHex("01 02 64 00 01 02 65 00"), UInt32Bytes(2), FromHex("06 03 00 00 00 0C"),
                        StringBytes("three")})));
  CallMethodRequest_t copy;
  ASSERT_TRUE(copy.CopyFrom(request).IsGood());
  // Arguments are duplicated, not shared: later changes to the request's variants do not reach the
  // copy.
  EXPECT_NE(copy.InputArguments()[0].get(), request.InputArguments()[0].get());
  EXPECT_TRUE(copy == request);
}
