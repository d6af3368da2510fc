#ifndef TRAVO_TYPES_XML_ELEMENT_H
#define TRAVO_TYPES_XML_ELEMENT_H

#include <cstdint>

#include "types/byte_text.h"

namespace travo {

// The text of one XML element. Callers give the longest text they take.
class XmlElement_t : public ByteText_t<XmlElement_t> {
public:
  static constexpr uint32_t kTypeId = 16;
  static constexpr const char* kCopyFromName = "travo::XmlElement_t::CopyFrom";
  static constexpr const char* kWriteSubsetToName = "travo::XmlElement_t::WriteSubsetTo";
  static constexpr const char* kWriteSubsetFromName = "travo::XmlElement_t::WriteSubsetFrom";
  static constexpr const char* kToStringName = "travo::XmlElement_t::ToString";

  XmlElement_t() {}
  ~XmlElement_t() override {}
};

}  // namespace travo

#endif
