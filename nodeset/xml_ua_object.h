/*
 * Adds one event notifier byte, zero until somebody writes it, to the state that XmlUAInstance_t
 * holds for an element; reading and in-place writing both go through the overloaded accessor.
 */
#ifndef TRAVO_NODESET_XML_UA_OBJECT_H
#define TRAVO_NODESET_XML_UA_OBJECT_H

#include <cstdint>

#include "nodeset/xml_ua_instance.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/status.h"

namespace travo {

// A UAObject element.
class XmlUAObject_t : public XmlUAInstance_t {
public:
  XmlUAObject_t() : eventNotifier_(0) {}
  ~XmlUAObject_t() override {}
  XmlUAObject_t(const XmlUAObject_t&) = delete;
  XmlUAObject_t& operator=(const XmlUAObject_t&) = delete;

  uint8_t& EventNotifier() { return eventNotifier_; }
  uint8_t EventNotifier() const { return eventNotifier_; }

private:
  uint8_t eventNotifier_;
};

}  // namespace travo

#endif
