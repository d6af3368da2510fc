// Finding properties, references, targets and types along a node's references.
#include "addressspace/i_address_space.h"
#include "addressspace/i_method_node.h"
#include "addressspace/i_node.h"
#include "addressspace/i_reference.h"
#include "addressspace/reference_node_ids.h"
#include "addressspace/i_variable_node.h"
#include "addressspace/type_tree.h"
#include "helpers/address_space_utilities.h"
#include "runtime/intrusive_list.h"
#include "runtime/trace.h"
#include "types/node_class.h"
#include "types/node_id_numeric.h"
#include "types/qualified_name.h"
#include "types/string.h"

namespace travo {

namespace {

// Whether the reference is of the namespace-0 type in the direction.
bool IsOfType(const IReference_t& reference, uint32_t referenceTypeId, bool forward)
{
  // Equal values mean the wrong direction: a forward request (true) has met an inverse reference
  // (IsInverse true), or the other way round.
  if (reference.IsInverse() == forward) return false;
  IntrusivePtr_t<const NodeId_t> held;
  const NodeId_t* type = ReferenceTypeIdOf(reference, held);
  if (type == nullptr) return false;
  // The match is exact: for 47, a reference type with identifier 47 in namespace 2 is refused, and
  // so is a type derived from the wanted one, as its NodeId differs. A NodeId that is not numeric
  // cannot match either.
  const NodeIdNumeric_t* numeric = RuntimeCast<const NodeIdNumeric_t*>(type);
  return numeric != nullptr && numeric->NamespaceIndex().Value() == 0 && numeric->Identifier().Value() == referenceTypeId;
}

bool HasName(const INode_t& node, const String_t& browseName)
{
  // A node without a BrowseName matches no name.
  IntrusivePtr_t<const QualifiedName_t> name = node.BrowseName();
  return name.is_set() && name->Name() == browseName;
}

// Whether the node has a forward HasComponent reference to the NodeId.
bool HasComponent(const INode_t& node, const NodeId_t& componentId)
{
  bool found = false;
  // The visitor returns true to go on and false to stop, as in the other visits below. The target
  // is compared by NodeId and not fetched, so it counts even when its node is not in the address
  // space.
  node.VisitReferences([&](IReference_t& reference) {
    if (!IsOfType(reference, AddressSpaceUtilities_t::kHasComponent, true)) return true;
    IntrusivePtr_t<const NodeId_t> held;
    const NodeId_t* target = TargetNodeIdOf(reference, held);
    found = target != nullptr && *target == componentId;
    return !found;
  });
  return found;
}

// Tells when a chain of types comes back to one it has passed: the address space comes
// from files and applications, so a chain may close on itself. One remembered element,
// moved at doubling distances, finds every cycle at no storage.
template <typename T>
class CycleCheck_t {
public:
  // The start counts as passed, so a chain that comes straight back to it is caught. For the chain
  // A, B, C, D, B, C, D: B is remembered after one step and D two steps later; the limit is then
  // 4, and the next D, three steps on, is the repeat. B and C were handed out twice by then, so
  // callers must not mind seeing an element again.
  explicit CycleCheck_t(const T& start) : remembered_(start), distance_(0), limit_(1) {}

  // Whether next is the remembered element; otherwise next is passed.
  bool Repeats(const T& next)
  {
    if (next == remembered_) return true;
    // The remembered element has to move on, since the start may lie before the cycle and never
    // come back. The distance has to grow, since an element replaced before the chain has gone
    // once round would not be met again.
    if (++distance_ == limit_) {
      remembered_ = next;
      distance_ = 0;
      // Doubling ends at 0x40000000, so the limit cannot overflow to 0 and distance_ can still
      // reach it.
      limit_ = limit_ < 0x40000000u ? limit_ * 2 : limit_;
    }
    return false;
  }

private:
  T remembered_;
  uint32_t distance_;
  uint32_t limit_;
};

// Walks a type's supertypes one by one along inverse HasSubtype references, and ends
// when the chain repeats.
class SupertypeWalk_t {
public:
  // Keeps the address space by reference, so the walk must not outlive it. The start is not among
  // the results: the first Next gives its supertype, and a caller that cares about the start
  // checks it beforehand.
  SupertypeWalk_t(const IntrusivePtr_t<const INode_t>& start, const IAddressSpace_t& addressSpace)
    : addressSpace_(addressSpace), current_(start), cycle_(start)
  {
  }

