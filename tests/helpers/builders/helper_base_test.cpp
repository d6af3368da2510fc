// The builder base: properties and their NodeIds, node creation, values, the type check
// and removal with the builder.
#include <gtest/gtest.h>

#include <string>

#include <algorithm>

#include "addressspace/i_reference.h"
#include "helpers/address_space_utilities.h"
#include "helpers/helper_base.h"
#include "platform/clock.h"
#include "tests/helpers/builders/builders_fixture.h"
#include "tests/platform/support/refusing_new.h"
#include "tests/support/trace_recorder.h"
#include "types/access_level.h"
#include "types/date_time.h"
#include "types/engineering_unit_structures.h"
#include "types/node_id_numeric.h"
#include "types/numbers.h"
#include "types/qualified_name.h"
#include "types/status_code.h"

namespace builders_test {
namespace {

// The base on its own, as every builder uses it.
class Probe_t : public HelperBase_t {
public:
  // Both pointers may be empty: the tests build a probe without an address space this way to reach
  // the refusals of the base.
  static IntrusivePtr_t<Probe_t> Over(const IntrusivePtr_t<INode_t>& node, const IntrusivePtr_t<IAddressSpace_t>& space)
  {
    IntrusivePtr_t<Probe_t> probe = Make<Probe_t>();
    probe->Initialise(node, space);
    return probe;
  }
};

class HelperBaseTest_t : public BuildersTest_t {
protected:
  // Makes a new object node for each call, so every parent NodeId may be used only once per
  // address space. The node outlives the probe unless its removal is asked for.
  IntrusivePtr_t<Probe_t> ProbeOver(const IntrusivePtr_t<NodeId_t>& parentId)
  {
    IntrusivePtr_t<IObjectNode_t> parent = Object(parentId, 58, "Pump");
    return Probe_t::Over(IntrusivePtr_t<INode_t>(parent), space);
  }
};

// Writes each byte as two lower-case digits, high half first, to match the opaque identifiers
// printed by IdText: "/n" becomes "2f6e".
std::string HexOf(const std::string& text)
{
  static const char kDigits[] = "0123456789abcdef";
  std::string hex;
  // The bytes are taken as unsigned, since a negative char from 0x80 upwards would index before
  // the digit table.
  for (unsigned char c : text) {
    hex += kDigits[c >> 4];
    hex += kDigits[c & 15];
  }
  return hex;
}

// The parent's kind decides the property's NodeId. A numeric parent uses the identifier given by
// the caller, a string or opaque parent is extended by separator and name, and a guid parent gives
// an opaque NodeId made of its 16 bytes, separator and name. An identifier given to a string or
// guid parent is refused and not ignored.
TEST_F(HelperBaseTest_t, PropertyNodeIdDerivesFromTheParentsKind)
{
  struct Case_t {
    const char* label;
    IntrusivePtr_t<NodeId_t> parent;
    uint32_t numericId;
    Status_t expected;
    std::string propertyId;
  };
  // The bytes GuidId(0x10) is expected to give, counting up from 10 to 1f. The second guid parent
  // starts at 0x40 so that the two rows do not share a NodeId.
  const std::string guidBytes = "101112131415161718191a1b1c1d1e1f";
  const Case_t kCases[] = {
      {"numeric parent with an identifier", NumericId(400, 2), 500, Good, "ns=2;i=500"},
      {"numeric parent without an identifier", NumericId(401, 2), 0, BadNotSupported, ""},
      {"string parent", StringId("Pump1", 2), 0, Good, "ns=2;s=Pump1/EURange"},
      {"string parent given an identifier", StringId("Pump2", 2), 7, BadNotSupported, ""},
      {"guid parent", GuidId(0x10, 2), 0, Good, "ns=2;b=" + guidBytes + "2f" + HexOf("EURange")},
      {"guid parent given an identifier", GuidId(0x40, 2), 9, BadNotSupported, ""},
      {"opaque parent", OpaqueId("ab", 2), 0, Good, "ns=2;b=" + HexOf("ab/EURange")},
  };
  for (const Case_t& c : kCases) {
    SCOPED_TRACE(c.label);
    IntrusivePtr_t<Probe_t> probe = ProbeOver(c.parent);
    IntrusivePtr_t<IVariableNode_t> property;
    EXPECT_EQ(HelperBase_t::CreateProperty(*probe, c.numericId, "EURange", 884, property).Value(),
              c.expected.Value());
    // A refusal must leave nothing behind: no property is handed out and the parent gets no
    // reference. The remaining checks would dereference the empty pointer, so the row ends here.
    if (c.expected.IsBad()) {
      EXPECT_FALSE(property.is_set());
      EXPECT_TRUE(TargetsOf(*probe->Node(), 46).empty());
      continue;
    }
    ASSERT_TRUE(property.is_set());
    EXPECT_EQ(IdText(property->NodeId()), c.propertyId);
    // The pointer handed out is the node registered in the address space, not a second object with
    // the same NodeId.
    EXPECT_TRUE(Find(property->NodeId()).get() == static_cast<INode_t*>(property.get()));
    // The property's standard attributes, whatever the parent's namespace.
    EXPECT_EQ(BrowseNameOf(*property), "0:EURange");
    EXPECT_EQ(DisplayNameOf(*property), "|EURange");
    EXPECT_EQ(IdText(property->DataType()), "ns=0;i=884");
    EXPECT_EQ(property->ValueRank(), -2);
    EXPECT_EQ(property->AccessLevel().Value(), 1u);
    EXPECT_FALSE(property->Hide());
    EXPECT_EQ(TargetsOf(*property, 40), std::vector<std::string>{"ns=0;i=68"});
    // One HasProperty each way, and nothing else between parent and property.
    EXPECT_EQ(TargetsOf(*probe->Node(), 46), std::vector<std::string>{c.propertyId});
    // The last argument asks for the inverse direction, so this is the way back from the property
    // to its parent.
    EXPECT_EQ(TargetsOf(*property, 46, true), std::vector<std::string>{IdText(*c.parent)});
    // The two are the type definition and the inverse reference to the parent.
    EXPECT_EQ(ReferenceCount(*property), 2u);
    // CreateProperty makes the node only. Its value comes from a separate step, as in
    // CreatePropertyAndAssignValue.
    EXPECT_FALSE(property->Value().is_set());
  }
}

// CreateProperty uses its last argument in both directions: a property already held there is kept,
// and an empty holder receives the new one.
TEST_F(HelperBaseTest_t, PropertyIsCreatedOnceAndNeedsNodeAndAddressSpace)
{
  IntrusivePtr_t<Probe_t> probe = ProbeOver(StringId("Tank"));
  IntrusivePtr_t<IVariableNode_t> property;
  ASSERT_TRUE(HelperBase_t::CreateProperty(*probe, 0, "Definition", 12, property).IsGood());
  // Remembers the first node, because property itself is passed in again and could be overwritten.
  IntrusivePtr_t<IVariableNode_t> first = property;
  // The holder names the existing property: nothing more is made.
  size_t references = ReferenceCount(*probe->Node());
  EXPECT_TRUE(HelperBase_t::CreateProperty(*probe, 0, "Definition", 12, property).IsGood());
  EXPECT_EQ(property.get(), first.get());
  EXPECT_EQ(ReferenceCount(*probe->Node()), references);
  EXPECT_TRUE(HelperBase_t::FindProperty(*space, *probe->Node(), "Definition").get() == first.get());
  // Names are compared with their case, so "definition" does not find "Definition".
  EXPECT_FALSE(HelperBase_t::FindProperty(*space, *probe->Node(), "definition").is_set());

  // Created only now, so that the count below covers just the two refused calls.
  travo_test::TraceRecorder_t recorder;
  // Never initialised, so it has neither node nor address space, while the next probe has a node
  // and lacks only the address space.
  IntrusivePtr_t<Probe_t> empty = Make<Probe_t>();
  IntrusivePtr_t<IVariableNode_t> none;
  EXPECT_EQ(HelperBase_t::CreateProperty(*empty, 0, "Definition", 12, none).Value(), BadInvalidArgument);
  IntrusivePtr_t<Probe_t> spaceless = Probe_t::Over(probe->Node(), IntrusivePtr_t<IAddressSpace_t>());
  EXPECT_EQ(HelperBase_t::CreateProperty(*spaceless, 0, "Other", 12, none).Value(), BadInvalidArgument);
  // Each refusal is reported to the trace exactly once, besides being returned as a status.
  EXPECT_EQ(recorder.CountReports(BadInvalidArgument), 2u);
  EXPECT_FALSE(none.is_set());
}

// The separator is static, so a change reaches every builder in the process and has to be undone
// before the test can end.
TEST_F(HelperBaseTest_t, SeparatorCanBeChangedForTheWholeProcess)
{
  // The derived NodeIds expected by the other tests contain '/', so the default is checked before
  // it is changed.
  ASSERT_EQ(HelperBase_t::NodeIdSeparator(), '/');
  HelperBase_t::SetNodeIdSeparator('.');
  IntrusivePtr_t<Probe_t> probe = ProbeOver(StringId("Valve"));
  IntrusivePtr_t<IVariableNode_t> property;
  // The status is kept and checked later. An ASSERT that failed here would leave the test with '.'
  // still set, and the tests after it would see wrong NodeIds.
  Status_t status = HelperBase_t::CreateProperty(*probe, 0, "EURange", 884, property);
  IntrusivePtr_t<Probe_t> opaque = ProbeOver(OpaqueId("x"));
  IntrusivePtr_t<IVariableNode_t> opaqueProperty;
  Status_t opaqueStatus = HelperBase_t::CreateProperty(*opaque, 0, "y", 884, opaqueProperty);
  // Restored before the first check that can end the test.
  HelperBase_t::SetNodeIdSeparator('/');
  ASSERT_TRUE(status.IsGood());
  ASSERT_TRUE(opaqueStatus.IsGood());
  EXPECT_EQ(IdText(property->NodeId()), "ns=1;s=Valve.EURange");
  // The separator also applies to opaque parents: "x" and "y" are joined to the bytes of "x.y".
  EXPECT_EQ(IdText(opaqueProperty->NodeId()), "ns=1;b=" + HexOf("x.y"));
}

// Pairs of lengths on both sides of each limit: a string parent takes a name of 199 bytes and
// refuses 200, an opaque parent takes 4095 and refuses 4096. The parents of a pair are equally
// long, so only the name makes the difference.
TEST_F(HelperBaseTest_t, PropertyNamesAreBoundedByTheParentsKind)
{
  struct Case_t {
    const char* label;
    IntrusivePtr_t<NodeId_t> parent;
    size_t nameLength;
    Status_t expected;
  };
  const Case_t kCases[] = {
      {"string parent, 199 bytes", StringId("S1"), 199, Good},
      {"string parent, 200 bytes", StringId("S2"), 200, BadUnexpectedError},
      {"opaque parent, 4095 bytes", OpaqueId("o1"), 4095, Good},
      {"opaque parent, 4096 bytes", OpaqueId("o2"), 4096, BadUnexpectedError},
      {"guid parent, 4096 bytes", GuidId(1), 4096, BadUnexpectedError},
  };
  for (const Case_t& c : kCases) {
    SCOPED_TRACE(c.label);
    IntrusivePtr_t<Probe_t> probe = ProbeOver(c.parent);
    std::string name(c.nameLength, 'n');
    IntrusivePtr_t<IVariableNode_t> property;
    EXPECT_EQ(HelperBase_t::CreateProperty(*probe, 0, name.c_str(), 12, property).Value(), c.expected.Value());
    // A name that is too long is refused as a whole. No property with a shortened name is handed
    // out.
    EXPECT_EQ(property.is_set(), c.expected.IsGood());
  }
}

// Calls the generators directly with input they must refuse: a numeric parent, no name, no bytes
// despite a length of 4, and a negative length.
TEST_F(HelperBaseTest_t, GeneratorsRefuseWhatTheyCannotJoin)
{
  IntrusivePtr_t<NodeId_t> result;
  EXPECT_EQ(HelperBase_t::GenerateStringNodeId(*NumericId(3), "name", result).Value(), BadInvalidArgument);
  EXPECT_EQ(HelperBase_t::GenerateStringNodeId(*StringId("p"), nullptr, result).Value(), BadInvalidArgument);
  EXPECT_EQ(HelperBase_t::GenerateOpaqueNodeId(1, nullptr, 4, "name", result).Value(), BadInvalidArgument);
  EXPECT_EQ(HelperBase_t::GenerateOpaqueNodeId(1, "ab", -1, "name", result).Value(), BadInvalidArgument);
  // One holder served all four calls, so this shows that none of them wrote to it on failure.
  EXPECT_FALSE(result.is_set());
  // No parent bytes at all still gives separator and name.
  ASSERT_TRUE(HelperBase_t::GenerateOpaqueNodeId(4, nullptr, 0, "n", result).IsGood());
  EXPECT_EQ(IdText(*result), "ns=4;b=" + HexOf("/n"));
}

// The value is copied into the object passed for it, and the stored data value gets a good status
// and a source timestamp. The test then reuses the property and tries values that do not fit.
TEST_F(HelperBaseTest_t, AssignedPropertyValueIsTheCallersCopyStampedNow)
{
  IntrusivePtr_t<Probe_t> probe = ProbeOver(StringId("Meter"));
  Range_t range(1.0, 2.0);
  IntrusivePtr_t<IVariableNode_t> property;
  // The clock is read before and after the call, and the timestamp has to lie between the two. The
  // comparisons include both ends, since the clock need not advance in between.
  int64_t before = PlatformGetSystemTime();
  // The new Range_t is the object that will be stored, and range is only copied into it. Its class
  // therefore decides which values can be assigned.
  ASSERT_TRUE(HelperBase_t::CreatePropertyAndAssignValue(*probe, 0, "EURange", 884, Make<Range_t>(), range, property)
                  .IsGood());
  int64_t after = PlatformGetSystemTime();
  // Changes the caller's range after the call. The stored High must still be 2.0, which fails if
  // the property shares the caller's object.
  range.High().Value(50.0);

  IntrusivePtr_t<const DataValue_t> stored = property->Value();
  ASSERT_TRUE(stored.is_set());
  const Range_t* value = RuntimeCast<const Range_t*>(stored->Value().get());
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value->High().Value(), 2.0);
  ASSERT_TRUE(stored->StatusCode().is_set());
  EXPECT_EQ(stored->StatusCode()->Value().Value(), 0u);
  ASSERT_TRUE(stored->SourceTimestamp().is_set());
  EXPECT_GE(stored->SourceTimestamp()->Value(), before);
  EXPECT_LE(stored->SourceTimestamp()->Value(), after);
  // Only the source timestamp is set here, and the server timestamp stays empty.
  EXPECT_FALSE(stored->ServerTimestamp().is_set());

