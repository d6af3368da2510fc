#include <benchmark/benchmark.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "core/actor.h"
#include "core/actor_start_guard.h"
#include "core/connection_timeout_event.h"
#include "core/i_actor_registry.h"
#include "core/post_event.h"
#include "core/state.h"
#include "core/state_machine_base.h"
#include "platform/thread_pool.h"
#include "runtime/safe_ref_count.h"

// Events per second through the actor framework on the thread pool: posting, queueing,
// scheduling, dispatch to the state's handler and deletion of each event.
namespace {

class Registry_t : public travo::IActorRegistry_t {
public:
  travo::IntrusivePtr_t<travo::IThreadPool_t> GetThreadPool() override { return pool; }
  travo::IntrusivePtr_t<travo::ITimerProvider_t> GetTimerProvider() override { return {}; }
  void SetServerState(int32_t) override {}
  travo::IntrusivePtr_t<travo::IServerStateListener_t> GetServerStateListener() override { return {}; }
  travo::IntrusivePtr_t<travo::IThreadPool_t> pool;
};

// Counts the events it handles; the last one of a round wakes the poster.
class Done_t {
public:
  void Reset(int64_t expected)
  {
    std::lock_guard<std::mutex> guard(mutex_);
    remaining_ = expected;
  }
  void One()
  {
    if (remaining_.fetch_sub(1) == 1) {
      std::lock_guard<std::mutex> guard(mutex_);
      signal_.notify_all();
    }
  }
  void Wait()
  {
    std::unique_lock<std::mutex> guard(mutex_);
    signal_.wait(guard, [this] { return remaining_.load() <= 0; });
  }

private:
  std::mutex mutex_;
  std::condition_variable signal_;
  std::atomic<int64_t> remaining_{0};
};

// An event that hops from actor to actor, as a request travels from the channel to
// the session, the director and its job.
class HopEvent_t : public travo::ConnectionTimeoutEvent_t {
public:
  explicit HopEvent_t(int hopsLeft) : hopsLeft(hopsLeft) {}
  const int hopsLeft;
};

class CountingActor_t : public travo::Actor_t {
public:
  class StateMachine_t : public travo::StateMachineBase_t<StateMachine_t> {
  public:
    class Counting_t : public travo::State_t<StateMachine_t> {
    public:
      explicit Counting_t(StateMachine_t* machine) : State_t(machine) {}
      travo::Status_t OnTimeout(travo::ConnectionTimeoutEvent_t& event) override
      {
        Machine()->done->One();
        StateMachine_t* machine = Machine();
        if (machine->next == nullptr) return travo::Status_t();
        int hopsLeft = static_cast<HopEvent_t&>(event).hopsLeft;
        if (hopsLeft > 0) {
          travo::ScopedPtr_t<HopEvent_t> hop(new (std::nothrow) HopEvent_t(hopsLeft - 1));
          machine->actor->SendEvent(machine->next, hop);
        }
        return travo::Status_t();
      }
    };
    travo::Status_t Initialise() { return EnterInitialState<Counting_t>("CountingActor_t::StateMachine_t::Initialise"); }
    Done_t* done = nullptr;
    CountingActor_t* actor = nullptr;
    CountingActor_t* next = nullptr;  // where events hop on, when set
  };

  void SetDone(Done_t* done) { machine_.done = done; }
  void SetNext(CountingActor_t* next) { machine_.next = next; }
  travo::Status_t Initialise(travo::IntrusivePtr_t<travo::IActorRegistry_t> configuration) override
  {
    travo::ActorStartGuard_t guard(this);
    travo::Status_t status = Actor_t::Initialise(configuration);
    if (status.IsBad()) return status;
    machine_.actor = this;
    return machine_.Initialise();
  }
  travo::Status_t ProcessEvent(travo::EventQueueItem_t& event) override { return machine_.ProcessEvent(event); }
  void Terminate() override { Stop(); }

private:
  StateMachine_t machine_;
};

// range(0): actors; range(1): events per round, posted from this thread, or with
// range(2) above 0, that many events each hopping range(1) / range(2) times around a
// ring of the actors, every hop posted by the actor that handled the event.
void RunRounds(benchmark::State& state)
{
  const int actorCount = static_cast<int>(state.range(0));
  const int events = static_cast<int>(state.range(1));
  const int travellers = state.range(2) > 0 ? static_cast<int>(state.range(2)) : 0;
  travo::IntrusivePtr_t<travo::ThreadPool_t> pool(new travo::SafeRefCount_t<travo::ThreadPool_t>(), true);
  pool->Initialise(10);
  travo::IntrusivePtr_t<Registry_t> registry(new travo::SafeRefCount_t<Registry_t>(), true);
  registry->pool = pool;
  Done_t done;
  std::vector<travo::IntrusivePtr_t<CountingActor_t>> actors;
  for (int i = 0; i < actorCount; ++i) {
    actors.emplace_back(new travo::SafeRefCount_t<CountingActor_t>(), true);
    actors.back()->SetDone(&done);
    actors.back()->Initialise(registry);
  }
  if (travellers > 0) {
    for (size_t i = 0; i < actors.size(); ++i) actors[i]->SetNext(actors[(i + 1) % actors.size()].get());
  }
  const int posts = travellers > 0 ? travellers : events;
  const int hops = travellers > 0 ? events / travellers : 0;
  for (auto _ : state) {
    done.Reset(travellers > 0 ? static_cast<int64_t>(travellers) * (hops + 1) : events);
    for (int i = 0; i < posts; ++i) {
      travo::ScopedPtr_t<HopEvent_t> event(new (std::nothrow) HopEvent_t(hops));
      travo::PostEvent(actors[static_cast<size_t>(i % actorCount)].get(), event);
    }
    done.Wait();
  }
  state.SetItemsProcessed(state.iterations() * (travellers > 0 ? static_cast<int64_t>(travellers) * (hops + 1) : events));
  pool->Terminate();
  for (auto& actor : actors) actor->Terminate();
  registry->pool.reset();
}

void BM_EventsThroughOneActor(benchmark::State& state) { RunRounds(state); }
BENCHMARK(BM_EventsThroughOneActor)->Args({1, 10000, 0})->UseRealTime();

void BM_EventsAcrossManyActors(benchmark::State& state) { RunRounds(state); }
BENCHMARK(BM_EventsAcrossManyActors)->Args({10, 10000, 0})->Args({100, 10000, 0})->Args({1000, 10000, 0})->UseRealTime();

void BM_EventsHoppingBetweenActors(benchmark::State& state) { RunRounds(state); }
BENCHMARK(BM_EventsHoppingBetweenActors)->Args({8, 10000, 1})->Args({8, 10000, 8})->Args({100, 10000, 50})->UseRealTime();

}  // namespace
