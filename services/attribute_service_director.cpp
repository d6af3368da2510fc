/*
 * Turns each Read or Write request into a job of its own and forgets the job when its finished
 * event arrives.
 */
#include "services/attribute_service_director.h"

#include "runtime/trace.h"
#include "services/job_director.h"
#include "services/read_event.h"
#include "services/read_job.h"
#include "services/write_event.h"
#include "services/write_job.h"

namespace travo {

Status_t AttributeServiceDirector_t::Initial_t::OnReadRequest(ReadEvent_t& event)
{
  AttributeServiceDirector_t& director = Actor();
  // Reads and writes draw their ids from one counter, so the jobs of both kinds are numbered in a
  // single sequence.
  return StartJob<ReadJob_t>(director, event, "travo::AttributeServiceDirector_t::Initial_t::HandleRead",
                             director.NextJobId());
}

Status_t AttributeServiceDirector_t::Initial_t::OnWriteRequest(WriteEvent_t& event)
{
  AttributeServiceDirector_t& director = Actor();
  return StartJob<WriteJob_t>(director, event, "travo::AttributeServiceDirector_t::Initial_t::HandleWrite",
                              director.NextJobId());
}

Status_t AttributeServiceDirector_t::Initial_t::OnJobFinished(JobFinishedEvent_t& event)
{
  return ForgetJob(Actor(), event, "travo::AttributeServiceDirector_t::Initial_t::HandleJobFinished");
}

}  // namespace travo
