#include "addressspace/byte_array_view_node.h"

#include "addressspace/byte_array_record_writer.h"
#include "runtime/trace.h"
#include "types/boolean.h"
#include "types/event_notifier.h"

namespace travo {

Status_t ByteArrayViewNode_t::ContainsNoLoops(bool)
{
  return TRAVO_REPORT("travo::ByteArrayViewNode_t::ContainsNoLoops", BadNotSupported);
}

bool ByteArrayViewNode_t::ContainsNoLoops() const { return ClassValueOr<Boolean_t, bool>(kContainsNoLoopsEntry, false); }

Status_t ByteArrayViewNode_t::EventNotifier(const EventNotifier_t&)
{
  return TRAVO_REPORT("travo::ByteArrayViewNode_t::EventNotifier", BadNotSupported);
}

EventNotifier_t ByteArrayViewNode_t::EventNotifier() const
{
  return EventNotifier_t(ClassValueOr<EventNotifier_t, uint8_t>(kEventNotifierEntry, 0));
}

Status_t ByteArrayViewNode_t::CheckClassAttributes(const ByteArrayRecord_t& record, uint32_t classEntries)
{
  return record.CheckEntries<Boolean_t, EventNotifier_t>(classEntries);
}

Status_t ByteArrayViewNode_t::EncodeClassAttributes(const IViewNode_t& node, ByteArrayRecordWriter_t& writer)
{
  Status_t status = writer.EncodeAttribute(Boolean_t(node.ContainsNoLoops()));
  if (status.IsBad()) return status;
  return writer.EncodeAttribute(node.EventNotifier());
}

}  // namespace travo
