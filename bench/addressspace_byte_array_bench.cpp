#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "addressspace/address_space.h"
#include "addressspace/i_reference.h"
#include "addressspace/i_variable_node.h"
#include "encoding/storage_buffer.h"
#include "runtime/intrusive_list.h"
#include "runtime/safe_ref_count.h"
#include "types/access_level.h"
#include "types/array_ua.h"
#include "types/data_value.h"
#include "types/localizable_text_stored.h"
#include "types/localized_text.h"
#include "types/node_id_numeric.h"
#include "types/numbers.h"
#include "types/qualified_name.h"
#include "types/string.h"

// What the compact byte-array form of the address space saves and costs, against the
// in-memory form, for address spaces of variables: heap bytes per node (the node
// objects, their attributes and references, the node table's entries and, for the
// compact form, the container the nodes live in), and lookups per second, by NodeId
// alone and with two attributes read, which the compact form decodes on every read.
namespace {

using namespace travo;

enum Form_t { kInMemory = 0, kCompact = 1 };

template <typename T>
IntrusivePtr_t<T> Make()
{
  return IntrusivePtr_t<T>(new SafeRefCount_t<T>());
}

// Heap bytes in use, whoever asked for them (new and the memory hooks alike).
int64_t HeapInUse() { return int64_t(mallinfo2().uordblks); }

IntrusivePtr_t<const NodeId_t> Id(uint16_t namespaceIndex, uint32_t identifier)
{
  IntrusivePtr_t<NodeIdNumeric_t> id = Make<NodeIdNumeric_t>();
  id->Initialise(namespaceIndex, identifier);
  return id;
}

IntrusivePtr_t<LocalizableTextStored_t> EnglishText(const std::string& text)
{
  IntrusivePtr_t<LocalizedText_t> localized = Make<LocalizedText_t>();
  localized->Locale().CopyFrom("en");
  localized->Text().CopyFrom(text.c_str());
  IntrusivePtr_t<LocalizableTextStored_t> texts = Make<LocalizableTextStored_t>();
  texts->AddText(localized);
  return texts;
}

constexpr uint32_t kFirstId = 1000;

// n variables as an application or a NodeSet import would make them: names, texts,
// an Int32 value and the two references every variable has.
IntrusivePtr_t<AddressSpace_t> BuildInMemory(uint32_t n)
{
  IntrusivePtr_t<AddressSpace_t> addressSpace = Make<AddressSpace_t>();
  addressSpace->Initialise(int32_t(n));
  for (uint32_t i = 0; i < n; ++i) {
    Status_t status;
    IntrusivePtr_t<IVariableNode_t> node = addressSpace->CreateVariableNode(Id(1, kFirstId + i), status);
    if (!node.is_set()) return IntrusivePtr_t<AddressSpace_t>();
    std::string name = "Variable" + std::to_string(i);
    IntrusivePtr_t<QualifiedName_t> browseName = Make<QualifiedName_t>();
    browseName->NamespaceIndex() = 1;
    browseName->Name().CopyFrom(name.c_str());
    node->BrowseName(browseName);
    node->DisplayName(EnglishText(name));
    node->Description(EnglishText("The value of " + name));
    node->DataType(Id(0, 6));
    node->ValueRank(-1);
    node->AccessLevel(AccessLevel_t(3));
    IntrusivePtr_t<DataValue_t> value = Make<DataValue_t>();
    IntrusivePtr_t<Int32_t> number = Make<Int32_t>();
    number->Value(int32_t(i));
    value->Value() = number;
    node->Value(value);
    node->ReferencesAddReference(Id(0, 40), Id(0, 63), false, status);
    node->ReferencesAddReference(Id(0, 47), Id(1, 1), true, status);
  }
  return addressSpace;
}

// The container of the same n variables.
std::vector<uint8_t> Container(uint32_t n)
{
  IntrusivePtr_t<AddressSpace_t> source = BuildInMemory(n);
  IntrusiveList_t<INode_t> nodes;
  Status_t status;
  for (uint32_t i = 0; i < n; ++i) nodes.AddToTail(source->FindNode(*Id(1, kFirstId + i), status));
  StorageBuffer_t buffer;
  buffer.Allocate(n * 512u + 64u);
  if (source->ExportNodesToByteArray(nodes, true, buffer).IsBad()) return std::vector<uint8_t>();
  std::vector<uint8_t> bytes(buffer.WriteIndex());
  uint8_t* start = nullptr;
  buffer.GetAddressFromIndex(0, start);
  std::copy(start, start + bytes.size(), bytes.begin());
  return bytes;
}

IntrusivePtr_t<AddressSpace_t> ImportCompact(const std::vector<uint8_t>& bytes, uint32_t n)
{
  IntrusivePtr_t<StorageBuffer_t> buffer = Make<StorageBuffer_t>();
  buffer->Allocate(uint32_t(bytes.size()));
  buffer->Write(bytes.data(), uint32_t(bytes.size()));
  IntrusivePtr_t<AddressSpace_t> addressSpace = Make<AddressSpace_t>();
  addressSpace->Initialise(int32_t(n));
  if (addressSpace->ImportNodesFromByteArray(buffer).IsBad()) return IntrusivePtr_t<AddressSpace_t>();
  return addressSpace;
}

// Building (or importing) the address space, with the heap it takes per node.
void BM_Build(benchmark::State& state)
{
  Form_t form = Form_t(state.range(0));
  uint32_t n = uint32_t(state.range(1));
  std::vector<uint8_t> bytes;
  if (form == kCompact) bytes = Container(n);
  int64_t perNode = 0;
  for (auto _ : state) {
    int64_t before = HeapInUse();
    IntrusivePtr_t<AddressSpace_t> addressSpace = form == kInMemory ? BuildInMemory(n) : ImportCompact(bytes, n);
    int64_t after = HeapInUse();
    if (!addressSpace.is_set()) {
      state.SkipWithError("the address space could not be built");
      return;
    }
    perNode = (after - before) / int64_t(n);
    benchmark::DoNotOptimize(addressSpace);
  }
  state.counters["heap_bytes_per_node"] = double(perNode);
  if (form == kCompact) state.counters["container_bytes_per_node"] = double(bytes.size()) / n;
  state.SetLabel(form == kInMemory ? "in-memory" : "byte-array");
}

// One address space of each form and size, kept for the lookup runs.
IntrusivePtr_t<AddressSpace_t> Prepared(Form_t form, uint32_t n)
{
  static std::map<std::pair<int, uint32_t>, IntrusivePtr_t<AddressSpace_t>> prepared;
  IntrusivePtr_t<AddressSpace_t>& entry = prepared[std::make_pair(int(form), n)];
  if (!entry.is_set()) entry = form == kInMemory ? BuildInMemory(n) : ImportCompact(Container(n), n);
  return entry;
}

// The NodeIds in a scattered order, so that lookups do not walk the table in order.
std::vector<IntrusivePtr_t<const NodeId_t>> Keys(uint32_t n)
{
  std::vector<IntrusivePtr_t<const NodeId_t>> keys;
  for (uint32_t i = 0; i < n; ++i) keys.push_back(Id(1, kFirstId + uint32_t((uint64_t(i) * 7919u) % n)));
  return keys;
}

void BM_Find(benchmark::State& state)
{
  Form_t form = Form_t(state.range(0));
  uint32_t n = uint32_t(state.range(1));
  IntrusivePtr_t<AddressSpace_t> addressSpace = Prepared(form, n);
  std::vector<IntrusivePtr_t<const NodeId_t>> keys = Keys(n);
  size_t next = 0;
  for (auto _ : state) {
    Status_t status;
    IntrusivePtr_t<const IVariableNode_t> node = addressSpace->FindVariableNode(*keys[next], status);
    benchmark::DoNotOptimize(node.get());
    if (++next == keys.size()) next = 0;
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel(form == kInMemory ? "in-memory" : "byte-array");
}

// A lookup as a Read of DisplayName and Value makes it.
void BM_FindAndRead(benchmark::State& state)
{
  Form_t form = Form_t(state.range(0));
  uint32_t n = uint32_t(state.range(1));
  IntrusivePtr_t<AddressSpace_t> addressSpace = Prepared(form, n);
  std::vector<IntrusivePtr_t<const NodeId_t>> keys = Keys(n);
  ArrayUA_t<String_t> noLocales;
  size_t next = 0;
  for (auto _ : state) {
    Status_t status;
    IntrusivePtr_t<const IVariableNode_t> node = addressSpace->FindVariableNode(*keys[next], status);
    IntrusivePtr_t<const LocalizedText_t> displayName = node->DisplayName(noLocales, status);
    IntrusivePtr_t<const DataValue_t> value = node->Value();
    benchmark::DoNotOptimize(displayName.get());
    benchmark::DoNotOptimize(value.get());
    if (++next == keys.size()) next = 0;
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel(form == kInMemory ? "in-memory" : "byte-array");
}

void Sizes(benchmark::internal::Benchmark* benchmark)
{
  for (int64_t form : {kInMemory, kCompact}) {
    for (int64_t n : {10000, 100000}) benchmark->Args({form, n});
  }
  benchmark->ArgNames({"compact", "nodes"});
}

}  // namespace

BENCHMARK(BM_Build)->Apply(Sizes)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Find)->Apply(Sizes);
BENCHMARK(BM_FindAndRead)->Apply(Sizes);
