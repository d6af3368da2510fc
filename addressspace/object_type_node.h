/*
 * Declares an ObjectType node whose own state is a single flag, set and read through the two
 * IsAbstract overloads.
 */
#ifndef TRAVO_ADDRESSSPACE_OBJECT_TYPE_NODE_H
#define TRAVO_ADDRESSSPACE_OBJECT_TYPE_NODE_H

#include "addressspace/i_object_type_node.h"
#include "addressspace/node_of_class.h"

namespace travo {

// The in-memory ObjectType node.
class ObjectTypeNode_t : public NodeOfClass_t<ObjectTypeNode_t, IObjectTypeNode_t> {
public:
  // A new type counts as concrete until the setter says otherwise.
  ObjectTypeNode_t() : isAbstract_(false) {}
  ~ObjectTypeNode_t() override {}

  Status_t IsAbstract(bool isAbstract) override;
  bool IsAbstract() const override;

private:
  bool isAbstract_;
};

}  // namespace travo

#endif
