#ifndef TRAVO_ADDRESSSPACE_BYTE_ARRAY_VIEW_NODE_H
#define TRAVO_ADDRESSSPACE_BYTE_ARRAY_VIEW_NODE_H

#include <cstdint>

#include "addressspace/byte_array_node_of_class.h"
#include "addressspace/i_view_node.h"
#include "types/event_notifier.h"

namespace travo {

class ByteArrayRecordWriter_t;

// The View node of a byte array: ContainsNoLoops (class entry 0, false when missing)
// and EventNotifier (class entry 1, 0 when missing).
class ByteArrayViewNode_t : public ByteArrayNodeOfClass_t<ByteArrayViewNode_t, IViewNode_t, 2> {
public:
  static constexpr uint32_t kContainsNoLoopsEntry = 0;
  static constexpr uint32_t kEventNotifierEntry = 1;

  ~ByteArrayViewNode_t() override {}

  Status_t ContainsNoLoops(bool containsNoLoops) override;
  bool ContainsNoLoops() const override;
  Status_t EventNotifier(const EventNotifier_t& eventNotifier) override;
  EventNotifier_t EventNotifier() const override;

  // Whether each class entry is absent or decodes; the import's check of a record.
  static Status_t CheckClassAttributes(const ByteArrayRecord_t& record, uint32_t classEntries);
  static Status_t EncodeClassAttributes(const IViewNode_t& node, ByteArrayRecordWriter_t& writer);
};

}  // namespace travo

#endif
