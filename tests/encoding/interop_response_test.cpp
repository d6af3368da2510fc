/*
 * Checks the response encoder against bytes a peer produced. For each response fixture the
 * manifest's type selects a function that decodes the encoding id, the response header and the
 * body in wire order, then encodes the filled object again, and the test compares the two byte
 * strings as hex. The type tables drive the run: a response type must either have such a function
 * or be listed as not readable, otherwise the test fails.
 */
#include <gtest/gtest.h>

#include <map>
#include <new>
#include <string>

#include "runtime/safe_ref_count.h"
#include "tests/encoding/codec_test_support.h"
#include "tests/encoding/interop_fixtures.h"
#include "tests/support/trace_recorder.h"
#include "types/browse_messages.h"
#include "types/call_messages.h"
#include "types/discovery_messages.h"
#include "types/expanded_node_id.h"
#include "types/field_table.h"
#include "types/monitored_item_messages.h"
#include "types/node_id_numeric.h"
#include "types/publish_messages.h"
#include "types/read_messages.h"
#include "types/register_nodes_messages.h"
#include "types/secure_channel_messages.h"
#include "types/service_fault.h"
#include "types/session_messages.h"
#include "types/subscription_messages.h"
#include "types/translate_browse_paths_messages.h"
#include "types/write_messages.h"

