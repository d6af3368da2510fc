/*
 * Builds sample nodes, values and raw record bytes for tests of byte array export and import, and
 * compares imported nodes with their originals. Small factories wrap literals in reference-counted
 * objects; SampleNodes combines them into one node of each class, and ExportedContainer turns such
 * nodes into bytes. The ExpectSame functions then check an original and an imported node in three
 * parts: common attributes, references and class attributes. RecordBuilder_t takes the other
 * route, assembling a single record slot by slot so that a test can leave out or replace entries.
 * Helpers that return a value report failures with EXPECT macros, which record the failure and
 * carry on, because gtest's ASSERT macros need a void function.
 */
#include "tests/addressspace/byte_array/byte_array_fixtures.h"

#include <gtest/gtest.h>

#include <cstring>

#include "addressspace/i_data_type_node.h"
#include "addressspace/i_iterator.h"
#include "addressspace/i_method_node.h"
#include "addressspace/i_object_node.h"
#include "addressspace/i_object_type_node.h"
#include "addressspace/i_reference.h"
#include "addressspace/i_reference_type_node.h"
#include "addressspace/i_variable_node.h"
#include "addressspace/i_variable_type_node.h"
#include "addressspace/i_view_node.h"
#include "encoding/ua_binary_codec.h"
#include "types/access_level.h"
#include "types/boolean.h"
#include "types/duration.h"
#include "types/event_notifier.h"
#include "types/node_class.h"
#include "types/node_id_numeric.h"
#include "types/node_id_string.h"
#include "types/numbers.h"
#include "types/status_code.h"
#include "types/write_mask.h"

