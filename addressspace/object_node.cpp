/*
 * Writes and reads an Object node's EventNotifier attribute, converting between the wrapper type
 * and the raw byte that the node stores.
 */
#include "addressspace/object_node.h"

#include "addressspace/attribute_ids.h"
#include "types/event_notifier.h"

namespace travo {

Status_t ObjectNode_t::EventNotifier(const EventNotifier_t& eventNotifier)
{
  return WriteAttribute(eventNotifier_, eventNotifier.Value(), kAttributeEventNotifier);
}

EventNotifier_t ObjectNode_t::EventNotifier() const
{
  return EventNotifier_t(ReadAttribute(eventNotifier_, kAttributeEventNotifier));
}

}  // namespace travo
