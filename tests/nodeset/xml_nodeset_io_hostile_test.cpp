/*
 * Runs one large valid document through the importer, then thousands of damaged variants of it.
 * The first test shows that the undamaged document is accepted, which gives the second its
 * meaning: a refusal there comes from the damage. The second test makes few demands on individual
 * results, since its main yield is that every import returns and that a sanitizer build finds
 * nothing to report.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tests/nodeset/nodeset_test_support.h"

namespace {

using namespace travo;
using nodeset_test::Document;
using nodeset_test::ImportText;
using nodeset_test::ReferenceTypes;

// A document that touches every reader and value form.
std::string RichDocument()
{
  // Order matters: the Aliases come first because later elements use the names Organizes and
  // String. Sizes agree too, with ArrayDimensions 2 for two strings and a matrix dimension of 2
  // for a Guid and a ByteString. Node 12 is added, used as the source of a reference and then
  // deleted, so those three sections depend on one another.
  return Document(
      "<Aliases><Alias Alias=\"Organizes\">i=35</Alias><Alias Alias=\"String\">i=12</Alias></Aliases>" +
      ReferenceTypes() +
      "<UAObject NodeId=\"ns=1;i=1\" BrowseName=\"1:Box\" EventNotifier=\"1\" WriteMask=\"4\">"
      "<DisplayName Locale=\"en\">Box</DisplayName><Description>d</Description><Category>c</Category>"
      "<References><Reference ReferenceType=\"Organizes\">ns=1;i=2</Reference>"
      "<Reference ReferenceType=\"i=47\" IsForward=\"false\">ns=1;i=3</Reference></References></UAObject>"
      "<UAVariable NodeId=\"ns=1;i=2\" BrowseName=\"1:Names\" DataType=\"String\" ValueRank=\"1\" "
      "ArrayDimensions=\"2\" AccessLevel=\"3\" MinimumSamplingInterval=\"100\" Historizing=\"false\">"
      "<Value><ListOfString><String>a</String><String>b</String></ListOfString></Value></UAVariable>"
      "<UAVariable NodeId=\"ns=1;i=3\" BrowseName=\"1:Mixed\"><Value><Matrix><Dimensions><Int32>2</Int32>"
      "</Dimensions><Value><Guid><String>72962b91-fa75-4ae6-8d28-b404dc7daf63</String></Guid>"
      "<ByteString>YWJj</ByteString></Value></Matrix></Value></UAVariable>"
      "<UAVariable NodeId=\"ns=1;i=4\" BrowseName=\"1:Greeting\" DataType=\"i=21\"><Value><LocalizedText>"
      "<Locale>en</Locale><Text>Hi</Text></LocalizedText></Value><Translation><Text Locale=\"de\">Hallo</Text>"
      "</Translation></UAVariable>"
      "<UAVariable NodeId=\"ns=1;i=5\" BrowseName=\"1:When\"><Value><ListOfVariant><Variant><Value>"
      "<DateTime>2000-01-01T00:00:00.5+01:00</DateTime></Value></Variant><Variant><Value><NodeId><Identifier>"
      "ns=1;s=x</Identifier></NodeId></Value></Variant><QualifiedName><NamespaceIndex>1</NamespaceIndex>"
      "<Name>q</Name></QualifiedName></ListOfVariant></Value></UAVariable>"
      "<UAVariable NodeId=\"ns=1;i=6\" BrowseName=\"1:Doc\"><Value><XmlElement><a x=\"1\">t<b/></a></XmlElement>"
      "</Value></UAVariable>"
      "<UAVariableType NodeId=\"ns=1;i=7\" BrowseName=\"1:VT\" IsAbstract=\"true\"><Value><ExpandedNodeId>"
      "<Identifier>svr=1;nsu=urn:x%3By;i=5</Identifier></ExpandedNodeId></Value></UAVariableType>"
      "<UADataType NodeId=\"ns=1;i=8\" BrowseName=\"1:DT\"><Definition Name=\"1:DT\"><Field Name=\"f\" "
      "DataType=\"i=6\" ValueRank=\"-1\"/></Definition></UADataType>"
      "<UAMethod NodeId=\"ns=1;i=9\" BrowseName=\"1:Run\" Executable=\"true\"/>"
      "<UAView NodeId=\"ns=1;i=10\" BrowseName=\"1:View\" ContainsNoLoops=\"true\"/>"
      "<UAObjectType NodeId=\"ns=1;i=11\" BrowseName=\"1:OT\"/>"
      "<NodesToAdd><UAObject NodeId=\"ns=1;i=12\" BrowseName=\"1:Added\"/></NodesToAdd>"
      "<ReferencesToAdd><Reference Source=\"ns=1;i=12\" ReferenceType=\"i=35\">ns=1;i=1</Reference></ReferencesToAdd>"
      "<NodesToDelete><Node>ns=1;i=12</Node></NodesToDelete>");
}

TEST(XmlNodesetIOHostile, TheRichDocumentImports)
{
  IntrusivePtr_t<AddressSpace_t> space = nodeset_test::NewAddressSpace();
  EXPECT_EQ(ImportText(RichDocument(), *space).Value(), Good);
}

// Every byte of the document replaced in turn, and the document cut at every length:
// whatever the import answers, it must end without touching memory it does not own
// (the sanitizer build checks) and without leaving anything it cannot release.
TEST(XmlNodesetIOHostile, MutatedAndTruncatedDocumentsEndCleanly)
{
  const std::string original = RichDocument();
  // The quote and the angle bracket damage the markup; the 9 and the minus sign mostly leave it
  // well-formed and change numbers, identifiers and names instead, which takes the import further
  // in.
  const char replacements[] = {'"', '<', '9', '-'};
  uint32_t imports = 0;
  uint32_t good = 0;
  for (size_t position = 0; position < original.size(); ++position) {
    for (char replacement : replacements) {
      // Writing the same byte again would only import the undamaged document and raise the good
      // count without testing anything.
      if (original[position] == replacement) continue;
      std::string mutated = original;
      mutated[position] = replacement;
      // A fresh address space per import, since nodes left by an earlier variant would make the
      // next one fail on duplicate NodeIds.
      IntrusivePtr_t<AddressSpace_t> space = nodeset_test::NewAddressSpace();
      Status_t status = ImportText(mutated, *space);
      ++imports;
      if (status.IsGood()) ++good;
    }
    // Prefixes are tried at lengths 0, 3, 6 and so on, which keeps the running time down.
    if (position % 3 == 0) {
      IntrusivePtr_t<AddressSpace_t> space = nodeset_test::NewAddressSpace();
      Status_t status = ImportText(original.substr(0, position), *space);
      // A cut that removes 15 bytes or fewer may pass, as it can fall in the very last characters;
      // a longer cut must be refused. The subtraction is unsigned, so the document has to be
      // longer than 16 bytes. The streamed position names the failing cut.
      EXPECT_TRUE(status.IsBad() || position > original.size() - 16) << position;
    }
  }
  // Most mutations break something the import notices; some (inside texts) do not.
  EXPECT_GT(imports, good);
  // Guards against a run in which everything is refused for some unrelated reason.
  EXPECT_GT(good, 0u);
}

}  // namespace
