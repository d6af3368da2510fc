/*
 * Interface through which a variable type's default value and the shape of that value are read and
 * set. Each setter answers a status and shares its name with a const getter, the argument choosing
 * between them.
 */
#ifndef TRAVO_ADDRESSSPACE_I_VARIABLE_TYPE_NODE_H
#define TRAVO_ADDRESSSPACE_I_VARIABLE_TYPE_NODE_H

#include <cstdint>

#include "addressspace/i_node.h"

namespace travo {

class DataValue_t;
class UInt32_t;

// A node of NodeClass VariableType.
class IVariableTypeNode_t : public virtual INode_t {
public:
  static constexpr uint32_t kNodeClass = 16;
  // The address of the static is the tag, unique to this interface; its value is never used.
  static const void* TypeTag()
  {
    static const char tag = 0;
    return &tag;
  }
  ~IVariableTypeNode_t() override {}

  // The default value of instances; empty clears it.
  virtual Status_t Value(const IntrusivePtr_t<const DataValue_t>& value) = 0;
  virtual IntrusivePtr_t<const DataValue_t> Value() const = 0;
  virtual Status_t DataType(const IntrusivePtr_t<const NodeId_t>& dataType) = 0;
  virtual IntrusivePtr_t<const NodeId_t> DataType() const = 0;
  virtual Status_t ValueRank(int32_t valueRank) = 0;
  virtual int32_t ValueRank() const = 0;
  // Set separately from ValueRank, so another thread may read the new rank with the old dimensions
  // between the two calls.
  virtual Status_t ArrayDimensions(const IntrusivePtr_t<const ArrayUA_t<UInt32_t>>& arrayDimensions) = 0;
  virtual IntrusivePtr_t<const ArrayUA_t<UInt32_t>> ArrayDimensions() const = 0;
  virtual Status_t IsAbstract(bool isAbstract) = 0;
  virtual bool IsAbstract() const = 0;
};

}  // namespace travo

#endif
