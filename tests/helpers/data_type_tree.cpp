/*
 * Fills an address space with the standard DataType nodes and joins them by HasSubtype references.
 * One pass over a table of {type, supertype} pairs creates a node, unhides it and links it in both
 * directions to a supertype that an earlier row created, so the row order matters. A failed
 * assertion returns at once and leaves the tree partly built.
 */
#include "tests/helpers/data_type_tree.h"

#include <cstdint>
#include <new>

#include <gtest/gtest.h>

#include "addressspace/i_address_space.h"
#include "addressspace/i_data_type_node.h"
#include "addressspace/i_reference.h"
#include "addressspace/i_reference_type_node.h"
#include "runtime/safe_ref_count.h"
#include "types/node_id_numeric.h"

namespace helpers_test {

using namespace travo;

namespace {

IntrusivePtr_t<const NodeId_t> StandardId(uint32_t identifier)
{
  IntrusivePtr_t<NodeIdNumeric_t> id(new SafeRefCount_t<NodeIdNumeric_t>(), true);
  id->Initialise(0, identifier);
  return id;
}

}  // namespace

void AddDataTypeTree(IAddressSpace_t& addressSpace)
{
  // {type, supertype}, each supertype before its subtypes; 0: the root.
  const uint32_t kTree[][2] = {{24, 0},  {1, 24},  {26, 24},  {27, 26},  {6, 27},   {28, 26},  {7, 28},
                               {11, 26}, {290, 11}, {12, 24}, {13, 24},  {294, 13}, {22, 24},  {296, 22},
                               {887, 22}, {29, 24}, {257, 29}};
  Status_t status;
  IntrusivePtr_t<IReferenceTypeNode_t> hasSubtype = addressSpace.FindReferenceTypeNode(*StandardId(45), status);
  ASSERT_TRUE(hasSubtype.is_set());
  for (const auto& entry : kTree) {
    IntrusivePtr_t<IDataTypeNode_t> type = addressSpace.CreateDataTypeNode(StandardId(entry[0]), status);
    ASSERT_TRUE(type.is_set()) << entry[0];
    type->Hide(false);
    // The row {24, 0} has nothing above it to link.
    if (entry[1] == 0) continue;
    IntrusivePtr_t<INode_t> supertype = addressSpace.FindNode(*StandardId(entry[1]), status);
    ASSERT_TRUE(supertype.is_set());
    supertype->ReferencesAddReference(hasSubtype, IntrusivePtr_t<INode_t>(type), false, status);
    ASSERT_TRUE(status.IsGood());
    // The inverse half lets a walk start at the subtype: for {27, 26}, node 27 gets an inverse
    // reference to 26.
    type->ReferencesAddReference(hasSubtype, supertype, true, status);
    ASSERT_TRUE(status.IsGood());
  }
}

}  // namespace helpers_test
