/*
 * Gives the builder tests their shared tools: makers of NodeIds, texts and data values, functions
 * that turn nodes and references into plain strings for comparison, and a fixture holding a small
 * address space. A test makes a node through the fixture, lets a builder work on it, and then
 * looks at the result with TargetsOf, IdText or ClientRead. ClientWrite and ClientRead act on a
 * variable as a client would, while Store sets the node's value directly. Completion_t and
 * RecordingReaderWriter_t note what reaches them so that a test can check it afterwards. The
 * fixture's node makers and Find all go through space, so they work only between SetUp and
 * TearDown.
 */
#include "tests/helpers/builders/builders_fixture.h"

#include <cstdio>

#include "addressspace/i_iterator.h"
#include "addressspace/i_method_node.h"
#include "addressspace/i_object_type_node.h"
#include "addressspace/i_reference.h"
#include "addressspace/i_reference_type_node.h"
#include "addressspace/i_variable_type_node.h"
#include "helpers/address_space_utilities.h"
#include "types/access_level.h"
#include "types/byte_string.h"
#include "types/diagnostic_info.h"
#include "types/guid.h"
#include "types/node_id_guid.h"
#include "types/node_id_numeric.h"
#include "types/node_id_opaque.h"
#include "types/node_id_string.h"
#include "types/qualified_name.h"
#include "types/status_code.h"
#include "types/timestamps_to_return.h"

