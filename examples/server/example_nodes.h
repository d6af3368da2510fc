#ifndef TRAVO_EXAMPLES_SERVER_EXAMPLE_NODES_H
#define TRAVO_EXAMPLES_SERVER_EXAMPLE_NODES_H

#include <cstdint>

#include "addressspace/i_address_space.h"
#include "addressspace/i_object_node.h"
#include "examples/server/data_source.h"
#include "helpers/base_data_variable.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/status.h"
#include "types/string.h"

// The example's own nodes, all in namespace 1 with string NodeIds: a folder under the
// standard Objects folder holding three UInt32 variables that show the three ways a
// value is served (stored in the node, by SyncReaderWriter_t, by AsyncReaderWriter_t
// over a DataSource_t) and the add-two-numbers method.
//
// A creator that fails leaves what it already added in the address space.

constexpr uint16_t kExampleNamespace = 1;
constexpr const char* kFolderId = "/ObjectsFolder/MyFolder";
constexpr const char* kFolderName = "MyFolder";
constexpr const char* kStoredVariableId = "Objects/MyFolder/MyStoredVariable";
constexpr const char* kStoredVariableName = "MyStoredVariable";
constexpr const char* kSynchronousVariableId = "Objects/MyFolder/MySynchronousVariable";
constexpr const char* kSynchronousVariableName = "MySynchronousVariable";
constexpr const char* kAsynchronousVariableId = "Objects/MyFolder/MyAsynchronousVariable";
constexpr const char* kAsynchronousVariableName = "MyAsynchronousVariable";
constexpr const char* kMethodId = "Objects/MyFolder/MyMethod";
constexpr const char* kMethodName = "Method_AddTwoNumbers";

// A new string holding a copy of the text; empty with the failure in status.
travo::IntrusivePtr_t<travo::String_t> MakeString(const char* text, travo::Status_t& status);

// A new variable of DataType UInt32, BaseDataVariableType, ValueRank -2, wrapped in its
// builder; empty with the first failure in status.
travo::IntrusivePtr_t<travo::BaseDataVariable_t> CreateUInt32Variable(
    uint16_t namespaceIndex, const travo::String_t& identifier,
    const travo::IntrusivePtr_t<travo::IAddressSpace_t>& addressSpace, const travo::String_t& name,
    travo::Status_t& status);

// A visible folder organised by the Objects folder (ns=0;i=85); folder receives it.
travo::Status_t CreateFolder(const char* identifier, const char* name,
                             travo::IntrusivePtr_t<travo::IAddressSpace_t> addressSpace,
                             travo::IntrusivePtr_t<travo::IObjectNode_t>& folder);

// The three variables, organised by the folder, readable and writable: MyStoredVariable
// with a stored UInt32 0 stamped now, MySynchronousVariable and MyAsynchronousVariable
// with their reader/writers. The asynchronous one's device comes back running: the
// caller stops it at shutdown (DataSource_t::Stop), after the last read was queued.
travo::Status_t CreateStoredVariable(travo::IntrusivePtr_t<travo::IAddressSpace_t> addressSpace,
                                     travo::IntrusivePtr_t<travo::IObjectNode_t> folder);
travo::Status_t CreateSynchronousVariable(travo::IntrusivePtr_t<travo::IAddressSpace_t> addressSpace,
                                          travo::IntrusivePtr_t<travo::IObjectNode_t> folder);
travo::Status_t CreateAsynchronousVariable(travo::IntrusivePtr_t<travo::IAddressSpace_t> addressSpace,
                                           travo::IntrusivePtr_t<travo::IObjectNode_t> folder,
                                           travo::IntrusivePtr_t<DataSource_t>& device);

// Method_AddTwoNumbers, a component of the folder, with InputArguments A and B and
// OutputArguments SUM (UInt32 scalars each) and its handler.
travo::Status_t CreateMethod(travo::IntrusivePtr_t<travo::IAddressSpace_t> addressSpace,
                             travo::IntrusivePtr_t<travo::IObjectNode_t> folder);

// The folder and the four nodes in it, in that order; the first failure ends it.
travo::Status_t CreateExampleNodes(const travo::IntrusivePtr_t<travo::IAddressSpace_t>& addressSpace,
                                   travo::IntrusivePtr_t<travo::IObjectNode_t>& folder,
                                   travo::IntrusivePtr_t<DataSource_t>& device);

#endif
