// Node lookups per second and memory per node of the in-memory address space.
#include <malloc.h>

#include <cstdint>
#include <cstdio>
#include <new>
#include <vector>

#include <benchmark/benchmark.h>

#include "addressspace/address_space.h"
#include "addressspace/i_reference.h"
#include "addressspace/i_variable_node.h"
#include "core/i_user_permissions.h"
#include "runtime/allocatable.h"
#include "runtime/safe_ref_count.h"
#include "types/access_level.h"
#include "types/node_id_numeric.h"
#include "types/qualified_name.h"
#include "types/write_mask.h"

namespace {

using namespace travo;

// Lets every user see every node, as the example server's permissions do.
class OpenPermissions_t : public IUserPermissions_t, public Allocatable_t {
public:
  // The benchmark keeps this object on its stack, so counting is switched off: AddRef and Release
  // do nothing and a smart pointer's release cannot delete it. It must therefore outlive the calls
  // it is passed to.
  int32_t RefCount() const override { return 1; }
  void AddRef() const override {}
  void Release() const override {}
  bool operator==(const IUserPermissions_t&) const override { return true; }
  bool operator!=(const IUserPermissions_t&) const override { return false; }
  Status_t GetVariableNodeUserAccessLevel(const IVariableNode_t&, AccessLevel_t& level) const override
  {
    // All eight bits of the level are set, so no access right is missing from the answer.
    level = AccessLevel_t(0xFF);
    return Good;
  }
  Status_t SetVariableNodeUserAccessLevel(const IVariableNode_t&, const AccessLevel_t&) const override
  {
    // The getters' answers are fixed and there is nothing to store, so the setters refuse.
    return BadNotWritable;
  }
  Status_t GetNodeUserWriteMask(const INode_t&, WriteMask_t& mask) const override
  {
    mask = WriteMask_t(0xFFFFFFFFu);
    return Good;
  }
  Status_t SetNodeUserWriteMask(const INode_t&, const WriteMask_t&) const override { return BadNotWritable; }
  Status_t GetNodeUserVisibility(const INode_t&, bool& visible) const override
  {
    visible = true;
    return Good;
  }
  Status_t SetNodeUserVisibility(const INode_t&, bool) const override { return BadNotWritable; }
  Status_t GetMethodNodeUserExecutable(const IMethodNode_t&, bool& executable) const override
  {
    executable = true;
    return Good;
  }
  Status_t SetMethodNodeUserExecutable(const IMethodNode_t&, bool) const override { return BadNotWritable; }
};

// Makes a new object on each call. A lookup key is thus never the same object as the id a node was
// created with, and a lookup can succeed only by comparing contents.
IntrusivePtr_t<const NodeId_t> NumericId(uint32_t identifier)
{
  IntrusivePtr_t<NodeIdNumeric_t> id(new SafeRefCount_t<NodeIdNumeric_t>());
  id->Initialise(1, identifier);
  return id;
}

// A variable as the builders make one: visible, named, with a data type and a value rank.
void Fill(IVariableNode_t& node, uint32_t identifier)
{
  IntrusivePtr_t<QualifiedName_t> name(new SafeRefCount_t<QualifiedName_t>());
  name->NamespaceIndex() = 1;
  char text[24];
  // The longest result is 8 letters, 10 digits and the terminator, 19 bytes of the 24.
  std::snprintf(text, sizeof text, "Variable%u", identifier);
  name->Name().CopyFrom(text);
  IntrusivePtr_t<NodeIdNumeric_t> dataType(new SafeRefCount_t<NodeIdNumeric_t>());
  dataType->Initialise(0, 11);
  node.BrowseName(name);
  node.DataType(dataType);
  node.Hide(false);
  Status_t status;
  // Gives each node a reference of its own, whose storage then counts in the bytes per node.
  node.ReferencesAddReference(NumericId(40), NumericId(63), false, status);
}

// The bucket count a builder would choose: about one bucket per node, a prime.
int32_t BucketsFor(int64_t nodes) { return nodes <= 10000 ? 9973 : 99991; }

IntrusivePtr_t<AddressSpace_t> Build(int64_t nodes)
{
  IntrusivePtr_t<AddressSpace_t> addressSpace(new SafeRefCount_t<AddressSpace_t>());
  // 10000 nodes get 9973 buckets and 100000 get 99991, so both sizes run at nearly the same load
  // and differ mainly in how much memory they span.
  addressSpace->Initialise(BucketsFor(nodes));
  // Identifiers run from 1 to nodes inclusive, the same range Keys draws from.
  for (int64_t i = 1; i <= nodes; ++i) {
    Status_t status;
    IntrusivePtr_t<IVariableNode_t> node = addressSpace->CreateVariableNode(NumericId(uint32_t(i)), status);
    if (node.is_set()) Fill(*node, uint32_t(i));
  }
  return addressSpace;
}

// Keys in a scattered order, so the walk does not follow the insertion order.
std::vector<IntrusivePtr_t<const NodeId_t>> Keys(int64_t nodes)
{
  std::vector<IntrusivePtr_t<const NodeId_t>> keys;
  uint32_t x = 12345;
  for (int i = 0; i < 4096; ++i) {
    x = x * 1103515245u + 12345u;
    // The shift drops the low bits, which repeat with short periods in a generator that wraps at
    // 32 bits. The first step gives x = 3554416254, shifted 13884438, so with 10000 nodes the
    // first key is 1 + 4438 = 4439. The fixed seed makes every run look up the same keys.
    keys.push_back(NumericId(1 + (x >> 8) % uint32_t(nodes)));
  }
  return keys;
}

void BM_FindNode(benchmark::State& state)
{
  IntrusivePtr_t<AddressSpace_t> addressSpace = Build(state.range(0));
  std::vector<IntrusivePtr_t<const NodeId_t>> keys = Keys(state.range(0));
  size_t next = 0;
  for (auto _ : state) {
    Status_t status;
    // The returned pointer dies at the end of the iteration, so letting go of the node is part of
    // the measured time.
    IntrusivePtr_t<INode_t> node = addressSpace->FindNode(*keys[next], status);
    benchmark::DoNotOptimize(node.get());
    next = (next + 1) % keys.size();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FindNode)->Arg(10000)->Arg(100000);

void BM_FindNodeForUser(benchmark::State& state)
{
  IntrusivePtr_t<AddressSpace_t> addressSpace = Build(state.range(0));
  std::vector<IntrusivePtr_t<const NodeId_t>> keys = Keys(state.range(0));
  OpenPermissions_t permissions;
  size_t next = 0;
  for (auto _ : state) {
    Status_t status;
    // Walks the same keys as BM_FindNode, but through the typed lookup that also takes a user's
    // permissions.
    IntrusivePtr_t<IVariableNode_t> node = addressSpace->FindVariableNode(*keys[next], permissions, false, status);
    benchmark::DoNotOptimize(node.get());
    next = (next + 1) % keys.size();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FindNodeForUser)->Arg(10000)->Arg(100000);

// Heap bytes per node, table share included, measured around building the address space.
void BM_MemoryPerNode(benchmark::State& state)
{
  double perNode = 0;
  for (auto _ : state) {
    size_t before = mallinfo2().uordblks;
    IntrusivePtr_t<AddressSpace_t> addressSpace = Build(state.range(0));
    size_t after = mallinfo2().uordblks;
    perNode = double(after - before) / double(state.range(0));
    // Teardown happens with the timer stopped, so the reported time is that of building alone.
    state.PauseTiming();
    addressSpace.reset();
    state.ResumeTiming();
  }
  state.counters["bytes_per_node"] = perNode;
}
// One iteration is enough, as perNode keeps just the last build's figure.
BENCHMARK(BM_MemoryPerNode)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
