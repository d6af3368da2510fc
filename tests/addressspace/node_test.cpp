/*
 * Tests what a node does apart from keeping its references, with object nodes as the example:
 * initial values, setters and getters, notification, permissions, lookup keys, casts and removal.
 * A setter's change goes to the registered listeners, which record it as the node class and the
 * attribute number, such as "Object:3" for the browse name. Getters call a separate read hook
 * first. What a user may see or write is asked of a permissions object at the time of the call,
 * and a failing answer counts as no rights.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "addressspace/attribute_ids.h"
#include "addressspace/object_node.h"
#include "addressspace/variable_node.h"
#include "tests/support/failing_new.h"
#include "tests/addressspace/fixtures.h"
#include "tests/support/trace_recorder.h"
#include "types/guid.h"
#include "types/node_id_guid.h"

namespace {

using namespace as_test;

// The id must be in place before the node is used, since hashing and matching depend on it. A
// failure is recorded without ending the test, as a function returning a value cannot use the
// fatal form.
IntrusivePtr_t<ObjectNode_t> NewObject(uint32_t id = 10)
{
  IntrusivePtr_t<ObjectNode_t> node = Make<ObjectNode_t>();
  EXPECT_TRUE(node->Initialise(Id(id)).IsGood());
  return node;
}

// The placeholder keeps a node with no browse name object apart from one whose name is merely
// empty.
std::string NameOf(const INode_t& node)
{
  IntrusivePtr_t<const QualifiedName_t> name = node.BrowseName();
  return name.is_set() ? TextOf(name->Name()) : std::string("<none>");
}

// A new node is hidden until someone shows it. Its browse name is there as an object holding a
// null string, while display name and description are missing altogether and are reported as
// errors.
TEST(Node, NewNodeStartsHiddenAndEmpty)
{
  IntrusivePtr_t<ObjectNode_t> node = NewObject();
  EXPECT_TRUE(node->Hide());
  EXPECT_FALSE(node->RequiresSecureTransportLayer());
  EXPECT_FALSE(node->IsRemoved());
  EXPECT_EQ(0u, node->WriteMask().Value());
  EXPECT_FALSE(node->Alias().is_set());
  EXPECT_FALSE(node->ApplicationContextHandle().is_set());
  EXPECT_TRUE(*node->NodeId() == *Id(10));

  IntrusivePtr_t<const QualifiedName_t> name = node->BrowseName();
  ASSERT_TRUE(name.is_set());
  EXPECT_EQ(0, name->NamespaceIndex().Value());
  // A length of -1 marks a null string, as distinct from an empty one of length 0.
  EXPECT_EQ(-1, name->Name().Length());

  travo_test::TraceRecorder_t recorder;
  ArrayUA_t<String_t> noLocales;
  Status_t status;
  EXPECT_FALSE(node->DisplayName(noLocales, status).is_set());
  EXPECT_EQ(BadUnexpectedError, status.Value());
  EXPECT_FALSE(node->Description(noLocales, status).is_set());
  EXPECT_EQ(BadUnexpectedError, status.Value());

  Status_t iteratorStatus;
  IntrusivePtr_t<const IIterator_t<IReference_t>> references = node->ReferencesIterator(iteratorStatus);
  // A node without references still hands out an iterator; it simply has nothing to return.
  ASSERT_TRUE(references.is_set());
  EXPECT_FALSE(references->Next().is_set());
}

TEST(Node, InitialiseRefusesAMissingNodeId)
{
  travo_test::TraceRecorder_t recorder;
  IntrusivePtr_t<ObjectNode_t> node = Make<ObjectNode_t>();
  // The refusal leaves the node without a NodeId, so there is no key to hash or compare. Both
  // calls below then answer BadOutOfMemory rather than a made-up result.
  EXPECT_EQ(BadUnexpectedError, node->Initialise(IntrusivePtr_t<const NodeId_t>()).Value());
  uint32_t hash = 0;
  bool matches = true;
  EXPECT_EQ(BadOutOfMemory, node->HashKey(hash).Value());
  EXPECT_EQ(BadOutOfMemory, node->MatchesKey(*Id(1), matches).Value());
}

TEST(Node, InitialiseWithAComponentAddsAForwardHasComponent)
{
  uint8_t bytes[Guid_t::kSize] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  // A GUID id in namespace 1 shows that the component may be of another id kind than the node,
  // whose own id is numeric.
  NodeIdGuid_t component;
  component.NamespaceIndex() = 1;
  ASSERT_TRUE(component.Identifier().CopyFrom(bytes).IsGood());
  IntrusivePtr_t<ObjectNode_t> node = Make<ObjectNode_t>();
  ASSERT_TRUE(node->Initialise(Id(2295, 0), component).IsGood());

  Status_t status;
  IntrusivePtr_t<const IIterator_t<IReference_t>> references = node->ReferencesIterator(status);
  IntrusivePtr_t<IReference_t> reference = references->Next();
  ASSERT_TRUE(reference.is_set());
  EXPECT_TRUE(*reference->ReferenceTypeId() == *Id(47, 0));
  // Compares by value: the component is a local object passed by reference, and the target has to
  // equal it in kind, namespace and all 16 bytes.
  EXPECT_TRUE(*reference->TargetNodeId() == component);
  EXPECT_FALSE(reference->IsInverse());
  // The component adds exactly one reference, so the second step finds the end.
  EXPECT_FALSE(references->Next().is_set());
}

// The caller goes on to change its own object after setting it, and the node must still say
// "Pump". A null name is refused, keeps the old one and is reported once.
TEST(Node, BrowseNameKeepsItsOwnCopyAndRefusesNull)
{
  IntrusivePtr_t<ObjectNode_t> node = NewObject();
  IntrusivePtr_t<QualifiedName_t> name = Make<QualifiedName_t>();
  ASSERT_TRUE(name->Name().CopyFrom("Pump").IsGood());
  ASSERT_TRUE(node->BrowseName(name).IsGood());
  ASSERT_TRUE(name->Name().CopyFrom("Changed").IsGood());
  EXPECT_EQ("Pump", NameOf(*node));

  travo_test::TraceRecorder_t recorder;
  EXPECT_EQ(BadUnexpectedError, node->BrowseName(IntrusivePtr_t<const QualifiedName_t>()).Value());
  EXPECT_EQ("Pump", NameOf(*node));
  EXPECT_EQ(1u, recorder.CountReports(BadUnexpectedError));
}

TEST(Node, FailedBrowseNameCopyChangesNothingAndTellsNobody)
{
  IntrusivePtr_t<ObjectNode_t> node = NewObject();
  ASSERT_TRUE(node->BrowseName(Name("Pump")).IsGood());
  IntrusivePtr_t<AttributeListener_t> listener = Make<AttributeListener_t>();
  ASSERT_TRUE(node->AttributeChangedListenerAdd(listener).IsGood());
  // Made before the failing scope, so that the first allocation to fail is the one the setter
  // makes for its copy.
  IntrusivePtr_t<const QualifiedName_t> other = Name("Valve");
  {
    failing_new::FailingNew_t failing(1);
    EXPECT_EQ(BadOutOfMemory, node->BrowseName(other).Value());
  }
  // The copy has to succeed before the old name is replaced and before listeners are told; a
  // failure therefore leaves "Pump" and an empty record.
  EXPECT_EQ("Pump", NameOf(*node));
  EXPECT_TRUE(listener->Calls().empty());
}

TEST(Node, ChangeListenersAreToldOnlyOfAttributesOfInterest)
{
  IntrusivePtr_t<ObjectNode_t> node = NewObject();
  // The mask has one bit per attribute, at the position of the attribute's number, so this
  // listener wants just the browse name.
  IntrusivePtr_t<AttributeListener_t> nameOnly = AttributeListenerFor(1u << kAttributeBrowseName);
  IntrusivePtr_t<AttributeListener_t> everything = Make<AttributeListener_t>();
  ASSERT_TRUE(node->AttributeChangedListenerAdd(nameOnly).IsGood());
  ASSERT_TRUE(node->AttributeChangedListenerAdd(everything).IsGood());
  ASSERT_TRUE(node->AttributeChangedListenerAdd(everything).IsGood());

  ASSERT_TRUE(node->BrowseName(Name("Pump")).IsGood());
  ASSERT_TRUE(node->WriteMask(WriteMask_t(0x20)).IsGood());
  ASSERT_TRUE(node->DisplayName(Texts({{"en", "Pump"}})).IsGood());
  ASSERT_TRUE(node->Description(Texts({{"en", "A pump"}})).IsGood());
  // Flags without notification.
  ASSERT_TRUE(node->Hide(false).IsGood());
  // Neither this nor the change of Hide shows up in the records compared below, although one
  // listener takes every attribute.
  ASSERT_TRUE(node->Alias(Id(99)).IsGood());

  // The number after the colon is the attribute: 3 browse name, 4 display name, 5 description, 6
  // write mask. The entries follow the order of the setters above, not the numbers.
  EXPECT_EQ((std::vector<std::string>{"Object:3"}), nameOnly->Calls());
  // Registered twice, told twice.
  EXPECT_EQ((std::vector<std::string>{"Object:3", "Object:3", "Object:6", "Object:6", "Object:4", "Object:4",
                                      "Object:5", "Object:5"}),
            everything->Calls());
}

// The answer to a removal depends on the state: BadOutOfRange with no listeners registered,
// BadNotFound when there are some but not this one, and BadNothingToDo for null in either
// direction.
TEST(Node, ListenerRemovalStatuses)
{
  IntrusivePtr_t<ObjectNode_t> node = NewObject();
  IntrusivePtr_t<AttributeListener_t> added = Make<AttributeListener_t>();
  IntrusivePtr_t<AttributeListener_t> stranger = Make<AttributeListener_t>();
  travo_test::TraceRecorder_t recorder;

  EXPECT_EQ(BadOutOfRange, node->AttributeChangedListenerRemove(added).Value());  // no list at all
  EXPECT_EQ(BadNothingToDo, node->AttributeChangedListenerAdd(IntrusivePtr_t<INodeAttributeChangedListener_t>()).Value());
  EXPECT_EQ(BadNothingToDo,
            node->AttributeChangedListenerRemove(IntrusivePtr_t<INodeAttributeChangedListener_t>()).Value());
  ASSERT_TRUE(node->AttributeChangedListenerAdd(added).IsGood());
  EXPECT_EQ(BadNotFound, node->AttributeChangedListenerRemove(stranger).Value());
  EXPECT_TRUE(node->AttributeChangedListenerRemove(added).IsGood());
  EXPECT_EQ(BadOutOfRange, node->AttributeChangedListenerRemove(added).Value());  // the list went with the last

  ASSERT_TRUE(node->WriteMask(WriteMask_t(1)).IsGood());
  EXPECT_TRUE(added->Calls().empty());
}

// Taking out the first of two listeners must not cost the second its notification, nor leave the
// first one reachable.
TEST(Node, RemovedListenerIsToldNoMore)
{
  IntrusivePtr_t<ObjectNode_t> node = NewObject();
  IntrusivePtr_t<AttributeListener_t> first = Make<AttributeListener_t>();
  IntrusivePtr_t<AttributeListener_t> second = Make<AttributeListener_t>();
  ASSERT_TRUE(node->AttributeChangedListenerAdd(first).IsGood());
  ASSERT_TRUE(node->AttributeChangedListenerAdd(second).IsGood());
  ASSERT_TRUE(node->AttributeChangedListenerRemove(first).IsGood());
  ASSERT_TRUE(node->WriteMask(WriteMask_t(1)).IsGood());
  EXPECT_TRUE(first->Calls().empty());
  EXPECT_EQ((std::vector<std::string>{"Object:6"}), second->Calls());
}

TEST(Node, ReadHookRunsBeforeGettersOfInterest)
{
  IntrusivePtr_t<ObjectNode_t> node = NewObject();
  // Set before the hook is installed, so that the read below succeeds and the hook's record starts
  // with that read.
  ASSERT_TRUE(node->DisplayName(Texts({{"en", "Pump"}})).IsGood());
  IntrusivePtr_t<AttributeListener_t> hook =
      AttributeListenerFor((1u << kAttributeDisplayName) | (1u << kAttributeNodeId));
  ASSERT_TRUE(node->SetAttributeAboutToBeReadListener(hook).IsGood());

  ArrayUA_t<String_t> noLocales;
  Status_t status;
  // The four getters run for their effect on the hook. The display name and the NodeId are in its
  // mask and give 4 and 1; the write mask and the description are not and leave no entry.
  node->DisplayName(noLocales, status);
  node->WriteMask();
  node->NodeId();
  node->Description(noLocales, status);
  EXPECT_EQ((std::vector<std::string>{"Object:4", "Object:1"}), hook->Calls());

  // A null hook is accepted here and switches the hook off, unlike the listener lists, which
  // refuse null. The read that follows leaves the count at 2.
  ASSERT_TRUE(node->SetAttributeAboutToBeReadListener(IntrusivePtr_t<INodeAttributeAboutToBeReadListener_t>()).IsGood());
  node->NodeId();
  EXPECT_EQ(2u, hook->Calls().size());
}

TEST(Node, DisplayNameFollowsThePreferredLocales)
{
  IntrusivePtr_t<ObjectNode_t> node = NewObject();
  ASSERT_TRUE(node->DisplayName(Texts({{"en", "Pump"}, {"de", "Pumpe"}})).IsGood());
  struct Case {
    std::vector<std::string> locales;
    const char* expected;
  };
  // Locales are tried in the caller's order: with "fr" then "en", the missing French text is
  // passed over and "Pump" is found. With no locale, or none that matches, the answer is again
  // "Pump", the first text given.
  const Case kCases[] = {{{"de"}, "Pumpe"}, {{"fr", "en"}, "Pump"}, {{}, "Pump"}, {{"fr"}, "Pump"}};
  for (const Case& c : kCases) {
    Status_t status;
    IntrusivePtr_t<const LocalizedText_t> text = node->DisplayName(*Locales(c.locales), status);
    ASSERT_TRUE(text.is_set());
    EXPECT_TRUE(status.IsGood());
    EXPECT_EQ(c.expected, TextOf(text->Text()));
  }
  travo_test::TraceRecorder_t recorder;
  EXPECT_EQ(BadUnexpectedError, node->DisplayName(IntrusivePtr_t<ILocalizableText_t>()).Value());
  EXPECT_EQ(BadUnexpectedError, node->Description(IntrusivePtr_t<ILocalizableText_t>()).Value());
}

// The result is the bitwise AND of both masks: 0x60 and 0x20 share 0x20, 0x01 and 0x21 share 0x01.
// When the permissions cannot answer it is 0, although the masks in that case would share 0x20.
TEST(Node, UserWriteMaskIsTheUsersMaskWithinTheNodesAndFailsClosed)
{
  struct Case {
    const char* name;
    Status_t permissionsStatus;
    uint32_t userMask;
    uint32_t nodeMask;
    uint32_t expected;
  };
  const Case kCases[] = {
      {"both masks", Good, 0x60, 0x20, 0x20},
      {"user has less", Good, 0x01, 0x21, 0x01},
      {"user has nothing", Good, 0, 0xFF, 0},
      {"permissions fail", BadInternalError, 0xFF, 0x20, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    IntrusivePtr_t<ObjectNode_t> node = NewObject();
    ASSERT_TRUE(node->WriteMask(WriteMask_t(c.nodeMask)).IsGood());
    Permissions_t permissions;
    permissions.getStatus = c.permissionsStatus;
    permissions.writeMask = c.userMask;
    EXPECT_EQ(c.expected, node->UserWriteMask(permissions).Value());
    // The permissions are asked once per call, also when they answer with an error, so a failure
    // is not retried.
    EXPECT_EQ(1, permissions.queries.load());
  }
}

TEST(Node, UserWriteMaskChangeGoesToThePermissionsAndIsToldOnlyWhenTaken)
{
  IntrusivePtr_t<ObjectNode_t> node = NewObject();
  IntrusivePtr_t<AttributeListener_t> listener = Make<AttributeListener_t>();
  ASSERT_TRUE(node->AttributeChangedListenerAdd(listener).IsGood());
  Permissions_t permissions;
  // The user's mask belongs to the permissions object: the change is passed there, and the node's
  // own write mask is still 0 at the end.
  EXPECT_TRUE(node->UserWriteMask(WriteMask_t(1), permissions).IsGood());
  permissions.setStatus = BadNotWritable;
  EXPECT_EQ(BadNotWritable, node->UserWriteMask(WriteMask_t(1), permissions).Value());
  // Both attempts reached the permissions, but the listener holds one entry, for the attempt that
  // was accepted. The refusal goes back to the caller with the status the permissions gave.
  EXPECT_EQ(2, permissions.changes.load());
  EXPECT_EQ((std::vector<std::string>{"Object:7"}), listener->Calls());
  EXPECT_EQ(0u, node->WriteMask().Value());
}

TEST(Node, VisibilityIsThePermissionsAnswerAndFailsClosed)
{
  IntrusivePtr_t<ObjectNode_t> node = NewObject();
  Permissions_t permissions;
  EXPECT_TRUE(node->UserVisibility(permissions));
  EXPECT_TRUE(node->IsVisibleToUser(permissions));
  permissions.visible = false;
  EXPECT_FALSE(node->UserVisibility(permissions));
  // Visible is set back to true so that the failing status alone must account for the next answer,
  // which is false.
  permissions.visible = true;
  permissions.getStatus = BadInternalError;
  EXPECT_FALSE(node->UserVisibility(permissions));
}

// Without an alias the hash comes from the NodeId; with one it comes from the alias. Matching
// accepts either key, and a table that files nodes by this hash has to file them anew when the
// alias changes.
TEST(Node, AliasDecidesTheHashKeyAndBothKeysMatch)
{
  IntrusivePtr_t<ObjectNode_t> node = NewObject(10);
  uint32_t hash = 0;
  ASSERT_TRUE(node->HashKey(hash).IsGood());
  EXPECT_EQ(Id(10)->Hash(), hash);

  ASSERT_TRUE(node->Alias(TextId("pump")).IsGood());
  ASSERT_TRUE(node->HashKey(hash).IsGood());
  EXPECT_EQ(TextId("pump")->Hash(), hash);

  struct Case {
    IntrusivePtr_t<const NodeId_t> key;
    bool matches;
  };
  // The last key has the right number in another namespace and must not match.
  const Case kCases[] = {{Id(10), true}, {TextId("pump"), true}, {Id(11), false}, {Id(10, 2), false}};
  for (const Case& c : kCases) {
    // Starts as the opposite of the expected answer, so a call that succeeds without writing its
    // result is noticed.
    bool matches = !c.matches;
    ASSERT_TRUE(node->MatchesKey(*c.key, matches).IsGood());
    EXPECT_EQ(c.matches, matches);
  }
}

TEST(Node, ServerSideFlagsAndHandleRoundTrip)
{
  IntrusivePtr_t<ObjectNode_t> node = NewObject();
  // The node takes any reference-counted object as a handle and returns the same pointer; a
  // qualified name merely serves as one here. Setting null clears it.
  IntrusivePtr_t<IRefCount_t> handle = Make<QualifiedName_t>();
  ASSERT_TRUE(node->Hide(false).IsGood());
  ASSERT_TRUE(node->RequiresSecureTransportLayer(true).IsGood());
  ASSERT_TRUE(node->ApplicationContextHandle(handle).IsGood());
  EXPECT_FALSE(node->Hide());
  EXPECT_TRUE(node->RequiresSecureTransportLayer());
  EXPECT_EQ(handle.get(), node->ApplicationContextHandle().get());
  ASSERT_TRUE(node->ApplicationContextHandle(IntrusivePtr_t<IRefCount_t>()).IsGood());
  EXPECT_FALSE(node->ApplicationContextHandle().is_set());
}

// A class with several bases can have a different address for each of them, so the expected
// pointers are made with static_cast instead of comparing raw addresses. A cast to a class the
// node does not have gives null.
TEST(Node, CastsReachTheClassItsInterfaceAndTheBases)
{
  IntrusivePtr_t<ObjectNode_t> node = NewObject();
  INode_t* asNode = node.get();
  EXPECT_EQ(node.get(), RuntimeCast<ObjectNode_t*>(asNode));
  EXPECT_EQ(static_cast<IObjectNode_t*>(node.get()), RuntimeCast<IObjectNode_t*>(asNode));
  EXPECT_EQ(static_cast<Node_t*>(node.get()), RuntimeCast<Node_t*>(asNode));
  EXPECT_EQ(static_cast<NodeBase_t*>(node.get()), RuntimeCast<NodeBase_t*>(asNode));
  EXPECT_EQ(asNode, RuntimeCast<INode_t*>(asNode));
  EXPECT_EQ(nullptr, RuntimeCast<IVariableNode_t*>(asNode));
  EXPECT_EQ(nullptr, RuntimeCast<VariableNode_t*>(asNode));
  const INode_t* constNode = asNode;
  EXPECT_EQ(static_cast<const IObjectNode_t*>(node.get()), RuntimeCast<const IObjectNode_t*>(constNode));
}

// Marking a node as removed also empties its reference list, which releases what those references
// held. The node object itself stays usable: it can still be asked for its flag and for an
// iterator, now an empty one.
TEST(Node, MarkRemovedDropsTheReferencesAndFlagsTheNode)
{
  IntrusivePtr_t<ObjectNode_t> node = NewObject();
  Status_t status;
  node->ReferencesAddReference(Id(47, 0), Id(11), false, status);
  ASSERT_TRUE(status.IsGood());
  ASSERT_TRUE(node->MarkRemoved().IsGood());
  EXPECT_TRUE(node->IsRemoved());
  IntrusivePtr_t<const IIterator_t<IReference_t>> references = node->ReferencesIterator(status);
  EXPECT_FALSE(references->Next().is_set());
}

}  // namespace