namespace builders_test {

// Initialise takes the namespace first, the reverse of this function's own order. NumericId(6, 0)
// becomes ns=0;i=6.
IntrusivePtr_t<NodeId_t> NumericId(uint32_t identifier, uint16_t namespaceIndex)
{
  IntrusivePtr_t<NodeIdNumeric_t> id = Make<NodeIdNumeric_t>();
  id->Initialise(namespaceIndex, identifier);
  return id;
}

// These makers return a value, so they use EXPECT: gtest's ASSERT macros need a function returning
// void. A failed copy marks the test as failed, yet the id is still returned.
IntrusivePtr_t<NodeId_t> StringId(const char* identifier, uint16_t namespaceIndex)
{
  IntrusivePtr_t<NodeIdString_t> id = Make<NodeIdString_t>();
  id->NamespaceIndex() = namespaceIndex;
  EXPECT_TRUE(id->Identifier().CopyFrom(identifier).IsGood());
  return id;
}

IntrusivePtr_t<NodeId_t> GuidId(uint8_t firstByte, uint16_t namespaceIndex)
{
  IntrusivePtr_t<NodeIdGuid_t> id = Make<NodeIdGuid_t>();
  id->NamespaceIndex() = namespaceIndex;
  uint8_t bytes[Guid_t::kSize];
  // The bytes count up from firstByte and wrap at 256, so 0xFE gives fe, ff, 00, 01 and so on.
  // Different first bytes therefore give different GUIDs.
  for (uint32_t i = 0; i < Guid_t::kSize; ++i) bytes[i] = uint8_t(firstByte + i);
  EXPECT_TRUE(id->Identifier().CopyFrom(bytes).IsGood());
  return id;
}

// The length comes from the std::string, not from a terminator, so zero bytes inside the
// identifier are kept.
IntrusivePtr_t<NodeId_t> OpaqueId(const std::string& bytes, uint16_t namespaceIndex)
{
  IntrusivePtr_t<NodeIdOpaque_t> id = Make<NodeIdOpaque_t>();
  id->NamespaceIndex() = namespaceIndex;
  EXPECT_TRUE(id->Identifier()
                  .CopyFrom(reinterpret_cast<const uint8_t*>(bytes.data()), int32_t(bytes.size()))
                  .IsGood());
  return id;
}

IntrusivePtr_t<String_t> Text(const char* text)
{
  IntrusivePtr_t<String_t> value = Make<String_t>();
  EXPECT_TRUE(value->CopyFrom(text).IsGood());
  return value;
}

IntrusivePtr_t<LocalizedText_t> Localized(const char* locale, const char* text)
{
  IntrusivePtr_t<LocalizedText_t> value = Make<LocalizedText_t>();
  // Without a locale the field stays as Make left it, which lets a test build a text that has no
  // locale set.
  if (locale != nullptr) {
    EXPECT_TRUE(value->Locale().CopyFrom(locale).IsGood());
  }
  EXPECT_TRUE(value->Text().CopyFrom(text).IsGood());
  return value;
}

std::string TextOf(const String_t& text)
{
  StringView_t view = text.View();
  // A length of zero or below gives an empty result before data is looked at, so null and empty
  // strings read the same in comparisons. The length is passed on below because nothing here
  // relies on a terminator.
  if (view.length <= 0) return std::string();
  return std::string(reinterpret_cast<const char*>(view.data), size_t(view.length));
}

std::string TextOf(const LocalizedText_t& text) { return TextOf(text.Locale()) + "|" + TextOf(text.Text()); }

namespace {
std::string Hex(const uint8_t* bytes, int32_t length)
{
  std::string text;
  // Room for two hex digits and the terminator that snprintf writes.
  char digits[3];
  // A length of zero or less skips the loop and yields an empty text.
  for (int32_t i = 0; i < length; ++i) {
    std::snprintf(digits, sizeof(digits), "%02x", bytes[i]);
    text += digits;
  }
  return text;
}
}  // namespace

// Tries the four concrete identifier types in turn by runtime cast and appends the letter of the
// one that matches. An opaque id made from the bytes "AB" in namespace 1 reads ns=1;b=4142. An id
// of some other class ends in "?", so it can't be mistaken for an expected one.
std::string IdText(const NodeId_t& nodeId)
{
  std::string text = "ns=" + std::to_string(nodeId.NamespaceIndex().Value()) + ";";
  if (const NodeIdNumeric_t* numeric = RuntimeCast<const NodeIdNumeric_t*>(&nodeId)) {
    return text + "i=" + std::to_string(numeric->Identifier().Value());
  }
  if (const NodeIdString_t* string = RuntimeCast<const NodeIdString_t*>(&nodeId)) {
    return text + "s=" + TextOf(string->Identifier());
  }
  if (const NodeIdGuid_t* guid = RuntimeCast<const NodeIdGuid_t*>(&nodeId)) {
    return text + "g=" + Hex(guid->Identifier().Value(), int32_t(Guid_t::kSize));
  }
  if (const NodeIdOpaque_t* opaque = RuntimeCast<const NodeIdOpaque_t*>(&nodeId)) {
    return text + "b=" + Hex(opaque->Identifier().Data(), opaque->Identifier().Length());
  }
  return text + "?";
}

std::string IdText(const IntrusivePtr_t<const NodeId_t>& nodeId)
{
  // An unset pointer becomes a readable text, so a missing id shows up as a failed comparison
  // instead of a null dereference.
  if (!nodeId.is_set()) return "(none)";
  return IdText(*nodeId);
}

std::string BrowseNameOf(const INode_t& node)
{
  IntrusivePtr_t<const QualifiedName_t> name = node.BrowseName();
  // A node without a name gives "(none)", which has no colon and so differs from every real
  // "ns:name" result.
  if (!name.is_set()) return "(none)";
  return std::to_string(name->NamespaceIndex().Value()) + ":" + TextOf(name->Name());
}

std::string DisplayNameOf(const INode_t& node)
{
  // The empty list asks for no particular locale. The status is not looked at, because an unset
  // name already shows as "(none)".
  ArrayUA_t<String_t> noLocales;
  Status_t status;
  IntrusivePtr_t<const LocalizedText_t> name = node.DisplayName(noLocales, status);
  if (!name.is_set()) return "(none)";
  return TextOf(*name);
}

// Walks all references of the node and keeps the targets of those that match in both type and
// direction. An empty result means that nothing matched or that the node gave no iterator.
// Subtypes don't count: asking for 44 doesn't return references of type 46.
std::vector<std::string> TargetsOf(const INode_t& node, uint32_t referenceTypeId, bool inverse)
{
  std::vector<std::string> targets;
  Status_t status;
  IntrusivePtr_t<const IIterator_t<IReference_t>> references = node.ReferencesIterator(status);
  if (!references.is_set()) return targets;
  // The wanted type is fixed to namespace 0, so only standard reference types can be asked for. It
  // is used for comparison alone and can live on the stack.
  NodeIdNumeric_t wanted(0, referenceTypeId);
  // First and Next signal the end with an unset pointer, which is the loop's only stop condition.
  for (IntrusivePtr_t<IReference_t> reference = references->First(); reference.is_set();
       reference = references->Next()) {
    IntrusivePtr_t<const NodeId_t> type = reference->ReferenceTypeId();
    // The type is tested for being set before it is dereferenced, and the ids are compared by
    // value, not by pointer.
    if (reference->IsInverse() != inverse || !type.is_set() || !(wanted == *type)) continue;
    targets.push_back(IdText(reference->TargetNodeId()));
  }
  return targets;
}

// Counts every reference the iterator yields, of whatever type and in both directions, unlike
// TargetsOf.
size_t ReferenceCount(const INode_t& node)
{
  Status_t status;
  IntrusivePtr_t<const IIterator_t<IReference_t>> references = node.ReferencesIterator(status);
  size_t count = 0;
  if (!references.is_set()) return count;
  for (IntrusivePtr_t<IReference_t> reference = references->First(); reference.is_set();
       reference = references->Next()) {
    ++count;
  }
  return count;
}

// Two argument values mean "not given": timestamp 0 and status 0xFFFFFFFF leave their fields
// alone. A status of 0 is therefore set explicitly, whereas a timestamp of 0 can't be set through
// this function.
IntrusivePtr_t<DataValue_t> DataValueOf(const BaseDataType_t& value, int64_t sourceTimestamp, uint32_t statusCode)
{
  IntrusivePtr_t<DataValue_t> dataValue = Make<DataValue_t>();
  EXPECT_TRUE(value.CopyTo(dataValue->Value()).IsGood());
  if (sourceTimestamp != 0) {
    dataValue->SourceTimestamp() = Make<DateTime_t>();
    dataValue->SourceTimestamp()->Value(sourceTimestamp);
  }
  if (statusCode != 0xFFFFFFFFu) {
    dataValue->StatusCode() = Make<StatusCode_t>();
    dataValue->StatusCode()->Value() = statusCode;
  }
  return dataValue;
}

// An empty list still gives a set pointer to an array of length zero, not an unset pointer.
// Initialise has to come first, as it sizes the array that the loop then indexes.
IntrusivePtr_t<const ArrayRef_t<IndexRange_t>> Ranges(std::initializer_list<IndexRange_t> ranges)
{
  IntrusivePtr_t<ArrayRef_t<IndexRange_t>> list = Make<ArrayRef_t<IndexRange_t>>();
  EXPECT_TRUE(list->Initialise(int32_t(ranges.size())).IsGood());
  uint32_t i = 0;
  for (const IndexRange_t& range : ranges) (*list)[i++] = range;
  return list;
}

IntrusivePtr_t<const ArrayUA_t<String_t>> Locales(std::initializer_list<const char*> localeIds)
{
  IntrusivePtr_t<ArrayUA_t<String_t>> list = Make<ArrayUA_t<String_t>>();
  EXPECT_TRUE(list->Initialise(int32_t(localeIds.size())).IsGood());
  uint32_t i = 0;
  // Each element is a separate String_t object made by Text, and the array holds pointers to them.
  for (const char* locale : localeIds) (*list)[i++] = Text(locale);
  return list;
}

Status_t ClientWrite(IVariableNode_t& variable, const IntrusivePtr_t<DataValue_t>& value,
                     std::initializer_list<IndexRange_t> ranges)
{
  // Receives diagnostics that the call may hand out; they are dropped, and tests see only the
  // status.
  IntrusivePtr_t<DiagnosticInfo_t> diagnosticInfo;
  return variable.WriteValue(Ranges(ranges), value, 7, 0, diagnosticInfo);
}

Status_t ClientRead(const IVariableNode_t& variable, IntrusivePtr_t<DataValue_t>& result, bool sourceTimestamp,
                    std::initializer_list<const char*> localeIds, std::initializer_list<IndexRange_t> ranges)
{
  // A value stored in the node takes precedence. In that case the timestamp choice, locales and
  // ranges have no effect, and the reader/writer is reached only when nothing is stored.
  IntrusivePtr_t<const DataValue_t> stored = variable.Value();
  if (stored.is_set()) {
    // The caller gets a new data value, not the node's own object.
    result = Make<DataValue_t>();
    return result->CopyFrom(*stored);
  }
  IntrusivePtr_t<DiagnosticInfo_t> diagnosticInfo;
  // Source (0) or Neither (3).
  TimestampsToReturn_t timestamps(sourceTimestamp ? 0 : 3);
  return variable.ReadValue(0, timestamps, Locales(localeIds), Ranges(ranges), 7, 0, result, diagnosticInfo);
}

Status_t Completion_t::ReadValueAttributeCompleted(const IntrusivePtr_t<DataValue_t>& value,
                                                   const IntrusivePtr_t<DiagnosticInfo_t>&)
{
  // Drops the diagnostics and forwards, so that counting and recording happen in one overload
  // only.
  return ReadValueAttributeCompleted(value);
}

// Each completion replaces the previous value, while reads keeps the total. A test can so tell one
// completion from two that carried the same value.
Status_t Completion_t::ReadValueAttributeCompleted(const IntrusivePtr_t<DataValue_t>& value)
{
  ++reads;
  read = value;
  return Good;
}

Status_t Completion_t::WriteValueAttributeCompleted(Status_t result, const IntrusivePtr_t<DiagnosticInfo_t>&)
{
  return WriteValueAttributeCompleted(result);
}

// Until this runs, written holds BadInternalError, so finding Good there shows that a completion
// did arrive.
Status_t Completion_t::WriteValueAttributeCompleted(Status_t result)
{
  ++writes;
  written = result;
  return Good;
}

Status_t RecordingReaderWriter_t::ReadValueAttributeBegin(
    const IntrusivePtr_t<IVariableNode_t>&, uint32_t, bool, const IntrusivePtr_t<const ArrayUA_t<String_t>>&,
    const IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>&, uint32_t, uint32_t,
    const IntrusivePtr_t<ICallbackNodeValueAttributeAccessCompleted_t>&)
{
  // The asynchronous entry points refuse at once and leave the callback untouched, so this class
  // never completes a call later.
  return BadNotSupported;
}

Status_t RecordingReaderWriter_t::ReadValueAttribute(const IVariableNode_t&, uint32_t, bool,
                                                     const IntrusivePtr_t<const ArrayUA_t<String_t>>&,
                                                     const IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>&, uint32_t,
                                                     uint32_t, IntrusivePtr_t<DataValue_t>& result,
                                                     IntrusivePtr_t<DiagnosticInfo_t>&)
{
  // Before the first write there is nothing to give back. Afterwards the last written value is
  // copied into a new object, whatever timestamps, locales or ranges were asked for.
  if (!written.is_set()) return BadNoData;
  result = Make<DataValue_t>();
  return result->CopyFrom(*written);
}

Status_t RecordingReaderWriter_t::WriteValueAttributeBegin(
    const IntrusivePtr_t<IVariableNode_t>&, const IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>&,
    const IntrusivePtr_t<const DataValue_t>&, uint32_t, uint32_t,
    const IntrusivePtr_t<ICallbackNodeValueAttributeAccessCompleted_t>&)
{
  return BadNotSupported;
}

// Accepts every write and keeps the whole value, without applying the range. It holds the caller's
// pointer and makes no copy, so later changes to that object show up here too.
Status_t RecordingReaderWriter_t::WriteValueAttribute(IVariableNode_t&,
                                                      const IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>& indexRange,
                                                      const IntrusivePtr_t<const DataValue_t>& value, uint32_t,
                                                      uint32_t, IntrusivePtr_t<DiagnosticInfo_t>&)
{
  ++writes;
  // Notes that a range array was passed, not that it has entries: the result of Ranges({}) counts
  // as given.
  rangeGiven = indexRange.is_set();
  written = value;
  return Good;
}

// Creates the type nodes the builders look up and links the reference types into their tree. The
// ASSERT checks end the set-up at the first failure, before an unset node is used.
void BuildersTest_t::SetUp()
{
  addressSpace = Make<AddressSpace_t>();
  ASSERT_TRUE(addressSpace->Initialise(211).IsGood());
  // Both members point to the same object: addressSpace by its concrete class, space by the
  // interface that builders take.
  space = addressSpace;
  Status_t status;
  // References > HierarchicalReferences > HasChild > Aggregates > HasProperty, HasComponent;
  // HasChild > HasSubtype; HierarchicalReferences > Organizes;
  // References > NonHierarchicalReferences > HasTypeDefinition.
  const uint32_t kReferenceTypes[][2] = {{31, 0},  {33, 31}, {34, 33}, {44, 34}, {46, 44},
                                         {47, 44}, {45, 34}, {35, 33}, {32, 31}, {40, 32}};
  for (const auto& type : kReferenceTypes) {
    IntrusivePtr_t<IReferenceTypeNode_t> node = space->CreateReferenceTypeNode(NumericId(type[0], 0), status);
    ASSERT_TRUE(status.IsGood());
    node->Hide(false);
  }
  // Linking needs a second pass. The links are themselves of type 45 (HasSubtype), which comes
  // seventh in the table, so its node and both end nodes must exist first.
  for (const auto& type : kReferenceTypes) {
    if (type[1] == 0) continue;
    ASSERT_TRUE(AddressSpaceUtilities_t::CreateReference(*space, Find(NumericId(type[1], 0)),
                                                         Find(NumericId(type[0], 0)), 45)
                    .IsGood());
  }
  // BaseObjectType, FolderType.
  for (uint32_t id : {58u, 61u}) {
    IntrusivePtr_t<IObjectTypeNode_t> node = space->CreateObjectTypeNode(NumericId(id, 0), status);
    ASSERT_TRUE(status.IsGood());
    node->Hide(false);
  }
  // BaseVariableType, BaseDataVariableType, PropertyType, DataItemType, AnalogItemType,
  // TwoStateDiscreteType, MultiStateDiscreteType, MultiStateValueDiscreteType.
  for (uint32_t id : {62u, 63u, 68u, 2365u, 2368u, 2373u, 2376u, 11238u}) {
    IntrusivePtr_t<IVariableTypeNode_t> node = space->CreateVariableTypeNode(NumericId(id, 0), status);
    ASSERT_TRUE(status.IsGood());
    node->Hide(false);
  }
  // These nodes stand alone: unlike the reference types, no HasSubtype links are made between
  // them.
  for (uint32_t id : {1u, 3u, 6u, 7u, 10u, 11u, 12u, 13u, 21u, 290u, 296u, 884u, 887u, 7594u}) {
    IntrusivePtr_t<IDataTypeNode_t> node = space->CreateDataTypeNode(NumericId(id, 0), status);
    ASSERT_TRUE(status.IsGood());
    node->Hide(false);
  }
}

void BuildersTest_t::TearDown()
{
  // Drops the fixture's two references. A builder or test that still holds the address space keeps
  // it alive beyond this point.
  space.reset();
  addressSpace.reset();
}

// The status is discarded, so a failed lookup is seen only as an unset pointer. Tests use that to
// check that a node is gone.
IntrusivePtr_t<INode_t> BuildersTest_t::Find(const NodeId_t& nodeId)
{
  Status_t status;
  return space->FindNode(nodeId, status);
}

// Stores no value, so a new variable starts without one unless the test calls Store. A
// typeDefinitionId of 0 leaves out the type definition reference.
IntrusivePtr_t<IVariableNode_t> BuildersTest_t::Variable(const IntrusivePtr_t<NodeId_t>& nodeId,
                                                         uint32_t typeDefinitionId, uint32_t dataTypeId,
                                                         const char* name)
{
  Status_t status;
  IntrusivePtr_t<IVariableNode_t> variable = space->CreateVariableNode(nodeId, status);
  EXPECT_TRUE(status.IsGood());
  // The failure has been reported by now; returning the unset pointer avoids dereferencing it
  // below.
  if (!variable.is_set()) return variable;
  variable->Hide(false);
  IntrusivePtr_t<QualifiedName_t> browseName = Make<QualifiedName_t>();
  // The browse name takes the namespace of the node's own id, so an id in namespace 1 with the
  // default name reads "1:Item".
  browseName->NamespaceIndex() = nodeId->NamespaceIndex().Value();
  EXPECT_TRUE(browseName->Name().CopyFrom(name).IsGood());
  variable->BrowseName(browseName);
  variable->DataType(NumericId(dataTypeId, 0));
  variable->AccessLevel(AccessLevel_t(3));
  if (typeDefinitionId != 0) {
    EXPECT_TRUE(AddressSpaceUtilities_t::CreateHasTypeDefintion(*space, IntrusivePtr_t<INode_t>(variable),
                                                                typeDefinitionId)
                    .IsGood());
  }
  return variable;
}

// Follows the same steps as Variable, without the data type and access level that only variables
// have.
IntrusivePtr_t<IObjectNode_t> BuildersTest_t::Object(const IntrusivePtr_t<NodeId_t>& nodeId,
                                                     uint32_t typeDefinitionId, const char* name)
{
  Status_t status;
  IntrusivePtr_t<IObjectNode_t> object = space->CreateObjectNode(nodeId, status);
  EXPECT_TRUE(status.IsGood());
  if (!object.is_set()) return object;
  object->Hide(false);
  IntrusivePtr_t<QualifiedName_t> browseName = Make<QualifiedName_t>();
  browseName->NamespaceIndex() = nodeId->NamespaceIndex().Value();
  EXPECT_TRUE(browseName->Name().CopyFrom(name).IsGood());
  object->BrowseName(browseName);
  if (typeDefinitionId != 0) {
    EXPECT_TRUE(AddressSpaceUtilities_t::CreateHasTypeDefintion(*space, IntrusivePtr_t<INode_t>(object),
                                                                typeDefinitionId)
                    .IsGood());
  }
  return object;
}

// Makes the bare node only: no name, no type definition and no call to Hide, unlike Variable and
// Object.
IntrusivePtr_t<IMethodNode_t> BuildersTest_t::MethodNodeAt(const IntrusivePtr_t<NodeId_t>& nodeId)
{
  Status_t status;
  IntrusivePtr_t<IMethodNode_t> method = space->CreateMethodNode(nodeId, status);
  EXPECT_TRUE(status.IsGood());
  return method;
}

// Sets the value on the node itself, not through WriteValue as ClientWrite does. A failing ASSERT
// leaves only this function, and the calling test runs on.
void BuildersTest_t::Store(IVariableNode_t& variable, const IntrusivePtr_t<DataValue_t>& value)
{
  ASSERT_TRUE(variable.Value(IntrusivePtr_t<const DataValue_t>(value)).IsGood());
}

}  // namespace builders_test
