/*
 * Times the binary codec with Google Benchmark in two shapes. A decode run builds a request
 * object, turns it into bytes once through RequestBytes, and decodes those bytes in each
 * iteration. An encode run builds a response once and writes it again and again into the same
 * buffer. Messages are prepared before the timed loop starts, and a bad status handed to Check
 * ends the process, so a failing codec yields no figure.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <new>
#include <vector>

#include "encoding/storage_buffer.h"
#include "encoding/ua_binary_codec.h"
#include "encoding/wrap_buffer.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/safe_ref_count.h"
#include "types/browse_messages.h"
#include "types/browse_structures.h"
#include "types/boolean.h"
#include "types/node_class.h"
#include "types/data_change_filter.h"
#include "types/data_value.h"
#include "types/date_time.h"
#include "types/expanded_node_id.h"
#include "types/field_table.h"
#include "types/monitored_item_messages.h"
#include "types/node_id_numeric.h"
#include "types/node_id_string.h"
#include "types/notification_structures.h"
#include "types/numbers.h"
#include "types/publish_messages.h"
#include "types/read_messages.h"
#include "types/request_message.h"

// The codec on the messages a busy server handles most: reading a Read and a
// CreateMonitoredItems request, writing a Read, a Browse and a Publish response. Each iteration
// is one whole message, so ns/op is the cost of one.
namespace {

using travo::IntrusivePtr_t;
using travo::SafeRefCount_t;

// The benchmark names spell this count out as 10, so changing it means renaming them too.
constexpr uint32_t kItems = 10;
constexpr int64_t kSomeTime = 133600000000000000;  // 2024, in 100 ns ticks since 1601

// Aborts instead of returning, since a loop that went on after a failure would time the error
// path. It is also called inside the timed loops, where a good status costs one test.
void Check(travo::Status_t status, const char* what)
{
  if (status.IsGood()) return;
  std::fprintf(stderr, "codec bench: %s failed with %#010x\n", what, unsigned(status.Value()));
  std::abort();
}

template <typename X>
IntrusivePtr_t<X> Make()
{
  // The nothrow form yields null when memory runs out; the test below turns that into an abort, so
  // callers may dereference the result at once.
  IntrusivePtr_t<X> made(new (std::nothrow) SafeRefCount_t<X>(), true);
  if (!made.is_set()) Check(travo::Status_t(travo::BadOutOfMemory), "an allocation");
  return made;
}

IntrusivePtr_t<travo::NodeId_t> StringNodeId(uint16_t namespaceIndex, const char* text)
{
  IntrusivePtr_t<travo::NodeIdString_t> nodeId = Make<travo::NodeIdString_t>();
  nodeId->NamespaceIndex() = namespaceIndex;
  Check(nodeId->Identifier().CopyFrom(text), "a string NodeId");
  return nodeId;
}

// Requests have no encoder (the server only reads them): their bytes are written the
// way a client lays them out, the encoding NodeId, the header's fields, the body's.
template <typename X>
std::vector<uint8_t> RequestBytes(const X& request)
{
  travo::StorageBuffer_t buffer;
  Check(buffer.Allocate(1 << 16), "the request buffer");
  travo::UABinaryCodec_t codec;
  travo::ExpandedNodeId_t typeId;
  IntrusivePtr_t<travo::NodeIdNumeric_t> id = Make<travo::NodeIdNumeric_t>();
  id->Initialise(0, X::kEncodingId);
  // The message opens with the NodeId of its type. DecodeRequest asks for a plain
  // RequestMessage_t, so these first bytes are what tells the decoder which request follows. The
  // three writes must stay in this order.
  typeId.NodeId() = id;
  Check(codec.Encode(typeId, buffer), "the encoding NodeId");
  Check(travo::field_table::Encode(request.GetRequestHeader(), codec, buffer), "the request header");
  Check(travo::field_table::Encode(request, codec, buffer), "the request body");
  // Nothing has been read from the buffer yet, so the unread count is the length of the whole
  // message, not the 64 KiB allocated.
  std::vector<uint8_t> bytes(buffer.UnreadCount());
  Check(buffer.Read(bytes.data(), uint32_t(bytes.size()), false), "the request bytes");
  return bytes;
}

// Both decode benchmarks get the same header values, so their messages differ in the type id and
// the body alone.
template <typename X>
void FillHeader(X& request)
{
  request.GetRequestHeader().AuthenticationToken() = StringNodeId(0, "session-token-0001");
  request.GetRequestHeader().Timestamp().Value(kSomeTime);
  request.GetRequestHeader().RequestHandle().Value(42);
  request.GetRequestHeader().TimeoutHint().Value(10000);
}

void FillReadValueId(travo::ReadValueId_t& item, uint32_t index)
{
  char name[48];
  // Two padded digits keep every id at 27 characters, for example Demo.Static.Scalar.Double07, so
  // the items cost the same to decode.
  std::snprintf(name, sizeof name, "Demo.Static.Scalar.Double%02u", unsigned(index));
  item.NodeId() = StringNodeId(2, name);
  item.AttributeId().Value(13);  // Value
}

std::vector<uint8_t> ReadRequestBytes()
{
  IntrusivePtr_t<travo::ReadRequest_t> request = Make<travo::ReadRequest_t>();
  FillHeader(*request);
  request->TimestampsToReturn().Value() = 2;  // both
  Check(request->NodesToRead().Initialise(kItems), "the nodes to read");
  for (uint32_t i = 0; i < kItems; ++i) {
    // The array's slots are pointers, so each needs its object before the next line dereferences
    // it.
    request->NodesToRead()[i] = Make<travo::ReadValueId_t>();
    FillReadValueId(*request->NodesToRead()[i], i);
  }
  return RequestBytes(*request);
}

std::vector<uint8_t> CreateMonitoredItemsRequestBytes()
{
  IntrusivePtr_t<travo::CreateMonitoredItemsRequest_t> request = Make<travo::CreateMonitoredItemsRequest_t>();
  FillHeader(*request);
  request->SubscriptionId().Value(7);
  request->TimestampsToReturn().Value() = 2;
  Check(request->ItemsToCreate().Initialise(kItems), "the items to create");
  for (uint32_t i = 0; i < kItems; ++i) {
    IntrusivePtr_t<travo::MonItemCreateRequest_t> item = Make<travo::MonItemCreateRequest_t>();
    // A monitored item embeds a ReadValueId, so it names the same nodes as the Read request does.
    FillReadValueId(item->ItemToMonitor(), i);
    item->MonitoringMode().Value() = 2;  // reporting
    // Handles 1000 to 1009, the ones the Publish response's notifications carry.
    item->RequestedParameters().ClientHandle().Value(1000 + i);
    item->RequestedParameters().SamplingInterval().Value(250.0);
    item->RequestedParameters().QueueSize().Value(1);
    item->RequestedParameters().DiscardOldest().Value(true);
    IntrusivePtr_t<travo::DataChangeFilter_t> filter = Make<travo::DataChangeFilter_t>();
    filter->Trigger() = 1;  // status and value
    // The payload is a pointer to a concrete filter type, so this request also exercises the
    // decoding of a field whose type is named in the message.
    item->RequestedParameters().Filter().Payload() = filter;
    request->ItemsToCreate()[i] = item;
  }
  return RequestBytes(*request);
}

// Values run from 20.0 for index 0 to 24.5 for index 9. Both timestamps are pointers and are
// created here so that the encoder has them to write; the server's is 10 ticks, one microsecond,
// after the source's.
IntrusivePtr_t<travo::DataValue_t> DoubleDataValue(uint32_t index)
{
  IntrusivePtr_t<travo::DataValue_t> dataValue = Make<travo::DataValue_t>();
  IntrusivePtr_t<travo::Double_t> value = Make<travo::Double_t>();
  value->Value(20.0 + 0.5 * index);
  dataValue->Value() = value;
  dataValue->SourceTimestamp() = Make<travo::DateTime_t>();
  dataValue->SourceTimestamp()->Value(kSomeTime + index);
  dataValue->ServerTimestamp() = Make<travo::DateTime_t>();
  dataValue->ServerTimestamp()->Value(kSomeTime + index + 10);
  return dataValue;
}

template <typename Request>
void DecodeRequest(benchmark::State& state, const std::vector<uint8_t>& bytes)
{
  // The wrapping buffer is given a writable address, which the const input cannot supply.
  std::vector<uint8_t> copy(bytes);
  for (auto _ : state) {
    travo::WrapBuffer_t buffer(copy.data(), uint32_t(copy.size()));
    // The wrapped memory already holds the message, so the write index is moved to its end to make
    // all of it readable. A new wrapper in each iteration starts again at the first byte.
    Check(buffer.WriteIndex(uint32_t(copy.size())), "the input");
    travo::UABinaryCodec_t codec;
    // Declared inside the loop, so destroying the decoded request is timed along with decoding it.
    IntrusivePtr_t<travo::RequestMessage_t> request;
    Check(codec.Decode(buffer, request), "decoding the request");
    benchmark::DoNotOptimize(request.get());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}

void EncodeMessage(benchmark::State& state, const travo::MessageUA_t& message)
{
  travo::StorageBuffer_t buffer;
  // Allocated once, outside the loop, so the cost of the output memory stays out of the result.
  Check(buffer.Allocate(1 << 16), "the output buffer");
  uint32_t size = 0;
  for (auto _ : state) {
    // Without this each message would be appended to the one before, and the size taken below
    // would be a running total.
    buffer.Clear();
    travo::UABinaryCodec_t codec;
    Check(codec.Encode(message, buffer), "encoding the response");
    // The message does not change between iterations, so the last length stands for all of them in
    // the byte rate.
    size = buffer.WriteIndex();
    benchmark::DoNotOptimize(buffer.WriteAddress());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(size));
}

void BM_DecodeReadRequest10Nodes(benchmark::State& state)
{
  DecodeRequest<travo::ReadRequest_t>(state, ReadRequestBytes());
}
BENCHMARK(BM_DecodeReadRequest10Nodes);

void BM_EncodeReadResponse10Doubles(benchmark::State& state)
{
  IntrusivePtr_t<travo::ReadResponse_t> response = Make<travo::ReadResponse_t>();
  response->GetResponseHeader().GetTimestamp().Value(kSomeTime);
  response->GetResponseHeader().GetRequestHandle().Value(42);
  Check(response->Results().Initialise(kItems), "the results");
  for (uint32_t i = 0; i < kItems; ++i) response->Results()[i] = DoubleDataValue(i);
  EncodeMessage(state, *response);
}
BENCHMARK(BM_EncodeReadResponse10Doubles);

// A folder's references as a Browse that asks for every field answers them: string
// targets, numeric types and type definitions.
void BM_EncodeBrowseResponse10References(benchmark::State& state)
{
  IntrusivePtr_t<travo::BrowseResponse_t> response = Make<travo::BrowseResponse_t>();
  response->GetResponseHeader().GetTimestamp().Value(kSomeTime);
  response->GetResponseHeader().GetRequestHandle().Value(42);
  Check(response->Results().Initialise(1), "the results");
  IntrusivePtr_t<travo::BrowseResult_t> result = Make<travo::BrowseResult_t>();
  Check(result->References().Initialise(kItems), "the references");
  for (uint32_t i = 0; i < kItems; ++i) {
    IntrusivePtr_t<travo::ReferenceDescription_t> reference = Make<travo::ReferenceDescription_t>();
    reference->ReferenceTypeId() = Make<travo::NodeIdNumeric_t>();
    // The accessor yields the NodeId_t base, so a cast is needed to reach the numeric Initialise;
    // it holds because the line above has just put a NodeIdNumeric_t there.
    static_cast<travo::NodeIdNumeric_t&>(*reference->ReferenceTypeId()).Initialise(0, 47);
    reference->IsForward() = travo::Boolean_t(true);
    char name[32];
    std::snprintf(name, sizeof(name), "/ObjectsFolder/MyFolder/Item%u", unsigned(i));
    reference->NodeId().NodeId() = StringNodeId(1, name);
    reference->BrowseName().NamespaceIndex() = 1;
    // The prefix /ObjectsFolder/MyFolder/ is 14 + 9 + 1 = 24 characters, so name + 24 points at
    // the last part, such as Item3. A change to the path needs the same change to this offset,
    // here and for the display name.
    Check(reference->BrowseName().Name().CopyFrom(name + 24), "a browse name");
    Check(reference->DisplayName().Text().CopyFrom(name + 24), "a display name");
    reference->NodeClass() = travo::NodeClass_t(travo::NodeClass_t::Variable);
    IntrusivePtr_t<travo::NodeIdNumeric_t> typeDefinition = Make<travo::NodeIdNumeric_t>();
    typeDefinition->Initialise(0, 63);
    reference->TypeDefinition().NodeId() = typeDefinition;
    result->References()[i] = reference;
  }
  response->Results()[0] = result;
  EncodeMessage(state, *response);
}
BENCHMARK(BM_EncodeBrowseResponse10References);

void BM_DecodeCreateMonitoredItemsRequest10Items(benchmark::State& state)
{
  DecodeRequest<travo::CreateMonitoredItemsRequest_t>(state, CreateMonitoredItemsRequestBytes());
}
BENCHMARK(BM_DecodeCreateMonitoredItemsRequest10Items);

void BM_EncodePublishResponse10DataChanges(benchmark::State& state)
{
  IntrusivePtr_t<travo::PublishResponse_t> response = Make<travo::PublishResponse_t>();
  response->GetResponseHeader().GetTimestamp().Value(kSomeTime);
  response->GetResponseHeader().GetRequestHandle().Value(43);
  response->SubscriptionId().Value(7);
  Check(response->AvailableSequenceNumbers().Initialise(1), "the sequence numbers");
  response->AvailableSequenceNumbers()[0] = Make<travo::UInt32_t>();
  // The message's own sequence number, set just below, is also listed as available, as it is for a
  // notification not yet acknowledged.
  response->AvailableSequenceNumbers()[0]->Value(1);
  response->NotificationMessage().SequenceNumber().Value(1);
  response->NotificationMessage().PublishTime().Value(kSomeTime);

  IntrusivePtr_t<travo::DataChangeNotification_t> change = Make<travo::DataChangeNotification_t>();
  Check(change->MonitoredItems().Initialise(kItems), "the notifications");
  for (uint32_t i = 0; i < kItems; ++i) {
    IntrusivePtr_t<travo::MonItemNotification_t> item = Make<travo::MonItemNotification_t>();
    item->ClientHandle().Value(1000 + i);
    item->Value() = DoubleDataValue(i);
    change->MonitoredItems()[i] = item;
  }
  Check(response->NotificationMessage().NotificationData().Initialise(1), "the notification data");
  IntrusivePtr_t<travo::ExtensibleParameter_t> data = Make<travo::ExtensibleParameter_t>();
  // The ten item notifications sit in one DataChangeNotification, which travels as the payload of
  // the single element of NotificationData, so encoding passes through each of these levels.
  data->Payload() = change;
  response->NotificationMessage().NotificationData()[0] = data;
  EncodeMessage(state, *response);
}
BENCHMARK(BM_EncodePublishResponse10DataChanges);

}  // namespace
