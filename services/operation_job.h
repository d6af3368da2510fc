#ifndef TRAVO_SERVICES_OPERATION_JOB_H
#define TRAVO_SERVICES_OPERATION_JOB_H

#include <cstdint>
#include <new>

#include "addressspace/i_address_space.h"
#include "core/i_active_object.h"
#include "core/i_service_listener.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/safe_ref_count.h"
#include "runtime/scoped_ptr.h"
#include "runtime/trace.h"
#include "services/operation_limit.h"
#include "services/response_event.h"
#include "services/service_job_of.h"

namespace travo {

// What the Read, Write and Call jobs share: a request of many operations, answered by
// one response with one result of class Result per operation, in request order. Each
// operation is either final at once or started with a completion object; the job
// counts the final ones and answers when all are. The job starts in Derived::Initial_t,
// which hands the request event to HandleRequest, and waits for the completions in
// Derived::AwaitingCompletion_t, which hands each of them to Derived's own handler.
//
// Derived provides, for this base:
//   static const ArrayUA_t<Op>& Operations(const Request&);   the request's operations
//   static uint32_t MaxOperations(ServerConfiguration_t&);    the configured limit
//   static IntrusivePtr_t<IServiceListener_t> Listener(ServerConfiguration_t&);
//   Status_t CheckRequest();         request-wide checks of its own (Good when none)
//   Status_t ProcessOperation(uint32_t index, const Op&, IntrusivePtr_t<Result>&);
// ProcessOperation returns Good once the operation is handled, whatever its result; it
// calls Settle for a result that is final now. A bad return fails the whole request.
template <typename Derived, typename Request, typename Response, typename Result>
class OperationJob_t : public ServiceJobOf_t<Derived> {
public:
  explicit OperationJob_t(typename ServiceJobOf_t<Derived>::DirectorGetter_t director)
    : ServiceJobOf_t<Derived>(director), completed_(0), jobId_(0)
  {
  }
  ~OperationJob_t() override {}

  // jobId: the director's number for the job, passed to the listener and to every
  // operation that completes later.
  Status_t Initialise(const IntrusivePtr_t<ServerConfiguration_t>& configuration, uint32_t jobId)
  {
    jobId_ = jobId;
    return this->template Start<typename Derived::Initial_t>(configuration, "travo::OperationJob_t<Job>::Initialise");
  }

  uint32_t JobId() const { return jobId_; }

protected:
  // The request event: the job takes the request, carries out every operation and
  // answers, at once or once the last completion is in.
  template <typename E>
  Status_t HandleRequest(E& event, const char* functionName, const char* processName)
  {
    if (!this->ServerConfiguration().is_set() || !event.Request().is_set() || !event.ReplyTo().is_set()) {
      return TRAVO_REPORT(functionName, BadUnexpectedError);
    }
    Status_t status = Accept(event.ReplyTo(), event.Request(), functionName);
    if (status.IsBad()) return status;
    return Conclude(ProcessRequest(processName));
  }

  // One operation that the application finished: store(index) puts its result in place.
  template <typename Store>
  Status_t Complete(uint32_t index, Store store, const char* functionName)
  {
    if (!response_.is_set() || !request_.is_set() || !session_.is_set()) {
      return TRAVO_REPORT(functionName, BadUnexpectedError);
    }
    ++completed_;
    if (index >= OperationCount()) return AnswerFailure(TRAVO_REPORT(functionName, BadOutOfRange));
    Status_t status = store(index);
    if (status.IsBad()) return status;
    if (completed_ < OperationCount()) return Status_t();
    return AnswerAndClose();
  }

  // The result of an operation that is final now.
  void Settle() { ++completed_; }

  uint32_t OperationCount() const { return Derived::Operations(*request_).Count(); }

