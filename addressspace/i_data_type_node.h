#ifndef TRAVO_ADDRESSSPACE_I_DATA_TYPE_NODE_H
#define TRAVO_ADDRESSSPACE_I_DATA_TYPE_NODE_H

#include <cstdint>

#include "addressspace/i_node.h"

namespace travo {

// A node of NodeClass DataType.
class IDataTypeNode_t : public virtual INode_t {
public:
  static constexpr uint32_t kNodeClass = 64;
  static const void* TypeTag()
  {
    static const char tag = 0;
    return &tag;
  }
  ~IDataTypeNode_t() override {}

  virtual Status_t IsAbstract(bool isAbstract) = 0;
  virtual bool IsAbstract() const = 0;
};

}  // namespace travo

#endif
