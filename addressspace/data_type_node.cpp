#include "addressspace/data_type_node.h"

#include "addressspace/attribute_ids.h"

namespace travo {

Status_t DataTypeNode_t::IsAbstract(bool isAbstract)
{
  return WriteAttribute(isAbstract_, isAbstract, kAttributeIsAbstract);
}

bool DataTypeNode_t::IsAbstract() const { return ReadAttribute(isAbstract_, kAttributeIsAbstract); }

}  // namespace travo
