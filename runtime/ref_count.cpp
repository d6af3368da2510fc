/*
 * Gives the uncounted objects' counting stubs one shared failure, which must not return.
 */
#include "runtime/ref_count.h"

#include "runtime/assert.h"

namespace travo {

void UncountedObjectCounted()
{
  AssertionFailed("object not made as SafeRefCount_t was counted", __FILE__, __LINE__);
}

}  // namespace travo
