#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/thread_pool.h"
#include "tests/core/support/fakes.h"
#include "tests/core/support/recording_actor.h"
#include "tests/platform/support/threads.h"

using travo::IntrusivePtr_t;
using travo::ThreadPool_t;
using travo_test::Latch_t;
using travo_test::MakeCounted;
using travo_test::PostSequenced;
using travo_test::RecordingActor_t;
using travo_test::SequencedEvent_t;
using travo_test::TestRegistry_t;

namespace {

// Four threads post 10,000 events each to one actor on a pool of ten workers: every
// event runs exactly once, each poster's events run in its order, and no two
// handlers of the actor ever overlap, however the workers pick the actor up.
TEST(ActorConcurrencyTest, ManyPostersOneActorTenWorkers)
{
  constexpr int kPosters = 4;
  constexpr int kPerPoster = 10000;
  IntrusivePtr_t<ThreadPool_t> pool = MakeCounted<ThreadPool_t>();
  ASSERT_EQ(travo::Good, pool->Initialise(10).Value());
  IntrusivePtr_t<TestRegistry_t> registry = MakeCounted<TestRegistry_t>();
  registry->SetThreadPool(pool);
  IntrusivePtr_t<RecordingActor_t> actor = MakeCounted<RecordingActor_t>();
  ASSERT_EQ(travo::Good, actor->Initialise(registry).Value());

  Latch_t allHandled(kPosters * kPerPoster);
  actor->SetAction([&allHandled](const SequencedEvent_t&) { allHandled.CountDown(); });
  std::vector<std::thread> posters;
  for (int p = 0; p < kPosters; ++p) {
    posters.emplace_back([&actor, p] {
      for (int i = 0; i < kPerPoster; ++i) PostSequenced(actor.get(), p, i);
    });
  }
  for (auto& poster : posters) poster.join();
  ASSERT_TRUE(allHandled.Wait());

  std::vector<int> next(kPosters, 0);
  for (const auto& handled : actor->Handled()) {
    ASSERT_EQ(next[handled.poster], handled.sequence) << "poster " << handled.poster;
    ++next[handled.poster];
  }
  for (int p = 0; p < kPosters; ++p) EXPECT_EQ(kPerPoster, next[p]);
  EXPECT_EQ(1, actor->MaxConcurrentHandlers());

  EXPECT_EQ(travo::Good, pool->Terminate().Value());
  actor->SetAction(nullptr);
  actor->Terminate();
  registry->Release();
  EXPECT_EQ(0, SequencedEvent_t::live.load());
}

// Posts from several threads racing a Stop from another: every event is either run
// before the Stop or deleted unprocessed, none is left behind in the queue, and the
// actor lets go of itself once.
TEST(ActorConcurrencyTest, PostsRacingStopLeaveNothingBehind)
{
  constexpr int kPosters = 4;
  constexpr int kPerPoster = 5000;
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    IntrusivePtr_t<ThreadPool_t> pool = MakeCounted<ThreadPool_t>();
    ASSERT_EQ(travo::Good, pool->Initialise(4).Value());
    IntrusivePtr_t<TestRegistry_t> registry = MakeCounted<TestRegistry_t>();
    registry->SetThreadPool(pool);
    IntrusivePtr_t<RecordingActor_t> actor = MakeCounted<RecordingActor_t>();
    ASSERT_EQ(travo::Good, actor->Initialise(registry).Value());
    Latch_t started(kPosters);
    std::vector<std::thread> posters;
    for (int p = 0; p < kPosters; ++p) {
      posters.emplace_back([&actor, &started, p] {
        started.CountDown();
        for (int i = 0; i < kPerPoster; ++i) PostSequenced(actor.get(), p, i);
      });
    }
    ASSERT_TRUE(started.Wait());
    actor->Stop();
    for (auto& poster : posters) poster.join();
    // Joins the workers, so a run that took an event before the Stop has finished it.
    EXPECT_EQ(travo::Good, pool->Terminate().Value());
    EXPECT_EQ(0, SequencedEvent_t::live.load());
    EXPECT_LE(actor->MaxConcurrentHandlers(), 1);
    EXPECT_EQ(1, actor->RefCount());
    registry->Release();
  }
}

