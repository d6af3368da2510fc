#ifndef TRAVO_SERVICES_SERVICE_JOB_H
#define TRAVO_SERVICES_SERVICE_JOB_H

#include "core/i_active_object.h"
#include "core/i_user_permissions.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/scoped_ptr.h"
#include "runtime/status.h"
#include "services/response_event.h"
#include "services/service_actor.h"
#include "types/message_ua.h"
#include "types/request_message.h"
#include "types/response_message.h"

namespace travo {

// The base of every job actor: one request, one response, then the job ends. What all
// jobs do alike lives here: addressing the response, reading the request's context,
// and the ending that lets the director drop the job.
class ServiceJob_t : public ServiceActor_t {
public:
  ServiceJob_t() {}
  ~ServiceJob_t() override {}

  // A channel counts as encrypted only with a real security policy (above None) and the
  // mode SignAndEncrypt; nodes that demand a secure transport are found only then.
  static bool IsSecureChannel(const MessageUA_t& request)
  {
    return request.GetSecurityPolicy() > kSecurityPolicyNone && request.GetSecurityMode() == kSignAndEncrypt;
  }
  // The permissions of the session's user, which the session stamps on every request
  // it forwards; null when it did not.
  static const IUserPermissions_t* UserPermissions(const MessageUA_t& request)
  {
    return static_cast<const IUserPermissions_t*>(request.GetUserPermissions().get());
  }
  // A client that sends no session token has no session to act in.
  static bool HasNoSession(const RequestMessage_t& request);

protected:
  // The end of every job, from its final state: tells the director, with an event that
  // holds the job, and stops. When the event cannot be made the job stays listed and
  // running until the director stops.
  Status_t Finish(IActiveObject_t* director, const char* functionName);

private:
  static constexpr uint32_t kSecurityPolicyNone = 1;
  static constexpr uint32_t kSignAndEncrypt = 3;
};

}  // namespace travo

#endif
