/*
 * Provides the address spaces, NodeIds, text conversion and temporary file that the example tests
 * start from. A space or string NodeId that cannot be made comes back as an unset pointer and
 * without a test failure, so callers check it before use.
 */
#include "tests/examples/server/example_test_support.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>

#include "examples/server/configuration_builder.h"
#include "helpers/address_space_utilities.h"
#include "host/ua_server.h"
#include "types/node_id_numeric.h"
#include "types/string.h"

namespace example_test {

travo::IntrusivePtr_t<travo::IAddressSpace_t> NewAddressSpace()
{
  travo::Status_t status;
  return travo::UAServer_t::CreateAddressSpace(kAddressSpaceHashTableSize, status);
}

// A failed import drops the whole space, so a test gets either the imported nodes or an unset
// pointer, but not a half-filled space.
travo::IntrusivePtr_t<travo::IAddressSpace_t> StandardAddressSpace()
{
  travo::IntrusivePtr_t<travo::IAddressSpace_t> space = NewAddressSpace();
  travo::NodesetImportReport_t report;
  if (!space.is_set() || ImportNodesetFile(TRAVO_STANDARD_NODES_FILE, *space, report).IsBad()) {
    return travo::IntrusivePtr_t<travo::IAddressSpace_t>();
  }
  return space;
}

travo::IntrusivePtr_t<const travo::NodeId_t> NumericNodeId(uint16_t namespaceIndex, uint32_t identifier)
{
  travo::IntrusivePtr_t<travo::NodeIdNumeric_t> nodeId = Make<travo::NodeIdNumeric_t>();
  nodeId->Initialise(namespaceIndex, identifier);
  return nodeId;
}

travo::IntrusivePtr_t<const travo::NodeId_t> StringNodeId(uint16_t namespaceIndex, const char* identifier)
{
  travo::String_t text;
  travo::IntrusivePtr_t<travo::NodeId_t> nodeId;
  if (text.CopyFrom(identifier).IsBad()) return travo::IntrusivePtr_t<const travo::NodeId_t>();
  if (travo::AddressSpaceUtilities_t::GenerateStringNodeId(namespaceIndex, text, nodeId).IsBad()) {
    return travo::IntrusivePtr_t<const travo::NodeId_t>();
  }
  return nodeId;
}

std::string Text(const travo::String_t& text)
{
  // Also catches a negative length, which would turn into a huge count when cast to size_t.
  if (text.Length() <= 0) return std::string();
  return std::string(reinterpret_cast<const char*>(text.Payload().Data()), size_t(text.Length()));
}

TemporaryFile_t::TemporaryFile_t(const std::string& content)
{
  // Has to be a writable array, because mkdtemp replaces the X characters in place.
  char pattern[] = "/tmp/travo_example_XXXXXX";
  if (mkdtemp(pattern) == nullptr) return;
  folder_ = pattern;
  path_ = folder_ + "/nodes.xml";
  std::FILE* file = std::fopen(path_.c_str(), "wb");
  if (file == nullptr) return;
  std::fwrite(content.data(), 1, content.size(), file);
  std::fclose(file);
}

// The file goes first, as rmdir removes only an empty folder. An empty member means that
// construction stopped before that step.
TemporaryFile_t::~TemporaryFile_t()
{
  if (!path_.empty()) unlink(path_.c_str());
  if (!folder_.empty()) rmdir(folder_.c_str());
}

}  // namespace example_test
