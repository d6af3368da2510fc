#ifndef TRAVO_NODESET_I_XML_NODESET_IO_H
#define TRAVO_NODESET_I_XML_NODESET_IO_H

#include "runtime/ref_count.h"
#include "runtime/status.h"

namespace travo {

class IAddressSpace_t;
class IFile_t;
template <typename T>
class IntrusiveList_t;
class NodesetImportReport_t;
class NodesetOperationResult_t;

// Reads NodeSet XML documents into an address space. Only the two-argument Import is
// built; the other operations answer BadNotImplemented and touch nothing.
class IXmlNodesetIO_t : public IRefCount_t {
public:
  ~IXmlNodesetIO_t() override {}

  virtual Status_t Import(IFile_t& file, IAddressSpace_t& addressSpace,
                          IntrusiveList_t<NodesetOperationResult_t>& results) = 0;
  // Builds the document's nodes and references in the address space.
  virtual Status_t Import(IFile_t& file, IAddressSpace_t& addressSpace) = 0;
  virtual Status_t Export(IFile_t& file, IAddressSpace_t& addressSpace) = 0;
  virtual Status_t Update(IFile_t& file, IAddressSpace_t& addressSpace, bool addMissing,
                          IntrusiveList_t<NodesetOperationResult_t>& results) = 0;
  virtual Status_t Update(IFile_t& file, IAddressSpace_t& addressSpace,
                          IntrusiveList_t<NodesetOperationResult_t>& results) = 0;
  // What the last Import could not use, for whoever gave it the file.
  virtual const NodesetImportReport_t& ImportReport() const = 0;
};

}  // namespace travo

#endif