namespace ba_test {

// Takes the identifier first, whereas Initialise takes the namespace index first. Keep the swap in
// mind when changing either call, since both are integers and the compiler would accept the wrong
// order.
IntrusivePtr_t<const NodeId_t> Id(uint32_t identifier, uint16_t namespaceIndex)
{
  IntrusivePtr_t<NodeIdNumeric_t> id = Make<NodeIdNumeric_t>();
  id->Initialise(namespaceIndex, identifier);
  return id;
}

IntrusivePtr_t<const NodeId_t> TextId(const char* identifier, uint16_t namespaceIndex)
{
  IntrusivePtr_t<NodeIdString_t> id = Make<NodeIdString_t>();
  id->NamespaceIndex() = namespaceIndex;
  EXPECT_TRUE(id->Identifier().CopyFrom(identifier).IsGood());
  return id;
}

IntrusivePtr_t<const QualifiedName_t> Name(const char* name, uint16_t namespaceIndex)
{
  IntrusivePtr_t<QualifiedName_t> value = Make<QualifiedName_t>();
  value->NamespaceIndex() = namespaceIndex;
  EXPECT_TRUE(value->Name().CopyFrom(name).IsGood());
  return value;
}

// Both pointers must be non-null, because the locale is dereferenced at once and the text is
// passed on to CopyFrom.
IntrusivePtr_t<LocalizedText_t> Text(const char* locale, const char* text)
{
  IntrusivePtr_t<LocalizedText_t> value = Make<LocalizedText_t>();
  // An empty locale skips the copy, so the Locale member stays as constructed instead of being
  // assigned a zero-length string.
  if (locale[0] != '\0') {
    EXPECT_TRUE(value->Locale().CopyFrom(locale).IsGood());
  }
  EXPECT_TRUE(value->Text().CopyFrom(text).IsGood());
  return value;
}

// Adds one text per pair, in vector order, so one attribute can carry several languages. An empty
// vector gives an object to which no text was added.
IntrusivePtr_t<LocalizableTextStored_t> Texts(const std::vector<std::pair<std::string, std::string>>& localeAndText)
{
  IntrusivePtr_t<LocalizableTextStored_t> stored = Make<LocalizableTextStored_t>();
  for (const auto& entry : localeAndText) {
    EXPECT_TRUE(stored->AddText(Text(entry.first.c_str(), entry.second.c_str())).IsGood());
  }
  return stored;
}

// The array is sized before the loop because elements are assigned by index, not appended. Each
// slot gets its own String_t, so the elements do not share storage.
IntrusivePtr_t<ArrayUA_t<String_t>> Locales(const std::vector<std::string>& locales)
{
  IntrusivePtr_t<ArrayUA_t<String_t>> array = Make<ArrayUA_t<String_t>>();
  EXPECT_TRUE(array->Initialise(int32_t(locales.size())).IsGood());
  for (size_t i = 0; i < locales.size(); ++i) {
    IntrusivePtr_t<String_t> locale = Make<String_t>();
    EXPECT_TRUE(locale->CopyFrom(locales[i].c_str()).IsGood());
    (*array)[uint32_t(i)] = locale;
  }
  return array;
}

// Serves as a general UInt32 array builder as well: SampleNodes uses it both for array dimensions
// and for the array value of the variable type node.
IntrusivePtr_t<ArrayUA_t<UInt32_t>> Dimensions(const std::vector<uint32_t>& dimensions)
{
  IntrusivePtr_t<ArrayUA_t<UInt32_t>> array = Make<ArrayUA_t<UInt32_t>>();
  EXPECT_TRUE(array->Initialise(int32_t(dimensions.size())).IsGood());
  for (size_t i = 0; i < dimensions.size(); ++i) {
    IntrusivePtr_t<UInt32_t> element = Make<UInt32_t>();
    element->Value(dimensions[i]);
    (*array)[uint32_t(i)] = element;
  }
  return array;
}

IntrusivePtr_t<const DataValue_t> StringValue(const std::string& text)
{
  IntrusivePtr_t<DataValue_t> value = Make<DataValue_t>();
  IntrusivePtr_t<String_t> string = Make<String_t>();
  // The length passed is one more than the text size, so it covers the terminating null of
  // c_str(). For "seventeen", 9 characters, it is 10.
  EXPECT_TRUE(string->CopyFrom(text.c_str(), int32_t(text.size() + 1)).IsGood());
  value->Value() = string;
  return value;
}

// Copies by length, so the view needs no terminating null. A null string with length -1 and an
// empty one with length 0 both give an empty result; a caller that must tell them apart has to
// look at Length() itself.
std::string TextOf(const String_t& text)
{
  StringView_t view = text.View();
  if (view.length <= 0) return std::string();
  return std::string(reinterpret_cast<const char*>(view.data), size_t(view.length));
}

// Two null pointers count as equal and a null never equals an object, so an attribute missing on
// both sides passes while one lost on a single side fails. Otherwise the objects' own operator==
// decides.
bool SameValue(const BaseDataType_t* a, const BaseDataType_t* b)
{
  if (a == nullptr || b == nullptr) return a == b;
  return *a == *b;
}

// The getters of this class share one pattern: count the query, write the configured answer, then
// return getStatus. The answer is written even when getStatus is bad, so a test can check that a
// caller heeds the status and not just the output. The setters accept the call, change nothing and
// are not counted.
Status_t Permissions_t::GetVariableNodeUserAccessLevel(const IVariableNode_t&, AccessLevel_t& level) const
{
  ++queries;
  level = accessLevel;
  return getStatus;
}

Status_t Permissions_t::SetVariableNodeUserAccessLevel(const IVariableNode_t&, const AccessLevel_t&) const
{
  return Good;
}

Status_t Permissions_t::GetNodeUserWriteMask(const INode_t&, WriteMask_t& mask) const
{
  ++queries;
  // Grants all 32 bits regardless of configuration, so a cleared bit in a node's user write mask
  // cannot have come from this object.
  mask = WriteMask_t(0xFFFFFFFFu);
  return getStatus;
}

Status_t Permissions_t::SetNodeUserWriteMask(const INode_t&, const WriteMask_t&) const { return Good; }

Status_t Permissions_t::GetNodeUserVisibility(const INode_t&, bool& answer) const
{
  ++queries;
  answer = visible;
  return getStatus;
}

Status_t Permissions_t::SetNodeUserVisibility(const INode_t&, bool) const { return Good; }

Status_t Permissions_t::GetMethodNodeUserExecutable(const IMethodNode_t&, bool& answer) const
{
  ++queries;
  answer = executable;
  return getStatus;
}

Status_t Permissions_t::SetMethodNodeUserExecutable(const IMethodNode_t&, bool) const { return Good; }

IntrusivePtr_t<AddressSpace_t> NewAddressSpace()
{
  IntrusivePtr_t<AddressSpace_t> addressSpace = Make<AddressSpace_t>();
  EXPECT_TRUE(addressSpace->Initialise(101).IsGood());
  return addressSpace;
}

IntrusivePtr_t<StorageBuffer_t> NewBuffer(uint32_t capacity)
{
  IntrusivePtr_t<StorageBuffer_t> buffer = Make<StorageBuffer_t>();
  EXPECT_TRUE(buffer->Allocate(capacity).IsGood());
  return buffer;
}

// The capacity equals the number of bytes, so the buffer is full after the write and has no spare
// room behind the data.
IntrusivePtr_t<StorageBuffer_t> BufferWith(const std::vector<uint8_t>& bytes)
{
  IntrusivePtr_t<StorageBuffer_t> buffer = NewBuffer(uint32_t(bytes.size()));
  // An empty vector may return a null data(), so nothing is written and the write index stays
  // where Allocate left it.
  if (!bytes.empty()) {
    EXPECT_TRUE(buffer->Write(bytes.data(), uint32_t(bytes.size())).IsGood());
  }
  return buffer;
}

// Copies from index 0 up to the write index, whatever has been read in the meantime. The single
// memcpy relies on the buffer being one contiguous block.
std::vector<uint8_t> WrittenBytes(IBuffer_t& buffer)
{
  std::vector<uint8_t> bytes(buffer.WriteIndex());
  // With nothing written there is no first byte to ask an address for.
  if (bytes.empty()) return bytes;
  uint8_t* start = nullptr;
  EXPECT_TRUE(buffer.GetAddressFromIndex(0, start).IsGood());
  std::memcpy(bytes.data(), start, bytes.size());
  return bytes;
}

// Encodes into a scratch buffer of 1,048,576 bytes and returns just the part written. A value
// whose encoding does not fit makes the expectation fail.
std::vector<uint8_t> Encoded(const BaseDataType_t& value)
{
  IntrusivePtr_t<StorageBuffer_t> buffer = NewBuffer(1u << 20);
  UABinaryCodec_t codec;
  EXPECT_TRUE(value.Encode(codec, *buffer).IsGood());
  return WrittenBytes(*buffer);
}

namespace {

// Gives a node two forward references and one inverse one, with numeric and string targets, so
// that direction and both identifier kinds are exercised. The first target depends on n, for
// example 1003 for n = 3, which exposes references attached to the wrong node.
void AddSampleReferences(INode_t& node, uint32_t n)
{
  struct Reference_t {
    IntrusivePtr_t<const NodeId_t> type;
    IntrusivePtr_t<const NodeId_t> target;
    bool isInverse;
  };
  const Reference_t kReferences[] = {
      {Id(47, 0), Id(1000 + n), false},
      {Id(35, 0), TextId("Parent"), true},
      {Id(40, 0), Id(58, 0), false},
  };
  for (const Reference_t& reference : kReferences) {
    Status_t status;
    node.ReferencesAddReference(reference.type, reference.target, reference.isInverse, status);
    EXPECT_TRUE(status.IsGood());
  }
}

// Derives the attributes from n so that nodes differ from one another. For n = 3 the browse name
// is "Node3" and the display name "Display Node3"; the two must differ, or a display name rebuilt
// from the browse name could not be told from a stored one. The secure transport flag is true for
// even n and false for odd n.
void SetCommonAttributes(INode_t& node, uint32_t n)
{
  std::string name = "Node" + std::to_string(n);
  EXPECT_TRUE(node.BrowseName(Name(name.c_str())).IsGood());
  EXPECT_TRUE(node.DisplayName(Texts({{"en", "Display " + name}})).IsGood());
  EXPECT_TRUE(node.Description(Texts({{"en", "Description of " + name}})).IsGood());
  EXPECT_TRUE(node.RequiresSecureTransportLayer(n % 2 == 0).IsGood());
  AddSampleReferences(node, n);
}

}  // namespace

// Returns the nodes in creation order, one for each of the eight node classes. Boolean attributes
// are set to true where the class has them, so a flag that comes back as false shows up in
// ExpectSameClassAttributes. A new class-specific attribute should be set here and compared there,
// otherwise its loss goes unnoticed.
std::vector<IntrusivePtr_t<INode_t>> SampleNodes(AddressSpace_t& addressSpace)
{
  std::vector<IntrusivePtr_t<INode_t>> nodes;
  Status_t status;

  IntrusivePtr_t<IObjectNode_t> object = addressSpace.CreateObjectNode(Id(1), status);
  EXPECT_TRUE(object->EventNotifier(EventNotifier_t(5)).IsGood());
  nodes.push_back(object);

  IntrusivePtr_t<IVariableNode_t> variable = addressSpace.CreateVariableNode(Id(2), status);
  EXPECT_TRUE(variable->DataType(Id(12, 0)).IsGood());
  EXPECT_TRUE(variable->ValueRank(1).IsGood());
  EXPECT_TRUE(variable->ArrayDimensions(Dimensions({3})).IsGood());
  EXPECT_TRUE(variable->AccessLevel(AccessLevel_t(3)).IsGood());
  EXPECT_TRUE(variable->MinimumSamplingInterval(Duration_t(250.0)).IsGood());
  EXPECT_TRUE(variable->Historizing(true).IsGood());
  EXPECT_TRUE(variable->DisableSampling(true).IsGood());
  EXPECT_TRUE(variable->Value(StringValue("seventeen")).IsGood());
  nodes.push_back(variable);

  IntrusivePtr_t<IMethodNode_t> method = addressSpace.CreateMethodNode(Id(3), status);
  EXPECT_TRUE(method->Executable(true).IsGood());
  nodes.push_back(method);

  // This node has a string identifier while the others have numeric ones, so both forms pass
  // through the node id handling.
  IntrusivePtr_t<IObjectTypeNode_t> objectType = addressSpace.CreateObjectTypeNode(TextId("ObjectType"), status);
  EXPECT_TRUE(objectType->IsAbstract(true).IsGood());
  nodes.push_back(objectType);

  IntrusivePtr_t<IVariableTypeNode_t> variableType = addressSpace.CreateVariableTypeNode(Id(5), status);
  // The value here is an array with a status code attached, which complements the plain string
  // value of the variable node above.
  IntrusivePtr_t<DataValue_t> typeValue = Make<DataValue_t>();
  typeValue->Value() = Dimensions({7, 8, 9});
  IntrusivePtr_t<StatusCode_t> typeStatus = Make<StatusCode_t>();
  typeValue->StatusCode() = typeStatus;
  EXPECT_TRUE(variableType->Value(typeValue).IsGood());
  EXPECT_TRUE(variableType->DataType(Id(7, 0)).IsGood());
  EXPECT_TRUE(variableType->ValueRank(2).IsGood());
  EXPECT_TRUE(variableType->ArrayDimensions(Dimensions({2, 4})).IsGood());
  EXPECT_TRUE(variableType->IsAbstract(true).IsGood());
  nodes.push_back(variableType);

  IntrusivePtr_t<IReferenceTypeNode_t> referenceType = addressSpace.CreateReferenceTypeNode(Id(6), status);
  EXPECT_TRUE(referenceType->IsAbstract(true).IsGood());
  EXPECT_TRUE(referenceType->Symmetric(true).IsGood());
  EXPECT_TRUE(referenceType->InverseName(Texts({{"en", "ContainedIn"}})).IsGood());
  nodes.push_back(referenceType);

  IntrusivePtr_t<IDataTypeNode_t> dataType = addressSpace.CreateDataTypeNode(Id(7), status);
  EXPECT_TRUE(dataType->IsAbstract(true).IsGood());
  nodes.push_back(dataType);

  IntrusivePtr_t<IViewNode_t> view = addressSpace.CreateViewNode(Id(8), status);
  EXPECT_TRUE(view->ContainsNoLoops(true).IsGood());
  EXPECT_TRUE(view->EventNotifier(EventNotifier_t(1)).IsGood());
  nodes.push_back(view);

  // Common attributes are set last, in one pass over the finished list. The number passed is the
  // position plus one, so the fourth node becomes "Node4" although its identifier is a string.
  for (size_t i = 0; i < nodes.size(); ++i) {
    EXPECT_TRUE(nodes[i].is_set());
    if (nodes[i].is_set()) SetCommonAttributes(*nodes[i], uint32_t(i + 1));
  }
  return nodes;
}

// Appends in vector order and does not clear the list first, so calling it again on the same list
// adds to what is there.
void ListOf(const std::vector<IntrusivePtr_t<INode_t>>& nodes, IntrusiveList_t<INode_t>& list)
{
  for (const IntrusivePtr_t<INode_t>& node : nodes) EXPECT_TRUE(list.AddToTail(node).IsGood());
}

// Exports through a newly made address space, not the one that created the nodes, because the
// nodes to write are handed over in the list. The result holds the bytes written, without the
// unused rest of the 1,048,576 byte buffer.
std::vector<uint8_t> ExportedContainer(const std::vector<IntrusivePtr_t<INode_t>>& nodes, bool storeDisplayNames)
{
  IntrusiveList_t<INode_t> list;
  ListOf(nodes, list);
  IntrusivePtr_t<StorageBuffer_t> buffer = NewBuffer(1u << 20);
  IntrusivePtr_t<AddressSpace_t> addressSpace = NewAddressSpace();
  EXPECT_TRUE(addressSpace->ExportNodesToByteArray(list, storeDisplayNames, *buffer).IsGood());
  return WrittenBytes(*buffer);
}

// Checks the attributes shared by all node classes. Set displayNamesStored to the same value as
// the export's storeDisplayNames, since it selects which display name is expected. Being void, it
// can use ASSERT, which leaves this function but not the calling test.
void ExpectSameCommonAttributes(const INode_t& original, const INode_t& imported, bool displayNamesStored)
{
  // An array with no locales in it, passed where a getter wants the caller's preferred languages.
  // Original and imported node are asked with the same one, so their choice of text is comparable.
  ArrayUA_t<String_t> noLocales;
  EXPECT_TRUE(SameValue(original.NodeId().get(), imported.NodeId().get()));
  EXPECT_TRUE(SameValue(original.BrowseName().get(), imported.BrowseName().get()));
  Status_t originalStatus;
  Status_t importedStatus;
  IntrusivePtr_t<const LocalizedText_t> displayName = imported.DisplayName(noLocales, importedStatus);
  EXPECT_TRUE(importedStatus.IsGood());
  ASSERT_TRUE(displayName.is_set());
  if (displayNamesStored) {
    EXPECT_TRUE(SameValue(original.DisplayName(noLocales, originalStatus).get(), displayName.get()));
  } else {
    // Without stored display names the text is expected to be the browse name, such as "Node3"
    // instead of "Display Node3". The locale must be null, shown by length -1; TextOf could not
    // tell that from an empty locale.
    EXPECT_EQ(TextOf(original.BrowseName()->Name()), TextOf(displayName->Text()));
    EXPECT_EQ(-1, displayName->Locale().Length());
  }
  EXPECT_TRUE(SameValue(original.Description(noLocales, originalStatus).get(),
                        imported.Description(noLocales, importedStatus).get()));
  EXPECT_EQ(original.NodeClass().Value(), imported.NodeClass().Value());
  EXPECT_EQ(original.RequiresSecureTransportLayer(), imported.RequiresSecureTransportLayer());
  // Write masks are compared with zero, not with the original: an imported node is expected to
  // permit no attribute writes. The user mask must be zero too, even though Permissions_t grants
  // every bit, so the node's own mask has to win.
  EXPECT_EQ(0u, imported.WriteMask().Value());
  Permissions_t everything;
  EXPECT_EQ(0u, imported.UserWriteMask(everything).Value());
  EXPECT_FALSE(imported.Hide());
}

// Walks both iterators in step, so the order of references matters as well as their content. A
// null pointer from Next() marks the end.
void ExpectSameReferences(const INode_t& original, const INode_t& imported)
{
  Status_t status;
  IntrusivePtr_t<const IIterator_t<IReference_t>> expected = original.ReferencesIterator(status);
  IntrusivePtr_t<const IIterator_t<IReference_t>> actual = imported.ReferencesIterator(status);
  ASSERT_TRUE(expected.is_set());
  ASSERT_TRUE(actual.is_set());
  uint32_t count = 0;
  for (IntrusivePtr_t<IReference_t> reference = expected->Next(); reference.is_set(); reference = expected->Next()) {
    // Adds the index of the current reference to failure messages from this pass of the loop.
    SCOPED_TRACE(count);
    IntrusivePtr_t<IReference_t> copy = actual->Next();
    // Stops here if the imported node has fewer references, because the comparisons below
    // dereference the copy.
    ASSERT_TRUE(copy.is_set());
    EXPECT_TRUE(SameValue(reference->ReferenceTypeId().get(), copy->ReferenceTypeId().get()));
    EXPECT_TRUE(SameValue(reference->TargetNodeId().get(), copy->TargetNodeId().get()));
    EXPECT_EQ(reference->IsInverse(), copy->IsInverse());
    ++count;
  }
  // Catches surplus references on the imported node, which the loop, driven by the original, would
  // not see.
  EXPECT_FALSE(actual->Next().is_set());
  // Two empty lists would otherwise pass without comparing anything, so the original must have at
  // least one reference.
  EXPECT_GT(count, 0u);
}

// Chooses the attributes by the class of the original and then requires the imported node to offer
// the same interface. The cast of the original is taken for granted; the cast of the imported node
// is asserted, since it is dereferenced next. ExpectSameCommonAttributes compares the class value
// itself.
void ExpectSameClassAttributes(const INode_t& original, const INode_t& imported)
{
  ArrayUA_t<String_t> noLocales;
  switch (original.NodeClass().Value()) {
    case NodeClass_t::Object: {
      const IObjectNode_t* a = RuntimeCast<const IObjectNode_t*>(&original);
      const IObjectNode_t* b = RuntimeCast<const IObjectNode_t*>(&imported);
      ASSERT_NE(nullptr, b);
      EXPECT_EQ(a->EventNotifier().Value(), b->EventNotifier().Value());
      break;
    }
    case NodeClass_t::Variable: {
      const IVariableNode_t* a = RuntimeCast<const IVariableNode_t*>(&original);
      const IVariableNode_t* b = RuntimeCast<const IVariableNode_t*>(&imported);
      ASSERT_NE(nullptr, b);
      EXPECT_TRUE(SameValue(a->DataType().get(), b->DataType().get()));
      EXPECT_EQ(a->ValueRank(), b->ValueRank());
      EXPECT_TRUE(SameValue(a->ArrayDimensions().get(), b->ArrayDimensions().get()));
      EXPECT_EQ(a->AccessLevel().Value(), b->AccessLevel().Value());
      EXPECT_EQ(a->MinimumSamplingInterval().Value(), b->MinimumSamplingInterval().Value());
      EXPECT_EQ(a->Historizing(), b->Historizing());
      EXPECT_EQ(a->DisableSampling(), b->DisableSampling());
      // Compares the whole DataValue_t, so what its operator== covers beyond the inner value
      // counts too.
      EXPECT_TRUE(SameValue(a->Value().get(), b->Value().get()));
      break;
    }
    case NodeClass_t::Method: {
      const IMethodNode_t* a = RuntimeCast<const IMethodNode_t*>(&original);
      const IMethodNode_t* b = RuntimeCast<const IMethodNode_t*>(&imported);
      ASSERT_NE(nullptr, b);
      EXPECT_EQ(a->Executable(), b->Executable());
      break;
    }
    case NodeClass_t::ObjectType: {
      const IObjectTypeNode_t* a = RuntimeCast<const IObjectTypeNode_t*>(&original);
      const IObjectTypeNode_t* b = RuntimeCast<const IObjectTypeNode_t*>(&imported);
      ASSERT_NE(nullptr, b);
      EXPECT_EQ(a->IsAbstract(), b->IsAbstract());
      break;
    }
    case NodeClass_t::VariableType: {
      const IVariableTypeNode_t* a = RuntimeCast<const IVariableTypeNode_t*>(&original);
      const IVariableTypeNode_t* b = RuntimeCast<const IVariableTypeNode_t*>(&imported);
      ASSERT_NE(nullptr, b);
      EXPECT_TRUE(SameValue(a->Value().get(), b->Value().get()));
      EXPECT_TRUE(SameValue(a->DataType().get(), b->DataType().get()));
      EXPECT_EQ(a->ValueRank(), b->ValueRank());
      EXPECT_TRUE(SameValue(a->ArrayDimensions().get(), b->ArrayDimensions().get()));
      EXPECT_EQ(a->IsAbstract(), b->IsAbstract());
      break;
    }
    case NodeClass_t::ReferenceType: {
      const IReferenceTypeNode_t* a = RuntimeCast<const IReferenceTypeNode_t*>(&original);
      const IReferenceTypeNode_t* b = RuntimeCast<const IReferenceTypeNode_t*>(&imported);
      ASSERT_NE(nullptr, b);
      EXPECT_EQ(a->IsAbstract(), b->IsAbstract());
      EXPECT_EQ(a->Symmetric(), b->Symmetric());
      Status_t statusA;
      Status_t statusB;
      EXPECT_TRUE(SameValue(a->InverseName(noLocales, statusA).get(), b->InverseName(noLocales, statusB).get()));
      // A failed read could return null on both sides and still compare as equal, so the imported
      // node's status is checked separately.
      EXPECT_TRUE(statusB.IsGood());
      break;
    }
    case NodeClass_t::DataType: {
      const IDataTypeNode_t* a = RuntimeCast<const IDataTypeNode_t*>(&original);
      const IDataTypeNode_t* b = RuntimeCast<const IDataTypeNode_t*>(&imported);
      ASSERT_NE(nullptr, b);
      EXPECT_EQ(a->IsAbstract(), b->IsAbstract());
      break;
    }
    case NodeClass_t::View: {
      const IViewNode_t* a = RuntimeCast<const IViewNode_t*>(&original);
      const IViewNode_t* b = RuntimeCast<const IViewNode_t*>(&imported);
      ASSERT_NE(nullptr, b);
      EXPECT_EQ(a->ContainsNoLoops(), b->ContainsNoLoops());
      EXPECT_EQ(a->EventNotifier().Value(), b->EventNotifier().Value());
      break;
    }
    default:
      // Makes an unlisted class fail, so a new node class cannot pass without having its
      // attributes compared.
      ADD_FAILURE() << "unexpected node class " << original.NodeClass().Value();
  }
}

// Calls the getters and discards results and statuses, so a node that reports errors is acceptable
// here; the calls just have to return. It can therefore run on nodes whose content is not known to
// be valid, where the ExpectSame functions would fail.
void ReadEverything(const INode_t& node)
{
  ArrayUA_t<String_t> noLocales;
  Permissions_t permissions;
  Status_t status;
  node.NodeId();
  node.NodeClass();
  node.BrowseName();
  node.DisplayName(noLocales, status);
  node.Description(noLocales, status);
  node.RequiresSecureTransportLayer();
  node.UserVisibility(permissions);
  IntrusivePtr_t<const IIterator_t<IReference_t>> references = node.ReferencesIterator(status);
  // The iterator may be null if the references cannot be read, in which case the walk is skipped.
  if (references.is_set()) {
    for (IntrusivePtr_t<IReference_t> reference = references->Next(); reference.is_set();
         reference = references->Next()) {
      reference->ReferenceTypeId();
      reference->TargetNodeId();
    }
  }
  // From here each interface is tried with its own cast instead of switching on NodeClass(), so
  // the getters called depend on what the object really is and not on the class value it reports.
  // A failed cast gives null and skips that group.
  if (const IObjectNode_t* object = RuntimeCast<const IObjectNode_t*>(&node)) object->EventNotifier();
  if (const IVariableNode_t* variable = RuntimeCast<const IVariableNode_t*>(&node)) {
    variable->DataType();
    variable->ValueRank();
    variable->ArrayDimensions();
    variable->AccessLevel();
    variable->UserAccessLevel(permissions);
    variable->MinimumSamplingInterval();
    variable->Historizing();
    variable->DisableSampling();
    variable->Value();
  }
  if (const IMethodNode_t* method = RuntimeCast<const IMethodNode_t*>(&node)) method->UserExecutable(permissions);
  if (const IObjectTypeNode_t* objectType = RuntimeCast<const IObjectTypeNode_t*>(&node)) objectType->IsAbstract();
  if (const IVariableTypeNode_t* variableType = RuntimeCast<const IVariableTypeNode_t*>(&node)) {
    variableType->Value();
    variableType->DataType();
    variableType->ValueRank();
    variableType->ArrayDimensions();
    variableType->IsAbstract();
  }
  if (const IReferenceTypeNode_t* referenceType = RuntimeCast<const IReferenceTypeNode_t*>(&node)) {
    referenceType->IsAbstract();
    referenceType->Symmetric();
    referenceType->InverseName(noLocales, status);
  }
  if (const IDataTypeNode_t* dataType = RuntimeCast<const IDataTypeNode_t*>(&node)) dataType->IsAbstract();
  if (const IViewNode_t* view = RuntimeCast<const IViewNode_t*>(&node)) {
    view->ContainsNoLoops();
    view->EventNotifier();
  }
}

// Starts a record with five common entries filled in and leaves the remaining slots for the
// caller. Slots are laid out as common entries, then kEntriesPerReference slots for each
// reference, then the class entries. The reference slots are reserved but not filled, so a caller
// passing a non-zero count has to set them to get complete references.
RecordBuilder_t RecordBuilder_t::Common(int32_t nodeClass, uint32_t classEntryCount, uint32_t referenceCount)
{
  RecordBuilder_t builder(ByteArrayRecord_t::kCommonEntryCount + ByteArrayRecord_t::kEntriesPerReference * referenceCount +
                          classEntryCount);
  // Kept because SetClassEntry needs it to find where the class entries begin.
  builder.referenceCount_ = referenceCount;
  builder.Set(ByteArrayRecord_t::kNodeIdEntry, NodeIdNumeric_t(1, 100));
  builder.Set(ByteArrayRecord_t::kBrowseNameEntry, *Name("Built"));
  builder.Set(ByteArrayRecord_t::kNodeClassEntry, NodeClass_t(nodeClass));
  builder.Set(ByteArrayRecord_t::kRequiresSecureTransportLayerEntry, Boolean_t(false));
  // The count is stored in 16 bits, so it matches the slots reserved above for up to 65535
  // references.
  builder.Set(ByteArrayRecord_t::kReferenceCountEntry, UInt16_t(uint16_t(referenceCount)));
  return builder;
}

// Encodes immediately, so a temporary may be passed, and replaces what the slot held. The type is
// not checked against the slot, which lets a test put a wrong type there. A slot beyond the table
// makes at() throw std::out_of_range. Overwriting the reference count entry changes the encoded
// number but not referenceCount_, so the slot layout stays the same.
RecordBuilder_t& RecordBuilder_t::Set(uint32_t slot, const BaseDataType_t& value)
{
  slots_.at(slot) = Encoded(value);
  return *this;
}

// Here k counts from 0 within the class entries. With two references, k = 1 lands on
// kCommonEntryCount + 2 * kEntriesPerReference + 1.
RecordBuilder_t& RecordBuilder_t::SetClassEntry(uint32_t k, const BaseDataType_t& value)
{
  return Set(ByteArrayRecord_t::kCommonEntryCount + ByteArrayRecord_t::kEntriesPerReference * referenceCount_ + k,
             value);
}

// An empty slot is how the builder represents a missing entry; Build leaves its table entry at
// zero and adds no bytes for it.
RecordBuilder_t& RecordBuilder_t::Absent(uint32_t slot)
{
  slots_.at(slot).clear();
  return *this;
}

// Writes a table with one entry per slot, followed by the encoded values in slot order. It leaves
// the builder unchanged, so a test can build, alter a slot and build again.
std::vector<uint8_t> RecordBuilder_t::Build() const
{
  size_t tableSize = ByteArrayRecord_t::kEntrySize * slots_.size();
  // The vector starts zero-filled, which already gives absent slots their zero entry.
  std::vector<uint8_t> record(tableSize);
  for (size_t i = 0; i < slots_.size(); ++i) {
    if (slots_[i].empty()) continue;
    // The offset counts from the entry's own position, not from the start of the record, and must
    // be computed before the insert, while record.size() is still where the value will begin. With
    // two-byte entries and slots of 4, 0 and 3 bytes, the table takes 6 bytes: slot 0 gets 6 - 0 =
    // 6, slot 1 stays 0, and slot 2 gets 10 - 4 = 6, which from position 4 leads to byte 10.
    size_t entry = record.size() - ByteArrayRecord_t::kEntrySize * i;
    // Stored low byte first, so an offset of 300 becomes 44, 1. The indexing by 2 * i relies on
    // kEntrySize being 2, and an offset has to fit in 16 bits.
    record[2 * i] = uint8_t(entry);
    record[2 * i + 1] = uint8_t(entry >> 8);
    record.insert(record.end(), slots_[i].begin(), slots_[i].end());
  }
  return record;
}

}  // namespace ba_test
