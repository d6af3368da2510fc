/*
 * Both IsAbstract overloads hand the same field and attribute id to shared helpers, which do the
 * access.
 */
#include "addressspace/object_type_node.h"

#include "addressspace/attribute_ids.h"

namespace travo {

Status_t ObjectTypeNode_t::IsAbstract(bool isAbstract)
{
  return WriteAttribute(isAbstract_, isAbstract, kAttributeIsAbstract);
}

bool ObjectTypeNode_t::IsAbstract() const { return ReadAttribute(isAbstract_, kAttributeIsAbstract); }

}  // namespace travo
