#ifndef TRAVO_SERVEROBJECT_CREATE_SERVER_VARIABLE_READER_H
#define TRAVO_SERVEROBJECT_CREATE_SERVER_VARIABLE_READER_H

#include <new>

#include "core/server_configuration.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/safe_ref_count.h"
#include "runtime/status.h"
#include "runtime/trace.h"

namespace travo {

// Creates a reader of class R and binds it to its variable. The reader lives on in the
// node; when the binding does not take, it goes when this returns.
template <typename R>
Status_t CreateServerVariableReader(const IntrusivePtr_t<ServerConfiguration_t>& configuration)
{
  IntrusivePtr_t<R> reader(new (std::nothrow) SafeRefCount_t<R>(), true);
  if (!reader.is_set()) return TRAVO_REPORT("travo::CreateServerVariableReader<R>", BadOutOfMemory);
  return reader->Initialise(configuration);
}

}  // namespace travo

#endif
