#include <gtest/gtest.h>

#include <pthread.h>
#include <signal.h>

#include "platform/stop_signals.h"

namespace {

// Keeps the test thread's signal mask as it found it.
class SavedSignalMask_t {
public:
  SavedSignalMask_t() { pthread_sigmask(SIG_SETMASK, nullptr, &saved_); }
  ~SavedSignalMask_t() { pthread_sigmask(SIG_SETMASK, &saved_, nullptr); }

private:
  sigset_t saved_;
};

bool Blocked(int signalNumber)
{
  sigset_t mask;
  pthread_sigmask(SIG_SETMASK, nullptr, &mask);
  return sigismember(&mask, signalNumber) == 1;
}

// Signals are sent to this thread only: sent to the process, one could reach another
// thread of the test binary that does not block it and end the run.
TEST(StopSignals, ABlockedStopSignalWaitsUntilItIsTaken)
{
  SavedSignalMask_t saved;
  ASSERT_TRUE(travo::PlatformBlockStopSignals().IsGood());
  for (int signalNumber : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(signalNumber);
    EXPECT_TRUE(Blocked(signalNumber));
    EXPECT_FALSE(travo::PlatformWaitForStopSignal(0));
    ASSERT_EQ(pthread_kill(pthread_self(), signalNumber), 0);
    EXPECT_TRUE(travo::PlatformWaitForStopSignal(0));
    // Taken: it does not count twice.
    EXPECT_FALSE(travo::PlatformWaitForStopSignal(0));
  }
}

TEST(StopSignals, OtherSignalsAreNoStop)
{
  SavedSignalMask_t saved;
  sigset_t user;
  sigemptyset(&user);
  sigaddset(&user, SIGUSR1);
  pthread_sigmask(SIG_BLOCK, &user, nullptr);
  ASSERT_TRUE(travo::PlatformBlockStopSignals().IsGood());
  ASSERT_EQ(pthread_kill(pthread_self(), SIGUSR1), 0);
  EXPECT_FALSE(travo::PlatformWaitForStopSignal(0));
  // Take the pending SIGUSR1 so it cannot fire once the mask is restored.
  int taken = 0;
  ASSERT_EQ(sigwait(&user, &taken), 0);
  EXPECT_EQ(taken, SIGUSR1);
}

TEST(StopSignals, UnblockingLetsThemThroughAgain)
{
  SavedSignalMask_t saved;
  ASSERT_TRUE(travo::PlatformBlockStopSignals().IsGood());
  travo::PlatformUnblockStopSignals();
  EXPECT_FALSE(Blocked(SIGINT));
  EXPECT_FALSE(Blocked(SIGTERM));
}

}  // namespace
