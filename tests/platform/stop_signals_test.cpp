#include <gtest/gtest.h>

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/stop_signals.h"

namespace {

// Each case changes the process's signal handling, so it runs in a child of its own
// (a fresh process: the test binary runs other threads), which reports through its exit.
class StopSignals : public ::testing::Test {
protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// A signal on a thread other than the one that asked, as a process-wide signal may land.
void SignalFromAnotherThread(int signalNumber)
{
  std::thread other([signalNumber] { pthread_kill(pthread_self(), signalNumber); });
  other.join();
}

// A supervisor tells a stop from a failure by the code, and the user by the line.
TEST_F(StopSignals, DuringStartUpOneEndsTheProcessAtOnceWithItsLineAndCode)
{
  struct Case {
    int signalNumber;
    int exitCode;
    const char* line;
  };
  const Case kCases[] = {
      {SIGINT, 130, "^start-up stopped by SIGINT\n$"},
      {SIGTERM, 143, "^start-up stopped by SIGTERM\n$"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.signalNumber);
    EXPECT_EXIT(
        {
          if (travo::PlatformExitOnStopSignal("start-up stopped by").IsBad()) _exit(1);
          raise(c.signalNumber);
          _exit(2);
        },
        ::testing::ExitedWithCode(c.exitCode), c.line);
    EXPECT_EXIT(
        {
          if (travo::PlatformExitOnStopSignal("start-up stopped by").IsBad()) _exit(1);
          SignalFromAnotherThread(c.signalNumber);
          _exit(2);
        },
        ::testing::ExitedWithCode(c.exitCode), c.line);
  }
}

// A notice longer than the line's room is cut, and the line still ends.
TEST_F(StopSignals, ANoticeTooLongIsCutAndStillEndsItsLine)
{
  EXPECT_EXIT(
      {
        const std::string notice(1000, 'n');
        if (travo::PlatformExitOnStopSignal(notice.c_str()).IsBad()) _exit(1);
        raise(SIGTERM);
        _exit(2);
      },
      ::testing::ExitedWithCode(143), "^n{100,200}\n$");
}

// Exit codes of the child: 0 as expected, else the step that went wrong.
int RequestThenWait(int signalNumber)
{
  if (travo::PlatformExitOnStopSignal("stopped by").IsBad() || travo::PlatformRequestStopOnSignal().IsBad()) return 1;
  if (travo::PlatformWaitForStopSignal(0)) return 2;
  raise(signalNumber);
  if (!travo::PlatformWaitForStopSignal(0)) return 3;
  // A request stays: every later wait reports it.
  if (!travo::PlatformWaitForStopSignal(0)) return 4;
  return 0;
}

TEST_F(StopSignals, AfterStartUpTheFirstIsARequestThatTheWaitReports)
{
  for (int signalNumber : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(signalNumber);
    EXPECT_EXIT(_exit(RequestThenWait(signalNumber)), ::testing::ExitedWithCode(0), "");
  }
}

// The handler wakes the wait wherever it runs; the bound only keeps a broken wake from
// passing after the whole wait.
TEST_F(StopSignals, ASignalOnAnotherThreadEndsAWaitEarly)
{
  EXPECT_EXIT(
      {
        if (travo::PlatformRequestStopOnSignal().IsBad()) _exit(1);
        std::thread other([] {
          // Whether it comes before the wait begins or during it, the wait must report it.
          pthread_kill(pthread_self(), SIGTERM);
        });
        std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
        bool requested = travo::PlatformWaitForStopSignal(120000);
        other.join();
        if (!requested) _exit(2);
        _exit(std::chrono::steady_clock::now() - start < std::chrono::seconds(60) ? 0 : 3);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(StopSignals, ASecondOfTheSameKindActsAsWithoutThem)
{
  EXPECT_EXIT(
      {
        if (travo::PlatformRequestStopOnSignal().IsBad()) _exit(1);
        raise(SIGINT);
        if (!travo::PlatformWaitForStopSignal(0)) _exit(2);
        raise(SIGINT);
        _exit(3);
      },
      ::testing::KilledBySignal(SIGINT), "");
}

TEST_F(StopSignals, OtherSignalsAreNoStop)
{
  EXPECT_EXIT(
      {
        if (travo::PlatformRequestStopOnSignal().IsBad()) _exit(1);
        signal(SIGUSR1, SIG_IGN);
        raise(SIGUSR1);
        _exit(travo::PlatformWaitForStopSignal(0) ? 2 : 0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
