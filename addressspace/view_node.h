/*
 * Declares the two attributes a View adds, as setter and getter overloads, on top of what
 * NodeOfClass_t supplies.
 */
#ifndef TRAVO_ADDRESSSPACE_VIEW_NODE_H
#define TRAVO_ADDRESSSPACE_VIEW_NODE_H

#include <cstdint>

#include "addressspace/i_view_node.h"
#include "addressspace/node_of_class.h"
#include "types/event_notifier.h"

namespace travo {

// The in-memory View node.
class ViewNode_t : public NodeOfClass_t<ViewNode_t, IViewNode_t> {
public:
  // A new view makes no promise about loops and has every notifier bit clear.
  ViewNode_t() : containsNoLoops_(false), eventNotifier_(0) {}
  ~ViewNode_t() override {}

  Status_t ContainsNoLoops(bool containsNoLoops) override;
  bool ContainsNoLoops() const override;
  Status_t EventNotifier(const EventNotifier_t& eventNotifier) override;
  EventNotifier_t EventNotifier() const override;

private:
  bool containsNoLoops_;
  uint8_t eventNotifier_;
};

}  // namespace travo

#endif
