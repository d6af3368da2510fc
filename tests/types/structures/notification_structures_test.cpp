/*
 * Checks how notification records encode, compare, copy and decode. Sample records come from Fill,
 * Body turns them into bytes, and DecodeFrom reads bytes back into a record, so a test can set the
 * wire form beside the object. A value already held is treated in two ways: a copy writes into the
 * held object, while a decode puts a new object in its place. Where reports are counted, the trace
 * recorder is made before the call that should fail.
 */
#include <gtest/gtest.h>

#include "tests/support/trace_recorder.h"
#include "tests/support/failing_new.h"
#include "tests/types/structures/structure_samples.h"

using namespace travo;
using namespace structures_test;

TEST(MonItemNotificationTest, ARecordWithoutValueFailsAfterItsHandle)
{
  travo_test::TraceRecorder_t recorder;
  MonItemNotification_t record;
  Status_t status;
  // The handle, still 0, is written before the missing value is noticed, so four bytes are already
  // out when the encoding fails.
  EXPECT_EQ(Hex(Body(record, status)), "00 00 00 00");
  EXPECT_EQ(status, BadEncodingError);
  ASSERT_EQ(recorder.CountReports(BadEncodingError), 1u);
  EXPECT_EQ(recorder.Reports()[0].function, "travo::MonItemNotification_t::Encode");
}

