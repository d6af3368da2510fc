#ifndef TRAVO_NODESET_IMPORT_NODESET_FILE_H
#define TRAVO_NODESET_IMPORT_NODESET_FILE_H

#include "runtime/status.h"

namespace travo {

class IAddressSpace_t;

// Builds the nodes and references of the NodeSet XML file at the path in the address
// space, refusing nodes that are already there: how a server loads the standard nodes
// and its own models. The import's own failure is the result; what it built before the
// failure stays in the address space.
Status_t ImportNodesetFile(const char* path, IAddressSpace_t& addressSpace);

}  // namespace travo

#endif
