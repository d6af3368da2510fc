/*
 * Feeds whole documents and in-memory files to the nodeset importer and checks the status that
 * comes back. Some tests pass a string through the ImportText helper; the others hand an importer
 * a MemoryFile_t whose statuses and reported size are set beforehand, then inspect its counters
 * for reads and open handles. A TraceRecorder_t, where used, must exist before the import so that
 * it can count the failure reports. Refusals are also checked, in several tests, to leave the
 * address space without entries.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "nodeset/create_xml_nodeset_io.h"
#include "nodeset/nodeset_operation_result.h"
#include "nodeset/xml_nodeset_io.h"
#include "tests/nodeset/nodeset_test_support.h"
#include "tests/support/test_memory.h"
#include "tests/support/trace_recorder.h"
#include "types/localized_text.h"

namespace {

using namespace travo;
using nodeset_test::DisplayNameOf;
using nodeset_test::Document;
using nodeset_test::Find;
using nodeset_test::MemoryFile_t;

const char kObject[] = "<UAObject NodeId=\"ns=1;i=1\" BrowseName=\"1:Thing\"/>\n";

// The document is outside input: every way it can be broken ends the import with a
// clear status before anything is built.
TEST(XmlNodesetIODocument, BrokenDocumentsAreRefusedWithAClearStatus)
{
  // With the loop this makes 201 opening tags, none of them closed.
  std::string deep = "<a>";
  for (int i = 0; i < 200; ++i) deep += "<a>";
  struct Case {
    const char* what;
    std::string text;
    uint32_t expected;
  };
  const Case cases[] = {
      {"empty file", "", BadInvalidArgument},
      {"spaces only", "   \n", BadInvalidArgument},
      {"not well-formed", "<UANodeSet><UAObject></UANodeSet>", BadInvalidArgument},
      {"unclosed root", "<UANodeSet>", BadInvalidArgument},
      {"text, no XML", "NodeSet", BadInvalidArgument},
      {"wrong root", "<UANodeSetChanges/>", BadInvalidArgument},
      {"root nested elsewhere", "<Wrapper><UANodeSet/></Wrapper>", BadInvalidArgument},
      {"nesting beyond the parser's bound", "<UANodeSet>" + deep, BadInvalidArgument},
      {"no model and no namespaces", "<UANodeSet/>", BadUnexpectedError},
      {"well-formed", Document(kObject), Good},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    IntrusivePtr_t<AddressSpace_t> space = nodeset_test::NewAddressSpace();
    travo_test::TraceRecorder_t recorder;
    EXPECT_EQ(nodeset_test::ImportText(c.text, *space).Value(), c.expected);
    // The well-formed row is left out here: it reports no failure, and its object does end up in
    // the address space.
    if (c.expected != Good) {
      EXPECT_EQ(recorder.CountReports(c.expected), 1u);
      EXPECT_EQ(space->EntryCount(), 0u);
    }
  }
}

TEST(XmlNodesetIODocument, FileFailuresPassOnAndTheHandleIsClosed)
{
  struct Case {
    const char* what;
    Status_t open;
    Status_t read;
    Status_t close;
    uint32_t expected;
  };
  const Case cases[] = {
      {"open", BadNotReadable, Good, Good, BadNotReadable},
      {"read", Good, BadInternalError, Good, BadInternalError},
      {"close", Good, Good, BadUnexpectedError, BadUnexpectedError},
      {"none", Good, Good, Good, Good},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    IntrusivePtr_t<AddressSpace_t> space = nodeset_test::NewAddressSpace();
    SafeRefCount_t<MemoryFile_t> file;
    file.content = Document(kObject);
    // One status per row is bad, so the expected result shows which step's failure came through
    // unchanged.
    file.openStatus = c.open;
    file.readStatus = c.read;
    file.closeStatus = c.close;
    Status_t status;
    IntrusivePtr_t<IXmlNodesetIO_t> importer = CreateXmlNodesetIO(true, status);
    EXPECT_EQ(importer->Import(file, *space).Value(), c.expected);
    // Must hold on every row, also when the read fails after a successful open: the importer still
    // has to close what it opened.
    EXPECT_EQ(file.openHandles, 0u);
  }
}

// The whole file is read into memory: its size is checked before anything is allocated.
TEST(XmlNodesetIODocument, OversizedFilesAreRefusedBeforeTheyAreRead)
{
  IntrusivePtr_t<AddressSpace_t> space = nodeset_test::NewAddressSpace();
  SafeRefCount_t<XmlNodesetIO_t> importer;
  ASSERT_EQ(importer.Initialise(true).Value(), Good);
  EXPECT_EQ(importer.MaxDocumentSize(), 64 * 1024 * 1024);
  // The first size is one byte over the limit, 67108865. The second, 2^40, has only zero bits in
  // its low 32, so a size narrowed to 32 bits would look like 0 and pass. The negative sizes would
  // pass a check that has only an upper bound.
  const int64_t sizes[] = {int64_t(64) * 1024 * 1024 + 1, int64_t(1) << 40, -1, -4096};
  for (int64_t size : sizes) {
    SCOPED_TRACE(size);
    SafeRefCount_t<MemoryFile_t> file;
    file.content = Document(kObject);
    // The content itself is small, so only the reported size can cause the refusal.
    file.sizeGiven = true;
    file.reportedSize = size;
    EXPECT_EQ(importer.Import(file, *space).Value(), BadInvalidArgument);
    EXPECT_EQ(file.reads, 0u);
  }
  SafeRefCount_t<MemoryFile_t> file;
  file.content = Document(kObject);
  // The limit is inclusive: a document of n bytes is refused at n - 1 and accepted at n. The same
  // importer succeeds right after its refusals.
  importer.MaxDocumentSize(int64_t(file.content.size()) - 1);
  EXPECT_EQ(importer.Import(file, *space).Value(), BadInvalidArgument);
  importer.MaxDocumentSize(int64_t(file.content.size()));
  EXPECT_EQ(importer.Import(file, *space).Value(), Good);
}

// The parser expands the five XML entities and character references, nothing declared.
TEST(XmlNodesetIODocument, DeclaredEntitiesAreNotExpanded)
{
  // An XML declaration may stand only at the very start, before the DOCTYPE. Document() writes its
  // own, so substr cuts it off by length; this depends on the helper beginning with exactly that
  // text.
  std::string text =
      "<?xml version=\"1.0\"?>\n<!DOCTYPE UANodeSet [<!ENTITY xxe SYSTEM \"file:///etc/hostname\">"
      "<!ENTITY big \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\">]>\n" +
      Document("<UAObject NodeId=\"ns=1;i=1\" BrowseName=\"1:Thing\"><DisplayName>&xxe;&big;&amp;&#65;</DisplayName>"
               "</UAObject>\n")
          .substr(std::string("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n").size());
  IntrusivePtr_t<AddressSpace_t> space = nodeset_test::NewAddressSpace();
  ASSERT_EQ(nodeset_test::ImportText(text, *space).Value(), Good);
  IntrusivePtr_t<INode_t> node = Find(*space, 1, 1);
  ASSERT_TRUE(node.is_set());
  // The part before the slash is the locale, empty here. The two declared names stay as written,
  // while &amp; becomes & and &#65; becomes A.
  EXPECT_EQ(DisplayNameOf(*node), "/&xxe;&big;&A");
}

TEST(XmlNodesetIODocument, AFileThatCannotBeHeldIsRefused)
{
  IntrusivePtr_t<AddressSpace_t> space = nodeset_test::NewAddressSpace();
  Status_t status;
  {
    // The inner scope ends the refusal of memory before the checks run; the address space is
    // created ahead of it for the same reason.
    travo_test::RefusingMemory_t refusing;
    status = nodeset_test::ImportText(Document(kObject), *space);
  }
  EXPECT_EQ(status.Value(), BadOutOfMemory);
  EXPECT_EQ(space->EntryCount(), 0u);
}

TEST(XmlNodesetIODocument, OperationsBesidesImportAreNotImplemented)
{
  IntrusivePtr_t<AddressSpace_t> space = nodeset_test::NewAddressSpace();
  Status_t status;
  IntrusivePtr_t<IXmlNodesetIO_t> importer = CreateXmlNodesetIO(false, status);
  ASSERT_EQ(status.Value(), Good);
  SafeRefCount_t<MemoryFile_t> file;
  file.content = Document(kObject);
  IntrusiveList_t<NodesetOperationResult_t> results;
  travo_test::TraceRecorder_t recorder;
  EXPECT_EQ(importer->Import(file, *space, results).Value(), BadNotImplemented);
  EXPECT_EQ(importer->Export(file, *space).Value(), BadNotImplemented);
  EXPECT_EQ(importer->Update(file, *space, true, results).Value(), BadNotImplemented);
  EXPECT_EQ(importer->Update(file, *space, results).Value(), BadNotImplemented);
  // One report for each of the four refused calls.
  EXPECT_EQ(recorder.CountReports(BadNotImplemented), 4u);
  EXPECT_EQ(space->EntryCount(), 0u);
  EXPECT_EQ(file.reads, 0u);
}

}  // namespace
