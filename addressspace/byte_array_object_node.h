#ifndef TRAVO_ADDRESSSPACE_BYTE_ARRAY_OBJECT_NODE_H
#define TRAVO_ADDRESSSPACE_BYTE_ARRAY_OBJECT_NODE_H

#include <cstdint>

#include "addressspace/byte_array_node_of_class.h"
#include "addressspace/i_object_node.h"
#include "types/event_notifier.h"

namespace travo {

class ByteArrayRecordWriter_t;

// The Object node of a byte array. Its one class entry is the EventNotifier; an object
// whose entry is missing or undecodable notifies nothing (0).
class ByteArrayObjectNode_t : public ByteArrayNodeOfClass_t<ByteArrayObjectNode_t, IObjectNode_t, 1> {
public:
  static constexpr uint32_t kEventNotifierEntry = 0;

  ~ByteArrayObjectNode_t() override {}

  Status_t EventNotifier(const EventNotifier_t& eventNotifier) override;
  EventNotifier_t EventNotifier() const override;

  // Whether each class entry is absent or decodes; the import's check of a record.
  static Status_t CheckClassAttributes(const ByteArrayRecord_t& record, uint32_t classEntries);
  static Status_t EncodeClassAttributes(const IObjectNode_t& node, ByteArrayRecordWriter_t& writer);
};

}  // namespace travo

#endif
