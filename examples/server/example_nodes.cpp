/*
 * Adds a small branch of example nodes to an address space that must already hold the standard
 * Objects folder. CreateExampleNodes makes the folder first, because the creators after it take
 * that folder as the parent of their own nodes. For the folder and the method, a builder object
 * creates the node, and a reference from the parent then links it into the tree. Statuses are
 * passed straight up, so the caller sees the first failure.
 */
#include "examples/server/example_nodes.h"

#include <new>

#include "examples/server/method_add_two_numbers_handler.h"
#include "helpers/address_space_utilities.h"
#include "helpers/folder.h"
#include "helpers/method.h"
#include "runtime/safe_ref_count.h"
#include "types/argument.h"
#include "types/array_ua.h"
#include "types/node_id_numeric.h"

using travo::AddressSpaceUtilities_t;
using travo::IAddressSpace_t;
using travo::IntrusivePtr_t;
using travo::IObjectNode_t;
using travo::Status_t;
using travo::String_t;

namespace {

// These ids belong to namespace 0, where the OPC UA standard fixes them; the example's own nodes
// use string ids in kExampleNamespace instead.
constexpr uint32_t kObjectsFolderId = 85;
constexpr uint32_t kOrganizes = 35;
constexpr uint32_t kHasComponent = 47;
constexpr uint32_t kUInt32DataType = 7;
// A ValueRank of -1 means a single value in OPC UA; 1 would declare a one-dimensional array.
constexpr int32_t kScalar = -1;

// One argument per entry, into a new list of the same length.
struct ArgumentShape_t {
  const char* name;
  uint32_t dataTypeId;
  int32_t valueRank;
};

// N is deduced from the table, 2 for kInputs and 1 for kOutputs, so the list length follows when
// an entry is added.
template <size_t N>
Status_t MakeArguments(travo::Method_t& method, const ArgumentShape_t (&shapes)[N],
                       IntrusivePtr_t<travo::ArrayUA_t<travo::Argument_t>>& arguments)
{
  arguments.reset(new (std::nothrow) travo::SafeRefCount_t<travo::ArrayUA_t<travo::Argument_t>>());
  if (!arguments.is_set()) return travo::BadOutOfMemory;
  Status_t status = arguments->Initialise(int32_t(N));
  // The status is part of the condition, so a failed Initialise skips the loop and no element of
  // an unsized list is touched. If the first of two arguments fails, the second is not attempted
  // and that failure is returned.
  for (size_t i = 0; i < N && status.IsGood(); ++i) {
    status =
        method.CreateArgument(shapes[i].name, shapes[i].dataTypeId, shapes[i].valueRank, (*arguments)[uint32_t(i)]);
  }
  return status;
}

}  // namespace

// Writes status on every path, and an empty result comes with a bad one. The callers rely on this:
// they test only the pointer and then return status.
IntrusivePtr_t<String_t> MakeString(const char* text, Status_t& status)
{
  IntrusivePtr_t<String_t> result(new (std::nothrow) travo::SafeRefCount_t<String_t>(), true);
  if (!result.is_set()) {
    status = travo::BadOutOfMemory;
    return result;
  }
  status = result->CopyFrom(text);
  if (status.IsBad()) return IntrusivePtr_t<String_t>();
  return result;
}

