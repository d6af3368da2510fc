// Arbitrary bytes as the body of a service message, as it sits after the sequence
// header: an encoding NodeId, then the request it names. What decodes is written again
// (a fault for it, and the request itself field by field), read back and compared.
#include <cstddef>
#include <cstdint>
#include <new>

#include "encoding/ua_binary_codec.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/safe_ref_count.h"
#include "tests/fuzz/fuzz_support.h"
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
#include "types/request_message.h"
#include "types/secure_channel_messages.h"
#include "types/service_fault.h"
#include "types/session_messages.h"
#include "types/subscription_messages.h"
#include "types/translate_browse_paths_messages.h"
#include "types/write_messages.h"

using travo::IntrusivePtr_t;
using travo::RequestMessage_t;
using travo::SafeRefCount_t;
using travo::Status_t;
using travo_fuzz::Bytes_t;
using travo_fuzz::Require;
using travo_fuzz::RequireGood;
using travo_fuzz::RequireOutOfRoom;
using travo_fuzz::RequireSame;

namespace {

template <typename... X>
struct RequestClasses_t {};

// Every request the codec's table decodes.
typedef RequestClasses_t<
    travo::FindServersRequest_t, travo::GetEndpointsRequest_t, travo::OpenSecureChannelRequest_t,
    travo::CreateSessionRequest_t, travo::ActivateSessionRequest_t, travo::CloseSessionRequest_t,
    travo::CancelRequest_t, travo::BrowseRequest_t, travo::BrowseNextRequest_t,
    travo::TranslateBrowsePathsRequest_t, travo::RegisterNodesRequest_t, travo::UnregisterNodesRequest_t,
    travo::ReadRequest_t, travo::WriteRequest_t, travo::CallRequest_t, travo::CreateMonitoredItemsRequest_t,
    travo::ModifyMonitoredItemsRequest_t, travo::SetMonitoringModeRequest_t, travo::SetTriggeringRequest_t,
    travo::DeleteMonitoredItemsRequest_t, travo::CreateSubscriptionRequest_t,
    travo::ModifySubscriptionRequest_t, travo::SetPublishingModeRequest_t, travo::PublishRequest_t,
    travo::RepublishRequest_t, travo::DeleteSubscriptionsRequest_t>
    AllRequests_t;

// The request as a peer would send it: the encoding NodeId, the header's fields and the
// body's. Requests have no encoder of their own (the server never sends one), but each
// field does, and that is what is exercised here.
template <typename X>
Status_t EncodeRequest(const X& request, travo::IBuffer_t& buffer)
{
  travo::UABinaryCodec_t codec;
  IntrusivePtr_t<travo::NodeIdNumeric_t> id(new (std::nothrow) SafeRefCount_t<travo::NodeIdNumeric_t>(), true);
  Require(id.is_set(), "an encoding NodeId");
  id->Initialise(0, X::kEncodingId);
  travo::ExpandedNodeId_t typeId;
  typeId.NodeId() = id;
  Status_t status = codec.Encode(typeId, buffer);
  if (status.IsGood()) status = travo::field_table::Encode(request.GetRequestHeader(), codec, buffer);
  if (status.IsGood()) status = travo::field_table::Encode(request, codec, buffer);
  Require(codec.Depth() == 0, "the codec's depth is back to 0 after an encode");
  return status;
}

template <typename X>
bool EncodeRequestBytes(const X& request, size_t inputSize, Bytes_t& bytes, const char* what)
{
  travo_fuzz::Output_t output(travo_fuzz::RoomFor(inputSize));
  Status_t status = EncodeRequest(request, output.Buffer());
  if (travo_fuzz::IsOutOfRoom(status)) return false;
  RequireGood(status, what);
  bytes = output.Bytes();
  return true;
}

template <typename X>
bool SameRequest(const X& a, const X& b)
{
  return travo::field_table::Equal(a.GetRequestHeader(), b.GetRequestHeader()) && travo::field_table::Equal(a, b);
}

// A decoded request writes bytes that decode to the same request, every byte of them
// read, and that request writes the very same bytes and equals the first; the request
// read from chunks writes them too, short of room it fails for room, and a copy equals
// the original. (A copy may write
// other bytes for the same value: it leaves out an empty dimensions array.)
template <typename X>
void CheckWrittenAgain(const X& request, const X& chunked, size_t inputSize)
{
  Bytes_t first;
  if (!EncodeRequestBytes(request, inputSize, first, "a decoded request encodes")) return;
  Bytes_t fromChunks;
  Require(EncodeRequestBytes(chunked, inputSize, fromChunks, "a request read from chunks encodes"),
          "a request read from chunks fits as the other");
  RequireSame(first, fromChunks, "a request read from chunks encodes as the other");
  uint32_t shortRoom = travo_fuzz::ShortRoom(first.size(), inputSize);
  if (shortRoom != 0) {
    travo_fuzz::Output_t cramped(shortRoom);
    RequireOutOfRoom(EncodeRequest(request, cramped.Buffer()), "a request without room fails for room");
  }

  travo_fuzz::WrappedInput_t input(first.data(), first.size());
  travo::UABinaryCodec_t codec;
  IntrusivePtr_t<RequestMessage_t> again;
  Status_t status = codec.Decode(input.Buffer(), again);
  RequireGood(status, "an encoded request decodes");
  Require(again.is_set(), "an encoded request decodes to a request");
  Require(input.Buffer().UnreadCount() == 0, "an encoded request is read to its end");
  uint16_t namespaceIndex = 0;
  Require(again->EncodingId(namespaceIndex) == X::kEncodingId, "an encoded request keeps its class");
  Bytes_t second;
  Require(EncodeRequestBytes(static_cast<const X&>(*again), first.size(), second, "a request decoded again encodes"),
          "a request decoded again fits where it came from");
  RequireSame(first, second, "a request encodes alike after a round trip");

  IntrusivePtr_t<X> copy(new (std::nothrow) SafeRefCount_t<X>(), true);
  Require(copy.is_set(), "a request to copy into");
  Status_t copyStatus = copy->GetRequestHeader().CopyFrom(request.GetRequestHeader());
  if (copyStatus.IsGood()) copyStatus = travo::field_table::Copy(*copy, request);
  if (travo_fuzz::IsRefusedCopy(copyStatus)) return;
  RequireGood(copyStatus, "a request copies");
  // Only now is equality meaningful: a null array element equals nothing, not even
  // itself, and a request holding one refuses to copy.
  Require(SameRequest(request, *copy), "a copy equals the original");
  Require(SameRequest(request, static_cast<const X&>(*again)), "a request equals itself after a round trip");
  Bytes_t copied;
  Require(EncodeRequestBytes(*copy, inputSize, copied, "a copied request encodes"), "a copy fits as the original");
}

template <typename... X>
void CheckAs(RequestClasses_t<X...>, uint32_t encodingId, const RequestMessage_t& request,
             const RequestMessage_t& chunked, size_t inputSize)
{
  (void)((encodingId == X::kEncodingId
              ? (CheckWrittenAgain(static_cast<const X&>(request), static_cast<const X&>(chunked), inputSize), true)
              : false) ||
         ...);
}

// The answer the server gives a request it turns down.
void CheckFaultEncodes(const RequestMessage_t& request, size_t inputSize)
{
  IntrusivePtr_t<travo::ServiceFault_t> fault(new (std::nothrow) SafeRefCount_t<travo::ServiceFault_t>(), true);
  Require(fault.is_set(), "a fault");
  fault->GetResponseHeader().GetRequestHandle() = request.GetRequestHeader().RequestHandle();
  fault->GetResponseHeader().GetServiceResult() = travo::StatusCode_t(travo::BadServiceUnsupported);
  travo_fuzz::Output_t output(travo_fuzz::RoomFor(inputSize));
  travo::UABinaryCodec_t codec;
  RequireGood(codec.Encode(*fault, output.Buffer()), "a fault encodes");
  Require(codec.Depth() == 0, "the codec's depth is back to 0 after a fault");
}

Status_t Decode(travo::IBuffer_t& buffer, IntrusivePtr_t<RequestMessage_t>& request)
{
  travo_test::TraceRecorder_t recorder;
  travo::UABinaryCodec_t codec;
  Status_t status = codec.Decode(buffer, request);
  travo_fuzz::CheckOutcome(status, codec, recorder);
  Require(status.IsGood() == request.is_set(), "a request is made exactly when it decodes");
  return status;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  IntrusivePtr_t<RequestMessage_t> request;
  Status_t status;
  {
    travo_fuzz::WrappedInput_t input(data, size);
    travo_test::ResetMemoryStats();
    status = Decode(input.Buffer(), request);
    travo_fuzz::CheckAllocationsBounded(size);
  }

  // Bytes spread over chunks decode alike.
  IntrusivePtr_t<RequestMessage_t> chunked;
  {
    travo_fuzz::ChunkedInput_t input(data, size);
    Status_t chunkedStatus = Decode(input.Buffer(), chunked);
    Require(chunkedStatus.Value() == status.Value(), "chunked bytes decode to the same status");
  }
  if (status.IsBad()) return 0;

  uint16_t namespaceIndex = 0;
  uint32_t encodingId = request->EncodingId(namespaceIndex);
  Require(chunked->EncodingId(namespaceIndex) == encodingId, "chunked bytes decode to the same request");
  CheckFaultEncodes(*request, size);
  CheckAs(AllRequests_t(), encodingId, *request, *chunked, size);
  return 0;
}
