/*
 * Imports small nodeset texts into fresh address spaces and checks what the import leaves there:
 * references at both ends, namespace and server tables, and status codes. A test glues element
 * strings together with Object(), Reference() and Header(), wraps them with Document(), runs
 * ImportText() and then looks nodes up by identifier and namespace index. Counting one exact
 * reference shows that it exists, while counting all references of a node shows that nothing was
 * made twice. The address space is the only state carried between imports, so each table row gets
 * its own, and the namespace test reuses one on purpose.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/nodeset/nodeset_test_support.h"
#include "tests/support/trace_recorder.h"
#include "types/array_ua.h"
#include "types/data_value.h"
#include "types/node_id_numeric.h"
#include "types/qualified_name.h"

namespace {

using namespace travo;
using nodeset_test::CountAllReferences;
using nodeset_test::CountReferences;
using nodeset_test::Document;
using nodeset_test::Find;
using nodeset_test::ImportText;
using nodeset_test::Object;
using nodeset_test::Reference;
using nodeset_test::ReferenceTypes;
using nodeset_test::TextOf;

// References are made after every node of the document exists, so one may point to a
// node further down; each stands at its source with its inverse at its target, once.
TEST(XmlNodesetIOReferences, ReferencesAndTheirInversesStandOnceAtBothEnds)
{
  IntrusivePtr_t<AddressSpace_t> space = nodeset_test::NewAddressSpace();
  // Node 1 names node 2 before the text has reached it. Node 2 repeats that reference from its own
  // end, and node 3 gives only the inverse side of an i=47 reference, so the three nodes cover
  // early, doubled and one-sided writing.
  ASSERT_EQ(ImportText(Document(ReferenceTypes() + Object(1, Reference("i=35", "ns=1;i=2")) +
                                Object(2, Reference("i=35", "ns=1;i=1", false)) +
                                Object(3, Reference("i=47", "ns=1;i=1", false))),
                       *space)
                .Value(),
            Good);
  IntrusivePtr_t<INode_t> one = Find(*space, 1, 1);
  IntrusivePtr_t<INode_t> two = Find(*space, 2, 1);
  IntrusivePtr_t<INode_t> three = Find(*space, 3, 1);
  // A missing node would be dereferenced below, so the test stops here if a lookup fails.
  ASSERT_TRUE(one.is_set() && two.is_set() && three.is_set());
  // The forward reference written at 1 and its inverse written at 2 are one reference.
  EXPECT_EQ(CountReferences(*one, 35, 2, 1, false), 1u);
  // The arguments after the node are the type's identifier, the other end's identifier and
  // namespace index, and whether the inverse is meant.
  EXPECT_EQ(CountReferences(*two, 35, 1, 1, true), 1u);
  // Written only as an inverse at 3: the forward one appears at 1.
  EXPECT_EQ(CountReferences(*three, 47, 1, 1, true), 1u);
  EXPECT_EQ(CountReferences(*one, 47, 3, 1, false), 1u);
  // The totals catch what the exact counts cannot, such as a stray reference of another type. Node
  // 1 ends with i=35 to node 2 and i=47 to node 3, which makes 2; the others hold one inverse
  // each.
  EXPECT_EQ(CountAllReferences(*one), 2u);
  EXPECT_EQ(CountAllReferences(*two), 1u);
  EXPECT_EQ(CountAllReferences(*three), 1u);
}

// A folder of more children than a node walks for its duplicate check: each reference
// between the folder and a child stands once at each end, however many times and at
// whichever end the document writes it, and one the import already made is not made
// again; a reference back the other way is still another reference.
TEST(XmlNodesetIOReferences, AFolderOfManyChildrenHoldsEachReferenceOnce)
{
  // Must stay above the number of references a node walks for its duplicate check, or the cases
  // would pass without reaching the path for large nodes. Children take identifiers 100 to 139,
  // clear of the folder's 1.
  const uint32_t kChildren = 40;
  struct Case {
    const char* what;
    bool folderNamesChildren;
    bool childNamesFolder;
    uint32_t times;        // each reference written this many times
    bool addedByChange;    // and once more by a ReferencesToAdd block, before the nodes' own
    bool childPointsBack;  // each child also has a forward Organizes to the folder
  };
  const Case kCases[] = {
      {"children name their folder", false, true, 1, false, false},
      {"the folder names its children", true, false, 1, false, false},
      {"both ends name each other", true, true, 1, false, false},
      {"both ends, each written twice", true, true, 2, false, false},
      {"made by a change block first", false, true, 1, true, false},
      {"and each child points back", true, true, 1, false, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    std::string folderReferences;
    std::string changes;
    std::string children;
    // Every child adds its share to the folder's references, the change block and its own element,
    // so all three strings have to be complete before the body is put together.
    for (uint32_t i = 0; i < kChildren; ++i) {
      std::string child = "ns=1;i=" + std::to_string(100 + i);
      std::string childReferences;
      for (uint32_t n = 0; n < c.times; ++n) {
        // With both flags set and times at 2, one folder and child pair is written four times,
        // twice from each end, and must still come out as a single reference.
        if (c.folderNamesChildren) folderReferences += Reference("i=35", child);
        if (c.childNamesFolder) childReferences += Reference("i=35", "ns=1;i=1", false);
      }
      // This one is forward from the child, so it differs from the inverse written above although
      // type and ends are the same.
      if (c.childPointsBack) childReferences += Reference("i=35", "ns=1;i=1");
      if (c.addedByChange) {
        // Source is the folder and the element's text is the target, so the change makes the same
        // forward reference that the child's own inverse describes.
        changes += "<Reference Source=\"ns=1;i=1\" ReferenceType=\"i=35\">" + child + "</Reference>";
      }
      children += Object(100 + i, childReferences);
    }
    std::string body = ReferenceTypes() + Object(1, folderReferences) + children;
    if (!changes.empty()) body += "<ReferencesToAdd>" + changes + "</ReferencesToAdd>";
    IntrusivePtr_t<AddressSpace_t> space = nodeset_test::NewAddressSpace();
    ASSERT_EQ(ImportText(Document(body), *space).Value(), Good);
    IntrusivePtr_t<INode_t> folder = Find(*space, 1, 1);
    ASSERT_TRUE(folder.is_set());
    for (uint32_t i = 0; i < kChildren; ++i) {
      IntrusivePtr_t<INode_t> child = Find(*space, 100 + i, 1);
      ASSERT_TRUE(child.is_set());
      // Checked child by child, because a total alone could hide one missing reference behind one
      // doubled one.
      EXPECT_EQ(CountReferences(*folder, 35, 100 + i, 1, false), 1u);
      EXPECT_EQ(CountReferences(*child, 35, 1, 1, true), 1u);
      // The folder can hold an inverse to a child only if that child wrote a forward reference to
      // it, so the count is 0 in the other cases.
      EXPECT_EQ(CountReferences(*folder, 35, 100 + i, 1, true), c.childPointsBack ? 1u : 0u);
      EXPECT_EQ(CountAllReferences(*child), c.childPointsBack ? 2u : 1u);
    }
    // With 40 children the folder holds 40 references, or 80 when each child also points back.
    EXPECT_EQ(CountAllReferences(*folder), c.childPointsBack ? 2 * kChildren : kChildren);
  }
}

TEST(XmlNodesetIOReferences, ReferencesBothWaysOfOneTypeAreTwoReferences)
{
  IntrusivePtr_t<AddressSpace_t> space = nodeset_test::NewAddressSpace();
  // Both nodes write a forward reference of the same type to each other. Neither is the inverse of
  // the other, so the duplicate check must not merge them.
  ASSERT_EQ(ImportText(Document(ReferenceTypes() + Object(1, Reference("i=47", "ns=1;i=2")) +
                                Object(2, Reference("i=47", "ns=1;i=1"))),
                       *space)
                .Value(),
            Good);
  IntrusivePtr_t<INode_t> one = Find(*space, 1, 1);
  IntrusivePtr_t<INode_t> two = Find(*space, 2, 1);
  // Each node holds its own forward reference plus the inverse of the other's, so direction has to
  // be part of what makes two references equal.
  EXPECT_EQ(CountReferences(*one, 47, 2, 1, false), 1u);
  EXPECT_EQ(CountReferences(*one, 47, 2, 1, true), 1u);
  EXPECT_EQ(CountReferences(*two, 47, 1, 1, false), 1u);
  EXPECT_EQ(CountReferences(*two, 47, 1, 1, true), 1u);
}

TEST(XmlNodesetIOReferences, SymmetricReferencesAreHeldOnce)
{
  IntrusivePtr_t<AddressSpace_t> space = nodeset_test::NewAddressSpace();
  // The type ns=1;i=900 comes from ReferenceTypes(). Node 1 writes it forward and node 3 writes it
  // with IsForward false, which gives one pair for each direction.
  ASSERT_EQ(ImportText(Document(ReferenceTypes() + Object(1, Reference("ns=1;i=900", "ns=1;i=2")) + Object(2) +
                                Object(3, Reference("ns=1;i=900", "ns=1;i=4", false)) + Object(4)),
                       *space)
                .Value(),
            Good);
  // Forward: at the source only.
  EXPECT_EQ(CountReferences(*Find(*space, 1, 1), 900, 2, 1, false, 1), 1u);
  // The node that wrote the forward reference holds it, and its target holds nothing at all, not
  // even an inverse.
  EXPECT_EQ(CountAllReferences(*Find(*space, 1, 1)), 1u);
  EXPECT_EQ(CountAllReferences(*Find(*space, 2, 1)), 0u);
  // Inverse: at the target only, forward from there.
  EXPECT_EQ(CountAllReferences(*Find(*space, 3, 1)), 0u);
  // The last argument is the type's namespace index, needed because 900 lies in namespace 1. Node
  // 3 wrote the reference as an inverse, so node 4 is its source and holds it as a forward one.
  EXPECT_EQ(CountReferences(*Find(*space, 4, 1), 900, 3, 1, false, 1), 1u);
  EXPECT_EQ(CountAllReferences(*Find(*space, 4, 1)), 1u);
}

TEST(XmlNodesetIOReferences, ReferencesThatCannotBeMadeConsistentlyAreRefused)
{
  struct Case {
    const char* what;
    std::string nodes;
    uint32_t expected;
  };
  // The second row uses an Object's NodeId as the type, so the node is found but is of the wrong
  // class. The last row has no node 2 and still expects BadDecodingError, since an unknown target
  // alone would not fail the import.
  const Case cases[] = {
      {"unknown reference type", Object(1, Reference("ns=1;i=777", "ns=1;i=2")) + Object(2),
       BadReferenceTypeIdInvalid},
      {"type that is no reference type", Object(1, Reference("ns=1;i=2", "ns=1;i=2")) + Object(2), BadUnexpectedError},
      {"abstract reference type", Object(1, Reference("i=33", "ns=1;i=2")) + Object(2), BadReferenceNotAllowed},
      {"reference without type", Object(1, "<Reference>ns=1;i=2</Reference>") + Object(2), BadInvalidArgument},
      {"reference without target", Object(1, "<Reference ReferenceType=\"i=35\"/>") + Object(2), BadInvalidArgument},
      {"IsForward not a Boolean", Object(1, "<Reference ReferenceType=\"i=35\" IsForward=\"no\">ns=1;i=2</Reference>"),
       BadDecodingError},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    IntrusivePtr_t<AddressSpace_t> space = nodeset_test::NewAddressSpace();
    // Has to exist before the import starts, so that reports made during it are recorded.
    travo_test::TraceRecorder_t recorder;
    EXPECT_EQ(ImportText(Document(ReferenceTypes() + c.nodes), *space).Value(), c.expected);
    // At least one report, not exactly one, leaves room for the same status being reported more
    // than once on its way out.
    EXPECT_GE(recorder.CountReports(c.expected), 1u);
  }
}

// A target outside the address space keeps the reference by NodeId, without an inverse,
// and a trace line says so.
TEST(XmlNodesetIOReferences, AnUnknownTargetIsReportedAndKeptByNodeId)
{
  IntrusivePtr_t<AddressSpace_t> space = nodeset_test::NewAddressSpace();
  travo_test::TraceRecorder_t recorder;
  // The import still returns Good: a target that cannot be found is not an error.
  ASSERT_EQ(ImportText(Document(ReferenceTypes() + Object(1, Reference("i=35", "ns=1;i=99"))), *space).Value(), Good);
  EXPECT_EQ(CountReferences(*Find(*space, 1, 1), 35, 99, 1, false), 1u);
  bool traced = false;
  // Looks only for the NodeId within a line, so the wording of the trace may change without
  // breaking the test.
  for (const std::string& line : recorder.Lines()) traced = traced || line.find("ns=1;i=99") != std::string::npos;
  EXPECT_TRUE(traced);
}

TEST(XmlNodesetIOReferences, ReferenceTypesAreToldApartByBrowseName)
{
  IntrusivePtr_t<AddressSpace_t> space = nodeset_test::NewAddressSpace();
  // NodeIds differ, so only the shared name 1:Links can cause the refusal. In the second document
  // the names are 1:Links and Links, which differ by namespace index alone, and that is enough.
  EXPECT_EQ(ImportText(Document("<UAReferenceType NodeId=\"ns=1;i=1\" BrowseName=\"1:Links\"/>"
                                "<UAReferenceType NodeId=\"ns=1;i=2\" BrowseName=\"1:Links\"/>"),
                       *space)
                .Value(),
            BadBrowseNameDuplicated);
  // The same NodeIds are used again, so a fresh space keeps anything from the first import from
  // clashing with them.
  IntrusivePtr_t<AddressSpace_t> other = nodeset_test::NewAddressSpace();
  EXPECT_EQ(ImportText(Document("<UAReferenceType NodeId=\"ns=1;i=1\" BrowseName=\"1:Links\"/>"
                                "<UAReferenceType NodeId=\"ns=1;i=2\" BrowseName=\"Links\"/>"),
                       *other)
                .Value(),
            Good);
}

// Reads a String array variable of namespace 0 into a plain vector. A missing variable, a variable
// without value or a value of another type gives an empty vector, so a caller comparing with a
// filled table sees a mismatch and not a crash.
std::vector<std::string> UriTable(IAddressSpace_t& space, uint32_t id)
{
  std::vector<std::string> uris;
  Status_t status;
  IntrusivePtr_t<IVariableNode_t> variable = space.FindVariableNode(NodeIdNumeric_t(0, id), status);
  if (!variable.is_set() || !variable->Value().is_set()) return uris;
  IntrusivePtr_t<const BaseDataType_t> value = variable->Value()->Value();
  // The cast gives null when the value is no String array, and the loop condition tests for that
  // before it asks for the count.
  const ArrayUA_t<String_t>* array = RuntimeCast<const ArrayUA_t<String_t>*>(value.get());
  for (uint32_t i = 0; array != nullptr && i < array->Count(); ++i) uris.push_back(TextOf(*(*array)[i]));
  return uris;
}

// Builds the header elements that stand before the nodes. NamespaceUris and ServerUris are left
// out entirely when their lists are empty, while Models is always written, even with nothing in
// it; Header({}, {ua}) therefore yields a lone Models element.
std::string Header(const std::vector<std::string>& namespaces, const std::vector<std::string>& models,
                   const std::vector<std::string>& servers = {})
{
  std::string text;
  if (!namespaces.empty()) {
    text += "<NamespaceUris>";
    for (const std::string& uri : namespaces) text += "<Uri>" + uri + "</Uri>";
    text += "</NamespaceUris>";
  }
  if (!servers.empty()) {
    text += "<ServerUris>";
    for (const std::string& uri : servers) text += "<Uri>" + uri + "</Uri>";
    text += "</ServerUris>";
  }
  text += "<Models>";
  for (const std::string& uri : models) text += "<Model ModelUri=\"" + uri + "\"/>";
  return text + "</Models>";
}

// A namespace the server knows keeps its index; new ones follow in document order,
// whatever order the known ones come in.
TEST(XmlNodesetIOReferences, DocumentNamespacesMapOntoTheServersTable)
{
  const std::string ua = "http://opcfoundation.org/UA/";
  IntrusivePtr_t<AddressSpace_t> space = nodeset_test::NewAddressSpace();
  // Variable 2255 holds the namespace table and 2254 the server table. The document's first
  // namespace lands at index 1 behind the standard one, and it also becomes the first entry of the
  // server table.
  ASSERT_EQ(ImportText(Document(Object(5), Header({"urn:one"}, {ua})), *space).Value(), Good);
  EXPECT_EQ(UriTable(*space, 2255), (std::vector<std::string>{ua, "urn:one"}));
  EXPECT_EQ(UriTable(*space, 2254), (std::vector<std::string>{"urn:one"}));
  EXPECT_TRUE(Find(*space, 5, 1).is_set());

  const std::string second =
      "<UAObject NodeId=\"ns=1;i=6\" BrowseName=\"1:Six\"/><UAObject NodeId=\"ns=2;i=7\" BrowseName=\"2:Seven\"/>"
      "<UAObject NodeId=\"ns=3;i=8\" BrowseName=\"3:Eight\"/>";
  // Document indexes 1, 2 and 3 stand for urn:two, urn:one and urn:three. urn:one already has
  // index 1, so urn:two gets 2 and urn:three gets 3, and the nodes written as ns=1, ns=2 and ns=3
  // land in 2, 1 and 3.
  ASSERT_EQ(ImportText(Document(second, Header({"urn:two", "urn:one", "urn:three"}, {"urn:two"}, {"urn:peer"})), *space)
                .Value(),
            Good);
  EXPECT_EQ(UriTable(*space, 2255), (std::vector<std::string>{ua, "urn:one", "urn:two", "urn:three"}));
  // The first entry stays urn:one although this document's model is urn:two; the document's own
  // server is added behind it.
  EXPECT_EQ(UriTable(*space, 2254), (std::vector<std::string>{"urn:one", "urn:peer"}));
  IntrusivePtr_t<INode_t> six = Find(*space, 6, 2);
  ASSERT_TRUE(six.is_set());
  // The prefix of a BrowseName goes through the same mapping as the NodeId, so 1:Six is stored
  // with index 2.
  EXPECT_EQ(six->BrowseName()->NamespaceIndex().Value(), 2);
  EXPECT_TRUE(Find(*space, 7, 1).is_set());
  EXPECT_TRUE(Find(*space, 8, 3).is_set());
}

TEST(XmlNodesetIOReferences, InconsistentHeadersAreRefused)
{
  const std::string ua = "http://opcfoundation.org/UA/";
  struct Case {
    const char* what;
    std::string header;
    uint32_t expected;
  };
  // The standard model needs no entry in NamespaceUris, but any other model here does. The reverse
  // is allowed: a namespace that no model names is accepted.
  const Case cases[] = {
      {"model not among the namespaces", Header({"urn:one"}, {ua, "urn:two"}), BadUnexpectedError},
      {"two models without namespaces", Header({}, {ua, "urn:two"}), BadUnexpectedError},
      {"a namespace listed twice", Header({"urn:one", "urn:one"}, {ua}), BadUnexpectedError},
      {"servers without a namespace of the server's own", Header({}, {ua}, {"urn:peer"}), BadUnexpectedError},
      {"a namespace no model names", Header({"urn:one"}, {}), Good},
      {"only the standard model", Header({}, {ua}), Good},
      {"an entry that is not a Uri", "<NamespaceUris><Url>urn:x</Url></NamespaceUris>" + Header({}, {ua}),
       BadInternalError},
      {"a Uri without text", "<NamespaceUris><Uri/></NamespaceUris>" + Header({}, {ua}), BadInvalidArgument},
      {"a malformed publication date", "<Models><Model ModelUri=\"" + ua + "\" PublicationDate=\"May 2026\"/></Models>",
       BadDecodingError},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    IntrusivePtr_t<AddressSpace_t> space = nodeset_test::NewAddressSpace();
    // The body is empty, so the header alone decides the status.
    EXPECT_EQ(ImportText(Document("", c.header), *space).Value(), c.expected);
  }
}

}  // namespace
