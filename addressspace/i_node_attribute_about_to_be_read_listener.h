#ifndef TRAVO_ADDRESSSPACE_I_NODE_ATTRIBUTE_ABOUT_TO_BE_READ_LISTENER_H
#define TRAVO_ADDRESSSPACE_I_NODE_ATTRIBUTE_ABOUT_TO_BE_READ_LISTENER_H

#include <cstdint>

#include "runtime/ref_count.h"

namespace travo {

class AttributeIdMask_t;
class IDataTypeNode_t;
class IMethodNode_t;
class INode_t;
class IObjectNode_t;
class IObjectTypeNode_t;
class IReferenceTypeNode_t;
class IVariableNode_t;
class IVariableTypeNode_t;
class IViewNode_t;

// Asked before a getter reads one of the attributes that AttributesOfInterest names,
// with the node's lock released, so that it may refresh the attribute first.
class INodeAttributeAboutToBeReadListener_t : public virtual IRefCount_t {
public:
  ~INodeAttributeAboutToBeReadListener_t() override {}

  virtual void AttributeAboutToBeRead(IReferenceTypeNode_t& node, uint32_t attributeId) = 0;
  virtual void AttributeAboutToBeRead(IDataTypeNode_t& node, uint32_t attributeId) = 0;
  virtual void AttributeAboutToBeRead(IVariableTypeNode_t& node, uint32_t attributeId) = 0;
  virtual void AttributeAboutToBeRead(IVariableNode_t& node, uint32_t attributeId) = 0;
  virtual void AttributeAboutToBeRead(IMethodNode_t& node, uint32_t attributeId) = 0;
  virtual void AttributeAboutToBeRead(IViewNode_t& node, uint32_t attributeId) = 0;
  virtual void AttributeAboutToBeRead(IObjectTypeNode_t& node, uint32_t attributeId) = 0;
  virtual void AttributeAboutToBeRead(IObjectNode_t& node, uint32_t attributeId) = 0;
  virtual AttributeIdMask_t AttributesOfInterest(const INode_t& node) = 0;
};

}  // namespace travo

#endif
