#ifndef TRAVO_ADDRESSSPACE_I_OBJECT_NODE_H
#define TRAVO_ADDRESSSPACE_I_OBJECT_NODE_H

#include <cstdint>

#include "addressspace/i_node.h"

namespace travo {

class EventNotifier_t;

// A node of NodeClass Object.
class IObjectNode_t : public virtual INode_t {
public:
  static constexpr uint32_t kNodeClass = 1;
  static const void* TypeTag()
  {
    static const char tag = 0;
    return &tag;
  }
  ~IObjectNode_t() override {}

  virtual Status_t EventNotifier(const EventNotifier_t& eventNotifier) = 0;
  virtual EventNotifier_t EventNotifier() const = 0;
};

}  // namespace travo

#endif
