#ifndef TRAVO_TESTS_CORE_SUPPORT_FAKES_H
#define TRAVO_TESTS_CORE_SUPPORT_FAKES_H

#include <algorithm>
#include <atomic>
#include <deque>
#include <mutex>
#include <vector>

#include "core/connection_timeout_event.h"
#include "core/i_actor_registry.h"
#include "core/i_server_state_listener.h"
#include "platform/i_thread_pool.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/safe_ref_count.h"

namespace travo_test {

template <typename T>
travo::IntrusivePtr_t<T> MakeCounted()
{
  return travo::IntrusivePtr_t<T>(new travo::SafeRefCount_t<T>(), true);
}

// A pool that only queues; the test runs what is queued, one runnable at a time, so
// every interleaving it checks is its own choice.
class ManualPool_t : public travo::IThreadPool_t {
public:
  travo::Status_t Schedule(travo::IntrusivePtr_t<travo::IRunnable_t> runnable) override
  {
    ++schedules_;
    if (std::find(pending_.begin(), pending_.end(), runnable) != pending_.end()) ++doubleSchedules_;
    pending_.push_back(runnable);
    return travo::Status_t();
  }
  travo::Status_t Operate() override { return travo::Status_t(); }
  travo::Status_t Terminate() override
  {
    pending_.clear();
    return travo::Status_t();
  }
  // Runs the oldest queued runnable; false when none is queued.
  bool RunNext()
  {
    if (pending_.empty()) return false;
    travo::IntrusivePtr_t<travo::IRunnable_t> next = pending_.front();
    pending_.pop_front();
    next->Run();
    return true;
  }
  int RunAll()
  {
    int runs = 0;
    while (RunNext()) ++runs;
    return runs;
  }
  size_t Pending() const { return pending_.size(); }
  int Schedules() const { return schedules_; }
  int DoubleSchedules() const { return doubleSchedules_; }

private:
  std::deque<travo::IntrusivePtr_t<travo::IRunnable_t>> pending_;
  int schedules_ = 0;
  int doubleSchedules_ = 0;
};

class RecordingListener_t : public travo::IServerStateListener_t {
public:
  void ServerStateChanged(int32_t state) override
  {
    std::lock_guard<std::mutex> guard(mutex_);
    states_.push_back(state);
  }
  void UnhandledBadStatus(travo::Status_t status) override
  {
    std::lock_guard<std::mutex> guard(mutex_);
    statuses_.push_back(status.Value());
  }
  std::vector<uint32_t> Statuses()
  {
    std::lock_guard<std::mutex> guard(mutex_);
    return statuses_;
  }

private:
  std::mutex mutex_;
  std::vector<int32_t> states_;
  std::vector<uint32_t> statuses_;
};

// The registry part of a server configuration, with what the actors told it.
class TestRegistry_t : public travo::IActorRegistry_t {
public:
  travo::IntrusivePtr_t<travo::IThreadPool_t> GetThreadPool() override { return pool_; }
  travo::IntrusivePtr_t<travo::ITimerProvider_t> GetTimerProvider() override { return timers_; }
  void SetServerState(int32_t state) override
  {
    std::lock_guard<std::mutex> guard(mutex_);
    states_.push_back(state);
  }
  travo::IntrusivePtr_t<travo::IServerStateListener_t> GetServerStateListener() override { return listener_; }

  void SetThreadPool(travo::IntrusivePtr_t<travo::IThreadPool_t> pool) { pool_ = pool; }
  void SetTimerProvider(travo::IntrusivePtr_t<travo::ITimerProvider_t> timers) { timers_ = timers; }
  void SetListener(travo::IntrusivePtr_t<travo::IServerStateListener_t> listener) { listener_ = listener; }
  std::vector<int32_t> States()
  {
    std::lock_guard<std::mutex> guard(mutex_);
    return states_;
  }
  // Breaks the cycle of a test that let actors hold the registry that holds the pool.
  void Release()
  {
    pool_.reset();
    timers_.reset();
    listener_.reset();
  }

private:
  std::mutex mutex_;
  travo::IntrusivePtr_t<travo::IThreadPool_t> pool_;
  travo::IntrusivePtr_t<travo::ITimerProvider_t> timers_;
  travo::IntrusivePtr_t<travo::IServerStateListener_t> listener_;
  std::vector<int32_t> states_;
};

// An event with a payload: who posted it and its place in that poster's sequence. It
// travels as the time-out event, whose handler slot the test actors use.
class SequencedEvent_t : public travo::ConnectionTimeoutEvent_t {
public:
  SequencedEvent_t(int poster, int sequence, uint32_t result = travo::Good)
    : poster(poster), sequence(sequence), result(result)
  {
    ++live;
  }
  ~SequencedEvent_t() override { --live; }
  const int poster;
  const int sequence;
  const uint32_t result;  // what the handler answers
  static std::atomic<int> live;
};

}  // namespace travo_test

#endif
