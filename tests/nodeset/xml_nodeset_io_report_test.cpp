/*
 * Checks the one-line reasons and the list of unresolved references that an import leaves for its
 * user. Some tests drive an importer directly with a MemoryFile_t, so that open, read and size can
 * be made to fail; the others go through ImportText() with a report object of their own. Expected
 * texts carry line numbers, which are worked out from where Document() and ReferenceTypes() put
 * their lines. A change to the layout of those helpers therefore shifts the expectations here.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <string>

#include "nodeset/create_xml_nodeset_io.h"
#include "nodeset/nodeset_import_report.h"
#include "tests/nodeset/nodeset_test_support.h"

namespace {

using namespace travo;
using nodeset_test::Document;
using nodeset_test::ImportText;
using nodeset_test::MemoryFile_t;
using nodeset_test::Object;
using nodeset_test::Reference;
using nodeset_test::ReferenceTypes;

// Document() puts the first line of its body on line 7, ReferenceTypes() takes 7 lines.
const int kFirstBodyLine = 7;
// Comes to 14. Each Object() placed after the types is counted as one line, so a second one stands
// at 15.
const int kFirstLineAfterTypes = kFirstBodyLine + 7;

// Puts a line number between two pieces of text. Calls are nested by passing the inner result's
// c_str(); that temporary lives until the end of the full expression, and the outer call has
// copied it by then.
std::string AtLine(const char* before, int line, const char* after = "")
{
  return before + std::to_string(line) + after;
}

// What the user is told when the file itself cannot be had: the system's own words where
// it gave some, else what was wrong with the file.
TEST(XmlNodesetIOReport, AFileThatCannotBeReadIsNamedByItsCause)
{
  struct Case {
    const char* what;
    std::string content;
    // The system error the file gives as its last one; 0 means there is none, and the reason must
    // then come from the import itself.
    int32_t lastError;
    Status_t open;
    Status_t read;
    int64_t reportedSize;  // -2: the content's own
    uint32_t expected;
    std::string failure;
  };
  const std::string document = Document(Object(1));
  // A missing file, a directory and an empty file all have no content and open with Good, so only
  // lastError tells them apart. The system's reasons are the C library's own strings and hold
  // where it words them this way. In the limit row 68 * 1000 * 1000 is 68000000, just above
  // 67108864, while the content stays tiny: the reported size alone causes the refusal.
  const Case kCases[] = {
      {"missing", "", ENOENT, Good, Good, -2, BadInvalidArgument, "No such file or directory"},
      {"a directory", "", EISDIR, Good, Good, -2, BadInvalidArgument, "Is a directory"},
      {"empty", "", 0, Good, Good, -2, BadInvalidArgument, "the file is empty"},
      {"unreadable", document, EACCES, BadInternalError, Good, -2, BadInternalError, "Permission denied"},
      {"read fails", document, EIO, Good, BadInternalError, -2, BadInternalError, "Input/output error"},
      {"shorter than its size", document, 0, Good, BadInternalError, -2, BadInternalError,
       "the file ended before its size was read"},
      {"above the limit", document, 0, Good, Good, int64_t(68) * 1000 * 1000, BadInvalidArgument,
       "the file is 68000000 bytes, above the limit of 67108864 bytes"},
      {"size unknown", document, 0, Good, Good, -1, BadInvalidArgument, "the file's size cannot be told"},
      {"readable", document, 0, Good, Good, -2, Good, ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    IntrusivePtr_t<AddressSpace_t> space = nodeset_test::NewAddressSpace();
    SafeRefCount_t<MemoryFile_t> file;
    file.content = c.content;
    file.lastError = c.lastError;
    file.openStatus = c.open;
    file.readStatus = c.read;
    // The marker is -2 because -1 is a case of its own, in which the file does report a size but
    // an unusable one.
    file.sizeGiven = c.reportedSize != -2;
    file.reportedSize = c.reportedSize;
    Status_t status;
    IntrusivePtr_t<IXmlNodesetIO_t> importer = CreateXmlNodesetIO(true, status);
    EXPECT_EQ(importer->Import(file, *space).Value(), c.expected);
    // The readable file must leave an empty reason, so success is visible in the report as well as
    // in the status.
    EXPECT_EQ(std::string(importer->ImportReport().Failure()), c.failure);
  }
}

// A refused document or node is named as the user can find it in the file: the parser's
// error with its line, or the node element, its NodeId as written, its line and why.
TEST(XmlNodesetIOReport, ARefusedDocumentOrNodeIsNamedWithItsLineAndReason)
{
  // Holds no status, because each row's outcome follows from whether a failure text is expected.
  struct Case {
    const char* what;
    std::string text;
    std::string failure;
  };
  // One byte more than the 512 named in the expected text.
  const std::string longName(513, 'n');
  // The first reason quotes the XML parser's own error string, so other wording or numbering in
  // the parser changes it. Nested AtLine() calls give two lines, the node's and that of the
  // element at fault: the DisplayName row expects 7 for the node and 8 for its child. In the line
  // break row the parser turns the character reference into a real newline, and the report shows a
  // space in its place, both in the node's name and in the quoted text.
  const Case kCases[] = {
      {"not well-formed", "<UANodeSet>\n<UAObject></UANodeSet>",
       "no well-formed XML: Error=XML_ERROR_MISMATCHED_ELEMENT ErrorID=14 (0xe) Line number=2: XMLElement "
       "name=UAObject"},
      {"wrong root", "<UANodeSetChanges/>", "no UANodeSet root element"},
      {"no model and no namespaces", "<UANodeSet/>", "its NamespaceUris, ServerUris and Models do not fit together"},
      {"no NodeId", Document("<UAObject BrowseName=\"1:X\"/>\n"),
       AtLine("UAObject (none) at line ", kFirstBodyLine, ": it has no NodeId")},
      {"no BrowseName", Document("<UAObject NodeId=\"ns=1;i=1\"/>\n"),
       AtLine("UAObject ns=1;i=1 at line ", kFirstBodyLine, ": it has no BrowseName")},
      {"BrowseName too long", Document("<UAObject NodeId=\"ns=1;i=1\" BrowseName=\"1:" + longName + "\"/>\n"),
       AtLine("UAObject ns=1;i=1 at line ", kFirstBodyLine, ": its BrowseName is longer than 512 bytes")},
      {"unknown alias", Document("<UAVariable NodeId=\"ns=1;i=1\" BrowseName=\"1:V\" DataType=\"Nope\"/>\n"),
       AtLine("UAVariable ns=1;i=1 at line ", kFirstBodyLine, ": \"Nope\" is no NodeId, nor an alias defined before it")},
      // A line break from the document would split the user's one line.
      {"line break in a NodeId", Document("<UAObject NodeId=\"a&#10;b\" BrowseName=\"1:X\"/>\n"),
       AtLine("UAObject a b at line ", kFirstBodyLine, ": \"a b\" is no NodeId, nor an alias defined before it")},
      {"NodeId twice", Document(Object(1) + Object(1)),
       AtLine("UAObject ns=1;i=1 at line ", kFirstBodyLine + 1, ": its NodeId is already in the address space")},
      {"DisplayName without text",
       Document("<UAObject NodeId=\"ns=1;i=1\" BrowseName=\"1:X\">\n<DisplayName/></UAObject>\n"),
       AtLine("UAObject ns=1;i=1 at line ", kFirstBodyLine, AtLine(": its DisplayName at line ", kFirstBodyLine + 1,
                                                                   " has no text")
                                                                .c_str())},
      {"Value that cannot be decoded",
       Document("<UAVariable NodeId=\"ns=1;i=1\" BrowseName=\"1:V\" DataType=\"i=7\">\n<Value><UInt32 "
                "xmlns=\"http://opcfoundation.org/UA/2008/02/Types.xsd\">x</UInt32></Value></UAVariable>\n"),
       AtLine("UAVariable ns=1;i=1 at line ", kFirstBodyLine,
              AtLine(": its Value at line ", kFirstBodyLine + 1, " cannot be decoded").c_str())},
      {"unknown reference type", Document(ReferenceTypes() + Object(1, Reference("ns=1;i=777", "ns=1;i=2")) + Object(2)),
       AtLine("UAObject ns=1;i=1 at line ", kFirstLineAfterTypes,
              AtLine(": the type \"ns=1;i=777\" of its Reference at line ", kFirstLineAfterTypes,
                     " is no ReferenceType of the file or the address space")
                  .c_str())},
      {"abstract reference type", Document(ReferenceTypes() + Object(1, Reference("i=33", "ns=1;i=2")) + Object(2)),
       AtLine("UAObject ns=1;i=1 at line ", kFirstLineAfterTypes,
              AtLine(": its Reference at line ", kFirstLineAfterTypes, " is of an abstract type").c_str())},
      {"change of a node found nowhere",
       Document(ReferenceTypes() + "<ReferencesToAdd><Reference Source=\"ns=1;i=5\" ReferenceType=\"i=47\">ns=1;i=6"
                                   "</Reference></ReferencesToAdd>"),
       AtLine("the Source \"ns=1;i=5\" of the change at line ", kFirstLineAfterTypes,
              " is no node of the file or the address space")},
      // A failure that its block records and goes past is no cause of anything.
      {"NodesToAdd with a failing node",
       Document("<NodesToAdd>" + Object(1) + Object(1) + Object(3) + "</NodesToAdd>"), ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    IntrusivePtr_t<AddressSpace_t> space = nodeset_test::NewAddressSpace();
    NodesetImportReport_t report;
    Status_t status = ImportText(c.text, *space, report);
    // Ties status and reason together: a bad status needs a reason, and a good one must have none.
    // The NodesToAdd row relies on the second half, since its repeated node fails while the import
    // as a whole does not.
    EXPECT_EQ(status.IsBad(), !c.failure.empty());
    EXPECT_EQ(std::string(report.Failure()), c.failure);
  }
}

// A reference whose other end is in neither the file nor the address space is made by
// NodeId and the import goes on; the user is told of each, in the direction the document
// means, and of the first few by name.
TEST(XmlNodesetIOReport, ReferencesToNodesFoundNowhereAreCountedAndTheFirstNamed)
{
  struct Case {
    const char* what;
    std::string body;
    // Counts every unresolved reference, also those beyond the few that are listed.
    uint32_t count;
    std::string listed[NodesetImportReport_t::kListedReferences];
  };
  const int line = kFirstLineAfterTypes;
  std::string five;
  // Targets run from i=91 to i=95 while the nodes are 1 to 5, so none of the five can be found.
  for (uint32_t i = 1; i <= 5; ++i) five += Object(i, Reference("i=47", "ns=1;i=9" + std::to_string(i)));
  const Case kCases[] = {
      {"every target found", Object(1, Reference("i=35", "ns=1;i=2")) + Object(2, Reference("i=35", "ns=1;i=1", false)),
       0, {"", "", ""}},
      {"an inverse Organizes from nowhere", Object(1, Reference("i=35", "ns=1;i=99", false)), 1,
       {AtLine("ns=1;i=99 -i=35-> ns=1;i=1 (line ", line, ")"), "", ""}},
      {"a forward reference to nowhere", Object(1, Reference("i=47", "ns=1;i=98")), 1,
       {AtLine("ns=1;i=1 -i=47-> ns=1;i=98 (line ", line, ")"), "", ""}},
      {"more than are listed", five, 5,
       {AtLine("ns=1;i=1 -i=47-> ns=1;i=91 (line ", line, ")"), AtLine("ns=1;i=2 -i=47-> ns=1;i=92 (line ", line + 1, ")"),
        AtLine("ns=1;i=3 -i=47-> ns=1;i=93 (line ", line + 2, ")")}},
      {"ReferencesToAdd to nowhere",
       Object(1) + "<ReferencesToAdd><Reference Source=\"ns=1;i=1\" ReferenceType=\"i=47\">ns=1;i=97</Reference>"
                   "</ReferencesToAdd>",
       1, {AtLine("ns=1;i=1 -i=47-> ns=1;i=97 (line ", line + 1, ")"), "", ""}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    IntrusivePtr_t<AddressSpace_t> space = nodeset_test::NewAddressSpace();
    NodesetImportReport_t report;
    // Unresolved references leave the status Good and the failure text empty; the count and the
    // list are the only signs of them.
    ASSERT_EQ(ImportText(Document(ReferenceTypes() + c.body), *space, report).Value(), Good);
    EXPECT_STREQ(report.Failure(), "");
    EXPECT_EQ(report.UnresolvedReferenceCount(), c.count);
    // Also checks unused places, which must read as empty strings.
    for (uint32_t i = 0; i < NodesetImportReport_t::kListedReferences; ++i) {
      EXPECT_EQ(std::string(report.UnresolvedReference(i)), c.listed[i]) << i;
    }
    // The index just past the last place gives an empty string too, so a caller may ask for it
    // without a range check.
    EXPECT_STREQ(report.UnresolvedReference(NodesetImportReport_t::kListedReferences), "");
  }
}

// The report is the last import's: an importer used again starts afresh.
TEST(XmlNodesetIOReport, EachImportStartsAFreshReport)
{
  IntrusivePtr_t<AddressSpace_t> space = nodeset_test::NewAddressSpace();
  Status_t status;
  // One importer serves both imports, since the point is what remains in it between them.
  IntrusivePtr_t<IXmlNodesetIO_t> importer = CreateXmlNodesetIO(true, status);
  SafeRefCount_t<MemoryFile_t> dangling;
  dangling.content = Document(ReferenceTypes() + Object(1, Reference("i=47", "ns=1;i=98")));
  // Leaves one unresolved reference behind, so that the later 0 proves a reset and not just an
  // untouched counter.
  ASSERT_EQ(importer->Import(dangling, *space).Value(), Good);
  EXPECT_EQ(importer->ImportReport().UnresolvedReferenceCount(), 1u);
  SafeRefCount_t<MemoryFile_t> empty;
  // This import fails before there is any document to read, so the report has to be cleared ahead
  // of the file checks for the count below to be 0.
  EXPECT_EQ(importer->Import(empty, *space).Value(), BadInvalidArgument);
  EXPECT_EQ(importer->ImportReport().UnresolvedReferenceCount(), 0u);
  EXPECT_STREQ(importer->ImportReport().Failure(), "the file is empty");
}

}  // namespace
