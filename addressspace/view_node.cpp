/*
 * Routes the View node's own two attributes through the shared read and write helpers, each under
 * its attribute id.
 */
#include "addressspace/view_node.h"

#include "addressspace/attribute_ids.h"
#include "types/event_notifier.h"

namespace travo {

Status_t ViewNode_t::ContainsNoLoops(bool containsNoLoops)
{
  return WriteAttribute(containsNoLoops_, containsNoLoops, kAttributeContainsNoLoops);
}

bool ViewNode_t::ContainsNoLoops() const { return ReadAttribute(containsNoLoops_, kAttributeContainsNoLoops); }

Status_t ViewNode_t::EventNotifier(const EventNotifier_t& eventNotifier)
{
  // Stored as the raw byte; the getter wraps it in an EventNotifier_t again.
  return WriteAttribute(eventNotifier_, eventNotifier.Value(), kAttributeEventNotifier);
}

EventNotifier_t ViewNode_t::EventNotifier() const
{
  return EventNotifier_t(ReadAttribute(eventNotifier_, kAttributeEventNotifier));
}

}  // namespace travo
