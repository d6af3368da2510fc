#ifndef TRAVO_SERVICES_SERVICE_ACTOR_H
#define TRAVO_SERVICES_SERVICE_ACTOR_H

#include "core/actor.h"
#include "core/i_active_object.h"
#include "core/server_configuration.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/scoped_ptr.h"
#include "runtime/status.h"
#include "runtime/trace.h"
#include "services/response_event.h"
#include "types/request_message.h"
#include "types/response_message.h"

namespace travo {

// The base of the service directors and their jobs: an actor bound to the server
// configuration as the class that also holds the registry, since a job answers through
// the registry's directors and reads the settings and the clock.
class ServiceActor_t : public Actor_t {
public:
  ServiceActor_t() {}
  ~ServiceActor_t() override {}

  // Every service actor needs the whole configuration (its Initialise takes it): bound
  // to the registry alone it would never enter a state.
  Status_t Initialise(IntrusivePtr_t<IActorRegistry_t>) override
  {
    return TRAVO_REPORT("travo::ServiceActor_t::Initialise", BadInvalidArgument);
  }
  // Stops the actor and, for a director, every job it still lists.
  void Terminate() override { Stop(); }

  // Set for the actor's life once bound; read only by the actor's own handlers.
  const IntrusivePtr_t<ServerConfiguration_t>& ServerConfiguration() const { return serverConfiguration_; }

protected:
  // Binds the actor to the configuration's pool and timers. An empty configuration is
  // BadUnexpectedError.
  Status_t Bind(const IntrusivePtr_t<ServerConfiguration_t>& configuration);

  // Pairs the response with its request (request id and session id, by which the
  // channel sends and logs it) and fills the header: the time, the client's handle.
  static void AddressResponse(const RequestMessage_t& request, ResponseMessage_t& response);
  // A response event holding the response, made before any work so that answering needs
  // no allocation. The holder given becomes the event's.
  static Status_t WrapResponse(IntrusivePtr_t<ResponseMessage_t> response, ScopedPtr_t<ResponseEvent_t>& holder,
                               const char* functionName);
  void Reply(const IntrusivePtr_t<IActiveObject_t>& replyTo, ScopedPtr_t<ResponseEvent_t>& event)
  {
    SendEvent(replyTo.get(), event);
  }

private:
  IntrusivePtr_t<ServerConfiguration_t> serverConfiguration_;
};

}  // namespace travo

#endif
