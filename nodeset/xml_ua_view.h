/*
 * Adds a loop flag and an event notifier byte to XmlUAInstance_t. The constructor clears both, so
 * a view that nobody writes to reads as false and 0; the reference accessors are the way to change
 * them.
 */
#ifndef TRAVO_NODESET_XML_UA_VIEW_H
#define TRAVO_NODESET_XML_UA_VIEW_H

#include <cstdint>

#include "nodeset/xml_ua_instance.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/status.h"

namespace travo {

// A UAView element.
class XmlUAView_t : public XmlUAInstance_t {
public:
  XmlUAView_t() : containsNoLoops_(false), eventNotifier_(0) {}
  ~XmlUAView_t() override {}
  XmlUAView_t(const XmlUAView_t&) = delete;
  XmlUAView_t& operator=(const XmlUAView_t&) = delete;

  bool& ContainsNoLoops() { return containsNoLoops_; }
  bool ContainsNoLoops() const { return containsNoLoops_; }

  uint8_t& EventNotifier() { return eventNotifier_; }
  uint8_t EventNotifier() const { return eventNotifier_; }

private:
  bool containsNoLoops_;
  uint8_t eventNotifier_;
};

}  // namespace travo

#endif
