#ifndef TRAVO_TESTS_NODESET_NODESET_TEST_SUPPORT_H
#define TRAVO_TESTS_NODESET_NODESET_TEST_SUPPORT_H

#include <cstdint>
#include <cstdio>
#include <string>
#include <tinyxml2.h>

#include "addressspace/address_space.h"
#include "addressspace/i_node.h"
#include "nodeset/nodeset_import_report.h"
#include "platform/i_file.h"
#include "runtime/allocatable.h"
#include "runtime/array.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/safe_ref_count.h"
#include "runtime/status.h"
#include "types/string.h"

namespace nodeset_test {

using namespace travo;

// A file held in memory, whose every step can be made to fail.
class MemoryFile_t : public IFile_t, public Allocatable_t {
public:
  explicit MemoryFile_t(const std::string& text = std::string()) : content(text) {}
  int64_t GetSize() override { return sizeGiven ? reportedSize : int64_t(content.size()); }
  bool IsWritable() override { return false; }
  uint32_t GetOpenHandleCount() override { return openHandles; }
  Status_t OpenForReading(std::FILE*& handle) override;
  Status_t Open(bool, bool, bool, bool, std::FILE*&) override { return BadNotSupported; }
  Status_t Close(std::FILE* handle) override;
  Status_t Read(std::FILE* handle, int32_t count, ByteString_t& buffer) override;
  Status_t Write(std::FILE*, const ByteString_t&) override { return BadNotSupported; }
  Status_t GetPosition(std::FILE*, int64_t&) override { return BadNotSupported; }
  Status_t SetPosition(std::FILE*, uint64_t) override { return BadNotSupported; }
  int32_t LastError() override { return lastError; }

  std::string content;
  bool sizeGiven = false;
  int64_t reportedSize = 0;
  Status_t openStatus = Good;
  Status_t readStatus = Good;
  Status_t closeStatus = Good;
  uint32_t openHandles = 0;
  uint32_t reads = 0;
  // What LastError answers, whatever failed.
  int32_t lastError = 0;
};

// An empty address space of the size the example server uses.
IntrusivePtr_t<AddressSpace_t> NewAddressSpace();

// A UANodeSet document: the namespace table urn:test:one (namespace 1), the standard
// model, the two URI table variables every import writes at its end, and body.
std::string Document(const std::string& body, const std::string& header = std::string());
// The reference types the tests' documents use: References (abstract, symmetric),
// HierarchicalReferences (abstract), Organizes, HasComponent, HasProperty,
// HasTypeDefinition, and ns=1;i=900 "Twins" (symmetric).
std::string ReferenceTypes();

// A UAObject "1:N<id>" of NodeId ns=1;i=<id>, with the References children given.
std::string Object(uint32_t id, const std::string& references = std::string());
// A Reference child element of the type to the target, forward or inverse.
std::string Reference(const char* type, const std::string& target, bool forward = true);
// Imports the document into the address space with a fresh importer.
Status_t ImportText(const std::string& text, IAddressSpace_t& addressSpace, bool checkExisting = true);
// The same, handing back the importer's report.
Status_t ImportText(const std::string& text, IAddressSpace_t& addressSpace, NodesetImportReport_t& report);

IntrusivePtr_t<INode_t> Find(IAddressSpace_t& addressSpace, uint32_t identifier, uint16_t namespaceIndex = 0);
// The references of a node of a type to a target in one direction.
uint32_t CountReferences(const INode_t& node, uint32_t typeId, uint32_t targetId, uint16_t targetNamespace,
                         bool inverse, uint16_t typeNamespace = 0);
uint32_t CountAllReferences(const INode_t& node);
std::string TextOf(const String_t& text);
std::string DisplayNameOf(const INode_t& node);

// An XML snippet parsed for the codec tests; root is its first element.
class ParsedXml_t {
public:
  explicit ParsedXml_t(const std::string& text);
  bool ok;
  tinyxml2::XMLDocument document;
  const tinyxml2::XMLElement* root;
};

// The map [0, entries...].
void SetMap(Array_t<uint32_t>& map, std::initializer_list<uint32_t> entries);

}  // namespace nodeset_test

#endif
