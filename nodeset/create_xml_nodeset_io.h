#ifndef TRAVO_NODESET_CREATE_XML_NODESET_IO_H
#define TRAVO_NODESET_CREATE_XML_NODESET_IO_H

#include "nodeset/i_xml_nodeset_io.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/status.h"

namespace travo {

// A new importer; empty with BadOutOfMemory when it cannot be made. With checkExisting,
// its imports refuse a node whose NodeId is already in the address space. The
// server core's CreateXmlNodesetIO is this.
IntrusivePtr_t<IXmlNodesetIO_t> CreateXmlNodesetIO(bool checkExisting, Status_t& status);

}  // namespace travo

#endif
