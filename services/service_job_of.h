#ifndef TRAVO_SERVICES_SERVICE_JOB_OF_H
#define TRAVO_SERVICES_SERVICE_JOB_OF_H

#include <new>

#include "core/i_active_object.h"
#include "core/server_configuration.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/safe_ref_count.h"
#include "runtime/scoped_ptr.h"
#include "runtime/trace.h"
#include "services/response_event.h"
#include "services/service_actor_of.h"
#include "services/service_job.h"

namespace travo {

// The life of job class Derived on its machine: the job's own states, then Closed_t,
// the last state of every job, whose Enter tells the job's director and stops the job.
// The director is the one the configuration names through the getter the job is made
// with.
template <typename Derived>
class ServiceJobOf_t : public ServiceActorOf_t<Derived, ServiceJob_t> {
public:
  typedef ServiceActorOf_t<Derived, ServiceJob_t> Frame_t;
  typedef typename Frame_t::StateMachine_t StateMachine_t;
  typedef IActiveObject_t* (ServerConfiguration_t::*DirectorGetter_t)() const;

  class Closed_t : public Frame_t::ActorState_t {
  public:
    explicit Closed_t(StateMachine_t* machine) : Frame_t::ActorState_t(machine) {}
    Status_t Enter() override
    {
      ServiceJobOf_t& job = this->Actor();
      return job.End();
    }
  };

  explicit ServiceJobOf_t(DirectorGetter_t director) : director_(director) {}
  ~ServiceJobOf_t() override {}

protected:
  Status_t Close() { return this->template MoveTo<Closed_t>(); }

  // The road of a request that is answered at once: the response and the event that
  // carries it, made before any work; process(request, response); the answer; the end.
  // A bad status from process leaves the request unanswered (nothing could be promised
  // out of memory); a failure that is the client's answer goes in the response.
  template <typename Response, typename E, typename Process>
  Status_t AnswerOnce(E& event, Process process, const char* functionName)
  {
    if (!event.ReplyTo().is_set() || !event.Request().is_set()) return TRAVO_REPORT(functionName, BadUnexpectedError);
    IntrusivePtr_t<Response> response(new (std::nothrow) SafeRefCount_t<Response>(), true);
    if (!response.is_set()) return TRAVO_REPORT(functionName, BadOutOfMemory);
    if (!this->ServerConfiguration().is_set()) return TRAVO_REPORT(functionName, BadUnexpectedError);
    this->AddressResponse(*event.Request(), *response);
    ScopedPtr_t<ResponseEvent_t> responseEvent;
    Status_t status = this->WrapResponse(IntrusivePtr_t<ResponseMessage_t>(response), responseEvent, functionName);
    if (status.IsBad()) return status;
    status = process(*event.Request(), *response);
    if (status.IsBad()) return status;
    this->Reply(event.ReplyTo(), responseEvent);
    return Close();
  }

private:
  Status_t End()
  {
    const IntrusivePtr_t<ServerConfiguration_t>& configuration = this->ServerConfiguration();
    // Lent: the registry keeps its directors while jobs run.
    IActiveObject_t* director = nullptr;
    if (configuration.is_set()) director = ((*configuration).*director_)();
    return this->Finish(director, "travo::ServiceJobOf_t<Job>::Closed_t::Enter");
  }

  DirectorGetter_t director_;
};

}  // namespace travo

#endif
