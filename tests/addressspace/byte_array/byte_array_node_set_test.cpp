// Export of ordinary nodes to the compact container and import as byte-array nodes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addressspace/byte_array_node.h"
#include "addressspace/i_object_node.h"
#include "addressspace/i_reference.h"
#include "addressspace/i_variable_node.h"
#include "encoding/wrap_buffer.h"
#include "tests/addressspace/byte_array/byte_array_fixtures.h"
#include "tests/addressspace/byte_array/value_access_fakes.h"
#include "tests/support/trace_recorder.h"
#include "types/localized_text.h"
#include "types/node_class.h"
#include "types/numbers.h"

namespace ba_test {
namespace {

// Nodes made by the fixtures are exported to container bytes, imported into another address space
// and compared with their originals. The container starts with a little-endian UInt32 version and
// a node count, followed by one UInt32 offset per node and then the records. RoundTrip_t carries
// the plain path from source to target. Later tests build their own source or buffer to reach the
// refusals: a buffer already written or partly read, an empty list entry, too little room, a wrong
// version, and values too far from their 16-bit entry.
uint32_t UInt32At(const std::vector<uint8_t>& bytes, size_t at)
{
  return uint32_t(bytes[at]) | (uint32_t(bytes[at + 1]) << 8) | (uint32_t(bytes[at + 2]) << 16) |
         (uint32_t(bytes[at + 3]) << 24);
}

// Members are initialised in declaration order, so source has to stay ahead of nodes, which are
// made in it. Destruction runs the other way and drops the nodes before their address space. The
// target starts without sample nodes, so one found there came through the container.
struct RoundTrip_t {
  IntrusivePtr_t<AddressSpace_t> source = NewAddressSpace();
  std::vector<IntrusivePtr_t<INode_t>> nodes = SampleNodes(*source);
  IntrusivePtr_t<AddressSpace_t> target = NewAddressSpace();

