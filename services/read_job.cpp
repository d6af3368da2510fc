#include "services/read_job.h"

#include <cstring>
#include <new>

#include "addressspace/i_address_space.h"
#include "addressspace/i_variable_node.h"
#include "helpers/address_space_utilities.h"
#include "platform/memory_ops.h"
#include "runtime/array.h"
#include "runtime/array_ref.h"
#include "runtime/index_range.h"
#include "runtime/safe_ref_count.h"
#include "runtime/trace.h"
#include "runtime/utilities.h"
#include "services/read_completion.h"
#include "types/access_level.h"
#include "types/date_time.h"
#include "types/node_class.h"
#include "types/status_code.h"
#include "types/string.h"
#include "types/timestamps_to_return.h"

namespace travo {

namespace {

const char* const kReadNodeName = "travo::ReadJob_t::ReadNode";
constexpr uint32_t kValueAttribute = 13;
constexpr uint32_t kArrayDimensionsAttribute = 16;
constexpr uint8_t kCurrentRead = 0x01;

// MaxAge as whole milliseconds, truncated. A NaN (which no test refuses) asks for
// nothing older than now, and ages beyond the counter's range are as good as any age.
uint32_t WholeMilliseconds(double maxAge)
{
  if (!(maxAge >= 0.0)) return 0;
  if (maxAge >= 4294967295.0) return 0xFFFFFFFFu;
  return static_cast<uint32_t>(maxAge);
}

bool NameIs(const String_t& name, const char* text)
{
  StringView_t view = name.View();
  size_t length = std::strlen(text);
  return view.length >= 0 && size_t(view.length) == length &&
         PlatformMemCompare(view.data, text, uint32_t(length)) == 0;
}

// Only a Value has encodings, and only the binary one is offered, under the standard's
// name and under the name without the space that clients also send. The other
// encodings the standard names are known but not served. The name is compared, not
// the namespace.
Status_t CheckDataEncoding(uint32_t attributeId, const String_t& name)
{
  if (attributeId != kValueAttribute) return TRAVO_REPORT(kReadNodeName, BadDataEncodingInvalid);
  if (NameIs(name, "Default Binary") || NameIs(name, "DefaultBinary")) return Status_t();
  if (NameIs(name, "Default XML") || NameIs(name, "Default JSON")) {
    return TRAVO_REPORT(kReadNodeName, BadDataEncodingUnsupported);
  }
  return TRAVO_REPORT(kReadNodeName, BadDataEncodingInvalid);
}

// A value read may have replaced the result's status holder, or dropped it.
Status_t StoreStatus(DataValue_t& result, Status_t status)
{
  if (!result.StatusCode().is_set()) {
    result.StatusCode().reset(new (std::nothrow) SafeRefCount_t<StatusCode_t>());
    if (!result.StatusCode().is_set()) return TRAVO_REPORT(kReadNodeName, BadOutOfMemory);
  }
  *result.StatusCode() = status;
  return Status_t();
}

// The time the server read the value, in a holder of the result's own.
Status_t StampServerTime(DataValue_t& result, const char* functionName)
{
  result.ServerTimestamp().reset(new (std::nothrow) SafeRefCount_t<DateTime_t>());
  if (!result.ServerTimestamp().is_set()) return TRAVO_REPORT(functionName, BadOutOfMemory);
  *result.ServerTimestamp() = ServerConfiguration_t::Now();
  return Status_t();
}

}  // namespace

Status_t ReadJob_t::CheckRequest()
{
  static const char* const kName = "travo::ReadJob_t::ProcessRequest";
  if (request_->MaxAge().Value() < 0.0) return TRAVO_REPORT(kName, BadMaxAgeInvalid);
  if (request_->TimestampsToReturn().Value() == TimestampsToReturn_t::Invalid) {
    return TRAVO_REPORT(kName, BadTimestampsToReturnInvalid);
  }
  return Status_t();
}

bool ReadJob_t::WantsServerTimestamp() const
{
  int32_t timestamps = request_->TimestampsToReturn().Value();
  return timestamps == TimestampsToReturn_t::Server || timestamps == TimestampsToReturn_t::Both;
}

Status_t ReadJob_t::SettleWith(DataValue_t& result, Status_t status)
{
  Status_t stored = StoreStatus(result, status);
  if (stored.IsBad()) return stored;
  Settle();
  return Status_t();
}

Status_t ReadJob_t::ProcessOperation(uint32_t index, const ReadValueId_t& entry, IntrusivePtr_t<DataValue_t>& result)
{
  const IntrusivePtr_t<ServerConfiguration_t>& configuration = ServerConfiguration();
  if (!request_.is_set() || !configuration.is_set()) return TRAVO_REPORT(kReadNodeName, BadUnexpectedError);
  IntrusivePtr_t<DataValue_t> value(new (std::nothrow) SafeRefCount_t<DataValue_t>(), true);
  if (!value.is_set()) return TRAVO_REPORT(kReadNodeName, BadOutOfMemory);
  value->StatusCode().reset(new (std::nothrow) SafeRefCount_t<StatusCode_t>());
  if (!value->StatusCode().is_set()) return TRAVO_REPORT(kReadNodeName, BadOutOfMemory);
  // Stamped before any check: a result that a check refuses was answered by the server
  // at this time as much as one that was read.
  if (WantsServerTimestamp()) {
    Status_t status = StampServerTime(*value, kReadNodeName);
    if (status.IsBad()) return status;
  }
  result = value;

  IntrusivePtr_t<const NodeId_t> nodeId = entry.NodeId();
  if (!nodeId.is_set()) return TRAVO_REPORT(kReadNodeName, BadUnexpectedError);
  bool secure = IsSecureChannel(*request_);
  uint32_t attributeId = entry.AttributeId().Value();
  bool hasRange = entry.IndexRange().Length() > 0;
  if (hasRange && attributeId != kValueAttribute && attributeId != kArrayDimensionsAttribute) {
    return SettleWith(*value, TRAVO_REPORT(kReadNodeName, BadIndexRangeNoData));
  }
  if (entry.DataEncoding().Name().Length() > 0) {
    Status_t status = CheckDataEncoding(attributeId, entry.DataEncoding().Name());
    if (status.IsBad()) return SettleWith(*value, status);
  }

  IAddressSpace_t* addressSpace = addressSpace_.get();
  const IUserPermissions_t* user = UserPermissions(*request_);
  if (addressSpace == nullptr || user == nullptr) return TRAVO_REPORT(kReadNodeName, BadUnexpectedError);
  Status_t lookup;
  IntrusivePtr_t<INode_t> node = addressSpace->FindNodeForUser(*nodeId, *user, secure, lookup);
  if (!node.is_set()) return SettleWith(*value, lookup.IsBad() ? lookup : Status_t(BadNodeIdUnknown));

  // Only a Variable's Value may have to wait for its reader/writer, and only it is
  // guarded by the access levels.
  bool synchronous = true;
  IVariableNode_t* variable = nullptr;
  if (attributeId == kValueAttribute && node->NodeClass().Value() == NodeClass_t::Variable) {
    variable = RuntimeCast<IVariableNode_t*>(node.get());
    if (variable == nullptr) return SettleWith(*value, TRAVO_REPORT(kReadNodeName, BadTypeMismatch));
    synchronous = variable->CanReadValueSynchronously();
    if ((variable->AccessLevel().Value() & kCurrentRead) == 0) {
      return SettleWith(*value, TRAVO_REPORT(kReadNodeName, BadNotReadable));
    }
    if ((variable->UserAccessLevel(*user).Value() & kCurrentRead) == 0) {
      return SettleWith(*value, TRAVO_REPORT(kReadNodeName, BadUserAccessDenied));
    }
  }

  // A shared range list only where someone else may keep it: a reader/writer that
  // completes later, or a range to parse.
  IntrusivePtr_t<ArrayRef_t<IndexRange_t>> ranges;
  if (hasRange || !synchronous) {
    ranges.reset(new (std::nothrow) SafeRefCount_t<ArrayRef_t<IndexRange_t>>());
    if (!ranges.is_set()) return TRAVO_REPORT(kReadNodeName, BadOutOfMemory);
    if (hasRange) {
      Status_t status = Utilities_t::ValidateIndexRange(entry.IndexRange(), *ranges);
      if (status.IsBad()) return SettleWith(*value, status);
    }
  }

  uint32_t maxAge = WholeMilliseconds(request_->MaxAge().Value());
  uint32_t timeoutHint = request_->GetRequestHeader().TimeoutHint().Value();
  const TimestampsToReturn_t& timestamps = request_->TimestampsToReturn();
  if (synchronous) {
    Array_t<IndexRange_t> noRanges;
    ArrayUA_t<String_t> noLocales;
    const IntrusivePtr_t<ArrayUA_t<String_t>>& localeIds = request_->GetLocaleIds();
    Status_t status = AddressSpaceUtilities_t::ReadNodeAttributeSynchronously(
        *node, attributeId, *user, localeIds.is_set() ? *localeIds : noLocales,
        maxAge > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<int32_t>(maxAge), timeoutHint, timestamps,
        ranges.is_set() ? static_cast<const Array_t<IndexRange_t>&>(*ranges) : noRanges, *value);
    if (status.IsOutOfMemory()) return status;
    // A Good read keeps the status it put into the result itself (a range that selects
    // nothing of the value).
    if (status.IsBad()) return SettleWith(*value, status);
    Settle();
    return Status_t();
  }

  IntrusivePtr_t<ReadCompletion_t> completion(new (std::nothrow) SafeRefCount_t<ReadCompletion_t>(), true);
  if (!completion.is_set()) return TRAVO_REPORT(kReadNodeName, BadOutOfMemory);
  Status_t status = completion->Initialise(index, IntrusivePtr_t<IActiveObject_t>(this));
  if (status.IsBad()) return status;
  status =
      variable->BeginReadValue(maxAge, timestamps, IntrusivePtr_t<const ArrayUA_t<String_t>>(request_->GetLocaleIds()),
                               IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>(ranges), jobId_, timeoutHint,
                               IntrusivePtr_t<ICallbackNodeValueAttributeAccessCompleted_t>(completion));
  // Good leaves the entry open: its result is replaced when the value comes.
  if (status.IsBad()) return SettleWith(*value, status);
  return Status_t();
}

Status_t ReadJob_t::HandleReadCompleted(ReadCompletedEvent_t& event)
{
  static const char* const kName = "travo::ReadJob_t::AwaitingCompletion_t::HandleReadCompleted";
  return Complete(
      event.Index(),
      [this, &event](uint32_t index) -> Status_t {
        IntrusivePtr_t<DataValue_t>& value = event.Result();
        if (!value.is_set()) {
          // A reader/writer that completes without a value has failed the read; the
          // placeholder says so rather than leave a hole the response cannot encode.
          IntrusivePtr_t<DataValue_t>& placeholder = response_->Results()[index];
          if (!placeholder.is_set()) return TRAVO_REPORT(kName, BadUnexpectedError);
          return StoreStatus(*placeholder, TRAVO_REPORT(kName, BadInternalError));
        }
        if (WantsServerTimestamp()) {
          Status_t status = StampServerTime(*value, kName);
          if (status.IsBad()) return status;
        }
        response_->Results()[index] = value;
        return Status_t();
      },
      kName);
}

}  // namespace travo
