/*
 * Wraps a POSIX thread whose failures come back as statuses. Start packs the entry and its
 * argument into a heap record, which ThreadMain unpacks on the new thread. A successful Start sets
 * joinable_, and Join must clear it before the object is destroyed or started again.
 */
#include "platform/platform_thread.h"

#include <sched.h>

#include <cerrno>
#include <new>

#include "runtime/assert.h"
#include "runtime/trace.h"

namespace travo {

uint32_t PlatformThread_t::UsableProcessors()
{
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof(set), &set) != 0) return 1;
  int count = CPU_COUNT(&set);
  return count > 0 ? static_cast<uint32_t>(count) : 1u;
}

namespace {

struct StartRecord_t {
  PlatformThread_t::Entry_t entry;
  void* argument;
};

void* ThreadMain(void* record)
{
  // Copied and freed before the entry runs, so the record does not stay allocated for the thread's
  // whole life.
  StartRecord_t start = *static_cast<StartRecord_t*>(record);
  delete static_cast<StartRecord_t*>(record);
  start.entry(start.argument);
  return nullptr;
}

}  // namespace

PlatformThread_t::~PlatformThread_t() { TRAVO_ASSERT(!joinable_); }

Status_t PlatformThread_t::Start(Entry_t entry, void* argument, uint64_t stackSize)
{
  if (joinable_ || entry == nullptr) return TRAVO_REPORT("travo::PlatformThread_t::Start", BadInvalidState);
  StartRecord_t* record = new (std::nothrow) StartRecord_t{entry, argument};
  if (record == nullptr) return TRAVO_REPORT("travo::PlatformThread_t::Start", BadOutOfMemory);

  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) {
    delete record;
    return TRAVO_REPORT("travo::PlatformThread_t::Start", BadInternalError);
  }
  int result = 0;
  if (stackSize != 0) result = pthread_attr_setstacksize(&attributes, static_cast<size_t>(stackSize));
  // Reached only if the stack size was accepted; a refused size keeps its error code in result and
  // no thread is created.
  if (result == 0) result = pthread_create(&thread_, &attributes, ThreadMain, record);
  pthread_attr_destroy(&attributes);
  if (result != 0) {
    // No thread runs, so ThreadMain will not free the record and it is still owned here.
    delete record;
    // EAGAIN and ENOMEM: the system has no room for the thread or its stack.
    return TRAVO_REPORT("travo::PlatformThread_t::Start", result == EINVAL ? BadInvalidArgument : BadOutOfMemory);
  }
  joinable_ = true;
  return Status_t();
}

void PlatformThread_t::Join()
{
  if (!joinable_) return;
  // A thread that joined itself would wait for its own end.
  TRAVO_ASSERT(!IsCurrentThread());
  pthread_join(thread_, nullptr);
  joinable_ = false;
}

bool PlatformThread_t::IsCurrentThread() const { return joinable_ && pthread_equal(thread_, pthread_self()) != 0; }

}  // namespace travo
