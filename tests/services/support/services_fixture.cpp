/*
 * Builds the surroundings that service job tests run in, and supplies the small builders they
 * share for ids, names, values, nodes and references. SetUp wires one configuration to a manually
 * stepped pool, an address space and recording directors, then loads the reference type tree. A
 * test adds its nodes, gets a stamped request and runs a job on it. Link looks its reference type
 * up in the space, so the types must be there before two nodes can be joined. TearDown stops the
 * jobs first, then the pool, and lets the configuration go last.
 */
#include "tests/services/support/services_fixture.h"

#include "addressspace/i_reference_type_node.h"
#include "tests/helpers/data_type_tree.h"
#include "types/localizable_text_stored.h"
#include "types/localized_text.h"
#include "types/string.h"

namespace services_test {

IntrusivePtr_t<NodeIdNumeric_t> Id(uint32_t identifier, uint16_t namespaceIndex)
{
  IntrusivePtr_t<NodeIdNumeric_t> id = Make<NodeIdNumeric_t>();
  id->Initialise(namespaceIndex, identifier);
  return id;
}

uint32_t NumberOf(const IntrusivePtr_t<const NodeId_t>& id)
{
  const NodeIdNumeric_t* numeric = RuntimeCast<const NodeIdNumeric_t*>(id.get());
  return numeric == nullptr ? 0 : numeric->Identifier().Value();
}

IntrusivePtr_t<DataValue_t> Int32Value(int32_t value)
{
  IntrusivePtr_t<DataValue_t> dataValue = Make<DataValue_t>();
  // The slot gets a fresh Int32_t first; the static_cast on the next line is valid only because
  // the object behind the base pointer is known to be one.
  dataValue->Value() = IntrusivePtr_t<BaseDataType_t>(new SafeRefCount_t<Int32_t>(), true);
  static_cast<Int32_t&>(*dataValue->Value()) = Int32_t(value);
  return dataValue;
}

IntrusivePtr_t<QualifiedName_t> Name(const char* name, uint16_t namespaceIndex)
{
  IntrusivePtr_t<QualifiedName_t> qualified = Make<QualifiedName_t>();
  qualified->NamespaceIndex() = namespaceIndex;
  // A null name sets only the namespace index and leaves the string as constructed.
  if (name != nullptr) {
    EXPECT_TRUE(qualified->Name().CopyFrom(name).IsGood());
  }
  return qualified;
}

void ServicesTest_t::SetUp()
{
  pool = Make<travo_test::ManualPool_t>();
  configuration = Make<ServerConfiguration_t>();
  ASSERT_TRUE(configuration->Initialise().IsGood());
  configuration->SetThreadPool(IntrusivePtr_t<IThreadPool_t>(pool));
  space = Make<AddressSpace_t>();
  ASSERT_TRUE(space->Initialise(211).IsGood());
  configuration->SetAddressSpace(IntrusivePtr_t<IAddressSpace_t>(space));
  permissions = Make<TestPermissions_t>();
  session = Make<Recorder_t>();
  director = Make<Recorder_t>();
  // One recorder stands in for all three directors, so a count of finished jobs covers the three
  // services together.
  configuration->SetAttributeServiceDirector(IntrusivePtr_t<IActiveObject_t>(director));
  configuration->SetViewServiceDirector(IntrusivePtr_t<IActiveObject_t>(director));
  configuration->SetMethodServiceDirector(IntrusivePtr_t<IActiveObject_t>(director));

  // References > HierarchicalReferences > HasChild > Aggregates > HasProperty,
  // HasComponent; HasChild > HasSubtype; References > NonHierarchicalReferences >
  // HasTypeDefinition, HasModellingRule; Organizes under HierarchicalReferences.
  const uint32_t kTypes[] = {31, 33, 34, 44, 46, 47, 45, 32, 40, 37, 35};
  Status_t status;
  // All types are created before the first link: the loop below finds both ends by id and Link
  // finds type 45, wherever they stand in this list.
  for (uint32_t id : kTypes) {
    IntrusivePtr_t<IReferenceTypeNode_t> type = space->CreateReferenceTypeNode(Id(id, 0), status);
    ASSERT_TRUE(type.is_set());
    type->Hide(false);
  }
  // Pairs are subtype, then supertype. The loop passes the supertype as the source, so {33, 31}
  // puts a forward 45 reference at 31 and the inverse one at 33.
  const uint32_t kSubtypes[][2] = {{33, 31}, {34, 33}, {44, 34}, {46, 44}, {47, 44},
                                   {45, 34}, {32, 31}, {40, 32}, {37, 32}, {35, 33}};
  for (const auto& pair : kSubtypes) {
    Link(space->FindNode(*Id(pair[1], 0), status), 45, space->FindNode(*Id(pair[0], 0), status));
  }
  helpers_test::AddDataTypeTree(*space);
}

void ServicesTest_t::TearDown()
{
  // Jobs left waiting keep themselves alive; the configuration and the actors hold each
  // other until the configuration lets go.
  for (IntrusivePtr_t<IActiveObject_t>& job : jobs) job->Terminate();
  // The jobs are terminated through this list, so it can be emptied only afterwards.
  jobs.clear();
  pool->Terminate();
  configuration->ReleaseAllReferences();
}

// An ASSERT that fails here leaves this helper only; the caller goes on, with the test already
// marked as failed.
void ServicesTest_t::Named(INode_t& node, const char* name)
{
  ASSERT_TRUE(node.BrowseName(IntrusivePtr_t<const QualifiedName_t>(Name(name))).IsGood());
  IntrusivePtr_t<LocalizableTextStored_t> text = Make<LocalizableTextStored_t>();
  IntrusivePtr_t<LocalizedText_t> english = Make<LocalizedText_t>();
  ASSERT_TRUE(english->Text().CopyFrom(name).IsGood());
  ASSERT_TRUE(text->AddText(english).IsGood());
  ASSERT_TRUE(node.DisplayName(text).IsGood());
}

IntrusivePtr_t<IObjectNode_t> ServicesTest_t::Object(uint32_t id, const char* name)
{
  Status_t status;
  IntrusivePtr_t<IObjectNode_t> node = space->CreateObjectNode(Id(id), status);
  // EXPECT rather than ASSERT, because ASSERT needs a function that returns void.
  EXPECT_TRUE(node.is_set());
  node->Hide(false);
  Named(*node, name);
  return node;
}

IntrusivePtr_t<IVariableNode_t> ServicesTest_t::Variable(uint32_t id, const char* name,
                                                         IntrusivePtr_t<DataValue_t> value)
{
  Status_t status;
  IntrusivePtr_t<IVariableNode_t> node = space->CreateVariableNode(Id(id), status);
  EXPECT_TRUE(node.is_set());
  node->Hide(false);
  Named(*node, name);
  // A null pointer gives a node without a value, as tests want for variables whose values go to a
  // reader/writer.
  if (value.is_set()) {
    EXPECT_TRUE(node->Value(IntrusivePtr_t<const DataValue_t>(value)).IsGood());
  }
  return node;
}

IntrusivePtr_t<IMethodNode_t> ServicesTest_t::Method(uint32_t id, const char* name)
{
  Status_t status;
  IntrusivePtr_t<IMethodNode_t> node = space->CreateMethodNode(Id(id), status);
  EXPECT_TRUE(node.is_set());
  node->Hide(false);
  Named(*node, name);
  return node;
}

IntrusivePtr_t<IViewNode_t> ServicesTest_t::View(uint32_t id, const char* name)
{
  Status_t status;
  IntrusivePtr_t<IViewNode_t> node = space->CreateViewNode(Id(id), status);
  EXPECT_TRUE(node.is_set());
  node->Hide(false);
  Named(*node, name);
  return node;
}

void ServicesTest_t::Link(const IntrusivePtr_t<INode_t>& source, uint32_t type, const IntrusivePtr_t<INode_t>& target)
{
  Status_t status;
  IntrusivePtr_t<IReferenceTypeNode_t> typeNode = space->FindReferenceTypeNode(*Id(type, 0), status);
  ASSERT_TRUE(typeNode.is_set());
  // Each end keeps its own entry, so both calls are needed for a path to be followed either way.
  // False marks the forward entry, true the inverse one.
  source->ReferencesAddReference(typeNode, target, false, status);
  ASSERT_TRUE(status.IsGood());
  target->ReferencesAddReference(typeNode, source, true, status);
  ASSERT_TRUE(status.IsGood());
}

IntrusivePtr_t<IReference_t> ServicesTest_t::LinkTo(const IntrusivePtr_t<INode_t>& source, uint32_t type,
                                                    uint32_t target)
{
  Status_t status;
  // Only the source gets an entry. The type id is in namespace 0 and the target id in namespace 1,
  // the default of Id; the target is not looked up here.
  IntrusivePtr_t<IReference_t> reference = source->ReferencesAddReference(
      IntrusivePtr_t<const NodeId_t>(Id(type, 0)), IntrusivePtr_t<const NodeId_t>(Id(target)), false, status);
  EXPECT_TRUE(status.IsGood());
  return reference;
}

void ServicesTest_t::Stamp(RequestMessage_t& request)
{
  // Tests compare these numbers with what comes out: 77 as request id, 900 as session id, 4242 as
  // request handle, 1500 as the timeout hint a reader/writer is given. Change them in both places.
  request.GetRequestId() = 77;
  request.GetSessionId() = IntrusivePtr_t<const NodeId_t>(Id(900));
  request.GetSecurityPolicy() = 1;
  request.GetSecurityMode() = 1;
  // The request refers to the fixture's own permissions object, so what a test sets on it before
  // the run decides what the job lets the user do.
  request.GetUserPermissions() = IntrusivePtr_t<IRefCount_t>(permissions.get());
  request.GetRequestHeader().AuthenticationToken() = Id(901);
  request.GetRequestHeader().RequestHandle() = UInt32_t(4242);
  request.GetRequestHeader().TimeoutHint() = UInt32_t(1500);
}

}  // namespace services_test
