#include "tests/services/support/recorder.h"

#include "core/actor_event_handler.h"

namespace services_test {

using namespace travo;

namespace {

// Tells the two events the recorder is asked about from every other.
class Probe_t : public ActorEventHandler_t {
public:
  Status_t OnSendResponse(ResponseEvent_t& event) override
  {
    response = &event;
    return Status_t();
  }
  Status_t OnJobFinished(JobFinishedEvent_t& event) override
  {
    finished = &event;
    return Status_t();
  }
  ResponseEvent_t* response = nullptr;
  JobFinishedEvent_t* finished = nullptr;
};

}  // namespace

void Recorder_t::Post(ScopedPtr_t<ActorEvent_t>& event)
{
  std::lock_guard<std::mutex> guard(mutex_);
  events_.emplace_back(event.release());
}

size_t Recorder_t::Count()
{
  std::lock_guard<std::mutex> guard(mutex_);
  return events_.size();
}

std::vector<ResponseMessage_t*> Recorder_t::Responses()
{
  std::lock_guard<std::mutex> guard(mutex_);
  std::vector<ResponseMessage_t*> responses;
  for (const std::unique_ptr<ActorEvent_t>& event : events_) {
    Probe_t probe;
    event->Dispatch(probe);
    if (probe.response != nullptr) responses.push_back(probe.response->GetResponse().get());
  }
  return responses;
}

std::vector<IActiveObject_t*> Recorder_t::FinishedJobs()
{
  std::lock_guard<std::mutex> guard(mutex_);
  std::vector<IActiveObject_t*> jobs;
  for (const std::unique_ptr<ActorEvent_t>& event : events_) {
    Probe_t probe;
    event->Dispatch(probe);
    if (probe.finished != nullptr) jobs.push_back(probe.finished->Job().get());
  }
  return jobs;
}

}  // namespace services_test