  // The next supertype; empty at the top of the chain or when the chain repeats.
  IntrusivePtr_t<const INode_t> Next()
  {
    // Once the walk has ended, further calls keep returning empty.
    if (!current_.is_set()) return current_;
    current_ = AddressSpaceUtilities_t::GetTarget(*current_, addressSpace_, AddressSpaceUtilities_t::kHasSubtype,
                                                  false);
    // A repeat is turned into an empty pointer because the callers' loops end on that alone. The
    // is_set test comes first so that the top of the chain is not handed to the cycle check.
    if (current_.is_set() && cycle_.Repeats(current_)) current_.reset();
    return current_;
  }

private:
  const IAddressSpace_t& addressSpace_;
  IntrusivePtr_t<const INode_t> current_;
  CycleCheck_t<IntrusivePtr_t<const INode_t>> cycle_;
};

// Whether the walk up from the type meets the supertype.
bool WalkFindsSupertype(const NodeId_t& type, const NodeId_t& supertype, const IAddressSpace_t& addressSpace)
{
  Status_t status;
  // A type that is not in the address space has no chain to follow and so derives from nothing
  // here. The type itself is not compared with the supertype; IsSubtypeOf has done that before.
  IntrusivePtr_t<const INode_t> node = addressSpace.FindNode(type, status);
  if (!node.is_set()) return false;
  SupertypeWalk_t walk(node, addressSpace);
  for (IntrusivePtr_t<const INode_t> parent = walk.Next(); parent.is_set(); parent = walk.Next()) {
    IntrusivePtr_t<const NodeId_t> parentId = parent->NodeId();
    // A parent without a NodeId cannot match, but the walk goes on past it, because it moves by
    // node and not by NodeId.
    if (parentId.is_set() && *parentId == supertype) return true;
  }
  return false;
}

// The link from the type with this key to its supertype, walked in the address space:
// the first inverse HasSubtype reference's target, as the walk above takes it.
uint64_t WalkParent(uint64_t type, const IAddressSpace_t& addressSpace)
{
  // Unpacks the key: the namespace index sits above bit 32, the identifier in the low 32 bits. The
  // key 0x20000002D becomes namespace 2, identifier 45.
  const NodeIdNumeric_t typeId(uint16_t(type >> 32), uint32_t(type));
  Status_t status;
  IntrusivePtr_t<const INode_t> node = addressSpace.FindNode(typeId, status);
  // kTop is a definite end of the chain, the same answer WalkFindsSupertype gives for a node that
  // cannot be found. kNotKept, further down, says that there is a parent but no key for it.
  if (!node.is_set()) return TypeTree_t::kTop;
  IntrusivePtr_t<const INode_t> parent =
      AddressSpaceUtilities_t::GetTarget(*node, addressSpace, AddressSpaceUtilities_t::kHasSubtype, false);
  if (!parent.is_set()) return TypeTree_t::kTop;
  IntrusivePtr_t<const NodeId_t> parentId = parent->NodeId();
  if (!parentId.is_set()) return TypeTree_t::kNotKept;
  const uint64_t key = TypeTree_t::Key(*parentId);
  // Key gives 0 for a NodeId it has no key for. Passing that off as kTop would cut the chain short
  // and deny supertypes above this one, so kNotKept sends the question to the full walk.
  return key == 0 ? TypeTree_t::kNotKept : key;
}

// Whether the climb up the type tree from the type meets the supertype, along the links
// the tree keeps and those walked (and then kept) where it has none. False when the
// tree cannot answer: a NodeId on the way that it does not keep. A cycle ends the climb
// as it ends the walk.
bool ClimbFindsSupertype(TypeTree_t& tree, const NodeId_t& type, const NodeId_t& supertype,
                         const IAddressSpace_t& addressSpace, bool& answer)
{
  // Read before any link is looked up, so a link kept below carries a version no newer than its
  // lookup. Read afterwards, it could mark a link as current that a change in between had made
  // stale.
  const uint64_t version = TypeTree_t::Version();
  const uint64_t wanted = TypeTree_t::Key(supertype);
  uint64_t current = TypeTree_t::Key(type);
  // Without a key for both ends the climb cannot start; answer is left untouched and the caller
  // walks instead.
  if (wanted == 0 || current == 0) return false;
  CycleCheck_t<uint64_t> cycle(current);
  for (;;) {
    uint64_t parent = TypeTree_t::kTop;
    // A miss costs one step in the address space, and the link is kept for later climbs. What is
    // kept may also be kTop or kNotKept, so those outcomes need not be walked for again either.
    if (!tree.FindParent(current, version, parent)) {
      parent = WalkParent(current, addressSpace);
      tree.KeepParent(current, parent, version);
    }
    if (parent == TypeTree_t::kNotKept) return false;
    // With links A to B and B to C, asking whether A derives from C first gets B, no match, and
    // climbs; the next parent is C and answer becomes true. At the top or on a repeat answer is
    // false, and the return value true says that this false is final.
    answer = parent == wanted;
    if (answer || parent == TypeTree_t::kTop || cycle.Repeats(parent)) return true;
    current = parent;
  }
}

}  // namespace

Status_t AddressSpaceUtilities_t::GetNodeWithReferenceType(INode_t& node, IAddressSpace_t& addressSpace,
                                                           const String_t& browseName, uint32_t referenceTypeId,
                                                           IntrusivePtr_t<INode_t>& result)
{
  // Not reported here, since a missing node may be an ordinary result; GetProperty reports it for
  // its own callers.
  Status_t outcome = BadNotFound;
  Status_t status = node.VisitReferences([&](IReference_t& reference) {
    if (!IsOfType(reference, referenceTypeId, true)) return true;
    IntrusivePtr_t<INode_t> target = reference.TargetNode(addressSpace);
    // A target that cannot be fetched is passed over, so a dangling reference does not hide a
    // later match.
    if (!target.is_set() || !HasName(*target, browseName)) return true;
    IntrusivePtr_t<IVariableNode_t> variable = RuntimeCast<IVariableNode_t>(target.get());
    // The first node with the right name settles the search: if it is no variable, the result is
    // BadTypeMismatch, even if a later target of the same name is one.
    if (!variable.is_set()) {
      outcome = TRAVO_REPORT("travo::AddressSpaceUtilities_t::GetNodeWithReferenceType", BadTypeMismatch);
      return false;
    }
    result = IntrusivePtr_t<INode_t>(variable);
    outcome = Status_t();
    return false;
  });
  return status.IsBad() ? status : outcome;
}

Status_t AddressSpaceUtilities_t::GetNodeWithReferenceType(const INode_t& node, const IAddressSpace_t& addressSpace,
                                                           const String_t& browseName, uint32_t referenceTypeId,
                                                           IntrusivePtr_t<const INode_t>& result)
{
  Status_t outcome = BadNotFound;
  Status_t status = node.VisitReferences([&](IReference_t& reference) {
    if (!IsOfType(reference, referenceTypeId, true)) return true;
    // The const reference selects the TargetNode overload that works on a const address space and
    // gives a const node.
    const IReference_t& constReference = reference;
    IntrusivePtr_t<const INode_t> target = constReference.TargetNode(addressSpace);
    if (!target.is_set() || !HasName(*target, browseName)) return true;
    // Unlike the mutable form, this takes a node of whatever class, so the const GetProperty has
    // to do its own cast.
    result = target;
    outcome = Status_t();
    return false;
  });
  return status.IsBad() ? status : outcome;
}

Status_t AddressSpaceUtilities_t::GetProperty(INode_t& node, IAddressSpace_t& addressSpace,
                                              const String_t& browseName, IntrusivePtr_t<IVariableNode_t>& result)
{
  IntrusivePtr_t<INode_t> found;
  Status_t status = GetNodeWithReferenceType(node, addressSpace, browseName, kHasProperty, found);
  // A type mismatch has been reported where it was found.
  if (status == BadNotFound) return TRAVO_REPORT("travo::AddressSpaceUtilities_t::GetProperty", BadNotFound);
  if (status.IsBad()) return status;
  // The mutable search succeeds with variables only, so this cast gives back the node it found.
  result = RuntimeCast<IVariableNode_t>(found.get());
  return Status_t();
}

Status_t AddressSpaceUtilities_t::GetProperty(const INode_t& node, const IAddressSpace_t& addressSpace,
                                              const String_t& browseName,
                                              IntrusivePtr_t<const IVariableNode_t>& result)
{
  IntrusivePtr_t<const INode_t> found;
  Status_t status = GetNodeWithReferenceType(node, addressSpace, browseName, kHasProperty, found);
  if (status == BadNotFound) return TRAVO_REPORT("travo::AddressSpaceUtilities_t::GetProperty", BadNotFound);
  if (status.IsBad()) return status;
  // A property that is no variable leaves the result as it was.
  IntrusivePtr_t<const IVariableNode_t> variable = RuntimeCast<const IVariableNode_t>(found.get());
  // Good can therefore come with an empty result, and a caller has to test is_set before using it,
  // as ValidateInputArguments does.
  if (variable.is_set()) result = variable;
  return Status_t();
}

Status_t AddressSpaceUtilities_t::GetReference(const INode_t& node, uint32_t referenceTypeId, bool forward,
                                               IntrusivePtr_t<IReference_t>& result)
{
  bool found = false;
  Status_t status = node.VisitReferences([&](IReference_t& reference) {
    if (!IsOfType(reference, referenceTypeId, forward)) return true;
    // The counted pointer keeps the reference alive after the visit has ended.
    result = IntrusivePtr_t<IReference_t>(&reference);
    found = true;
    return false;
  });
  if (status.IsBad()) return status;
  // Returned without a report, because having no such reference is often the normal end of a
  // search: each walk up the supertypes finishes this way at the top.
  return found ? Status_t() : Status_t(BadNotFound);
}

Status_t AddressSpaceUtilities_t::GetReference(const INode_t& node, uint32_t referenceTypeId, bool forward,
                                               IntrusivePtr_t<const IReference_t>& result)
{
  IntrusivePtr_t<IReference_t> found;
  Status_t status = GetReference(node, referenceTypeId, forward, found);
  // Assigned on success alone, so a failed search leaves the caller's result as it was.
  if (status.IsGood()) result = found;
  return status;
}

IntrusivePtr_t<const INode_t> AddressSpaceUtilities_t::GetTarget(const INode_t& node,
                                                                 const IAddressSpace_t& addressSpace,
                                                                 uint32_t referenceTypeId, bool forward)
{
  IntrusivePtr_t<const IReference_t> reference;
  // Whatever went wrong becomes an empty pointer, so callers cannot tell a missing reference from
  // a failed visit. Just the first matching reference is tried: if its target cannot be fetched, a
  // second one is not looked at.
  if (GetReference(node, referenceTypeId, forward, reference).IsBad()) return IntrusivePtr_t<const INode_t>();
  return reference->TargetNode(addressSpace);
}

IntrusivePtr_t<const INode_t> AddressSpaceUtilities_t::GetTarget(const INode_t& node,
                                                                 const IAddressSpace_t& addressSpace,
                                                                 uint32_t referenceTypeId)
{
  return GetTarget(node, addressSpace, referenceTypeId, true);
}

IntrusivePtr_t<INode_t> AddressSpaceUtilities_t::GetTarget(INode_t& node, IAddressSpace_t& addressSpace,
                                                           uint32_t referenceTypeId, bool forward)
{
  IntrusivePtr_t<IReference_t> reference;
  if (GetReference(node, referenceTypeId, forward, reference).IsBad()) return IntrusivePtr_t<INode_t>();
  return reference->TargetNode(addressSpace);
}

IntrusivePtr_t<INode_t> AddressSpaceUtilities_t::GetTarget(INode_t& node, IAddressSpace_t& addressSpace,
                                                           uint32_t referenceTypeId)
{
  return GetTarget(node, addressSpace, referenceTypeId, true);
}

Status_t AddressSpaceUtilities_t::GetTargets(const INode_t& node, const IAddressSpace_t& addressSpace,
                                             uint32_t referenceTypeId, bool forward,
                                             IntrusiveList_t<const INode_t>& targets)
{
  Status_t added;
  Status_t status = node.VisitReferences([&](IReference_t& reference) {
    if (!IsOfType(reference, referenceTypeId, forward)) return true;
    const IReference_t& constReference = reference;
    IntrusivePtr_t<const INode_t> target = constReference.TargetNode(addressSpace);
    // Targets that cannot be fetched are left out without an error, so the list may grow by fewer
    // nodes than there are references.
    if (!target.is_set()) return true;
    // The list reports its own failures.
    added = targets.AddToTail(target);
    // The first failed append stops the visit and becomes the result; targets appended before it
    // stay in the list. With no matching reference, added keeps its initial Good.
    return added.IsGood();
  });
  return status.IsBad() ? status : added;
}

Status_t AddressSpaceUtilities_t::GetTargets(const INode_t& node, const IAddressSpace_t& addressSpace,
                                             uint32_t referenceTypeId, IntrusiveList_t<const INode_t>& targets)
{
  return GetTargets(node, addressSpace, referenceTypeId, true, targets);
}

// The address space is not needed: the NodeId comes from the reference itself, so a type
// definition that has no node there is still found.
Status_t AddressSpaceUtilities_t::GetTypeDefinition(const INode_t& node, const IAddressSpace_t&,
                                                    IntrusivePtr_t<NodeId_t>& result)
{
  static const char* const kName = "travo::AddressSpaceUtilities_t::GetTypeDefinition";
  // The first forward HasTypeDefinition reference's target, copied while it is lent.
  Status_t outcome = BadNotFound;
  Status_t status = node.VisitReferences([&](IReference_t& reference) {
    if (!IsOfType(reference, kHasTypeDefinition, true)) return true;
    IntrusivePtr_t<const NodeId_t> held;
    const NodeId_t* target = TargetNodeIdOf(reference, held);
    outcome = target == nullptr ? TRAVO_REPORT(kName, BadUnexpectedError) : target->Duplicate(result);
    // One type definition is enough, so the visit ends here even when the copy failed, and outcome
    // carries that failure out.
    return false;
  });
  if (status.IsBad()) return status;
  if (outcome == BadNotFound) return TRAVO_REPORT(kName, BadNotFound);
  return outcome;
}

bool AddressSpaceUtilities_t::IsSubtypeOf(const NodeId_t& type, const NodeId_t& supertype,
                                          const IAddressSpace_t& addressSpace)
{
  if (type == supertype) return true;
  NodeIdNumeric_t references(0, kReferences);
  if (type == references) return true;
  TypeTree_t* tree = addressSpace.TypeTree();
  bool answer = false;
  // The tree is tried first because its kept links spare fetching nodes. When it is absent or
  // meets a NodeId it has no key for, answer means nothing and the full walk below decides.
  if (tree != nullptr && ClimbFindsSupertype(*tree, type, supertype, addressSpace, answer)) return answer;
  return WalkFindsSupertype(type, supertype, addressSpace);
}

bool AddressSpaceUtilities_t::IsAttributeValidForNodeClass(uint32_t attributeId, int32_t nodeClass)
{
  enum : int32_t {
    kObject = 1,
    kVariable = 2,
    kMethod = 4,
    kObjectType = 8,
    kVariableType = 16,
    kReferenceType = 32,
    kDataType = 64,
    kView = 128,
  };
  // The class is compared for equality, although its values are single bits: attribute 13 is valid
  // for class 2 and not for class 1, and a combination such as 3 is valid for nothing. Attribute 0
  // and those above 22 end in the default.
  switch (attributeId) {
    case 1: case 2: case 3: case 4: case 5: case 6: case 7:
      return nodeClass == kObject || nodeClass == kVariable || nodeClass == kMethod || nodeClass == kObjectType ||
             nodeClass == kVariableType || nodeClass == kReferenceType || nodeClass == kDataType ||
             nodeClass == kView;
    case 8:
      return nodeClass == kObjectType || nodeClass == kVariableType || nodeClass == kReferenceType ||
             nodeClass == kDataType;
    case 9: case 10:
      return nodeClass == kReferenceType;
    case 11:
      return nodeClass == kView;
    case 12:
      return nodeClass == kObject || nodeClass == kView;
    case 13: case 14: case 15: case 16:
      return nodeClass == kVariable || nodeClass == kVariableType;
    case 17: case 18: case 19: case 20:
      return nodeClass == kVariable;
    case 21: case 22:
      return nodeClass == kMethod;
    default:
      return false;
  }
}

bool AddressSpaceUtilities_t::IsAttributeValidForNodeClass(uint32_t attributeId, const NodeClass_t& nodeClass)
{
  return IsAttributeValidForNodeClass(attributeId, nodeClass.Value());
}

bool AddressSpaceUtilities_t::IsMethodOfObject(const IMethodNode_t& method, const INode_t& object,
                                               const IAddressSpace_t&)
{
  IntrusivePtr_t<const NodeId_t> methodId = method.NodeId();
  // Comparing NodeIds is enough, which is why the address space parameter has no name.
  return methodId.is_set() && HasComponent(object, *methodId);
}

bool AddressSpaceUtilities_t::IsMethodOfObjectOrSupertypes(const IMethodNode_t& method, const INode_t& node,
                                                           const IAddressSpace_t& addressSpace,
                                                           bool searchSupertypes, uint32_t stopTypeId)
{
  IntrusivePtr_t<const NodeId_t> methodId = method.NodeId();
  if (!methodId.is_set()) return false;
  // The node's own components come first, with or without the flag, and even if the node is itself
  // the stop type.
  if (HasComponent(node, *methodId)) return true;
  if (!searchSupertypes) return false;

  IntrusivePtr_t<const NodeId_t> nodeId = node.NodeId();
  if (!nodeId.is_set()) return false;
  Status_t status;
  // The walk needs a counted pointer to start from and the caller gave a plain reference, so the
  // node is fetched again by its NodeId. One that is not in the address space has its supertypes
  // left unsearched.
  IntrusivePtr_t<const INode_t> start = addressSpace.FindNode(*nodeId, status);
  if (status.IsBad() || !start.is_set()) return false;
  NodeIdNumeric_t stopType(0, stopTypeId);
  SupertypeWalk_t walk(start, addressSpace);
  for (IntrusivePtr_t<const INode_t> type = walk.Next(); type.is_set(); type = walk.Next()) {
    IntrusivePtr_t<const NodeId_t> typeId = type->NodeId();
    if (!typeId.is_set()) continue;
    // Tested before the components, so the stop type and all above it stay out. For a node A with
    // supertypes B, C and D and stop type C, the components of A and B are searched, those of C
    // and D are not.
    if (*typeId == stopType) return false;
    if (HasComponent(*type, *methodId)) return true;
  }
  return false;
}

}  // namespace travo
