/*
 * Checks that a session survives running out of memory while it handles one event. The tests
 * repeat a scenario with a rising number of granted allocations, so that the failure moves one
 * allocation further through the handling on each pass. The event is queued first, then handled
 * alone under refusal, and the rest of the queue runs with memory available again. What the
 * session did with the failed event may differ from pass to pass, so the checks accept either
 * outcome but demand that state and answer agree.
 */
#include <gtest/gtest.h>

#include "tests/platform/support/refusing_new.h"
#include "tests/session/support/session_test_bed.h"
#include "types/notification_structures.h"

using namespace travo;
using namespace travo_test;

namespace {

// Runs the one queued event of the session with the first `allowed` allocations
// granted and the rest refused.
void RunRefusing(SessionTestBed_t& bed, int32_t allowed)
{
  // Refuses only while it is in scope, so memory is available again when the function returns. The
  // event must already be queued, or its own construction would use up the granted allocations.
  RefusingNew_t refusing(allowed);
  bed.pool->RunNext();
}

// Queues the request without running it, where the bed's Deliver would handle it at once. The
// handling can then take place under refusal.
template <typename E>
void Post(SessionTestBed_t& bed, Session_t& session, const IntrusivePtr_t<typename E::Request_t>& request)
{
  ScopedPtr_t<E> event(new E());
  event->ReplyTo() = IntrusivePtr_t<IActiveObject_t>(bed.channel);
  event->Request() = request;
  PostEvent(&session, event);
}

}  // namespace

TEST(SessionOutOfMemoryTest, ARequestThatRunsOutOfMemoryLeavesTheSessionServing)
{
  // Every allocation of a forwarded Read, of a queued Publish and of a CreateSubscription
  // fails in turn; the session answers nothing it could not build and serves the next
  // request as before.
  for (int kind = 0; kind < 3; ++kind) {
    for (int32_t allowed = 0; allowed < 10; ++allowed) {
      SCOPED_TRACE(kind);
      SCOPED_TRACE(allowed);
      // A fresh bed for each of the 30 passes, so that no pass inherits what an earlier failure
      // left behind.
      SessionTestBed_t bed;
      IntrusivePtr_t<Session_t> session = bed.ActiveSession();
      bed.Subscribe(*session);
      if (kind == 0) Post<ReadEvent_t>(bed, *session, bed.NewRequest<ReadRequest_t>(300));
      if (kind == 1) Post<PublishRequestEvent_t>(bed, *session, bed.NewRequest<PublishRequest_t>(300));
      if (kind == 2) {
        Post<CreateSubscriptionRequestEvent_t>(bed, *session, bed.NewRequest<CreateSubscriptionRequest_t>(300));
      }
      RunRefusing(bed, allowed);
      bed.Run();
      EXPECT_EQ(session->CurrentStateId(), Session_t::kActive);
      // One subscription comes from the set-up and at most one more from the CreateSubscription,
      // which may or may not have succeeded.
      EXPECT_LE(session->SubscriptionCount(), 2u);
      // Read 300 may have been forwarded in spite of the refusals; clearing makes the count of 1
      // below stand for Read 301 alone.
      bed.attribute->Clear();
      bed.Deliver<ReadEvent_t>(session.get(), bed.NewRequest<ReadRequest_t>(301), bed.channel.get());
      EXPECT_EQ(bed.attribute->Count(), 1u);
    }
  }
}

TEST(SessionOutOfMemoryTest, ACreateSessionThatRunsOutOfMemoryAnswersOnlyWhatItCouldBuild)
{
  for (int32_t allowed = 0; allowed < 16; ++allowed) {
    SCOPED_TRACE(allowed);
    SessionTestBed_t bed;
    IntrusivePtr_t<Session_t> session = bed.NewSession();
    IntrusivePtr_t<CreateSessionRequest_t> request = bed.NewRequest<CreateSessionRequest_t>(1, 0);
    request->EndpointUrl().CopyFrom("opc.tcp://localhost:4840");
    ScopedPtr_t<CreateSessionEvent_t> event(new CreateSessionEvent_t());
    event->ReplyTo() = IntrusivePtr_t<IActiveObject_t>(bed.channel);
    event->Request() = request;
    PostEvent(session.get(), event);
    RunRefusing(bed, allowed);
    bed.Run();
    Session_t::StateId_t state = session->CurrentStateId();
    if (state == Session_t::kCreated) {
      EXPECT_EQ(SessionTestBed_t::LastResult(*bed.channel), Good);
    } else {
      // Whatever the client was told, it was not that the session exists.
      EXPECT_NE(SessionTestBed_t::LastResult(*bed.channel), Good);
    }
    // A session whose timer runs closes with it.
    if (state == Session_t::kNew && bed.timers->Count() == 1 && !bed.timers->At(0).deleted) {
      bed.timers->Fire(0);
      bed.Run();
      EXPECT_EQ(session->CurrentStateId(), Session_t::kClosed);
    }
  }
}

TEST(SessionOutOfMemoryTest, AClosingThatRunsOutOfMemoryCanBeRetriedByTheNextTimeOut)
{
  for (int32_t allowed = 0; allowed < 8; ++allowed) {
    SCOPED_TRACE(allowed);
    SessionTestBed_t bed;
    IntrusivePtr_t<Session_t> session = bed.ActiveSession();
    bed.Subscribe(*session);
    bed.timers->Fire(0);
    RunRefusing(bed, allowed);
    bed.Run();
    // A closing that failed leaves the session kActive with its timer still there, so firing the
    // same timer again starts a second attempt.
    if (session->CurrentStateId() != Session_t::kClosed) {
      EXPECT_EQ(session->CurrentStateId(), Session_t::kActive);
      bed.timers->Fire(0);
      bed.Run();
    }
    EXPECT_EQ(session->CurrentStateId(), Session_t::kClosed);
    // Exactly one over both attempts: a first attempt that failed must not have told the director
    // already, or it would hear of the closing twice.
    EXPECT_EQ(bed.director->CountOf<SessionClosedEvent_t>(), 1u);
    EXPECT_EQ(bed.configuration->GetSessionCount(), 0u);
  }
}

TEST(SessionOutOfMemoryTest, AnActivationThatRunsOutOfMemoryCanBeRepeated)
{
  for (int32_t allowed = 0; allowed < 12; ++allowed) {
    SCOPED_TRACE(allowed);
    SessionTestBed_t bed;
    IntrusivePtr_t<Session_t> session = bed.CreatedSession();
    // Removes the answer to the CreateSession, so that a count of 0 below means the failed
    // activation answered nothing.
    bed.channel->Clear();
    Post<ActivateSessionEvent_t>(bed, *session, bed.AnonymousActivation(2));
    RunRefusing(bed, allowed);
    bed.Run();
    if (session->CurrentStateId() == Session_t::kActive) {
      EXPECT_EQ(SessionTestBed_t::LastResult(*bed.channel), Good);
      continue;
    }
    // A failed activation must leave no half-made change: the session is still kCreated, and the
    // same client can activate it with request 3.
    EXPECT_EQ(session->CurrentStateId(), Session_t::kCreated);
    EXPECT_EQ(bed.channel->Count(), 0u);
    bed.Deliver<ActivateSessionEvent_t>(session.get(), bed.AnonymousActivation(3), bed.channel.get());
    EXPECT_EQ(session->CurrentStateId(), Session_t::kActive);
    EXPECT_EQ(SessionTestBed_t::LastResult(*bed.channel), Good);
  }
}
