#ifndef TRAVO_TESTS_HELPERS_HELPERS_FIXTURE_H
#define TRAVO_TESTS_HELPERS_HELPERS_FIXTURE_H

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "addressspace/address_space.h"
#include "addressspace/i_iterator.h"
#include "addressspace/i_reference.h"
#include "addressspace/object_node.h"
#include "addressspace/variable_node.h"
#include "core/i_user_permissions.h"
#include "runtime/allocatable.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/safe_ref_count.h"
#include "types/node_id_numeric.h"
#include "types/string.h"

namespace helpers_test {

using namespace travo;

template <typename T>
IntrusivePtr_t<T> Make()
{
  return IntrusivePtr_t<T>(new SafeRefCount_t<T>(), true);
}

IntrusivePtr_t<const NodeId_t> Id(uint32_t identifier, uint16_t namespaceIndex = 1);
IntrusivePtr_t<String_t> Text(const char* text);
std::string TextOf(const String_t& text);

// One reference of a node as the tests look at it.
struct Seen_t {
  uint32_t type;        // numeric type id, 0 when it has none
  uint32_t target;      // numeric target id, 0 when it has none
  bool inverse;
  bool holdsTarget;     // a node-pointer reference
};
std::vector<Seen_t> ReferencesOf(const INode_t& node);
bool operator==(const Seen_t& a, const Seen_t& b);
void PrintTo(const Seen_t& seen, std::ostream* os);

// Permissions that allow everything; a plain object that counting does not touch.
class AllowAll_t : public IUserPermissions_t, public Allocatable_t {
public:
  int32_t RefCount() const override { return 1; }
  void AddRef() const override {}
  void Release() const override {}
  bool operator==(const IUserPermissions_t& other) const override { return &other == this; }
  bool operator!=(const IUserPermissions_t& other) const override { return &other != this; }
  Status_t GetVariableNodeUserAccessLevel(const IVariableNode_t&, AccessLevel_t& level) const override;
  Status_t SetVariableNodeUserAccessLevel(const IVariableNode_t&, const AccessLevel_t&) const override { return Good; }
  Status_t GetNodeUserWriteMask(const INode_t&, WriteMask_t& mask) const override;
  Status_t SetNodeUserWriteMask(const INode_t&, const WriteMask_t&) const override { return Good; }
  Status_t GetNodeUserVisibility(const INode_t&, bool& visible) const override;
  Status_t SetNodeUserVisibility(const INode_t&, bool) const override { return Good; }
  Status_t GetMethodNodeUserExecutable(const IMethodNode_t&, bool& executable) const override;
  Status_t SetMethodNodeUserExecutable(const IMethodNode_t&, bool) const override { return Good; }

  uint32_t writeMask = 0x5u;
  bool executable = false;
};

// An object that keeps no references of its own, as a node that cannot change.
class FixedObjectNode_t : public ObjectNode_t {
public:
  IntrusivePtr_t<IReference_t> ReferencesAddReference(const IntrusivePtr_t<const NodeId_t>&,
                                                      const IntrusivePtr_t<const NodeId_t>&, bool,
                                                      Status_t& status) override
  {
    status = BadNotSupported;
    return IntrusivePtr_t<IReference_t>();
  }
  IntrusivePtr_t<IReference_t> ReferencesAddReference(const IntrusivePtr_t<IReferenceTypeNode_t>&,
                                                      const IntrusivePtr_t<INode_t>&, bool,
                                                      Status_t& status) override
  {
    status = BadNotSupported;
    return IntrusivePtr_t<IReference_t>();
  }
};

// An address space with the standard reference types and their HasSubtype tree, into
// which each test puts its nodes (namespace 1 unless said otherwise). The nodes are made
// visible, as imported ones are.
class SpaceTest_t : public ::testing::Test {
protected:
  void SetUp() override;

  IntrusivePtr_t<IObjectNode_t> Object(uint32_t id, const char* name = nullptr, uint16_t namespaceIndex = 1);
  IntrusivePtr_t<IVariableNode_t> Variable(uint32_t id, const char* name = nullptr, uint16_t namespaceIndex = 1);
  IntrusivePtr_t<IMethodNode_t> Method(uint32_t id, const char* name = nullptr);
  IntrusivePtr_t<IObjectTypeNode_t> ObjectType(uint32_t id, const char* name = nullptr);
  IntrusivePtr_t<IReferenceTypeNode_t> ReferenceType(uint32_t id);
  IntrusivePtr_t<INode_t> Fixed(uint32_t id);
  void Name(INode_t& node, const char* name, uint16_t namespaceIndex = 1);
  // A two-way reference made by hand: forward at the source, inverse at the target.
  void Link(const IntrusivePtr_t<INode_t>& source, uint32_t type, const IntrusivePtr_t<INode_t>& target);
  // A one-way forward reference by pointer, and one by NodeId.
  void LinkOneWay(const IntrusivePtr_t<INode_t>& source, uint32_t type, const IntrusivePtr_t<INode_t>& target);
  void LinkById(const IntrusivePtr_t<INode_t>& source, uint32_t type, const IntrusivePtr_t<const NodeId_t>& target,
                bool inverse = false);
  // A HasSubtype pair: the subtype's inverse reference names its supertype.
  void Subtype(const IntrusivePtr_t<INode_t>& subtype, const IntrusivePtr_t<INode_t>& supertype);

  IntrusivePtr_t<AddressSpace_t> space;
  // Buckets of the node table; tests with many nodes ask for more.
  int32_t bucketCount = 211;
};

}  // namespace helpers_test

#endif
