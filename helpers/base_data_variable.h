#ifndef TRAVO_HELPERS_BASE_DATA_VARIABLE_H
#define TRAVO_HELPERS_BASE_DATA_VARIABLE_H

#include <cstdint>

#include "helpers/helper_base.h"

namespace travo {

class BaseDataType_t;
class DateTime_t;

// The builder of data variables: creates variable nodes and gets and sets their values
// as built-in types.
class BaseDataVariable_t : public HelperBase_t {
public:
  static constexpr uint32_t kTypeDefinitionId = 63;

  BaseDataVariable_t() {}
  ~BaseDataVariable_t() override {}

  // Wraps the variable without looking at its type.
  static IntrusivePtr_t<BaseDataVariable_t> Create(const IntrusivePtr_t<IVariableNode_t>& variable,
                                                   const IntrusivePtr_t<IAddressSpace_t>& space, Status_t& result);
  // Only a variable of exactly BaseDataVariableType.
  static IntrusivePtr_t<BaseDataVariable_t> Get(const IntrusivePtr_t<IVariableNode_t>& variable,
                                                const IntrusivePtr_t<IAddressSpace_t>& space, Status_t& result);
  static IntrusivePtr_t<BaseDataVariable_t> Get(const NodeId_t& nodeId, const IntrusivePtr_t<IAddressSpace_t>& space,
                                                Status_t& result);

  // A new variable node of DataType ns=0;i=dataTypeId with a HasTypeDefinition to
  // ns=0;i=typeDefinitionId; the caller wraps it with Create.
  static IntrusivePtr_t<IVariableNode_t> CreateWithGuidNodeId(uint16_t namespaceIndex, const Guid_t& identifier,
                                                              uint32_t dataTypeId,
                                                              const IntrusivePtr_t<IAddressSpace_t>& space,
                                                              const String_t& browseName, uint32_t typeDefinitionId,
                                                              int32_t valueRank, Status_t& result);
  static IntrusivePtr_t<IVariableNode_t> CreateWithNumericNodeId(uint16_t namespaceIndex, uint32_t identifier,
                                                                 uint32_t dataTypeId,
                                                                 const IntrusivePtr_t<IAddressSpace_t>& space,
                                                                 const String_t& browseName, uint32_t typeDefinitionId,
                                                                 int32_t valueRank, Status_t& result);
  static IntrusivePtr_t<IVariableNode_t> CreateWithOpaqueNodeId(uint16_t namespaceIndex, const ByteString_t& identifier,
                                                                uint32_t dataTypeId,
                                                                const IntrusivePtr_t<IAddressSpace_t>& space,
                                                                const String_t& browseName, uint32_t typeDefinitionId,
                                                                int32_t valueRank, Status_t& result);
  static IntrusivePtr_t<IVariableNode_t> CreateWithStringNodeId(uint16_t namespaceIndex, const String_t& identifier,
                                                                uint32_t dataTypeId,
                                                                const IntrusivePtr_t<IAddressSpace_t>& space,
                                                                const String_t& browseName, uint32_t typeDefinitionId,
                                                                int32_t valueRank, Status_t& result);

  // Empty without a node or when the node is no variable.
  IntrusivePtr_t<IVariableNode_t> VariableNode();
  IntrusivePtr_t<const IVariableNode_t> VariableNode() const;

  // The value of that built-in type, stamped with the current time. A variable whose
  // reader/writer writes synchronously gets it through that write, so whatever the
  // reader/writer checks applies.
  Status_t SetValue(int8_t value);
  Status_t SetValue(uint8_t value);
  Status_t SetValue(int16_t value);
  Status_t SetValue(uint16_t value);
  Status_t SetValue(int32_t value);
  Status_t SetValue(uint32_t value);
  Status_t SetValue(float value);
  Status_t SetValue(double value);
  Status_t SetValue(int64_t value);
  Status_t SetValue(uint64_t value);
  Status_t SetValue(bool value);
  // The value object itself becomes the value; without a timestamp there is none.
  Status_t SetValue(const IntrusivePtr_t<BaseDataType_t>& value, const DateTime_t& sourceTimestamp);
  Status_t SetValue(const IntrusivePtr_t<BaseDataType_t>& value);

  // Copies the current value into the caller's object, which must be of its class.
  Status_t GetValue(BaseDataType_t& value) const;
  // The typed forms change the caller's number only on success.
  Status_t GetValue(int8_t& value) const;
  Status_t GetValue(uint8_t& value) const;
  Status_t GetValue(int16_t& value) const;
  Status_t GetValue(uint16_t& value) const;
  Status_t GetValue(int32_t& value) const;
  Status_t GetValue(uint32_t& value) const;
  Status_t GetValue(float& value) const;
  Status_t GetValue(double& value) const;
  Status_t GetValue(int64_t& value) const;
  Status_t GetValue(uint64_t& value) const;
  Status_t GetValue(bool& value) const;

private:
  template <typename V, typename C>
  Status_t SetTypedValue(C value);
  template <typename V, typename C>
  Status_t GetTypedValue(C& value) const;
  template <typename I>
  static IntrusivePtr_t<IVariableNode_t> CreateWithNodeId(uint16_t namespaceIndex, const I& identifier,
                                                          uint32_t dataTypeId,
                                                          const IntrusivePtr_t<IAddressSpace_t>& space,
                                                          const String_t& browseName, uint32_t typeDefinitionId,
                                                          int32_t valueRank, Status_t& result);
};

}  // namespace travo

#endif
