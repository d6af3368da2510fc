/*
 * Declares the builder through which callers make or wrap object nodes. Builders come from static
 * functions that return a counted pointer and report through the trailing result, which the caller
 * should test together with the pointer. Create and Get start from a node or id that exists
 * already, while the CreateWith functions make the node first. ObjectNode then leads back from the
 * builder to its node.
 */
#ifndef TRAVO_HELPERS_BASE_OBJECT_H
#define TRAVO_HELPERS_BASE_OBJECT_H

#include <cstdint>

#include "helpers/helper_base.h"

namespace travo {

// The builder of object nodes of any type: it creates them with a type definition of
// the caller's choice, or wraps an object whatever its type.
class BaseObject_t : public HelperBase_t {
public:
  // Takes no node, so a builder made directly with it is not attached by this class; the static
  // functions below return attached ones.
  BaseObject_t() {}
  // The override makes the compiler insist on a virtual destructor in HelperBase_t, on which
  // deletion through a base pointer depends.
  ~BaseObject_t() override {}

  // Wraps the object without looking at its type.
  static IntrusivePtr_t<BaseObject_t> Create(const IntrusivePtr_t<IObjectNode_t>& object,
                                             const IntrusivePtr_t<IAddressSpace_t>& space, Status_t& result);
  // Accepts an object of any type, unlike Get in BaseDataVariable_t and DataItem_t, which want
  // exactly their own type.
  static IntrusivePtr_t<BaseObject_t> Get(const IntrusivePtr_t<IObjectNode_t>& object,
                                          const IntrusivePtr_t<IAddressSpace_t>& space, Status_t& result);
  static IntrusivePtr_t<BaseObject_t> Get(const NodeId_t& nodeId, const IntrusivePtr_t<IAddressSpace_t>& space,
                                          Status_t& result);

  // A new object with a HasTypeDefinition to ns=0;i=typeDefinitionId.
  static IntrusivePtr_t<BaseObject_t> CreateWithGuidNodeId(uint16_t namespaceIndex, const Guid_t& identifier,
                                                           const IntrusivePtr_t<IAddressSpace_t>& space,
                                                           uint32_t typeDefinitionId, const String_t& browseName,
                                                           Status_t& result);
  // The identifier and typeDefinitionId are both uint32_t, so swapping them still compiles. The
  // counterparts in BaseDataVariable_t take browseName before typeDefinitionId and return the bare
  // node, not a builder.
  static IntrusivePtr_t<BaseObject_t> CreateWithNumericNodeId(uint16_t namespaceIndex, uint32_t identifier,
                                                              const IntrusivePtr_t<IAddressSpace_t>& space,
                                                              uint32_t typeDefinitionId, const String_t& browseName,
                                                              Status_t& result);
  static IntrusivePtr_t<BaseObject_t> CreateWithOpaqueNodeId(uint16_t namespaceIndex, const ByteString_t& identifier,
                                                             const IntrusivePtr_t<IAddressSpace_t>& space,
                                                             uint32_t typeDefinitionId, const String_t& browseName,
                                                             Status_t& result);
  static IntrusivePtr_t<BaseObject_t> CreateWithStringNodeId(uint16_t namespaceIndex, const String_t& identifier,
                                                             const IntrusivePtr_t<IAddressSpace_t>& space,
                                                             uint32_t typeDefinitionId, const String_t& browseName,
                                                             Status_t& result);

  // Empty without a node or when the node is no object.
  IntrusivePtr_t<IObjectNode_t> ObjectNode();
  IntrusivePtr_t<const IObjectNode_t> ObjectNode() const;

private:
  // Defined in the source file, so it can be instantiated only there. Another kind of identifier
  // needs a public function beside these four and a GenerateNodeId that accepts it.
  template <typename I>
  static IntrusivePtr_t<BaseObject_t> CreateWithNodeId(uint16_t namespaceIndex, const I& identifier,
                                                       const IntrusivePtr_t<IAddressSpace_t>& space,
                                                       uint32_t typeDefinitionId, const String_t& browseName,
                                                       Status_t& result);
};

}  // namespace travo

#endif
