#include "addressspace/byte_array_object_node.h"

#include "addressspace/byte_array_record_writer.h"
#include "runtime/trace.h"
#include "types/event_notifier.h"

namespace travo {

Status_t ByteArrayObjectNode_t::EventNotifier(const EventNotifier_t&)
{
  return TRAVO_REPORT("travo::ByteArrayObjectNode_t::EventNotifier", BadNotSupported);
}

EventNotifier_t ByteArrayObjectNode_t::EventNotifier() const
{
  return EventNotifier_t(ClassValueOr<EventNotifier_t, uint8_t>(kEventNotifierEntry, 0));
}

Status_t ByteArrayObjectNode_t::CheckClassAttributes(const ByteArrayRecord_t& record, uint32_t classEntries)
{
  return record.CheckEntries<EventNotifier_t>(classEntries);
}

Status_t ByteArrayObjectNode_t::EncodeClassAttributes(const IObjectNode_t& node, ByteArrayRecordWriter_t& writer)
{
  return writer.EncodeAttribute(node.EventNotifier());
}

}  // namespace travo
