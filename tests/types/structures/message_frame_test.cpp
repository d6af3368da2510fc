/*
 * Pins down the framing of service messages as a server sees it: the ids each message class
 * reports, which direction it can travel, and the exact bytes of the headers. Templated helpers
 * run the same check over long lists of request and response classes, with a trace recorder
 * catching the error report a refused call must leave. Requests and their header decode but refuse
 * to encode, while responses and their header encode but refuse to decode. The later tests work on
 * hand-built bytes: RequestHeaderBytes supplies one valid 29-byte header that is decoded whole,
 * cut at each length, copied, or placed behind a message id.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/support/trace_recorder.h"
#include "tests/types/structures/structure_samples.h"
#include "types/browse_messages.h"
#include "types/call_messages.h"
#include "types/discovery_messages.h"
#include "types/monitored_item_messages.h"
#include "types/publish_messages.h"
#include "types/read_messages.h"
#include "types/register_nodes_messages.h"
#include "types/secure_channel_messages.h"
#include "types/service_fault.h"
#include "types/session_messages.h"
#include "types/subscription_messages.h"
#include "types/translate_browse_paths_messages.h"
#include "types/write_messages.h"

using namespace travo;
using namespace structures_test;

namespace {

// A request header: token ns=0;i=5 (two-byte form), timestamp 1, handle 10,
// diagnostics 0, no audit id, timeout 5000, no additional header.
Bytes_t RequestHeaderBytes()
{
  // The offsets matter to the truncation test: token at 0, timestamp at 2, handle at 10,
  // diagnostics at 14, audit id at 18, timeout at 22 and additional header at 26, giving 2 + 8 + 4
  // + 4 + 4 + 4 + 3 = 29 bytes. Changing a field's width here means changing the cut points there.
  return Concat({FromHex("00 05"), FromHex("01 00 00 00 00 00 00 00"), UInt32Bytes(10), UInt32Bytes(0), kNullString,
                 UInt32Bytes(5000), kEmptyExtensionObject});
}

// Encodes through the codec instead of the message's own methods, so the result starts with the
// encoding id, followed by the response header and the body.
template <typename X>
Bytes_t Message(const X& message, Status_t& status)
{
  return EncodeWith([&](ICodec_t& codec, IBuffer_t& buffer) { return codec.Encode(message, buffer); }, status);
}

// Checks both ids of a class and that each getter also writes the namespace index it is handed by
// reference.
template <typename X>
void CheckMessageIds(const char* name, uint32_t typeId, uint32_t encodingId)
{
  SCOPED_TRACE(name);
  IntrusivePtr_t<X> message = New<X>();
  // Starts at 4 so that the expected 0 can only come from the call; it is set to 4 again below
  // because the first call has already overwritten it.
  uint16_t namespaceIndex = 4;
  EXPECT_EQ(message->TypeId(namespaceIndex), typeId);
  EXPECT_EQ(namespaceIndex, 0u);
  namespaceIndex = 4;
  EXPECT_EQ(message->EncodingId(namespaceIndex), encodingId);
  EXPECT_EQ(namespaceIndex, 0u);
}

// The server never writes a request: the body refuses, under the class's own name,
// and so does the header.
template <typename X>
void CheckRequestIsNotEncoded(const char* name)
{
  SCOPED_TRACE(name);
  // Has to exist before the calls under test, since the reports they raise are what is counted
  // below.
  travo_test::TraceRecorder_t recorder;
  IntrusivePtr_t<X> request = New<X>();
  Status_t status;
  Bytes_t bytes = EncodeWith(
      [&](ICodec_t& codec, IBuffer_t& buffer) { return request->EncodeBody(codec, buffer); }, status);
  EXPECT_EQ(status, BadNotImplemented);
  // A refusal must come before anything is written; a partly written request would leave stray
  // bytes in the output.
  EXPECT_TRUE(bytes.empty());
  // Fatal because the next line reads the first report. It is also taken before the header is
  // tried, so the count covers the body's refusal alone.
  ASSERT_EQ(recorder.CountReports(BadNotImplemented), 1u);
  // The class name is part of the expected text, for example "travo::ReadRequest_t::EncodeBody",
  // so a class that merely inherited a shared refusal and reported the base's name would fail. The
  // name passed in must therefore match the class's spelling exactly.
  EXPECT_EQ(recorder.Reports()[0].function, std::string("travo::") + name + "::EncodeBody");
  bytes = EncodeWith([&](ICodec_t& codec, IBuffer_t& buffer) { return request->EncodeHeader(codec, buffer); },
                     status);
  // The status variable is reused, so this judges the header call and not the body call before it.
  EXPECT_EQ(status, BadNotImplemented);
  EXPECT_TRUE(bytes.empty());
}

// ... and never reads a response.
template <typename X>
void CheckResponseIsNotDecoded(const char* name)
{
  SCOPED_TRACE(name);
  travo_test::TraceRecorder_t recorder;
  IntrusivePtr_t<X> response = New<X>();
  // The count starts at 0 and must become 4: the refusal consumes none of the four bytes, and
  // DecodeFrom has to fill in the count even when decoding fails.
  uint32_t unread = 0;
  EXPECT_EQ(DecodeFrom(FromHex("00 00 00 00"), *response, &unread), BadNotImplemented);
  EXPECT_EQ(unread, 4u);
  ASSERT_EQ(recorder.CountReports(BadNotImplemented), 1u);
  EXPECT_EQ(recorder.Reports()[0].function, std::string("travo::") + name + "::Decode");
}

}  // namespace

// Arguments are the data type id and then the binary encoding id, which is 2 higher in each pair
// listed here, as 444 and 446. Only the encoding id appears at the front of an encoded message, so
// mixing up the two would make the peer look for another type.
TEST(MessageFrameTest, RequestIds)
{
  CheckMessageIds<OpenSecureChannelRequest_t>("OpenSecureChannelRequest_t", 444, 446);
  CheckMessageIds<CloseSecureChannelRequest_t>("CloseSecureChannelRequest_t", 450, 452);
  CheckMessageIds<CreateSessionRequest_t>("CreateSessionRequest_t", 459, 461);
  CheckMessageIds<ActivateSessionRequest_t>("ActivateSessionRequest_t", 465, 467);
  CheckMessageIds<CloseSessionRequest_t>("CloseSessionRequest_t", 471, 473);
  CheckMessageIds<CancelRequest_t>("CancelRequest_t", 477, 479);
  CheckMessageIds<FindServersRequest_t>("FindServersRequest_t", 420, 422);
  CheckMessageIds<GetEndpointsRequest_t>("GetEndpointsRequest_t", 426, 428);
  CheckMessageIds<ReadRequest_t>("ReadRequest_t", 629, 631);
  CheckMessageIds<WriteRequest_t>("WriteRequest_t", 671, 673);
  CheckMessageIds<CallRequest_t>("CallRequest_t", 710, 712);
  CheckMessageIds<BrowseRequest_t>("BrowseRequest_t", 525, 527);
  CheckMessageIds<BrowseNextRequest_t>("BrowseNextRequest_t", 531, 533);
  CheckMessageIds<TranslateBrowsePathsRequest_t>("TranslateBrowsePathsRequest_t", 552, 554);
  CheckMessageIds<RegisterNodesRequest_t>("RegisterNodesRequest_t", 558, 560);
  CheckMessageIds<UnregisterNodesRequest_t>("UnregisterNodesRequest_t", 564, 566);
  CheckMessageIds<CreateSubscriptionRequest_t>("CreateSubscriptionRequest_t", 785, 787);
  CheckMessageIds<ModifySubscriptionRequest_t>("ModifySubscriptionRequest_t", 791, 793);
  CheckMessageIds<SetPublishingModeRequest_t>("SetPublishingModeRequest_t", 797, 799);
  CheckMessageIds<PublishRequest_t>("PublishRequest_t", 824, 826);
  CheckMessageIds<RepublishRequest_t>("RepublishRequest_t", 830, 832);
  CheckMessageIds<DeleteSubscriptionsRequest_t>("DeleteSubscriptionsRequest_t", 845, 847);
  CheckMessageIds<CreateMonitoredItemsRequest_t>("CreateMonitoredItemsRequest_t", 749, 751);
  CheckMessageIds<ModifyMonitoredItemsRequest_t>("ModifyMonitoredItemsRequest_t", 761, 763);
  CheckMessageIds<SetMonitoringModeRequest_t>("SetMonitoringModeRequest_t", 767, 769);
  CheckMessageIds<SetTriggeringRequest_t>("SetTriggeringRequest_t", 773, 775);
  CheckMessageIds<DeleteMonitoredItemsRequest_t>("DeleteMonitoredItemsRequest_t", 779, 781);
}

// Each response's type id is 3 above that of its request, for example 447 against 444; the service
// fault has no request of its own. The rule helps to spot a mistyped number when a pair is added.
TEST(MessageFrameTest, ResponseIds)
{
  CheckMessageIds<ServiceFault_t>("ServiceFault_t", 395, 397);
  CheckMessageIds<OpenSecureChannelResponse_t>("OpenSecureChannelResponse_t", 447, 449);
  CheckMessageIds<CloseSecureChannelResponse_t>("CloseSecureChannelResponse_t", 453, 455);
  CheckMessageIds<CreateSessionResponse_t>("CreateSessionResponse_t", 462, 464);
  CheckMessageIds<ActivateSessionResponse_t>("ActivateSessionResponse_t", 468, 470);
  CheckMessageIds<CloseSessionResponse_t>("CloseSessionResponse_t", 474, 476);
  CheckMessageIds<CancelResponse_t>("CancelResponse_t", 480, 482);
  CheckMessageIds<FindServersResponse_t>("FindServersResponse_t", 423, 425);
  CheckMessageIds<GetEndpointsResponse_t>("GetEndpointsResponse_t", 429, 431);
  CheckMessageIds<ReadResponse_t>("ReadResponse_t", 632, 634);
  CheckMessageIds<WriteResponse_t>("WriteResponse_t", 674, 676);
  CheckMessageIds<CallResponse_t>("CallResponse_t", 713, 715);
  CheckMessageIds<BrowseResponse_t>("BrowseResponse_t", 528, 530);
  CheckMessageIds<BrowseNextResponse_t>("BrowseNextResponse_t", 534, 536);
  CheckMessageIds<TranslateBrowsePathsResponse_t>("TranslateBrowsePathsResponse_t", 555, 557);
  CheckMessageIds<RegisterNodesResponse_t>("RegisterNodesResponse_t", 561, 563);
  CheckMessageIds<UnregisterNodesResponse_t>("UnregisterNodesResponse_t", 567, 569);
  CheckMessageIds<CreateSubscriptionResponse_t>("CreateSubscriptionResponse_t", 788, 790);
  CheckMessageIds<ModifySubscriptionResponse_t>("ModifySubscriptionResponse_t", 794, 796);
  CheckMessageIds<SetPublishingModeResponse_t>("SetPublishingModeResponse_t", 800, 802);
  CheckMessageIds<PublishResponse_t>("PublishResponse_t", 827, 829);
  CheckMessageIds<RepublishResponse_t>("RepublishResponse_t", 833, 835);
  CheckMessageIds<DeleteSubscriptionsResponse_t>("DeleteSubscriptionsResponse_t", 848, 850);
  CheckMessageIds<CreateMonitoredItemsResponse_t>("CreateMonitoredItemsResponse_t", 752, 754);
  CheckMessageIds<ModifyMonitoredItemsResponse_t>("ModifyMonitoredItemsResponse_t", 764, 766);
  CheckMessageIds<SetMonitoringModeResponse_t>("SetMonitoringModeResponse_t", 770, 772);
  CheckMessageIds<SetTriggeringResponse_t>("SetTriggeringResponse_t", 776, 778);
  CheckMessageIds<DeleteMonitoredItemsResponse_t>("DeleteMonitoredItemsResponse_t", 782, 784);
}

// Has to list the same classes as RequestIds; a new request class is covered only once it is added
// to both.
TEST(MessageFrameTest, RequestsAreNeverEncoded)
{
  CheckRequestIsNotEncoded<OpenSecureChannelRequest_t>("OpenSecureChannelRequest_t");
  CheckRequestIsNotEncoded<CloseSecureChannelRequest_t>("CloseSecureChannelRequest_t");
  CheckRequestIsNotEncoded<CreateSessionRequest_t>("CreateSessionRequest_t");
  CheckRequestIsNotEncoded<ActivateSessionRequest_t>("ActivateSessionRequest_t");
  CheckRequestIsNotEncoded<CloseSessionRequest_t>("CloseSessionRequest_t");
  CheckRequestIsNotEncoded<CancelRequest_t>("CancelRequest_t");
  CheckRequestIsNotEncoded<FindServersRequest_t>("FindServersRequest_t");
  CheckRequestIsNotEncoded<GetEndpointsRequest_t>("GetEndpointsRequest_t");
  CheckRequestIsNotEncoded<ReadRequest_t>("ReadRequest_t");
  CheckRequestIsNotEncoded<WriteRequest_t>("WriteRequest_t");
  CheckRequestIsNotEncoded<CallRequest_t>("CallRequest_t");
  CheckRequestIsNotEncoded<BrowseRequest_t>("BrowseRequest_t");
  CheckRequestIsNotEncoded<BrowseNextRequest_t>("BrowseNextRequest_t");
  CheckRequestIsNotEncoded<TranslateBrowsePathsRequest_t>("TranslateBrowsePathsRequest_t");
  CheckRequestIsNotEncoded<RegisterNodesRequest_t>("RegisterNodesRequest_t");
  CheckRequestIsNotEncoded<UnregisterNodesRequest_t>("UnregisterNodesRequest_t");
  CheckRequestIsNotEncoded<CreateSubscriptionRequest_t>("CreateSubscriptionRequest_t");
  CheckRequestIsNotEncoded<ModifySubscriptionRequest_t>("ModifySubscriptionRequest_t");
  CheckRequestIsNotEncoded<SetPublishingModeRequest_t>("SetPublishingModeRequest_t");
  CheckRequestIsNotEncoded<PublishRequest_t>("PublishRequest_t");
  CheckRequestIsNotEncoded<RepublishRequest_t>("RepublishRequest_t");
  CheckRequestIsNotEncoded<DeleteSubscriptionsRequest_t>("DeleteSubscriptionsRequest_t");
  CheckRequestIsNotEncoded<CreateMonitoredItemsRequest_t>("CreateMonitoredItemsRequest_t");
  CheckRequestIsNotEncoded<ModifyMonitoredItemsRequest_t>("ModifyMonitoredItemsRequest_t");
  CheckRequestIsNotEncoded<SetMonitoringModeRequest_t>("SetMonitoringModeRequest_t");
  CheckRequestIsNotEncoded<SetTriggeringRequest_t>("SetTriggeringRequest_t");
  CheckRequestIsNotEncoded<DeleteMonitoredItemsRequest_t>("DeleteMonitoredItemsRequest_t");
}

// The counterpart for the classes in ResponseIds, the service fault among them.
TEST(MessageFrameTest, ResponsesAreNeverDecoded)
{
  CheckResponseIsNotDecoded<ServiceFault_t>("ServiceFault_t");
  CheckResponseIsNotDecoded<OpenSecureChannelResponse_t>("OpenSecureChannelResponse_t");
  CheckResponseIsNotDecoded<CloseSecureChannelResponse_t>("CloseSecureChannelResponse_t");
  CheckResponseIsNotDecoded<CreateSessionResponse_t>("CreateSessionResponse_t");
  CheckResponseIsNotDecoded<ActivateSessionResponse_t>("ActivateSessionResponse_t");
  CheckResponseIsNotDecoded<CloseSessionResponse_t>("CloseSessionResponse_t");
  CheckResponseIsNotDecoded<CancelResponse_t>("CancelResponse_t");
  CheckResponseIsNotDecoded<FindServersResponse_t>("FindServersResponse_t");
  CheckResponseIsNotDecoded<GetEndpointsResponse_t>("GetEndpointsResponse_t");
  CheckResponseIsNotDecoded<ReadResponse_t>("ReadResponse_t");
  CheckResponseIsNotDecoded<WriteResponse_t>("WriteResponse_t");
  CheckResponseIsNotDecoded<CallResponse_t>("CallResponse_t");
  CheckResponseIsNotDecoded<BrowseResponse_t>("BrowseResponse_t");
  CheckResponseIsNotDecoded<BrowseNextResponse_t>("BrowseNextResponse_t");
  CheckResponseIsNotDecoded<TranslateBrowsePathsResponse_t>("TranslateBrowsePathsResponse_t");
  CheckResponseIsNotDecoded<RegisterNodesResponse_t>("RegisterNodesResponse_t");
  CheckResponseIsNotDecoded<UnregisterNodesResponse_t>("UnregisterNodesResponse_t");
  CheckResponseIsNotDecoded<CreateSubscriptionResponse_t>("CreateSubscriptionResponse_t");
  CheckResponseIsNotDecoded<ModifySubscriptionResponse_t>("ModifySubscriptionResponse_t");
  CheckResponseIsNotDecoded<SetPublishingModeResponse_t>("SetPublishingModeResponse_t");
  CheckResponseIsNotDecoded<PublishResponse_t>("PublishResponse_t");
  CheckResponseIsNotDecoded<RepublishResponse_t>("RepublishResponse_t");
  CheckResponseIsNotDecoded<DeleteSubscriptionsResponse_t>("DeleteSubscriptionsResponse_t");
  CheckResponseIsNotDecoded<CreateMonitoredItemsResponse_t>("CreateMonitoredItemsResponse_t");
  CheckResponseIsNotDecoded<ModifyMonitoredItemsResponse_t>("ModifyMonitoredItemsResponse_t");
  CheckResponseIsNotDecoded<SetMonitoringModeResponse_t>("SetMonitoringModeResponse_t");
  CheckResponseIsNotDecoded<SetTriggeringResponse_t>("SetTriggeringResponse_t");
  CheckResponseIsNotDecoded<DeleteMonitoredItemsResponse_t>("DeleteMonitoredItemsResponse_t");
}

TEST(MessageFrameTest, NewMessageHasAnEmptyContext)
{
  // A message made by hand has not arrived over any channel, so its numbers read 0 and its object
  // fields are unset rather than present but empty.
  IntrusivePtr_t<ReadRequest_t> request = New<ReadRequest_t>();
  EXPECT_EQ(request->GetRequestId(), 0u);
  EXPECT_EQ(request->GetSecureChannelId(), 0u);
  EXPECT_EQ(request->GetSecurityPolicy(), 0u);
  EXPECT_EQ(request->GetSecurityMode(), 0u);
  EXPECT_FALSE(request->GetPeerCertificate().is_set());
  EXPECT_FALSE(request->GetSessionId().is_set());
  EXPECT_FALSE(request->GetUserPermissions().is_set());
  EXPECT_FALSE(request->GetLocaleIds().is_set());
  EXPECT_FALSE(request->GetRequestHeader().AuthenticationToken().is_set());
  // The default is the choice that returns no timestamps.
  EXPECT_EQ(request->TimestampsToReturn().Value(), TimestampsToReturn_t::Neither);
}

TEST(RequestHeaderTest, DecodesInFieldOrder)
{
  RequestHeader_t header;
  uint32_t unread = 99;
  ASSERT_TRUE(DecodeFrom(RequestHeaderBytes(), header, &unread).IsGood());
  // Nothing may be left over: the header reader must stop exactly at its end, because the body's
  // fields follow directly on the wire.
  EXPECT_EQ(unread, 0u);
  // Fatal because the token is dereferenced on the next line.
  ASSERT_TRUE(header.AuthenticationToken().is_set());
  EXPECT_TRUE(*header.AuthenticationToken() == *Numeric(0, 5));
  EXPECT_EQ(header.Timestamp().Value(), 1);
  EXPECT_EQ(header.RequestHandle().Value(), 10u);
  EXPECT_EQ(header.ReturnDiagnostics().Value(), 0u);
  EXPECT_TRUE(header.AuditEntryId().IsNull());
  EXPECT_EQ(header.TimeoutHint().Value(), 5000u);
  EXPECT_FALSE(header.AdditionalHeader().Payload().is_set());
}

TEST(RequestHeaderTest, TokenOfAnyKindAndAZeroTimeoutAreTaken)
{
  RequestHeader_t header;
  // The token is a string id: form byte 03, namespace 1 as two little-endian bytes, then the
  // length-prefixed text. This makes it longer than the two-byte token used elsewhere, so the
  // later fields are read at other offsets. 0x3FF sets the ten lowest diagnostics bits, and they
  // have to come through unmasked.
  Bytes_t bytes = Concat({FromHex("03 01 00"), StringBytes("token"), FromHex("00 00 00 00 00 00 00 00"),
                          UInt32Bytes(1), UInt32Bytes(0x3FF), kNullString, UInt32Bytes(0), kEmptyExtensionObject});
  ASSERT_TRUE(DecodeFrom(bytes, header).IsGood());
  EXPECT_TRUE(*header.AuthenticationToken() == *Text(1, "token"));
  EXPECT_EQ(header.TimeoutHint().Value(), 0u);
  EXPECT_EQ(header.ReturnDiagnostics().Value(), 0x3FFu);
}

TEST(RequestHeaderTest, TruncatedHeaderFailsAndKeepsLaterDefaults)
{
  const Bytes_t full = RequestHeaderBytes();
  // Tries each proper prefix from 0 to 28 bytes. The full length is left out because that one
  // decodes.
  for (size_t length = 0; length < full.size(); ++length) {
    SCOPED_TRACE(length);
    RequestHeader_t header;
    EXPECT_EQ(DecodeFrom(Bytes_t(full.begin(), full.begin() + length), header), BadDecodingError);
    // The timeout starts at offset 22, so with fewer bytes not even its first one is present and
    // the field must still hold its default.
    if (length < 22) {
      EXPECT_EQ(header.TimeoutHint().Value(), 0u);
    }
  }
  // Cut after the request handle: the handle is read, the diagnostics are not.
  RequestHeader_t header;
  // The handle ends at offset 14 and two of the four diagnostics bytes follow. Fields read before
  // the cut keep their values, while the half-read one stays at 0, so a failed header is partly
  // filled and must not be used as if it were whole.
  EXPECT_EQ(DecodeFrom(Bytes_t(full.begin(), full.begin() + 14 + 2), header), BadDecodingError);
  EXPECT_EQ(header.RequestHandle().Value(), 10u);
  EXPECT_EQ(header.ReturnDiagnostics().Value(), 0u);
}

TEST(RequestHeaderTest, CopyIsDeep)
{
  RequestHeader_t source;
  ASSERT_TRUE(DecodeFrom(RequestHeaderBytes(), source).IsGood());
  // The decoded header has no additional header, so a payload is put in by hand to give the copy
  // something to clone.
  source.AdditionalHeader().Payload() = IntrusivePtr_t<Structure_t>(New<Range_t>());
  RequestHeader_t copy;
  ASSERT_TRUE(copy.CopyFrom(source).IsGood());
  ASSERT_TRUE(copy.AuthenticationToken().is_set());
  // Different addresses with equal contents show a separate object; sharing one token would let a
  // change through one header reach the other.
  EXPECT_NE(copy.AuthenticationToken().get(), source.AuthenticationToken().get());
  EXPECT_TRUE(*copy.AuthenticationToken() == *source.AuthenticationToken());
  EXPECT_NE(copy.AdditionalHeader().Payload().get(), source.AdditionalHeader().Payload().get());
  EXPECT_EQ(copy.TimeoutHint().Value(), 5000u);

  // Copies into the header that already holds a token. An unset source has to clear it, otherwise
  // a reused header would keep the token of an earlier request.
  RequestHeader_t tokenless;
  ASSERT_TRUE(copy.CopyFrom(tokenless).IsGood());
  EXPECT_FALSE(copy.AuthenticationToken().is_set());
}

TEST(RequestHeaderTest, IsNeverEncoded)
{
  travo_test::TraceRecorder_t recorder;
  RequestHeader_t header;
  Status_t status;
  // The returned bytes are dropped, as only the status and the report are of interest.
  EncodeWith([&](ICodec_t& codec, IBuffer_t& buffer) { return header.Encode(codec, buffer); }, status);
  EXPECT_EQ(status, BadNotImplemented);
  ASSERT_EQ(recorder.CountReports(BadNotImplemented), 1u);
  EXPECT_EQ(recorder.Reports()[0].function, "travo::RequestHeader_t::Encode");
}

TEST(ResponseHeaderTest, EmptyHeaderEndsWithAnEmptyStringTableAndNoAdditionalHeader)
{
  ResponseHeader_t header;
  header.GetTimestamp() = int64_t(1);
  header.GetRequestHandle() = 10u;
  Status_t status;
  Bytes_t bytes =
      EncodeWith([&](ICodec_t& codec, IBuffer_t& buffer) { return header.Encode(codec, buffer); }, status);
  EXPECT_TRUE(status.IsGood());
  // The 24 bytes are the timestamp (8), handle 10 as 0A 00 00 00 (4), service result (4), an empty
  // diagnostics mask (1), the string table's count (4) and an additional header without type or
  // body (3). The count is 0 and not -1, so the table goes out as empty rather than null.
  EXPECT_EQ(Hex(bytes), "01 00 00 00 00 00 00 00 0A 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00");

  travo_test::TraceRecorder_t recorder;
  // Even bytes the header has just written itself are refused, so the cause is the direction and
  // not the content.
  EXPECT_EQ(DecodeFrom(bytes, header), BadNotImplemented);
  EXPECT_EQ(recorder.CountReports(BadNotImplemented), 1u);
}

TEST(ServiceFaultTest, CarriesTheRequestHandleAndStatusInItsHeaderOnly)
{
  IntrusivePtr_t<ServiceFault_t> fault = New<ServiceFault_t>();
  fault->GetResponseHeader().GetTimestamp() = int64_t(1);
  fault->GetResponseHeader().GetRequestHandle() = 7u;
  fault->GetResponseHeader().GetServiceResult() = uint32_t(BadSessionIdInvalid);
  Status_t status;
  Bytes_t bytes = Message(*fault, status);
  EXPECT_TRUE(status.IsGood());
  // The first four bytes are the encoding id in its four-byte form: 01, namespace 0, then 8D 01,
  // which is 0x018D or 397. The 24-byte header follows, with handle 7 and then the result
  // 0x80250000 in little-endian order, and nothing comes after it.
  EXPECT_EQ(Hex(bytes), "01 00 8D 01 01 00 00 00 00 00 00 00 07 00 00 00 00 00 25 80 00 00 00 00 00 00 00 00");
}

// Responses without body fields: the encoding id and the header, nothing more.
TEST(ResponseTest, EmptyBodies)
{
  Status_t status;
  // Four bytes of encoding id plus the 24 bytes of a default response header. A body field added
  // to one of these classes would raise its size.
  EXPECT_EQ(Message(*New<CloseSessionResponse_t>(), status).size(), 4u + 24u);
  EXPECT_EQ(Message(*New<UnregisterNodesResponse_t>(), status).size(), 4u + 24u);
  EXPECT_EQ(Message(*New<CloseSecureChannelResponse_t>(), status).size(), 4u + 24u);
  EXPECT_TRUE(status.IsGood());
}

// A decoded request that fails keeps nothing: the codec leaves the holder empty.
TEST(RequestTest, BodyThatEndsInsideTheHeaderMakesNoRequest)
{
  // The bytes 77 02 are 0x0277, or 631, the encoding id of ReadRequest_t. The 4-byte id and the
  // 29-byte header make 33 bytes, with no body fields behind them.
  Bytes_t request = Concat({FromHex("01 00 77 02"), RequestHeaderBytes()});
  // Starts at 4, where the id is complete and the codec can already pick a class, so each failure
  // arises inside the header. The last length tried is 32, one byte short of a full header.
  for (size_t length = 4; length < request.size(); ++length) {
    SCOPED_TRACE(length);
    travo_test::VectorBuffer_t buffer;
    buffer.SetBytes(Bytes_t(request.begin(), request.begin() + length));
    UABinaryCodec_t codec;
    IntrusivePtr_t<RequestMessage_t> decoded;
    EXPECT_EQ(codec.Decode(buffer, decoded), BadDecodingError);
    EXPECT_FALSE(decoded.is_set());
  }
}
