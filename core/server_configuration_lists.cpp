#include "core/i_session_listener.h"
#include "core/server_configuration.h"
#include "runtime/assert.h"
#include "runtime/trace.h"
#include "types/byte_string.h"
#include "types/node_id.h"
#include "types/string.h"

namespace travo {

Status_t ServerConfiguration_t::AddIPAddressToWhiteList(const String_t& address)
{
  ByteString_t bytes;
  Status_t status = IPWhiteList_t::ParseAddress(address, bytes);
  if (status.IsBad()) return status;
  return AddIPAddressToWhiteList(bytes);
}

Status_t ServerConfiguration_t::AddIPAddressToWhiteList(const ByteString_t& address)
{
  ScopedLock_t guard(lock_);
  return whiteList_.Add(address);
}

Status_t ServerConfiguration_t::RemoveIPAddressFromWhiteList(const String_t& address)
{
  ByteString_t bytes;
  Status_t status = IPWhiteList_t::ParseAddress(address, bytes);
  if (status.IsBad()) return status;
  return RemoveIPAddressFromWhiteList(bytes);
}

Status_t ServerConfiguration_t::RemoveIPAddressFromWhiteList(const ByteString_t& address)
{
  ScopedLock_t guard(lock_);
  return whiteList_.Remove(address);
}

void ServerConfiguration_t::ClearIPWhiteList()
{
  ScopedLock_t guard(lock_);
  whiteList_.Clear();
}

bool ServerConfiguration_t::IsIPAddressWhiteListed(const String_t& address)
{
  ByteString_t bytes;
  if (IPWhiteList_t::ParseAddress(address, bytes).IsBad()) return false;
  return IsIPAddressWhiteListed(bytes);
}

bool ServerConfiguration_t::IsIPAddressWhiteListed(const ByteString_t& address)
{
  ScopedLock_t guard(lock_);
  return whiteList_.Contains(address);
}

bool ServerConfiguration_t::IsIPWhiteListEnabled()
{
  ScopedLock_t guard(lock_);
  return whiteList_.IsEnabled();
}

Status_t ServerConfiguration_t::AddSessionListener(IntrusivePtr_t<ISessionListener_t> listener)
{
  // An empty entry would be called like a listener.
  if (!listener.is_set()) return TRAVO_REPORT("travo::ServerConfiguration_t::AddSessionListener", BadInvalidArgument);
  ScopedLock_t guard(lock_);
  return sessionListeners_.AddToTail(listener);
}

Status_t ServerConfiguration_t::RemoveSessionListener(const ISessionListener_t* listener)
{
  IntrusivePtr_t<ISessionListener_t> removed;
  {
    ScopedLock_t guard(lock_);
    removed = sessionListeners_.Remove(listener);
  }
  if (!removed.is_set()) return TRAVO_REPORT("travo::ServerConfiguration_t::RemoveSessionListener", BadNotFound);
  return Good;
}

template <typename Call>
void ServerConfiguration_t::NotifySessionListeners(Call call)
{
  ScopedLock_t guard(lock_);
  // By index rather than by the list's cursor: a listener may reach the configuration
  // again (the lock is re-entrant), and a nested walk would move a shared cursor.
  for (uint32_t i = 0; i < sessionListeners_.Count(); ++i) {
    IntrusivePtr_t<ISessionListener_t> listener = sessionListeners_.GetAt(i);
    if (listener.is_set()) call(*listener);
  }
}

void ServerConfiguration_t::NotifySessionCreated(IntrusivePtr_t<const NodeId_t> sessionId)
{
  NotifySessionListeners([&sessionId](ISessionListener_t& listener) { listener.SessionCreated(sessionId); });
}

void ServerConfiguration_t::NotifySessionActivated(IntrusivePtr_t<const NodeId_t> sessionId)
{
  NotifySessionListeners([&sessionId](ISessionListener_t& listener) { listener.SessionActivated(sessionId); });
}

void ServerConfiguration_t::NotifySessionClosed(IntrusivePtr_t<const NodeId_t> sessionId)
{
  NotifySessionListeners([&sessionId](ISessionListener_t& listener) { listener.SessionClosed(sessionId); });
}

void ServerConfiguration_t::IncrementCount(uint32_t& count, const char* format)
{
  ScopedLock_t guard(lock_);
  ++count;
  if (format != nullptr) Trace(0, format, static_cast<int>(count));
}

void ServerConfiguration_t::DecrementCount(uint32_t& count, const char* format)
{
  ScopedLock_t guard(lock_);
  // Every count follows the actors' initialisations and closings one for one.
  TRAVO_ASSERT(count != 0);
  --count;
  if (format != nullptr) Trace(0, format, static_cast<int>(count));
}

void ServerConfiguration_t::IncrementTcpConnectionCount()
{
  IncrementCount(tcpConnectionCount_, "New connection. %d TCP Connections");
}
void ServerConfiguration_t::DecrementTcpConnectionCount() { DecrementCount(tcpConnectionCount_, "%d TCP Connections"); }
void ServerConfiguration_t::IncrementSecureChannelCount() { IncrementCount(secureChannelCount_, "New channel. %d Channels"); }
void ServerConfiguration_t::DecrementSecureChannelCount() { DecrementCount(secureChannelCount_, "%d Channels"); }
void ServerConfiguration_t::IncrementSessionCount() { IncrementCount(sessionCount_, "New Session. %d sessions"); }
void ServerConfiguration_t::DecrementSessionCount() { DecrementCount(sessionCount_, "%d sessions"); }
void ServerConfiguration_t::IncrementSubscriptionCount() { IncrementCount(subscriptionCount_, nullptr); }
void ServerConfiguration_t::DecrementSubscriptionCount() { DecrementCount(subscriptionCount_, nullptr); }
void ServerConfiguration_t::IncrementMonitoredItemCount() { IncrementCount(monitoredItemCount_, nullptr); }
void ServerConfiguration_t::DecrementMonitoredItemCount() { DecrementCount(monitoredItemCount_, nullptr); }

}  // namespace travo
