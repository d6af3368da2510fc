/*
 * Joins three steps into one call: make an importer, open the file under the given path, and run
 * the import. Each step starts only when the one before it succeeded, and the first failure is
 * returned.
 */
#include "nodeset/import_nodeset_file.h"

#include <new>

#include "nodeset/create_xml_nodeset_io.h"
#include "platform/std_file.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/safe_ref_count.h"
#include "runtime/trace.h"
#include "types/string.h"

namespace travo {

Status_t ImportNodesetFile(const char* path, IAddressSpace_t& addressSpace)
{
  static const char* const kName = "travo::ImportNodesetFile";
  if (path == nullptr) return TRAVO_REPORT(kName, BadInvalidArgument);
  Status_t status;
  // With true, a node whose NodeId is already in the address space is refused.
  IntrusivePtr_t<IXmlNodesetIO_t> importer = CreateXmlNodesetIO(true, status);
  // An importer that cannot be made comes with its reported failure.
  if (!importer.is_set()) return status;
  IntrusivePtr_t<StdFile_t> file(new (std::nothrow) SafeRefCount_t<StdFile_t>(), true);
  IntrusivePtr_t<String_t> name(new (std::nothrow) SafeRefCount_t<String_t>(), true);
  if (!file.is_set() || !name.is_set()) return TRAVO_REPORT(kName, BadOutOfMemory);
  status = name->CopyFrom(path);
  if (status.IsGood()) status = file->Initialise(false, name);
  if (status.IsBad()) return status;
  // The importer lives only for this call, so its import report is gone when the status is
  // returned.
  return importer->Import(*file, addressSpace);
}

}  // namespace travo