  IntrusivePtr_t<IActiveObject_t> session_;
  IntrusivePtr_t<IAddressSpace_t> addressSpace_;
  IntrusivePtr_t<Request> request_;
  IntrusivePtr_t<Response> response_;
  ScopedPtr_t<ResponseEvent_t> responseEvent_;
  uint32_t completed_;
  uint32_t jobId_;

private:
  // Takes the session and the request over from the event, and makes the response with
  // the event that will carry it. Nothing is answered when this fails.
  Status_t Accept(IntrusivePtr_t<IActiveObject_t>& session, IntrusivePtr_t<Request>& request,
                  const char* functionName)
  {
    session_ = static_cast<IntrusivePtr_t<IActiveObject_t>&&>(session);
    request_ = static_cast<IntrusivePtr_t<Request>&&>(request);
    IntrusivePtr_t<Response> response(new (std::nothrow) SafeRefCount_t<Response>(), true);
    if (!response.is_set()) return TRAVO_REPORT(functionName, BadOutOfMemory);
    this->AddressResponse(*request_, *response);
    response_ = response;
    return this->WrapResponse(static_cast<IntrusivePtr_t<Response>&&>(response), responseEvent_, functionName);
  }

  // The request-wide checks, then every operation in request order. The listener hears
  // of the start and, unless an operation is missing, of the end.
  Status_t ProcessRequest(const char* functionName)
  {
    Derived& self = static_cast<Derived&>(*this);
    const IntrusivePtr_t<ServerConfiguration_t>& configuration = this->ServerConfiguration();
    if (!response_.is_set() || !request_.is_set() || !configuration.is_set()) {
      return TRAVO_REPORT(functionName, BadUnexpectedError);
    }
    const auto& operations = Derived::Operations(*request_);
    uint32_t count = operations.Count();
    Status_t status = response_->Results().Initialise(static_cast<int32_t>(count));
    if (status.IsBad()) return status;
    uint32_t maxOperations = Derived::MaxOperations(*configuration);
    if (count == 0) return TRAVO_REPORT(functionName, BadNothingToDo);
    status = self.CheckRequest();
    if (status.IsBad()) return status;
    if (ExceedsOperationLimit(*configuration, count, maxOperations)) {
      return TRAVO_REPORT(functionName, BadTooManyOperations);
    }

    // Taken once for all operations: every lookup through the configuration costs its lock.
    addressSpace_ = configuration->GetAddressSpace();
    IntrusivePtr_t<IServiceListener_t> listener = Derived::Listener(*configuration);
    if (listener.is_set()) listener->ServiceStarted(jobId_, count);
    for (uint32_t i = 0; i < count; ++i) {
      if (!operations[i].is_set()) {
        addressSpace_.reset();
        return TRAVO_REPORT(functionName, BadUnexpectedError);
      }
      IntrusivePtr_t<Result> result;
      status = self.ProcessOperation(i, *operations[i], result);
      if (status.IsBad()) break;
      response_->Results()[i] = result;
    }
    if (listener.is_set()) listener->ServiceFinished(jobId_);
    // Not kept past the loop: a completion that the application holds keeps the job, and
    // the job must not keep the nodes that hold the application's objects.
    addressSpace_.reset();
    return status;
  }

  // After the operations: a request that failed as a whole is answered with its status
  // and no results; out of memory nothing can be promised, so nothing is answered; a
  // request whose results are all final is answered now; otherwise the job waits.
  Status_t Conclude(Status_t processed)
  {
    if (processed.IsOutOfMemory()) return processed;
    if (processed.IsBad()) return AnswerFailure(processed);
    if (completed_ == OperationCount()) return AnswerAndClose();
    return this->template MoveTo<typename Derived::AwaitingCompletion_t>();
  }

  Status_t AnswerFailure(Status_t status)
  {
    response_->Results().Clear();
    response_->GetResponseHeader().GetServiceResult() = status;
    return AnswerAndClose();
  }
  Status_t AnswerAndClose()
  {
    this->Reply(session_, responseEvent_);
    return this->Close();
  }
};

}  // namespace travo

#endif
