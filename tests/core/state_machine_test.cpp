/*
 * Checks the order and failure rules of the state machine base with a two-state machine that
 * writes its steps to a journal. ProcessEvent hands an event to the current state, whose handler
 * may execute a transition. The transition makes the target state first, then runs the old state's
 * Exit, its own Action and the target's Enter, and the target becomes current only if all of them
 * succeed. The journal is held by plain pointer, so it must outlive the machine.
 */
#include "core/state_machine_base.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/connection_timeout_event.h"
#include "core/sampling_tick_event.h"
#include "core/state.h"
#include "core/transition.h"
#include "tests/platform/support/refusing_new.h"
#include "tests/support/trace_recorder.h"

using travo::Status_t;

namespace {

// What a machine did, kept outside it so that it can be read after the machine is gone.
struct Journal_t {
  std::vector<std::string> steps;
  std::string failAt;  // the step that answers BadInternalError
  int idleStates = 0;  // state objects alive
  int busyStates = 0;
};

// A machine of two states that logs every Enter, Exit and Action. A timeout moves
// Idle to Busy. The states count themselves in the journal, not through the machine: the
// last one goes in the machine base's destructor, when the machine itself is gone.
class LoggingMachine_t : public travo::StateMachineBase_t<LoggingMachine_t> {
public:
  class Idle_t;
  class Busy_t;

  // Supplies only the logged Action. The target type goes to the base, whose Execute makes the
  // Busy_t and calls Exit, Action and Enter.
  class ToBusy_t : public travo::Transition_t<LoggingMachine_t, Busy_t> {
  public:
    explicit ToBusy_t(LoggingMachine_t* machine) : Transition_t(machine) {}
    Status_t Action() override { return Machine()->Step("ToBusy.Action"); }
  };

  class Idle_t : public travo::State_t<LoggingMachine_t> {
  public:
    explicit Idle_t(LoggingMachine_t* machine) : State_t(machine), journal(machine->journal) { ++journal->idleStates; }
    ~Idle_t() override { --journal->idleStates; }
    Status_t Enter() override { return Machine()->Step("Idle.Enter"); }
    Status_t Exit() override { return Machine()->Step("Idle.Exit"); }
    Status_t OnTimeout(travo::ConnectionTimeoutEvent_t&) override
    {
      // A successful Execute replaces the current state, which is this object, so the handler
      // returns the status at once and does not touch its members again.
      ToBusy_t transition(Machine());
      return transition.Execute();
    }

  private:
    Journal_t* journal;
  };

  class Busy_t : public travo::State_t<LoggingMachine_t> {
  public:
    explicit Busy_t(LoggingMachine_t* machine) : State_t(machine), journal(machine->journal) { ++journal->busyStates; }
    ~Busy_t() override { --journal->busyStates; }
    Status_t Enter() override { return Machine()->Step("Busy.Enter"); }
    Status_t Exit() override { return Machine()->Step("Busy.Exit"); }
    // Only Busy_t handles this event. That makes a sampling tick the means to tell which of the
    // two states is current.
    Status_t OnSamplingTimer(travo::SamplingTickEvent_t&) override { return Machine()->Step("Busy.OnSamplingTimer"); }

  private:
    Journal_t* journal;
  };

  explicit LoggingMachine_t(Journal_t* journal) : journal(journal) {}
  // Makes the Idle_t and calls its Enter, whose status becomes the result.
  Status_t Initialise() { return EnterInitialState<Idle_t>("travo_test::LoggingMachine_t::Initialise"); }

  // Logs the name before comparing it, so a failing step is in the journal too. With failAt set to
  // "Idle.Exit", that call appends "Idle.Exit" and then returns BadInternalError.
  Status_t Step(const std::string& name)
  {
    journal->steps.push_back(name);
    return name == journal->failAt ? Status_t(travo::BadInternalError) : Status_t();
  }

