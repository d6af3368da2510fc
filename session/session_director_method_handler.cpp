/*
 * Turns a method call into an event for the session director, without looking anything up itself.
 * Initialise must store the director first, since CallMethodBegin refuses calls while the pointer
 * is null. CallMethodBegin checks what it was given, unpacks the single input argument and posts
 * it together with the session id, the result and the completion. The methods share only the
 * atomic director pointer, which Detach clears.
 */
#include "session/session_director_method_handler.h"

#include <new>

#include "core/post_event.h"
#include "helpers/address_space_utilities.h"
#include "runtime/trace.h"
#include "session/get_monitored_items_event.h"
#include "session/session_director.h"
#include "types/method_structures.h"
#include "types/numbers.h"

namespace travo {

Status_t SessionDirectorMethodHandler_t::Initialise(SessionDirector_t* director)
{
  if (director == nullptr) return TRAVO_REPORT("travo::SessionDirectorMethodHandler_t::Initialise", BadInvalidArgument);
  director_.store(director);
  return Status_t();
}

Status_t SessionDirectorMethodHandler_t::CallMethodBegin(const IntrusivePtr_t<const NodeId_t>& sessionId, uint32_t,
                                                         const IUserPermissions_t&, uint32_t,
                                                         const IntrusivePtr_t<IObjectNode_t>&,
                                                         const IntrusivePtr_t<IMethodNode_t>& methodNode,
                                                         const IntrusivePtr_t<const CallMethodRequest_t>& request,
                                                         const IntrusivePtr_t<CallMethodResult_t>& result,
                                                         const IntrusivePtr_t<ICallbackCallMethodCompleted_t>& completion)
{
  if (!sessionId.is_set() || !methodNode.is_set() || !completion.is_set()) {
    return TRAVO_REPORT("travo::SessionDirectorMethodHandler_t::CallMethodBegin", BadInvalidArgument);
  }
  if (!request.is_set()) {
    return TRAVO_REPORT("travo::SessionDirectorMethodHandler_t::CallMethodBegin", BadArgumentsMissing);
  }
  // Read once into a local, so that the null check and the post below use the same pointer even
  // when Detach runs in between.
  SessionDirector_t* director = director_.load();
  if (director == nullptr) {
    return TRAVO_REPORT("travo::SessionDirectorMethodHandler_t::CallMethodBegin", BadUnexpectedError);
  }
  IntrusivePtr_t<UInt32_t> subscriptionId;
  Status_t status = AddressSpaceUtilities_t::CastInputArguments(request->InputArguments(), subscriptionId);
  if (status.IsBad()) return status;

  ScopedPtr_t<GetMonitoredItemsEvent_t> event(new (std::nothrow) GetMonitoredItemsEvent_t());
  if (!event.is_set()) return TRAVO_REPORT("travo::SessionDirectorMethodHandler_t::CallMethodBegin", BadOutOfMemory);
  event->SessionId() = sessionId;
  event->SubscriptionId() = subscriptionId->Value();
  event->Result() = result;
  event->Completion() = completion;
  // A good status means only that the call has been posted: the outcome reaches the caller later,
  // through the completion the event carries.
  PostEvent(director, event);
  return Status_t();
}

}  // namespace travo
