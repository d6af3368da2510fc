/*
 * Creates the notification an entry carries outside the constructor, so that a failed allocation
 * comes back as a status.
 */
#include "subscription/queued_data_value.h"

#include <new>

#include "runtime/safe_ref_count.h"
#include "runtime/trace.h"

namespace travo {

Status_t QueuedDataValue_t::Initialise()
{
  notification_.reset(new (std::nothrow) SafeRefCount_t<MonItemNotification_t>());
  if (!notification_.is_set()) return TRAVO_REPORT("travo::QueuedDataValue_t::Initialise", BadOutOfMemory);
  return Status_t();
}

}  // namespace travo
