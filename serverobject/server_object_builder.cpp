/*
 * Runs a fixed table of steps over the nodes of the Server object, each step dealing with one
 * variable. A step creates a reader that computes the value at every read, stores a value made
 * once during the build, or hides the variable. The templates turn a node number and a value maker
 * into plain functions of one signature, so the table needs nothing but function pointers. Steps
 * share no state except the configuration they are handed, and report through the status they
 * return.
 */
#include "serverobject/server_object_builder.h"

#include <cstdint>
#include <new>

#include "addressspace/i_address_space.h"
#include "platform/clock.h"
#include "runtime/safe_ref_count.h"
#include "runtime/trace.h"
#include "serverobject/create_server_variable_reader.h"
#include "serverobject/server_variable_readers.h"
#include "serverobject/server_variable_setters.h"
#include "types/argument.h"
#include "types/array_ua.h"
#include "types/boolean.h"
#include "types/date_time.h"
#include "types/node_id_numeric.h"
#include "types/redundancy_support.h"
#include "types/signature_structures.h"
#include "types/string.h"

namespace travo {

namespace {

const char* const kBuildName = "travo::ServerObjectBuilder_t::BuildServerObject";
// Numeric identifier, in namespace 0, of the UInt32 data type that the method arguments below
// refer to.
constexpr uint32_t kUInt32DataType = 7;

// The fixed values.
Status_t MakeFalse(Boolean_t& value)
{
  value = Boolean_t(false);
  return Status_t();
}

template <typename T>
Status_t MakeEmptyArray(ArrayUA_t<T>& value)
{
  // The array is present but has no elements, so a client reads an empty array and not a missing
  // value.
  return value.Clear();
}

Status_t MakeRedundancyNone(RedundancySupport_t& value)
{
  value.Value() = 0;
  return Status_t();
}

Status_t MakeNow(DateTime_t& value)
{
  // The clock is read once, when the step runs. The stored result then stays put, unlike the
  // current time, which ServerStatusReader_t takes from the clock at each read.
  value.Value(PlatformGetSystemTime());
  return Status_t();
}

struct ArgumentDeclaration_t {
  const char* name;
  // -1 declares a scalar, 1 an array of one dimension.
  int32_t valueRank;
};

// Arguments of UInt32 values, without array dimensions or description.
Status_t MakeArguments(const ArgumentDeclaration_t* declarations, int32_t count, ArrayUA_t<Argument_t>& value)
{
  // Sizes the array first; the loop then fills its slots. A failure part way leaves later slots
  // unfilled, which does no harm here because SetValue returns before it stores the value.
  Status_t status = value.Initialise(count);
  if (status.IsBad()) return status;
  for (int32_t i = 0; i < count; ++i) {
    // The array refers to its elements through pointers, so each slot needs an argument object of
    // its own; reusing one would make all slots show the last declaration.
    IntrusivePtr_t<Argument_t> argument(new (std::nothrow) SafeRefCount_t<Argument_t>(), true);
    if (!argument.is_set()) return TRAVO_REPORT(kBuildName, BadOutOfMemory);
    status = argument->Name().CopyFrom(declarations[i].name);
    if (status.IsBad()) return status;
    IntrusivePtr_t<NodeIdNumeric_t> dataType(new (std::nothrow) SafeRefCount_t<NodeIdNumeric_t>(), true);
    if (!dataType.is_set()) return TRAVO_REPORT(kBuildName, BadOutOfMemory);
    dataType->Initialise(0, kUInt32DataType);
    argument->DataType() = dataType;
    argument->ValueRank() = declarations[i].valueRank;
    value[uint32_t(i)] = argument;
  }
  return Status_t();
}

// One scalar input: the subscription to ask about.
Status_t MakeGetMonitoredItemsInputs(ArrayUA_t<Argument_t>& value)
{
  static const ArgumentDeclaration_t kInputs[] = {{"SubscriptionId", -1}};
  return MakeArguments(kInputs, 1, value);
}

// Two parallel outputs, both arrays of UInt32. Their order in the table is the order in which a
// client sees them.
Status_t MakeGetMonitoredItemsOutputs(ArrayUA_t<Argument_t>& value)
{
  static const ArgumentDeclaration_t kOutputs[] = {{"ServerHandles", 1}, {"ClientHandles", 1}};
  return MakeArguments(kOutputs, 2, value);
}

// The address space of the configuration, asked afresh at every step.
IntrusivePtr_t<IAddressSpace_t> AddressSpaceOf(const IntrusivePtr_t<ServerConfiguration_t>& configuration,
                                               Status_t& status)
{
  IntrusivePtr_t<IAddressSpace_t> addressSpace = configuration->GetAddressSpace();
  // The status is written on success as well, so a caller's earlier status is replaced and testing
  // it is enough; a Good one means the pointer is set.
  status = addressSpace.is_set() ? Status_t() : TRAVO_REPORT(kBuildName, BadUnexpectedError);
  return addressSpace;
}

// Makes a value with kMake and stores it in the variable kNodeId. Everything that differs between
// variables is a template argument, which is what lets an instance fit Step_t::run. T must match
// the type kMake fills.
template <uint32_t kNodeId, typename T, Status_t (*kMake)(T&)>
Status_t SetValue(const IntrusivePtr_t<ServerConfiguration_t>& configuration)
{
  T value;
  // The value is made before the address space is touched, so a failing maker leaves the variable
  // as it was.
  Status_t status = kMake(value);
  if (status.IsBad()) return status;
  IntrusivePtr_t<IAddressSpace_t> addressSpace = AddressSpaceOf(configuration, status);
  if (status.IsBad()) return status;
  return SetServerVariableValue<T>(kNodeId, value, *addressSpace);
}

// Passes the result of hiding on unchanged; the decision to ignore it belongs to the table row,
// through mayFail.
template <uint32_t kNodeId>
Status_t Hide(const IntrusivePtr_t<ServerConfiguration_t>& configuration)
{
  Status_t status;
  IntrusivePtr_t<IAddressSpace_t> addressSpace = AddressSpaceOf(configuration, status);
  if (status.IsBad()) return status;
  return HideServerVariable(kNodeId, *addressSpace);
}

struct Step_t {
  Status_t (*run)(const IntrusivePtr_t<ServerConfiguration_t>& configuration);
  // Hiding is best effort: its result does not stop the build.
  bool mayFail;
};

// Rows run from top to bottom. For example, if the row for 3704 fails, the status reader and the
// value of 2994 are already in place and no later row runs; if the row for 2289 fails, the build
// goes on with 3707. The status reader may come long before the row that stores 2257, because it
// looks the start time up when it is read, not when it is created. A new variable needs one row
// here, with false if the server must not start without it.
const Step_t kSteps[] = {
    {&CreateServerVariableReader<ServerStatusReader_t>, false},
    {&SetValue<2994, Boolean_t, &MakeFalse>, false},
    {&SetValue<3704, ArrayUA_t<SignedSoftwareCertificate_t>, &MakeEmptyArray<SignedSoftwareCertificate_t>>, false},
    {&SetValue<2269, ArrayUA_t<String_t>, &MakeEmptyArray<String_t>>, false},
    {&SetValue<11493, ArrayUA_t<Argument_t>, &MakeGetMonitoredItemsInputs>, false},
    {&SetValue<11494, ArrayUA_t<Argument_t>, &MakeGetMonitoredItemsOutputs>, false},
    {&CreateServerVariableReader<LocaleIdArrayReader_t>, false},
    {&CreateServerVariableReader<MaxArrayLengthReader_t>, false},
    {&CreateServerVariableReader<MaxBrowseContinuationPointsReader_t>, false},
    {&CreateServerVariableReader<MaxHistoryContinuationPointsReader_t>, false},
    {&CreateServerVariableReader<MaxQueryContinuationPointsReader_t>, false},
    {&CreateServerVariableReader<MaxStringLengthReader_t>, false},
    {&CreateServerVariableReader<MinSupportedSampleRateReader_t>, false},
    {&CreateServerVariableReader<MaxMonitoredItemsPerCallReader_t>, false},
    {&CreateServerVariableReader<MaxNodesPerBrowseReader_t>, false},
    {&CreateServerVariableReader<MaxNodesPerHistoryReadDataReader_t>, false},
    {&CreateServerVariableReader<MaxNodesPerHistoryReadEventsReader_t>, false},
    {&CreateServerVariableReader<MaxNodesPerHistoryUpdateDataReader_t>, false},
    {&CreateServerVariableReader<MaxNodesPerHistoryUpdateEventsReader_t>, false},
    {&CreateServerVariableReader<MaxNodesPerMethodCallReader_t>, false},
    {&CreateServerVariableReader<MaxNodesPerNodeManagementReader_t>, false},
    {&CreateServerVariableReader<MaxNodesPerReadReader_t>, false},
    {&CreateServerVariableReader<MaxNodesPerRegisterNodesReader_t>, false},
    {&CreateServerVariableReader<MaxNodesPerTranslateBrowsePathsToNodeIdsReader_t>, false},
    {&CreateServerVariableReader<MaxNodesPerWriteReader_t>, false},
    {&CreateServerVariableReader<DiagnosticsEnabledFlagReader_t>, false},
    {&Hide<2289>, true},
    {&Hide<3707>, true},
    {&Hide<3708>, true},
    {&SetValue<3709, RedundancySupport_t, &MakeRedundancyNone>, false},
    {&CreateServerVariableReader<BuildInfoReader_t>, false},
    {&CreateServerVariableReader<BuildDateReader_t>, false},
    {&CreateServerVariableReader<BuildNumberReader_t>, false},
    {&CreateServerVariableReader<ManufacturerNameReader_t>, false},
    {&CreateServerVariableReader<ProductNameReader_t>, false},
    {&CreateServerVariableReader<ProductUriReader_t>, false},
    {&CreateServerVariableReader<SoftwareVersionReader_t>, false},
    {&CreateServerVariableReader<CurrentTimeReader_t>, false},
    {&CreateServerVariableReader<SecondsTillShutdownReader_t>, false},
    {&CreateServerVariableReader<ShutdownReasonReader_t>, false},
    {&SetValue<2257, DateTime_t, &MakeNow>, false},
    {&CreateServerVariableReader<ServerStateReader_t>, false},
    {&CreateServerVariableReader<ServiceLevelReader_t>, false},
};

}  // namespace

Status_t ServerObjectBuilder_t::BuildServerObject(IntrusivePtr_t<ServerConfiguration_t> configuration)
{
  if (!configuration.is_set()) return TRAVO_REPORT(kBuildName, BadUnexpectedError);
  // Checked once up front so that a configuration without an address space fails before any reader
  // is created.
  if (!configuration->GetAddressSpace().is_set()) return TRAVO_REPORT(kBuildName, BadUnexpectedError);
  for (const Step_t& step : kSteps) {
    Status_t status = step.run(configuration);
    // The status of a step that may fail is dropped here, so it never reaches the caller or hides
    // a later failure.
    if (status.IsBad() && !step.mayFail) return status;
  }
  return Status_t();
}

}  // namespace travo
