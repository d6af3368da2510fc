/*
 * Supplies the nodeset tests with an in-memory file, builders for XML documents, import shortcuts
 * and ways to look at the resulting nodes. A test usually joins the text from ReferenceTypes,
 * Object and Reference into a body, wraps it with Document and passes it to ImportText. That
 * function reads it through a MemoryFile_t into an address space, which Find and the reference
 * counters then inspect. Failures to look something up come back as unset holders, zero counts or
 * empty strings, so the calling test has to assert on them.
 */
#include "tests/nodeset/nodeset_test_support.h"

#include <cstring>

#include "addressspace/i_iterator.h"
#include "addressspace/i_reference.h"
#include "nodeset/create_xml_nodeset_io.h"
#include "types/array_ua.h"
#include "types/byte_string.h"
#include "types/localized_text.h"
#include "types/node_id_numeric.h"

namespace nodeset_test {

// A forced failure returns before the count and the handle are touched, so a failed open leaves
// nothing to close.
Status_t MemoryFile_t::OpenForReading(std::FILE*& handle)
{
  if (openStatus.IsBad()) return openStatus;
  ++openHandles;
  // The handle is this object's own address, there to be a non-null token. It is no real stream
  // and must not reach a C library file function.
  handle = reinterpret_cast<std::FILE*>(this);
  return Good;
}

// The handle is counted as closed even when closeStatus is a failure, so a test can force an error
// and still check that no handle is left open. The count stops at 0 instead of wrapping round.
Status_t MemoryFile_t::Close(std::FILE*)
{
  if (openHandles > 0) --openHandles;
  return closeStatus;
}

// Each read starts at the beginning of the content, as no position is kept. Asking for more than
// there is fails rather than giving a short read: with 10 bytes of content, a count of 12 gives
// BadInternalError. Setting sizeGiven and a larger reportedSize leads a reader into that case. The
// read counter also counts failed attempts.
Status_t MemoryFile_t::Read(std::FILE*, int32_t count, ByteString_t& buffer)
{
  ++reads;
  if (readStatus.IsBad()) return readStatus;
  if (count < 0 || size_t(count) > content.size() || buffer.Length() < count) return BadInternalError;
  if (count > 0) std::memcpy(buffer.Data(), content.data(), size_t(count));
  return Good;
}

IntrusivePtr_t<AddressSpace_t> NewAddressSpace()
{
  IntrusivePtr_t<AddressSpace_t> space(new SafeRefCount_t<AddressSpace_t>());
  // A failed set-up gives an unset holder, so the caller would notice at its first use of the
  // space.
  if (space->Initialise(9973).IsBad()) return IntrusivePtr_t<AddressSpace_t>();
  return space;
}

// A non-empty header replaces both the namespace table and the model list, so it must supply
// whichever the test needs. An empty one selects the defaults; a single space is enough to get a
// document with neither.
std::string Document(const std::string& body, const std::string& header)
{
  std::string text =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
      "<UANodeSet xmlns=\"http://opcfoundation.org/UA/2011/03/UANodeSet.xsd\">\n";
  if (header.empty()) {
    text +=
        "<NamespaceUris><Uri>urn:test:one</Uri></NamespaceUris>\n"
        "<Models><Model ModelUri=\"http://opcfoundation.org/UA/\" Version=\"1.05\" "
        "PublicationDate=\"2026-05-01T00:00:00Z\"/></Models>\n";
  } else {
    text += header;
  }
  // Placed before the body and independent of the header, so a body must not define nodes 2254 and
  // 2255 again unless duplicates are the point of the test.
  text +=
      "<UAVariable NodeId=\"i=2254\" BrowseName=\"ServerArray\" DataType=\"i=12\" ValueRank=\"1\"/>\n"
      "<UAVariable NodeId=\"i=2255\" BrowseName=\"NamespaceArray\" DataType=\"i=12\" ValueRank=\"1\"/>\n";
  text += body;
  text += "</UANodeSet>\n";
  return text;
}

// The last type uses namespace index 1, so the document around it needs a namespace table with at
// least one URI, such as the default header's.
std::string ReferenceTypes()
{
  return "<UAReferenceType NodeId=\"i=31\" BrowseName=\"References\" IsAbstract=\"true\" Symmetric=\"true\"/>\n"
         "<UAReferenceType NodeId=\"i=33\" BrowseName=\"HierarchicalReferences\" IsAbstract=\"true\"/>\n"
         "<UAReferenceType NodeId=\"i=35\" BrowseName=\"Organizes\"><InverseName>OrganizedBy</InverseName>"
         "</UAReferenceType>\n"
         "<UAReferenceType NodeId=\"i=47\" BrowseName=\"HasComponent\"/>\n"
         "<UAReferenceType NodeId=\"i=46\" BrowseName=\"HasProperty\"/>\n"
         "<UAReferenceType NodeId=\"i=40\" BrowseName=\"HasTypeDefinition\"/>\n"
         "<UAReferenceType NodeId=\"ns=1;i=900\" BrowseName=\"1:Twins\" Symmetric=\"true\"/>\n";
}

// Object(5) gives NodeId ns=1;i=5 and BrowseName 1:N5. The references text is inserted as raw XML,
// so several Reference results can simply be joined.
std::string Object(uint32_t id, const std::string& references)
{
  std::string text = "<UAObject NodeId=\"ns=1;i=" + std::to_string(id) + "\" BrowseName=\"1:N" + std::to_string(id) + "\"";
  if (references.empty()) return text + "/>\n";
  return text + "><References>" + references + "</References></UAObject>\n";
}

// The IsForward attribute is written for inverse references alone; forward ones rely on its
// default, so both spellings get exercised.
std::string Reference(const char* type, const std::string& target, bool forward)
{
  return std::string("<Reference ReferenceType=\"") + type + "\"" + (forward ? "" : " IsForward=\"false\"") + ">" +
         target + "</Reference>";
}

// The importer is made anew on each call, so two imports into one space share nothing but that
// space.
Status_t ImportText(const std::string& text, IAddressSpace_t& addressSpace, bool checkExisting)
{
  Status_t status;
  IntrusivePtr_t<IXmlNodesetIO_t> importer = CreateXmlNodesetIO(checkExisting, status);
  if (status.IsBad()) return status;
  SafeRefCount_t<MemoryFile_t> file;
  file.content = text;
  return importer->Import(file, addressSpace);
}

// Runs with the check for existing nodes on. The report is handed back after a failed import as
// well, but stays untouched if no importer could be made.
Status_t ImportText(const std::string& text, IAddressSpace_t& addressSpace, NodesetImportReport_t& report)
{
  Status_t status;
  IntrusivePtr_t<IXmlNodesetIO_t> importer = CreateXmlNodesetIO(true, status);
  if (status.IsBad()) return status;
  SafeRefCount_t<MemoryFile_t> file;
  file.content = text;
  status = importer->Import(file, addressSpace);
  report = importer->ImportReport();
  return status;
}

IntrusivePtr_t<INode_t> Find(IAddressSpace_t& addressSpace, uint32_t identifier, uint16_t namespaceIndex)
{
  NodeIdNumeric_t nodeId(namespaceIndex, identifier);
  Status_t status;
  // The lookup status is dropped; a test learns of a missing node from the unset holder.
  return addressSpace.FindNode(nodeId, status);
}

// Counts exact matches of type, target and direction, without following subtypes. Zero can also
// mean that the node gave no iterator. Tests compare with 1 to catch duplicates as well as missing
// references.
uint32_t CountReferences(const INode_t& node, uint32_t typeId, uint32_t targetId, uint16_t targetNamespace,
                         bool inverse, uint16_t typeNamespace)
{
  NodeIdNumeric_t type(typeNamespace, typeId);
  NodeIdNumeric_t target(targetNamespace, targetId);
  Status_t status;
  IntrusivePtr_t<const IIterator_t<IReference_t>> references = node.ReferencesIterator(status);
  uint32_t count = 0;
  if (!references.is_set()) return 0;
  for (IntrusivePtr_t<IReference_t> reference = references->First(); reference.is_set();
       reference = references->Next()) {
    if (reference->IsInverse() != inverse) continue;
    // Either NodeId may be unset, so each is tested before it is dereferenced.
    if (!reference->ReferenceTypeId().is_set() || *reference->ReferenceTypeId() != type) continue;
    if (!reference->TargetNodeId().is_set() || *reference->TargetNodeId() != target) continue;
    ++count;
  }
  return count;
}

uint32_t CountAllReferences(const INode_t& node)
{
  Status_t status;
  IntrusivePtr_t<const IIterator_t<IReference_t>> references = node.ReferencesIterator(status);
  uint32_t count = 0;
  if (!references.is_set()) return 0;
  for (IntrusivePtr_t<IReference_t> reference = references->First(); reference.is_set();
       reference = references->Next()) {
    ++count;
  }
  return count;
}

std::string TextOf(const String_t& text)
{
  // Also catches a negative length, which would turn into a huge size in the conversion below.
  if (text.Length() <= 0) return std::string();
  return std::string(reinterpret_cast<const char*>(text.Payload().Data()), size_t(text.Length()));
}

// Gives locale and text joined by a slash, such as en/Pump, or /Pump without a locale. An unset
// name gives an empty string with no slash, so it differs from a name whose parts are both empty.
std::string DisplayNameOf(const INode_t& node)
{
  ArrayUA_t<String_t> noLocales;
  Status_t status;
  IntrusivePtr_t<const LocalizedText_t> text = node.DisplayName(noLocales, status);
  if (!text.is_set()) return std::string();
  return TextOf(text->Locale()) + "/" + TextOf(text->Text());
}

// White space is preserved so that codec tests see text content as written. The root points into
// the document member, so it is valid only as long as this object lives, and it stays null when
// parsing fails.
ParsedXml_t::ParsedXml_t(const std::string& text)
  : ok(false), document(true, tinyxml2::PRESERVE_WHITESPACE), root(nullptr)
{
  ok = document.Parse(text.c_str(), text.size()) == tinyxml2::XML_SUCCESS;
  if (ok) root = document.FirstChildElement();
}

// Entry 0 is fixed at 0 because namespace 0 maps to itself. The entries 3 and 4 give a map of size
// 3: 0, 3, 4.
void SetMap(Array_t<uint32_t>& map, std::initializer_list<uint32_t> entries)
{
  map.Initialise(int32_t(entries.size() + 1));
  map[0] = 0;
  uint32_t i = 1;
  for (uint32_t entry : entries) map[i++] = entry;
}

}  // namespace nodeset_test
