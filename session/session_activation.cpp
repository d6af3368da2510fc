#include <cmath>
#include <new>

#include "core/server_configuration.h"
#include "platform/random.h"
#include "runtime/safe_ref_count.h"
#include "runtime/trace.h"
#include "services/response_event.h"
#include "session/activation_deadline.h"
#include "session/activate_session_event.h"
#include "session/create_session_event.h"
#include "session/session_activated_event.h"
#include "session/session_closed_event.h"
#include "session/session.h"
#include "session/session_routing.h"
#include "session/session_states.h"
#include "types/session_messages.h"

namespace travo {

namespace {

// Every CreateSession and every accepted ActivateSession hands the client fresh bytes.
// Under security policy None nothing is signed with them, but clients refuse a server
// nonce shorter than this.
constexpr uint32_t kServerNonceLength = 32;

Status_t NewServerNonce(ByteString_t& nonce)
{
  uint8_t bytes[kServerNonceLength];
  if (!PlatformSecureRandom(bytes, kServerNonceLength)) {
    return TRAVO_REPORT("travo::Session_t::NewServerNonce", BadUnexpectedError);
  }
  return nonce.CopyFrom(bytes, int32_t(kServerNonceLength));
}

}  // namespace

uint32_t Session_t::ReviseSessionTimeout(double requested)
{
  // Cut toward zero to a signed 64-bit number, a value out of that range (NaN among
  // them) counting as its most negative one, then read its low 32 bits unsigned.
  const double kLimit = 9223372036854775808.0;  // 2^63
  int64_t whole = INT64_MIN;
  if (!std::isnan(requested) && requested < kLimit && requested >= -kLimit) whole = static_cast<int64_t>(requested);
  uint32_t value = static_cast<uint32_t>(static_cast<uint64_t>(whole));
  uint32_t minimum = configuration_->GetMinSessionTimeout();
  uint32_t maximum = configuration_->GetMaxSessionTimeout();
  if (value < minimum) return minimum;
  if (value > maximum) return maximum;
  return value;
}

Status_t Session_t::HandleCreateSession(CreateSessionEvent_t& event)
{
  if (!timer_.is_set()) return TRAVO_REPORT("travo::Session_t::HandleCreateSession", BadUnexpectedError);
  timer_->Restart();
  if (!event.ReplyTo().is_set()) return TRAVO_REPORT("travo::Session_t::HandleCreateSession", BadUnexpectedError);
  Status_t status = CreateSession(event);
  if (status.IsGood()) return status;
  Status_t result = status;
  if (!status.IsOutOfMemory() && event.Request().is_set()) {
    result = SendResponse(status, event.ReplyTo().get(), *event.Request());
  }
  // Without a running time-out nothing would ever close a session whose creation
  // failed, and it would hold a place among the sessions for good.
  if (!timerStarted_) StateMachine_t::ToClosed_t(&machine_).Execute();
  return status.IsOutOfMemory() ? status : result;
}

Status_t Session_t::CreateSession(CreateSessionEvent_t& event)
{
  channel_ = event.ReplyTo();
  if (!event.Request().is_set()) return TRAVO_REPORT("travo::Session_t::CreateSession", BadUnexpectedError);
  const CreateSessionRequest_t& request = *event.Request();

  IntrusivePtr_t<CreateSessionResponse_t> response;
  ScopedPtr_t<ResponseEvent_t> responseEvent;
  Status_t status = BuildResponse(request, response, responseEvent);
  if (status.IsBad()) return status;

  uint32_t timeout = ReviseSessionTimeout(request.RequestedSessionTimeout().Value());
  IntrusivePtr_t<ITimerProvider_t> provider = TimerProvider();
  if (!timer_.is_set() || !provider.is_set()) {
    return TRAVO_REPORT("travo::Session_t::CreateSession", BadUnexpectedError);
  }
  if (timerStarted_) {
    timer_->Restart();
  } else {
    timerStarted_ = true;
    // The session time-out begins with the first activation; until then the session
    // has the shorter time its client needs to activate it.
    status = timer_->Start(provider.get(), false, ActivationDeadline(timeout), this);
    if (status.IsBad()) return status;
  }
  revisedSessionTimeout_ = timeout;
  secureChannelId_ = request.GetSecureChannelId();
  clientCertificate_ = request.GetPeerCertificate();

  response->SessionId() = sessionId_;
  response->AuthenticationToken() = authenticationToken_;
  response->RevisedSessionTimeout() = double(timeout);
  status = configuration_->GetEndpointDescriptions(request.EndpointUrl(), false, response->ServerEndpoints());
  if (status.IsBad()) return status;
  status = NewServerNonce(response->ServerNonce());
  if (status.IsBad()) return status;

  if (!channel_.is_set()) return TRAVO_REPORT("travo::Session_t::CreateSession", BadUnexpectedError);
  // The session is created before the client hears of it: an answer must not announce
  // a session that then ignores its activation.
  status = StateMachine_t::ToCreated_t(&machine_).Execute();
  if (status.IsBad()) return status;
  SendEvent(channel_.get(), responseEvent);
  return Status_t();
}

Status_t Session_t::HandleFirstActivation(ActivateSessionEvent_t& event)
{
  if (!event.ReplyTo().is_set() || !event.Request().is_set() || !timer_.is_set()) {
    return TRAVO_REPORT("travo::Session_t::HandleFirstActivation", BadUnexpectedError);
  }
  // The activation deadline runs on whatever this attempt comes to.
  Status_t status = ActivateSession(event, event.ReplyTo().get(), true);
  if (status.IsGood() || status.IsOutOfMemory()) return status;
  return SendResponse(status, event.ReplyTo().get(), *event.Request());
}

Status_t Session_t::HandleReactivation(ActivateSessionEvent_t& event)
{
  if (!event.Request().is_set()) return TRAVO_REPORT("travo::Session_t::HandleReactivation", BadUnexpectedError);
  Trace(0, "Session (ID %s) received ActivateSessionRequest (StackRequest ID: %lu)", SessionIdText(),
        static_cast<unsigned long>(event.Request()->GetRequestId()));
  if (!timer_.is_set()) return TRAVO_REPORT("travo::Session_t::HandleReactivation", BadUnexpectedError);
  timer_->Restart();
  if (!event.ReplyTo().is_set()) return TRAVO_REPORT("travo::Session_t::HandleReactivation", BadUnexpectedError);
  Status_t status = ActivateSession(event, event.ReplyTo().get(), false);
  if (status.IsGood() || status.IsOutOfMemory()) return status;
  // The refusal goes to the channel that asked, which may not be the session's.
  return SendResponse(status, event.ReplyTo().get(), *event.Request());
}

namespace {

bool HasBytes(const IntrusivePtr_t<const ByteString_t>& bytes) { return bytes.is_set() && !bytes->IsNull(); }

// Whether a channel may take the session over: under security policy None neither side
// has a certificate; otherwise both must show the same one.
bool SameCertificate(const IntrusivePtr_t<const ByteString_t>& a, const IntrusivePtr_t<const ByteString_t>& b)
{
  if (!HasBytes(a) && !HasBytes(b)) return true;
  if (!HasBytes(a) || !HasBytes(b)) return false;
  return *a == *b;
}

}  // namespace

template <typename E>
bool Session_t::MakeNotice(ScopedPtr_t<E>& notice)
{
  notice.reset(new (std::nothrow) E());
  if (!notice.is_set()) return false;
  notice->Session() = IntrusivePtr_t<IActiveObject_t>(this);
  notice->AuthenticationToken() = authenticationToken_;
  notice->SessionId() = sessionId_;
  return true;
}

Status_t Session_t::ActivateSession(ActivateSessionEvent_t& event, IActiveObject_t* channel, bool firstActivation)
{
  if (!event.Request().is_set()) return TRAVO_REPORT("travo::Session_t::ActivateSession", BadUnexpectedError);
  ActivateSessionRequest_t& request = *event.Request();

  IntrusivePtr_t<ActivateSessionResponse_t> response;
  ScopedPtr_t<ResponseEvent_t> responseEvent;
  Status_t status = BuildResponse(request, response, responseEvent);
  if (status.IsBad()) return status;

  bool otherChannel = request.GetSecureChannelId() != secureChannelId_;
  if (firstActivation && otherChannel) return Status_t(BadSecureChannelIdInvalid);
  if (!firstActivation && otherChannel && !SameCertificate(request.GetPeerCertificate(), clientCertificate_)) {
    return Status_t(BadSecurityChecksFailed);
  }

  IntrusivePtr_t<IUserPermissions_t> permissions;
  status = ProcessIdentityToken(request.UserIdentityToken(), request.GetSecurityPolicy(), request.GetSecurityMode(),
                                permissions);
  // The request and its identity token live on in the event for a while: no secret is
  // left in them once the check is done.
  WipeUserPassword(request.UserIdentityToken());
  if (status.IsBad()) return status;

  if (!firstActivation) {
    TRAVO_ASSERT(userPermissions_.is_set() && permissions.is_set());
    if (*userPermissions_ != *permissions) return Status_t(BadIdentityChangeNotSupported);
    permissions = userPermissions_;
  }

  IntrusivePtr_t<ArrayUA_t<String_t>> localeIds = localeIds_;
  if (request.LocaleIds().Count() > 0) {
    localeIds = new (std::nothrow) SafeRefCount_t<ArrayUA_t<String_t>>();
    if (!localeIds.is_set()) return TRAVO_REPORT("travo::Session_t::ActivateSession", BadOutOfMemory);
    status = localeIds->CopyFrom(request.LocaleIds());
    if (status.IsBad()) return status;
  } else if (!localeIds.is_set()) {
    localeIds = new (std::nothrow) SafeRefCount_t<ArrayUA_t<String_t>>();
    if (!localeIds.is_set()) return TRAVO_REPORT("travo::Session_t::ActivateSession", BadOutOfMemory);
  }

  // The channel the session leaves forgets it, so that it no longer counts as in use
  // and can make room for new channels once its connection is gone. The channel it comes
  // to records it only now that every check has passed: a refused attempt marks no
  // channel as carrying a session.
  IntrusivePtr_t<IActiveObject_t> previous = channel_;
  ScopedPtr_t<SessionClosedEvent_t> leaving;
  ScopedPtr_t<SessionActivatedEvent_t> arriving;
  if (previous.get() != channel) {
    if (!MakeNotice(arriving) || (previous.is_set() && !MakeNotice(leaving))) {
      return TRAVO_REPORT("travo::Session_t::ActivateSession", BadOutOfMemory);
    }
  }
  // The director displaces only sessions it has not heard activated.
  ScopedPtr_t<SessionActivatedEvent_t> toDirector;
  if (firstActivation && !MakeNotice(toDirector)) {
    return TRAVO_REPORT("travo::Session_t::ActivateSession", BadOutOfMemory);
  }
  status = NewServerNonce(response->ServerNonce());
  if (status.IsBad()) return status;

  // Every check is done: only now does anything of the session change.
  userPermissions_ = permissions;
  localeIds_ = localeIds;
  secureChannelId_ = request.GetSecureChannelId();
  channel_ = IntrusivePtr_t<IActiveObject_t>(channel);
  if (leaving.is_set()) SendEvent(previous.get(), leaving);
  // Before the answer, so that the channel knows the session when the client's next
  // request comes.
  if (arriving.is_set()) SendEvent(channel, arriving);
  // Activated before the client hears of it, as for CreateSession.
  if (firstActivation) {
    status = StateMachine_t::ToActive_t(&machine_).Execute();
    if (status.IsBad()) return status;
    // A deadline that fell due just before has already posted its time-out, which
    // closes the session: the client was too late.
    timer_->ModifyTimer(revisedSessionTimeout_);
    IntrusivePtr_t<IActiveObject_t> director = configuration_->GetSessionDirector();
    SendEvent(director.get(), toDirector);
  }
  SendEvent(channel, responseEvent);
  return Status_t();
}

}  // namespace travo
