/*
 * Answers a method call in one pass on the calling thread: it checks the pointers, casts the
 * inputs to two UInt32 objects, fills a result with their sum and hands it to the completion. The
 * completion is called only on the success path; each earlier failure is reported through the
 * returned status alone.
 */
#include "examples/server/method_add_two_numbers_handler.h"

#include <new>

#include "addressspace/i_callback_call_method_completed.h"
#include "addressspace/i_method_node.h"
#include "helpers/address_space_utilities.h"
#include "runtime/safe_ref_count.h"
#include "runtime/trace.h"
#include "types/method_structures.h"
#include "types/numbers.h"

using travo::IntrusivePtr_t;
using travo::Status_t;

namespace {
const char* const kName = "MethodAddTwoNumbersHandler_t::CallMethodBegin";
}  // namespace

Status_t MethodAddTwoNumbersHandler_t::CallMethodBegin(
    const IntrusivePtr_t<const travo::NodeId_t>&, uint32_t, const travo::IUserPermissions_t&, uint32_t,
    const IntrusivePtr_t<travo::IObjectNode_t>&, const IntrusivePtr_t<travo::IMethodNode_t>& methodNode,
    const IntrusivePtr_t<const travo::CallMethodRequest_t>& request,
    const IntrusivePtr_t<travo::CallMethodResult_t>& result,
    const IntrusivePtr_t<travo::ICallbackCallMethodCompleted_t>& completion)
{
  // Without a completion the result could never be delivered: the call fails at once.
  if (!methodNode.is_set() || !completion.is_set()) return TRAVO_REPORT(kName, travo::BadInvalidArgument);
  // A missing request is treated as a call without arguments.
  if (!request.is_set()) return TRAVO_REPORT(kName, travo::BadArgumentsMissing);

  IntrusivePtr_t<travo::UInt32_t> first;
  IntrusivePtr_t<travo::UInt32_t> second;
  // The types of the two output pointers tell the cast what to expect.
  Status_t status = travo::AddressSpaceUtilities_t::CastInputArguments(request->InputArguments(), first, second);
  if (status.IsBad()) return status;
  // Both pointers are dereferenced for the sum, so a Good status is not enough.
  if (!first.is_set() || !second.is_set()) return TRAVO_REPORT(kName, travo::BadTypeMismatch);

  IntrusivePtr_t<travo::CallMethodResult_t> output = result;
  if (!output.is_set()) output.reset(new (std::nothrow) travo::SafeRefCount_t<travo::CallMethodResult_t>());
  if (!output.is_set()) return TRAVO_REPORT(kName, travo::BadOutOfMemory);
  // For example, 4294967295 and 2 give the sum 1.
  IntrusivePtr_t<travo::UInt32_t> sum(new (std::nothrow) travo::SafeRefCount_t<travo::UInt32_t>(), true);
  if (!sum.is_set()) return TRAVO_REPORT(kName, travo::BadOutOfMemory);
  // Unsigned arithmetic wraps; an overflow is the method's defined answer, not an error.
  sum->Value(first->Value() + second->Value());

  // The array needs its one element before index 0 can be assigned.
  status = output->OutputArguments().Initialise(1);
  if (status.IsBad()) return status;
  output->OutputArguments()[0] = sum;
  output->StatusCode() = travo::Good;
  // The completion's own status becomes the result of the call.
  return completion->CallMethodCompleted(output);
}
