#ifndef TRAVO_ADDRESSSPACE_NODE_OF_CLASS_H
#define TRAVO_ADDRESSSPACE_NODE_OF_CLASS_H

#include <cstdint>

#include "addressspace/i_node_attribute_about_to_be_read_listener.h"
#include "addressspace/i_node_attribute_changed_listener.h"
#include "addressspace/i_node_references_changed_listener.h"
#include "addressspace/node.h"
#include "types/node_class.h"

namespace travo {

// What an in-memory node class X with class interface I adds to Node_t beyond its own
// attributes: its NodeClass, its type tag (a cast finds X, I, Node_t, NodeBase_t and
// INode_t), and the hand-over of the node, as I, to the listeners' operations for I.
template <typename X, typename I>
class NodeOfClass_t : public I, public Node_t {
public:
  static const void* TypeTag()
  {
    static const char tag = 0;
    return &tag;
  }
  const void* RuntimeCast(const void* typeTag) const override
  {
    if (typeTag == TypeTag()) return static_cast<const X*>(this);
    if (typeTag == I::TypeTag()) return static_cast<const I*>(this);
    return Node_t::RuntimeCast(typeTag);
  }
  void* RuntimeCast(const void* typeTag) override
  {
    if (typeTag == TypeTag()) return static_cast<X*>(this);
    if (typeTag == I::TypeTag()) return static_cast<I*>(this);
    return Node_t::RuntimeCast(typeTag);
  }

  ~NodeOfClass_t() override {}

  NodeClass_t NodeClass() const override { return NodeClass_t(static_cast<int32_t>(I::kNodeClass)); }

protected:
  void DispatchAttributeAboutToBeRead(INodeAttributeAboutToBeReadListener_t& listener,
                                      uint32_t attributeId) const override
  {
    // The getters are const, but the listener is there to refresh the attribute before
    // it is read; nodes live on the heap and are never const objects.
    listener.AttributeAboutToBeRead(const_cast<I&>(static_cast<const I&>(*this)), attributeId);
  }
  void DispatchAttributeChanged(INodeAttributeChangedListener_t& listener, uint32_t attributeId) override
  {
    listener.AttributeChanged(static_cast<I&>(*this), attributeId);
  }
  void DispatchReferencesChanged(INodeReferencesChangedListener_t& listener, bool added,
                                 const IntrusivePtr_t<IReference_t>& reference) override
  {
    if (added) {
      listener.ReferenceAdded(static_cast<I&>(*this), reference);
    } else {
      listener.ReferenceRemoved(static_cast<I&>(*this), reference);
    }
  }
};

}  // namespace travo

#endif
