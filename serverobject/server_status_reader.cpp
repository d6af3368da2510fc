/*
 * Answers a read of the whole ServerStatus structure by building a new one each time. It gathers
 * the parts from the configuration, the clock and the stored StartTime variable, and hands the
 * structure to the data value only once every field is filled. Until that point a failure leaves
 * the data value untouched.
 */
#include "serverobject/server_status_reader.h"

#include <new>

#include "addressspace/i_address_space.h"
#include "addressspace/i_variable_node.h"
#include "platform/clock.h"
#include "runtime/safe_ref_count.h"
#include "runtime/trace.h"
#include "types/data_value.h"
#include "types/localized_text.h"
#include "types/node_id_numeric.h"
#include "types/server_state.h"
#include "types/server_status_structures.h"
#include "types/status_code.h"

namespace travo {

Status_t ServerStatusReader_t::Read(IntrusivePtr_t<DataValue_t>& dataValue)
{
  static const char* const kName = "travo::ServerStatusReader_t::Read";
  const IntrusivePtr_t<ServerConfiguration_t>& configuration = Configuration();
  if (!configuration.is_set()) return TRAVO_REPORT(kName, BadUnexpectedError);
  IntrusivePtr_t<const BuildInfo_t> buildInfo = configuration->GetBuildInfo();
  IntrusivePtr_t<IAddressSpace_t> addressSpace = configuration->GetAddressSpace();
  // All three are used without further checks below, so they are tested together before anything
  // is allocated.
  if (!buildInfo.is_set() || !addressSpace.is_set() || !dataValue.is_set()) {
    return TRAVO_REPORT(kName, BadUnexpectedError);
  }

  IntrusivePtr_t<ServerStatus_t> serverStatus(new (std::nothrow) SafeRefCount_t<ServerStatus_t>(), true);
  if (!serverStatus.is_set()) return TRAVO_REPORT(kName, BadOutOfMemory);

  // The start time is the one the Server object was built with.
  NodeIdNumeric_t startTimeId(0, kStartTimeIdentifier);
  Status_t status;
  IntrusivePtr_t<IVariableNode_t> startTime = addressSpace->FindVariableNode(startTimeId, status);
  if (status.IsBad() || !startTime.is_set()) return status;
  IntrusivePtr_t<const DataValue_t> started = startTime->Value();
  // The node may exist without a stored value. ServerObjectBuilder_t stores one in this variable,
  // so an empty one means that step has not run or the value was removed.
  if (!started.is_set() || !started->Value().is_set()) return TRAVO_REPORT(kName, BadUnexpectedError);
  status = serverStatus->StartTime().CopyFrom(*started->Value());
  if (status.IsBad()) return status;

  serverStatus->CurrentTime().Value(PlatformGetSystemTime());
  status = serverStatus->State().CopyFrom(ServerState_t(configuration->GetServerState()));
  if (status.IsBad()) return status;
  status = serverStatus->BuildInfo().CopyFrom(*buildInfo);
  if (status.IsBad()) return status;
  // The shutdown fields are constants here: zero seconds and an empty reason, whatever the server
  // state is.
  serverStatus->SecondsTillShutdown() = 0u;
  status = serverStatus->ShutdownReason().CopyFrom(LocalizedText_t());
  if (status.IsBad()) return status;

  // From here the new structure is visible to the caller; if the status code cannot be allocated,
  // it stays there beside the previous status code.
  dataValue->Value() = serverStatus;
  IntrusivePtr_t<StatusCode_t> good(new (std::nothrow) SafeRefCount_t<StatusCode_t>(), true);
  if (!good.is_set()) return TRAVO_REPORT(kName, BadOutOfMemory);
  *good = Good;
  dataValue->StatusCode() = good;
  return Status_t();
}

}  // namespace travo