  Journal_t* journal;
};

TEST(StateMachineTest, InitialiseEntersTheInitialState)
{
  Journal_t journal;
  LoggingMachine_t machine(&journal);
  // There is no state before Initialise, so no event may be sent to the machine until then.
  EXPECT_EQ(nullptr, machine.CurrentState());
  EXPECT_EQ(travo::Good, machine.Initialise().Value());
  EXPECT_EQ(1, journal.idleStates);
  EXPECT_EQ((std::vector<std::string>{"Idle.Enter"}), journal.steps);
}

TEST(StateMachineTest, InitialStateStaysCurrentWhenItsEnterFails)
{
  Journal_t journal;
  journal.failAt = "Idle.Enter";
  LoggingMachine_t machine(&journal);
  EXPECT_EQ(travo::BadInternalError, machine.Initialise().Value());
  // A failed first Enter has no earlier state to fall back on, so the new state is kept and only
  // the status tells of the failure.
  EXPECT_NE(nullptr, machine.CurrentState());
}

TEST(StateMachineTest, RefusedInitialStateLeavesNoCurrentState)
{
  travo_test::TraceRecorder_t recorder;
  Journal_t journal;
  LoggingMachine_t machine(&journal);
  {
    // The refusal ends with this block, so the checks that follow can allocate again.
    travo_test::RefusingNew_t refusing;
    EXPECT_EQ(travo::BadOutOfMemory, machine.Initialise().Value());
  }
  EXPECT_EQ(nullptr, machine.CurrentState());
  EXPECT_EQ(1u, recorder.CountReports(travo::BadOutOfMemory));
}

TEST(StateMachineTest, TransitionRunsExitActionEnterAndStopsAtTheFirstFailure)
{
  struct Case {
    const char* failAt;
    uint32_t result;
    std::vector<std::string> steps;
    bool busyAfter;
  };
  // Each failing row expects the steps up to and including the one that fails. With
  // "ToBusy.Action" the journal holds Idle.Exit and ToBusy.Action, Busy.Enter is never called, and
  // Idle stays current although its Exit has already run.
  const Case kCases[] = {
      {"", travo::Good, {"Idle.Exit", "ToBusy.Action", "Busy.Enter"}, true},
      {"Idle.Exit", travo::BadInternalError, {"Idle.Exit"}, false},
      {"ToBusy.Action", travo::BadInternalError, {"Idle.Exit", "ToBusy.Action"}, false},
      {"Busy.Enter", travo::BadInternalError, {"Idle.Exit", "ToBusy.Action", "Busy.Enter"}, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.failAt);
    Journal_t journal;
    LoggingMachine_t machine(&journal);
    ASSERT_EQ(travo::Good, machine.Initialise().Value());
    // Remembered to compare identity: after a failure the same Idle_t must be current, not a newly
    // made one.
    travo::State_t<LoggingMachine_t>* before = machine.CurrentState();
    // Drops the Idle.Enter that Initialise logged. The failure is also set only now, so that it
    // can hit nothing but the transition.
    journal.steps.clear();
    journal.failAt = c.failAt;
    travo::ConnectionTimeoutEvent_t timeout;
    EXPECT_EQ(c.result, machine.ProcessEvent(timeout).Value());
    EXPECT_EQ(c.steps, journal.steps);
    // Exactly one state object is left: the new one, or the old one still current.
    EXPECT_EQ(c.busyAfter ? 1 : 0, journal.busyStates);
    EXPECT_EQ(c.busyAfter ? 0 : 1, journal.idleStates);
    if (!c.busyAfter) {
      EXPECT_EQ(before, machine.CurrentState());
    }
  }
}

TEST(StateMachineTest, NextEventReachesTheNewState)
{
  Journal_t journal;
  LoggingMachine_t machine(&journal);
  ASSERT_EQ(travo::Good, machine.Initialise().Value());
  travo::ConnectionTimeoutEvent_t timeout;
  ASSERT_EQ(travo::Good, machine.ProcessEvent(timeout).Value());
  // Clears the steps of the transition, so that what follows comes from the second event alone.
  journal.steps.clear();
  travo::SamplingTickEvent_t tick;
  EXPECT_EQ(travo::Good, machine.ProcessEvent(tick).Value());
  EXPECT_EQ((std::vector<std::string>{"Busy.OnSamplingTimer"}), journal.steps);
}

TEST(StateMachineTest, EventTheStateDoesNotHandleIsReportedAndTheStateStays)
{
  travo_test::TraceRecorder_t recorder;
  Journal_t journal;
  LoggingMachine_t machine(&journal);
  ASSERT_EQ(travo::Good, machine.Initialise().Value());
  travo::State_t<LoggingMachine_t>* before = machine.CurrentState();
  travo::SamplingTickEvent_t tick;
  // An event without a handler is no error to the caller: the status is Good and only the trace
  // shows that it was dropped.
  EXPECT_EQ(travo::Good, machine.ProcessEvent(tick).Value());
  EXPECT_EQ(before, machine.CurrentState());
  // Asserted rather than expected, because the next line indexes the first report.
  ASSERT_EQ(1u, recorder.Reports().size());
  // The report carries the name of the base handler, which answers because Idle_t does not
  // override it.
  EXPECT_EQ("travo::ActorEventHandler_t::OnSamplingTimer", recorder.Reports()[0].function);
}

TEST(StateMachineTest, RefusedTargetStateChangesNothing)
{
  travo_test::TraceRecorder_t recorder;
  Journal_t journal;
  LoggingMachine_t machine(&journal);
  ASSERT_EQ(travo::Good, machine.Initialise().Value());
  journal.steps.clear();
  travo::ConnectionTimeoutEvent_t timeout;
  {
    travo_test::RefusingNew_t refusing;
    EXPECT_EQ(travo::BadOutOfMemory, machine.ProcessEvent(timeout).Value());
  }
  // No step is logged because the target state is made before Exit runs. A refused allocation thus
  // leaves the old state entered, never exited.
  EXPECT_TRUE(journal.steps.empty());
  EXPECT_EQ(1, journal.idleStates);
  EXPECT_EQ(0, journal.busyStates);
}

TEST(StateMachineTest, DestroyingTheMachineRunsNoExit)
{
  Journal_t journal;
  {
    LoggingMachine_t machine(&journal);
    ASSERT_EQ(travo::Good, machine.Initialise().Value());
    journal.steps.clear();
  }
  // The destructor deletes the current state without calling its Exit, so cleanup that must happen
  // at destruction belongs in the state's destructor.
  EXPECT_TRUE(journal.steps.empty());
  EXPECT_EQ(0, journal.idleStates);
}

}  // namespace
