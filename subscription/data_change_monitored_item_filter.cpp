/*
 * Decides how often a data change item samples and which filter its samples must pass.
 * ReviseSamplingInterval turns a requested interval into whole timer ticks and hands it back
 * through its out parameter. TakeFilter stores the requested filter in filter_, and ValidateFilter
 * then checks it against the watched node, so node_, attributeId_ and configuration_ must be set
 * by then. For a percent deadband ValidateFilter also fills euRange_, which ProcessSample passes
 * on to the filter. Neither takes the item's lock, so a caller changing a live item must hold it.
 */
#include <cmath>
#include <cstdint>

#include "addressspace/i_address_space.h"
#include "addressspace/i_variable_node.h"
#include "helpers/address_space_utilities.h"
#include "runtime/trace.h"
#include "subscription/data_change_monitored_item.h"
#include "types/node_class.h"
#include "types/node_id_numeric.h"

namespace travo {

namespace {

const char* const kValidateFilterName = "travo::DataChangeMonitoredItem_t::ValidateFilter";

constexpr uint32_t kFloat = 10;
constexpr uint32_t kDouble = 11;
constexpr uint32_t kInteger = 27;
// 2^64: the first double past the range of an unsigned 64-bit interval.
constexpr double kIntervalLimit = 18446744073709551616.0;

// Whole milliseconds of a request already known to be neither NaN nor negative.
uint64_t WholeMilliseconds(double value)
{
  // Converting a double beyond the integer's range is undefined, so the clamp comes first. Below
  // it the fraction is cut: 250.9 gives 250.
  if (value >= kIntervalLimit) return UINT64_MAX;
  return static_cast<uint64_t>(value);
}

// The numeric identifier of a namespace-0 type, 0 for any other NodeId.
uint32_t StandardTypeNumber(const NodeId_t& dataType)
{
  const NodeIdNumeric_t* numeric = RuntimeCast<const NodeIdNumeric_t*>(&dataType);
  if (numeric == nullptr || numeric->NamespaceIndex().Value() != 0) return 0;
  return numeric->Identifier().Value();
}

bool IsNumericType(uint32_t type)
{
  // Float and double lie within 2 to 11. Only the number itself is compared; no supertype is
  // looked up.
  return (type >= 2 && type <= 11) || type == kInteger;
}

// The EURange property's value: an extension object holding a range, or the range.
const Range_t* RangeOf(const IVariableNode_t& property, IntrusivePtr_t<const DataValue_t>& holder)
{
  // The result is a bare pointer, so holder keeps the data value referenced until the caller has
  // copied the limits.
  holder = property.Value();
  if (!holder.is_set() || !holder->Value().is_set()) return nullptr;
  const BaseDataType_t* value = holder->Value().get();
  const ExtensibleParameter_t* extension = RuntimeCast<const ExtensibleParameter_t*>(value);
  if (extension != nullptr) {
    IntrusivePtr_t<const Structure_t> payload = extension->Payload();
    return payload.is_set() ? RuntimeCast<const Range_t*>(payload.get()) : nullptr;
  }
  return RuntimeCast<const Range_t*>(value);
}

}  // namespace

// Raises the request to the larger of the server's and the node's minimum, then up to a whole
// tick. With 130 requested, a server minimum of 100, a node minimum of 250.7 and a resolution of
// 100, it goes 130, 250, 300. The out parameter is written only on success.
Status_t DataChangeMonitoredItem_t::ReviseSamplingInterval(double requested, uint64_t publishingInterval,
                                                           const Limits_t& limits, const INode_t& node,
                                                           uint32_t attributeId, uint64_t& interval)
{
  uint64_t revised = 0;
  // NaN compares false with everything, so without its own test it would reach the integer
  // conversion.
  if (std::isnan(requested) || requested < 0) {
    revised = publishingInterval;
  } else if (requested == 0) {
    revised = limits.minSupportedSampleRate;
  } else {
    revised = WholeMilliseconds(requested);
  }
  if (revised < limits.minSupportedSampleRate) revised = limits.minSupportedSampleRate;

  if (node.NodeClass().Value() == NodeClass_t::Variable && attributeId == kValueAttribute) {
    const IVariableNode_t* variable = RuntimeCast<const IVariableNode_t*>(&node);
    if (variable == nullptr)
      return TRAVO_REPORT("travo::DataChangeMonitoredItem_t::ReviseSamplingInterval", BadUnexpectedError);
    double minimum = variable->MinimumSamplingInterval().Value();
    if (minimum >= 0) {
      uint64_t fastest = WholeMilliseconds(minimum);
      if (revised < fastest) revised = fastest;
    }
  }

  // Whole ticks of the sampling timer; a resolution of 0 leaves whole milliseconds.
  uint64_t resolution = limits.timerResolution == 0 ? 1 : limits.timerResolution;
  if (revised % resolution != 0) {
    uint64_t ticks = revised / resolution;
    // Rounding up keeps the interval from falling below either minimum. Near the top that would
    // overflow, so UINT64_MAX with a resolution of 10 goes down to 18446744073709551610.
    revised = ticks < UINT64_MAX / resolution ? (ticks + 1) * resolution : ticks * resolution;
  }
  interval = revised;
  return Status_t();
}

// Does not judge whether the filter suits the node. otherKind is the caller's status for a filter
// of another kind; after a refusal filter_ keeps its earlier content.
Status_t DataChangeMonitoredItem_t::TakeFilter(const ExtensibleParameter_t& filter, Status_t otherKind)
{
  uint16_t namespaceIndex = 0;
  uint32_t type = filter.TypeId(namespaceIndex);
  // A filter of a kind without a class here still names its kind: it is refused, never
  // taken for no filter.
  if (type == 0 && !filter.HoldsUnknownType()) {
    filter_.Trigger() = DataChangeFilter_t::kTriggerStatusValue;
    filter_.DeadbandType() = DataChangeFilter_t::kDeadbandNone;
    return Status_t();
  }
  if (type != DataChangeFilter_t::kTypeId)
    return TRAVO_REPORT("travo::DataChangeMonitoredItem_t::TakeFilter", otherKind.Value());
  IntrusivePtr_t<const Structure_t> payload = filter.Payload();
  const DataChangeFilter_t* typed = payload.is_set() ? RuntimeCast<const DataChangeFilter_t*>(payload.get()) : nullptr;
  // The type number alone does not prove that a matching body came with it.
  if (typed == nullptr) {
    return TRAVO_REPORT("travo::DataChangeMonitoredItem_t::TakeFilter", BadMonitoredItemFilterUnsupported);
  }
  filter_ = *typed;
  return Status_t();
}

// Checks what any deadband needs first, then what a percent one needs on top. euRange_ is written
// last, so a refusal leaves the earlier limits in place.
Status_t DataChangeMonitoredItem_t::ValidateFilter()
{
  uint32_t deadbandType = filter_.DeadbandType().Value();
  if (deadbandType == DataChangeFilter_t::kDeadbandNone) return Status_t();

  // A deadband needs a number to measure.
  if (attributeId_ != kValueAttribute || !node_.is_set()) return TRAVO_REPORT(kValidateFilterName, BadFilterNotAllowed);
  const IVariableNode_t* variable = RuntimeCast<const IVariableNode_t*>(node_.get());
  if (node_->NodeClass().Value() != NodeClass_t::Variable || variable == nullptr) {
    return TRAVO_REPORT(kValidateFilterName, BadFilterNotAllowed);
  }
  IntrusivePtr_t<const NodeId_t> dataType = variable->DataType();
  if (!dataType.is_set()) return TRAVO_REPORT(kValidateFilterName, BadFilterNotAllowed);
  uint32_t type = StandardTypeNumber(*dataType);
  if (!IsNumericType(type)) return TRAVO_REPORT(kValidateFilterName, BadFilterNotAllowed);

  if (deadbandType == DataChangeFilter_t::kDeadbandAbsolute) return Status_t();
  if (deadbandType != DataChangeFilter_t::kDeadbandPercent)
    return TRAVO_REPORT(kValidateFilterName, BadFilterNotAllowed);

  // Any rank other than -1 counts as non-scalar below.
  bool scalar = variable->ValueRank() == -1;
  double percent = filter_.DeadbandValue().Value();
  if (percent > 100.0 || percent < 0.0) return TRAVO_REPORT(kValidateFilterName, BadDeadbandFilterInvalid);
  if (!configuration_.is_set()) return TRAVO_REPORT(kValidateFilterName, BadUnexpectedError);
  ServerConfiguration_t& configuration = *configuration_;
  bool floating = type == kFloat || type == kDouble;
  // One matching restriction is enough. A Float array passes with only D and F set, since both ask
  // for Double, but E refuses it; an integer scalar is refused by A alone.
  bool refused = configuration.GetPercentDeadbandRestrictionA() ||
                 (configuration.GetPercentDeadbandRestrictionB() && !scalar) ||
                 (floating && configuration.GetPercentDeadbandRestrictionC()) ||
                 (type == kDouble && configuration.GetPercentDeadbandRestrictionD()) ||
                 (floating && !scalar && configuration.GetPercentDeadbandRestrictionE()) ||
                 (type == kDouble && !scalar && configuration.GetPercentDeadbandRestrictionF());
  if (refused) return TRAVO_REPORT(kValidateFilterName, BadFilterNotAllowed);

  IntrusivePtr_t<IAddressSpace_t> addressSpace = configuration.GetAddressSpace();
  if (!addressSpace.is_set()) return TRAVO_REPORT(kValidateFilterName, BadMonitoredItemFilterUnsupported);
  String_t name;
  Status_t status = name.CopyFrom("EURange");
  if (status.IsBad()) return status;
  IntrusivePtr_t<const IVariableNode_t> property;
  const INode_t& node = *node_;
  const IAddressSpace_t& space = *addressSpace;
  status = AddressSpaceUtilities_t::GetProperty(node, space, name, property);
  // A missing property and a failed lookup get the same answer, as a percentage then has no span
  // to refer to.
  if (status.IsBad() || !property.is_set()) return TRAVO_REPORT(kValidateFilterName, BadMonitoredItemFilterUnsupported);
  IntrusivePtr_t<const DataValue_t> holder;
  const Range_t* range = RangeOf(*property, holder);
  if (range == nullptr) return TRAVO_REPORT(kValidateFilterName, BadMonitoredItemFilterUnsupported);
  euRange_.Low() = range->Low().Value();
  euRange_.High() = range->High().Value();
  return Status_t();
}

}  // namespace travo
