#include <benchmark/benchmark.h>

#include "runtime/intrusive_list.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/safe_ref_count.h"
#include "runtime/utilities.h"

namespace {

class Item_t : public travo::IRefCount_t, public travo::Allocatable_t {};

void BM_HolderCopy(benchmark::State& state)
{
  travo::IntrusivePtr_t<Item_t> item(new travo::SafeRefCount_t<Item_t>());
  for (auto _ : state) {
    travo::IntrusivePtr_t<Item_t> copy(item);
    benchmark::DoNotOptimize(copy.get());
  }
}
BENCHMARK(BM_HolderCopy);

void BM_ListAppendAndDrain(benchmark::State& state)
{
  travo::IntrusivePtr_t<Item_t> item(new travo::SafeRefCount_t<Item_t>());
  for (auto _ : state) {
    travo::IntrusiveList_t<Item_t> list;
    for (int i = 0; i < 64; ++i) list.AddToTail(item);
    list.DeleteAll();
  }
  state.SetItemsProcessed(state.iterations() * 64);
}
BENCHMARK(BM_ListAppendAndDrain);

void BM_ValidateIndexRange(benchmark::State& state)
{
  const char text[] = "0:2,17,5:400";
  travo::Array_t<travo::IndexRange_t> ranges;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        travo::Utilities_t::ValidateIndexRange(reinterpret_cast<const uint8_t*>(text), sizeof text - 1, ranges));
  }
}
BENCHMARK(BM_ValidateIndexRange);

}  // namespace
