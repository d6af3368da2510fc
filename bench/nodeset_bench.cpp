#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <string>
#include <unistd.h>

#include "addressspace/address_space.h"
#include "nodeset/xml_nodeset_io.h"
#include "platform/std_file.h"
#include "runtime/safe_ref_count.h"
#include "types/string.h"

// The start-up cost of the standard nodes (importing the shipped file into an empty
// address space, and the memory the loaded nodes keep), and how an import grows with a
// node's fan-in: n objects under one folder, from a document generated at run time.
namespace {

using namespace travo;

// The example's node table.
constexpr int32_t kExampleBuckets = 9973;

IntrusivePtr_t<AddressSpace_t> NewAddressSpace(int32_t buckets, bool& ok)
{
  IntrusivePtr_t<AddressSpace_t> space(new SafeRefCount_t<AddressSpace_t>());
  ok = space->Initialise(buckets).IsGood();
  return space;
}

// The generated documents reach beyond the default document limit.
constexpr int64_t kMaxDocumentSize = 256 * 1024 * 1024;

bool ImportFile(const char* fileName, AddressSpace_t& space)
{
  IntrusivePtr_t<String_t> path(new SafeRefCount_t<String_t>());
  IntrusivePtr_t<StdFile_t> file(new SafeRefCount_t<StdFile_t>());
  if (path->CopyFrom(fileName).IsBad() || file->Initialise(false, path).IsBad()) return false;
  IntrusivePtr_t<XmlNodesetIO_t> importer(new SafeRefCount_t<XmlNodesetIO_t>());
  importer->MaxDocumentSize(kMaxDocumentSize);
  Status_t status = importer->Initialise(true);
  if (status.IsGood()) status = importer->Import(*file, space);
  if (status.IsBad()) std::fprintf(stderr, "%s: import failed with %#010x\n", fileName, unsigned(status.Value()));
  return status.IsGood();
}

IntrusivePtr_t<AddressSpace_t> LoadStandardNodes(bool& ok, int32_t buckets = kExampleBuckets)
{
  IntrusivePtr_t<AddressSpace_t> space = NewAddressSpace(buckets, ok);
  ok = ok && ImportFile(TRAVO_STANDARD_NODES_FILE, *space);
  return space;
}

// A field of /proc/self/status, in KiB.
int64_t StatusKiB(const char* field)
{
  std::FILE* status = std::fopen("/proc/self/status", "r");
  if (status == nullptr) return 0;
  char line[256];
  int64_t value = 0;
  std::string prefix = std::string(field) + ":";
  while (std::fgets(line, sizeof line, status) != nullptr) {
    if (std::string(line).compare(0, prefix.size(), prefix) == 0) {
      value = std::strtoll(line + prefix.size(), nullptr, 10);
      break;
    }
  }
  std::fclose(status);
  return value;
}

// The peak that VmHWM reports starts again from the present resident size.
void ResetPeakResident()
{
  std::FILE* clear = std::fopen("/proc/self/clear_refs", "w");
  if (clear == nullptr) return;
  std::fputs("5", clear);
  std::fclose(clear);
}

int64_t HeapInUse() { return int64_t(mallinfo2().uordblks); }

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
  int64_t heapAfter = 0;
  int64_t heapBefore = 0;
  int64_t residentAfter = 0;
  for (auto _ : state) {
    malloc_trim(0);
    heapBefore = HeapInUse();
    bool ok = false;
    IntrusivePtr_t<AddressSpace_t> space = LoadStandardNodes(ok);
    if (!ok) state.SkipWithError("the standard nodes did not import");
    heapAfter = HeapInUse();
    residentAfter = StatusKiB("VmRSS");
    benchmark::DoNotOptimize(space.get());
  }
  state.counters["heap_KiB"] = double(heapAfter - heapBefore) / 1024.0;
  state.counters["resident_KiB"] = double(residentAfter);
}
BENCHMARK(StandardNodesMemory)->Unit(benchmark::kMillisecond)->Iterations(5);

