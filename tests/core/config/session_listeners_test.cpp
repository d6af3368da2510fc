/*
 * Checks the list of session listeners: adding, removing by address, and telling them in the order
 * they were added about a session being created, activated and closed. An object added twice takes
 * two places. Unlike a state change, a notification walks the list while holding the
 * configuration's re-entrant lock, so listeners may come back in on the same thread. The fake
 * records its calls, may share an order log with others, and can run a hook when called.
 */
#include <gtest/gtest.h>

#include "tests/core/config/config_test_support.h"
#include "tests/support/trace_recorder.h"
#include "types/node_id_guid.h"

namespace config_test {
namespace {

// Makes a new id at each call, so a test that compares ids by address must keep the one it passed
// in.
IntrusivePtr_t<const NodeId_t> SessionId() { return IntrusivePtr_t<const NodeId_t>(Make<NodeIdGuid_t>()); }

void TellCreatedActivatedClosed(ServerConfiguration_t& configuration, const IntrusivePtr_t<const NodeId_t>& id)
{
  configuration.NotifySessionCreated(id);
  configuration.NotifySessionActivated(id);
  configuration.NotifySessionClosed(id);
}

TEST(SessionListeners, EachListenerHearsASessionsLifeInOrder)
{
  IntrusivePtr_t<ServerConfiguration_t> configuration = NewConfiguration();
  // Shared by both fakes, because each one's own calls cannot show how the two were interleaved.
  std::vector<const RecordingSessionListener_t*> order;
  IntrusivePtr_t<RecordingSessionListener_t> first = Make<RecordingSessionListener_t>();
  IntrusivePtr_t<RecordingSessionListener_t> second = Make<RecordingSessionListener_t>();
  first->order = &order;
  second->order = &order;
  ASSERT_EQ(configuration->AddSessionListener(first), Good);
  ASSERT_EQ(configuration->AddSessionListener(second), Good);
  IntrusivePtr_t<const NodeId_t> id = SessionId();
  TellCreatedActivatedClosed(*configuration, id);

  for (const RecordingSessionListener_t* listener : {first.get(), second.get()}) {
    ASSERT_EQ(listener->calls.size(), 3u);
    const char* const kKinds[] = {"created", "activated", "closed"};
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(listener->calls[i].kind, kKinds[i]);
      // Compares addresses: the listener is handed the very id object given to the notification.
      EXPECT_EQ(listener->calls[i].sessionId, id.get());
    }
  }
  // The walk goes event by event: first and second hear created, then both hear activated, then
  // closed.
  const std::vector<const RecordingSessionListener_t*> kOrder = {first.get(), second.get(), first.get(),
                                                                 second.get(), first.get(), second.get()};
  EXPECT_EQ(order, kOrder);
}

TEST(SessionListeners, AListenerAddedTwiceIsToldTwiceAndRemovedOnceAtATime)
{
  travo_test::TraceRecorder_t recorder;
  IntrusivePtr_t<ServerConfiguration_t> configuration = NewConfiguration();
  IntrusivePtr_t<RecordingSessionListener_t> listener = Make<RecordingSessionListener_t>();
  ASSERT_EQ(configuration->AddSessionListener(listener), Good);
  ASSERT_EQ(configuration->AddSessionListener(listener), Good);
  configuration->NotifySessionCreated(SessionId());
  EXPECT_EQ(listener->calls.size(), 2u);

  // Takes one of the two places, so the next event adds one call, 2 to 3. The second removal takes
  // the other, and the closing event leaves 3.
  EXPECT_EQ(configuration->RemoveSessionListener(listener.get()), Good);
  configuration->NotifySessionActivated(SessionId());
  EXPECT_EQ(listener->calls.size(), 3u);
  EXPECT_EQ(configuration->RemoveSessionListener(listener.get()), Good);
  configuration->NotifySessionClosed(SessionId());
  EXPECT_EQ(listener->calls.size(), 3u);
  EXPECT_EQ(listener->RefCount(), 1);

  EXPECT_EQ(configuration->RemoveSessionListener(listener.get()), BadNotFound);
  EXPECT_EQ(recorder.CountReports(BadNotFound), 1u);
}

TEST(SessionListeners, RemovalIsByIdentityNotEquality)
{
  IntrusivePtr_t<ServerConfiguration_t> configuration = NewConfiguration();
  IntrusivePtr_t<RecordingSessionListener_t> listed = Make<RecordingSessionListener_t>();
  IntrusivePtr_t<RecordingSessionListener_t> other = Make<RecordingSessionListener_t>();
  ASSERT_EQ(configuration->AddSessionListener(listed), Good);
  EXPECT_EQ(configuration->RemoveSessionListener(other.get()), BadNotFound);
  // Null matches nothing, since an empty listener is refused on the way in.
  EXPECT_EQ(configuration->RemoveSessionListener(nullptr), BadNotFound);
  configuration->NotifySessionCreated(SessionId());
  EXPECT_EQ(listed->calls.size(), 1u);
}

TEST(SessionListeners, AnEmptyListenerNeverEntersTheList)
{
  travo_test::TraceRecorder_t recorder;
  IntrusivePtr_t<ServerConfiguration_t> configuration = NewConfiguration();
  EXPECT_EQ(configuration->AddSessionListener(IntrusivePtr_t<ISessionListener_t>()), BadInvalidArgument);
  EXPECT_EQ(recorder.CountReports(BadInvalidArgument), 1u);
  configuration->NotifySessionCreated(SessionId());  // would call through an empty holder
}

// Listeners run under the configuration's lock, which is re-entrant: a listener that
// reads a setting or even changes the listener list on the same thread must not hang
// or break the walk.
TEST(SessionListeners, AListenerMayComeBackIntoTheConfiguration)
{
  IntrusivePtr_t<ServerConfiguration_t> configuration = NewConfiguration();
  IntrusivePtr_t<RecordingSessionListener_t> reader = Make<RecordingSessionListener_t>();
  IntrusivePtr_t<RecordingSessionListener_t> remover = Make<RecordingSessionListener_t>();
  IntrusivePtr_t<RecordingSessionListener_t> last = Make<RecordingSessionListener_t>();
  uint32_t seenSessions = 0;
  reader->onCall = [&]() { seenSessions = configuration->GetMaxSessions(); };
  // Changes the list in the middle of the walk over it. The test's own holder keeps this listener
  // alive when the list drops its reference during the call.
  remover->onCall = [&]() { configuration->RemoveSessionListener(remover.get()); };
  ASSERT_EQ(configuration->AddSessionListener(reader), Good);
  ASSERT_EQ(configuration->AddSessionListener(remover), Good);
  ASSERT_EQ(configuration->AddSessionListener(last), Good);
  configuration->NotifySessionCreated(SessionId());
  EXPECT_EQ(seenSessions, 20u);
  EXPECT_EQ(remover->calls.size(), 1u);
  configuration->NotifySessionClosed(SessionId());
  EXPECT_EQ(remover->calls.size(), 1u);
  EXPECT_EQ(reader->calls.size(), 2u);
  // Lets the count be 1 or 2: whether the listener after a removed one is passed over in that walk
  // is left open, but it must not miss both events.
  EXPECT_GE(last->calls.size(), 1u);
}

TEST(SessionListeners, ReleaseRemovesEveryListener)
{
  IntrusivePtr_t<ServerConfiguration_t> configuration = NewConfiguration();
  int destroyed = 0;
  for (int i = 0; i < 3; ++i) {
    // The holder ends with each pass, leaving the list as sole owner, so the release itself must
    // destroy all three.
    IntrusivePtr_t<RecordingSessionListener_t> listener = Make<RecordingSessionListener_t>();
    listener->destroyed = &destroyed;
    ASSERT_EQ(configuration->AddSessionListener(listener), Good);
  }
  configuration->ReleaseAllReferences();
  EXPECT_EQ(destroyed, 3);
  // Walks a list that is now empty; a listener left behind would be a destroyed object.
  configuration->NotifySessionCreated(SessionId());
}

}  // namespace
}  // namespace config_test
