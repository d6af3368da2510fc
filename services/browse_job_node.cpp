// The walk over the references of one node, for Browse and BrowseNext alike.
#include <new>

#include "addressspace/i_address_space.h"
#include "addressspace/i_node.h"
#include "addressspace/i_reference.h"
#include "addressspace/i_view_node.h"
#include "addressspace/reference_node_ids.h"
#include "helpers/address_space_utilities.h"
#include "helpers/subtype_answers.h"
#include "runtime/intrusive_list.h"
#include "runtime/safe_ref_count.h"
#include "runtime/trace.h"
#include "services/browse_job.h"
#include "types/boolean.h"
#include "types/browse_continuation_point.h"
#include "types/localized_text.h"
#include "types/node_class.h"
#include "types/node_id_numeric.h"
#include "types/qualified_name.h"

namespace travo {

namespace {

const char* const kName = "travo::BrowseJob_t::BrowseNode";
constexpr uint32_t kHasModellingRule = 37;

// A reference whose target this user cannot see is left out, except the two kinds a
// client needs to make sense of an instance: its type definition and its modelling
// rule, described with the node class their target must have.
bool StandInClass(const IReference_t& reference, int32_t browsedClass, int32_t& nodeClass)
{
  IntrusivePtr_t<const NodeId_t> type = reference.ReferenceTypeId();
  if (!type.is_set()) return false;
  if (*type == NodeIdNumeric_t(0, AddressSpaceUtilities_t::kHasTypeDefinition)) {
    if (browsedClass == NodeClass_t::Object)
      nodeClass = NodeClass_t::ObjectType;
    else if (browsedClass == NodeClass_t::Variable)
      nodeClass = NodeClass_t::VariableType;
    else
      return false;
    return true;
  }
  if (reference.IsForward() && *type == NodeIdNumeric_t(0, kHasModellingRule)) {
    nodeClass = NodeClass_t::Object;
    return true;
  }
  return false;
}

// The description of one reference with the fields the result mask asks for. The
// target's own fields come only from a target the user can see.
Status_t Describe(const IReference_t& reference, const INode_t* target, int32_t nodeClass, uint32_t resultMask,
                  const ArrayUA_t<String_t>& localeIds, const IAddressSpace_t& addressSpace,
                  IntrusivePtr_t<ReferenceDescription_t>& result)
{
  IntrusivePtr_t<ReferenceDescription_t> description(new (std::nothrow) SafeRefCount_t<ReferenceDescription_t>(), true);
  if (!description.is_set()) return TRAVO_REPORT(kName, BadOutOfMemory);
  IntrusivePtr_t<const NodeId_t> held;
  const NodeId_t* targetId = TargetNodeIdOf(reference, held);
  if (targetId == nullptr) return BadUnexpectedError;
  Status_t status = targetId->Duplicate(description->NodeId().NodeId());
  if (status.IsBad()) return status;

  if (target != nullptr) {
    // A target without a name is still a reference the client is owed: its names stay
    // empty rather than fail the whole request.
    if ((resultMask & BrowseDescription_t::kResultBrowseName) != 0) {
      IntrusivePtr_t<const QualifiedName_t> browseName = target->BrowseName();
      if (browseName.is_set()) {
        status = description->BrowseName().CopyFrom(*browseName);
        if (status.IsBad()) return status;
      }
    }
    if ((resultMask & BrowseDescription_t::kResultDisplayName) != 0) {
      Status_t textStatus;
      IntrusivePtr_t<const LocalizedText_t> displayName = target->DisplayName(localeIds, textStatus);
      if (textStatus.IsOutOfMemory()) return textStatus;
      if (textStatus.IsGood() && displayName.is_set()) {
        status = description->DisplayName().CopyFrom(*displayName);
        if (status.IsBad()) return status;
      }
    }
    // Only instances have a type definition; one that cannot be had stays null.
    if ((resultMask & BrowseDescription_t::kResultTypeDefinition) != 0 &&
        (nodeClass == NodeClass_t::Object || nodeClass == NodeClass_t::Variable)) {
      AddressSpaceUtilities_t::GetTypeDefinition(*target, addressSpace, description->TypeDefinition().NodeId());
    }
  }
  if ((resultMask & BrowseDescription_t::kResultReferenceType) != 0) {
    IntrusivePtr_t<const NodeId_t> type = reference.ReferenceTypeId();
    if (!type.is_set()) return BadUnexpectedError;
    status = type->Duplicate(description->ReferenceTypeId());
    if (status.IsBad()) return status;
  }
  if ((resultMask & BrowseDescription_t::kResultIsForward) != 0)
    description->IsForward() = Boolean_t(reference.IsForward());
  if ((resultMask & BrowseDescription_t::kResultNodeClass) != 0) description->NodeClass() = NodeClass_t(nodeClass);
  result = description;
  return Status_t();
}

// The descriptions of one walk, in their order: the first few in place, the rest in a
// list, so that a node with the few references most have costs no list element per
// reference. They are moved, not counted, into the result.
class FoundDescriptions_t {
public:
  FoundDescriptions_t() : count_(0) {}
  FoundDescriptions_t(const FoundDescriptions_t&) = delete;
  FoundDescriptions_t& operator=(const FoundDescriptions_t&) = delete;

