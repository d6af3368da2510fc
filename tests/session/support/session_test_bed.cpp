/*
 * Builds the surroundings a session needs in a test and takes them down again. The constructor
 * wires one configuration to the pool, the timers, the sinks and the provider. Sessions are then
 * made in stages: CreatedSession builds on NewSession and ActiveSession on CreatedSession, both by
 * posting a request as an event and running the pool before they go on. Answers are read back from
 * the sink named as reply target, through LastResponse and LastResult. The bed keeps a pointer to
 * each session, so that the destructor can end them before it clears what they work with.
 */
#include "tests/session/support/session_test_bed.h"

#include "core/security_policy.h"
#include "types/anonymous_identity_token.h"
#include "types/identity_tokens.h"
#include "types/node_id_guid.h"
#include "types/server_status_structures.h"
#include "types/subscription_messages.h"

namespace travo_test {

// Copies by length and not up to a null byte, so a null inside the text survives. The check also
// covers a negative length, which would turn into a huge size_t.
std::string Text(const travo::String_t& text)
{
  if (text.Length() <= 0) return std::string();
  return std::string(reinterpret_cast<const char*>(text.Payload().Data()), size_t(text.Length()));
}

travo::IntrusivePtr_t<travo::String_t> MakeString(const char* text)
{
  travo::IntrusivePtr_t<travo::String_t> made = Make<travo::String_t>();
  made->CopyFrom(text);
  return made;
}

SessionTestBed_t::SessionTestBed_t()
  : pool(Make<ManualPool_t>()),
    timers(Make<FakeTimerProvider_t>()),
    configuration(Make<travo::ServerConfiguration_t>()),
    channel(Make<EventSink_t>()),
    otherChannel(Make<EventSink_t>()),
    director(Make<EventSink_t>()),
    attribute(Make<EventSink_t>()),
    view(Make<EventSink_t>()),
    method(Make<EventSink_t>()),
    discovery(Make<EventSink_t>()),
    provider(Make<FakePermissionsProvider_t>()),
    factory(Make<FakeSubscriptionFactory_t>())
{
  configuration->Initialise();
  configuration->SetThreadPool(pool);
  configuration->SetTimerProvider(timers);
  configuration->SetSessionDirector(director);
  configuration->SetAttributeServiceDirector(attribute);
  configuration->SetViewServiceDirector(view);
  configuration->SetMethodServiceDirector(method);
  configuration->SetDiscoveryServiceDirector(discovery);
  configuration->SetUserPermissionsProvider(provider);
  configuration->SetApplicationUri(MakeString("urn:test:server"));
  travo::IntrusivePtr_t<travo::BuildInfo_t> buildInfo = Make<travo::BuildInfo_t>();
  buildInfo->ProductUri().CopyFrom("urn:test:product");
  buildInfo->ProductName().CopyFrom("Test Server");
  configuration->SetBuildInfo(buildInfo);
  // The only token policy the bed registers, for anonymous users; UserNameActivation builds its
  // request without adding one of its own.
  configuration->AddEndpointUserTokenPolicy(travo::SecurityPolicyNone, travo::security_mode::None,
                                            travo::user_token_type::Anonymous, travo::SecurityPolicyNone);
}

SessionTestBed_t::~SessionTestBed_t()
{
  // Sessions end first, while the pool, timers and configuration they were initialised with are
  // still whole. A test may still hold a pointer to one, but it is then a terminated session.
  for (travo::IntrusivePtr_t<travo::Session_t>& session : sessions_) session->Terminate();
  sessions_.clear();
  factory->Clear();
  for (EventSink_t* sink : {channel.get(), otherChannel.get(), director.get(), attribute.get(), view.get(),
                            method.get(), discovery.get()}) {
    // Events kept in a sink hold counted pointers, to their reply target among others. Such
    // pointers can form a cycle, which reference counting alone would never free.
    sink->Clear();
  }
  pool->Terminate();
  timers->Clear();
  configuration->ReleaseAllReferences();
}

travo::IntrusivePtr_t<travo::Session_t> SessionTestBed_t::NewSession(uint32_t token)
{
  travo::IntrusivePtr_t<travo::Session_t> session = Make<travo::Session_t>();
  travo::IntrusivePtr_t<travo::NodeIdGuid_t> sessionId = Make<travo::NodeIdGuid_t>();
  sessionId->NamespaceIndex() = uint16_t(1);
  sessionId->Identifier().Generate();
  travo::IntrusivePtr_t<travo::NodeIdNumeric_t> authenticationToken = Make<travo::NodeIdNumeric_t>();
  // Built with the same arguments as the token in NewRequest, so equal numbers give equal ids. Two
  // sessions in one test need different tokens to be told apart.
  authenticationToken->Initialise(0, token);
  session->SetSubscriptionFactory(factory);
  session->Initialise(configuration, channel, travo::IntrusivePtr_t<const travo::NodeId_t>(sessionId),
                      travo::IntrusivePtr_t<const travo::NodeId_t>(authenticationToken));
  sessions_.push_back(session);
  return session;
}

travo::IntrusivePtr_t<travo::Session_t> SessionTestBed_t::CreatedSession(uint32_t token)
{
  travo::IntrusivePtr_t<travo::Session_t> session = NewSession(token);
  // Token 0 makes NewRequest leave the authentication token out, as a client has none before
  // CreateSession is answered.
  travo::IntrusivePtr_t<travo::CreateSessionRequest_t> request = NewRequest<travo::CreateSessionRequest_t>(1, 0);
  request->EndpointUrl().CopyFrom("opc.tcp://localhost:4840");
  Deliver<travo::CreateSessionEvent_t>(session.get(), request, channel.get());
  return session;
}

travo::IntrusivePtr_t<travo::Session_t> SessionTestBed_t::ActiveSession(uint32_t token)
{
  travo::IntrusivePtr_t<travo::Session_t> session = CreatedSession(token);
  Deliver<travo::ActivateSessionEvent_t>(session.get(), AnonymousActivation(2, "1", token), channel.get());
  // Drops the answers to both CreateSession and ActivateSession, so that a test finds only what it
  // causes itself. CreatedSession leaves its answer in the sink to be read.
  channel->Clear();
  return session;
}

travo::IntrusivePtr_t<travo::ActivateSessionRequest_t> SessionTestBed_t::AnonymousActivation(uint32_t requestId,
                                                                                           const char* policyId,
                                                                                           uint32_t token,
                                                                                           uint32_t channelId)
{
  travo::IntrusivePtr_t<travo::ActivateSessionRequest_t> request =
      NewRequest<travo::ActivateSessionRequest_t>(requestId, token, channelId);
  travo::IntrusivePtr_t<travo::AnonymousIdentityToken_t> identity = Make<travo::AnonymousIdentityToken_t>();
  // Null leaves the policy id as a newly made token has it.
  if (policyId != nullptr) identity->PolicyId().CopyFrom(policyId);
  request->UserIdentityToken().Payload() = identity;
  return request;
}

travo::IntrusivePtr_t<travo::ActivateSessionRequest_t> SessionTestBed_t::UserNameActivation(
    uint32_t requestId, const char* policyId, const char* userName, const char* password, const char* algorithm)
{
  travo::IntrusivePtr_t<travo::ActivateSessionRequest_t> request =
      NewRequest<travo::ActivateSessionRequest_t>(requestId);
  travo::IntrusivePtr_t<travo::UsernameIdentityToken_t> identity = Make<travo::UsernameIdentityToken_t>();
  identity->PolicyId().CopyFrom(policyId);
  identity->UserName().CopyFrom(userName);
  // The bytes go in as given, even when an algorithm is named. The password must not be null,
  // since a std::string is built from it to find the length.
  identity->Password().CopyFrom(reinterpret_cast<const uint8_t*>(password), int32_t(std::string(password).size()));
  if (algorithm != nullptr) identity->EncryptionAlgorithm().CopyFrom(algorithm);
  request->UserIdentityToken().Payload() = identity;
  return request;
}

uint32_t SessionTestBed_t::Subscribe(travo::Session_t& session, uint8_t priority, uint32_t token)
{
  travo::IntrusivePtr_t<travo::CreateSubscriptionRequest_t> request =
      NewRequest<travo::CreateSubscriptionRequest_t>(77, token);
  request->Priority() = priority;
  request->RequestedPublishingInterval() = 100.0;
  Deliver<travo::CreateSubscriptionRequestEvent_t>(&session, request, channel.get());
  // The cast is unchecked and takes the last response to be that of CreateSubscription, so the
  // session must be active and the token its own. Without a response the id is 0.
  travo::CreateSubscriptionResponse_t* response =
      static_cast<travo::CreateSubscriptionResponse_t*>(LastResponse(*channel));
  uint32_t id = response == nullptr ? 0 : response->SubscriptionId().Value();
  // Empties the whole sink, so earlier answers have to be read before subscribing.
  channel->Clear();
  return id;
}

// The pointer is borrowed from the event in the sink: use it before the sink is cleared.
travo::ResponseMessage_t* SessionTestBed_t::LastResponse(EventSink_t& sink)
{
  travo::ResponseEvent_t* event = sink.Last<travo::ResponseEvent_t>();
  if (event == nullptr) return nullptr;
  return event->GetResponse().get();
}

uint32_t SessionTestBed_t::LastResult(EventSink_t& sink)
{
  travo::ResponseMessage_t* response = LastResponse(sink);
  // Good is 0, so a test that expects success fails when no answer came.
  if (response == nullptr) return 1;
  return response->GetResponseHeader().GetServiceResult().Value().Value();
}

}  // namespace travo_test
