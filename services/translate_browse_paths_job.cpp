/*
 * Answers a TranslateBrowsePathsToNodeIds request by walking its browse paths through the address
 * space and listing the nodes found at the end of each. The request handler sizes the results,
 * then ProcessTranslateRequest checks the request as a whole and translates the paths one by one.
 * The set of reached nodes begins with the starting node alone, is replaced once per path element,
 * and is turned into targets after the last one. Failures differ in reach: out of memory stops the
 * processing, a refused request loses its results, and a failed path marks only its own result.
 */
#include "services/translate_browse_paths_job.h"

#include <new>

#include "addressspace/i_address_space.h"
#include "addressspace/i_iterator.h"
#include "addressspace/i_node.h"
#include "addressspace/i_reference.h"
#include "helpers/address_space_utilities.h"
#include "helpers/subtype_answers.h"
#include "runtime/safe_ref_count.h"
#include "runtime/trace.h"
#include "services/operation_limit.h"
#include "types/node_id_numeric.h"
#include "types/qualified_name.h"

namespace travo {

namespace {

const char* const kTranslateName = "travo::TranslateBrowsePathsJob_t::TranslateBrowsePath";
const char* const kFollowName = "travo::TranslateBrowsePathsJob_t::FollowRelativePathElement";
// Each target is the end of its path: nothing of the path remains.
constexpr uint32_t kNoRemainingPath = 0xFFFFFFFFu;

}  // namespace

Status_t TranslateBrowsePathsJob_t::Initial_t::OnTranslateBrowsePathsToNodeIdsRequest(
    TranslateBrowsePathsEvent_t& event)
{
  TranslateBrowsePathsJob_t& job = Actor();
  return job.AnswerOnce<TranslateBrowsePathsResponse_t>(
      event,
      [&job](const TranslateBrowsePathsRequest_t& request, TranslateBrowsePathsResponse_t& response) -> Status_t {
        // Sized before the processing, which stores each result under the index of its path and
        // never grows the array.
        Status_t status = response.Results().Initialise(static_cast<int32_t>(request.BrowsePaths().Count()));
        if (status.IsBad()) return status;
        status = job.ProcessTranslateRequest(request, response);
        // Out of memory goes back to AnswerOnce as a failure. A refusal such as too many paths
        // counts as answered: the results are dropped and the service result in the header tells
        // the client why.
        if (status.IsOutOfMemory()) return status;
        if (status.IsBad()) response.Results().Clear();
        return Status_t();
      },
      "travo::TranslateBrowsePathsJob_t::Initial_t::HandleTranslateBrowsePaths");
}

Status_t TranslateBrowsePathsJob_t::ProcessTranslateRequest(const TranslateBrowsePathsRequest_t& request,
                                                            TranslateBrowsePathsResponse_t& response)
{
  static const char* const kName = "travo::TranslateBrowsePathsJob_t::ProcessTranslateRequest";
  const IntrusivePtr_t<ServerConfiguration_t>& configuration = ServerConfiguration();
  if (!configuration.is_set()) return TRAVO_REPORT(kName, BadUnexpectedError);
  // One limit serves twice: it caps the number of paths here, and through the NodeSet_t lists the
  // nodes a path may hold at one time. It has to be set before the first path is translated.
  maxNodes_ = configuration->GetMaxNodesPerTranslateBrowsePathsToNodeIds();
  StatusCode_t& serviceResult = response.GetResponseHeader().GetServiceResult();
  if (HasNoSession(request)) {
    serviceResult = BadSessionIdInvalid;
    return TRAVO_REPORT(kName, BadSessionIdInvalid);
  }
  const ArrayUA_t<BrowsePath_t>& paths = request.BrowsePaths();
  if (paths.Count() == 0) {
    serviceResult = BadNothingToDo;
    return Status_t();
  }
  if (ExceedsOperationLimit(*configuration, paths.Count(), maxNodes_)) {
    serviceResult = BadTooManyOperations;
    return BadTooManyOperations;
  }
  bool secure = IsSecureChannel(request);
  const IUserPermissions_t* user = UserPermissions(request);
  for (uint32_t i = 0; i < paths.Count(); ++i) {
    IntrusivePtr_t<BrowsePathResult_t> result(new (std::nothrow) SafeRefCount_t<BrowsePathResult_t>(), true);
    if (!result.is_set()) return TRAVO_REPORT(kName, BadOutOfMemory);
    // Stored before the translation, which fills the same object through a reference.
    response.Results()[i] = result;
    Status_t status = paths[i].is_set() ? TranslateBrowsePath(user, secure, *paths[i], *result)
                                        : TRAVO_REPORT(kName, BadUnexpectedError);
    if (status.IsOutOfMemory()) return status;
    // One path that fails leaves the others to go on.
    if (status.IsBad()) {
      result->StatusCode() = status;
      // CollectTargets may have stopped halfway: a failure at the third of five targets leaves an
      // array of five with two filled.
      result->Targets().Clear();
    }
  }
  return Status_t();
}

// A bad status returned from here makes the caller mark the result and clear its targets. The
// outcomes of the walk itself, such as BadNoMatch, are written into the result and return Good.
Status_t TranslateBrowsePathsJob_t::TranslateBrowsePath(const IUserPermissions_t* userPermissions, bool secureChannel,
                                                        const BrowsePath_t& path, BrowsePathResult_t& result)
{
  const IntrusivePtr_t<ServerConfiguration_t>& configuration = ServerConfiguration();
  IntrusivePtr_t<IAddressSpace_t> addressSpace;
  if (configuration.is_set()) addressSpace = configuration->GetAddressSpace();
  IntrusivePtr_t<const NodeId_t> start = path.StartingNode();
  if (!addressSpace.is_set() || !start.is_set() || userPermissions == nullptr) {
    return TRAVO_REPORT(kTranslateName, BadUnexpectedError);
  }
  // The starting node is looked at before the path: an unknown start with no elements
  // is still unknown.
  Status_t status;
  IntrusivePtr_t<INode_t> startNode = addressSpace->FindNodeForUser(*start, *userPermissions, secureChannel, status);
  // A reason given by the lookup wins; a missing node without one is reported as unknown.
  if (!startNode.is_set()) return status.IsBad() ? status : Status_t(BadNodeIdUnknown);
  NodeSet_t nodes(maxNodes_);
  status = nodes.AddToTail(startNode);
  if (status.IsBad()) return status;

  const ArrayUA_t<RelativePathElement_t>& elements = path.RelativePath();
  if (elements.Count() == 0) {
    result.StatusCode() = BadNothingToDo;
    return Status_t();
  }
  for (uint32_t i = 0; i < elements.Count(); ++i) {
    if (!elements[i].is_set()) return TRAVO_REPORT(kTranslateName, BadUnexpectedError);
    // Each call replaces the set. If A leads to B and C, and both lead to D, the set goes from {A}
    // to {B, C} to {D, D}. An empty set does not stop the loop, so a later element without a
    // target name still gives BadBrowseNameInvalid rather than BadNoMatch.
    status = FollowRelativePathElement(*addressSpace, *userPermissions, secureChannel, *elements[i], nodes);
    if (status.IsOutOfMemory()) return status;
    // The first element that fails ends the path with its status and no targets.
    if (status.IsBad()) {
      result.StatusCode() = status;
      return Status_t();
    }
  }
  if (nodes.Count() == 0) {
    result.StatusCode() = BadNoMatch;
    return Status_t();
  }
  return CollectTargets(nodes, result);
}

Status_t TranslateBrowsePathsJob_t::CollectTargets(NodeSet_t& nodes, BrowsePathResult_t& result)
{
  Status_t status = result.Targets().Initialise(static_cast<int32_t>(nodes.Count()));
  if (status.IsBad()) return status;
  // GetNext moves a cursor kept in the list itself, so each walk has to rewind it first.
  nodes.ResetCurrent();
  uint32_t i = 0;
  for (IntrusivePtr_t<INode_t> node = nodes.GetNext(); node.is_set() && i < nodes.Count();
       node = nodes.GetNext(), ++i) {
    IntrusivePtr_t<BrowsePathTarget_t> target(new (std::nothrow) SafeRefCount_t<BrowsePathTarget_t>(), true);
    if (!target.is_set()) return TRAVO_REPORT(kTranslateName, BadOutOfMemory);
    IntrusivePtr_t<const NodeId_t> nodeId = node->NodeId();
    if (!nodeId.is_set()) return TRAVO_REPORT(kTranslateName, BadUnexpectedError);
    status = nodeId->Duplicate(target->TargetId().NodeId());
    if (status.IsBad()) return status;
    target->RemainingPathIndex() = kNoRemainingPath;
    result.Targets()[i] = target;
  }
  return Status_t();
}

// Moves the whole set one element along the path. The new nodes gather in a list of their own,
// because the old one is still being walked; a failure during the walk leaves the old set as it
// was.
Status_t TranslateBrowsePathsJob_t::FollowRelativePathElement(IAddressSpace_t& addressSpace,
                                                              const IUserPermissions_t& userPermissions,
                                                              bool secureChannel, const RelativePathElement_t& element,
                                                              NodeSet_t& nodes)
{
  // No reference type, or the null NodeId, follows references of every type.
  IntrusivePtr_t<const NodeId_t> wantedType = element.ReferenceTypeId();
  bool anyType = !wantedType.is_set() || wantedType->IsNull();
  if (!anyType) {
    Status_t lookup;
    IntrusivePtr_t<INode_t> typeNode =
        addressSpace.FindNodeForUser(*wantedType, userPermissions, secureChannel, lookup);
    // A type that is unknown or hidden from this user can match no reference, so the lookup's own
    // status is not passed on.
    if (!typeNode.is_set()) return TRAVO_REPORT(kFollowName, BadNoMatch);
  }
  const QualifiedName_t& targetName = element.TargetName();
  if (targetName.Name().Length() <= 0) return TRAVO_REPORT(kFollowName, BadBrowseNameInvalid);
  bool inverse = element.IsInverse().Value();
  bool includeSubtypes = element.IncludeSubtypes().Value();

  NodeSet_t next(maxNodes_);
  const NodeIdNumeric_t allReferences(0, AddressSpaceUtilities_t::kReferences);
  // Built once per element and asked again for each reference. When every type is followed, the
  // References type merely gives the constructor something to hold and IsSubtype is not called.
  SubtypeAnswers_t subtypes(anyType ? static_cast<const NodeId_t&>(allReferences) : *wantedType, addressSpace);
  nodes.ResetCurrent();
  for (IntrusivePtr_t<INode_t> node = nodes.GetNext(); node.is_set(); node = nodes.GetNext()) {
    Status_t status;
    IntrusivePtr_t<const IIterator_t<IReference_t>> references = node->ReferencesIterator(status);
    if (!references.is_set()) return status.IsBad() ? status : TRAVO_REPORT(kFollowName, BadUnexpectedError);
    for (IntrusivePtr_t<IReference_t> reference = references->Next(); reference.is_set();
         reference = references->Next()) {
      if (reference->IsInverse() != inverse) continue;
      if (!anyType) {
        IntrusivePtr_t<const NodeId_t> type = reference->ReferenceTypeId();
        if (!type.is_set()) continue;
        // Equality is tried first, so an exact match needs no subtype check. With HasComponent
        // wanted, a HasOrderedComponent reference matches only if the element includes subtypes.
        bool matches = *type == *wantedType || (includeSubtypes && subtypes.IsSubtype(*type));
        if (!matches) continue;
      }
      // A target this user may not reach is passed by as if it were not there.
      Status_t targetStatus;
      IntrusivePtr_t<INode_t> target =
          reference->TargetNode(addressSpace, userPermissions, secureChannel, targetStatus);
      if (!target.is_set()) continue;
      IntrusivePtr_t<const QualifiedName_t> browseName = target->BrowseName();
      if (!browseName.is_set()) return TRAVO_REPORT(kFollowName, BadUnexpectedError);
      if (!(*browseName == targetName)) continue;
      // Duplicates are not filtered out, so they count towards the limit too.
      if (next.AddToTail(target).IsBad()) return TRAVO_REPORT(kFollowName, BadTooManyMatches);
    }
  }
  nodes.DeleteAll();
  if (nodes.AddFrom(next, true).IsBad()) return TRAVO_REPORT(kFollowName, BadTooManyMatches);
  return Status_t();
}

}  // namespace travo