  // Again on the found property: the same node takes the new value.
  IntrusivePtr_t<IVariableNode_t> again = HelperBase_t::FindProperty(*space, *probe->Node(), "EURange");
  ASSERT_TRUE(HelperBase_t::CreatePropertyAndAssignValue(*probe, 0, "EURange", 884, Make<Range_t>(), range, again)
                  .IsGood());
  EXPECT_EQ(again.get(), property.get());
  EXPECT_EQ(TargetsOf(*probe->Node(), 46).size(), 1u);
  // Read through the first pointer, which sees the 50.0 because the second call wrote into the
  // same node.
  EXPECT_EQ(RuntimeCast<const Range_t*>(property->Value()->Value().get())->High().Value(), 50.0);

  // A value of another class than the object made for it is refused; the old value stays.
  EXPECT_EQ(HelperBase_t::CreatePropertyAndAssignValue(*probe, 0, "EURange", 884, Make<Range_t>(), Double_t(3.0),
                                                       again)
                .Value(),
            BadTypeMismatch);
  EXPECT_EQ(RuntimeCast<const Range_t*>(property->Value()->Value().get())->High().Value(), 50.0);
  IntrusivePtr_t<IVariableNode_t> none;
  // Without an object to copy into, the call is refused and no property is handed out.
  EXPECT_EQ(HelperBase_t::CreatePropertyAndAssignValue(*probe, 0, "Other", 11, IntrusivePtr_t<BaseDataType_t>(),
                                                       Double_t(3.0), none)
                .Value(),
            BadInvalidArgument);
  EXPECT_FALSE(none.is_set());
}

// Unlike the property path above, this function stores the very object it is given. The time is
// passed in by the caller, and only a value above zero becomes a source timestamp.
TEST_F(HelperBaseTest_t, DataValueSharesTheValueAndStampsOnlyPositiveTimes)
{
  struct Case_t {
    int64_t timestamp;
    bool stamped;
  };
  // 0 and -5 must leave the timestamp unset, and 1 is the smallest value that sets it.
  const Case_t kCases[] = {{0, false}, {-5, false}, {1, true}, {132000000000000000, true}};
  uint32_t next = 700;
  for (const Case_t& c : kCases) {
    SCOPED_TRACE(c.timestamp);
    IntrusivePtr_t<IVariableNode_t> variable = Variable(NumericId(next++), 63);
    IntrusivePtr_t<BaseDataType_t> value = Make<Int32_t>();
    ASSERT_TRUE(HelperBase_t::CreateAndAssignDataValue(variable, value, DateTime_t(c.timestamp)).IsGood());
    IntrusivePtr_t<const DataValue_t> stored = variable->Value();
    ASSERT_TRUE(stored.is_set());
    // Compares addresses, not contents: a later change through the caller's pointer would also
    // change the stored value.
    EXPECT_EQ(stored->Value().get(), value.get());
    EXPECT_EQ(stored->SourceTimestamp().is_set(), c.stamped);
    if (c.stamped) {
      EXPECT_EQ(stored->SourceTimestamp()->Value(), c.timestamp);
    }
    ASSERT_TRUE(stored->StatusCode().is_set());
    EXPECT_EQ(stored->StatusCode()->Value().Value(), 0u);
  }
  // The two calls below lack the variable and the value in turn, and each must be refused and
  // reported once.
  travo_test::TraceRecorder_t recorder;
  EXPECT_EQ(HelperBase_t::CreateAndAssignDataValue(IntrusivePtr_t<IVariableNode_t>(), Make<Int32_t>(), DateTime_t(1))
                .Value(),
            BadInvalidArgument);
  IntrusivePtr_t<IVariableNode_t> variable = Variable(NumericId(720), 63);
  EXPECT_EQ(HelperBase_t::CreateAndAssignDataValue(variable, IntrusivePtr_t<BaseDataType_t>(), DateTime_t(1)).Value(),
            BadInvalidArgument);
  EXPECT_EQ(recorder.CountReports(BadInvalidArgument), 2u);
}

// When the variable has a reader/writer, the value goes there and is not stored in the node as
// well.
TEST_F(HelperBaseTest_t, DataValueGoesThroughAReaderWriterThatWritesAtOnce)
{
  IntrusivePtr_t<IVariableNode_t> variable = Variable(NumericId(730), 63);
  IntrusivePtr_t<RecordingReaderWriter_t> readerWriter = Make<RecordingReaderWriter_t>();
  ASSERT_TRUE(variable->ValueAttributeReaderWriter(readerWriter).IsGood());
  IntrusivePtr_t<BaseDataType_t> value = Make<Int32_t>();
  ASSERT_TRUE(HelperBase_t::CreateAndAssignDataValue(variable, value, DateTime_t(9)).IsGood());
  // Exactly one write: the call neither repeats it nor splits it.
  EXPECT_EQ(readerWriter->writes, 1);
  EXPECT_TRUE(readerWriter->rangeGiven);
  ASSERT_TRUE(readerWriter->written.is_set());
  EXPECT_EQ(readerWriter->written->SourceTimestamp()->Value(), 9);
  // The node's own value stays empty, so there is no second copy that could differ from what the
  // reader/writer holds.
  EXPECT_FALSE(variable->Value().is_set());
}

TEST_F(HelperBaseTest_t, DataValueThatCannotArriveIsNotReportedAsStored)
{
  // A reader/writer that only completes later takes no value from here, and the node
  // refuses a stored one beside it: the caller must hear of it.
  IntrusivePtr_t<IVariableNode_t> variable = Variable(NumericId(731), 63);
  IntrusivePtr_t<RecordingReaderWriter_t> readerWriter = Make<RecordingReaderWriter_t>();
  readerWriter->synchronous = false;
  ASSERT_TRUE(variable->ValueAttributeReaderWriter(readerWriter).IsGood());
  EXPECT_EQ(HelperBase_t::CreateAndAssignDataValue(variable, Make<Int32_t>(), DateTime_t(9)).Value(),
            BadInvalidState);
  // The reader/writer was not even tried, and the next check shows that nothing was stored in the
  // node either, so the bad status matches what happened.
  EXPECT_EQ(readerWriter->writes, 0);
  EXPECT_FALSE(variable->Value().is_set());
}

// Only the numeric identifier is compared. 63 passes in namespace 0 and in namespace 2, while the
// string "63" is a mismatch although it spells the same digits.
TEST_F(HelperBaseTest_t, TypeDefinitionMustHaveTheNumericIdentifierInAnyNamespace)
{
  Status_t status;
  // Looked up once, so that the loop can use the reference type's own NodeId for the references it
  // adds by hand.
  IntrusivePtr_t<IReferenceTypeNode_t> hasTypeDefinition = space->FindReferenceTypeNode(*NumericId(40, 0), status);
  ASSERT_TRUE(hasTypeDefinition.is_set());
  struct Case_t {
    const char* label;
    IntrusivePtr_t<NodeId_t> typeDefinition;  // empty: none
    Status_t expected;
  };
  const Case_t kCases[] = {
      {"the identifier in namespace 0", NumericId(63, 0), Good},
      {"the identifier in another namespace", NumericId(63, 2), Good},
      {"another identifier", NumericId(61, 0), BadTypeMismatch},
      {"a string type definition", StringId("63", 0), BadTypeMismatch},
      {"no type definition", IntrusivePtr_t<NodeId_t>(), BadNotFound},
  };
  uint32_t next = 740;
  for (const Case_t& c : kCases) {
    SCOPED_TRACE(c.label);
    // Type 0 makes the variable without a type definition, so it has just the one its row adds.
    // The last row adds none and must get BadNotFound, not BadTypeMismatch.
    IntrusivePtr_t<IVariableNode_t> variable = Variable(NumericId(next++), 0);
    if (c.typeDefinition.is_set()) {
      variable->ReferencesAddReference(hasTypeDefinition->NodeId(), c.typeDefinition, false, status);
      ASSERT_TRUE(status.IsGood());
    }
    EXPECT_EQ(HelperBase_t::CheckHasTypeDefinition(*variable, *space, 63).Value(), c.expected.Value());
  }
}

// A NodeId that belongs to a node is answered with the node's own object, so equal NodeIds share
// one instance. One without a node is not an error here: the caller gets a copy.
TEST_F(HelperBaseTest_t, ResolvedNodeIdIsTheNodesOwnObjectOrACopy)
{
  IntrusivePtr_t<const NodeId_t> resolved;
  ASSERT_TRUE(HelperBase_t::ResolveNodeId(*NumericId(884, 0), *space, resolved).IsGood());
  EXPECT_EQ(resolved.get(), Find(NumericId(884, 0))->NodeId().get());

  IntrusivePtr_t<NodeId_t> missing = NumericId(999, 0);
  ASSERT_TRUE(HelperBase_t::ResolveNodeId(*missing, *space, resolved).IsGood());
  // Equal in value but another object, so the answer does not depend on what the caller does with
  // its own NodeId.
  EXPECT_NE(resolved.get(), static_cast<const NodeId_t*>(missing.get()));
  EXPECT_TRUE(*resolved == *missing);
}

// Covers the three creation functions of the base and the attributes they fill in from the NodeId,
// the name and the type.
TEST_F(HelperBaseTest_t, NewNodesGetTheirStandardAttributes)
{
  Status_t status;
  IntrusivePtr_t<IVariableNode_t> variable =
      HelperBase_t::CreateVariableNode(StringId("Speed", 3), 11, space, *Text("Speed"), 63, 1, status);
  ASSERT_TRUE(status.IsGood());
  ASSERT_TRUE(variable.is_set());
  // The browse name takes the namespace of the NodeId, here 3. Properties differ: theirs is in
  // namespace 0 whatever the parent uses.
  EXPECT_EQ(BrowseNameOf(*variable), "3:Speed");
  EXPECT_EQ(DisplayNameOf(*variable), "|Speed");
  // The DataType attribute shares the DataType node's NodeId.
  EXPECT_EQ(variable->DataType().get(), Find(NumericId(11, 0))->NodeId().get());
  EXPECT_EQ(variable->ValueRank(), 1);
  EXPECT_EQ(variable->AccessLevel().Value(), 1u);
  EXPECT_EQ(TargetsOf(*variable, 40), std::vector<std::string>{"ns=0;i=63"});
  // The type definition is the only reference, so a new node hangs under no parent until the
  // caller links it.
  EXPECT_EQ(ReferenceCount(*variable), 1u);

  IntrusivePtr_t<IObjectNode_t> object =
      HelperBase_t::CreateObjectNode(NumericId(10, 2), space, *Text("Box"), 58, status);
  ASSERT_TRUE(status.IsGood());
  EXPECT_EQ(BrowseNameOf(*object), "2:Box");
  EXPECT_EQ(TargetsOf(*object, 40), std::vector<std::string>{"ns=0;i=58"});

  for (bool executable : {true, false}) {
    IntrusivePtr_t<IMethodNode_t> method =
        HelperBase_t::CreateMethodNode(NumericId(executable ? 20 : 21, 2), space, *Text("Run"), executable, status);
    ASSERT_TRUE(status.IsGood());
    EXPECT_EQ(method->Executable(), executable);
    EXPECT_EQ(BrowseNameOf(*method), "2:Run");
    // A method gets no reference at all, not even the type definition that variables and objects
    // receive.
    EXPECT_EQ(ReferenceCount(*method), 0u);
  }
}

// Every row goes through all three creation functions, which must agree on the status and return
// no node.
TEST_F(HelperBaseTest_t, NodeCreationFailuresSayWhatWentWrong)
{
  struct Case_t {
    const char* label;
    IntrusivePtr_t<NodeId_t> nodeId;
    bool withSpace;
    Status_t expected;
  };
  // Takes identifier 30 beforehand, so that the third row meets a NodeId already in use.
  ASSERT_TRUE(Object(NumericId(30), 58).is_set());
  const Case_t kCases[] = {
      {"no NodeId", IntrusivePtr_t<NodeId_t>(), true, BadInvalidArgument},
      {"no address space", NumericId(31), false, BadInvalidArgument},
      {"a NodeId that is taken", NumericId(30), true, BadUnexpectedError},
      {"a null NodeId", NumericId(0), true, BadUnexpectedError},
  };
  for (const Case_t& c : kCases) {
    SCOPED_TRACE(c.label);
    IntrusivePtr_t<IAddressSpace_t> target = c.withSpace ? space : IntrusivePtr_t<IAddressSpace_t>();
    Status_t status;
    EXPECT_FALSE(HelperBase_t::CreateObjectNode(c.nodeId, target, *Text("X"), 58, status).is_set());
    EXPECT_EQ(status.Value(), c.expected.Value());
    // Reset before each further call, so that a function which fails without setting the status is
    // noticed.
    status = Good;
    EXPECT_FALSE(HelperBase_t::CreateVariableNode(c.nodeId, 11, target, *Text("X"), 63, -1, status).is_set());
    EXPECT_EQ(status.Value(), c.expected.Value());
    status = Good;
    EXPECT_FALSE(HelperBase_t::CreateMethodNode(c.nodeId, target, *Text("X"), true, status).is_set());
    EXPECT_EQ(status.Value(), c.expected.Value());
  }
  // The node that was there is untouched.
  EXPECT_EQ(BrowseNameOf(*Find(NumericId(30))), "1:Thing");
}

// Removal has to clean up at the neighbours too: the test looks at the parent that organizes the
// child and at the type node, not just at the child.
TEST_F(HelperBaseTest_t, BuilderLeavesItsNodeUnlessAskedToRemoveIt)
{
  IntrusivePtr_t<IObjectNode_t> parent = Object(NumericId(50), 58, "Parent");
  for (bool remove : {false, true}) {
    SCOPED_TRACE(remove);
    IntrusivePtr_t<NodeId_t> childId = NumericId(remove ? 52 : 51);
    Status_t status;
    IntrusivePtr_t<IObjectNode_t> child = HelperBase_t::CreateObjectNode(childId, space, *Text("Child"), 61, status);
    ASSERT_TRUE(status.IsGood());
    // Gives the child a reference from another node, so that removal has something to take back at
    // the parent.
    ASSERT_TRUE(AddressSpaceUtilities_t::CreateReference(*space, IntrusivePtr_t<INode_t>(parent),
                                                         IntrusivePtr_t<INode_t>(child), 35)
                    .IsGood());
    IntrusivePtr_t<Probe_t> probe = Probe_t::Over(IntrusivePtr_t<INode_t>(child), space);
    probe->SetRemoveNodeOnDestruction(remove);
    // Lets go of the test's own pointer first, so that the reset of the probe, which triggers the
    // removal, is not masked by it.
    child.reset();
    probe.reset();
    EXPECT_EQ(Find(childId).is_set(), !remove);
    std::vector<std::string> organized = TargetsOf(*parent, 35);
    // The parent must lose its reference exactly when the child goes. One that stayed would point
    // to a NodeId without a node.
    EXPECT_EQ(std::find(organized.begin(), organized.end(), IdText(*childId)) != organized.end(), !remove);
    // Asks the type node for its inverse type references, the other end of the child's type
    // definition, which must disappear with the child as well.
    std::vector<std::string> typed = TargetsOf(*Find(NumericId(61, 0)), 40, true);
    EXPECT_EQ(std::find(typed.begin(), typed.end(), IdText(*childId)) != typed.end(), !remove);
  }
}

// Sets both values in turn, so a Hide that ignored its argument would fail one of the two checks.
TEST_F(HelperBaseTest_t, HideReachesTheNode)
{
  IntrusivePtr_t<IObjectNode_t> object = Object(NumericId(60), 58);
  IntrusivePtr_t<Probe_t> probe = Probe_t::Over(IntrusivePtr_t<INode_t>(object), space);
  probe->Hide(true);
  EXPECT_TRUE(object->Hide());
  probe->Hide(false);
  EXPECT_FALSE(object->Hide());
}

TEST_F(HelperBaseTest_t, RefusedAllocationsFailCleanly)
{
  // Every allocation of a property's creation refused in turn: each attempt fails with
  // a status (the sanitizer build checks that nothing leaks), until one succeeds.
  bool created = false;
  // The bound only stops the loop if no round ever succeeds, and the check after the loop then
  // fails the test.
  for (int32_t allowed = 0; allowed < 400 && !created; ++allowed) {
    SCOPED_TRACE(allowed);
    // A new parent for each round, so that whatever a failed round left behind cannot influence
    // the next one.
    IntrusivePtr_t<Probe_t> probe = ProbeOver(StringId(("Refused" + std::to_string(allowed)).c_str()));
    Range_t range(0.0, 1.0);
    IntrusivePtr_t<IVariableNode_t> property;
    // Allocated before the refusal starts, so that the allowed count applies to the call under
    // test and not to its input.
    IntrusivePtr_t<BaseDataType_t> valueObject = Make<Range_t>();
    Status_t status;
    {
      // Lives just for the one call. Checks and trace texts allocate too and must not run into the
      // refusal.
      travo_test::RefusingNew_t refusing(allowed);
      status = HelperBase_t::CreatePropertyAndAssignValue(*probe, 0, "EURange", 884, valueObject, range, property);
    }
    created = status.IsGood();
    if (created) {
      // A good status has to mean a complete result, both the property and its value, even in the
      // first round that gets through.
      ASSERT_TRUE(property.is_set());
      EXPECT_TRUE(property->Value().is_set());
    }
  }
  EXPECT_TRUE(created);
}

}  // namespace
}  // namespace builders_test
