/*
 * Answers Browse and BrowseNext requests, the release of continuation points included. Both events
 * go through Handle, which sizes the result array, runs the matching process method and settles
 * the service result. The process methods check the session and the limits, find the view and have
 * BrowseNode fill the i-th result for the i-th entry of the request. Browse starts at reference 0,
 * while BrowseNext takes a point out of the session's store and goes on from the index saved in
 * it.
 */
#include "services/browse_job.h"

#include <new>

#include "addressspace/i_address_space.h"
#include "addressspace/i_view_node.h"
#include "runtime/safe_ref_count.h"
#include "runtime/trace.h"
#include "services/operation_limit.h"
#include "types/browse_continuation_point.h"

namespace travo {

namespace {

const char* const kBrowseName = "travo::BrowseJob_t::ProcessBrowseRequest";
const char* const kBrowseNextName = "travo::BrowseJob_t::ProcessBrowseNextRequest";

// The server's limit, or the client's where it asks for fewer; 0 is no limit on either
// side, so a client's limit also holds against a server without one.
uint32_t ReferenceLimit(uint32_t serverLimit, uint32_t requested)
{
  // With a server limit of 100, a request for 20 gives 20, one for 500 gives 100 and one for 0
  // gives 100. With a server limit of 0, a request for 20 still gives 20, and only 0 on both sides
  // leaves the number open.
  if (requested != 0 && (serverLimit == 0 || requested < serverLimit)) return requested;
  return serverLimit;
}

// Whether the server takes a request of count nodes to browse; where not, the service
// result says why.
bool Admits(ServerConfiguration_t& configuration, uint32_t count, StatusCode_t& serviceResult)
{
  // Tested before the limit, so an empty request is BadNothingToDo whatever limit is configured.
  if (count == 0) {
    serviceResult = BadNothingToDo;
    return false;
  }
  if (ExceedsOperationLimit(configuration, count, configuration.GetMaxNodesPerBrowse())) {
    serviceResult = BadTooManyOperations;
    return false;
  }
  return true;
}

// A client's continuation point, unpacked into the state it carries. Bytes that do not
// decode are no point this server made: the point stays invalid, and only the server's
// own failure (out of memory) is returned.
Status_t Unpack(const IntrusivePtr_t<ByteString_t>& bytes, BrowseContinuationPoint_t& point, const char* functionName)
{
  if (!bytes.is_set()) return TRAVO_REPORT(functionName, BadUnexpectedError);
  Status_t status = point.CopyFrom(*bytes);
  if (status.IsBad()) return status;
  status = point.DecodeState();
  // Any other decoding failure is dropped here, so a Good return does not mean a usable point:
  // callers have to ask IsValid.
  if (status.IsOutOfMemory()) return status;
  return Status_t();
}

}  // namespace

Status_t BrowseJob_t::Initial_t::OnBrowse(BrowseEvent_t& event)
{
  // An event without a request counts as 0 entries, which keeps the dereference away from an unset
  // pointer.
  uint32_t count = event.Request().is_set() ? event.Request()->NodesToBrowse().Count() : 0;
  return Actor().Handle(event, count, &BrowseJob_t::ProcessBrowseRequest,
                        "travo::BrowseJob_t::Initial_t::HandleBrowse");
}

Status_t BrowseJob_t::Initial_t::OnBrowseNext(BrowseNextEvent_t& event)
{
  uint32_t count = event.Request().is_set() ? event.Request()->ContinuationPoints().Count() : 0;
  return Actor().Handle(event, count, &BrowseJob_t::ProcessBrowseNextRequest,
                        "travo::BrowseJob_t::Initial_t::HandleBrowseNext");
}

// Both requests take one road, that of every request answered at once. A bad service
// result always goes out with no results at all.
template <typename E, typename Request, typename Response>
Status_t BrowseJob_t::Handle(E& event, uint32_t resultCount,
                             Status_t (BrowseJob_t::*process)(const Request&, Response&, IContinuationPointStore_t&),
                             const char* functionName)
{
  if (!event.ContinuationPointStore().is_set()) return TRAVO_REPORT(functionName, BadUnexpectedError);
  IContinuationPointStore_t& store = *event.ContinuationPointStore();
  return AnswerOnce<Response>(
      event,
      [this, resultCount, process, &store](const Request& request, Response& response) -> Status_t {
        // The slots are made before the process method runs, since it assigns its results by
        // index.
        Status_t status = response.Results().Initialise(static_cast<int32_t>(resultCount));
        if (status.IsBad()) return status;
        status = (this->*process)(request, response, store);
        // Running out of memory is returned as a failure of the call and is not written into the
        // response.
        if (status.IsOutOfMemory()) return status;
        StatusCode_t& serviceResult = response.GetResponseHeader().GetServiceResult();
        // A service result the process method has already set is kept; its returned status fills
        // in only where the header still says Good. A bad header with a Good return, as after
        // Admits, also ends in cleared results.
        if (status.IsBad() && serviceResult.ToStatus().IsGood()) serviceResult = status;
        if (serviceResult.ToStatus().IsBad()) response.Results().Clear();
        return Status_t();
      },
      functionName);
}

Status_t BrowseJob_t::ProcessBrowseRequest(const BrowseRequest_t& request, BrowseResponse_t& response,
                                           IContinuationPointStore_t& store)
{
  const IntrusivePtr_t<ServerConfiguration_t>& configuration = ServerConfiguration();
  if (!configuration.is_set()) return TRAVO_REPORT(kBrowseName, BadUnexpectedError);
  uint32_t maxPoints = configuration->GetMaxBrowseContinuationPoints();
  StatusCode_t& serviceResult = response.GetResponseHeader().GetServiceResult();
  if (HasNoSession(request)) {
    serviceResult = BadSessionIdInvalid;
    // The header is set as well as the status returned; Handle then keeps the header and clears
    // the results.
    return TRAVO_REPORT(kBrowseName, BadSessionIdInvalid);
  }
  const ArrayUA_t<BrowseDescription_t>& descriptions = request.NodesToBrowse();
  if (!Admits(*configuration, descriptions.Count(), serviceResult)) return Status_t();
  uint32_t limit =
      ReferenceLimit(configuration->GetMaxReferencesPerBrowseNode(), request.RequestedMaxReferencesPerNode().Value());

  IntrusivePtr_t<IAddressSpace_t> addressSpace = configuration->GetAddressSpace();
  IntrusivePtr_t<IViewNode_t> view;
  IntrusivePtr_t<const NodeId_t> viewId = request.View().ViewId();
  // An absent or null view id is no error: the view stays unset and BrowseNode is called without
  // one. Only a named view that cannot be found fails the request.
  if (viewId.is_set() && !viewId->IsNull()) {
    if (!addressSpace.is_set()) return TRAVO_REPORT(kBrowseName, BadUnexpectedError);
    Status_t lookup;
    view = addressSpace->FindViewNode(*viewId, lookup);
    if (!view.is_set()) {
      serviceResult = BadViewIdUnknown;
      return TRAVO_REPORT(kBrowseName, BadViewIdUnknown);
    }
  }

  ArrayUA_t<String_t> noLocales;
  // The context holds plain pointers to the address space, the locales and the store, so their
  // owners, noLocales among them, have to live until the loop below is done.
  Context_t context = {addressSpace.get(),
                       UserPermissions(request),
                       request.GetLocaleIds().is_set() ? request.GetLocaleIds().get() : &noLocales,
                       IsSecureChannel(request),
                       &store,
                       maxPoints};
  for (uint32_t i = 0; i < descriptions.Count(); ++i) {
    IntrusivePtr_t<BrowseResult_t> result(new (std::nothrow) SafeRefCount_t<BrowseResult_t>(), true);
    if (!result.is_set()) return TRAVO_REPORT(kBrowseName, BadOutOfMemory);
    // Stored in the response first and filled in place by BrowseNode afterwards.
    response.Results()[i] = result;
    if (!descriptions[i].is_set()) return TRAVO_REPORT(kBrowseName, BadUnexpectedError);
    Status_t status = BrowseNode(context, view, 0, limit, *descriptions[i], *result);
    // A bad status from BrowseNode ends the whole request and costs the results already made. A
    // failure that concerns one node only therefore has to be put into its result, with a Good
    // return.
    if (status.IsBad()) {
      if (!status.IsOutOfMemory()) serviceResult = status;
      return status;
    }
  }
  return Status_t();
}

Status_t BrowseJob_t::ReleaseContinuationPoints(const BrowseNextRequest_t& request, BrowseNextResponse_t& response,
                                                IContinuationPointStore_t& store)
{
  // Releasing frees what browsing took, so no operation limit applies to it.
  const ArrayUA_t<ByteString_t>& points = request.ContinuationPoints();
  // The empty test of Admits is repeated here because Admits would also apply the operation limit.
  if (points.Count() == 0) {
    response.GetResponseHeader().GetServiceResult() = BadNothingToDo;
    return Status_t();
  }
  for (uint32_t i = 0; i < points.Count(); ++i) {
    IntrusivePtr_t<BrowseResult_t> result(new (std::nothrow) SafeRefCount_t<BrowseResult_t>(), true);
    if (!result.is_set()) return TRAVO_REPORT(kBrowseNextName, BadOutOfMemory);
    response.Results()[i] = result;
    BrowseContinuationPoint_t point;
    Status_t status = Unpack(points[i], point, kBrowseNextName);
    if (status.IsBad()) return status;
    // Remove is asked only about a point that decoded. One bad point does not stop the others: a
    // held point followed by an unknown one gives Good, then BadContinuationPointInvalid.
    bool released = point.IsValid() && store.Remove(point).IsGood();
    result->StatusCode() = released ? Status_t() : Status_t(BadContinuationPointInvalid);
  }
  return Status_t();
}

Status_t BrowseJob_t::ProcessBrowseNextRequest(const BrowseNextRequest_t& request, BrowseNextResponse_t& response,
                                               IContinuationPointStore_t& store)
{
  const IntrusivePtr_t<ServerConfiguration_t>& configuration = ServerConfiguration();
  if (!configuration.is_set()) return TRAVO_REPORT(kBrowseNextName, BadUnexpectedError);
  uint32_t maxPoints = configuration->GetMaxBrowseContinuationPoints();
  StatusCode_t& serviceResult = response.GetResponseHeader().GetServiceResult();
  if (HasNoSession(request)) {
    serviceResult = BadSessionIdInvalid;
    return TRAVO_REPORT(kBrowseNextName, BadSessionIdInvalid);
  }
  // Branches off after the session check but before Admits, so a client can release more points in
  // one request than it may browse.
  if (request.ReleaseContinuationPoints().Value()) return ReleaseContinuationPoints(request, response, store);

  const ArrayUA_t<ByteString_t>& points = request.ContinuationPoints();
  if (!Admits(*configuration, points.Count(), serviceResult)) return Status_t();
  // Taken once for all points: every lookup through the configuration costs its lock.
  uint32_t serverLimit = configuration->GetMaxReferencesPerBrowseNode();
  IntrusivePtr_t<IAddressSpace_t> addressSpace = configuration->GetAddressSpace();
  ArrayUA_t<String_t> noLocales;
  Context_t context = {addressSpace.get(),
                       UserPermissions(request),
                       request.GetLocaleIds().is_set() ? request.GetLocaleIds().get() : &noLocales,
                       IsSecureChannel(request),
                       &store,
                       maxPoints};
  for (uint32_t i = 0; i < points.Count(); ++i) {
    IntrusivePtr_t<BrowseResult_t> result(new (std::nothrow) SafeRefCount_t<BrowseResult_t>(), true);
    if (!result.is_set()) return TRAVO_REPORT(kBrowseNextName, BadOutOfMemory);
    response.Results()[i] = result;
    BrowseContinuationPoint_t point;
    Status_t status = Unpack(points[i], point, kBrowseNextName);
    if (status.IsBad()) return status;
    // Only a point this session holds is taken up, and only once: taking it out is
    // what tells whether it was held.
    if (!point.IsValid() || store.Remove(point).IsBad()) {
      // Only this entry fails; the loop goes on, and the results of the other points still reach
      // the client.
      result->StatusCode() = BadContinuationPointInvalid;
      continue;
    }
    // The client's limit comes from the point, as BrowseNext is not given one, and is measured
    // against the server's present limit: a point with 80 against a server limit of 50 continues
    // with 50.
    uint32_t limit = ReferenceLimit(serverLimit, point.MaxReferencesPerNode().Value());
    IntrusivePtr_t<IViewNode_t> view;
    IntrusivePtr_t<const NodeId_t> viewId = point.ViewId();
    if (viewId.is_set() && !viewId->IsNull()) {
      if (!addressSpace.is_set()) return TRAVO_REPORT(kBrowseNextName, BadUnexpectedError);
      Status_t lookup;
      view = addressSpace->FindViewNode(*viewId, lookup);
      if (!view.is_set()) {
        // The view went since the point was made; the points after this one stay
        // stored for a later request.
        serviceResult = BadViewIdUnknown;
        // Returning Good is enough to fail the request: Handle finds the bad service result and
        // clears the results, those of earlier points included.
        return Status_t();
      }
    }
    // The saved reference index and browse description let the browse resume where the earlier
    // answer stopped. The point is already out of the store at this time, so going on after this
    // answer takes a newly stored one.
    status = BrowseNode(context, view, point.ReferenceIndex().Value(), limit, point.BrowseDescription(), *result);
    // As in ProcessBrowseRequest, a bad status fails the request as a whole; running out of memory
    // leaves the header alone, since Handle passes it on as a status.
    if (status.IsBad()) {
      if (!status.IsOutOfMemory()) serviceResult = status;
      return status;
    }
  }
  return Status_t();
}

}  // namespace travo
