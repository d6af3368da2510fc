/*
 * Creates the example's three UInt32 variables, which differ in where the value lives: in the node
 * itself, in a SyncReaderWriter_t, or in a DataSource_t reached through an AsyncReaderWriter_t.
 * Each creator calls CreateFolderVariable, which builds the node through CreateUInt32Variable and
 * links it to the folder. The creator then attaches the value or the reader-writer and calls
 * Hide(false) as its last step. A bad status ends the creator at once and goes back to its caller,
 * with the later steps left undone.
 */
#include <new>

#include "addressspace/i_node_value_attribute_reader_writer.h"
#include "examples/server/async_reader_writer.h"
#include "examples/server/data_source.h"
#include "examples/server/example_nodes.h"
#include "examples/server/sync_reader_writer.h"
#include "helpers/address_space_utilities.h"
#include "platform/clock.h"
#include "runtime/safe_ref_count.h"
#include "types/access_level.h"
#include "types/data_value.h"
#include "types/numbers.h"

using travo::AddressSpaceUtilities_t;
using travo::BaseDataVariable_t;
using travo::IAddressSpace_t;
using travo::IntrusivePtr_t;
using travo::IObjectNode_t;
using travo::IVariableNode_t;
using travo::Status_t;
using travo::String_t;

namespace {

constexpr uint32_t kOrganizes = 35;
constexpr uint32_t kUInt32DataType = 7;
constexpr int32_t kAnyValueRank = -2;
// CurrentRead and CurrentWrite: clients may write the example's variables.
constexpr uint8_t kReadWrite = 3;

// The steps every variable creator shares: the variable, open for reading and writing
// and organised by the folder. The builder keeps the node for the creator's last step.
Status_t CreateFolderVariable(const char* identifier, const char* name, const IntrusivePtr_t<IAddressSpace_t>& space,
                              const IntrusivePtr_t<IObjectNode_t>& folder, IntrusivePtr_t<BaseDataVariable_t>& builder,
                              IntrusivePtr_t<IVariableNode_t>& variable)
{
  // The space is dereferenced further down, so a null pointer has to stop here.
  if (!space.is_set()) return travo::BadInvalidArgument;
  Status_t status;
  IntrusivePtr_t<String_t> id = MakeString(identifier, status);
  if (!id.is_set()) return status;
  IntrusivePtr_t<String_t> text = MakeString(name, status);
  if (!text.is_set()) return status;
  builder = CreateUInt32Variable(kExampleNamespace, *id, space, *text, status);
  if (status.IsBad()) return status;
  // A Good status without an object would pass the check above, so the pointer is tested on its
  // own before it is dereferenced.
  if (!builder.is_set()) return travo::BadUnexpectedError;
  variable = builder->VariableNode();
  if (!variable.is_set()) return travo::BadUnexpectedError;
  // The mask 3 is 1 for CurrentRead plus 2 for CurrentWrite.
  status = variable->AccessLevel(travo::AccessLevel_t(kReadWrite));
  if (status.IsBad()) return status;
  // The reference comes last: if an earlier step fails, the folder does not point to a
  // half-prepared variable.
  return AddressSpaceUtilities_t::CreateReference(*space, folder, variable, kOrganizes);
}

template <typename T>
IntrusivePtr_t<T> MakeObject()
{
  // The nothrow form turns a failed allocation into a null pointer instead of an exception, so
  // callers must test is_set() before they use the object.
  return IntrusivePtr_t<T>(new (std::nothrow) travo::SafeRefCount_t<T>(), true);
}

}  // namespace

// Works in two steps: the node is created under a string NodeId, then a builder is made around it.
// On failure the status tells why and the returned pointer may be null, so callers test both.
IntrusivePtr_t<BaseDataVariable_t> CreateUInt32Variable(uint16_t namespaceIndex, const String_t& identifier,
                                                        const IntrusivePtr_t<IAddressSpace_t>& addressSpace,
                                                        const String_t& name, Status_t& status)
{
  IntrusivePtr_t<IVariableNode_t> node =
      BaseDataVariable_t::CreateWithStringNodeId(namespaceIndex, identifier, kUInt32DataType, addressSpace, name,
                                                 BaseDataVariable_t::kTypeDefinitionId, kAnyValueRank, status);
  // Checked here, so the caller gets the status of the step that failed.
  if (status.IsBad()) return IntrusivePtr_t<BaseDataVariable_t>();
  if (!node.is_set()) {
    status = travo::BadUnexpectedError;
    return IntrusivePtr_t<BaseDataVariable_t>();
  }
  return BaseDataVariable_t::Create(node, addressSpace, status);
}