Status_t CreateFolder(const char* identifier, const char* name, IntrusivePtr_t<IAddressSpace_t> addressSpace,
                      IntrusivePtr_t<IObjectNode_t>& folder)
{
  if (!addressSpace.is_set()) return travo::BadInvalidArgument;
  Status_t status;
  IntrusivePtr_t<String_t> id = MakeString(identifier, status);
  if (!id.is_set()) return status;
  IntrusivePtr_t<String_t> text = MakeString(name, status);
  if (!text.is_set()) return status;

  IntrusivePtr_t<travo::Folder_t> builder =
      travo::Folder_t::CreateWithStringNodeId(kExampleNamespace, *id, addressSpace, *text, status);
  // The builder's own status goes first because it names the cause; BadUnexpectedError is left for
  // a good status without an object.
  if (status.IsBad()) return status;
  if (!builder.is_set()) return travo::BadUnexpectedError;
  builder->Hide(false);
  // The caller's pointer is set before the parent is looked up, so after a later failure it can
  // refer to a folder that has no link from Objects.
  folder = builder->ObjectNode();
  if (!folder.is_set()) return travo::BadUnexpectedError;

  Status_t lookup;
  IntrusivePtr_t<IObjectNode_t> objects =
      addressSpace->FindObjectNode(travo::NodeIdNumeric_t(0, kObjectsFolderId), lookup);
  if (lookup.IsBad()) return lookup;
  // A node 85 that is no object is missing as far as a folder's parent goes.
  if (!objects.is_set()) return travo::BadNodeIdUnknown;
  // The parent comes first and the child second. This reference is what lets a client that browses
  // from Objects arrive at the folder.
  return AddressSpaceUtilities_t::CreateReference(*addressSpace, objects, folder, kOrganizes);
}

Status_t CreateMethod(IntrusivePtr_t<IAddressSpace_t> addressSpace, IntrusivePtr_t<IObjectNode_t> folder)
{
  if (!addressSpace.is_set()) return travo::BadInvalidArgument;
  Status_t status;
  IntrusivePtr_t<String_t> id = MakeString(kMethodId, status);
  if (!id.is_set()) return status;
  IntrusivePtr_t<String_t> name = MakeString(kMethodName, status);
  if (!name.is_set()) return status;

  IntrusivePtr_t<travo::Method_t> method =
      travo::Method_t::CreateWithStringNodeId(kExampleNamespace, *id, addressSpace, *name, true, status);
  if (status.IsBad()) return status;
  // Checked once here, because the node is used further down without another test.
  if (!method.is_set() || !method->MethodNode().is_set()) return travo::BadUnexpectedError;
  method->Hide(false);

  // The order of entries is the method's signature: OPC UA passes arguments by position, so a
  // caller sends A first and B second.
  static const ArgumentShape_t kInputs[] = {{"A", kUInt32DataType, kScalar}, {"B", kUInt32DataType, kScalar}};
  static const ArgumentShape_t kOutputs[] = {{"SUM", kUInt32DataType, kScalar}};
  IntrusivePtr_t<travo::ArrayUA_t<travo::Argument_t>> inputs;
  status = MakeArguments(*method, kInputs, inputs);
  if (status.IsBad()) return status;
  status = method->CreateInputArguments(*inputs);
  if (status.IsBad()) return status;
  IntrusivePtr_t<travo::ArrayUA_t<travo::Argument_t>> outputs;
  status = MakeArguments(*method, kOutputs, outputs);
  if (status.IsBad()) return status;
  status = method->CreateOutputArguments(*outputs);
  if (status.IsBad()) return status;

  IntrusivePtr_t<travo::INodeMethodHandler_t> handler(
      new (std::nothrow) travo::SafeRefCount_t<MethodAddTwoNumbersHandler_t>(), true);
  if (!handler.is_set()) return travo::BadOutOfMemory;
  status = method->MethodNode()->SetMethodHandler(handler);
  if (status.IsBad()) return status;
  // Linked last, so the method appears under the folder only with its arguments and handler in
  // place.
  return AddressSpaceUtilities_t::CreateReference(*addressSpace, folder, method->MethodNode(), kHasComponent);
}

Status_t CreateExampleNodes(const IntrusivePtr_t<IAddressSpace_t>& addressSpace, IntrusivePtr_t<IObjectNode_t>& folder,
                            IntrusivePtr_t<DataSource_t>& device)
{
  Status_t status = CreateFolder(kFolderId, kFolderName, addressSpace, folder);
  if (status.IsGood()) status = CreateStoredVariable(addressSpace, folder);
  if (status.IsGood()) status = CreateSynchronousVariable(addressSpace, folder);
  if (status.IsGood()) status = CreateAsynchronousVariable(addressSpace, folder, device);
  // By now device is set, so a caller has to stop it even when this step fails and the returned
  // status is bad.
  if (status.IsGood()) status = CreateMethod(addressSpace, folder);
  return status;
}
