// The read-only node classes over hand-made records: defaults, fallbacks, refusals,
// casts and the reference walk.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "addressspace/byte_array_data_type_node.h"
#include "addressspace/byte_array_method_node.h"
#include "addressspace/byte_array_node.h"
#include "addressspace/byte_array_node_reference_iterator.h"
#include "addressspace/byte_array_object_node.h"
#include "addressspace/byte_array_object_type_node.h"
#include "addressspace/byte_array_reference_type_node.h"
#include "addressspace/byte_array_variable_node.h"
#include "addressspace/byte_array_variable_type_node.h"
#include "addressspace/byte_array_view_node.h"
#include "addressspace/i_iterator.h"
#include "addressspace/i_node_attribute_about_to_be_read_listener.h"
#include "addressspace/i_node_attribute_changed_listener.h"
#include "addressspace/i_node_references_changed_listener.h"
#include "addressspace/i_reference.h"
#include "tests/addressspace/byte_array/byte_array_fixtures.h"
#include "tests/support/trace_recorder.h"
#include "types/access_level.h"
#include "types/boolean.h"
#include "types/duration.h"
#include "types/event_notifier.h"
#include "types/node_class.h"
#include "types/node_id_numeric.h"
#include "types/numbers.h"
#include "types/write_mask.h"