  uint32_t Count() const { return count_; }
  // A description kept in place leaves the holder empty; one for the list is counted
  // there and stays in the holder too.
  Status_t Add(IntrusivePtr_t<ReferenceDescription_t>& described)
  {
    if (count_ < kInPlace) {
      first_[count_++] = static_cast<IntrusivePtr_t<ReferenceDescription_t>&&>(described);
      return Status_t();
    }
    Status_t status = rest_.AddToTail(described);
    if (status.IsGood()) ++count_;
    return status;
  }
  Status_t MoveInto(ArrayUA_t<ReferenceDescription_t>& references)
  {
    Status_t status = references.Initialise(static_cast<int32_t>(count_));
    if (status.IsBad()) return status;
    rest_.ResetCurrent();
    for (uint32_t i = 0; i < count_; ++i) {
      if (i < kInPlace) {
        references[i] = static_cast<IntrusivePtr_t<ReferenceDescription_t>&&>(first_[i]);
        continue;
      }
      IntrusivePtr_t<ReferenceDescription_t> next = rest_.GetNext();
      if (!next.is_set()) return TRAVO_REPORT(kName, BadUnexpectedError);
      references[i] = static_cast<IntrusivePtr_t<ReferenceDescription_t>&&>(next);
    }
    return Status_t();
  }

private:
  static constexpr uint32_t kInPlace = 16;

