#ifndef TRAVO_NODESET_XML_NAME_ENTRY_H
#define TRAVO_NODESET_XML_NAME_ENTRY_H

#include <cstdint>

namespace travo {

// One {value, name} pair of the tables that map XML element and attribute names to
// numbers. Entry 0 of every table is {0, no name} and is never matched, so 0 always
// means "not known".
struct XmlNameEntry_t {
  uint32_t value;
  const char* name;
};

}  // namespace travo

#endif
