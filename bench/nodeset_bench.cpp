#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <malloc.h>
#include <unistd.h>

#include "addressspace/address_space.h"
#include "nodeset/create_xml_nodeset_io.h"
#include "platform/std_file.h"
#include "runtime/safe_ref_count.h"
#include "types/string.h"

// The start-up cost of the standard nodes: importing the shipped file into an empty
// address space, and the memory the loaded nodes keep.
namespace {

using namespace travo;

IntrusivePtr_t<AddressSpace_t> LoadStandardNodes(bool& ok)
{
  IntrusivePtr_t<AddressSpace_t> space(new SafeRefCount_t<AddressSpace_t>());
  IntrusivePtr_t<String_t> path(new SafeRefCount_t<String_t>());
  IntrusivePtr_t<StdFile_t> file(new SafeRefCount_t<StdFile_t>());
  Status_t status;
  ok = space->Initialise(9973).IsGood() && path->CopyFrom(TRAVO_STANDARD_NODES_FILE).IsGood() &&
       file->Initialise(false, path).IsGood();
  if (!ok) return space;
  IntrusivePtr_t<IXmlNodesetIO_t> importer = CreateXmlNodesetIO(true, status);
  ok = status.IsGood() && importer->Import(*file, *space).IsGood();
  return space;
}

// Resident pages of the process, in KiB.
int64_t ResidentKiB()
{
  unsigned long long pages = 0;
  unsigned long long resident = 0;
  std::FILE* statm = std::fopen("/proc/self/statm", "r");
  if (statm == nullptr) return 0;
  if (std::fscanf(statm, "%llu %llu", &pages, &resident) != 2) resident = 0;
  std::fclose(statm);
  return int64_t(resident) * int64_t(sysconf(_SC_PAGESIZE) / 1024);
}

void ImportStandardNodes(benchmark::State& state)
{
  for (auto _ : state) {
    bool ok = false;
    IntrusivePtr_t<AddressSpace_t> space = LoadStandardNodes(ok);
    if (!ok) state.SkipWithError("the standard nodes did not import");
    benchmark::DoNotOptimize(space.get());
  }
}
BENCHMARK(ImportStandardNodes)->Unit(benchmark::kMillisecond);

// The heap the loaded address space holds (what stays after the import's document is
// gone) and the process's resident size with it loaded.
void StandardNodesMemory(benchmark::State& state)
{
  size_t heapAfter = 0;
  size_t heapBefore = 0;
  int64_t residentAfter = 0;
  for (auto _ : state) {
    malloc_trim(0);
    heapBefore = mallinfo2().uordblks;
    bool ok = false;
    IntrusivePtr_t<AddressSpace_t> space = LoadStandardNodes(ok);
    if (!ok) state.SkipWithError("the standard nodes did not import");
    heapAfter = mallinfo2().uordblks;
    residentAfter = ResidentKiB();
    benchmark::DoNotOptimize(space.get());
  }
  state.counters["heap_KiB"] = double(heapAfter - heapBefore) / 1024.0;
  state.counters["resident_KiB"] = double(residentAfter);
}
BENCHMARK(StandardNodesMemory)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
