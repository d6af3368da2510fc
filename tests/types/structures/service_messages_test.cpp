/*
 * Decodes request bodies and encodes response messages, checking the bytes against literal values.
 * Requests are built as a fixed header followed by hand-made fields and go through DecodeRequest;
 * responses go through Message, which also writes the encoding id and the response header. That
 * puts the fields of a response at byte 28, after 4 bytes of id and 24 of header. Enumerations out
 * of range are handled per message: some fail the decode, others arrive as Invalid.
 */
#include <gtest/gtest.h>

#include "tests/support/trace_recorder.h"
#include "tests/types/structures/structure_samples.h"
#include "types/anonymous_identity_token.h"
#include "types/browse_messages.h"
#include "types/monitored_item_messages.h"
#include "types/publish_messages.h"
#include "types/read_messages.h"
#include "types/secure_channel_messages.h"
#include "types/session_messages.h"

using namespace travo;
using namespace structures_test;

namespace {

// A request header in wire order: a two-byte node id as the authentication token, the timestamp,
// request handle 10, the diagnostics mask, the audit entry id, the timeout hint and an empty
// additional header. A later test looks for the handle 10.
Bytes_t Header()
{
  return Concat({FromHex("00 05"), FromHex("00 00 00 00 00 00 00 00"), UInt32Bytes(10), UInt32Bytes(0), kNullString,
                 UInt32Bytes(0), kEmptyExtensionObject});
}

// Decodes a request body (header and fields) with the class's own Decode.
template <typename X>
Status_t DecodeRequest(const Bytes_t& fields, X& request, uint32_t* unread = nullptr)
{
  return DecodeFrom(Concat({Header(), fields}), request, unread);
}

// Goes through the codec's Encode for whole messages, so the result begins with the encoding id.
// The status comes back through the parameter, which callers check before they look into the
// bytes.
template <typename X>
Bytes_t Message(const X& message, Status_t& status)
{
  return EncodeWith([&](ICodec_t& codec, IBuffer_t& buffer) { return codec.Encode(message, buffer); }, status);
}

// ActivateSession fields after the header: a client signature, the certificates, the
// locale ids, the identity token, the token signature.
Bytes_t ActivateFields(const Bytes_t& certificates, const Bytes_t& token)
{
  // The certificates come with their own count, whereas the count of the locale ids is written
  // here. The two null strings at the end are the algorithm and the signature of the token
  // signature.
  return Concat({StringBytes("rsa"), kNullString, certificates, UInt32Bytes(2), StringBytes("en"),
                 StringBytes("de"), token, kNullString, kNullString});
}

}  // namespace

TEST(ActivateSessionRequestTest, UnknownTokenTypeLeavesTheTokenEmpty)
{
  IntrusivePtr_t<ActivateSessionRequest_t> request = New<ActivateSessionRequest_t>();
  // An extension object of an encoding id no structure has (9999), with a four-byte body.
  Bytes_t token = FromHex("01 00 0F 27 01 04 00 00 00 01 02 03 04");
  // Starts away from 0, so that the 0 expected below must have been written by the decode.
  uint32_t unread = 99;
  ASSERT_TRUE(DecodeRequest(ActivateFields(kEmptyArray, token), *request, &unread).IsGood());
  // Nothing is left over: the unknown body was skipped by its length, and the token signature
  // after it was still read.
  EXPECT_EQ(unread, 0u);
  EXPECT_FALSE(request->UserIdentityToken().Payload().is_set());
  EXPECT_EQ(request->LocaleIds().Count(), 2u);
}

