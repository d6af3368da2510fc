/*
 * Checks one entry of a Write after another and either writes it at once or starts a write that
 * finishes later. ProcessOperation runs the checks in a fixed order, which decides the status a
 * client sees when several would fail. Entries finished on the spot end in SettleWith; a
 * Variable's Value that cannot be written synchronously goes to its reader/writer with a
 * completion object, and HandleWriteCompleted stores the status that comes back. A bad status
 * returned from ProcessOperation is a failure of the request, not of the entry.
 */
#include "services/write_job.h"

#include <new>

#include "addressspace/i_address_space.h"
#include "addressspace/i_variable_node.h"
#include "addressspace/i_variable_type_node.h"
#include "helpers/address_space_utilities.h"
#include "runtime/safe_ref_count.h"
#include "runtime/trace.h"
#include "runtime/utilities.h"
#include "services/write_completion.h"
#include "types/access_level.h"
#include "types/array_ua.h"
#include "types/data_value.h"
#include "types/node_class.h"
#include "types/numbers.h"
#include "types/write_mask.h"

namespace travo {

namespace {

const char* const kWriteNodeName = "travo::WriteJob_t::WriteNode";
constexpr uint32_t kValueAttribute = 13;
constexpr uint32_t kArrayDimensionsAttribute = 16;
constexpr uint32_t kUserWriteMaskAttribute = 7;
constexpr uint32_t kUserAccessLevelAttribute = 18;
constexpr uint32_t kUserExecutableAttribute = 22;
// A bit within the access level: 0x03 passes the test against it, 0x01 does not.
constexpr uint8_t kCurrentWrite = 0x02;
constexpr int32_t kAnyValueRank = -2;

// The written value against the DataType, ValueRank and ArrayDimensions of a Variable or
// a VariableType. A range writes a part of the value: its shape is the range's to
// check, its type still the node's.
template <typename I>
Status_t FitsDeclaration(const I& node, const DataValue_t& written, bool ranged, const IAddressSpace_t& addressSpace)
{
  IntrusivePtr_t<const BaseDataType_t> value = written.Value();
  IntrusivePtr_t<const NodeId_t> dataType = node.DataType();
  IntrusivePtr_t<const ArrayUA_t<UInt32_t>> dimensions;
  // Left null for a ranged write, so that a part is not measured against the dimensions of the
  // whole.
  if (!ranged) dimensions = node.ArrayDimensions();
  return AddressSpaceUtilities_t::CheckValueType(value.get(), dataType.get(), ranged ? kAnyValueRank : node.ValueRank(),
                                                 dimensions.get(), addressSpace);
}

}  // namespace

// Records the entry's final status and closes its operation. It returns Good even for a bad
// status, since a refused entry must not end the request. A write left open for its completion
// must not pass through here as well.
Status_t WriteJob_t::SettleWith(StatusCode_t& result, Status_t status)
{
  result = status;
  Settle();
  return Status_t();
}

// The operation results of this step are the client's answers, not faults of the
// server: only the failures that end the request are reported.
Status_t WriteJob_t::ProcessOperation(uint32_t index, const WriteValue_t& entry, IntrusivePtr_t<StatusCode_t>& result)
{
  result.reset(new (std::nothrow) SafeRefCount_t<StatusCode_t>());
  if (!result.is_set()) return TRAVO_REPORT(kWriteNodeName, BadOutOfMemory);
  IntrusivePtr_t<const DataValue_t> value = entry.Value();
  if (!value.is_set()) return SettleWith(*result, BadArgumentsMissing);
  IntrusivePtr_t<const NodeId_t> nodeId = entry.NodeId();
  if (!nodeId.is_set() || !request_.is_set()) return TRAVO_REPORT(kWriteNodeName, BadUnexpectedError);
  bool secure = IsSecureChannel(*request_);
  uint32_t attributeId = entry.AttributeId().Value();
  bool hasRange = entry.IndexRange().Length() > 0;
  // Tested before the node is looked up: a range on a BrowseName gives BadIndexRangeNoData even if
  // the node does not exist.
  if (hasRange && attributeId != kValueAttribute && attributeId != kArrayDimensionsAttribute) {
    return SettleWith(*result, BadIndexRangeNoData);
  }

  const IntrusivePtr_t<ServerConfiguration_t>& configuration = ServerConfiguration();
  IAddressSpace_t* addressSpace = configuration.is_set() ? addressSpace_.get() : nullptr;
  const IUserPermissions_t* user = UserPermissions(*request_);
  if (addressSpace == nullptr || user == nullptr) return TRAVO_REPORT(kWriteNodeName, BadUnexpectedError);
  Status_t lookup;
  IntrusivePtr_t<INode_t> node = addressSpace->FindNodeForUser(*nodeId, *user, secure, lookup);
  if (!node.is_set()) return SettleWith(*result, lookup.IsBad() ? lookup : Status_t(BadNodeIdUnknown));

  int32_t nodeClass = node->NodeClass().Value();
  if (!AddressSpaceUtilities_t::IsAttributeValidForNodeClass(attributeId, nodeClass)) {
    return SettleWith(*result, BadAttributeIdInvalid);
  }
  // What a user may do is worked out for each user; nobody writes it.
  if (attributeId == kUserWriteMaskAttribute || attributeId == kUserAccessLevelAttribute ||
      attributeId == kUserExecutableAttribute) {
    return SettleWith(*result, BadNotWritable);
  }
  // A Variable's Value is guarded by its access levels, everything else by the masks.
  bool variableValue = attributeId == kValueAttribute && nodeClass == NodeClass_t::Variable;
  // Stays true for everything but a Variable's Value, so when it is false the variable pointer
  // below is set.
  bool synchronous = true;
  IVariableNode_t* variable = nullptr;
  if (!variableValue) {
    // The node's own mask comes before the user's: an attribute closed to everyone gives
    // BadNotWritable, one closed to this user BadUserAccessDenied. The access levels below follow
    // the same order.
    if (!node->WriteMask().IsAttributeWritable(attributeId)) return SettleWith(*result, BadNotWritable);
    if (!node->UserWriteMask(*user).IsAttributeWritable(attributeId)) {
      return SettleWith(*result, BadUserAccessDenied);
    }
  } else {
    variable = RuntimeCast<IVariableNode_t*>(node.get());
    if (variable == nullptr) return SettleWith(*result, BadTypeMismatch);
    synchronous = variable->CanWriteValueSynchronously();
    if ((variable->AccessLevel().Value() & kCurrentWrite) == 0) return SettleWith(*result, BadNotWritable);
    if ((variable->UserAccessLevel(*user).Value() & kCurrentWrite) == 0) {
      return SettleWith(*result, BadUserAccessDenied);
    }
  }

  // A Value write may hand the list to a reader/writer, which may keep it.
  IntrusivePtr_t<ArrayRef_t<IndexRange_t>> ranges;
  // A Variable's Value without a range gets an empty list rather than a null one. Other attributes
  // without a range keep the null pointer.
  if (hasRange || variableValue) {
    ranges.reset(new (std::nothrow) SafeRefCount_t<ArrayRef_t<IndexRange_t>>());
    if (!ranges.is_set()) return TRAVO_REPORT(kWriteNodeName, BadOutOfMemory);
    if (hasRange) {
      Status_t status = Utilities_t::ValidateIndexRange(entry.IndexRange(), *ranges);
      if (status.IsBad()) return SettleWith(*result, status);
    }
  }

  // A Value is held to what its node declares before a store or a reader/writer sees it.
  if (attributeId == kValueAttribute) {
    // Stands as the answer if the node turns out to be neither a Variable nor a VariableType.
    Status_t fits = BadTypeMismatch;
    if (variable != nullptr) {
      fits = FitsDeclaration(*variable, *value, hasRange, *addressSpace);
    } else {
      const IVariableTypeNode_t* variableType = RuntimeCast<const IVariableTypeNode_t*>(node.get());
      if (variableType != nullptr) fits = FitsDeclaration(*variableType, *value, hasRange, *addressSpace);
    }
    if (fits.IsBad()) return SettleWith(*result, fits);
  }

  uint32_t timeoutHint = request_->GetRequestHeader().TimeoutHint().Value();
  if (synchronous) {
    Status_t status = WriteAttribute(*node, attributeId, Ranges_t(ranges), timeoutHint, value);
    // Out of memory ends the request; any other status, good or bad, belongs to this entry.
    if (status.IsOutOfMemory()) return status;
    return SettleWith(*result, status);
  }

  IntrusivePtr_t<WriteCompletion_t> completion(new (std::nothrow) SafeRefCount_t<WriteCompletion_t>(), true);
  if (!completion.is_set()) return TRAVO_REPORT(kWriteNodeName, BadOutOfMemory);
  // The index travels with the completion and comes back in its event, which is how the status
  // finds its place in the results. This has to be done before the reader/writer receives the
  // object.
  Status_t status = completion->Initialise(index, IntrusivePtr_t<IActiveObject_t>(this));
  if (status.IsBad()) return status;
  IntrusivePtr_t<const DataValue_t> dated;
  // The synchronous path dates a Value further down, in WriteVariableValue. Here the value leaves
  // the job, so it needs its source time first.
  status = Dated(value, dated);
  if (status.IsBad()) return status;
  status = variable->BeginWriteValue(Ranges_t(ranges), dated, jobId_, timeoutHint,
                                     IntrusivePtr_t<ICallbackNodeValueAttributeAccessCompleted_t>(completion));
  // Good leaves the operation open until the reader/writer completes it.
  if (status.IsBad()) return SettleWith(*result, status);
  return Status_t();
}

// The new status code replaces the one ProcessOperation put in the results when the write began.
// The callback holds the event by reference, so it must run before Complete returns.
Status_t WriteJob_t::HandleWriteCompleted(WriteCompletedEvent_t& event)
{
  static const char* const kName = "travo::WriteJob_t::AwaitingCompletion_t::HandleWriteCompleted";
  return Complete(
      event.Index(),
      [this, &event](uint32_t index) -> Status_t {
        IntrusivePtr_t<StatusCode_t> code(new (std::nothrow) SafeRefCount_t<StatusCode_t>(), true);
        if (!code.is_set()) return TRAVO_REPORT(kName, BadOutOfMemory);
        *code = event.Result();
        response_->Results()[index] = code;
        return Status_t();
      },
      kName);
}

}  // namespace travo
