/*
 * Declares an Object node whose own state is one byte, shared by the setter and getter overloads.
 */
#ifndef TRAVO_ADDRESSSPACE_OBJECT_NODE_H
#define TRAVO_ADDRESSSPACE_OBJECT_NODE_H

#include <cstdint>

#include "addressspace/i_object_node.h"
#include "addressspace/node_of_class.h"
#include "types/event_notifier.h"

namespace travo {

// The in-memory Object node.
class ObjectNode_t : public NodeOfClass_t<ObjectNode_t, IObjectNode_t> {
public:
  ObjectNode_t() : eventNotifier_(0) {}
  ~ObjectNode_t() override {}

  Status_t EventNotifier(const EventNotifier_t& eventNotifier) override;
  EventNotifier_t EventNotifier() const override;

private:
  // Kept unwrapped; the getter builds a new EventNotifier_t from it on each call.
  uint8_t eventNotifier_;
};

}  // namespace travo

#endif
