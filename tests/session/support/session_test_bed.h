#ifndef TRAVO_TESTS_SESSION_SUPPORT_SESSION_TEST_BED_H
#define TRAVO_TESTS_SESSION_SUPPORT_SESSION_TEST_BED_H

#include <cstdint>
#include <string>
#include <vector>

#include "core/i_session_listener.h"
#include "core/post_event.h"
#include "core/server_configuration.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/safe_ref_count.h"
#include "runtime/scoped_ptr.h"
#include "services/response_event.h"
#include "session/session.h"
#include "session/session_events.h"
#include "tests/core/support/fakes.h"
#include "tests/session/support/event_sink.h"
#include "tests/session/support/session_fakes.h"
#include "types/node_id_numeric.h"
#include "types/session_messages.h"

namespace travo_test {

template <typename T>
travo::IntrusivePtr_t<T> Make()
{
  return travo::IntrusivePtr_t<T>(new travo::SafeRefCount_t<T>());
}

std::string Text(const travo::String_t& text);
travo::IntrusivePtr_t<travo::String_t> MakeString(const char* text);

// Writes down what it is told of each session's life, as "created", "activated" and
// "closed".
class RecordingSessionListener_t : public travo::ISessionListener_t {
public:
  void SessionCreated(travo::IntrusivePtr_t<const travo::NodeId_t>) override { heard.push_back("created"); }
  void SessionActivated(travo::IntrusivePtr_t<const travo::NodeId_t>) override { heard.push_back("activated"); }
  void SessionClosed(travo::IntrusivePtr_t<const travo::NodeId_t>) override { heard.push_back("closed"); }
  std::vector<std::string> heard;
};

// A server configuration with a hand-driven pool and timers, sinks in place of the
// channels and the service directors, and a provider that admits anonymous users, as the
// session side meets them. Sessions made here are ended with the bed.
class SessionTestBed_t {
public:
  static constexpr uint32_t kChannelId = 5;
  static constexpr uint32_t kOtherChannelId = 6;
  static constexpr uint32_t kToken = 4242;

  SessionTestBed_t();
  ~SessionTestBed_t();

  // A session as the director makes it: bound to the channel, in New_t.
  travo::IntrusivePtr_t<travo::Session_t> NewSession(uint32_t token = kToken);
  // The same after CreateSession (in Created_t), and after ActivateSession (in Active_t).
  travo::IntrusivePtr_t<travo::Session_t> CreatedSession(uint32_t token = kToken);
  travo::IntrusivePtr_t<travo::Session_t> ActiveSession(uint32_t token = kToken);

  // A request as the channel decodes and stamps it.
  template <typename R>
  travo::IntrusivePtr_t<R> NewRequest(uint32_t requestId, uint32_t token = kToken, uint32_t channelId = kChannelId)
  {
    travo::IntrusivePtr_t<R> request = Make<R>();
    request->GetRequestId() = requestId;
    request->GetSecureChannelId() = channelId;
    request->GetSecurityPolicy() = 1;
    request->GetSecurityMode() = 1;
    request->GetRequestHeader().RequestHandle() = requestId + 1000;
    if (token != 0) {
      request->GetRequestHeader().AuthenticationToken() =
          travo::IntrusivePtr_t<travo::NodeId_t>(new travo::SafeRefCount_t<travo::NodeIdNumeric_t>());
      static_cast<travo::NodeIdNumeric_t&>(*request->GetRequestHeader().AuthenticationToken()).Initialise(0, token);
    }
    return request;
  }

  // Posts an event E carrying the request, answered to replyTo, and runs the pool.
  template <typename E>
  void Deliver(travo::IActiveObject_t* target, const travo::IntrusivePtr_t<typename E::Request_t>& request,
               travo::IActiveObject_t* replyTo)
  {
    travo::ScopedPtr_t<E> event(new E());
    event->ReplyTo() = travo::IntrusivePtr_t<travo::IActiveObject_t>(replyTo);
    event->Request() = request;
    travo::PostEvent(target, event);
    Run();
  }
  // Posts any event and runs the pool.
  template <typename E>
  void Send(travo::IActiveObject_t* target, travo::ScopedPtr_t<E>& event)
  {
    travo::PostEvent(target, event);
    Run();
  }

  travo::IntrusivePtr_t<travo::ActivateSessionRequest_t> AnonymousActivation(uint32_t requestId,
                                                                            const char* policyId = "1",
                                                                            uint32_t token = kToken,
                                                                            uint32_t channelId = kChannelId);
  travo::IntrusivePtr_t<travo::ActivateSessionRequest_t> UserNameActivation(uint32_t requestId, const char* policyId,
                                                                           const char* userName, const char* password,
                                                                           const char* algorithm);

  // A subscription of an activated session, made as its client asks for one; its id.
  uint32_t Subscribe(travo::Session_t& session, uint8_t priority = 0, uint32_t token = kToken);
  // The sink of the index-th subscription the factory made.
  EventSink_t& Subscription(size_t index) { return *factory->subscriptions[index]; }

  void Run() { pool->RunAll(); }

  // The ServiceResult of the last response the sink got, or 1 when it got none.
  static uint32_t LastResult(EventSink_t& sink);
  static travo::ResponseMessage_t* LastResponse(EventSink_t& sink);

  travo::IntrusivePtr_t<ManualPool_t> pool;
  travo::IntrusivePtr_t<FakeTimerProvider_t> timers;
  travo::IntrusivePtr_t<travo::ServerConfiguration_t> configuration;
  travo::IntrusivePtr_t<EventSink_t> channel;
  travo::IntrusivePtr_t<EventSink_t> otherChannel;
  travo::IntrusivePtr_t<EventSink_t> director;
  travo::IntrusivePtr_t<EventSink_t> attribute;
  travo::IntrusivePtr_t<EventSink_t> view;
  travo::IntrusivePtr_t<EventSink_t> method;
  travo::IntrusivePtr_t<EventSink_t> discovery;
  travo::IntrusivePtr_t<FakePermissionsProvider_t> provider;
  travo::IntrusivePtr_t<FakeSubscriptionFactory_t> factory;

private:
  std::vector<travo::IntrusivePtr_t<travo::Session_t>> sessions_;
};

}  // namespace travo_test

#endif
