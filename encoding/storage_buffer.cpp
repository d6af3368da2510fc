#include "encoding/storage_buffer.h"

#include "runtime/trace.h"

namespace travo {

Status_t StorageBuffer_t::Allocate(uint32_t size)
{
  inner_.Initialise(nullptr, 0, true);
  // The block's count is signed: a size above INT32_MAX would turn negative and quietly
  // leave no block behind a buffer that claims the size.
  if (size > uint32_t(INT32_MAX)) return TRAVO_REPORT("travo::StorageBuffer_t::Allocate", BadOutOfMemory);
  Status_t status = storage_.Initialise(static_cast<int32_t>(size));
  if (status.IsBad()) return status;
  inner_.Initialise(storage_.Value(), storage_.Value() == nullptr ? 0 : size, true);
  return Status_t();
}

bool StorageBuffer_t::IsAllocated() const { return storage_.Value() != nullptr && inner_.Capacity() > 0; }

}  // namespace travo