// The value is written into the node once and no reader-writer is attached, so nothing in this
// function has to outlive the node.
Status_t CreateStoredVariable(IntrusivePtr_t<IAddressSpace_t> addressSpace, IntrusivePtr_t<IObjectNode_t> folder)
{
  IntrusivePtr_t<BaseDataVariable_t> builder;
  IntrusivePtr_t<IVariableNode_t> variable;
  Status_t status =
      CreateFolderVariable(kStoredVariableId, kStoredVariableName, addressSpace, folder, builder, variable);
  if (status.IsBad()) return status;

  IntrusivePtr_t<travo::UInt32_t> zero = MakeObject<travo::UInt32_t>();
  IntrusivePtr_t<travo::StatusCode_t> good = MakeObject<travo::StatusCode_t>();
  IntrusivePtr_t<travo::DateTime_t> now = MakeObject<travo::DateTime_t>();
  IntrusivePtr_t<travo::DataValue_t> value = MakeObject<travo::DataValue_t>();
  // One check covers all four allocations; those that succeeded are released by their pointers on
  // return.
  if (!zero.is_set() || !good.is_set() || !now.is_set() || !value.is_set()) return travo::BadOutOfMemory;
  now->Value(travo::PlatformGetSystemTime());
  value->Value() = zero;
  value->StatusCode() = good;
  value->SourceTimestamp() = now;
  // The data value is complete before it is handed over: value 0, a new status code object and the
  // current time as source timestamp.
  status = variable->Value(IntrusivePtr_t<const travo::DataValue_t>(value));
  if (status.IsBad()) return status;
  builder->Hide(false);
  return Status_t();
}

Status_t CreateSynchronousVariable(IntrusivePtr_t<IAddressSpace_t> addressSpace, IntrusivePtr_t<IObjectNode_t> folder)
{
  IntrusivePtr_t<BaseDataVariable_t> builder;
  IntrusivePtr_t<IVariableNode_t> variable;
  Status_t status =
      CreateFolderVariable(kSynchronousVariableId, kSynchronousVariableName, addressSpace, folder, builder, variable);
  if (status.IsBad()) return status;

  IntrusivePtr_t<SyncReaderWriter_t> readerWriter = MakeObject<SyncReaderWriter_t>();
  IntrusivePtr_t<travo::UInt32_t> zero = MakeObject<travo::UInt32_t>();
  if (!readerWriter.is_set() || !zero.is_set()) return travo::BadOutOfMemory;
  // Initialise copies the zero and sets up the lock, so it has to succeed before the node gets the
  // reader-writer and can call it.
  status = readerWriter->Initialise(zero);
  if (status.IsBad()) return status;
  status = variable->ValueAttributeReaderWriter(IntrusivePtr_t<travo::INodeValueAttributeReaderWriter_t>(readerWriter));
  if (status.IsBad()) return status;
  builder->Hide(false);
  return Status_t();
}

// Sets device as soon as the source is initialised, so the caller can stop the worker even when a
// later step fails. If the source itself cannot be made or initialised, device is left as it was.
Status_t CreateAsynchronousVariable(IntrusivePtr_t<IAddressSpace_t> addressSpace, IntrusivePtr_t<IObjectNode_t> folder,
                                    IntrusivePtr_t<DataSource_t>& device)
{
  // The source first: its worker runs from here on, until the caller stops it.
  IntrusivePtr_t<DataSource_t> source = MakeObject<DataSource_t>();
  if (!source.is_set()) return travo::BadOutOfMemory;
  Status_t status = source->Initialise();
  if (status.IsBad()) return status;
  device = source;

  IntrusivePtr_t<BaseDataVariable_t> builder;
  IntrusivePtr_t<IVariableNode_t> variable;
  status =
      CreateFolderVariable(kAsynchronousVariableId, kAsynchronousVariableName, addressSpace, folder, builder, variable);
  if (status.IsBad()) return status;

  IntrusivePtr_t<AsyncReaderWriter_t> readerWriter = MakeObject<AsyncReaderWriter_t>();
  if (!readerWriter.is_set()) return travo::BadOutOfMemory;
  // The reader-writer gets the same source that the caller holds through device, so both refer to
  // one worker.
  status = readerWriter->Initialise(source);
  if (status.IsBad()) return status;
  status = variable->ValueAttributeReaderWriter(IntrusivePtr_t<travo::INodeValueAttributeReaderWriter_t>(readerWriter));
  if (status.IsBad()) return status;
  // Reached only when the reader-writer is in place, so the variable is not shown without
  // something to answer for its value.
  builder->Hide(false);
  return Status_t();
}
