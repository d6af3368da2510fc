#ifndef TRAVO_EXAMPLES_SERVER_DATA_SOURCE_H
#define TRAVO_EXAMPLES_SERVER_DATA_SOURCE_H

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "addressspace/i_callback_node_value_attribute_access_completed.h"
#include "platform/lock.h"
#include "platform/platform_thread.h"
#include "runtime/allocatable.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/linked_list.h"
#include "runtime/ref_count.h"
#include "runtime/status.h"
#include "types/data_value.h"
#include "types/date_time.h"
#include "types/status_code.h"

// A simulated device behind an asynchronous variable of DataType UInt32. Reads and
// writes are queued and completed later, one at a time and in order, on the source's own
// worker thread, which also calls their completion callbacks. Its value is one UInt32:
// every read advances it by one (modulo 2^32) before delivering it, a write of a UInt32
// replaces it, and a write of anything else is refused with BadTypeMismatch.
//
// Order of use: Initialise once, then EnqueueRead and EnqueueWrite from any thread, then
// Stop. A queued operation's callback may hold the last reference to whatever holds the
// source (a read job holds the address space), and a worker cannot join itself: the
// owner stops the source on its own thread before it lets go of the last reference.
// The destructor stops a source that is still running, from any thread but the worker.
class DataSource_t : public travo::IRefCount_t, public travo::Allocatable_t {
public:
  DataSource_t();
  ~DataSource_t() override;
  DataSource_t(const DataSource_t&) = delete;
  DataSource_t& operator=(const DataSource_t&) = delete;

  // Starts the worker; BadOutOfMemory when the system has no room for it, BadInvalidState
  // on a second call.
  travo::Status_t Initialise();
  // Good, or BadOutOfMemory when the operation cannot be queued and BadInvalidState once
  // the source is stopped (the callback is then never called).
  travo::Status_t EnqueueRead(bool setSourceTimestamp,
                              travo::IntrusivePtr_t<travo::ICallbackNodeValueAttributeAccessCompleted_t> callback);
  travo::Status_t EnqueueWrite(travo::IntrusivePtr_t<const travo::DataValue_t> value,
                               travo::IntrusivePtr_t<travo::ICallbackNodeValueAttributeAccessCompleted_t> callback);

  // Completes every operation still queued, then joins the worker; later operations are
  // refused. Never on the worker itself, so not from a completion callback.
  void Stop();

  // Sources whose worker has started and not yet been joined, in the whole process: 0
  // after a clean shutdown.
  static int32_t RunningWorkers() { return runningWorkers.load(); }

private:
  struct Operation_t {
    Operation_t() : isRead(false), setSourceTimestamp(false) {}
    bool isRead;
    bool setSourceTimestamp;
    travo::IntrusivePtr_t<const travo::DataValue_t> value;
    travo::IntrusivePtr_t<travo::ICallbackNodeValueAttributeAccessCompleted_t> callback;
  };

  static void WorkerMain(void* source);
  travo::Status_t Enqueue(const Operation_t& operation);
  void Run();
  void CompleteRead(bool setSourceTimestamp,
                    const travo::IntrusivePtr_t<travo::ICallbackNodeValueAttributeAccessCompleted_t>& callback);
  void CompleteWrite(const travo::IntrusivePtr_t<const travo::DataValue_t>& value,
                     const travo::IntrusivePtr_t<travo::ICallbackNodeValueAttributeAccessCompleted_t>& callback);
  // Called with lock held.
  void Update();

  bool started;
  travo::PlatformThread_t worker;
  // Set under queueMutex.
  std::atomic<bool> stopRequested;
  // Guards operations; never held together with lock.
  std::mutex queueMutex;
  std::condition_variable queueCondition;
  // Oldest first.
  travo::LinkedList_t<Operation_t> operations;
  // The simulated value, its time and its quality; guarded by lock.
  uint32_t counter;
  travo::DateTime_t timestamp;
  travo::StatusCode_t status;
  travo::Lock_t lock;

  static std::atomic<int32_t> runningWorkers;
};

#endif
