#include "types/string.h"

#include "runtime/placement_new.h"
#include "runtime/trace.h"

namespace travo {

Status_t ConstructStringCopy(void* storage, const String_t& other)
{
  if (storage == nullptr) return TRAVO_REPORT("travo::ConstructStringCopy", BadInvalidArgument);
  PlacementNew_t placement(storage);
  String_t* copy = ::new (placement) String_t();
  return copy->CopyFrom(other);
}

}  // namespace travo
