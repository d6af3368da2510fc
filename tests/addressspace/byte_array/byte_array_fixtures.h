#ifndef TRAVO_TESTS_ADDRESSSPACE_BYTE_ARRAY_BYTE_ARRAY_FIXTURES_H
#define TRAVO_TESTS_ADDRESSSPACE_BYTE_ARRAY_BYTE_ARRAY_FIXTURES_H

#include <atomic>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "addressspace/address_space.h"
#include "addressspace/byte_array_record.h"
#include "addressspace/i_node.h"
#include "core/i_user_permissions.h"
#include "encoding/storage_buffer.h"
#include "runtime/allocatable.h"
#include "runtime/intrusive_list.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/safe_ref_count.h"
#include "types/array_ua.h"
#include "types/data_value.h"
#include "types/localizable_text_stored.h"
#include "types/localized_text.h"
#include "types/node_id.h"
#include "types/qualified_name.h"
#include "types/string.h"

namespace ba_test {

using namespace travo;

template <typename T>
IntrusivePtr_t<T> Make()
{
  return IntrusivePtr_t<T>(new SafeRefCount_t<T>());
}

IntrusivePtr_t<const NodeId_t> Id(uint32_t identifier, uint16_t namespaceIndex = 1);
IntrusivePtr_t<const NodeId_t> TextId(const char* identifier, uint16_t namespaceIndex = 1);
IntrusivePtr_t<const QualifiedName_t> Name(const char* name, uint16_t namespaceIndex = 1);
IntrusivePtr_t<LocalizedText_t> Text(const char* locale, const char* text);
IntrusivePtr_t<LocalizableTextStored_t> Texts(const std::vector<std::pair<std::string, std::string>>& localeAndText);
IntrusivePtr_t<ArrayUA_t<String_t>> Locales(const std::vector<std::string>& locales);
IntrusivePtr_t<ArrayUA_t<UInt32_t>> Dimensions(const std::vector<uint32_t>& dimensions);
IntrusivePtr_t<const DataValue_t> StringValue(const std::string& text);
std::string TextOf(const String_t& text);
// Whether two values are both absent or both present and equal.
bool SameValue(const BaseDataType_t* a, const BaseDataType_t* b);

// Permissions whose answers a test sets; every query is counted. Lives on the stack.
class Permissions_t : public IUserPermissions_t, public Allocatable_t {
public:
  int32_t RefCount() const override { return 1; }
  void AddRef() const override {}
  void Release() const override {}
  bool operator==(const IUserPermissions_t& other) const override { return &other == this; }
  bool operator!=(const IUserPermissions_t& other) const override { return &other != this; }
  Status_t GetVariableNodeUserAccessLevel(const IVariableNode_t&, AccessLevel_t& level) const override;
  Status_t SetVariableNodeUserAccessLevel(const IVariableNode_t&, const AccessLevel_t&) const override;
  Status_t GetNodeUserWriteMask(const INode_t&, WriteMask_t& mask) const override;
  Status_t SetNodeUserWriteMask(const INode_t&, const WriteMask_t&) const override;
  Status_t GetNodeUserVisibility(const INode_t&, bool& visible) const override;
  Status_t SetNodeUserVisibility(const INode_t&, bool) const override;
  Status_t GetMethodNodeUserExecutable(const IMethodNode_t&, bool& executable) const override;
  Status_t SetMethodNodeUserExecutable(const IMethodNode_t&, bool) const override;

  Status_t getStatus = Good;
  uint8_t accessLevel = 0xFF;
  bool visible = true;
  bool executable = true;
  mutable std::atomic<int32_t> queries{0};
};

IntrusivePtr_t<AddressSpace_t> NewAddressSpace();
// A counted buffer with room for capacity bytes, nothing written.
IntrusivePtr_t<StorageBuffer_t> NewBuffer(uint32_t capacity);
// A counted buffer of exactly these bytes, all written, none read.
IntrusivePtr_t<StorageBuffer_t> BufferWith(const std::vector<uint8_t>& bytes);
std::vector<uint8_t> WrittenBytes(IBuffer_t& buffer);
// The UA binary form of one value.
std::vector<uint8_t> Encoded(const BaseDataType_t& value);

// One in-memory node of each of the eight classes, every attribute set to a value that
// is not its default, each with three references (forward and inverse, numeric and
// string targets); display names in English. Made in the given address space.
std::vector<IntrusivePtr_t<INode_t>> SampleNodes(AddressSpace_t& addressSpace);
void ListOf(const std::vector<IntrusivePtr_t<INode_t>>& nodes, IntrusiveList_t<INode_t>& list);
// The container of the nodes, exported with or without display names.
std::vector<uint8_t> ExportedContainer(const std::vector<IntrusivePtr_t<INode_t>>& nodes, bool storeDisplayNames);

// The comparisons of an imported node with the node it was exported from.
void ExpectSameCommonAttributes(const INode_t& original, const INode_t& imported, bool displayNamesStored);
void ExpectSameReferences(const INode_t& original, const INode_t& imported);
void ExpectSameClassAttributes(const INode_t& original, const INode_t& imported);

// Calls every getter of the node and walks its references, whatever they answer: a
// damaged record must give defaults, never a read outside it.
void ReadEverything(const INode_t& node);

// A record made by hand, slot by slot (see ByteArrayRecord_t): slots not set are
// absent; values are laid out behind the table in slot order.
class RecordBuilder_t {
public:
  explicit RecordBuilder_t(uint32_t slotCount) : slots_(slotCount) {}
  // The common part of a node of a class: NodeId, BrowseName, NodeClass, the
  // RequiresSecureTransportLayer flag false and the reference count; the other slots
  // absent.
  static RecordBuilder_t Common(int32_t nodeClass, uint32_t classEntryCount, uint32_t referenceCount = 0);

  RecordBuilder_t& Set(uint32_t slot, const BaseDataType_t& value);
  RecordBuilder_t& SetClassEntry(uint32_t k, const BaseDataType_t& value);
  RecordBuilder_t& Absent(uint32_t slot);
  std::vector<uint8_t> Build() const;

private:
  std::vector<std::vector<uint8_t>> slots_;
  uint32_t referenceCount_ = 0;
};

inline ByteArrayRecord_t RecordOf(const std::vector<uint8_t>& bytes)
{
  return ByteArrayRecord_t(bytes.data(), uint32_t(bytes.size()));
}

}  // namespace ba_test

#endif
