#include "types/qualified_name.h"

namespace travo {

Status_t QualifiedName_t::CopyFrom(const QualifiedName_t& source)
{
  if (&source == this) return Status_t();
  Status_t status = namespaceIndex_.CopyFrom(source.namespaceIndex_);
  if (status.IsBad()) return status;
  return name_.CopyFrom(source.name_);
}

}  // namespace travo