  IntrusivePtr_t<ReferenceDescription_t> first_[kInPlace];
  IntrusiveList_t<ReferenceDescription_t> rest_;
  uint32_t count_;
};

}  // namespace

Status_t BrowseJob_t::BrowseNode(Context_t& context, const IntrusivePtr_t<IViewNode_t>& view, uint32_t startPosition,
                                 uint32_t maxReferences, const BrowseDescription_t& description, BrowseResult_t& result)
{
  IntrusivePtr_t<const NodeId_t> nodeId = description.NodeId();
  if (!nodeId.is_set()) return TRAVO_REPORT(kName, BadUnexpectedError);
  if (context.addressSpace == nullptr || context.userPermissions == nullptr || context.store == nullptr) {
    return TRAVO_REPORT(kName, BadUnexpectedError);
  }
  IAddressSpace_t& addressSpace = *context.addressSpace;

  // A description that asks for no direction, or for a type that is no reference
  // type, is wrong whatever the node holds: it is answered before the node is looked at.
  int32_t direction = description.BrowseDirection().Value();
  if (direction != BrowseDirection_t::Forward && direction != BrowseDirection_t::Inverse &&
      direction != BrowseDirection_t::Both) {
    result.StatusCode() = BadBrowseDirectionInvalid;
    return Status_t();
  }
  IntrusivePtr_t<const NodeId_t> wantedType = description.ReferenceTypeId();
  bool anyType = !wantedType.is_set() || wantedType->IsNull();
  if (!anyType && !AddressSpaceUtilities_t::IsSubtypeOf(
                      *wantedType, NodeIdNumeric_t(0, AddressSpaceUtilities_t::kReferences), addressSpace)) {
    result.StatusCode() = BadReferenceTypeIdInvalid;
    return Status_t();
  }

  Status_t lookup;
  IntrusivePtr_t<INode_t> node =
      addressSpace.FindNodeForUser(*nodeId, *context.userPermissions, context.secureChannel, lookup);
  if (!node.is_set()) {
    result.StatusCode() = lookup.IsBad() ? lookup : Status_t(BadNodeIdUnknown);
    return Status_t();
  }
  bool includeSubtypes = description.IncludeSubtypes().Value();
  const NodeIdNumeric_t allReferences(0, AddressSpaceUtilities_t::kReferences);
  SubtypeAnswers_t subtypes(anyType ? static_cast<const NodeId_t&>(allReferences) : *wantedType, addressSpace);
  uint32_t resultMask = description.ResultMask().Value();
  int32_t browsedClass = node->NodeClass().Value();
  IntrusivePtr_t<const NodeId_t> viewId;
  if (view.is_set()) viewId = view->NodeId();

  // The position counts every reference of the node, matching or not; a node that has
  // no reference (left) at the start position has nothing (more) to give. The walk
  // lends each reference; only a description keeps anything of it.
  FoundDescriptions_t found;
  uint32_t position = 0;
  Status_t status;
  Status_t walked = node->VisitReferences([&](IReference_t& reference) {
    const uint32_t at = position++;
    if (at < startPosition) return true;
    if (viewId.is_set() && !reference.IsInView(*viewId)) return true;
    if (!anyType) {
      IntrusivePtr_t<const NodeId_t> held;
      const NodeId_t* type = ReferenceTypeIdOf(reference, held);
      if (type == nullptr) return true;
      bool matches = includeSubtypes ? subtypes.IsSubtype(*type) : *type == *wantedType;
      if (!matches) return true;
    }
    if (direction == BrowseDirection_t::Forward && reference.IsInverse()) return true;
    if (direction == BrowseDirection_t::Inverse && !reference.IsInverse()) return true;

    Status_t targetStatus;
    IntrusivePtr_t<INode_t> target =
        reference.TargetNode(addressSpace, *context.userPermissions, context.secureChannel, targetStatus);
    int32_t nodeClass = 0;
    if (target.is_set()) {
      nodeClass = target->NodeClass().Value();
    } else if (!StandInClass(reference, browsedClass, nodeClass)) {
      return true;
    }
    if (!description.IsNodeClassIncluded(static_cast<uint32_t>(nodeClass))) return true;

    if (maxReferences != 0 && found.Count() >= maxReferences) {
      // This reference does not fit: the rest of the walk waits in a continuation
      // point that starts at it.
      IntrusivePtr_t<NodeId_t> pointView;
      if (viewId.is_set()) {
        status = viewId->Duplicate(pointView);
        if (status.IsBad()) return false;
      }
      IntrusivePtr_t<BrowseContinuationPoint_t> point(new (std::nothrow) SafeRefCount_t<BrowseContinuationPoint_t>(),
                                                      true);
      if (!point.is_set()) {
        status = TRAVO_REPORT(kName, BadOutOfMemory);
        return false;
      }
      status = point->SetState(pointView, description, maxReferences, at);
      if (status.IsBad()) return false;
      bool mayEvict = context.evictions > 0;
      if (mayEvict) --context.evictions;
      status = context.store->Add(IntrusivePtr_t<const BrowseContinuationPoint_t>(point), mayEvict);
      if (status.IsOutOfMemory()) return false;
      if (status.IsBad()) {
        result.StatusCode() = BadNoContinuationPoints;
      } else {
        result.ContinuationPoint() = point;
      }
      status = Status_t();
      return false;
    }

    IntrusivePtr_t<ReferenceDescription_t> described;
    status = Describe(reference, target.get(), nodeClass, resultMask, *context.localeIds, addressSpace, described);
    if (status.IsBad()) return false;
    status = found.Add(described);
    return status.IsGood();
  });
  if (walked.IsBad()) return walked;
  if (status.IsBad()) return status;

  if (found.Count() == 0) return Status_t();
  return found.MoveInto(result.References());
}

}  // namespace travo