// A Stop from another thread while the actor runs an event: the run finishes it, and
// what is queued behind it is deleted unprocessed, by the run as it ends at the
// latest, however the Stop falls against the run's take and its end. Per round at most
// the one event taken before the Stop starts after it has returned.
TEST(ActorConcurrencyTest, StopDuringARunDeletesWhatIsQueuedBehindIt)
{
  constexpr int kEvents = 2000;
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    IntrusivePtr_t<ThreadPool_t> pool = MakeCounted<ThreadPool_t>();
    ASSERT_EQ(travo::Good, pool->Initialise(2).Value());
    IntrusivePtr_t<TestRegistry_t> registry = MakeCounted<TestRegistry_t>();
    registry->SetThreadPool(pool);
    IntrusivePtr_t<RecordingActor_t> actor = MakeCounted<RecordingActor_t>();
    ASSERT_EQ(travo::Good, actor->Initialise(registry).Value());
    std::atomic<bool> stopped{false};
    std::atomic<int> startedAfterStop{0};
    Latch_t running(1);
    // Even rounds hold the first event until the Stop has returned; odd ones let the
    // Stop fall wherever it falls.
    Latch_t release(round % 2 == 0 ? 1 : 0);
    actor->SetAction([&](const SequencedEvent_t& event) {
      if (stopped.load()) startedAfterStop.fetch_add(1);
      if (event.sequence == 0) {
        running.CountDown();
        EXPECT_TRUE(release.Wait());
      }
    });
    std::thread poster([&actor] {
      for (int i = 0; i < kEvents; ++i) PostSequenced(actor.get(), 0, i);
    });
    ASSERT_TRUE(running.Wait());
    actor->Stop();
    stopped = true;
    release.CountDown();
    poster.join();
    // Joins the workers: the run under way has ended.
    EXPECT_EQ(travo::Good, pool->Terminate().Value());
    EXPECT_EQ(0, SequencedEvent_t::live.load());
    EXPECT_LE(startedAfterStop.load(), 1);
    const std::vector<RecordingActor_t::Handled_t> handled = actor->Handled();
    for (size_t i = 0; i < handled.size(); ++i) {
      ASSERT_EQ(static_cast<int>(i), handled[i].sequence);
    }
    if (round % 2 == 0) {
      EXPECT_EQ(1u, handled.size());
    }
    EXPECT_LE(actor->MaxConcurrentHandlers(), 1);
    EXPECT_EQ(1, actor->RefCount());
    actor->SetAction(nullptr);
    registry->Release();
  }
}

// Actors posting to each other across the pool: different actors run in parallel,
// and each still sees its own events one at a time.
TEST(ActorConcurrencyTest, ActorsPostingToEachOtherRunEveryEventOnce)
{
  constexpr int kActors = 8;
  constexpr int kRounds = 2000;
  IntrusivePtr_t<ThreadPool_t> pool = MakeCounted<ThreadPool_t>();
  ASSERT_EQ(travo::Good, pool->Initialise(10).Value());
  IntrusivePtr_t<TestRegistry_t> registry = MakeCounted<TestRegistry_t>();
  registry->SetThreadPool(pool);
  std::vector<IntrusivePtr_t<RecordingActor_t>> actors;
  for (int i = 0; i < kActors; ++i) {
    actors.push_back(MakeCounted<RecordingActor_t>());
    ASSERT_EQ(travo::Good, actors[i]->Initialise(registry).Value());
  }
  Latch_t done(kActors * kRounds);
  for (int i = 0; i < kActors; ++i) {
    RecordingActor_t* next = actors[(i + 1) % kActors].get();
    actors[i]->SetAction([next, &done](const SequencedEvent_t& event) {
      done.CountDown();
      if (event.sequence + 1 < kRounds) PostSequenced(next, event.poster, event.sequence + 1);
    });
  }
  for (int i = 0; i < kActors; ++i) PostSequenced(actors[i].get(), i, 0);
  ASSERT_TRUE(done.Wait());
  for (auto& actor : actors) {
    EXPECT_EQ(static_cast<size_t>(kRounds), actor->Handled().size());
    EXPECT_EQ(1, actor->MaxConcurrentHandlers());
  }
  pool->Terminate();
  for (auto& actor : actors) {
    actor->SetAction(nullptr);
    actor->Terminate();
  }
  registry->Release();
}

}  // namespace
