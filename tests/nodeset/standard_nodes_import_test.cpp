/*
 * Imports the standard nodes file and compares the address space with what the file says.
 * ReadStandardFile extracts nodes, references and symmetric types with the XML parser alone, while
 * ImportStandardNodes sends the same file through the importer. The fixture does both once and
 * shares the results, so its tests have to leave the space as they found it. They check node
 * classes, both ends of references, the URI tables and some attributes, and then that importing
 * again is refused. The last test uses a space of its own, since it imports without the check for
 * existing nodes.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <tinyxml2.h>
#include <vector>

#include "addressspace/address_space.h"
#include "nodeset/create_xml_nodeset_io.h"
#include "platform/std_file.h"
#include "tests/nodeset/nodeset_test_support.h"
#include "tests/support/trace_recorder.h"
#include "types/array_ua.h"
#include "types/data_value.h"
#include "types/localized_text.h"
#include "types/node_class.h"
#include "types/node_id_numeric.h"
#include "types/qualified_name.h"
#include "types/string.h"

namespace {

using namespace travo;
using nodeset_test::CountReferences;
using nodeset_test::Find;
using nodeset_test::TextOf;

// What the shipped file says, read here with the parser alone so that the import is
// checked against the document rather than against itself.
struct FileReference_t {
  uint32_t source;
  uint32_t type;
  uint32_t target;
  bool isForward;
};

// Nodes are keyed by the bare number, without a namespace, which works because the file's nodes
// are looked up in namespace 0. The element name is kept as text and turned into a node class by
// NodeClassOf when compared.
struct StandardFile_t {
  std::map<uint32_t, std::string> nodeElements;
  std::vector<FileReference_t> references;
  std::set<uint32_t> symmetricTypes;
};

// Tries the aliases first, then expects the short form for namespace 0: i=45 gives 45. An id with
// a namespace prefix is reported as a test failure.
uint32_t NumericId(const char* text, const std::map<std::string, uint32_t>& aliases)
{
  std::string value(text);
  auto alias = aliases.find(value);
  if (alias != aliases.end()) return alias->second;
  EXPECT_EQ(value.compare(0, 2, "i="), 0) << value;
  return uint32_t(std::stoul(value.substr(2)));
}

StandardFile_t ReadStandardFile()
{
  StandardFile_t file;
  tinyxml2::XMLDocument document;
  EXPECT_EQ(document.LoadFile(TRAVO_STANDARD_NODES_FILE), tinyxml2::XML_SUCCESS);
  const tinyxml2::XMLElement* root = document.FirstChildElement("UANodeSet");
  std::map<std::string, uint32_t> aliases;
  const tinyxml2::XMLElement* aliasList = root->FirstChildElement("Aliases");
  // The aliases have to be complete before the nodes are read, because references may name their
  // type by alias.
  for (const tinyxml2::XMLElement* alias = aliasList->FirstChildElement(); alias != nullptr;
       alias = alias->NextSiblingElement()) {
    aliases[alias->Attribute("Alias")] = NumericId(alias->GetText(), aliases);
  }
  for (const tinyxml2::XMLElement* node = root->FirstChildElement(); node != nullptr; node = node->NextSiblingElement()) {
    std::string name = node->Name();
    // The root also has children that are not nodes, such as the alias list; the UA prefix
    // separates the node elements from them.
    if (name.compare(0, 2, "UA") != 0) continue;
    uint32_t id = NumericId(node->Attribute("NodeId"), aliases);
    file.nodeElements[id] = name;
    // A missing Symmetric attribute means false, while a missing IsForward below means true. Other
    // defaults here would make the comparison expect the wrong direction.
    if (name == "UAReferenceType" && node->BoolAttribute("Symmetric", false)) file.symmetricTypes.insert(id);
    const tinyxml2::XMLElement* references = node->FirstChildElement("References");
    if (references == nullptr) continue;
    for (const tinyxml2::XMLElement* reference = references->FirstChildElement("Reference"); reference != nullptr;
         reference = reference->NextSiblingElement("Reference")) {
      file.references.push_back({id, NumericId(reference->Attribute("ReferenceType"), aliases),
                                 NumericId(reference->GetText(), aliases),
                                 reference->BoolAttribute("IsForward", true)});
    }
  }
  return file;
}

// Goes through a real file on disk, unlike the tests that import text from memory. The caller
// judges the returned import status, as some tests expect a failure.
Status_t ImportStandardNodes(IAddressSpace_t& addressSpace, bool checkExisting)
{
  IntrusivePtr_t<String_t> path(new SafeRefCount_t<String_t>());
  EXPECT_EQ(path->CopyFrom(TRAVO_STANDARD_NODES_FILE).Value(), Good);
  IntrusivePtr_t<StdFile_t> file(new SafeRefCount_t<StdFile_t>());
  EXPECT_EQ(file->Initialise(false, path).Value(), Good);
  Status_t status;
  IntrusivePtr_t<IXmlNodesetIO_t> importer = CreateXmlNodesetIO(checkExisting, status);
  if (status.IsBad()) return status;
  return importer->Import(*file, addressSpace);
}

// A missing variable, an unset value and a value that is not a string array all give an empty
// list, so comparing with a non-empty list catches each of them.
std::vector<std::string> StringArrayOf(IAddressSpace_t& addressSpace, uint32_t id)
{
  std::vector<std::string> texts;
  NodeIdNumeric_t nodeId(0, id);
  Status_t status;
  IntrusivePtr_t<IVariableNode_t> variable = addressSpace.FindVariableNode(nodeId, status);
  if (!variable.is_set() || !variable->Value().is_set()) return texts;
  IntrusivePtr_t<const BaseDataType_t> value = variable->Value()->Value();
  const ArrayUA_t<String_t>* array = RuntimeCast<const ArrayUA_t<String_t>*>(value.get());
  if (array == nullptr) return texts;
  for (uint32_t i = 0; i < array->Count(); ++i) texts.push_back(TextOf(*(*array)[i]));
  return texts;
}

// The numbers are the NodeClass values of OPC UA, one bit per class. An element name outside the
// table makes at() throw, which fails the test rather than comparing with a made-up class.
uint32_t NodeClassOf(const std::string& element)
{
  const std::map<std::string, uint32_t> classes = {
      {"UAObject", 1}, {"UAVariable", 2},     {"UAMethod", 4},   {"UAObjectType", 8},
      {"UAVariableType", 16}, {"UAReferenceType", 32}, {"UADataType", 64}, {"UAView", 128}};
  return classes.at(element);
}

class StandardNodesImport : public ::testing::Test {
protected:
  // Runs once before the first test of the suite, as reading and importing the file for each test
  // would repeat the same work. The import status is kept instead of checked here, and each test
  // asserts it before using the space.
  static void SetUpTestSuite()
  {
    file_ = new StandardFile_t(ReadStandardFile());
    space_ = new IntrusivePtr_t<AddressSpace_t>(nodeset_test::NewAddressSpace());
    status_ = ImportStandardNodes(**space_, true);
  }
  static void TearDownTestSuite()
  {
    // Deleting the holder drops the suite's reference to the address space here, rather than
    // during the destruction of static objects at program exit.
    delete space_;
    delete file_;
  }
  static StandardFile_t* file_;
  static IntrusivePtr_t<AddressSpace_t>* space_;
  static Status_t status_;
};

StandardFile_t* StandardNodesImport::file_ = nullptr;
IntrusivePtr_t<AddressSpace_t>* StandardNodesImport::space_ = nullptr;
Status_t StandardNodesImport::status_;

TEST_F(StandardNodesImport, EveryNodeOfTheFileIsCreatedWithItsClass)
{
  ASSERT_EQ(status_.Value(), Good);
  // Pins the number of nodes, so a reading that found nothing cannot make the loop below pass
  // without checking anything. A changed standard file needs this number, the reference count and
  // the count in the last test updated.
  EXPECT_EQ(file_->nodeElements.size(), 550u);
  // Equal counts also rule out nodes that the import added on its own, which the loop would not
  // notice.
  EXPECT_EQ((*space_)->EntryCount(), uint32_t(file_->nodeElements.size()));
  for (const auto& element : file_->nodeElements) {
    SCOPED_TRACE(element.first);
    IntrusivePtr_t<INode_t> node = Find(**space_, element.first);
    ASSERT_TRUE(node.is_set());
    EXPECT_EQ(node->NodeClass().Value(), NodeClassOf(element.second));
    EXPECT_FALSE(node->Hide());
  }
}

// If the file gives node A an inverse reference to B, A must hold that inverse reference and B a
// forward one to A. Requiring exactly one also catches doubles where the file states the same
// reference at both ends.
TEST_F(StandardNodesImport, EveryReferenceStandsAtItsSourceAndItsInverseAtItsTarget)
{
  ASSERT_EQ(status_.Value(), Good);
  ASSERT_EQ(file_->references.size(), 811u);
  for (const FileReference_t& reference : file_->references) {
    SCOPED_TRACE(std::to_string(reference.source) + " -" + std::to_string(reference.type) + "-> " +
                 std::to_string(reference.target));
    IntrusivePtr_t<INode_t> source = Find(**space_, reference.source);
    IntrusivePtr_t<INode_t> target = Find(**space_, reference.target);
    ASSERT_TRUE(source.is_set());
    ASSERT_TRUE(target.is_set());
    bool symmetric = file_->symmetricTypes.count(reference.type) != 0;
    // For a symmetric type both directions mean the same, so an inverse entry is expected as a
    // forward reference at its target and is not looked for at its source.
    if (symmetric && !reference.isForward) {
      EXPECT_EQ(CountReferences(*target, reference.type, reference.source, 0, false), 1u);
      continue;
    }
    EXPECT_EQ(CountReferences(*source, reference.type, reference.target, 0, !reference.isForward), 1u);
    // A forward reference of a symmetric type is checked at its source alone; no inverse is
    // expected at the target.
    if (!symmetric) {
      EXPECT_EQ(CountReferences(*target, reference.type, reference.source, 0, reference.isForward), 1u);
    }
  }
}

// The order matters, since a URI's place in the table is its namespace index: the standard
// namespace must be 0 and the server's own 1. The server table holds just the server's URI.
TEST_F(StandardNodesImport, TheUriTablesNameTheStandardAndTheServersNamespace)
{
  ASSERT_EQ(status_.Value(), Good);
  EXPECT_EQ(StringArrayOf(**space_, 2255),
            (std::vector<std::string>{"http://opcfoundation.org/UA/", "urn:travo:example-server"}));
  EXPECT_EQ(StringArrayOf(**space_, 2254), (std::vector<std::string>{"urn:travo:example-server"}));
}

// Samples one attribute of each kind: a browse name, a variable's rank and data type, and a
// reference type's symmetry and inverse name.
TEST_F(StandardNodesImport, AttributesComeFromTheDocument)
{
  ASSERT_EQ(status_.Value(), Good);
  IntrusivePtr_t<INode_t> root = Find(**space_, 84);
  ASSERT_TRUE(root.is_set());
  EXPECT_EQ(TextOf(root->BrowseName()->Name()), "Root");
  Status_t status;
  NodeIdNumeric_t namespaceArray(0, 2255);
  IntrusivePtr_t<IVariableNode_t> variable = (*space_)->FindVariableNode(namespaceArray, status);
  ASSERT_TRUE(variable.is_set());
  EXPECT_EQ(variable->ValueRank(), 1);
  ASSERT_TRUE(variable->DataType().is_set());
  EXPECT_TRUE(*variable->DataType() == NodeIdNumeric_t(0, 12));
  NodeIdNumeric_t hasSubtype(0, 45);
  IntrusivePtr_t<IReferenceTypeNode_t> type = (*space_)->FindReferenceTypeNode(hasSubtype, status);
  ASSERT_TRUE(type.is_set());
  EXPECT_FALSE(type->Symmetric());
  // An empty locale list states no language preference, so the test does not depend on the locale
  // the file uses.
  ArrayUA_t<String_t> noLocales;
  IntrusivePtr_t<const LocalizedText_t> inverse = type->InverseName(noLocales, status);
  ASSERT_TRUE(inverse.is_set());
  EXPECT_EQ(TextOf(inverse->Text()), "SubtypeOf");
}

TEST_F(StandardNodesImport, ASecondImportWithTheCheckRefusesTheDuplicates)
{
  ASSERT_EQ(status_.Value(), Good);
  // Created after the shared import and before the second one, so it hears the reports of the
  // second import alone.
  travo_test::TraceRecorder_t recorder;
  uint32_t before = (*space_)->EntryCount();
  EXPECT_EQ(ImportStandardNodes(**space_, true).Value(), BadNodeIdExists);
  EXPECT_EQ((*space_)->EntryCount(), before);
  // A single report although all 550 nodes are already there: the refusal is reported once for the
  // import, not once per node.
  EXPECT_EQ(recorder.CountReports(BadNodeIdExists), 1u);
  // The tables the first import wrote stand.
  EXPECT_EQ(StringArrayOf(**space_, 2254), (std::vector<std::string>{"urn:travo:example-server"}));
}

// With the importer's own check off, the refusal has to come from the address space. The first
// import must still succeed, and the count of 550 shows that the second added nothing.
TEST(StandardNodesImportAgain, WithoutTheCheckTheAddressSpaceStillRefusesDuplicates)
{
  IntrusivePtr_t<AddressSpace_t> space = nodeset_test::NewAddressSpace();
  ASSERT_EQ(ImportStandardNodes(*space, false).Value(), Good);
  EXPECT_EQ(ImportStandardNodes(*space, false).Value(), BadNodeIdExists);
  EXPECT_EQ(space->EntryCount(), 550u);
}

}  // namespace