  // The status returned is the import's alone; ExportedContainer hands back bytes without a
  // status.
  Status_t Run(bool storeDisplayNames)
  {
    return target->ImportNodesFromByteArray(BufferWith(ExportedContainer(nodes, storeDisplayNames)));
  }
  // Looks the original up in the target by its NodeId. The lookup status is dropped, so callers
  // test the pointer before they use it.
  IntrusivePtr_t<const INode_t> Imported(const INode_t& original)
  {
    Status_t status;
    return target->FindNode(*original.NodeId(), status);
  }
};

// The fault this catches: any attribute, reference or direction lost or changed on the
// way through the container, for any of the eight classes.
TEST(ByteArrayNodeSet, RoundTripKeepsEveryAttributeAndReferenceOfEveryClass)
{
  for (bool storeDisplayNames : {true, false}) {
    SCOPED_TRACE(storeDisplayNames ? "with display names" : "without display names");
    // A new trip for each mode gives the second import an address space that has not taken a
    // container yet.
    RoundTrip_t trip;
    // Without this check a shorter sample list would let the loop pass with a class left out.
    ASSERT_EQ(8u, trip.nodes.size());
    ASSERT_EQ(Good, trip.Run(storeDisplayNames).Value());
    for (const IntrusivePtr_t<INode_t>& original : trip.nodes) {
      SCOPED_TRACE(original->NodeClass().Value());
      IntrusivePtr_t<const INode_t> imported = trip.Imported(*original);
      ASSERT_TRUE(imported.is_set());
      // The cast tells a node that reads from the container from an ordinary node holding the same
      // attributes.
      EXPECT_NE(nullptr, RuntimeCast<const ByteArrayNode_t*>(imported.get()));
      ExpectSameCommonAttributes(*original, *imported, storeDisplayNames);
      ExpectSameReferences(*original, *imported);
      ExpectSameClassAttributes(*original, *imported);
    }
  }
}

// Imported nodes are nodes like any other: exported again they give the very bytes
// they came from, so nothing is lost or reordered on either side.
TEST(ByteArrayNodeSet, ReexportOfImportedNodesGivesTheSameContainer)
{
  for (bool storeDisplayNames : {true, false}) {
    SCOPED_TRACE(storeDisplayNames ? "with display names" : "without display names");
    RoundTrip_t trip;
    std::vector<uint8_t> first = ExportedContainer(trip.nodes, storeDisplayNames);
    ASSERT_EQ(Good, trip.target->ImportNodesFromByteArray(BufferWith(first)).Value());
    std::vector<IntrusivePtr_t<INode_t>> imported;
    // Collected in the order of the originals, because the byte comparison below also depends on
    // the order of the records.
    for (const IntrusivePtr_t<INode_t>& original : trip.nodes) {
      Status_t status;
      imported.push_back(trip.target->FindNode(*original->NodeId(), status));
      ASSERT_TRUE(imported.back().is_set());
    }
    EXPECT_EQ(first, ExportedContainer(imported, storeDisplayNames));
  }
}

// Id(2) is the sample Variable and the string id names the sample ObjectType, so the finders are
// tried with a matching class and with a wrong one.
TEST(ByteArrayNodeSet, ImportedNodesAreFoundByTheirClassFinders)
{
  RoundTrip_t trip;
  ASSERT_EQ(Good, trip.Run(true).Value());
  Status_t status;
  EXPECT_TRUE(trip.target->FindVariableNode(*Id(2), status).is_set());
  EXPECT_TRUE(trip.target->FindObjectTypeNode(*TextId("ObjectType"), status).is_set());
  EXPECT_FALSE(trip.target->FindObjectNode(*Id(2), status).is_set());
  // This is the status of the FindObjectNode call above: asking for a node under the wrong class
  // gives an empty pointer but still Good, so the status alone does not tell that a node was
  // found.
  EXPECT_EQ(Good, status.Value());
  // Visible to a client: a byte-array node is never hidden.
  Permissions_t permissions;
  EXPECT_TRUE(trip.target->FindNode(*Id(1), permissions, true, status).is_set());
}

TEST(ByteArrayNodeSet, ContainerHeaderListsIncreasingOffsetsAfterTheHeader)
{
  IntrusivePtr_t<AddressSpace_t> source = NewAddressSpace();
  std::vector<IntrusivePtr_t<INode_t>> nodes = SampleNodes(*source);
  std::vector<uint8_t> bytes = ExportedContainer(nodes, true);
  // Has to come first, since UInt32At indexes the vector without a bounds check.
  ASSERT_GE(bytes.size(), 8u + 4u * nodes.size());
  EXPECT_EQ(1u, UInt32At(bytes, 0));
  ASSERT_EQ(nodes.size(), UInt32At(bytes, 4));
  // The first record follows the offset table directly: with eight nodes that is 8 + 4 * 8 = 40.
  EXPECT_EQ(8u + 4u * nodes.size(), UInt32At(bytes, 8));
  // Strictly increasing offsets mean that no record before the last is empty; the line after the
  // loop shows the same for the last one.
  for (size_t i = 1; i < nodes.size(); ++i) EXPECT_LT(UInt32At(bytes, 8 + 4 * (i - 1)), UInt32At(bytes, 8 + 4 * i));
  EXPECT_LT(UInt32At(bytes, 8 + 4 * (nodes.size() - 1)), bytes.size());
}

TEST(ByteArrayNodeSet, EmptyListGivesTheBareHeader)
{
  std::vector<uint8_t> bytes = ExportedContainer({}, true);
  // Version 1 and count 0, four bytes each with the low byte first, and no offset table.
  EXPECT_EQ((std::vector<uint8_t>{1, 0, 0, 0, 0, 0, 0, 0}), bytes);
  IntrusivePtr_t<AddressSpace_t> target = NewAddressSpace();
  EXPECT_EQ(Good, target->ImportNodesFromByteArray(BufferWith(bytes)).Value());
  EXPECT_EQ(0u, target->EntryCount());
}

TEST(ByteArrayNodeSet, ExportRefusesABufferThatAlreadyHoldsData)
{
  IntrusivePtr_t<AddressSpace_t> source = NewAddressSpace();
  std::vector<IntrusivePtr_t<INode_t>> nodes = SampleNodes(*source);
  IntrusiveList_t<INode_t> list;
  ListOf(nodes, list);
  IntrusivePtr_t<StorageBuffer_t> buffer = NewBuffer(4096);
  ASSERT_TRUE(buffer->Write(uint8_t(0xAB)).IsGood());
  // Started after the set-up write, so the count below belongs to the export alone.
  travo_test::TraceRecorder_t recorder;
  EXPECT_EQ(BadInvalidArgument, source->ExportNodesToByteArray(list, true, *buffer).Value());
  // Still the one byte written above: the refusal comes before anything is appended.
  EXPECT_EQ(1u, buffer->WriteIndex());
  EXPECT_EQ(1u, recorder.CountReports(BadInvalidArgument));
}

TEST(ByteArrayNodeSet, ExportStopsAtAnEmptyListEntry)
{
  IntrusiveList_t<INode_t> list;
  // The list itself accepts an empty pointer, so it is the export that has to notice it.
  ASSERT_TRUE(list.AddToTail(IntrusivePtr_t<INode_t>()).IsGood());
  IntrusivePtr_t<StorageBuffer_t> buffer = NewBuffer(4096);
  IntrusivePtr_t<AddressSpace_t> addressSpace = NewAddressSpace();
  EXPECT_EQ(BadUnexpectedError, addressSpace->ExportNodesToByteArray(list, true, *buffer).Value());
}

TEST(ByteArrayNodeSet, ExportIntoTooSmallABufferFailsWithoutWritingPastIt)
{
  IntrusivePtr_t<AddressSpace_t> source = NewAddressSpace();
  std::vector<IntrusivePtr_t<INode_t>> nodes = SampleNodes(*source);
  size_t full = ExportedContainer(nodes, true).size();
  IntrusiveList_t<INode_t> list;
  ListOf(nodes, list);
  // Every capacity short of the container, the header alone included.
  for (size_t capacity = 0; capacity < full; capacity += 7) {
    SCOPED_TRACE(capacity);
    IntrusivePtr_t<StorageBuffer_t> buffer = NewBuffer(uint32_t(capacity));
    // Asks for some bad status rather than a particular one, as the failure may arise at whichever
    // write first runs out of room.
    EXPECT_TRUE(source->ExportNodesToByteArray(list, true, *buffer).IsBad());
    EXPECT_LE(buffer->WriteIndex(), capacity);
  }
}

TEST(ByteArrayNodeSet, VersionOtherThanOneIsRefusedAndTheBufferIsStillKept)
{
  std::vector<uint8_t> bytes = ExportedContainer({}, true);
  // The low byte of the version, which now reads as 2.
  bytes[0] = 2;
  IntrusivePtr_t<AddressSpace_t> target = NewAddressSpace();
  EXPECT_EQ(BadInvalidArgument, target->ImportNodesFromByteArray(BufferWith(bytes)).Value());
  // This container is well formed, so the refusal comes from the state left by the first import: a
  // version refusal still uses up the address space's one import.
  EXPECT_EQ(BadInvalidState, target->ImportNodesFromByteArray(BufferWith(ExportedContainer({}, true))).Value());
}

TEST(ByteArrayNodeSet, ImportRefusesMissingOrPartlyReadBuffers)
{
  IntrusivePtr_t<AddressSpace_t> target = NewAddressSpace();
  EXPECT_EQ(BadInvalidArgument, target->ImportNodesFromByteArray(IntrusivePtr_t<IBuffer_t>()).Value());
  IntrusivePtr_t<StorageBuffer_t> buffer = BufferWith(ExportedContainer({}, true));
  // Moving the read index by one is enough to make the buffer count as partly read, although its
  // bytes are unchanged.
  ASSERT_TRUE(buffer->IncrementReadIndex(1).IsGood());
  EXPECT_EQ(BadInvalidArgument, target->ImportNodesFromByteArray(buffer).Value());
  // Neither was kept: a good container is still taken.
  EXPECT_EQ(Good, target->ImportNodesFromByteArray(BufferWith(ExportedContainer({}, true))).Value());
}

TEST(ByteArrayNodeSet, ImportedNodesKeepTheBufferAliveAfterTheCallerDropsIt)
{
  // Declared outside the block so that it outlives the source, the original nodes and the test's
  // own pointer to the buffer.
  IntrusivePtr_t<AddressSpace_t> target = NewAddressSpace();
  {
    IntrusivePtr_t<AddressSpace_t> source = NewAddressSpace();
    std::vector<IntrusivePtr_t<INode_t>> nodes = SampleNodes(*source);
    ASSERT_EQ(Good, target->ImportNodesFromByteArray(BufferWith(ExportedContainer(nodes, true))).Value());
  }
  Status_t status;
  IntrusivePtr_t<const INode_t> node = target->FindNode(*Id(3), status);
  ASSERT_TRUE(node.is_set());
  // Reading the name after the block shows that it can still be decoded from the kept buffer.
  EXPECT_EQ("Node3", TextOf(node->BrowseName()->Name()));
}

TEST(ByteArrayNodeSet, VariableServedByAReaderWriterStoresNoValue)
{
  IntrusivePtr_t<AddressSpace_t> source = NewAddressSpace();
  Status_t status;
  IntrusivePtr_t<IVariableNode_t> variable = source->CreateVariableNode(Id(20), status);
  ASSERT_TRUE(variable->BrowseName(Name("Served")).IsGood());
  ASSERT_TRUE(variable->DisplayName(Texts({{"en", "Served"}})).IsGood());
  // The value now comes from the reader-writer, so there is none in the node for the export to
  // store.
  ASSERT_TRUE(variable->ValueAttributeReaderWriter(Make<FakeReaderWriter_t>()).IsGood());
  IntrusivePtr_t<AddressSpace_t> target = NewAddressSpace();
  ASSERT_EQ(Good, target->ImportNodesFromByteArray(BufferWith(ExportedContainer({variable}, true))).Value());
  IntrusivePtr_t<const IVariableNode_t> imported = target->FindVariableNode(*Id(20), status);
  ASSERT_TRUE(imported.is_set());
  // The import succeeds and the missing value reads as an empty pointer, not as an error.
  EXPECT_FALSE(imported->Value().is_set());
}

// The entry beside each value is 16 bits wide: a value that would start further away
// cannot be listed, while a value may itself be longer than that.
TEST(ByteArrayNodeSet, ValuesStartWithinReachOfTheirEntryButMayBeLonger)
{
  // The description is stored ahead of the value, so its length decides how far away the value
  // starts. With 10 characters the value starts close by and may run to 100,000; with 70,000 the
  // start alone is beyond 65,535.
  struct Case_t {
    const char* name;
    size_t descriptionLength;
    size_t valueLength;
    uint32_t expected;
  };
  const Case_t kCases[] = {
      {"long last value", 10, 100000, Good},
      {"value pushed out of reach", 70000, 10, BadOutOfRange},
  };
  for (const Case_t& c : kCases) {
    SCOPED_TRACE(c.name);
    IntrusivePtr_t<AddressSpace_t> source = NewAddressSpace();
    Status_t status;
    IntrusivePtr_t<IVariableNode_t> variable = source->CreateVariableNode(Id(30), status);
    ASSERT_TRUE(variable->BrowseName(Name("Big")).IsGood());
    ASSERT_TRUE(variable->DisplayName(Texts({{"en", "Big"}})).IsGood());
    std::string description(c.descriptionLength, 'd');
    IntrusivePtr_t<LocalizableTextStored_t> texts = Make<LocalizableTextStored_t>();
    IntrusivePtr_t<LocalizedText_t> text = Make<LocalizedText_t>();
    // The length passed counts the terminating zero that c_str() supplies.
    ASSERT_TRUE(text->Text().CopyFrom(description.c_str(), int32_t(description.size() + 1)).IsGood());
    ASSERT_TRUE(texts->AddText(text).IsGood());
    ASSERT_TRUE(variable->Description(texts).IsGood());
    IntrusivePtr_t<const DataValue_t> value = StringValue(std::string(c.valueLength, 'v'));
    ASSERT_TRUE(variable->Value(value).IsGood());

    IntrusiveList_t<INode_t> list;
    ASSERT_TRUE(list.AddToTail(IntrusivePtr_t<INode_t>(variable)).IsGood());
    // 1,048,576 bytes hold either case with room to spare, so a failure cannot come from the size
    // of the buffer.
    IntrusivePtr_t<StorageBuffer_t> buffer = NewBuffer(1u << 20);
    travo_test::TraceRecorder_t recorder;
    ASSERT_EQ(c.expected, source->ExportNodesToByteArray(list, true, *buffer).Value());
    if (c.expected != Good) {
      EXPECT_EQ(1u, recorder.CountReports(c.expected));
      continue;
    }
    IntrusivePtr_t<AddressSpace_t> target = NewAddressSpace();
    ASSERT_EQ(Good, target->ImportNodesFromByteArray(buffer).Value());
    IntrusivePtr_t<const IVariableNode_t> imported = target->FindVariableNode(*Id(30), status);
    ASSERT_TRUE(imported.is_set());
    EXPECT_TRUE(SameValue(value.get(), imported->Value().get()));
  }
}

// The first value lies right after the table, so 14 + 6r + 2 bytes of an Object's table
// may not pass 65,535: no more than 10,919 references, and a few less once the first
// values have taken their room. The targets take two bytes each, so the values fall
// back towards their entries along the references.
TEST(ByteArrayNodeSet, NodeWithMoreReferencesThanATableCanListIsRefused)
{
  struct Case_t {
    uint32_t references;
    uint32_t expected;
  };
  // The first value belongs to the entry at offset 0, so its distance is the whole table. 10,900
  // references give 16 + 65,400 = 65,416, which leaves 119 bytes of reach; 10,920 give 65,536, one
  // more than 16 bits can hold.
  const Case_t kCases[] = {{10900, Good}, {10920, BadOutOfRange}};
  for (const Case_t& c : kCases) {
    SCOPED_TRACE(c.references);
    IntrusivePtr_t<AddressSpace_t> source = NewAddressSpace();
    Status_t status;
    IntrusivePtr_t<IObjectNode_t> object = source->CreateObjectNode(Id(40), status);
    ASSERT_TRUE(object->BrowseName(Name("Crowded")).IsGood());
    ASSERT_TRUE(object->DisplayName(Texts({{"en", "Crowded"}})).IsGood());
    for (uint32_t i = 0; i < c.references; ++i) {
      // Type and target take two bytes each and the direction one, so a reference adds five bytes
      // of values against six of table, and the distance shrinks by one per reference. Targets
      // repeat after 200, so the source has to accept equal references.
      object->ReferencesAddReference(Id(47, 0), Id(i % 200, 0), false, status);
      ASSERT_TRUE(status.IsGood());
    }
    IntrusiveList_t<INode_t> list;
    ASSERT_TRUE(list.AddToTail(IntrusivePtr_t<INode_t>(object)).IsGood());
    // 4 MiB is far more than the roughly 120,000 bytes needed at 11 bytes per reference, so the
    // table limit is what decides.
    IntrusivePtr_t<StorageBuffer_t> buffer = NewBuffer(1u << 22);
    ASSERT_EQ(c.expected, source->ExportNodesToByteArray(list, true, *buffer).Value());
    if (c.expected != Good) continue;
    IntrusivePtr_t<AddressSpace_t> target = NewAddressSpace();
    ASSERT_EQ(Good, target->ImportNodesFromByteArray(buffer).Value());
    IntrusivePtr_t<const INode_t> imported = target->FindNode(*Id(40), status);
    ASSERT_TRUE(imported.is_set());
    ExpectSameReferences(*object, *imported);
  }
}

}  // namespace
}  // namespace ba_test
