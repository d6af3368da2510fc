// Containers from outside the process: truncated or damaged ones are refused, and
// whatever is imported before the damage is read without a read outside the bytes.
// The sanitizer build runs these to catch any read past a container.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "addressspace/byte_array_record.h"
#include "tests/addressspace/byte_array/byte_array_fixtures.h"
#include "types/node_class.h"

namespace ba_test {
namespace {

// One node of each class, as a client-facing server would ship them.
const std::vector<uint8_t>& SampleContainer()
{
  static const std::vector<uint8_t> bytes = [] {
    IntrusivePtr_t<AddressSpace_t> source = NewAddressSpace();
    return ExportedContainer(SampleNodes(*source), true);
  }();
  return bytes;
}

std::vector<IntrusivePtr_t<const NodeId_t>> SampleNodeIds()
{
  return {Id(1), Id(2), Id(3), TextId("ObjectType"), Id(5), Id(6), Id(7), Id(8)};
}

uint32_t UInt32At(const std::vector<uint8_t>& bytes, size_t at)
{
  uint32_t value = 0;
  std::memcpy(&value, &bytes[at], 4);
  return value;
}

void PutUInt32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) { std::memcpy(&bytes[at], &value, 4); }

uint16_t UInt16At(const std::vector<uint8_t>& bytes, size_t at) { return uint16_t(bytes[at] | (bytes[at + 1] << 8)); }

void PutUInt16(std::vector<uint8_t>& bytes, size_t at, uint16_t value)
{
  bytes[at] = uint8_t(value);
  bytes[at + 1] = uint8_t(value >> 8);
}

size_t RecordStart(const std::vector<uint8_t>& bytes, uint32_t index) { return UInt32At(bytes, 8 + 4 * index); }

// Where the value of an entry of record `index` lies in the container.
size_t ValueAt(const std::vector<uint8_t>& bytes, uint32_t index, uint32_t slot)
{
  size_t entry = RecordStart(bytes, index) + 2 * slot;
  return entry + UInt16At(bytes, entry);
}

// Imports the bytes into a fresh address space and reads every node that came in.
Status_t ImportAndRead(const std::vector<uint8_t>& bytes)
{
  IntrusivePtr_t<AddressSpace_t> target = NewAddressSpace();
  Status_t status = target->ImportNodesFromByteArray(BufferWith(bytes));
  for (const IntrusivePtr_t<const NodeId_t>& nodeId : SampleNodeIds()) {
    Status_t found;
    IntrusivePtr_t<const INode_t> node = target->FindNode(*nodeId, found);
    if (node.is_set()) ReadEverything(*node);
  }
  return status;
}

TEST(ByteArrayHostileInput, TheSampleContainerItselfImports)
{
  EXPECT_EQ(Good, ImportAndRead(SampleContainer()).Value());
}

TEST(ByteArrayHostileInput, EveryTruncationIsRefused)
{
  const std::vector<uint8_t>& full = SampleContainer();
  for (size_t length = 0; length < full.size(); ++length) {
    SCOPED_TRACE(length);
    std::vector<uint8_t> cut(full.begin(), full.begin() + length);
    EXPECT_EQ(BadDecodingError, ImportAndRead(cut).Value());
  }
}

TEST(ByteArrayHostileInput, DamagedHeadersAndRecordsAreRefused)
{
  struct Case_t {
    const char* name;
    void (*damage)(std::vector<uint8_t>& bytes);
    uint32_t expected;
  };
  const Case_t kCases[] = {
      {"count beyond the container", [](std::vector<uint8_t>& b) { PutUInt32(b, 4, 0xFFFFFFFFu); }, BadDecodingError},
      {"count one too many", [](std::vector<uint8_t>& b) { PutUInt32(b, 4, UInt32At(b, 4) + 1); }, BadDecodingError},
      {"first offset inside the header", [](std::vector<uint8_t>& b) { PutUInt32(b, 8, 4); }, BadDecodingError},
      {"offset at the end", [](std::vector<uint8_t>& b) { PutUInt32(b, 12, uint32_t(b.size())); }, BadDecodingError},
      {"offset far beyond the end", [](std::vector<uint8_t>& b) { PutUInt32(b, 12, 0xFFFFFFF0u); }, BadDecodingError},
      {"offsets equal", [](std::vector<uint8_t>& b) { PutUInt32(b, 12, UInt32At(b, 8)); }, BadDecodingError},
      {"offsets decreasing",
       [](std::vector<uint8_t>& b) {
         uint32_t second = UInt32At(b, 12);
         PutUInt32(b, 12, UInt32At(b, 16));
         PutUInt32(b, 16, second);
       },
       BadDecodingError},
      {"reference count past the record",
       [](std::vector<uint8_t>& b) {
         PutUInt16(b, ValueAt(b, 0, ByteArrayRecord_t::kReferenceCountEntry), 0xFFFF);
       },
       BadDecodingError},
      {"reference count absent",
       [](std::vector<uint8_t>& b) { PutUInt16(b, RecordStart(b, 0) + 2 * ByteArrayRecord_t::kReferenceCountEntry, 0); },
       BadDecodingError},
      {"entry pointing past the record",
       [](std::vector<uint8_t>& b) { PutUInt16(b, RecordStart(b, 0) + 2 * ByteArrayRecord_t::kNodeIdEntry, 0xFFF0); },
       BadDecodingError},
      {"reference direction absent",
       [](std::vector<uint8_t>& b) { PutUInt16(b, RecordStart(b, 0) + ByteArrayRecord_t::ReferencePosition(0) + 4, 0); },
       BadDecodingError},
      {"string length past the record",
       [](std::vector<uint8_t>& b) {
         // The BrowseName: a UInt16 namespace index, then the name's Int32 length.
         PutUInt32(b, ValueAt(b, 0, ByteArrayRecord_t::kBrowseNameEntry) + 2, 0x7FFFFFFFu);
       },
       BadDecodingError},
      {"node class outside the enumeration",
       [](std::vector<uint8_t>& b) { PutUInt32(b, ValueAt(b, 0, ByteArrayRecord_t::kNodeClassEntry), 300); },
       BadDecodingError},
      {"node class without a record form",
       [](std::vector<uint8_t>& b) { PutUInt32(b, ValueAt(b, 0, ByteArrayRecord_t::kNodeClassEntry), 3); },
       BadTypeMismatch},
      {"node class absent",
       [](std::vector<uint8_t>& b) { PutUInt16(b, RecordStart(b, 0) + 2 * ByteArrayRecord_t::kNodeClassEntry, 0); },
       BadTypeMismatch},
  };
  for (const Case_t& c : kCases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> bytes = SampleContainer();
    c.damage(bytes);
    EXPECT_EQ(c.expected, ImportAndRead(bytes).Value());
  }
}

// Not every damaged byte can be told from a good one (a changed character of a name is
// still a name), so these only demand that the import and every read stay inside the
// bytes; the sanitizers watch the reads.
TEST(ByteArrayHostileInput, EveryDamagedByteIsReadSafely)
{
  const std::vector<uint8_t>& full = SampleContainer();
  for (size_t at = 0; at < full.size(); ++at) {
    SCOPED_TRACE(at);
    for (uint8_t mask : {uint8_t(0xFF), uint8_t(0x80), uint8_t(0x01)}) {
      std::vector<uint8_t> bytes = full;
      bytes[at] ^= mask;
      ImportAndRead(bytes);
    }
  }
}

TEST(ByteArrayHostileInput, ScatteredDamageIsReadSafely)
{
  const std::vector<uint8_t>& full = SampleContainer();
  uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return seed >> 8;
  };
  for (int round = 0; round < 500; ++round) {
    std::vector<uint8_t> bytes = full;
    for (int hit = 0; hit < 4; ++hit) bytes[next() % bytes.size()] = uint8_t(next());
    ImportAndRead(bytes);
  }
}

}  // namespace
}  // namespace ba_test
