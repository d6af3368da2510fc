/*
 * Allocates an importer, initialises it and hands it out only when both steps worked, so an empty
 * result comes with a bad status.
 */
#include "nodeset/create_xml_nodeset_io.h"

#include <new>

#include "nodeset/xml_nodeset_io.h"
#include "runtime/safe_ref_count.h"
#include "runtime/trace.h"

namespace travo {

IntrusivePtr_t<IXmlNodesetIO_t> CreateXmlNodesetIO(bool checkExisting, Status_t& status)
{
  // The non-throwing new turns a failed allocation into a status instead of an exception.
  IntrusivePtr_t<XmlNodesetIO_t> importer(new (std::nothrow) SafeRefCount_t<XmlNodesetIO_t>());
  if (!importer.is_set()) {
    status = TRAVO_REPORT("travo::CreateXmlNodesetIO", BadOutOfMemory);
    return IntrusivePtr_t<IXmlNodesetIO_t>();
  }
  status = importer->Initialise(checkExisting);
  if (status.IsBad()) return IntrusivePtr_t<IXmlNodesetIO_t>();
  return importer;
}

}  // namespace travo
