/*
 * Drives a session through creation, activation and re-activation, and checks both what it answers
 * and what it keeps. Each test delivers request events to a session from a test bed, then reads
 * the events recorded by the channels, the timers and the fake provider. A session goes from kNew
 * to kCreated to kActive; a refused activation leaves its state as it was, whereas another kind of
 * request before activation closes it. Many checks count recorded events, so the channel is often
 * cleared after the setup to leave only the answers under test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/security_policy.h"
#include "session/activation_deadline.h"
#include "session/session_activated_event.h"
#include "tests/session/support/session_test_bed.h"
#include "tests/support/trace_recorder.h"
#include "types/anonymous_identity_token.h"
#include "types/identity_tokens.h"
#include "types/service_fault.h"

using namespace travo;
using namespace travo_test;

namespace {

const char kRsa15[] = "http://www.w3.org/2001/04/xmlenc#rsa-1_5";
const char kRsaOaep[] = "http://www.w3.org/2001/04/xmlenc#rsa-oaep";

// The array gets its size first, because the loop assigns into existing slots by index.
IntrusivePtr_t<ArrayUA_t<String_t>> Locales(std::initializer_list<const char*> names)
{
  IntrusivePtr_t<ArrayUA_t<String_t>> locales = Make<ArrayUA_t<String_t>>();
  EXPECT_EQ(locales->Initialise(int32_t(names.size())), Good);
  uint32_t i = 0;
  for (const char* name : names) (*locales)[i++] = MakeString(name);
  return locales;
}

// A null list and an empty one both give an empty vector, so a test that must tell them apart has
// to check the pointer itself.
std::vector<std::string> Texts(const IntrusivePtr_t<ArrayUA_t<String_t>>& locales)
{
  std::vector<std::string> texts;
  if (!locales.is_set()) return texts;
  for (uint32_t i = 0; i < locales->Count(); ++i) texts.push_back(Text(*(*locales)[i]));
  return texts;
}

}  // namespace

TEST(CreateSessionTest, TheResponseCarriesTheSessionsIdentifiersAndItsEndpoints)
{
  SessionTestBed_t bed;
  IntrusivePtr_t<Session_t> session = bed.NewSession();
  // The second argument is the session's token, which is 0 here because the client has no session
  // yet.
  IntrusivePtr_t<CreateSessionRequest_t> request = bed.NewRequest<CreateSessionRequest_t>(11, 0);
  request->EndpointUrl().CopyFrom("opc.tcp://localhost:4840");
  request->RequestedSessionTimeout() = 90000.7;
  bed.Deliver<CreateSessionEvent_t>(session.get(), request, bed.channel.get());

  ASSERT_EQ(bed.channel->Count(), 1u);
  CreateSessionResponse_t* response = static_cast<CreateSessionResponse_t*>(SessionTestBed_t::LastResponse(*bed.channel));
  ASSERT_NE(response, nullptr);
  uint16_t ns = 0;
  ASSERT_EQ(response->TypeId(ns), CreateSessionResponse_t::kTypeId);
  EXPECT_EQ(response->GetRequestId(), 11u);
  // The handle differs from the request id, so a response that mixed up the two would fail here.
  EXPECT_EQ(response->GetResponseHeader().GetRequestHandle().Value(), 1011u);
  EXPECT_EQ(response->GetResponseHeader().GetServiceResult().Value().Value(), Good);
  EXPECT_TRUE(*response->GetSessionId() == *session->SessionId());
  EXPECT_TRUE(*response->SessionId() == *session->SessionId());
  EXPECT_TRUE(*response->AuthenticationToken() == *session->AuthenticationToken());
  // The requested 90000.7 lies within the permitted range and only loses its fraction.
  EXPECT_EQ(response->RevisedSessionTimeout().Value(), 90000.0);
  EXPECT_EQ(response->ServerEndpoints().Count(), 1u);
  EXPECT_EQ(response->ServerNonce().Length(), 32);
  EXPECT_TRUE(response->ServerCertificate().IsNull());
  EXPECT_EQ(response->MaxRequestMessageSize().Value(), 0u);

  EXPECT_EQ(session->CurrentStateId(), Session_t::kCreated);
  EXPECT_EQ(session->SecureChannelId(), SessionTestBed_t::kChannelId);
  // Until its first activation the session has only the activation deadline.
  ASSERT_EQ(bed.timers->Count(), 1u);
  EXPECT_FALSE(bed.timers->At(0).periodic);
  // The interval is the activation limit, not the 90000 just agreed as the session timeout.
  EXPECT_EQ(bed.timers->At(0).interval, kMaxActivationMilliseconds);
}

TEST(CreateSessionTest, TheRequestedTimeoutIsRevisedIntoTheConfiguredRange)
{
  struct Case_t {
    double requested;
    uint32_t revised;
  };
  // The range is 60000 to 120000, and the value is reduced to 32 bits before it is clamped. For
  // 1e12 the low 32 bits are 3567587328, which clamps to 120000. A value of 1e19 does not fit a
  // signed 64-bit integer, reads as 0 and is raised to 60000; NaN and infinity end the same way.
  const Case_t kCases[] = {
      {0, 60000},
      {59999, 60000},
      {60000, 60000},
      {90000.7, 90000},
      {120000, 120000},
      {120001, 120000},
      {3600000, 120000},
      {1e12, 120000},   // its low 32 bits still exceed the maximum
      {-1.0, 120000},   // reads as 0xFFFFFFFF
      {std::nan(""), 60000},
      {1e19, 60000},    // out of range reads as 0
      {-1e19, 60000},
      {std::numeric_limits<double>::infinity(), 60000},
  };
  SessionTestBed_t bed;
  IntrusivePtr_t<Session_t> session = bed.NewSession();
  // One session serves all the cases, so an earlier request must not influence a later result.
  for (const Case_t& c : kCases) {
    SCOPED_TRACE(c.requested);
    EXPECT_EQ(session->ReviseSessionTimeout(c.requested), c.revised);
  }
}

TEST(ActivateSessionTest, AnAnonymousClientIsAdmittedByTheProvider)
{
  SessionTestBed_t bed;
  IntrusivePtr_t<Session_t> session = bed.CreatedSession();
  // Drops the answer to the creation, so that the count of one below belongs to the activation
  // alone.
  bed.channel->Clear();
  bed.Deliver<ActivateSessionEvent_t>(session.get(), bed.AnonymousActivation(12), bed.channel.get());
  ASSERT_EQ(bed.channel->Count(), 1u);
  ResponseMessage_t* response = SessionTestBed_t::LastResponse(*bed.channel);
  uint16_t ns = 0;
  EXPECT_EQ(response->TypeId(ns), ActivateSessionResponse_t::kTypeId);
  EXPECT_EQ(response->GetRequestId(), 12u);
  EXPECT_EQ(response->GetResponseHeader().GetServiceResult().Value().Value(), Good);
  EXPECT_EQ(static_cast<ActivateSessionResponse_t*>(response)->ServerNonce().Length(), 32);
  EXPECT_EQ(session->CurrentStateId(), Session_t::kActive);
  EXPECT_EQ(bed.provider->anonymousCalls, 1);
  ASSERT_TRUE(session->UserPermissions().is_set());
  // The cast is unchecked and holds because the permissions come from the bed's fake provider.
  EXPECT_EQ(static_cast<FakePermissions_t&>(*session->UserPermissions()).user, "anonymous");
  // An activation without locales still gives the session its (empty) locale list.
  ASSERT_TRUE(session->LocaleIds().is_set());
  EXPECT_EQ(session->LocaleIds()->Count(), 0u);
}

TEST(ActivateSessionTest, EveryAnswerThatAdmitsTheClientCarriesFreshNonceBytes)
{
  SessionTestBed_t bed;
  std::vector<std::string> nonces;
  auto keep = [&nonces](const ByteString_t& nonce) {
    EXPECT_EQ(nonce.Length(), 32);
    // An empty nonce is left out rather than stored, and the count of six below then fails.
    if (nonce.Length() > 0) nonces.emplace_back(reinterpret_cast<const char*>(nonce.Data()), size_t(nonce.Length()));
  };
  // Two sessions with different tokens are used so that nonces are compared across sessions as
  // well as within one. Each session contributes three: one from its creation and two from its
  // activations.
  for (uint32_t token : {1u, 2u}) {
    IntrusivePtr_t<Session_t> session = bed.CreatedSession(token);
    keep(static_cast<CreateSessionResponse_t*>(SessionTestBed_t::LastResponse(*bed.channel))->ServerNonce());
    for (uint32_t requestId : {12u, 13u}) {  // the first activation, then a later one
      bed.Deliver<ActivateSessionEvent_t>(session.get(), bed.AnonymousActivation(requestId, "1", token),
                                          bed.channel.get());
      ASSERT_EQ(SessionTestBed_t::LastResult(*bed.channel), Good);
      keep(static_cast<ActivateSessionResponse_t*>(SessionTestBed_t::LastResponse(*bed.channel))->ServerNonce());
    }
  }
  ASSERT_EQ(nonces.size(), 6u);
  // std::unique compares only neighbours, so the sort is needed to bring equal nonces together
  // wherever they were issued.
  std::sort(nonces.begin(), nonces.end());
  EXPECT_EQ(std::unique(nonces.begin(), nonces.end()), nonces.end());
}

TEST(ActivateSessionTest, IdentityTokensAreCheckedAgainstTheChannelsUserTokenPolicies)
{
  struct Case_t {
    const char* what;
    uint32_t policy;        // of the channel
    uint32_t mode;          // of the channel
    int kind;               // 0 anonymous, 1 user name, 2 certificate, 3 none at all, 4 issued
    const char* policyId;
    const char* algorithm;  // of a user-name token
    bool allowRsa15Users;   // the endpoint also takes user names under Basic128Rsa15
    uint32_t expected;
  };
  // A policy id is a decimal number that must name exactly one bit the endpoint offers for that
  // kind of token. Here 1 is anonymous, 2 a user name in the clear and 4 a user name under
  // Basic128Rsa15. So "6", which is 2 and 4 together, is refused even when both are offered, and
  // "1a" is refused although it begins with a valid digit.
  const Case_t kCases[] = {
      {"anonymous", 1, 1, 0, "1", nullptr, false, Good},
      {"anonymous with a null policy id", 1, 1, 0, nullptr, nullptr, false, BadIdentityTokenInvalid},
      {"anonymous with a letter in its policy id", 1, 1, 0, "1a", nullptr, false, BadIdentityTokenInvalid},
      {"anonymous naming the user-name bit", 1, 1, 0, "4", nullptr, false, BadIdentityTokenInvalid},
      {"anonymous on a signing channel", 1, 2, 0, "1", nullptr, false, BadIdentityTokenInvalid},
      {"no identity token", 1, 1, 3, nullptr, nullptr, false, Good},  // asks to be anonymous
      {"no identity token on a signing channel", 1, 2, 3, nullptr, nullptr, false, BadIdentityTokenInvalid},
      {"a certificate token", 1, 1, 2, "64", nullptr, false, BadIdentityTokenInvalid},
      {"an issued token", 1, 1, 4, "1", nullptr, false, BadIdentityTokenInvalid},  // not read as none
      {"a user name in the clear", 1, 1, 1, "2", nullptr, false, Good},
      {"a user name in the clear with the wrong algorithm", 1, 1, 1, "2", kRsaOaep, false, BadIdentityTokenInvalid},
      {"a user name under a policy the endpoint lacks", 1, 1, 1, "4", kRsa15, false, BadIdentityTokenInvalid},
      {"an encrypted user name", 1, 1, 1, "4", kRsa15, true, BadNotImplemented},
      {"an encrypted user name with the wrong algorithm", 1, 1, 1, "4", kRsaOaep, true, BadIdentityTokenInvalid},
      {"a user name naming two policies at once", 1, 1, 1, "6", kRsa15, true, BadIdentityTokenInvalid},
  };
  for (const Case_t& c : kCases) {
    SCOPED_TRACE(c.what);
    SessionTestBed_t bed;
    // Each case has the clear user-name policy, which takes bit 2. Bit 4 exists only if the block
    // below adds it, which is why the same "4" is an unknown policy in one case and a known one in
    // others.
    bed.configuration->AddEndpointUserTokenPolicy(SecurityPolicyNone, security_mode::None,
                                                  user_token_type::UserName, SecurityPolicyNone);
    if (c.allowRsa15Users) {
      ASSERT_EQ(bed.configuration->AddEndpointUserTokenPolicy(SecurityPolicyNone, security_mode::None,
                                                              user_token_type::UserName, SecurityPolicyBasic128Rsa15),
                Good);
    }
    IntrusivePtr_t<Session_t> session = bed.CreatedSession();
    bed.channel->Clear();
    IntrusivePtr_t<ActivateSessionRequest_t> request;
    if (c.kind == 1) {
      request = bed.UserNameActivation(12, c.policyId, "operator", "secret", c.algorithm);
    } else {
      // The remaining kinds start from an anonymous activation. Kind 0 keeps its token, and the
      // others replace or remove the payload below.
      request = bed.AnonymousActivation(12, c.policyId);
      if (c.kind == 2) {
        IntrusivePtr_t<X509IdentityToken_t> certificate = Make<X509IdentityToken_t>();
        certificate->PolicyId().CopyFrom(c.policyId);
        request->UserIdentityToken().Payload() = certificate;
      } else if (c.kind == 3) {
        // With no payload the session treats the client as anonymous, so the provider's anonymous
        // check still has to run.
        request->UserIdentityToken().Payload().reset();
      } else if (c.kind == 4) {
        IntrusivePtr_t<IssuedIdentityToken_t> issued = Make<IssuedIdentityToken_t>();
        issued->PolicyId().CopyFrom(c.policyId);
        request->UserIdentityToken().Payload() = issued;
      }
    }
    // The session reads the channel's policy and mode from the request, so setting them here
    // imitates a channel of that kind without building one.
    request->GetSecurityPolicy() = c.policy;
    request->GetSecurityMode() = c.mode;
    bed.Deliver<ActivateSessionEvent_t>(session.get(), request, bed.channel.get());
    EXPECT_EQ(SessionTestBed_t::LastResult(*bed.channel), c.expected);
    if (c.expected == Good) {
      EXPECT_EQ(session->CurrentStateId(), Session_t::kActive);
      // Only a user name bypasses the anonymous check; the case without a token counts as one
      // anonymous call.
      EXPECT_EQ(bed.provider->anonymousCalls, c.kind == 1 ? 0 : 1);
    } else {
      // A refused activation changes nothing; the client may try again.
      EXPECT_EQ(session->CurrentStateId(), Session_t::kCreated);
      EXPECT_FALSE(session->UserPermissions().is_set());
      // The retry goes to the same session, which shows that the refusal neither closed it nor
      // left it half activated.
      bed.Deliver<ActivateSessionEvent_t>(session.get(), bed.AnonymousActivation(13), bed.channel.get());
      EXPECT_EQ(session->CurrentStateId(), Session_t::kActive);
    }
  }
}

TEST(ActivateSessionTest, TheProvidersRefusalIsTheClientsAnswer)
{
  SessionTestBed_t bed;
  IntrusivePtr_t<Session_t> session = bed.CreatedSession();
  // The provider's own status code must reach the client unchanged, not replaced by a general
  // identity error.
  bed.provider->answer = BadNotSupported;
  bed.Deliver<ActivateSessionEvent_t>(session.get(), bed.AnonymousActivation(12), bed.channel.get());
  EXPECT_EQ(SessionTestBed_t::LastResult(*bed.channel), BadNotSupported);
  EXPECT_EQ(session->CurrentStateId(), Session_t::kCreated);

  // A provider that admits without saying whose rights the user has admits nobody.
  bed.provider->answer = Good;
  // The status is Good but no permissions come with it. The session answers with an error of its
  // own and stays in kCreated, so an active session has permissions to check against.
  bed.provider->withoutPermissions = true;
  bed.Deliver<ActivateSessionEvent_t>(session.get(), bed.AnonymousActivation(13), bed.channel.get());
  EXPECT_EQ(SessionTestBed_t::LastResult(*bed.channel), BadUnexpectedError);
  EXPECT_EQ(session->CurrentStateId(), Session_t::kCreated);
}

TEST(ActivateSessionTest, APasswordReachesTheProviderAndIsWipedAfterTheCheck)
{
  SessionTestBed_t bed;
  bed.configuration->AddEndpointUserTokenPolicy(SecurityPolicyNone, security_mode::None, user_token_type::UserName,
                                                SecurityPolicyNone);
  IntrusivePtr_t<Session_t> session = bed.CreatedSession();
  // Recording starts before the activation, so that trace lines written during the password check
  // are among those searched at the end.
  TraceRecorder_t recorder;
  IntrusivePtr_t<ActivateSessionRequest_t> request = bed.UserNameActivation(12, "2", "operator", "s3cret!", "");
  bed.Deliver<ActivateSessionEvent_t>(session.get(), request, bed.channel.get());
  EXPECT_EQ(session->CurrentStateId(), Session_t::kActive);
  EXPECT_EQ(bed.provider->userNameCalls, 1);
  EXPECT_EQ(bed.provider->lastUserName, "operator");
  // The provider saw the full password, so the wipe has to come after its check and not before.
  EXPECT_EQ(bed.provider->lastPassword, "s3cret!");
  // The request still exists (the test holds it), but not the secret in it.
  const UsernameIdentityToken_t& token =
      static_cast<const UsernameIdentityToken_t&>(*request->UserIdentityToken().Payload());
  // The length stays at 7 and the bytes become zero: the secret is overwritten in place. Merely
  // emptying the string could leave the characters in memory.
  ASSERT_EQ(token.Password().Length(), 7);
  for (int32_t i = 0; i < 7; ++i) EXPECT_EQ(token.Password().Data()[i], 0u);
  for (const std::string& line : recorder.Lines()) EXPECT_EQ(line.find("s3cret!"), std::string::npos);
}

TEST(ActivateSessionTest, TheFirstActivationMustComeOnTheChannelThatCreatedTheSession)
{
  SessionTestBed_t bed;
  IntrusivePtr_t<Session_t> session = bed.CreatedSession();
  // The request names the other channel's id and the event carries that channel as well, so the
  // two agree with each other and differ only from the channel that created the session.
  bed.Deliver<ActivateSessionEvent_t>(
      session.get(), bed.AnonymousActivation(12, "1", SessionTestBed_t::kToken, SessionTestBed_t::kOtherChannelId),
      bed.otherChannel.get());
  EXPECT_EQ(SessionTestBed_t::LastResult(*bed.otherChannel), BadSecureChannelIdInvalid);
  // Refused, the asking channel is not told of the session and keeps carrying none.
  EXPECT_EQ(bed.otherChannel->CountOf<SessionActivatedEvent_t>(), 0u);
  EXPECT_EQ(session->CurrentStateId(), Session_t::kCreated);
  EXPECT_EQ(session->Channel().get(), bed.channel.get());
  // The channel is checked before the identity, so the provider is not asked at all.
  EXPECT_EQ(bed.provider->anonymousCalls, 0);
  // A refused attempt does not put the activation deadline off.
  EXPECT_EQ(bed.timers->At(0).restarts, 0);
  EXPECT_EQ(bed.timers->At(0).interval, kMaxActivationMilliseconds);
}

TEST(ActivateSessionTest, AReactivationMovesTheSessionToTheNewChannelWhenNeitherSideHasACertificate)
{
  SessionTestBed_t bed;
  IntrusivePtr_t<Session_t> session = bed.ActiveSession();
  bed.Deliver<ActivateSessionEvent_t>(
      session.get(), bed.AnonymousActivation(12, "1", SessionTestBed_t::kToken, SessionTestBed_t::kOtherChannelId),
      bed.otherChannel.get());
  // The new channel records the session before the answer reaches it; the old channel
  // only hears that it no longer holds the session, so that it stops counting as a
  // channel in use.
  ASSERT_EQ(bed.otherChannel->Count(), 2u);
  SessionActivatedEvent_t* arriving = bed.otherChannel->At<SessionActivatedEvent_t>(0);
  ASSERT_NE(arriving, nullptr);
  EXPECT_EQ(arriving->Session().get(), session.get());
  EXPECT_TRUE(*arriving->AuthenticationToken() == *session->AuthenticationToken());
  EXPECT_TRUE(*arriving->SessionId() == *session->SessionId());
  EXPECT_EQ(SessionTestBed_t::LastResult(*bed.otherChannel), Good);
  ASSERT_EQ(bed.channel->Count(), 1u);
  SessionClosedEvent_t* leaving = bed.channel->At<SessionClosedEvent_t>(0);
  ASSERT_NE(leaving, nullptr);
  EXPECT_EQ(leaving->Session().get(), session.get());
  ASSERT_TRUE(leaving->AuthenticationToken().is_set());
  EXPECT_EQ(bed.otherChannel->CountOf<SessionClosedEvent_t>(), 0u);
  EXPECT_EQ(session->Channel().get(), bed.otherChannel.get());
  EXPECT_EQ(session->SecureChannelId(), SessionTestBed_t::kOtherChannelId);

  // From now on the old channel is a stranger to the session.
  bed.Deliver<ReadEvent_t>(session.get(), bed.NewRequest<ReadRequest_t>(13), bed.channel.get());
  EXPECT_EQ(SessionTestBed_t::LastResult(*bed.channel), BadSecureChannelIdInvalid);
  EXPECT_EQ(bed.attribute->Count(), 0u);

  // Re-activating on the channel it is on tells no channel anything.
  bed.Deliver<ActivateSessionEvent_t>(
      session.get(), bed.AnonymousActivation(14, "1", SessionTestBed_t::kToken, SessionTestBed_t::kOtherChannelId),
      bed.otherChannel.get());
  EXPECT_EQ(SessionTestBed_t::LastResult(*bed.otherChannel), Good);
  // The counts run from the start of the test, so unchanged totals of 1, 0 and 1 mean that this
  // second re-activation sent no further notices.
  EXPECT_EQ(bed.otherChannel->CountOf<SessionActivatedEvent_t>(), 1u);
  EXPECT_EQ(bed.otherChannel->CountOf<SessionClosedEvent_t>(), 0u);
  EXPECT_EQ(bed.channel->CountOf<SessionClosedEvent_t>(), 1u);
}

TEST(ActivateSessionTest, AReactivationIsRefusedToTheChannelThatAskedAndChangesNothing)
{
  struct Case_t {
    const char* what;
    bool certificate;     // the new channel shows one; the session's had none
    const char* user;     // whom the provider says the client now is
    uint32_t expected;
  };
  // Each case changes one thing only. The first keeps the same user and adds a certificate, the
  // second keeps the certificate absent and changes the user, so each expected code has a single
  // cause.
  const Case_t kCases[] = {
      {"a certificate on one side only", true, "anonymous", BadSecurityChecksFailed},
      {"another user", false, "someone else", BadIdentityChangeNotSupported},
  };
  for (const Case_t& c : kCases) {
    SCOPED_TRACE(c.what);
    SessionTestBed_t bed;
    IntrusivePtr_t<Session_t> session = bed.ActiveSession();
    // Holding a reference keeps the old object alive, so the later pointer comparison cannot be
    // misled by a new object placed at the same address.
    IntrusivePtr_t<IUserPermissions_t> permissions = session->UserPermissions();
    IntrusivePtr_t<ActivateSessionRequest_t> request =
        bed.AnonymousActivation(12, "1", SessionTestBed_t::kToken, SessionTestBed_t::kOtherChannelId);
    if (c.certificate) {
      IntrusivePtr_t<ByteString_t> certificate = Make<ByteString_t>();
      const uint8_t bytes[] = {1, 2, 3};
      certificate->CopyFrom(bytes, 3);
      request->GetPeerCertificate() = certificate;
    }
    // The session starts with no locales. If a refused activation were applied in part, "fr" would
    // show up in the locale count below.
    request->LocaleIds().CopyFrom(*Locales({"fr"}));
    bed.provider->user = c.user;
    bed.Deliver<ActivateSessionEvent_t>(session.get(), request, bed.otherChannel.get());
    EXPECT_EQ(SessionTestBed_t::LastResult(*bed.otherChannel), c.expected);
    EXPECT_EQ(bed.otherChannel->CountOf<SessionActivatedEvent_t>(), 0u);
    // The old channel gets neither a response nor a closing notice, since it still holds the
    // session.
    EXPECT_EQ(bed.channel->Count(), 0u);
    EXPECT_EQ(session->Channel().get(), bed.channel.get());
    EXPECT_EQ(session->SecureChannelId(), SessionTestBed_t::kChannelId);
    EXPECT_EQ(session->UserPermissions().get(), permissions.get());
    EXPECT_EQ(session->LocaleIds()->Count(), 0u);
    EXPECT_EQ(session->CurrentStateId(), Session_t::kActive);
  }
}

TEST(ActivateSessionTest, LocalesAreReplacedByANonEmptyListAndKeptOtherwise)
{
  SessionTestBed_t bed;
  IntrusivePtr_t<Session_t> session = bed.CreatedSession();
  IntrusivePtr_t<ActivateSessionRequest_t> first = bed.AnonymousActivation(12);
  first->LocaleIds().CopyFrom(*Locales({"en", "de"}));
  bed.Deliver<ActivateSessionEvent_t>(session.get(), first, bed.channel.get());
  EXPECT_EQ(Texts(session->LocaleIds()), (std::vector<std::string>{"en", "de"}));

  // This activation carries no locales, which means no change rather than a request to clear the
  // list.
  bed.Deliver<ActivateSessionEvent_t>(session.get(), bed.AnonymousActivation(13), bed.channel.get());
  EXPECT_EQ(Texts(session->LocaleIds()), (std::vector<std::string>{"en", "de"}));

  IntrusivePtr_t<ActivateSessionRequest_t> third = bed.AnonymousActivation(14);
  third->LocaleIds().CopyFrom(*Locales({"fr"}));
  bed.Deliver<ActivateSessionEvent_t>(session.get(), third, bed.channel.get());
  EXPECT_EQ(Texts(session->LocaleIds()), (std::vector<std::string>{"fr"}));
  // A later change of the request does not reach the session's copy.
  third->LocaleIds()[0]->CopyFrom("xx");
  EXPECT_EQ(Texts(session->LocaleIds()), (std::vector<std::string>{"fr"}));
}

TEST(NotActivatedSessionTest, EveryOtherRequestIsRefusedAndClosesTheSession)
{
  struct Case_t {
    const char* what;
    void (*deliver)(SessionTestBed_t&, Session_t&);
  };
  // The event and request types are template arguments, so each case needs code of its own. The
  // lambdas capture nothing and therefore convert to the plain function pointer in the struct.
  const Case_t kCases[] = {
      {"Read", [](SessionTestBed_t& b, Session_t& s) {
         b.Deliver<ReadEvent_t>(&s, b.NewRequest<ReadRequest_t>(20), b.channel.get());
       }},
      {"Publish", [](SessionTestBed_t& b, Session_t& s) {
         b.Deliver<PublishRequestEvent_t>(&s, b.NewRequest<PublishRequest_t>(20), b.channel.get());
       }},
      {"CloseSession", [](SessionTestBed_t& b, Session_t& s) {
         b.Deliver<CloseSessionRequestEvent_t>(&s, b.NewRequest<CloseSessionRequest_t>(20), b.channel.get());
       }},
      {"FindServers", [](SessionTestBed_t& b, Session_t& s) {
         b.Deliver<FindServersRequestEvent_t>(&s, b.NewRequest<FindServersRequest_t>(20), b.channel.get());
       }},
      {"CreateMonitoredItems", [](SessionTestBed_t& b, Session_t& s) {
         b.Deliver<CreateMonitoredItemsRequestEvent_t>(&s, b.NewRequest<CreateMonitoredItemsRequest_t>(20),
                                                       b.channel.get());
       }},
  };
  for (const Case_t& c : kCases) {
    SCOPED_TRACE(c.what);
    SessionTestBed_t bed;
    IntrusivePtr_t<Session_t> session = bed.CreatedSession();
    bed.channel->Clear();
    c.deliver(bed, *session);
    // More than one event is expected, because the closing notice follows the response. The fault
    // must be at index 0, so that the client is answered before the channel is told that the
    // session is gone.
    ASSERT_GE(bed.channel->Count(), 1u);
    ResponseEvent_t* fault = bed.channel->At<ResponseEvent_t>(0);
    ASSERT_NE(fault, nullptr);
    uint16_t ns = 0;
    // Every case, CloseSession included, gets the general fault and not the response type of its
    // own service.
    EXPECT_EQ(fault->GetResponse()->TypeId(ns), ServiceFault_t::kTypeId);
    EXPECT_EQ(fault->GetResponse()->GetResponseHeader().GetServiceResult().Value().Value(), BadSessionNotActivated);
    EXPECT_EQ(fault->GetResponse()->GetRequestId(), 20u);
    EXPECT_EQ(session->CurrentStateId(), Session_t::kClosed);
    EXPECT_EQ(bed.channel->CountOf<SessionClosedEvent_t>(), 1u);
    // The channel and the director are each told exactly once; a second notice would report the
    // same session closed twice.
    EXPECT_EQ(bed.director->CountOf<SessionClosedEvent_t>(), 1u);
    // Such a request does not keep the session alive.
    EXPECT_EQ(bed.timers->At(0).restarts, 0);
    // Neither service saw the request: it was refused before being passed on.
    EXPECT_EQ(bed.attribute->Count() + bed.discovery->Count(), 0u);
  }
}

TEST(NotActivatedSessionTest, AnotherChannelsRequestCannotCloseIt)
{
  SessionTestBed_t bed;
  IntrusivePtr_t<Session_t> session = bed.CreatedSession();
  bed.channel->Clear();
  // The channel check comes before the activation check. In the opposite order this Read would be
  // answered with BadSessionNotActivated and would close a session that belongs to another
  // channel.
  bed.Deliver<ReadEvent_t>(session.get(),
                           bed.NewRequest<ReadRequest_t>(20, SessionTestBed_t::kToken, SessionTestBed_t::kOtherChannelId),
                           bed.otherChannel.get());
  EXPECT_EQ(SessionTestBed_t::LastResult(*bed.otherChannel), BadSecureChannelIdInvalid);
  EXPECT_EQ(bed.channel->Count(), 0u);
  EXPECT_EQ(session->CurrentStateId(), Session_t::kCreated);
}

TEST(NotActivatedSessionTest, ASecondCreateSessionAndAnEarlyActivateSessionAreIgnored)
{
  SessionTestBed_t bed;
  // The session has not handled a CreateSession yet, so it is still in kNew when the activation
  // arrives.
  IntrusivePtr_t<Session_t> fresh = bed.NewSession(1);
  bed.Deliver<ActivateSessionEvent_t>(fresh.get(), bed.AnonymousActivation(12, "1", 1), bed.channel.get());
  // Ignored means that no response is sent at all, unlike the refusals above, which answer the
  // client with an error.
  EXPECT_EQ(bed.channel->Count(), 0u);
  EXPECT_EQ(fresh->CurrentStateId(), Session_t::kNew);

  IntrusivePtr_t<Session_t> created = bed.CreatedSession(2);
  bed.channel->Clear();
  // The session already has its identifiers and its deadline, so a repeated creation gets no
  // answer and leaves the state at kCreated.
  bed.Deliver<CreateSessionEvent_t>(created.get(), bed.NewRequest<CreateSessionRequest_t>(13, 0), bed.channel.get());
  EXPECT_EQ(bed.channel->Count(), 0u);
  EXPECT_EQ(created->CurrentStateId(), Session_t::kCreated);
}
