#ifndef TRAVO_HELPERS_FOLDER_H
#define TRAVO_HELPERS_FOLDER_H

#include <cstdint>

#include "helpers/helper_base.h"

namespace travo {

// The builder of folders: objects of FolderType. A new folder is linked to nothing but
// its type; the caller adds the reference from its parent (Organizes, say).
class Folder_t : public HelperBase_t {
public:
  static constexpr uint32_t kTypeDefinitionId = 61;

  Folder_t() {}
  ~Folder_t() override {}

  static IntrusivePtr_t<Folder_t> Create(const IntrusivePtr_t<const NodeId_t>& nodeId, const String_t& name,
                                         const IntrusivePtr_t<IAddressSpace_t>& space, Status_t& result);
  static IntrusivePtr_t<Folder_t> CreateWithGuidNodeId(uint16_t namespaceIndex, const Guid_t& identifier,
                                                       const IntrusivePtr_t<IAddressSpace_t>& space,
                                                       const String_t& name, Status_t& result);
  static IntrusivePtr_t<Folder_t> CreateWithNumericNodeId(uint16_t namespaceIndex, uint32_t identifier,
                                                          const IntrusivePtr_t<IAddressSpace_t>& space,
                                                          const String_t& name, Status_t& result);
  static IntrusivePtr_t<Folder_t> CreateWithOpaqueNodeId(uint16_t namespaceIndex, const ByteString_t& identifier,
                                                         const IntrusivePtr_t<IAddressSpace_t>& space,
                                                         const String_t& name, Status_t& result);
  static IntrusivePtr_t<Folder_t> CreateWithStringNodeId(uint16_t namespaceIndex, const String_t& identifier,
                                                         const IntrusivePtr_t<IAddressSpace_t>& space,
                                                         const String_t& name, Status_t& result);

  // Any object, without looking at its type.
  static IntrusivePtr_t<Folder_t> Attach(const IntrusivePtr_t<IObjectNode_t>& object,
                                         const IntrusivePtr_t<IAddressSpace_t>& space, Status_t& result);
  // Only an object of exactly FolderType.
  static IntrusivePtr_t<Folder_t> Get(const IntrusivePtr_t<IObjectNode_t>& object,
                                      const IntrusivePtr_t<IAddressSpace_t>& space, Status_t& result);
  static IntrusivePtr_t<Folder_t> Get(const NodeId_t& nodeId, const IntrusivePtr_t<IAddressSpace_t>& space,
                                      Status_t& result);

  IntrusivePtr_t<IObjectNode_t> ObjectNode();
  IntrusivePtr_t<const IObjectNode_t> ObjectNode() const;

private:
  template <typename I>
  static IntrusivePtr_t<Folder_t> CreateWithNodeId(uint16_t namespaceIndex, const I& identifier,
                                                   const IntrusivePtr_t<IAddressSpace_t>& space, const String_t& name,
                                                   Status_t& result);
};

}  // namespace travo

#endif
