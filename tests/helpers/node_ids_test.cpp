// Building NodeIds and drawing identifiers that no node has.
#include <cstdlib>
#include <set>

#include <gtest/gtest.h>

#include "helpers/address_space_utilities.h"
#include "tests/helpers/helpers_fixture.h"
#include "tests/platform/support/refusing_new.h"
#include "tests/support/trace_recorder.h"
#include "types/byte_string.h"
#include "types/guid.h"
#include "types/node_id_guid.h"
#include "types/node_id_opaque.h"
#include "types/node_id_string.h"

namespace {

using namespace helpers_test;
typedef AddressSpaceUtilities_t U;

const uint8_t kBytes[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

TEST(GenerateNodeId, EachKindCarriesTheNamespaceAndACopyOfTheIdentifier)
{
  Guid_t guid(kBytes);
  ByteString_t bytes;
  ASSERT_TRUE(bytes.CopyFrom(kBytes, 16).IsGood());
  // Keeps the string alive for as long as the reference below is used.
  IntrusivePtr_t<String_t> held = Text("Pump");
  const String_t& text = *held;

  IntrusivePtr_t<NodeId_t> numeric;
  IntrusivePtr_t<NodeId_t> string;
  IntrusivePtr_t<NodeId_t> fromGuid;
  IntrusivePtr_t<NodeId_t> fromBytes;
  IntrusivePtr_t<NodeId_t> opaque;
  // Every call uses a namespace of its own, 3 to 7, so a mixed-up index would show.
  ASSERT_TRUE(U::GenerateNumericNodeId(3, 1000, numeric).IsGood());
  ASSERT_TRUE(U::GenerateStringNodeId(4, text, string).IsGood());
  ASSERT_TRUE(U::GenerateGuidNodeId(5, guid, fromGuid).IsGood());
  ASSERT_TRUE(U::GenerateGuidNodeId(6, kBytes, fromBytes).IsGood());
  ASSERT_TRUE(U::GenerateOpaqueNodeId(7, bytes, opaque).IsGood());

  EXPECT_TRUE(*numeric == NodeIdNumeric_t(3, 1000));
  const NodeIdString_t* asString = RuntimeCast<const NodeIdString_t*>(string.get());
  ASSERT_NE(nullptr, asString);
  EXPECT_EQ(4, asString->NamespaceIndex().Value());
  EXPECT_EQ("Pump", TextOf(asString->Identifier()));
  // Different data addresses prove that the characters were copied, so the id does not depend on
  // the caller's string.
  EXPECT_NE(asString->Identifier().View().data, text.View().data);
  // The Guid form and the raw byte form start from the same 16 bytes and must give equal
  // identifiers.
  for (const IntrusivePtr_t<NodeId_t>& id : {fromGuid, fromBytes}) {
    const NodeIdGuid_t* asGuid = RuntimeCast<const NodeIdGuid_t*>(id.get());
    ASSERT_NE(nullptr, asGuid);
    EXPECT_TRUE(asGuid->Identifier() == guid);
  }
  EXPECT_EQ(6, fromBytes->NamespaceIndex().Value());
  const NodeIdOpaque_t* asOpaque = RuntimeCast<const NodeIdOpaque_t*>(opaque.get());
  ASSERT_NE(nullptr, asOpaque);
  EXPECT_TRUE(asOpaque->Identifier() == bytes);
  EXPECT_EQ(7, asOpaque->NamespaceIndex().Value());

  // The const forms hand out the same.
  IntrusivePtr_t<const NodeId_t> constant;
  // One pointer serves all the const calls; each success replaces what the previous call stored.
  ASSERT_TRUE(U::GenerateNumericNodeId(3, 1000, constant).IsGood());
  EXPECT_TRUE(*constant == *numeric);
  ASSERT_TRUE(U::GenerateStringNodeId(4, text, constant).IsGood());
  EXPECT_TRUE(*constant == *string);
  ASSERT_TRUE(U::GenerateGuidNodeId(5, guid, constant).IsGood());
  EXPECT_TRUE(*constant == *fromGuid);
  ASSERT_TRUE(U::GenerateOpaqueNodeId(7, bytes, constant).IsGood());
  EXPECT_TRUE(*constant == *opaque);
}

TEST(GenerateNodeId, RandomIdentifiersDifferFromCallToCall)
{
  IntrusivePtr_t<NodeId_t> first;
  IntrusivePtr_t<NodeId_t> second;
  ASSERT_TRUE(U::GenerateGuidNodeId(2, first).IsGood());
  ASSERT_TRUE(U::GenerateGuidNodeId(2, second).IsGood());
  ASSERT_NE(nullptr, RuntimeCast<const NodeIdGuid_t*>(first.get()));
  EXPECT_FALSE(*first == *second);

  ASSERT_TRUE(U::GenerateOpaqueNodeId(2, first).IsGood());
  ASSERT_TRUE(U::GenerateOpaqueNodeId(2, second).IsGood());
  const NodeIdOpaque_t* opaque = RuntimeCast<const NodeIdOpaque_t*>(first.get());
  ASSERT_NE(nullptr, opaque);
  // A random opaque identifier has 16 bytes.
  EXPECT_EQ(16, opaque->Identifier().Length());
  EXPECT_FALSE(*first == *second);
}

TEST(GenerateNodeId, FailureLeavesTheResultAsItWas)
{
  IntrusivePtr_t<NodeId_t> result;
  ASSERT_TRUE(U::GenerateNumericNodeId(1, 5, result).IsGood());
  // Kept as a raw pointer for comparing addresses only; result still owns the node.
  NodeId_t* before = result.get();
  travo_test::TraceRecorder_t recorder;
  {
    // Lives for this block only, so the checks after it can allocate again.
    travo_test::RefusingNew_t refusing;
    EXPECT_EQ(BadOutOfMemory, U::GenerateNumericNodeId(1, 6, result).Value());
    EXPECT_EQ(BadOutOfMemory, U::GenerateStringNodeId(1, *Text("x"), result).Value());
  }
  // The cast selects the overload that takes raw bytes.
  EXPECT_EQ(BadInvalidArgument, U::GenerateGuidNodeId(1, static_cast<const uint8_t*>(nullptr), result).Value());
  // The address shows that the result was not replaced, and the value check below that the node
  // was not overwritten in place.
  EXPECT_EQ(before, result.get());
  EXPECT_TRUE(*result == NodeIdNumeric_t(1, 5));
  // One report for each refused allocation call; the null argument has a status of its own and is
  // not counted here.
  EXPECT_EQ(2u, recorder.CountReports(BadOutOfMemory));
}

class UniqueIdentifierTest : public SpaceTest_t {
protected:
  // Has to happen in the constructor, since SetUp creates the table afterwards. With 32767 nodes
  // in 65521 buckets there is about one node for every two buckets, which keeps lookups short.
  UniqueIdentifierTest() { bucketCount = 65521; }

  // Every identifier the runtime's 15-bit generator gives on its own, taken in namespace 2.
  void FillSmallIdentifiers()
  {
    for (uint32_t id = 1; id <= 32767; ++id) {
      Status_t status;
      space->CreateObjectNode(Id(id, 2), status);
      // A failure here leaves this helper only, not the test that called it.
      ASSERT_TRUE(status.IsGood());
    }
  }
};

// A namespace whose small numbers are all in use still gets new ones, from the whole
// 32-bit range, and never 0 nor one a node has.
TEST_F(UniqueIdentifierTest, DrawsFromTheWholeRangePastTheSmallNumbers)
{
  // A fixed seed gives std::rand the same sequence on every run with the same runtime library.
  std::srand(7);
  FillSmallIdentifiers();
  IntrusivePtr_t<IAddressSpace_t> addressSpace(space);
  std::set<uint32_t> drawn;
  for (int32_t i = 0; i < 200; ++i) {
    uint32_t id = U::GenerateUniqueNumericIdentifier(2, addressSpace);
    // Since 1 to 32767 are taken, a result in that range would be in use, and 0 would mean that
    // none was found.
    EXPECT_GT(id, 32767u);
    Status_t status;
    EXPECT_FALSE(space->FindNode(NodeIdNumeric_t(2, id), status).is_set()) << id;
    drawn.insert(id);
  }
  // The drawn ids are not added to the space, so nothing there prevents a repeat; the set shows
  // that this run had none.
  EXPECT_EQ(200u, drawn.size());
  // The top bits are drawn too, not only the low ones.
  EXPECT_GT(*drawn.rbegin(), 0x80000000u);
}

// An address space in which every NodeId of every namespace is taken.
class EveryIdentifierTaken_t : public AddressSpace_t {
public:
  using AddressSpace_t::FindNode;
  // Would hide the other FindNode overloads of the base class if the using-declaration did not
  // bring them back.
  IntrusivePtr_t<INode_t> FindNode(const NodeId_t&, Status_t& status) override
  {
    // The returned pointer is unset, so the status alone has to tell the generator that the id is
    // taken.
    status = BadNodeIdExists;
    return IntrusivePtr_t<INode_t>();
  }
};

TEST(GenerateUniqueNumericIdentifier, ANamespaceWithNoFreeIdentifierEndsWithNone)
{
  IntrusivePtr_t<EveryIdentifierTaken_t> full(new SafeRefCount_t<EveryIdentifierTaken_t>(), true);
  ASSERT_TRUE(full->Initialise(7).IsGood());
  travo_test::TraceRecorder_t recorder;
  // The search must give up after a limited number of tries and return 0, with a single report for
  // the whole search and not one for each try.
  EXPECT_EQ(0u, U::GenerateUniqueNumericIdentifier(2, IntrusivePtr_t<IAddressSpace_t>(full)));
  EXPECT_EQ(1u, recorder.CountReports(BadNodeIdExists));
  // A null address space also gives 0, but is reported as a bad argument.
  EXPECT_EQ(0u, U::GenerateUniqueNumericIdentifier(2, IntrusivePtr_t<IAddressSpace_t>()));
  EXPECT_EQ(1u, recorder.CountReports(BadInvalidArgument));
}

TEST(GenerateUniqueGuid, GivesAFreshRandomGuid)
{
  Guid_t first;
  Guid_t second;
  // Unlike the numeric generator, this one succeeds with a null address space.
  ASSERT_TRUE(U::GenerateUniqueGuid(1, IntrusivePtr_t<IAddressSpace_t>(), first).IsGood());
  ASSERT_TRUE(U::GenerateUniqueGuid(1, IntrusivePtr_t<IAddressSpace_t>(), second).IsGood());
  EXPECT_FALSE(first.IsNull());
  EXPECT_FALSE(first == second);
}

}  // namespace
