// Folders and plain objects: creation under every kind of NodeId, wrapping with and
// without the type check.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "helpers/base_object.h"
#include "helpers/folder.h"
#include "tests/helpers/builders/builders_fixture.h"
#include "tests/platform/support/refusing_new.h"
#include "types/byte_string.h"
#include "types/guid.h"

namespace builders_test {
namespace {

// Checks how folders and plain objects are created and how existing nodes are wrapped, by
// comparing the returned builder and status with what the address space then holds. Two of the
// tests are tables of lambdas, so that a call runs inside the loop with its own status and not
// while the table is built. The status counts on entry too: Attach, and Create of a plain object,
// refuse to work when they are handed a bad one. The last test limits allocations to see which
// nodes and statuses a failed creation leaves.
class FolderTest_t : public BuildersTest_t {};

TEST_F(FolderTest_t, NewFolderIsAnObjectOfFolderTypeLinkedToNothingElse)
{
  Status_t result;
  IntrusivePtr_t<Folder_t> folder =
      Folder_t::CreateWithStringNodeId(1, *Text("/ObjectsFolder/MyFolder"), space, *Text("MyFolder"), result);
  ASSERT_TRUE(result.IsGood());
  ASSERT_TRUE(folder.is_set());
  IntrusivePtr_t<IObjectNode_t> object = folder->ObjectNode();
  ASSERT_TRUE(object.is_set());
  // The cast to INode_t gives both sides the same pointer type, so that the addresses of the same
  // base are compared.
  EXPECT_EQ(Find(StringId("/ObjectsFolder/MyFolder")).get(), static_cast<INode_t*>(object.get()));
  // The browse name takes over namespace 1 from the NodeId, while the display name below has
  // nothing in front of the bar, where the locale would be.
  EXPECT_EQ(BrowseNameOf(*object), "1:MyFolder");
  EXPECT_EQ(DisplayNameOf(*object), "|MyFolder");
  EXPECT_EQ(TargetsOf(*object, 40), std::vector<std::string>{"ns=0;i=61"});
  // The one reference is the type definition. Creation does not place the folder under any parent,
  // so linking it is left to the caller.
  EXPECT_EQ(ReferenceCount(*object), 1u);
  const Folder_t& constFolder = *folder;
  EXPECT_EQ(constFolder.ObjectNode().get(), static_cast<const IObjectNode_t*>(object.get()));

  // The builder's release leaves the folder where it is.
  folder.reset();
  // This pointer has to go as well, otherwise the test itself would still be holding the node when
  // it is looked up.
  object.reset();
  EXPECT_TRUE(Find(StringId("/ObjectsFolder/MyFolder")).is_set());
}

TEST_F(FolderTest_t, EveryNodeIdKindMakesAFolderAndAnObject)
{
  uint8_t guidBytes[16] = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1, 2, 3, 4, 5, 6};
  Guid_t guid(guidBytes);
  ByteString_t opaque;
  ASSERT_TRUE(opaque.CopyFrom(reinterpret_cast<const uint8_t*>("\x01\x02"), 2).IsGood());
  struct Case_t {
    const char* label;
    std::function<IntrusivePtr_t<Folder_t>(Status_t&)> folder;
    std::function<IntrusivePtr_t<BaseObject_t>(Status_t&)> object;
    std::string folderId;
    std::string objectId;
  };
  // Folder and object need different NodeIds. The numeric and string rows differ in the identifier
  // (77 and 78, "f" and "o"), while the guid and opaque rows share one identifier and therefore
  // put the object into namespace 3. The lambdas capture by reference, so guid and opaque must
  // outlive the loop.
  const Case_t kCases[] = {
      {"numeric",
       [&](Status_t& r) { return Folder_t::CreateWithNumericNodeId(2, 77, space, *Text("F"), r); },
       [&](Status_t& r) { return BaseObject_t::CreateWithNumericNodeId(2, 78, space, 58, *Text("O"), r); },
       "ns=2;i=77", "ns=2;i=78"},
      {"string",
       [&](Status_t& r) { return Folder_t::CreateWithStringNodeId(2, *Text("f"), space, *Text("F"), r); },
       [&](Status_t& r) { return BaseObject_t::CreateWithStringNodeId(2, *Text("o"), space, 58, *Text("O"), r); },
       "ns=2;s=f", "ns=2;s=o"},
      {"guid",
       [&](Status_t& r) { return Folder_t::CreateWithGuidNodeId(2, guid, space, *Text("F"), r); },
       [&](Status_t& r) { return BaseObject_t::CreateWithGuidNodeId(3, guid, space, 58, *Text("O"), r); },
       "ns=2;g=09080706050403020100010203040506", "ns=3;g=09080706050403020100010203040506"},
      {"opaque",
       [&](Status_t& r) { return Folder_t::CreateWithOpaqueNodeId(2, opaque, space, *Text("F"), r); },
       [&](Status_t& r) { return BaseObject_t::CreateWithOpaqueNodeId(3, opaque, space, 58, *Text("O"), r); },
       "ns=2;b=0102", "ns=3;b=0102"},
  };
  for (const Case_t& c : kCases) {
    SCOPED_TRACE(c.label);
    Status_t result;
    IntrusivePtr_t<Folder_t> folder = c.folder(result);
    ASSERT_TRUE(result.IsGood());
    ASSERT_TRUE(folder.is_set());
    EXPECT_EQ(IdText(folder->Node()->NodeId()), c.folderId);
    EXPECT_EQ(TargetsOf(*folder->Node(), 40), std::vector<std::string>{"ns=0;i=61"});
    IntrusivePtr_t<BaseObject_t> object = c.object(result);
    ASSERT_TRUE(result.IsGood());
    ASSERT_TRUE(object.is_set());
    EXPECT_EQ(IdText(object->Node()->NodeId()), c.objectId);
    EXPECT_EQ(TargetsOf(*object->ObjectNode(), 40), std::vector<std::string>{"ns=0;i=58"});
    // The same NodeId again: the address space refuses, the builder says so.
    EXPECT_FALSE(c.folder(result).is_set());
    EXPECT_EQ(result.Value(), BadUnexpectedError);
  }
}

// Each row is one call with the status it is entered with and the status it must leave. The same
// base object is refused by Get with BadTypeMismatch and accepted by Attach.
TEST_F(FolderTest_t, GetChecksTheTypeAndAttachDoesNot)
{
  IntrusivePtr_t<IObjectNode_t> plain = Object(NumericId(10), 58);
  IntrusivePtr_t<IObjectNode_t> folderNode = Object(NumericId(11), 61);
  IntrusivePtr_t<IVariableNode_t> variable = Variable(NumericId(12), 63);
  struct Case_t {
    const char* label;
    std::function<IntrusivePtr_t<Folder_t>(Status_t&)> call;
    // The status handed in. A bad one is not passed through: BadNotFound on entry comes back as
    // BadInvalidArgument.
    Status_t entry;
    Status_t expected;
  };
  const Case_t kCases[] = {
      {"Get of a folder", [&](Status_t& r) { return Folder_t::Get(folderNode, space, r); }, Good, Good},
      {"Get of a base object", [&](Status_t& r) { return Folder_t::Get(plain, space, r); }, Good, BadTypeMismatch},
      {"Attach of a base object", [&](Status_t& r) { return Folder_t::Attach(plain, space, r); }, Good, Good},
      {"Attach entered with a bad result", [&](Status_t& r) { return Folder_t::Attach(plain, space, r); },
       BadNotFound, BadInvalidArgument},
      {"Attach without node",
       [&](Status_t& r) { return Folder_t::Attach(IntrusivePtr_t<IObjectNode_t>(), space, r); }, Good,
       BadInvalidArgument},
      {"Get without address space",
       [&](Status_t& r) { return Folder_t::Get(folderNode, IntrusivePtr_t<IAddressSpace_t>(), r); }, Good,
       BadInvalidArgument},
      {"Get by the NodeId of a folder", [&](Status_t& r) { return Folder_t::Get(*NumericId(11), space, r); }, Good,
       Good},
      {"Get by the NodeId of a variable", [&](Status_t& r) { return Folder_t::Get(*NumericId(12), space, r); }, Good,
       BadInvalidArgument},
      {"Get by a NodeId no node has", [&](Status_t& r) { return Folder_t::Get(*NumericId(13), space, r); }, Good,
       BadInvalidArgument},
      {"Get by the NodeId of a base object", [&](Status_t& r) { return Folder_t::Get(*NumericId(10), space, r); },
       Good, BadTypeMismatch},
  };
  for (const Case_t& c : kCases) {
    SCOPED_TRACE(c.label);
    // A copy, because the call writes its answer into the status while the table row is const.
    Status_t result = c.entry;
    IntrusivePtr_t<Folder_t> folder = c.call(result);
    EXPECT_EQ(result.Value(), c.expected.Value());
    // Ties pointer and status together: a builder is returned exactly when the status is good.
    EXPECT_EQ(folder.is_set(), c.expected.IsGood());
  }
  // Identifier 12 must belong to a real variable. If it did not exist, its row would get the same
  // BadInvalidArgument as identifier 13 and prove nothing about node classes.
  ASSERT_TRUE(variable.is_set());
}

TEST_F(FolderTest_t, BaseObjectTakesAnyObject)
{
  IntrusivePtr_t<IObjectNode_t> plain = Object(NumericId(20), 58);
  IntrusivePtr_t<IObjectNode_t> folderNode = Object(NumericId(21), 61);
  // Made without a type definition. BaseObject_t::Get accepts it like the two typed objects, since
  // it asks only for an object node, and the variable 23 is the one it refuses.
  IntrusivePtr_t<IObjectNode_t> untyped = Object(NumericId(22), 0);
  Variable(NumericId(23), 63);
  for (uint32_t id : {20u, 21u, 22u}) {
    SCOPED_TRACE(id);
    Status_t result;
    IntrusivePtr_t<BaseObject_t> object = BaseObject_t::Get(*NumericId(id), space, result);
    EXPECT_TRUE(result.IsGood());
    ASSERT_TRUE(object.is_set());
    EXPECT_EQ(IdText(object->ObjectNode()->NodeId()), "ns=1;i=" + std::to_string(id));
  }
  Status_t result;
  EXPECT_FALSE(BaseObject_t::Get(*NumericId(23), space, result).is_set());
  EXPECT_EQ(result.Value(), BadInvalidArgument);
  result = BadNotFound;
  EXPECT_FALSE(BaseObject_t::Create(plain, space, result).is_set());
  EXPECT_EQ(result.Value(), BadInvalidArgument);
  // Back to Good, so that the next refusal can come only from the empty address space pointer and
  // not from the status on entry.
  result = Good;
  EXPECT_FALSE(BaseObject_t::Create(plain, IntrusivePtr_t<IAddressSpace_t>(), result).is_set());
  EXPECT_EQ(result.Value(), BadInvalidArgument);
}

TEST_F(FolderTest_t, RefusedBuilderAllocationLeavesTheNewNode)
{
  IntrusivePtr_t<IObjectNode_t> plain = Object(NumericId(30), 61);
  Status_t result;
  {
    // With 0 allocations allowed the first one already fails. The inner block ends the refusal
    // before the status is checked, so the checks can allocate again.
    travo_test::RefusingNew_t refusing(0);
    EXPECT_FALSE(Folder_t::Attach(plain, space, result).is_set());
  }
  EXPECT_EQ(result.Value(), BadOutOfMemory);
  // The node made before the builder stays, as the caller may retry with Get.
  bool created = false;
  // Allows one more allocation per round, so that the failure moves through the whole creation
  // until a round succeeds. The limit of 200 only ends the loop, and the check after it turns
  // reaching the limit into a failure.
  for (int32_t allowed = 0; allowed < 200 && !created; ++allowed) {
    IntrusivePtr_t<Folder_t> folder;
    {
      travo_test::RefusingNew_t refusing(allowed);
      // Every round needs a new identifier, since the node of a failed round may stay and its
      // NodeId would then be taken. result still holds the previous failure here, so a successful
      // creation has to set it to Good itself.
      folder = Folder_t::CreateWithNumericNodeId(1, uint32_t(1000 + allowed), space, *Text("F"), result);
    }
    created = folder.is_set();
    EXPECT_EQ(created, result.IsGood());
  }
  EXPECT_TRUE(created);
}

}  // namespace
}  // namespace builders_test