// A document of n objects in one folder of its own namespace, written into a
// temporary directory that goes with the object; 200,000 objects make 59 MB. Each object names its folder by an
// inverse Organizes and its type (BaseObjectType) by HasTypeDefinition, so both the
// folder and the type node end with n references; with bothEnds the folder lists its
// objects as well, as modelling tools write it, and every second reference is one the
// import already holds.
class GeneratedDocument_t {
public:
  GeneratedDocument_t(uint32_t objects, bool bothEnds)
  {
    char pattern[] = "/tmp/travo_nodeset_bench_XXXXXX";
    if (mkdtemp(pattern) == nullptr) return;
    directory_ = pattern;
    path_ = directory_ + "/objects.xml";
    std::FILE* file = std::fopen(path_.c_str(), "w");
    if (file == nullptr) return;
    std::fputs("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
               "<UANodeSet xmlns=\"http://opcfoundation.org/UA/2011/03/UANodeSet.xsd\">\n"
               "  <NamespaceUris>\n    <Uri>urn:travo:bench</Uri>\n  </NamespaceUris>\n"
               "  <UAObject NodeId=\"ns=1;i=1\" BrowseName=\"1:Plant\">\n"
               "    <DisplayName>Plant</DisplayName>\n    <References>\n"
               "      <Reference ReferenceType=\"i=35\" IsForward=\"false\">i=85</Reference>\n"
               "      <Reference ReferenceType=\"i=40\">i=61</Reference>\n",
               file);
    for (uint32_t i = 0; bothEnds && i < objects; ++i) {
      std::fprintf(file, "      <Reference ReferenceType=\"i=35\">ns=1;i=%u</Reference>\n", 1000u + i);
    }
    std::fputs("    </References>\n  </UAObject>\n", file);
    for (uint32_t i = 0; i < objects; ++i) {
      uint32_t id = 1000 + i;
      std::fprintf(file,
                   "  <UAObject NodeId=\"ns=1;i=%u\" BrowseName=\"1:Object%u\">\n"
                   "    <DisplayName>Object %u</DisplayName>\n"
                   "    <References>\n"
                   "      <Reference ReferenceType=\"i=40\">i=58</Reference>\n"
                   "      <Reference ReferenceType=\"i=35\" IsForward=\"false\">ns=1;i=1</Reference>\n"
                   "    </References>\n  </UAObject>\n",
                   id, id, id);
    }
    std::fputs("</UANodeSet>\n", file);
    ok_ = std::fclose(file) == 0;
  }
  ~GeneratedDocument_t()
  {
    if (!path_.empty()) std::remove(path_.c_str());
    if (!directory_.empty()) rmdir(directory_.c_str());
  }
  GeneratedDocument_t(const GeneratedDocument_t&) = delete;
  GeneratedDocument_t& operator=(const GeneratedDocument_t&) = delete;

  bool Ok() const { return ok_; }
  const char* Path() const { return path_.c_str(); }

private:
  std::string directory_;
  std::string path_;
  bool ok_ = false;
};

// Time of the generated document's import into an address space that holds the
// standard nodes; heap the imported nodes keep, per node, and the resident peak of the
// import above what the process held before it. The node table has the buckets an
// application would give it for that many nodes (sized_table), or the example's 9973,
// which a table never outgrows: its bucket walks then grow with the nodes.
void ImportObjectsUnderOneFolder(benchmark::State& state)
{
  uint32_t objects = uint32_t(state.range(0));
  GeneratedDocument_t document(objects, state.range(1) != 0);
  int32_t buckets = state.range(2) != 0 ? int32_t(objects) + kExampleBuckets : kExampleBuckets;
  if (!document.Ok()) {
    state.SkipWithError("the document could not be written");
    return;
  }
  int64_t heapPerNode = 0;
  int64_t peakAbove = 0;
  for (auto _ : state) {
    state.PauseTiming();
    bool ok = false;
    IntrusivePtr_t<AddressSpace_t> space = LoadStandardNodes(ok, buckets);
    malloc_trim(0);
    int64_t heapBefore = HeapInUse();
    int64_t residentBefore = StatusKiB("VmRSS");
    ResetPeakResident();
    state.ResumeTiming();
    ok = ok && ImportFile(document.Path(), *space);
    state.PauseTiming();
    if (!ok) {
      state.SkipWithError("the generated document did not import");
      break;
    }
    heapPerNode = (HeapInUse() - heapBefore) / int64_t(objects + 1);
    peakAbove = StatusKiB("VmHWM") - residentBefore;
    space.reset();
    state.ResumeTiming();
  }
  state.counters["objects"] = double(objects);
  state.counters["heap_B_per_node"] = double(heapPerNode);
  state.counters["peak_MiB_above"] = double(peakAbove) / 1024.0;
}
BENCHMARK(ImportObjectsUnderOneFolder)
    ->ArgNames({"objects", "both_ends", "sized_table"})
    ->Args({5000, 0, 1})
    ->Args({20000, 0, 1})
    ->Args({200000, 0, 1})
    ->Args({200000, 1, 1})
    ->Args({200000, 0, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