// Unlike NodeId pointers, two missing values are not greater than one another.
TEST(MonItemNotificationTest, ComparesValuesByContent)
{
  struct Case {
    const char* name;
    IntrusivePtr_t<DataValue_t> left, right;
    uint32_t leftHandle, rightHandle;
    bool equal, greater;
  };
  // Greater needs both the handle and the value to be greater. In the "both missing" row handle 6
  // beats 5, yet the result is false because neither missing value exceeds the other.
  const Case kCases[] = {
      {"equal contents in two objects", NewDataValue(1.0, 0), NewDataValue(1.0, 0), 5, 5, true, false},
      {"one value missing", NewDataValue(1.0, 0), IntrusivePtr_t<DataValue_t>(), 5, 5, false, false},
      {"both missing", IntrusivePtr_t<DataValue_t>(), IntrusivePtr_t<DataValue_t>(), 6, 5, false, false},
      {"both missing, same handle", IntrusivePtr_t<DataValue_t>(), IntrusivePtr_t<DataValue_t>(), 5, 5, true,
       false},
      {"greater handle and value", NewDataValue(2.0, 1), NewDataValue(1.0, 0), 6, 5, false, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    MonItemNotification_t a;
    MonItemNotification_t b;
    a.ClientHandle() = c.leftHandle;
    b.ClientHandle() = c.rightHandle;
    a.Value() = c.left;
    b.Value() = c.right;
    EXPECT_EQ(a == b, c.equal);
    EXPECT_EQ(a > b, c.greater);
  }
}

TEST(MonItemNotificationTest, CopyOverwritesAHeldValueInPlace)
{
  MonItemNotification_t source;
  Fill(source);
  MonItemNotification_t target;
  // The test keeps its own reference, so it can still see this object after the copy and compare
  // addresses.
  IntrusivePtr_t<DataValue_t> held = NewDataValue(-1.0, 0);
  target.Value() = held;
  ASSERT_TRUE(target.CopyFrom(source).IsGood());
  EXPECT_EQ(target.Value().get(), held.get());
  EXPECT_TRUE(*held == *source.Value());

  // A source without a value clears the target's pointer instead of leaving the earlier value
  // there.
  MonItemNotification_t empty;
  ASSERT_TRUE(target.CopyFrom(empty).IsGood());
  EXPECT_FALSE(target.Value().is_set());
}

TEST(MonItemNotificationTest, CopyReportsWhenNoValueCanBeMade)
{
  travo_test::TraceRecorder_t recorder;
  MonItemNotification_t source;
  Fill(source);
  MonItemNotification_t target;
  {
    // The target holds no value yet, so the copy has to allocate one and meets the failure.
    failing_new::FailingNew_t failing(1);
    EXPECT_EQ(target.CopyFrom(source), BadOutOfMemory);
  }
  // The handle is copied before the value, so a failed copy leaves the target partly written.
  EXPECT_EQ(target.ClientHandle().Value(), 77u);
  ASSERT_EQ(recorder.CountReports(BadOutOfMemory), 1u);
  EXPECT_EQ(recorder.Reports()[0].function, "travo::MonItemNotification_t::CopyFrom");
}

TEST(MonItemNotificationTest, DecodeReplacesTheValueObject)
{
  MonItemNotification_t source;
  Fill(source);
  Bytes_t body = Body(source);
  MonItemNotification_t target;
  IntrusivePtr_t<DataValue_t> held = NewDataValue(-1.0, 0);
  target.Value() = held;
  ASSERT_TRUE(DecodeFrom(body, target).IsGood());
  // Anyone else who holds the old object keeps its old contents, unlike after CopyFrom, which
  // would change them.
  EXPECT_NE(target.Value().get(), held.get());
  EXPECT_TRUE(*target.Value() == *source.Value());
  EXPECT_TRUE(*held == *NewDataValue(-1.0, 0));  // the old object was not written
}

// A failed allocation reads as a decoding failure: the record cannot be read.
TEST(MonItemNotificationTest, DecodeWithoutMemoryIsADecodingError)
{
  travo_test::TraceRecorder_t recorder;
  MonItemNotification_t target;
  {
    failing_new::FailingNew_t failing(1);
    // The body itself is well formed: handle 5, then a data value whose mask byte 00 announces no
    // fields. Only the allocation can make this decode fail.
    EXPECT_EQ(DecodeFrom(Concat({UInt32Bytes(5), FromHex("00")}), target), BadDecodingError);
  }
  ASSERT_EQ(recorder.CountReports(BadDecodingError), 1u);
  EXPECT_EQ(recorder.Reports()[0].function, "travo::MonItemNotification_t::Decode");
}

TEST(SubscriptionAcknowledgmentTest, WireForm)
{
  SubscriptionAcknowledgment_t acknowledgment;
  Fill(acknowledgment);
  Bytes_t body = Body(acknowledgment);
  EXPECT_EQ(Hex(body), "05 00 00 00 09 00 00 00");
  SubscriptionAcknowledgment_t decoded;
  ASSERT_TRUE(DecodeFrom(body, decoded).IsGood());
  EXPECT_TRUE(decoded == acknowledgment);

  // The four bytes are enough for the first field only. It keeps the 5 it read, and the sequence
  // number stays at its default.
  SubscriptionAcknowledgment_t truncated;
  EXPECT_EQ(DecodeFrom(FromHex("05 00 00 00"), truncated), BadDecodingError);
  EXPECT_EQ(truncated.SubscriptionId().Value(), 5u);
  EXPECT_EQ(truncated.SequenceNumber().Value(), 0u);
}

TEST(NotificationMessageTest, KeepAliveHasNoNotificationData)
{
  NotificationMessage_t message;
  message.SequenceNumber() = 3u;
  message.PublishTime() = int64_t(0x0102030405060708);
  // The distinct bytes of the time show the little-endian order. The last four bytes are the count
  // of an empty array, written as 0 and not as -1.
  EXPECT_EQ(Hex(Body(message)), "03 00 00 00 08 07 06 05 04 03 02 01 00 00 00 00");
}

TEST(NotificationMessageTest, NotificationDataOfDifferentClassesIsUnequal)
{
  NotificationMessage_t a;
  NotificationMessage_t b;
  // Both payloads keep their defaults and both arrays get one element, so the class of the payload
  // is the only difference.
  IntrusivePtr_t<ExtensibleParameter_t> dataChange = New<ExtensibleParameter_t>();
  dataChange->Payload() = IntrusivePtr_t<Structure_t>(New<DataChangeNotification_t>());
  IntrusivePtr_t<ExtensibleParameter_t> statusChange = New<ExtensibleParameter_t>();
  statusChange->Payload() = IntrusivePtr_t<Structure_t>(New<StatusChangeNotification_t>());
  FillArray(a.NotificationData(), {dataChange});
  FillArray(b.NotificationData(), {statusChange});
  EXPECT_FALSE(a == b);
}

TEST(NotificationMessageTest, CopyMakesNewPayloads)
{
  NotificationMessage_t source;
  Fill(source);
  NotificationMessage_t copy;
  ASSERT_TRUE(copy.CopyFrom(source).IsGood());
  ASSERT_EQ(copy.NotificationData().Count(), 1u);
  // The copy is deep at both levels: neither the wrapping parameter nor the structure inside it is
  // shared with the source.
  EXPECT_NE(copy.NotificationData()[0].get(), source.NotificationData()[0].get());
  EXPECT_NE(copy.NotificationData()[0]->Payload().get(), source.NotificationData()[0]->Payload().get());
  EXPECT_TRUE(copy == source);
}

// The data travels as extension objects, and a status change reads back as its class.
TEST(NotificationMessageTest, NotificationDataRoundTripsAsExtensionObjects)
{
  NotificationMessage_t source;
  Fill(source);
  Bytes_t body = Body(source);
  // Sequence number, publish time, one element: encoding id 820, byte 1, length 9,
  // status 0x800A0000, a diagnostic info with a symbolic id of 3.
  EXPECT_EQ(Hex(Bytes_t(body.begin() + 12, body.end())),
            "01 00 00 00 01 00 34 03 01 09 00 00 00 00 00 0A 80 01 03 00 00 00");
  // The element's length of 9 is made of 4 status bytes, 1 mask byte and 4 bytes of symbolic id.
  NotificationMessage_t decoded;
  ASSERT_TRUE(DecodeFrom(body, decoded).IsGood());
  EXPECT_TRUE(decoded == source);
}
