#include "services/call_job.h"

#include <new>

#include "addressspace/i_address_space.h"
#include "addressspace/i_method_node.h"
#include "addressspace/i_object_node.h"
#include "helpers/address_space_utilities.h"
#include "runtime/safe_ref_count.h"
#include "runtime/trace.h"
#include "services/call_completion.h"
#include "types/node_class.h"

namespace travo {

namespace {

const char* const kCallMethodName = "travo::CallJob_t::CallMethod";
// No type ends the search along an ObjectType's supertypes before the top.
constexpr uint32_t kNoStopType = 0;

}  // namespace

Status_t CallJob_t::SettleWith(CallMethodResult_t& result, Status_t status)
{
  result.StatusCode() = status;
  Settle();
  return Status_t();
}

Status_t CallJob_t::ProcessOperation(uint32_t index, const CallMethodRequest_t& entry,
                                     IntrusivePtr_t<CallMethodResult_t>& result)
{
  const IntrusivePtr_t<ServerConfiguration_t>& configuration = ServerConfiguration();
  if (!request_.is_set() || !configuration.is_set()) return TRAVO_REPORT(kCallMethodName, BadUnexpectedError);
  result.reset(new (std::nothrow) SafeRefCount_t<CallMethodResult_t>());
  if (!result.is_set()) return TRAVO_REPORT(kCallMethodName, BadOutOfMemory);
  IntrusivePtr_t<const NodeId_t> objectId = entry.ObjectId();
  IntrusivePtr_t<const NodeId_t> methodId = entry.MethodId();
  if (!objectId.is_set() || !methodId.is_set()) return TRAVO_REPORT(kCallMethodName, BadUnexpectedError);
  bool secure = IsSecureChannel(*request_);
  IAddressSpace_t* addressSpace = addressSpace_.get();
  const IUserPermissions_t* user = UserPermissions(*request_);
  if (addressSpace == nullptr || user == nullptr) return TRAVO_REPORT(kCallMethodName, BadUnexpectedError);

  Status_t lookup;
  IntrusivePtr_t<INode_t> owner = addressSpace->FindNodeForUser(*objectId, *user, secure, lookup);
  if (!owner.is_set()) return SettleWith(*result, lookup.IsBad() ? lookup : Status_t(BadNodeIdUnknown));
  // A method is called on an Object, or on an ObjectType that has it (itself or through
  // a supertype); the handler of a call on a type is given no object. A node of any
  // other class cannot own a method call.
  IntrusivePtr_t<IObjectNode_t> object;
  bool onType = owner->NodeClass().Value() == NodeClass_t::ObjectType;
  if (!onType) {
    if (owner->NodeClass().Value() == NodeClass_t::Object) object = RuntimeCast<IObjectNode_t*>(owner.get());
    if (!object.is_set()) return SettleWith(*result, TRAVO_REPORT(kCallMethodName, BadNodeIdInvalid));
  }
  IntrusivePtr_t<IMethodNode_t> method = addressSpace->FindMethodNode(*methodId, *user, secure, lookup);
  if (!method.is_set()) return SettleWith(*result, TRAVO_REPORT(kCallMethodName, BadMethodInvalid));
  bool owned = onType ? AddressSpaceUtilities_t::IsMethodOfObjectOrSupertypes(*method, *owner, *addressSpace, true,
                                                                            kNoStopType)
                      : AddressSpaceUtilities_t::IsMethodOfObject(*method, *owner, *addressSpace);
  if (!owned) return SettleWith(*result, TRAVO_REPORT(kCallMethodName, BadMethodInvalid));
  // The codes per argument stay in the result's InputArgumentResults.
  Status_t status = AddressSpaceUtilities_t::ValidateInputArguments(entry.InputArguments(), method.get(), *addressSpace,
                                                                    result->InputArgumentResults());
  if (status.IsOutOfMemory()) return status;
  if (status.IsBad()) return SettleWith(*result, status);
  if (!method->Executable()) return SettleWith(*result, TRAVO_REPORT(kCallMethodName, BadNotExecutable));
  if (!method->UserExecutable(*user)) return SettleWith(*result, TRAVO_REPORT(kCallMethodName, BadUserAccessDenied));

  IntrusivePtr_t<CallCompletion_t> completion(new (std::nothrow) SafeRefCount_t<CallCompletion_t>(), true);
  if (!completion.is_set()) return TRAVO_REPORT(kCallMethodName, BadOutOfMemory);
  status = completion->Initialise(index, IntrusivePtr_t<IActiveObject_t>(this));
  if (status.IsBad()) return status;
  status = method->BeginMethodCall(request_->GetSessionId(), jobId_, *user,
                                   request_->GetRequestHeader().TimeoutHint().Value(), object,
                                   IntrusivePtr_t<const CallMethodRequest_t>(Operations(*request_)[index]), result,
                                   IntrusivePtr_t<ICallbackCallMethodCompleted_t>(completion));
  // Good leaves the call open until the handler completes it.
  if (status.IsBad()) return SettleWith(*result, status);
  return Status_t();
}

Status_t CallJob_t::HandleCallCompleted(CallCompletedEvent_t& event)
{
  static const char* const kName = "travo::CallJob_t::AwaitingCompletion_t::HandleCallCompleted";
  return Complete(
      event.Index(),
      [this, &event](uint32_t index) -> Status_t {
        // A handler that completes without a result object has filled the one it was
        // given, which is already in place.
        if (event.Result().is_set()) response_->Results()[index] = event.Result();
        return Status_t();
      },
      kName);
}

}  // namespace travo
