#ifndef TRAVO_SESSION_SESSION_STATE_SUPPORT_H
#define TRAVO_SESSION_SESSION_STATE_SUPPORT_H

#include "runtime/status.h"
#include "runtime/trace.h"
#include "session/session.h"

namespace travo {

namespace session_states {

// A state is always owned by a session's machine once the session is initialised; a
// machine without one is a programming error that the handlers report and survive.
template <typename Work>
Status_t WithSession(Session_t* session, const char* handler, Work work)
{
  if (session == nullptr) return TRAVO_REPORT(handler, BadUnexpectedError);
  return work(*session);
}

}  // namespace session_states

}  // namespace travo

#endif