namespace {

using namespace travo;
using travo_test::Bytes_t;
using travo_test::Fixture_t;
using travo_test::Hex;
using travo_test::InputBuffer_t;

// The server never reads a response; to compare its encoder with the peer's, the test
// reads the peer's response field by field into the response class and has the codec
// write it again.
// The body of most responses is their field list; a republish response writes the
// notification message of the publish response it keeps.
template <typename X>
Status_t ReadBody(X& response, IBuffer_t& buffer, ICodec_t& codec)
{
  return field_table::Decode(response, buffer, codec);
}

template <>
Status_t ReadBody(RepublishResponse_t& response, IBuffer_t& buffer, ICodec_t& codec)
{
  // The publish response has to exist before the next statement, which decodes straight into the
  // notification message inside it.
  response.PublishResponse() =
      IntrusivePtr_t<PublishResponse_t>(new (std::nothrow) SafeRefCount_t<PublishResponse_t>(), true);
  return NotificationMessage_t::Decode(buffer, codec, response.PublishResponse()->NotificationMessage());
}

// Reads id, header and body from one buffer with one codec, so each step starts where the last one
// stopped. A bad status ends the work early and leaves encoded as the caller passed it. X supplies
// kEncodingId, and its body goes through ReadBody, which overload resolution and the
// specialisation above settle at compile time.
template <typename X>
Status_t ReencodeResponse(const Bytes_t& bytes, Bytes_t& encoded)
{
  IntrusivePtr_t<X> response(new (std::nothrow) SafeRefCount_t<X>(), true);
  InputBuffer_t input(bytes);
  UABinaryCodec_t codec;
  ExpandedNodeId_t typeId;
  Status_t status = codec.Decode(input.Buffer(), typeId);
  if (status.IsBad()) return status;
  const NodeIdNumeric_t* numeric = RuntimeCast<const NodeIdNumeric_t*>(typeId.NodeId().get());
  // A function that returns a value cannot use the ASSERT macros, which return void. The failure
  // is therefore recorded here, and the next line leaves before the null pointer is used.
  EXPECT_NE(numeric, nullptr);
  if (numeric == nullptr) return Status_t(BadDecodingError);
  // A wrong id is recorded as a failure, but reading goes on, so the header and body can still
  // report their own errors.
  EXPECT_EQ(numeric->Identifier().Value(), X::kEncodingId);
  status = field_table::Decode(response->GetResponseHeader(), input.Buffer(), codec);
  if (status.IsBad()) return status;
  status = ReadBody(*response, input.Buffer(), codec);
  if (status.IsBad()) return status;
  // Bytes left over mean the peer sent more than the response class reads, for example a field
  // missing from its list.
  EXPECT_EQ(input.UnreadCount(), 0u);
  Status_t encodeStatus;
  // The id is not passed on from the decoded input: the codec writes it again from the response,
  // so the later comparison covers the id, the header and the body together.
  encoded = travo_test::EncodeWith([&](UABinaryCodec_t& c, IBuffer_t& b) { return c.Encode(*response, b); },
                                   encodeStatus);
  return encodeStatus;
}

// One plain signature for all instances of ReencodeResponse, so that responses of unrelated
// classes can share one map.
typedef Status_t (*Reencoder_t)(const Bytes_t&, Bytes_t&);

// Keyed by the manifest's type column, which can differ from the class name:
// TranslateBrowsePathsToNodeIdsResponse maps to TranslateBrowsePathsResponse_t. A new response
// type needs an entry here or in kNotReadable.
const std::map<std::string, Reencoder_t> kResponses = {
  {"ServiceFault", &ReencodeResponse<ServiceFault_t>},
  {"OpenSecureChannelResponse", &ReencodeResponse<OpenSecureChannelResponse_t>},
  {"ActivateSessionResponse", &ReencodeResponse<ActivateSessionResponse_t>},
  {"CloseSessionResponse", &ReencodeResponse<CloseSessionResponse_t>},
  {"CancelResponse", &ReencodeResponse<CancelResponse_t>},
  {"FindServersResponse", &ReencodeResponse<FindServersResponse_t>},
  {"GetEndpointsResponse", &ReencodeResponse<GetEndpointsResponse_t>},
  {"ReadResponse", &ReencodeResponse<ReadResponse_t>},
  {"WriteResponse", &ReencodeResponse<WriteResponse_t>},
  {"BrowseResponse", &ReencodeResponse<BrowseResponse_t>},
  {"BrowseNextResponse", &ReencodeResponse<BrowseNextResponse_t>},
  {"TranslateBrowsePathsToNodeIdsResponse", &ReencodeResponse<TranslateBrowsePathsResponse_t>},
  {"RegisterNodesResponse", &ReencodeResponse<RegisterNodesResponse_t>},
  {"UnregisterNodesResponse", &ReencodeResponse<UnregisterNodesResponse_t>},
  {"CallResponse", &ReencodeResponse<CallResponse_t>},
  {"CreateSubscriptionResponse", &ReencodeResponse<CreateSubscriptionResponse_t>},
  {"ModifySubscriptionResponse", &ReencodeResponse<ModifySubscriptionResponse_t>},
  {"SetPublishingModeResponse", &ReencodeResponse<SetPublishingModeResponse_t>},
  {"PublishResponse", &ReencodeResponse<PublishResponse_t>},
  {"RepublishResponse", &ReencodeResponse<RepublishResponse_t>},
  {"DeleteSubscriptionsResponse", &ReencodeResponse<DeleteSubscriptionsResponse_t>},
  {"CreateMonitoredItemsResponse", &ReencodeResponse<CreateMonitoredItemsResponse_t>},
  {"ModifyMonitoredItemsResponse", &ReencodeResponse<ModifyMonitoredItemsResponse_t>},
  {"SetMonitoringModeResponse", &ReencodeResponse<SetMonitoringModeResponse_t>},
  {"SetTriggeringResponse", &ReencodeResponse<SetTriggeringResponse_t>},
  {"DeleteMonitoredItemsResponse", &ReencodeResponse<DeleteMonitoredItemsResponse_t>},
};

// Responses with fields the server only ever writes (shared NodeIds held as constant),
// which this test cannot read back.
const std::map<std::string, std::string> kNotReadable = {
  {"CreateSessionResponse", "the session id and authentication token are write-only fields"},
};

// Where our response differs from the peer's on purpose (one line each).
const std::map<std::string, std::string> kDeliberateDifferences = {
};

TEST(InteropResponses, ResponsesAreWrittenAsThePeerWritesThem)
{
  travo_test::TraceRecorder_t recorder;
  size_t responses = 0;
  for (const Fixture_t& fixture : travo_test::LoadFixtures()) {
    if (fixture.kind != "response") continue;
    ++responses;
    SCOPED_TRACE(fixture.file + ": " + fixture.description);
    auto reencode = kResponses.find(fixture.type);
    if (reencode == kResponses.end()) {
      // A type in neither map counts 0 and fails here, so a new fixture cannot be passed over
      // silently.
      EXPECT_EQ(kNotReadable.count(fixture.type), 1u) << fixture.type;
      continue;
    }
    Bytes_t encoded;
    Status_t status = reencode->second(fixture.bytes, encoded);
    EXPECT_TRUE(status.IsGood()) << std::hex << status.Value();
    // Without a good status there are no complete bytes to compare. Going on to the next fixture
    // keeps one failure from hiding the rest.
    if (status.IsBad()) continue;
    auto difference = kDeliberateDifferences.find(fixture.file);
    if (difference != kDeliberateDifferences.end()) {
      EXPECT_NE(Hex(encoded), Hex(fixture.bytes)) << "no longer differs: " << difference->second;
      continue;
    }
    EXPECT_EQ(Hex(encoded), Hex(fixture.bytes));
  }
  // Without this check, a manifest that is missing or lists no responses would let the test pass
  // with nothing compared.
  EXPECT_GT(responses, 0u);
}

}  // namespace
