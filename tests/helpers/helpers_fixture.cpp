/*
 * Builds small address spaces for tests and turns their contents into plain values that can be
 * compared and printed. SetUp creates the space and its reference types first, since the linking
 * helpers look those types up by number in namespace 0. Tests then create nodes, which are
 * unhidden and optionally named, and connect them by pointer or by NodeId. Failures are reported
 * through gtest, so a helper that returns a pointer may return an unset one after a failed
 * expectation.
 */
#include "tests/helpers/helpers_fixture.h"

#include <ostream>

#include "addressspace/i_method_node.h"
#include "addressspace/i_object_type_node.h"
#include "addressspace/i_reference_type_node.h"
#include "addressspace/i_variable_node.h"
#include "types/access_level.h"
#include "types/localizable_text_stored.h"
#include "types/localized_text.h"
#include "types/qualified_name.h"
#include "types/write_mask.h"

namespace helpers_test {

IntrusivePtr_t<const NodeId_t> Id(uint32_t identifier, uint16_t namespaceIndex)
{
  IntrusivePtr_t<NodeIdNumeric_t> id = Make<NodeIdNumeric_t>();
  id->Initialise(namespaceIndex, identifier);
  return id;
}

IntrusivePtr_t<String_t> Text(const char* text)
{
  IntrusivePtr_t<String_t> value = Make<String_t>();
  EXPECT_TRUE(value->CopyFrom(text).IsGood());
  return value;
}

std::string TextOf(const String_t& text)
{
  StringView_t view = text.View();
  // A length of zero or less gives an empty std::string, so the cast to size_t below never sees a
  // negative number.
  if (view.length <= 0) return std::string();
  return std::string(reinterpret_cast<const char*>(view.data), size_t(view.length));
}

namespace {
// An id that is not numeric gives 0, the same result as a numeric id whose value is 0.
uint32_t NumberOf(const IntrusivePtr_t<const NodeId_t>& id)
{
  const NodeIdNumeric_t* numeric = RuntimeCast<const NodeIdNumeric_t*>(id.get());
  return numeric == nullptr ? 0 : numeric->Identifier().Value();
}
}  // namespace

// The result keeps the iterator's order, so tests can compare it with an expected sequence.
std::vector<Seen_t> ReferencesOf(const INode_t& node)
{
  std::vector<Seen_t> seen;
  Status_t status;
  IntrusivePtr_t<const IIterator_t<IReference_t>> references = node.ReferencesIterator(status);
  EXPECT_TRUE(status.IsGood());
  if (!references.is_set()) return seen;
  for (IntrusivePtr_t<IReference_t> reference = references->First(); reference.is_set();
       reference = references->Next()) {
    // Going through a const reference calls the const form of TargetNode, whose result tells a
    // reference that holds its node from one that only knows the id.
    const IReference_t& constReference = *reference;
    seen.push_back(Seen_t{NumberOf(reference->ReferenceTypeId()), NumberOf(reference->TargetNodeId()),
                          reference->IsInverse(), constReference.TargetNode().is_set()});
  }
  return seen;
}

bool operator==(const Seen_t& a, const Seen_t& b)
{
  return a.type == b.type && a.target == b.target && a.inverse == b.inverse && a.holdsTarget == b.holdsTarget;
}

// gtest finds this by argument-dependent lookup when it prints a value: {47, 2, false, true}
// becomes "{type 47, target 2, forward, by pointer}".
void PrintTo(const Seen_t& seen, std::ostream* os)
{
  *os << "{type " << seen.type << ", target " << seen.target << (seen.inverse ? ", inverse" : ", forward")
      << (seen.holdsTarget ? ", by pointer}" : ", by id}");
}

Status_t AllowAll_t::GetVariableNodeUserAccessLevel(const IVariableNode_t&, AccessLevel_t& level) const
{
  // All eight bits are set, whatever the node.
  level = AccessLevel_t(0xFF);
  return Good;
}

Status_t AllowAll_t::GetNodeUserWriteMask(const INode_t&, WriteMask_t& mask) const
{
  // The member is read on each call, so a test can change the mask between two calls.
  mask = WriteMask_t(writeMask);
  return Good;
}

Status_t AllowAll_t::GetNodeUserVisibility(const INode_t&, bool& visible) const
{
  visible = true;
  return Good;
}

Status_t AllowAll_t::GetMethodNodeUserExecutable(const IMethodNode_t&, bool& value) const
{
  // The parameter is named value here because the name executable would hide the member that is
  // read. That member starts as false, so a test must set it before methods count as executable.
  value = executable;
  return Good;
}

// Reads bucketCount when it creates the table, so a derived fixture has to change that number in
// its constructor; a later change has no effect.
void SpaceTest_t::SetUp()
{
  space = Make<AddressSpace_t>();
  ASSERT_TRUE(space->Initialise(bucketCount).IsGood());
  // References > HierarchicalReferences > HasChild > Aggregates > HasProperty, HasComponent;
  // HasChild > HasSubtype; References > NonHierarchicalReferences > HasTypeDefinition.
  const uint32_t kTypes[] = {31, 33, 34, 44, 46, 47, 45, 32, 40};
  // All types must exist before the first pair is linked, because linking looks up type 45, which
  // is itself created in this loop.
  for (uint32_t id : kTypes) ReferenceType(id);
  const uint32_t kSubtypes[][2] = {{33, 31}, {34, 33}, {44, 34}, {46, 44}, {47, 44}, {45, 34}, {32, 31}, {40, 32}};
  Status_t status;
  for (const auto& pair : kSubtypes) {
    // For {33, 31}, node 31 gets a forward reference of type 45 to node 33, and node 33 an inverse
    // one back to 31.
    Subtype(space->FindNode(*Id(pair[0], 0), status), space->FindNode(*Id(pair[1], 0), status));
  }
}

void SpaceTest_t::Name(INode_t& node, const char* name, uint16_t namespaceIndex)
{
  IntrusivePtr_t<QualifiedName_t> browseName = Make<QualifiedName_t>();
  browseName->NamespaceIndex() = namespaceIndex;
  ASSERT_TRUE(browseName->Name().CopyFrom(name).IsGood());
  ASSERT_TRUE(node.BrowseName(browseName).IsGood());
}

// Takes the status by value, so callers create the node in a statement of its own first. In a
// single call expression the status could be copied before the creation has set it.
template <typename I>
static IntrusivePtr_t<I> Visible(const IntrusivePtr_t<I>& node, Status_t status)
{
  // EXPECT rather than ASSERT, since a fatal gtest assertion can only stand in a function that
  // returns void.
  EXPECT_TRUE(status.IsGood());
  if (node.is_set()) node->Hide(false);
  return node;
}

IntrusivePtr_t<IObjectNode_t> SpaceTest_t::Object(uint32_t id, const char* name, uint16_t namespaceIndex)
{
  Status_t status;
  IntrusivePtr_t<IObjectNode_t> created = space->CreateObjectNode(Id(id, namespaceIndex), status);
  IntrusivePtr_t<IObjectNode_t> node = Visible(created, status);
  // The browse name goes into namespace 1 even when the NodeId is in another one; a test that
  // needs a different name space calls Name itself.
  if (name != nullptr && node.is_set()) Name(*node, name);
  return node;
}

IntrusivePtr_t<IVariableNode_t> SpaceTest_t::Variable(uint32_t id, const char* name, uint16_t namespaceIndex)
{
  Status_t status;
  IntrusivePtr_t<IVariableNode_t> created = space->CreateVariableNode(Id(id, namespaceIndex), status);
  IntrusivePtr_t<IVariableNode_t> node = Visible(created, status);
  if (name != nullptr && node.is_set()) Name(*node, name);
  return node;
}

IntrusivePtr_t<IMethodNode_t> SpaceTest_t::Method(uint32_t id, const char* name)
{
  Status_t status;
  IntrusivePtr_t<IMethodNode_t> created = space->CreateMethodNode(Id(id), status);
  IntrusivePtr_t<IMethodNode_t> node = Visible(created, status);
  if (name != nullptr && node.is_set()) Name(*node, name);
  return node;
}

IntrusivePtr_t<IObjectTypeNode_t> SpaceTest_t::ObjectType(uint32_t id, const char* name)
{
  Status_t status;
  IntrusivePtr_t<IObjectTypeNode_t> created = space->CreateObjectTypeNode(Id(id), status);
  IntrusivePtr_t<IObjectTypeNode_t> node = Visible(created, status);
  if (name != nullptr && node.is_set()) Name(*node, name);
  return node;
}

// Uses namespace 0, where Link and its relatives look for types; the other node makers default to
// namespace 1.
IntrusivePtr_t<IReferenceTypeNode_t> SpaceTest_t::ReferenceType(uint32_t id)
{
  Status_t status;
  IntrusivePtr_t<IReferenceTypeNode_t> created = space->CreateReferenceTypeNode(Id(id, 0), status);
  return Visible(created, status);
}

// Makes the node by hand and adds it, as its class overrides the adding of references to fail. It
// can be the target of LinkOneWay or LinkById, but Link would stop at its inverse half and leave
// the forward half in place.
IntrusivePtr_t<INode_t> SpaceTest_t::Fixed(uint32_t id)
{
  IntrusivePtr_t<FixedObjectNode_t> node = Make<FixedObjectNode_t>();
  EXPECT_TRUE(node->Initialise(Id(id)).IsGood());
  EXPECT_TRUE(space->AddNode(IntrusivePtr_t<NodeBase_t>(node)).IsGood());
  return IntrusivePtr_t<INode_t>(node);
}

void SpaceTest_t::Link(const IntrusivePtr_t<INode_t>& source, uint32_t type, const IntrusivePtr_t<INode_t>& target)
{
  // A fatal failure in this call returns only from LinkOneWay; the lines below still run.
  LinkOneWay(source, type, target);
  Status_t status;
  IntrusivePtr_t<IReferenceTypeNode_t> typeNode = space->FindReferenceTypeNode(*Id(type, 0), status);
  ASSERT_TRUE(typeNode.is_set());
  target->ReferencesAddReference(typeNode, source, true, status);
  ASSERT_TRUE(status.IsGood());
}

void SpaceTest_t::LinkOneWay(const IntrusivePtr_t<INode_t>& source, uint32_t type,
                             const IntrusivePtr_t<INode_t>& target)
{
  Status_t status;
  IntrusivePtr_t<IReferenceTypeNode_t> typeNode = space->FindReferenceTypeNode(*Id(type, 0), status);
  ASSERT_TRUE(typeNode.is_set());
  source->ReferencesAddReference(typeNode, target, false, status);
  ASSERT_TRUE(status.IsGood());
}

void SpaceTest_t::LinkById(const IntrusivePtr_t<INode_t>& source, uint32_t type,
                           const IntrusivePtr_t<const NodeId_t>& target, bool inverse)
{
  Status_t status;
  // Neither id is looked up by this helper, so a test can point at a node that does not exist.
  source->ReferencesAddReference(Id(type, 0), target, inverse, status);
  ASSERT_TRUE(status.IsGood());
}

void SpaceTest_t::Subtype(const IntrusivePtr_t<INode_t>& subtype, const IntrusivePtr_t<INode_t>& supertype)
{
  // The arguments change places: the forward reference starts at the supertype.
  Link(supertype, 45, subtype);
}

}  // namespace helpers_test
