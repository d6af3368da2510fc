#include "helpers/method.h"

#include <new>

#include "runtime/safe_ref_count.h"
#include "runtime/trace.h"
#include "types/argument.h"
#include "types/array_ua.h"
#include "types/byte_string.h"
#include "types/guid.h"
#include "types/localized_text.h"
#include "types/node_id.h"
#include "types/node_id_numeric.h"
#include "types/numbers.h"
#include "types/string.h"

namespace travo {

namespace {
const char* const kInputArguments = "InputArguments";
const char* const kOutputArguments = "OutputArguments";
}  // namespace

Method_t::~Method_t()
{
  if (removeNodeOnDestruction) RemovePropertyNodes({kInputArguments, kOutputArguments});
}

template <typename I>
IntrusivePtr_t<Method_t> Method_t::CreateWithNodeId(uint16_t namespaceIndex, const I& identifier,
                                                    const IntrusivePtr_t<IAddressSpace_t>& space,
                                                    const String_t& browseName, bool executable, Status_t& result)
{
  IntrusivePtr_t<const NodeId_t> nodeId;
  result = GenerateNodeId(namespaceIndex, identifier, nodeId);
  if (result.IsBad()) return IntrusivePtr_t<Method_t>();
  return Create(nodeId, browseName, space, executable, result);
}

IntrusivePtr_t<Method_t> Method_t::CreateWithGuidNodeId(uint16_t namespaceIndex, const Guid_t& identifier,
                                                        const IntrusivePtr_t<IAddressSpace_t>& space,
                                                        const String_t& browseName, bool executable, Status_t& result)
{
  return CreateWithNodeId(namespaceIndex, identifier, space, browseName, executable, result);
}

IntrusivePtr_t<Method_t> Method_t::CreateWithNumericNodeId(uint16_t namespaceIndex, uint32_t identifier,
                                                           const IntrusivePtr_t<IAddressSpace_t>& space,
                                                           const String_t& browseName, bool executable,
                                                           Status_t& result)
{
  return CreateWithNodeId(namespaceIndex, identifier, space, browseName, executable, result);
}

IntrusivePtr_t<Method_t> Method_t::CreateWithOpaqueNodeId(uint16_t namespaceIndex, const ByteString_t& identifier,
                                                          const IntrusivePtr_t<IAddressSpace_t>& space,
                                                          const String_t& browseName, bool executable,
                                                          Status_t& result)
{
  return CreateWithNodeId(namespaceIndex, identifier, space, browseName, executable, result);
}

IntrusivePtr_t<Method_t> Method_t::CreateWithStringNodeId(uint16_t namespaceIndex, const String_t& identifier,
                                                          const IntrusivePtr_t<IAddressSpace_t>& space,
                                                          const String_t& browseName, bool executable,
                                                          Status_t& result)
{
  return CreateWithNodeId(namespaceIndex, identifier, space, browseName, executable, result);
}

IntrusivePtr_t<Method_t> Method_t::Create(const IntrusivePtr_t<const NodeId_t>& nodeId, const String_t& browseName,
                                          const IntrusivePtr_t<IAddressSpace_t>& space, bool executable,
                                          Status_t& result)
{
  IntrusivePtr_t<IMethodNode_t> method = CreateMethodNode(nodeId, space, browseName, executable, result);
  if (result.IsBad() || !method.is_set()) return IntrusivePtr_t<Method_t>();
  return Attach(method, space, result);
}

IntrusivePtr_t<Method_t> Method_t::Attach(const IntrusivePtr_t<IMethodNode_t>& method,
                                          const IntrusivePtr_t<IAddressSpace_t>& space, Status_t& result)
{
  return AttachBuilder<Method_t>(method, space, result);
}

IntrusivePtr_t<Method_t> Method_t::Get(const IntrusivePtr_t<IMethodNode_t>& method,
                                       const IntrusivePtr_t<IAddressSpace_t>& space, Status_t& result)
{
  return GetBuilder<Method_t>(method, space, 0, result);
}

IntrusivePtr_t<Method_t> Method_t::Get(const NodeId_t& nodeId, const IntrusivePtr_t<IAddressSpace_t>& space,
                                       Status_t& result)
{
  return GetBuilderById<Method_t, IMethodNode_t>(nodeId, space, 0, result);
}

IntrusivePtr_t<IMethodNode_t> Method_t::MethodNode() { return RuntimeCast<IMethodNode_t>(node.get()); }

IntrusivePtr_t<const IMethodNode_t> Method_t::MethodNode() const
{
  return RuntimeCast<const IMethodNode_t>(static_cast<const INode_t*>(node.get()));
}

IntrusivePtr_t<IVariableNode_t> Method_t::InputArguments() { return PropertyNamed(kInputArguments); }

IntrusivePtr_t<const IVariableNode_t> Method_t::InputArguments() const { return PropertyNamed(kInputArguments); }

IntrusivePtr_t<IVariableNode_t> Method_t::OutputArguments() { return PropertyNamed(kOutputArguments); }

IntrusivePtr_t<const IVariableNode_t> Method_t::OutputArguments() const { return PropertyNamed(kOutputArguments); }

Status_t Method_t::CreateArgumentsProperty(uint32_t numericId, const char* browseName, const char* functionName,
                                           const ArrayUA_t<Argument_t>& arguments)
{
  IntrusivePtr_t<ArrayUA_t<Argument_t>> value(new (std::nothrow) SafeRefCount_t<ArrayUA_t<Argument_t>>(), true);
  if (!value.is_set()) return TRAVO_REPORT(functionName, BadOutOfMemory);
  IntrusivePtr_t<IVariableNode_t> property = PropertyNamed(browseName);
  return CreatePropertyAndAssignValue(*this, numericId, browseName, kArgumentDataType,
                                      IntrusivePtr_t<BaseDataType_t>(value), arguments, property);
}

Status_t Method_t::CreateInputArguments(uint32_t numericId, const ArrayUA_t<Argument_t>& arguments)
{
  return CreateArgumentsProperty(numericId, kInputArguments, "travo::Method_t::CreateInputArguments", arguments);
}

Status_t Method_t::CreateInputArguments(const ArrayUA_t<Argument_t>& arguments)
{
  return CreateInputArguments(0, arguments);
}

Status_t Method_t::CreateOutputArguments(uint32_t numericId, const ArrayUA_t<Argument_t>& arguments)
{
  return CreateArgumentsProperty(numericId, kOutputArguments, "travo::Method_t::CreateOutputArguments", arguments);
}

Status_t Method_t::CreateOutputArguments(const ArrayUA_t<Argument_t>& arguments)
{
  return CreateOutputArguments(0, arguments);
}

Status_t Method_t::CreateArgument(const char* name, uint32_t dataTypeId, int32_t valueRank,
                                  IntrusivePtr_t<Argument_t>& argument)
{
  if (name == nullptr) return BadInvalidArgument;
  IntrusivePtr_t<Argument_t> created(new (std::nothrow) SafeRefCount_t<Argument_t>(), true);
  if (!created.is_set()) return BadOutOfMemory;
  Status_t status = created->Name().CopyFrom(name);
  if (status.IsBad()) return status;
  IntrusivePtr_t<NodeIdNumeric_t> dataType(new (std::nothrow) SafeRefCount_t<NodeIdNumeric_t>(), true);
  if (!dataType.is_set()) return BadOutOfMemory;
  dataType->Initialise(0, dataTypeId);
  created->DataType() = dataType;
  created->ValueRank() = valueRank;
  argument = created;
  return Status_t();
}

Status_t Method_t::SetArgumentArrayDimensions(const ArrayUA_t<UInt32_t>& arrayDimensions,
                                              IntrusivePtr_t<Argument_t>& argument)
{
  if (!argument.is_set()) return BadInvalidArgument;
  return argument->ArrayDimensions().CopyFrom(arrayDimensions);
}

Status_t Method_t::SetArgumentDescription(const LocalizedText_t& description, IntrusivePtr_t<Argument_t>& argument)
{
  if (!argument.is_set()) return BadInvalidArgument;
  return argument->Description().CopyFrom(description);
}

}  // namespace travo