namespace ba_test {
namespace {

// Records built slot by slot are wrapped as nodes of a chosen class and then questioned through
// the node interfaces. RecordBuilder_t lays out the bytes, RecordOf passes their address and
// length on, and NodeOver creates the node and expects Good. Because just a pointer and a size are
// handed over, the tests keep the byte vector in a local declared before the node. Stored entries,
// absent entries, refused setters, the reference walk and the runtime casts are covered in turn. A
// failed creation does not stop NodeOver, so a test that goes on to use the node should check the
// pointer.
template <typename X>
IntrusivePtr_t<X> NodeOver(const std::vector<uint8_t>& bytes)
{
  Status_t status;
  IntrusivePtr_t<X> node = X::Create(RecordOf(bytes), status);
  EXPECT_EQ(Good, status.Value());
  return node;
}

std::string DisplayText(const INode_t& node, const std::vector<std::string>& locales, Status_t& status)
{
  IntrusivePtr_t<const LocalizedText_t> text = node.DisplayName(*Locales(locales), status);
  return text.is_set() ? TextOf(text->Text()) : std::string("<none>");
}

TEST(ByteArrayNode, DisplayNameIsTheStoredTextForEveryLocaleList)
{
  std::vector<uint8_t> bytes =
      RecordBuilder_t::Common(NodeClass_t::Object, 1).Set(ByteArrayRecord_t::kDisplayNameEntry, *Text("en", "Shown")).Build();
  IntrusivePtr_t<ByteArrayObjectNode_t> node = NodeOver<ByteArrayObjectNode_t>(bytes);
  ASSERT_TRUE(node.is_set());
  // An empty list, a locale that is not stored, and a list whose second choice matches. The record
  // holds one text, so the locales cannot change the answer.
  const std::vector<std::vector<std::string>> kLocaleLists = {{}, {"de"}, {"fr", "en"}};
  for (const std::vector<std::string>& locales : kLocaleLists) {
    Status_t status;
    EXPECT_EQ("Shown", DisplayText(*node, locales, status));
    EXPECT_EQ(Good, status.Value());
  }
}

TEST(ByteArrayNode, MissingDisplayNameFallsBackOnTheBrowseName)
{
  // Two steps of falling back: without a display name the browse name is shown, and without that
  // there is no text and the status is BadNotFound.
  struct Case_t {
    const char* name;
    bool withBrowseName;
    const char* expected;
    uint32_t status;
  };
  const Case_t kCases[] = {
      {"browse name only", true, "Built", Good},
      {"neither", false, "<none>", BadNotFound},
  };
  for (const Case_t& c : kCases) {
    SCOPED_TRACE(c.name);
    RecordBuilder_t builder = RecordBuilder_t::Common(NodeClass_t::Object, 1);
    // Common has already filled this slot, so the second case has to clear it again.
    if (!c.withBrowseName) builder.Absent(ByteArrayRecord_t::kBrowseNameEntry);
    std::vector<uint8_t> bytes = builder.Build();
    IntrusivePtr_t<ByteArrayObjectNode_t> node = NodeOver<ByteArrayObjectNode_t>(bytes);
    ASSERT_TRUE(node.is_set());
    Status_t status;
    EXPECT_EQ(c.expected, DisplayText(*node, {"en"}, status));
    EXPECT_EQ(c.status, status.Value());
    // Asked again with no locales, to look at the locale of the text made from the browse name.
    IntrusivePtr_t<const LocalizedText_t> text = node->DisplayName(*Locales({}), status);
    // The case without a browse name has no text to look into.
    if (text.is_set()) {
      // Length -1 is the null string in OPC UA: a browse name carries no locale, so none is made
      // up for it.
      EXPECT_EQ(-1, text->Locale().Length());
    }
  }
}

// A missing NodeId gives an object holding the null NodeId rather than an empty pointer, so code
// that dereferences the result keeps working.
TEST(ByteArrayNode, AbsentNodeIdReadsAsTheNullNodeId)
{
  std::vector<uint8_t> bytes =
      RecordBuilder_t::Common(NodeClass_t::Object, 1).Absent(ByteArrayRecord_t::kNodeIdEntry).Build();
  IntrusivePtr_t<ByteArrayObjectNode_t> node = NodeOver<ByteArrayObjectNode_t>(bytes);
  ASSERT_TRUE(node.is_set());
  IntrusivePtr_t<const NodeId_t> nodeId = node->NodeId();
  // Stops the test here, since the next lines dereference the pointer.
  ASSERT_TRUE(nodeId.is_set());
  EXPECT_TRUE(nodeId->IsNull());
  EXPECT_EQ(0, nodeId->NamespaceIndex().Value());
}

TEST(ByteArrayNode, DescriptionIsStoredOrNotFound)
{
  std::vector<uint8_t> without = RecordBuilder_t::Common(NodeClass_t::Object, 1).Build();
  std::vector<uint8_t> with =
      RecordBuilder_t::Common(NodeClass_t::Object, 1).Set(ByteArrayRecord_t::kDescriptionEntry, *Text("en", "About")).Build();
  Status_t status;
  // Unlike the display name, a missing description has no fallback, although this record does have
  // a browse name.
  EXPECT_FALSE(NodeOver<ByteArrayObjectNode_t>(without)->Description(*Locales({"en"}), status).is_set());
  EXPECT_EQ(BadNotFound, status.Value());
  // The node is a temporary that is released when this statement ends, so the text read below has
  // to stay valid without the test holding its node.
  IntrusivePtr_t<const LocalizedText_t> text = NodeOver<ByteArrayObjectNode_t>(with)->Description(*Locales({}), status);
  ASSERT_TRUE(text.is_set());
  EXPECT_EQ("About", TextOf(text->Text()));
}

TEST(ByteArrayNode, ServerSideFlagsAreFixed)
{
  // Overrides the false that Common stores. True can then only have come from the record, which
  // sets this flag apart from the fixed answers checked after it.
  std::vector<uint8_t> bytes = RecordBuilder_t::Common(NodeClass_t::Object, 1)
                                   .Set(ByteArrayRecord_t::kRequiresSecureTransportLayerEntry, Boolean_t(true))
                                   .Build();
  IntrusivePtr_t<ByteArrayObjectNode_t> node = NodeOver<ByteArrayObjectNode_t>(bytes);
  EXPECT_TRUE(node->RequiresSecureTransportLayer());
  EXPECT_FALSE(node->Hide());
  EXPECT_FALSE(node->IsRemoved());
  EXPECT_FALSE(node->Alias().is_set());
  EXPECT_FALSE(node->ApplicationContextHandle().is_set());
  // A record has no slot for a write mask; zero tells clients that no attribute may be written.
  EXPECT_EQ(0u, node->WriteMask().Value());
}

TEST(ByteArrayNode, VisibilityIsThePermissionsAnswerAndFailsClosed)
{
  struct Case_t {
    bool visible;
    uint32_t answer;
    bool expected;
  };
  // In the third case the permissions hold visible = true but the query fails, and the node must
  // still be hidden: an answer that came with a bad status does not count.
  const Case_t kCases[] = {{true, Good, true}, {false, Good, false}, {true, BadInternalError, false}};
  std::vector<uint8_t> bytes = RecordBuilder_t::Common(NodeClass_t::Object, 1).Build();
  IntrusivePtr_t<ByteArrayObjectNode_t> node = NodeOver<ByteArrayObjectNode_t>(bytes);
  for (const Case_t& c : kCases) {
    // New permissions per case start the query count at zero. The node is shared by the cases, so
    // one query in each shows that it does not remember an earlier answer.
    Permissions_t permissions;
    permissions.visible = c.visible;
    permissions.getStatus = c.answer;
    EXPECT_EQ(c.expected, node->IsVisibleToUser(permissions));
    EXPECT_EQ(1, permissions.queries.load());
  }
}

// Three references: forward, inverse, forward with a string target.
std::vector<uint8_t> RecordWithReferences()
{
  // The last argument stores the reference count 3 and makes room for three slots per reference.
  RecordBuilder_t builder = RecordBuilder_t::Common(NodeClass_t::Object, 1, 3);
  const uint32_t kTypes[] = {47, 35, 40};
  const bool kForward[] = {true, false, true};
  for (uint32_t i = 0; i < 3; ++i) {
    // A reference owns three slots in a row: type, target and direction. For i = 2 they begin six
    // slots after the common part.
    uint32_t slot = ByteArrayRecord_t::kCommonEntryCount + 3 * i;
    builder.Set(slot, NodeIdNumeric_t(0, kTypes[i]));
    if (i == 2) {
      builder.Set(slot + 1, *TextId("Far"));
    } else {
      // Gives the targets 500 and 501 in namespace 1; the walk test looks for 500 as the first
      // target.
      builder.Set(slot + 1, NodeIdNumeric_t(1, 500 + i));
    }
    // The record stores whether the reference is forward, the opposite of what IsInverse answers.
    builder.Set(slot + 2, Boolean_t(kForward[i]));
  }
  return builder.Build();
}

// Next moves and then answers, so a new walk stands before the first reference and needs one Next
// to reach it. Current repeats the present position without moving.
TEST(ByteArrayNode, ReferenceWalkFollowsTheRecordAndKeepsDirections)
{
  std::vector<uint8_t> bytes = RecordWithReferences();
  IntrusivePtr_t<ByteArrayObjectNode_t> node = NodeOver<ByteArrayObjectNode_t>(bytes);
  Status_t status;
  IntrusivePtr_t<const IIterator_t<IReference_t>> walk = node->ReferencesIterator(status);
  ASSERT_TRUE(walk.is_set());
  const uint32_t kTypes[] = {47, 35, 40};
  // The negation of kForward in RecordWithReferences; the two arrays have to be changed together.
  const bool kInverse[] = {false, true, false};
  for (uint32_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    IntrusivePtr_t<IReference_t> reference = walk->Next();
    ASSERT_TRUE(reference.is_set());
    EXPECT_TRUE(SameValue(Id(kTypes[i], 0).get(), reference->ReferenceTypeId().get()));
    EXPECT_EQ(kInverse[i], reference->IsInverse());
  }
  EXPECT_TRUE(SameValue(TextId("Far").get(), walk->Current()->TargetNodeId().get()));
  // Past the end the walk stays on the last reference.
  EXPECT_FALSE(walk->Next().is_set());
  EXPECT_FALSE(walk->Next().is_set());
  EXPECT_TRUE(SameValue(TextId("Far").get(), walk->Current()->TargetNodeId().get()));
  // Back to before the first reference, so the next call gives the first one again and not the
  // second.
  walk->Reset();
  IntrusivePtr_t<IReference_t> first = walk->Next();
  ASSERT_TRUE(first.is_set());
  EXPECT_TRUE(SameValue(Id(500).get(), first->TargetNodeId().get()));
  IntrusivePtr_t<IReference_t> again = walk->Current();
  // The walk makes a new object for each answer. Both are held here, so the addresses can be
  // compared, and equality has to be judged by type, target and direction instead.
  EXPECT_NE(first.get(), again.get());
  EXPECT_TRUE(SameValue(first->TargetNodeId().get(), again->TargetNodeId().get()));
  EXPECT_EQ(first->IsInverse(), again->IsInverse());
  EXPECT_TRUE(SameValue(Id(500).get(), walk->First()->TargetNodeId().get()));
}

// Having no references is not an error: the iterator exists, and its three ways of asking for a
// reference answer with an empty pointer.
TEST(ByteArrayNode, NodeWithoutReferencesWalksNothing)
{
  std::vector<uint8_t> bytes = RecordBuilder_t::Common(NodeClass_t::Object, 1).Build();
  IntrusivePtr_t<ByteArrayObjectNode_t> node = NodeOver<ByteArrayObjectNode_t>(bytes);
  Status_t status;
  IntrusivePtr_t<const IIterator_t<IReference_t>> walk = node->ReferencesIterator(status);
  ASSERT_TRUE(walk.is_set());
  EXPECT_FALSE(walk->Next().is_set());
  EXPECT_FALSE(walk->First().is_set());
  EXPECT_FALSE(walk->Current().is_set());
}

TEST(ByteArrayNode, IteratorKeepsItsNodeAlive)
{
  std::vector<uint8_t> bytes = RecordWithReferences();
  // Declared outside the block but after the bytes, so it outlives the test's pointer to the node
  // while the record stays in place beneath both.
  IntrusivePtr_t<const IIterator_t<IReference_t>> walk;
  {
    IntrusivePtr_t<ByteArrayObjectNode_t> node = NodeOver<ByteArrayObjectNode_t>(bytes);
    Status_t status;
    walk = node->ReferencesIterator(status);
  }
  ASSERT_TRUE(walk.is_set());
  // Fetching a reference after the block reads the record through the node, which by now is held
  // by the iterator alone.
  EXPECT_TRUE(walk->Next().is_set());
}

// Refusals that are answers to the caller are not reported; changes are.
TEST(ByteArrayNode, ChangesAreRefusedAndTheRecordStays)
{
  std::vector<uint8_t> bytes = RecordWithReferences();
  IntrusivePtr_t<ByteArrayObjectNode_t> node = NodeOver<ByteArrayObjectNode_t>(bytes);
  Permissions_t permissions;
  // The change is a callable, so it runs inside the loop after the recorder has started, not while
  // the table is being built.
  struct Case_t {
    const char* name;
    std::function<Status_t()> change;
    bool reported;
  };
  const Case_t kCases[] = {
      {"BrowseName", [&] { return node->BrowseName(Name("Other")); }, true},
      {"DisplayName", [&] { return node->DisplayName(Texts({{"en", "Other"}})); }, true},
      {"Description", [&] { return node->Description(Texts({{"en", "Other"}})); }, true},
      {"WriteMask", [&] { return node->WriteMask(WriteMask_t(1)); }, true},
      {"UserWriteMask", [&] { return node->UserWriteMask(WriteMask_t(1), permissions); }, true},
      {"Alias", [&] { return node->Alias(Id(9)); }, true},
      {"Hide", [&] { return node->Hide(true); }, true},
      {"RequiresSecureTransportLayer", [&] { return node->RequiresSecureTransportLayer(true); }, true},
      {"ApplicationContextHandle", [&] { return node->ApplicationContextHandle(IntrusivePtr_t<IRefCount_t>()); }, true},
      {"SetAttributeAboutToBeReadListener",
       [&] { return node->SetAttributeAboutToBeReadListener(IntrusivePtr_t<INodeAttributeAboutToBeReadListener_t>()); },
       true},
      {"AttributeChangedListenerAdd",
       [&] { return node->AttributeChangedListenerAdd(IntrusivePtr_t<INodeAttributeChangedListener_t>()); }, true},
      {"AttributeChangedListenerRemove",
       [&] { return node->AttributeChangedListenerRemove(IntrusivePtr_t<INodeAttributeChangedListener_t>()); }, true},
      {"ReferencesRemoveAllReferences", [&] { return node->ReferencesRemoveAllReferences(); }, true},
      {"ReferencesRemoveReference", [&] { return node->ReferencesRemoveReference(IntrusivePtr_t<IReference_t>()); },
       true},
      {"ReferencesChangedListenerAdd",
       [&] { return node->ReferencesChangedListenerAdd(IntrusivePtr_t<INodeReferencesChangedListener_t>()); }, true},
      {"ReferencesChangedListenerRemove",
       [&] { return node->ReferencesChangedListenerRemove(IntrusivePtr_t<INodeReferencesChangedListener_t>()); },
       true},
      {"EventNotifier", [&] { return node->EventNotifier(EventNotifier_t(1)); }, true},
      {"ReferencesMutableIterator",
       [&] {
         Status_t status;
         // Calls that return an object refuse with an empty pointer and leave the reason in the
         // status, which the lambda passes on so that the loop can treat them like the setters.
         EXPECT_FALSE(node->ReferencesMutableIterator(status).is_set());
         return status;
       },
       false},
      {"ReferencesAddReference by NodeIds",
       [&] {
         Status_t status;
         EXPECT_FALSE(node->ReferencesAddReference(Id(47, 0), Id(9), false, status).is_set());
         return status;
       },
       false},
      {"ReferencesAddReference by nodes",
       [&] {
         // Both node arguments are empty, yet the expected answer is still BadNotSupported: the
         // refusal does not depend on what was passed.
         Status_t status;
         EXPECT_FALSE(node->ReferencesAddReference(IntrusivePtr_t<IReferenceTypeNode_t>(), IntrusivePtr_t<INode_t>(),
                                                   false, status)
                          .is_set());
         return status;
       },
       false},
      {"RemoveCurrent",
       [&] {
         Status_t status;
         // The node hands out a const iterator, and RemoveCurrent needs one that is not const. The
         // temporary from ReferencesIterator lives until the end of this declaration, so the
         // iterator still exists when walk takes hold of it.
         IntrusivePtr_t<IIterator_t<IReference_t>> walk(
             const_cast<IIterator_t<IReference_t>*>(node->ReferencesIterator(status).get()));
         // Moves onto the first reference, so the refusal cannot be put down to there being
         // nothing to remove.
         walk->Next();
         return walk->RemoveCurrent();
       },
       true},
  };
  for (const Case_t& c : kCases) {
    SCOPED_TRACE(c.name);
    // One recorder per case keeps the reports of earlier cases out of the count.
    travo_test::TraceRecorder_t recorder;
    EXPECT_EQ(BadNotSupported, c.change().Value());
    // Refusals passed back through a status parameter must leave no report, so zero is checked as
    // strictly as one.
    EXPECT_EQ(c.reported ? 1u : 0u, recorder.CountReports(BadNotSupported));
  }
  // From here on the stored values are read again; they differ from what the cases tried to write,
  // such as Other for the name and 1 for the event notifier.
  EXPECT_EQ("Built", TextOf(node->BrowseName()->Name()));
  EXPECT_FALSE(node->RequiresSecureTransportLayer());
  EXPECT_EQ(0, node->EventNotifier().Value());
  // A second node over the same bytes serves as the yardstick, so references lost or changed in
  // the first node would show up.
  ExpectSameReferences(*NodeOver<ByteArrayObjectNode_t>(bytes), *node);
}

TEST(ByteArrayNode, ClassAttributeSettersAreRefused)
{
  Permissions_t permissions;
  // Entry 1 is the value rank and entry 3 the access level. Stored, attempted and default values
  // all differ (1, 0 and -2 for the rank; 3, 1 and 0 for the level), so the checks at the end can
  // tell a kept value from a changed or a lost one.
  std::vector<uint8_t> variableRecord = RecordBuilder_t::Common(NodeClass_t::Variable, 8)
                                            .SetClassEntry(1, Int32_t(1))
                                            .SetClassEntry(3, AccessLevel_t(3))
                                            .Build();
  IntrusivePtr_t<ByteArrayVariableNode_t> variable = NodeOver<ByteArrayVariableNode_t>(variableRecord);
  // In a VariableType, too, entry 1 is the value rank; here it holds 2, while the case tries to
  // write 0.
  std::vector<uint8_t> typeRecord =
      RecordBuilder_t::Common(NodeClass_t::VariableType, 6).SetClassEntry(1, Int32_t(2)).Build();
  IntrusivePtr_t<ByteArrayVariableTypeNode_t> variableType = NodeOver<ByteArrayVariableTypeNode_t>(typeRecord);
  // For a ReferenceType entry 1 is the symmetric flag, stored as true because the case tries to
  // write false and false is also the default.
  std::vector<uint8_t> referenceTypeRecord =
      RecordBuilder_t::Common(NodeClass_t::ReferenceType, 3).SetClassEntry(1, Boolean_t(true)).Build();
  IntrusivePtr_t<ByteArrayReferenceTypeNode_t> referenceType =
      NodeOver<ByteArrayReferenceTypeNode_t>(referenceTypeRecord);
  // This record and the three after it leave their class entries absent. Their flags read as false
  // while the cases try to write true, so an accepted change would be seen.
  std::vector<uint8_t> methodRecord = RecordBuilder_t::Common(NodeClass_t::Method, 1).Build();
  IntrusivePtr_t<ByteArrayMethodNode_t> method = NodeOver<ByteArrayMethodNode_t>(methodRecord);
  std::vector<uint8_t> viewRecord = RecordBuilder_t::Common(NodeClass_t::View, 2).Build();
  IntrusivePtr_t<ByteArrayViewNode_t> view = NodeOver<ByteArrayViewNode_t>(viewRecord);
  std::vector<uint8_t> dataTypeRecord = RecordBuilder_t::Common(NodeClass_t::DataType, 1).Build();
  IntrusivePtr_t<ByteArrayDataTypeNode_t> dataType = NodeOver<ByteArrayDataTypeNode_t>(dataTypeRecord);
  std::vector<uint8_t> objectTypeRecord = RecordBuilder_t::Common(NodeClass_t::ObjectType, 1).Build();
  IntrusivePtr_t<ByteArrayObjectTypeNode_t> objectType = NodeOver<ByteArrayObjectTypeNode_t>(objectTypeRecord);

  struct Case_t {
    const char* name;
    std::function<Status_t()> change;
  };
  // Unlike the calls above that return an object, these setters must each leave exactly one
  // report.
  const Case_t kCases[] = {
      {"Variable DataType", [&] { return variable->DataType(Id(1, 0)); }},
      {"Variable ValueRank", [&] { return variable->ValueRank(0); }},
      {"Variable ArrayDimensions", [&] { return variable->ArrayDimensions(Dimensions({1})); }},
      {"Variable AccessLevel", [&] { return variable->AccessLevel(AccessLevel_t(1)); }},
      {"Variable UserAccessLevel", [&] { return variable->UserAccessLevel(AccessLevel_t(1), permissions); }},
      {"Variable MinimumSamplingInterval", [&] { return variable->MinimumSamplingInterval(Duration_t(1.0)); }},
      {"Variable Historizing", [&] { return variable->Historizing(true); }},
      {"Variable DisableSampling", [&] { return variable->DisableSampling(true); }},
      {"VariableType Value", [&] { return variableType->Value(StringValue("x")); }},
      {"VariableType DataType", [&] { return variableType->DataType(Id(1, 0)); }},
      {"VariableType ValueRank", [&] { return variableType->ValueRank(0); }},
      {"VariableType ArrayDimensions", [&] { return variableType->ArrayDimensions(Dimensions({1})); }},
      {"VariableType IsAbstract", [&] { return variableType->IsAbstract(true); }},
      {"ReferenceType IsAbstract", [&] { return referenceType->IsAbstract(true); }},
      {"ReferenceType Symmetric", [&] { return referenceType->Symmetric(false); }},
      {"ReferenceType InverseName", [&] { return referenceType->InverseName(Texts({{"en", "x"}})); }},
      {"Method Executable", [&] { return method->Executable(true); }},
      {"Method UserExecutable", [&] { return method->UserExecutable(true, permissions); }},
      {"View ContainsNoLoops", [&] { return view->ContainsNoLoops(true); }},
      {"View EventNotifier", [&] { return view->EventNotifier(EventNotifier_t(1)); }},
      {"DataType IsAbstract", [&] { return dataType->IsAbstract(true); }},
      {"ObjectType IsAbstract", [&] { return objectType->IsAbstract(true); }},
  };
  for (const Case_t& c : kCases) {
    SCOPED_TRACE(c.name);
    travo_test::TraceRecorder_t recorder;
    EXPECT_EQ(BadNotSupported, c.change().Value());
    EXPECT_EQ(1u, recorder.CountReports(BadNotSupported));
  }
  // The checks after the loop see the effect of the whole table at once; a setter that refused but
  // still stored its value would be caught here.
  EXPECT_EQ(1, variable->ValueRank());
  EXPECT_EQ(3, variable->AccessLevel().Value());
  EXPECT_FALSE(variable->Historizing());
  EXPECT_EQ(2, variableType->ValueRank());
  EXPECT_TRUE(referenceType->Symmetric());
  EXPECT_FALSE(method->Executable());
  EXPECT_FALSE(view->ContainsNoLoops());
  EXPECT_FALSE(dataType->IsAbstract());
  EXPECT_FALSE(objectType->IsAbstract());
}

// An absent slot is a valid state, not damage: creation succeeds and the getters supply the
// default. The class entry counts passed to Common are 8 for Variable, 6 for VariableType, 3 for
// ReferenceType, 2 for View and 1 for the others.
TEST(ByteArrayNode, AbsentClassEntriesReadAsTheirDefaults)
{
  std::vector<uint8_t> variableRecord = RecordBuilder_t::Common(NodeClass_t::Variable, 8).Build();
  IntrusivePtr_t<ByteArrayVariableNode_t> variable = NodeOver<ByteArrayVariableNode_t>(variableRecord);
  // In OPC UA -2 means that the value may be a scalar or an array of any number of dimensions.
  EXPECT_EQ(-2, variable->ValueRank());
  EXPECT_EQ(0, variable->AccessLevel().Value());
  // -1 is the OPC UA way of saying that the sampling interval is not known. It has an exact
  // floating-point form, so plain equality is enough.
  EXPECT_EQ(-1.0, variable->MinimumSamplingInterval().Value());
  EXPECT_FALSE(variable->Historizing());
  EXPECT_FALSE(variable->DisableSampling());
  // The data type follows the rule of the NodeId, a null NodeId object in place of an empty
  // pointer. Array dimensions and value, below, do come back as empty pointers.
  ASSERT_TRUE(variable->DataType().is_set());
  EXPECT_TRUE(variable->DataType()->IsNull());
  EXPECT_FALSE(variable->ArrayDimensions().is_set());
  EXPECT_FALSE(variable->Value().is_set());

  std::vector<uint8_t> typeRecord = RecordBuilder_t::Common(NodeClass_t::VariableType, 6).Build();
  IntrusivePtr_t<ByteArrayVariableTypeNode_t> variableType = NodeOver<ByteArrayVariableTypeNode_t>(typeRecord);
  EXPECT_EQ(-2, variableType->ValueRank());
  EXPECT_FALSE(variableType->IsAbstract());
  EXPECT_TRUE(variableType->DataType()->IsNull());
  EXPECT_FALSE(variableType->Value().is_set());
  EXPECT_FALSE(variableType->ArrayDimensions().is_set());

  std::vector<uint8_t> objectRecord = RecordBuilder_t::Common(NodeClass_t::Object, 1).Build();
  EXPECT_EQ(0, NodeOver<ByteArrayObjectNode_t>(objectRecord)->EventNotifier().Value());
  std::vector<uint8_t> viewRecord = RecordBuilder_t::Common(NodeClass_t::View, 2).Build();
  IntrusivePtr_t<ByteArrayViewNode_t> view = NodeOver<ByteArrayViewNode_t>(viewRecord);
  EXPECT_EQ(0, view->EventNotifier().Value());
  EXPECT_FALSE(view->ContainsNoLoops());

  std::vector<uint8_t> referenceTypeRecord = RecordBuilder_t::Common(NodeClass_t::ReferenceType, 3).Build();
  IntrusivePtr_t<ByteArrayReferenceTypeNode_t> referenceType =
      NodeOver<ByteArrayReferenceTypeNode_t>(referenceTypeRecord);
  Status_t status;
  EXPECT_FALSE(referenceType->InverseName(*Locales({"en"}), status).is_set());
  // A missing inverse name answers BadNoData, whereas a missing description answers BadNotFound;
  // callers that compare codes have to keep the two apart.
  EXPECT_EQ(BadNoData, status.Value());
  EXPECT_FALSE(referenceType->IsAbstract());
  EXPECT_FALSE(referenceType->Symmetric());

  std::vector<uint8_t> methodRecord = RecordBuilder_t::Common(NodeClass_t::Method, 1).Build();
  EXPECT_FALSE(NodeOver<ByteArrayMethodNode_t>(methodRecord)->Executable());
}

// A class's node answers its own class, whatever the record says.
TEST(ByteArrayNode, NodeClassIsTheClassNotTheRecordEntry)
{
  // The entry says Object, but the table has the eight class entries that the Variable records of
  // these tests use, so the one mismatch is the class itself.
  std::vector<uint8_t> bytes = RecordBuilder_t::Common(NodeClass_t::Object, 8).Build();
  Status_t status;
  // ReadNodeClass goes by the record entry and therefore answers Object, while the Variable node
  // made from the same bytes answers Variable.
  EXPECT_EQ(NodeClass_t::Object, ByteArrayNode_t::ReadNodeClass(RecordOf(bytes), status));
  IntrusivePtr_t<ByteArrayVariableNode_t> variable = NodeOver<ByteArrayVariableNode_t>(bytes);
  ASSERT_TRUE(variable.is_set());
  EXPECT_EQ(NodeClass_t::Variable, variable->NodeClass().Value());
}

template <typename X, typename I>
void ExpectCasts(const std::vector<uint8_t>& bytes, int32_t nodeClass)
{
  IntrusivePtr_t<X> node = NodeOver<X>(bytes);
  ASSERT_TRUE(node.is_set());
  // Converts by way of I, which gives the INode_t pointer that a holder of the interface would
  // have.
  const INode_t* asNode = static_cast<const I*>(node.get());
  EXPECT_EQ(nodeClass, asNode->NodeClass().Value());
  EXPECT_EQ(static_cast<const X*>(node.get()), RuntimeCast<const X*>(asNode));
  EXPECT_EQ(static_cast<const I*>(node.get()), RuntimeCast<const I*>(asNode));
  EXPECT_EQ(static_cast<const ByteArrayNode_t*>(node.get()), RuntimeCast<const ByteArrayNode_t*>(asNode));
  EXPECT_EQ(static_cast<const NodeBase_t*>(node.get()), RuntimeCast<const NodeBase_t*>(asNode));
  // Casting to the type it already has must give back the same address.
  EXPECT_EQ(asNode, RuntimeCast<const INode_t*>(asNode));
  // A cast to a foreign interface must fail. IVariableNode_t serves for seven of the classes, but
  // a Variable does implement it and is tried against IObjectNode_t instead.
  if (nodeClass != NodeClass_t::Variable) {
    EXPECT_EQ(nullptr, RuntimeCast<const IVariableNode_t*>(asNode));
  } else {
    EXPECT_EQ(nullptr, RuntimeCast<const IObjectNode_t*>(asNode));
  }
}

TEST(ByteArrayNode, CastsReachTheClassItsInterfaceAndTheBases)
{
  // The node classes are the single bits 1 to 128, written as numbers and checked against
  // NodeClass() in ExpectCasts. The second number is the count of class entries, which has to fit
  // the class: 8 for a Variable, 1 for an Object.
  ExpectCasts<ByteArrayObjectNode_t, IObjectNode_t>(RecordBuilder_t::Common(1, 1).Build(), 1);
  ExpectCasts<ByteArrayVariableNode_t, IVariableNode_t>(RecordBuilder_t::Common(2, 8).Build(), 2);
  ExpectCasts<ByteArrayMethodNode_t, IMethodNode_t>(RecordBuilder_t::Common(4, 1).Build(), 4);
  ExpectCasts<ByteArrayObjectTypeNode_t, IObjectTypeNode_t>(RecordBuilder_t::Common(8, 1).Build(), 8);
  ExpectCasts<ByteArrayVariableTypeNode_t, IVariableTypeNode_t>(RecordBuilder_t::Common(16, 6).Build(), 16);
  ExpectCasts<ByteArrayReferenceTypeNode_t, IReferenceTypeNode_t>(RecordBuilder_t::Common(32, 3).Build(), 32);
  ExpectCasts<ByteArrayDataTypeNode_t, IDataTypeNode_t>(RecordBuilder_t::Common(64, 1).Build(), 64);
  ExpectCasts<ByteArrayViewNode_t, IViewNode_t>(RecordBuilder_t::Common(128, 2).Build(), 128);
}

}  // namespace
}  // namespace ba_test
