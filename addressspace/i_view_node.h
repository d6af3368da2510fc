/*
 * Interface that adds a loop flag and an event notifier to the common node, each with a
 * status-returning setter and a const getter.
 */
#ifndef TRAVO_ADDRESSSPACE_I_VIEW_NODE_H
#define TRAVO_ADDRESSSPACE_I_VIEW_NODE_H

#include <cstdint>

#include "addressspace/i_node.h"

namespace travo {

class EventNotifier_t;

// A node of NodeClass View.
class IViewNode_t : public virtual INode_t {
public:
  // Node classes are single bits, so several fit in one mask.
  static constexpr uint32_t kNodeClass = 128;
  static const void* TypeTag()
  {
    static const char tag = 0;
    return &tag;
  }
  ~IViewNode_t() override {}

  virtual Status_t ContainsNoLoops(bool containsNoLoops) = 0;
  virtual bool ContainsNoLoops() const = 0;
  virtual Status_t EventNotifier(const EventNotifier_t& eventNotifier) = 0;
  virtual EventNotifier_t EventNotifier() const = 0;
};

}  // namespace travo

#endif
