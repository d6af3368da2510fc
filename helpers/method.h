#ifndef TRAVO_HELPERS_METHOD_H
#define TRAVO_HELPERS_METHOD_H

#include <cstdint>

#include "helpers/helper_base.h"

namespace travo {

class Argument_t;
template <typename T>
class ArrayUA_t;
class LocalizedText_t;
class UInt32_t;

// The builder of method nodes and of their InputArguments and OutputArguments, against
// which the calls are checked. It does not run the method: the application installs its
// handler on MethodNode().
class Method_t : public HelperBase_t {
public:
  static constexpr uint32_t kArgumentDataType = 296;

  Method_t() {}
  // With removal asked for, the argument properties go before the method.
  ~Method_t() override;

  static IntrusivePtr_t<Method_t> CreateWithGuidNodeId(uint16_t namespaceIndex, const Guid_t& identifier,
                                                       const IntrusivePtr_t<IAddressSpace_t>& space,
                                                       const String_t& browseName, bool executable, Status_t& result);
  static IntrusivePtr_t<Method_t> CreateWithNumericNodeId(uint16_t namespaceIndex, uint32_t identifier,
                                                          const IntrusivePtr_t<IAddressSpace_t>& space,
                                                          const String_t& browseName, bool executable,
                                                          Status_t& result);
  static IntrusivePtr_t<Method_t> CreateWithOpaqueNodeId(uint16_t namespaceIndex, const ByteString_t& identifier,
                                                         const IntrusivePtr_t<IAddressSpace_t>& space,
                                                         const String_t& browseName, bool executable,
                                                         Status_t& result);
  static IntrusivePtr_t<Method_t> CreateWithStringNodeId(uint16_t namespaceIndex, const String_t& identifier,
                                                         const IntrusivePtr_t<IAddressSpace_t>& space,
                                                         const String_t& browseName, bool executable,
                                                         Status_t& result);
  static IntrusivePtr_t<Method_t> Create(const IntrusivePtr_t<const NodeId_t>& nodeId, const String_t& browseName,
                                         const IntrusivePtr_t<IAddressSpace_t>& space, bool executable,
                                         Status_t& result);
  static IntrusivePtr_t<Method_t> Attach(const IntrusivePtr_t<IMethodNode_t>& method,
                                         const IntrusivePtr_t<IAddressSpace_t>& space, Status_t& result);
  // Methods have no type definition: nothing is checked.
  static IntrusivePtr_t<Method_t> Get(const IntrusivePtr_t<IMethodNode_t>& method,
                                      const IntrusivePtr_t<IAddressSpace_t>& space, Status_t& result);
  static IntrusivePtr_t<Method_t> Get(const NodeId_t& nodeId, const IntrusivePtr_t<IAddressSpace_t>& space,
                                      Status_t& result);

  IntrusivePtr_t<IMethodNode_t> MethodNode();
  IntrusivePtr_t<const IMethodNode_t> MethodNode() const;
  IntrusivePtr_t<IVariableNode_t> InputArguments();
  IntrusivePtr_t<const IVariableNode_t> InputArguments() const;
  IntrusivePtr_t<IVariableNode_t> OutputArguments();
  IntrusivePtr_t<const IVariableNode_t> OutputArguments() const;

  // The property gets a copy of the list (every argument cloned) as its value; it is
  // created when missing, with numericId as its identifier when the method's NodeId is
  // numeric (0 otherwise).
  Status_t CreateInputArguments(uint32_t numericId, const ArrayUA_t<Argument_t>& arguments);
  Status_t CreateInputArguments(const ArrayUA_t<Argument_t>& arguments);
  Status_t CreateOutputArguments(uint32_t numericId, const ArrayUA_t<Argument_t>& arguments);
  Status_t CreateOutputArguments(const ArrayUA_t<Argument_t>& arguments);

  // A new argument of DataType ns=0;i=dataTypeId; the holder changes only on success.
  Status_t CreateArgument(const char* name, uint32_t dataTypeId, int32_t valueRank,
                          IntrusivePtr_t<Argument_t>& argument);
  Status_t SetArgumentArrayDimensions(const ArrayUA_t<UInt32_t>& arrayDimensions,
                                      IntrusivePtr_t<Argument_t>& argument);
  Status_t SetArgumentDescription(const LocalizedText_t& description, IntrusivePtr_t<Argument_t>& argument);

private:
  Status_t CreateArgumentsProperty(uint32_t numericId, const char* browseName, const char* functionName,
                                   const ArrayUA_t<Argument_t>& arguments);
  template <typename I>
  static IntrusivePtr_t<Method_t> CreateWithNodeId(uint16_t namespaceIndex, const I& identifier,
                                                   const IntrusivePtr_t<IAddressSpace_t>& space,
                                                   const String_t& browseName, bool executable, Status_t& result);
};

}  // namespace travo

#endif
