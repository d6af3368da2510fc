#include "examples/server/data_source.h"

#include <time.h>

#include <cerrno>
#include <new>

#include "addressspace/i_callback_node_value_attribute_access_completed.h"
#include "platform/clock.h"
#include "runtime/safe_ref_count.h"
#include "runtime/scoped_lock.h"
#include "types/data_value.h"
#include "types/numbers.h"

using travo::DataValue_t;
using travo::ICallbackNodeValueAttributeAccessCompleted_t;
using travo::IntrusivePtr_t;
using travo::Status_t;

namespace {

// How long Initialise gives the new worker to reach its wait, like a device that takes a
// moment to come up.
constexpr int64_t kStartUpNanoseconds = 100 * 1000 * 1000;

}  // namespace

std::atomic<int32_t> DataSource_t::runningWorkers(0);

DataSource_t::DataSource_t() : started(false), stopRequested(false), counter(0) {}

DataSource_t::~DataSource_t() { Stop(); }

void DataSource_t::Stop()
{
  {
    // Set under the mutex, so the worker cannot test it just before it waits and then
    // miss the notification, and no operation is queued after the worker has left.
    std::lock_guard<std::mutex> guard(queueMutex);
    stopRequested.store(true);
  }
  queueCondition.notify_one();
  if (!worker.IsJoinable()) return;
  worker.Join();
  runningWorkers.fetch_sub(1);
}

Status_t DataSource_t::Initialise()
{
  if (worker.IsJoinable()) return travo::BadInvalidState;
  // Before the worker exists, so that nothing can enter the lock uninitialised.
  Status_t result = lock.Initialise();
  if (result.IsBad()) return result;
  counter = 0;
  stopRequested.store(false);
  result = worker.Start(&DataSource_t::WorkerMain, this);
  if (result.IsBad()) return result;
  runningWorkers.fetch_add(1);
  timespec pause = {0, kStartUpNanoseconds};
  while (nanosleep(&pause, &pause) != 0 && errno == EINTR) {
  }
  started = true;
  return result;
}

Status_t DataSource_t::Enqueue(const Operation_t& operation)
{
  {
    std::lock_guard<std::mutex> guard(queueMutex);
    // Nobody would complete it.
    if (stopRequested.load()) return travo::BadInvalidState;
    if (!operations.AddToTail(operation)) return travo::BadOutOfMemory;
  }
  queueCondition.notify_one();
  return Status_t();
}

Status_t DataSource_t::EnqueueRead(bool setSourceTimestamp,
                                   IntrusivePtr_t<ICallbackNodeValueAttributeAccessCompleted_t> callback)
{
  Operation_t operation;
  operation.isRead = true;
  operation.setSourceTimestamp = setSourceTimestamp;
  operation.callback = callback;
  return Enqueue(operation);
}

Status_t DataSource_t::EnqueueWrite(IntrusivePtr_t<const DataValue_t> value,
                                    IntrusivePtr_t<ICallbackNodeValueAttributeAccessCompleted_t> callback)
{
  Operation_t operation;
  operation.value = value;
  operation.callback = callback;
  return Enqueue(operation);
}

void DataSource_t::WorkerMain(void* source) { static_cast<DataSource_t*>(source)->Run(); }

void DataSource_t::Run()
{
  std::unique_lock<std::mutex> guard(queueMutex);
  for (;;) {
    queueCondition.wait(guard, [this] { return operations.Count() > 0 || stopRequested.load(); });
    // Everything queued is completed before a stop ends the loop: every caller that was
    // told Good gets its completion.
    while (operations.Count() > 0) {
      Operation_t operation = *operations.GetFirst();
      operations.DeleteCurrent();
      guard.unlock();
      if (operation.isRead) {
        CompleteRead(operation.setSourceTimestamp, operation.callback);
      } else {
        CompleteWrite(operation.value, operation.callback);
      }
      operation = Operation_t();
      guard.lock();
    }
    if (stopRequested.load()) return;
  }
}

void DataSource_t::Update()
{
  ++counter;
  timestamp.Value(travo::PlatformGetSystemTime());
  status = travo::Good;
}

void DataSource_t::CompleteRead(bool setSourceTimestamp,
                                const IntrusivePtr_t<ICallbackNodeValueAttributeAccessCompleted_t>& callback)
{
  travo::ScopedLock_t guard(lock);
  Status_t result;
  IntrusivePtr_t<DataValue_t> dataValue(new (std::nothrow) travo::SafeRefCount_t<DataValue_t>(), true);
  IntrusivePtr_t<travo::StatusCode_t> code(new (std::nothrow) travo::SafeRefCount_t<travo::StatusCode_t>(), true);
  IntrusivePtr_t<travo::DateTime_t> sourceTime;
  if (setSourceTimestamp) sourceTime.reset(new (std::nothrow) travo::SafeRefCount_t<travo::DateTime_t>());
  if (!dataValue.is_set() || !code.is_set() || (setSourceTimestamp && !sourceTime.is_set())) {
    result = travo::BadOutOfMemory;
  }
  IntrusivePtr_t<travo::UInt32_t> number(new (std::nothrow) travo::SafeRefCount_t<travo::UInt32_t>(), true);
  if (!number.is_set()) result = travo::BadOutOfMemory;

  Update();
  if (number.is_set()) number->Value(counter);
  if (code.is_set()) *code = result.IsBad() ? result : status.ToStatus();
  if (sourceTime.is_set() && result.IsGood()) *sourceTime = timestamp;

  // Without a data value or its status there is nothing that could say the read failed:
  // the completion gets no data value at all, never a value that looks Good.
  if (!dataValue.is_set() || !code.is_set()) {
    if (callback.is_set()) callback->ReadValueAttributeCompleted(IntrusivePtr_t<DataValue_t>());
    return;
  }
  dataValue->Value() = number;
  dataValue->StatusCode() = code;
  dataValue->SourceTimestamp() = sourceTime;
  if (callback.is_set()) callback->ReadValueAttributeCompleted(dataValue);
}

void DataSource_t::CompleteWrite(const IntrusivePtr_t<const DataValue_t>& value,
                                 const IntrusivePtr_t<ICallbackNodeValueAttributeAccessCompleted_t>& callback)
{
  travo::ScopedLock_t guard(lock);
  // The variable declares UInt32: a value of any other type, or none, is not taken, and
  // the writer must not hear Good for it. The written status and times are not used.
  IntrusivePtr_t<const travo::BaseDataType_t> written;
  if (value.is_set()) written = value->Value();
  const travo::UInt32_t* number =
      written.is_set() ? ::travo::RuntimeCast<const travo::UInt32_t*>(written.get()) : nullptr;
  Status_t result = travo::BadTypeMismatch;
  if (number != nullptr) {
    counter = number->Value();
    result = travo::Good;
  }
  if (callback.is_set()) callback->WriteValueAttributeCompleted(result);
}
