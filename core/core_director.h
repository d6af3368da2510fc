#ifndef TRAVO_CORE_CORE_DIRECTOR_H
#define TRAVO_CORE_CORE_DIRECTOR_H

#include <new>

#include "core/i_active_object.h"
#include "core/server_configuration.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/safe_ref_count.h"
#include "runtime/status.h"
#include "runtime/trace.h"

namespace travo {

// A director as the core holds it between creating and initialising it: the actor,
// constructed and not yet bound, and the initialisation of its own class. Directors
// differ in the form of their Initialise, so each brings its own.
struct CoreDirector_t {
  typedef Status_t (*Initialise_t)(IActiveObject_t& director, IntrusivePtr_t<ServerConfiguration_t>& configuration);

  IntrusivePtr_t<IActiveObject_t> actor;
  Initialise_t initialise = nullptr;
};

template <typename X>
Status_t InitialiseCoreDirector(IActiveObject_t& director, IntrusivePtr_t<ServerConfiguration_t>& configuration)
{
  // The actor was made as an X by CreateCoreDirector<X> below.
  return static_cast<X&>(director).Initialise(configuration);
}

// Makes a new X for the core; BadOutOfMemory, reported under the caller's name, when
// it cannot.
template <typename X>
Status_t CreateCoreDirector(CoreDirector_t& director, const char* functionName)
{
  IntrusivePtr_t<X> made(new (std::nothrow) SafeRefCount_t<X>(), true);
  if (!made.is_set()) return TRAVO_REPORT(functionName, BadOutOfMemory);
  director.actor = made;
  director.initialise = &InitialiseCoreDirector<X>;
  return Status_t();
}

}  // namespace travo

#endif
