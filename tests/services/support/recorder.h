#ifndef TRAVO_TESTS_SERVICES_SUPPORT_RECORDER_H
#define TRAVO_TESTS_SERVICES_SUPPORT_RECORDER_H

#include <memory>
#include <mutex>
#include <vector>

#include "core/actor_event.h"
#include "core/i_active_object.h"
#include "runtime/allocatable.h"
#include "runtime/intrusive_ptr.h"
#include "services/job_finished_event.h"
#include "services/response_event.h"
#include "types/response_message.h"

namespace services_test {

// Stands for the session that receives a job's answer, the channel that receives the
// discovery director's, and the director that a job tells it has finished: keeps every
// event posted to it, from any thread.
class Recorder_t : public travo::IActiveObject_t, public travo::Allocatable_t {
public:
  void Post(travo::IActiveObject_t*, travo::ScopedPtr_t<travo::ActorEvent_t>& event) override { Post(event); }
  void Post(travo::ScopedPtr_t<travo::ActorEvent_t>& event) override;
  void Run() override {}
  void Terminate() override { ++terminations; }
  void SetNext(const travo::IntrusivePtr_t<travo::IRunnable_t>& next) override { next_ = next; }
  travo::IntrusivePtr_t<travo::IRunnable_t>& NextLink() override { return next_; }

  size_t Count();
  // The responses, in the order they came; other events are left out.
  std::vector<travo::ResponseMessage_t*> Responses();
  // The jobs named by the JobFinishedEvent_t events, in order.
  std::vector<travo::IActiveObject_t*> FinishedJobs();
  // The one response, as the class the test expects; null (and a test failure) when
  // there is not exactly one or it is of another class.
  template <typename R>
  R* Only()
  {
    std::vector<travo::ResponseMessage_t*> responses = Responses();
    if (responses.size() != 1) return nullptr;
    uint16_t namespaceIndex = 0;
    if (responses[0]->TypeId(namespaceIndex) != R::kTypeId) return nullptr;
    return static_cast<R*>(responses[0]);
  }

  int terminations = 0;

private:
  std::mutex mutex_;
  std::vector<std::unique_ptr<travo::ActorEvent_t>> events_;
  travo::IntrusivePtr_t<travo::IRunnable_t> next_;
};

}  // namespace services_test

#endif