TEST(ActivateSessionRequestTest, AnonymousTokenArrivesAsItsClass)
{
  IntrusivePtr_t<ActivateSessionRequest_t> request = New<ActivateSessionRequest_t>();
  // The encoding id is 0x0141, or 321. The body length 0x0D is 13: four bytes for the string
  // length and nine for "anonymous".
  Bytes_t token = Concat({FromHex("01 00 41 01 01 0D 00 00 00"), StringBytes("anonymous")});
  ASSERT_TRUE(DecodeRequest(ActivateFields(kEmptyArray, token), *request).IsGood());
  const AnonymousIdentityToken_t* anonymous =
      RuntimeCast<const AnonymousIdentityToken_t*>(request->UserIdentityToken().Payload().get());
  // The cast gives null for a token of another class, so this has to stop the test before the
  // pointer is used.
  ASSERT_NE(anonymous, nullptr);
  EXPECT_EQ(AsText(anonymous->PolicyId()), "anonymous");
}

// Certificates are signed software certificates: two byte strings each. A negative
// count is an empty list and the locale ids after it are read as usual.
TEST(ActivateSessionRequestTest, CertificateListsOfEveryLength)
{
  struct Case {
    const char* name;
    Bytes_t certificates;
    uint32_t count;
  };
  const Case kCases[] = {
      {"empty", kEmptyArray, 0},
      {"count -1", FromHex("FF FF FF FF"), 0},
      {"one certificate", Concat({UInt32Bytes(1), StringBytes("cert"), StringBytes("sig")}), 1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    IntrusivePtr_t<ActivateSessionRequest_t> request = New<ActivateSessionRequest_t>();
    ASSERT_TRUE(DecodeRequest(ActivateFields(c.certificates, kEmptyExtensionObject), *request).IsGood());
    EXPECT_EQ(request->ClientSoftwareCertificates().Count(), c.count);
    // The count is asserted first because the next line indexes the second element. Finding "de"
    // there shows that the certificates took up exactly their own bytes.
    ASSERT_EQ(request->LocaleIds().Count(), 2u);
    EXPECT_EQ(AsText(*request->LocaleIds()[1]), "de");
  }
}

TEST(ActivateSessionRequestTest, BufferEndingInsideTheSignatureStopsThere)
{
  IntrusivePtr_t<ActivateSessionRequest_t> request = New<ActivateSessionRequest_t>();
  Bytes_t fields = ActivateFields(kEmptyArray, kEmptyExtensionObject);
  // Nine bytes cover the algorithm, 4 for its length and 3 for "rsa", and then only two of the
  // four length bytes of the signature.
  EXPECT_EQ(DecodeRequest(Bytes_t(fields.begin(), fields.begin() + 9), *request), BadDecodingError);
  EXPECT_EQ(AsText(request->ClientSignature().Algorithm()), "rsa");
  EXPECT_TRUE(request->ClientSignature().Signature().IsNull());
  EXPECT_EQ(request->LocaleIds().Count(), 0u);
  EXPECT_EQ(request->GetRequestHeader().RequestHandle().Value(), 10u);
}

TEST(OpenSecureChannelRequestTest, LifetimeIsSignedAndTheModeIsChecked)
{
  IntrusivePtr_t<OpenSecureChannelRequest_t> request = New<OpenSecureChannelRequest_t>();
  // In order: protocol version 0, request type 1, security mode 1, no nonce, and a lifetime of
  // four FF bytes that must read as -1 and not as 4294967295.
  Bytes_t fields = Concat({UInt32Bytes(0), UInt32Bytes(1), UInt32Bytes(1), kNullString, FromHex("FF FF FF FF")});
  ASSERT_TRUE(DecodeRequest(fields, *request).IsGood());
  EXPECT_EQ(request->RequestedLifetime().Value(), -1);
  EXPECT_EQ(request->RequestType().Value(), SecurityTokenRequestType_t::Renew);
  EXPECT_EQ(request->SecurityMode().Value(), MessageSecurityMode_t::None);

  travo_test::TraceRecorder_t recorder;
  // Each of the two bodies has a single bad field, one past its last member: here mode 4, where
  // the modes end at 3, and in the next one request type 2, where the types end at 1.
  fields = Concat({UInt32Bytes(0), UInt32Bytes(0), UInt32Bytes(4), kNullString, UInt32Bytes(1000)});
  EXPECT_EQ(DecodeRequest(fields, *New<OpenSecureChannelRequest_t>()), BadDecodingError);
  fields = Concat({UInt32Bytes(0), UInt32Bytes(2), UInt32Bytes(1), kNullString, UInt32Bytes(1000)});
  EXPECT_EQ(DecodeRequest(fields, *New<OpenSecureChannelRequest_t>()), BadDecodingError);
}

TEST(CreateSessionResponseTest, MissingIdsGoOutAsNullNodeIds)
{
  IntrusivePtr_t<CreateSessionResponse_t> response = New<CreateSessionResponse_t>();
  Status_t status;
  Bytes_t bytes = Message(*response, status);
  ASSERT_TRUE(status.IsGood());
  // Encoding id 464, the 24 header bytes, then the session id and the token.
  EXPECT_EQ(Hex(Bytes_t(bytes.begin(), bytes.begin() + 4)), "01 00 D0 01");
  // Two null node ids, the session id and the token, take two bytes each.
  EXPECT_EQ(Hex(Bytes_t(bytes.begin() + 28, bytes.begin() + 32)), "00 00 00 00");

  response->SessionId() = IntrusivePtr_t<const NodeId_t>(Numeric(1, 0x12345));
  bytes = Message(*response, status);
  // 0x12345 does not fit in 16 bits, so the node id takes the full numeric form: type 02, a
  // two-byte namespace and a four-byte identifier, nine bytes in all.
  EXPECT_EQ(Hex(Bytes_t(bytes.begin() + 28, bytes.begin() + 37)), "02 01 00 45 23 01 00 00 00");
}

TEST(ReadRequestTest, UnknownTimestampsChoiceDecodesAsInvalid)
{
  IntrusivePtr_t<ReadRequest_t> request = New<ReadRequest_t>();
  // The fields are a maximum age of eight bytes, the choice 7 and no nodes. Unlike the security
  // mode of a channel request, a bad choice does not fail the decode.
  ASSERT_TRUE(DecodeRequest(Concat({FromHex("00 00 00 00 00 00 00 00"), UInt32Bytes(7), kEmptyArray}), *request)
                  .IsGood());
  EXPECT_EQ(request->TimestampsToReturn().Value(), TimestampsToReturn_t::Invalid);
  EXPECT_EQ(request->NodesToRead().Count(), 0u);
}

TEST(BrowseRequestTest, ArrayLongerThanTheBodyFails)
{
  IntrusivePtr_t<BrowseRequest_t> request = New<BrowseRequest_t>();
  // An empty view: two bytes of null node id, eight of timestamp and four of version.
  Bytes_t view = FromHex("00 00 00 00 00 00 00 00 00 00 00 00 00 00");
  // The count promises a million elements and the body ends right after it. The decode has to fail
  // and leave the array empty.
  Bytes_t fields = Concat({view, UInt32Bytes(0), UInt32Bytes(1000000)});
  EXPECT_EQ(DecodeRequest(fields, *request), BadDecodingError);
  EXPECT_EQ(request->NodesToBrowse().Count(), 0u);
}

TEST(ReadResponseTest, EmptyResultsAreEmptyArrays)
{
  IntrusivePtr_t<ReadResponse_t> response = New<ReadResponse_t>();
  Status_t status;
  Bytes_t bytes = Message(*response, status);
  ASSERT_TRUE(status.IsGood());
  // Encoding id, response header, and two array counts of four bytes each.
  EXPECT_EQ(bytes.size(), 4u + 24u + 8u);
  EXPECT_EQ(Hex(Bytes_t(bytes.end() - 8, bytes.end())), "00 00 00 00 00 00 00 00");
}

TEST(CreateMonitoredItemsRequestTest, UnknownTimestampsChoiceDecodesAsInvalid)
{
  IntrusivePtr_t<CreateMonitoredItemsRequest_t> request = New<CreateMonitoredItemsRequest_t>();
  // The choices end at 4, so 5 is the first value out of range.
  ASSERT_TRUE(DecodeRequest(Concat({UInt32Bytes(1), UInt32Bytes(5), kEmptyArray}), *request).IsGood());
  EXPECT_EQ(request->TimestampsToReturn().Value(), TimestampsToReturn_t::Invalid);
}

// A mode out of range is the subscription's to refuse: the request decodes whole.
TEST(SetMonitoringModeRequestTest, UnknownModeDecodesAsInvalid)
{
  IntrusivePtr_t<SetMonitoringModeRequest_t> request = New<SetMonitoringModeRequest_t>();
  travo_test::TraceRecorder_t recorder;
  ASSERT_TRUE(DecodeRequest(Concat({UInt32Bytes(1), UInt32Bytes(7), UInt32Bytes(1), UInt32Bytes(43)}), *request)
                  .IsGood());
  EXPECT_EQ(request->MonitoringMode().Value(), MonitoringMode_t::Invalid);
  EXPECT_EQ(recorder.CountReports(BadDecodingError), 0u);
  // The same object is decoded into again. One id with the value 44 shows that the list was
  // replaced and that 43 did not stay in it.
  ASSERT_TRUE(DecodeRequest(Concat({UInt32Bytes(1), UInt32Bytes(2), UInt32Bytes(1), UInt32Bytes(44)}), *request)
                  .IsGood());
  EXPECT_EQ(request->MonitoringMode().Value(), MonitoringMode_t::Reporting);
  ASSERT_EQ(request->MonitoredItemIds().Count(), 1u);
  EXPECT_EQ(request->MonitoredItemIds()[0]->Value(), 44u);
}

TEST(PublishRequestTest, NoAcknowledgements)
{
  IntrusivePtr_t<PublishRequest_t> request = New<PublishRequest_t>();
  uint32_t unread = 99;
  // After the header the body is nothing but the count of the empty array.
  ASSERT_TRUE(DecodeRequest(kEmptyArray, *request, &unread).IsGood());
  EXPECT_EQ(unread, 0u);
  EXPECT_EQ(request->SubscriptionAcknowledgements().Count(), 0u);
}

TEST(RepublishResponseTest, SendsTheKeptNotificationMessageOnly)
{
  IntrusivePtr_t<PublishResponse_t> kept = New<PublishResponse_t>();
  // These two fields are set so that they would show up in the bytes if more than the notification
  // message were sent.
  kept->SubscriptionId() = 5u;
  kept->MoreNotifications().Value(true);
  Fill(kept->NotificationMessage());
  IntrusivePtr_t<RepublishResponse_t> response = New<RepublishResponse_t>();
  response->PublishResponse() = kept;
  Status_t status;
  Bytes_t bytes = Message(*response, status);
  ASSERT_TRUE(status.IsGood());
  EXPECT_EQ(Hex(Bytes_t(bytes.begin(), bytes.begin() + 4)), "01 00 43 03");
  // Everything after the first 28 bytes has to equal the notification message encoded alone.
  EXPECT_EQ(Hex(Bytes_t(bytes.begin() + 28, bytes.end())), Hex(Body(kept->NotificationMessage())));
}

TEST(RepublishResponseTest, NothingToSendWithoutAKeptResponse)
{
  travo_test::TraceRecorder_t recorder;
  IntrusivePtr_t<RepublishResponse_t> response = New<RepublishResponse_t>();
  Status_t status;
  // EncodeBody is called directly, without id or header, so an empty result means that the body
  // wrote nothing before it failed.
  Bytes_t bytes =
      EncodeWith([&](ICodec_t& codec, IBuffer_t& buffer) { return response->EncodeBody(codec, buffer); }, status);
  EXPECT_EQ(status, BadInvalidArgument);
  EXPECT_TRUE(bytes.empty());
  ASSERT_EQ(recorder.CountReports(BadInvalidArgument), 1u);
  EXPECT_EQ(recorder.Reports()[0].function, "travo::RepublishResponse_t::EncodeBody");
}
