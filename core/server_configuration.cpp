/*
 * Sets the configuration's starting values, stores and hands out its shared objects, and takes
 * them all apart at the end. Pointer settings are swapped and copied under the lock through
 * Replace and Load, while registry entries are written under it but read without it. Wherever a
 * release or the state listener's call could run foreign code, the object is first taken out under
 * the lock and dealt with once the lock is free. Initialise prepares that lock, so it has to
 * succeed before any call that takes it.
 */
#include "core/server_configuration.h"

#include "addressspace/i_address_space.h"
#include "core/i_active_object.h"
#include "core/i_monitored_item_listener.h"
#include "core/i_register_nodes_listener.h"
#include "core/i_server_state_listener.h"
#include "core/i_service_listener.h"
#include "core/i_session_listener.h"
#include "core/i_user_permissions_provider.h"
#include "core/server_state.h"
#include "platform/clock.h"
#include "platform/i_thread_pool.h"
#include "platform/i_timer_provider.h"
#include "platform/random.h"
#include "runtime/trace.h"
#include "types/array_ua.h"
#include "types/node_id.h"
#include "types/server_status_structures.h"
#include "types/string.h"

namespace travo {

namespace {
// Subscription ids only name subscriptions, so the runtime's generator is enough; 0 is
// never an id.
uint32_t SubscriptionIdSeed()
{
  uint32_t seed = 0;
  // A draw of 0 is repeated, eight draws at most, so a generator that keeps answering 0 cannot
  // hang the constructor; the sequence then starts at 1.
  for (int attempt = 0; attempt < 8 && seed == 0; ++attempt) seed = static_cast<uint32_t>(PlatformRandom());
  return seed == 0 ? 1 : seed;
}
}  // namespace

// Members are initialised in the order the class declares them, not in the order written here.
// timerResolution_ must therefore stay declared ahead of minPublishingInterval_ and
// minSupportedSampleRate_, which read it and so both start at 50. Pointers and registry entries
// are not named here and start empty.
ServerConfiguration_t::ServerConfiguration_t()
  : maxBrowseContinuationPoints_(10),
    maxQueryContinuationPoints_(0),
    maxHistoryContinuationPoints_(0),
    maxArrayLength_(256),
    maxStringLength_(4096),
    enforceOperationLimits_(false),
    maxNodesPerRead_(100),
    maxNodesPerHistoryReadData_(100),
    maxNodesPerHistoryReadEvents_(100),
    maxNodesPerWrite_(100),
    maxNodesPerHistoryUpdateData_(100),
    maxNodesPerHistoryUpdateEvents_(100),
    maxNodesPerMethodCall_(100),
    maxNodesPerBrowse_(100),
    maxNodesPerRegisterNodes_(100),
    maxNodesPerTranslateBrowsePathsToNodeIds_(100),
    maxNodesPerNodeManagement_(100),
    maxMonitoredItemsPerCall_(100),
    reservedTcpFlag_(true),
    reservedTcpPort_(4840),
    tcpPort_(4840),
    tcpHelloTimeout_(60000),
    maxMessageSize_(0x400000),
    maxBufferSize_(0x10000),
    maxChunkCount_(0),
    maxTcpConnections_(50),
    minSecureChannelLifetime_(3600000),
    maxSecureChannelLifetime_(86400000),
    maxSecureChannels_(40),
    timerResolution_(50),
    minSessionTimeout_(60000),
    maxSessionTimeout_(120000),
    maxSessions_(20),
    maxSubscriptionsPerSession_(10),
    minKeepAliveCount_(1),
    maxKeepAliveCount_(1000),
    maxLifetimeCount_(10000),
    maxQueuedPublishResponses_(10),
    maxPublishRequestsPerSession_(15),
    maxReferencesPerBrowseNode_(1000),
    maxMonitoredItems_(1000),
    maxMonitoredItemQueueSize_(1),
    percentDeadbandRestriction_{false, false, false, false, false, false},
    reservedMonitoringFlag_(false),
    tcpConnectionCount_(0),
    secureChannelCount_(0),
    sessionCount_(0),
    subscriptionCount_(0),
    monitoredItemCount_(0),
    // The two minimum intervals start at the timer's grain; they do not follow it later.
    minPublishingInterval_(timerResolution_.load()),
    minSupportedSampleRate_(timerResolution_.load()),
    reservedFlagA_(false),
    reservedFlagB_(false),
    serverState_(ServerState::Shutdown),
    nextSubscriptionId_(SubscriptionIdSeed())
{
}

// The body runs while every member still exists. lock_ is declared last and so destroyed first;
// listeners left to their list's own destructor would be let go only after the lock was gone.
ServerConfiguration_t::~ServerConfiguration_t() { sessionListeners_.DeleteAll(); }

// Refuses false as well as true: there is no stored flag, and GetDiagnosticsEnabled answers false
// whatever was asked for.
Status_t ServerConfiguration_t::SetDiagnosticsEnabled(bool)
{
  return TRAVO_REPORT("travo::ServerConfiguration_t::SetDiagnosticsEnabled", BadNotSupported);
}

// Taking value by value matters: Replace swaps the previous provider into it, and it is destroyed
// only after Replace has given up the lock. An empty value clears the setting. The other pointer
// setters work the same way.
void ServerConfiguration_t::SetUserPermissionsProvider(IntrusivePtr_t<IUserPermissionsProvider_t> value)
{
  Replace(userPermissionsProvider_, value);
}
// Load copies the pointer while it holds the lock, so the count is raised before another thread
// can swap the field and drop the object. The caller's copy then outlives any replacement.
IntrusivePtr_t<IUserPermissionsProvider_t> ServerConfiguration_t::GetUserPermissionsProvider()
{
  return Load(userPermissionsProvider_);
}
void ServerConfiguration_t::SetServerStateListener(IntrusivePtr_t<IServerStateListener_t> value)
{
  Replace(serverStateListener_, value);
}
IntrusivePtr_t<IServerStateListener_t> ServerConfiguration_t::GetServerStateListener()
{
  return Load(serverStateListener_);
}
void ServerConfiguration_t::SetReservedString(IntrusivePtr_t<const String_t> value) { Replace(reservedString_, value); }
IntrusivePtr_t<const String_t> ServerConfiguration_t::GetReservedString() { return Load(reservedString_); }
void ServerConfiguration_t::SetAddressSpace(IntrusivePtr_t<IAddressSpace_t> value) { Replace(addressSpace_, value); }
IntrusivePtr_t<IAddressSpace_t> ServerConfiguration_t::GetAddressSpace() { return Load(addressSpace_); }
// Only the pointer is guarded. The list is shared with whoever set it and whoever gets it, so
// changing its contents later is not covered by this lock.
void ServerConfiguration_t::SetSecondaryHostNames(IntrusivePtr_t<IntrusiveList_t<String_t>> value)
{
  Replace(secondaryHostNames_, value);
}
IntrusivePtr_t<IntrusiveList_t<String_t>> ServerConfiguration_t::GetSecondaryHostNames()
{
  return Load(secondaryHostNames_);
}
void ServerConfiguration_t::SetPrimaryHostNames(IntrusivePtr_t<IntrusiveList_t<String_t>> value)
{
  Replace(primaryHostNames_, value);
}
IntrusivePtr_t<IntrusiveList_t<String_t>> ServerConfiguration_t::GetPrimaryHostNames()
{
  return Load(primaryHostNames_);
}
// The text is const, so a change means swapping in a new object; a reader that already holds the
// old one goes on reading the old text.
void ServerConfiguration_t::SetApplicationUri(IntrusivePtr_t<const String_t> value) { Replace(applicationUri_, value); }
IntrusivePtr_t<const String_t> ServerConfiguration_t::GetApplicationUri() { return Load(applicationUri_); }
void ServerConfiguration_t::SetLocaleIdArray(IntrusivePtr_t<const ArrayUA_t<String_t>> value)
{
  Replace(localeIdArray_, value);
}
IntrusivePtr_t<const ArrayUA_t<String_t>> ServerConfiguration_t::GetLocaleIdArray() { return Load(localeIdArray_); }
void ServerConfiguration_t::SetBuildInfo(IntrusivePtr_t<const BuildInfo_t> value) { Replace(buildInfo_, value); }
IntrusivePtr_t<const BuildInfo_t> ServerConfiguration_t::GetBuildInfo() { return Load(buildInfo_); }

void ServerConfiguration_t::SetReservedListenerA(IntrusivePtr_t<IRefCount_t> value)
{
  Replace(reservedListenerA_, value);
}
IntrusivePtr_t<IRefCount_t> ServerConfiguration_t::GetReservedListenerA() { return Load(reservedListenerA_); }
void ServerConfiguration_t::SetReservedListenerB(IntrusivePtr_t<IRefCount_t> value)
{
  Replace(reservedListenerB_, value);
}
IntrusivePtr_t<IRefCount_t> ServerConfiguration_t::GetReservedListenerB() { return Load(reservedListenerB_); }
void ServerConfiguration_t::SetRegisterNodesListener(IntrusivePtr_t<IRegisterNodesListener_t> value)
{
  Replace(registerNodesListener_, value);
}
IntrusivePtr_t<IRegisterNodesListener_t> ServerConfiguration_t::GetRegisterNodesListener()
{
  return Load(registerNodesListener_);
}
// The read, write and call listeners have one type but separate fields. An object set for all
// three is counted three times, and replacing it in one role leaves it in the others.
void ServerConfiguration_t::SetReadListener(IntrusivePtr_t<IServiceListener_t> value) { Replace(readListener_, value); }
IntrusivePtr_t<IServiceListener_t> ServerConfiguration_t::GetReadListener() { return Load(readListener_); }
void ServerConfiguration_t::SetWriteListener(IntrusivePtr_t<IServiceListener_t> value)
{
  Replace(writeListener_, value);
}
IntrusivePtr_t<IServiceListener_t> ServerConfiguration_t::GetWriteListener() { return Load(writeListener_); }
void ServerConfiguration_t::SetCallListener(IntrusivePtr_t<IServiceListener_t> value) { Replace(callListener_, value); }
IntrusivePtr_t<IServiceListener_t> ServerConfiguration_t::GetCallListener() { return Load(callListener_); }
void ServerConfiguration_t::SetMonitoredItemListener(IntrusivePtr_t<IMonitoredItemListener_t> value)
{
  Replace(monitoredItemListener_, value);
}
IntrusivePtr_t<IMonitoredItemListener_t> ServerConfiguration_t::GetMonitoredItemListener()
{
  return Load(monitoredItemListener_);
}

// A new configuration starts in Shutdown, so a first call with Shutdown tells nobody, while one
// with Running does.
void ServerConfiguration_t::SetServerState(int32_t state)
{
  int32_t previous = 0;
  IntrusivePtr_t<IServerStateListener_t> listener;
  {
    // Comparing and storing belong in one hold of the lock, so that each of two racing callers
    // sees the state it really replaced. The calls to the listener come after it, so their order
    // between threads is not fixed.
    ScopedLock_t guard(lock_);
    previous = serverState_;
    serverState_ = state;
    // A counted copy keeps the listener alive through the call below even if another thread
    // replaces it meanwhile.
    listener = serverStateListener_;
  }
  // The listener is application code: it may call back into the configuration, and it
  // must never run under the lock.
  if (state != previous && listener.is_set()) listener->ServerStateChanged(state);
}

// Picks the RegistryEntry_t overload of Replace, which swaps the counted object and also publishes
// its address for readers that take no lock.
void ServerConfiguration_t::SetThreadPool(IntrusivePtr_t<IThreadPool_t> value) { Replace(threadPool_, value); }
// Reads the address and then counts it, two steps without the lock. That holds only while nobody
// changes the registry under a running reader; an unset entry gives an empty pointer.
IntrusivePtr_t<IThreadPool_t> ServerConfiguration_t::GetThreadPool() { return threadPool_.Counted(); }
void ServerConfiguration_t::SetTimerProvider(IntrusivePtr_t<ITimerProvider_t> value) { Replace(timerProvider_, value); }
IntrusivePtr_t<ITimerProvider_t> ServerConfiguration_t::GetTimerProvider() { return timerProvider_.Counted(); }
// Has no matching setter, so callers must expect an empty pointer.
IntrusivePtr_t<IActiveObject_t> ServerConfiguration_t::GetCertificateActor() { return certificateActor_.Counted(); }
// All directors share the type IActiveObject_t, so the compiler cannot catch a mix-up: the setter,
// the getter and the Lent accessor must name the same entry.
void ServerConfiguration_t::SetConnectionDirector(IntrusivePtr_t<IActiveObject_t> value)
{
  Replace(connectionDirector_, value);
}
IntrusivePtr_t<IActiveObject_t> ServerConfiguration_t::GetConnectionDirector() { return connectionDirector_.Counted(); }
void ServerConfiguration_t::SetChannelDirector(IntrusivePtr_t<IActiveObject_t> value)
{
  Replace(channelDirector_, value);
}
IntrusivePtr_t<IActiveObject_t> ServerConfiguration_t::GetChannelDirector() { return channelDirector_.Counted(); }
void ServerConfiguration_t::SetSessionDirector(IntrusivePtr_t<IActiveObject_t> value)
{
  Replace(sessionDirector_, value);
}
IntrusivePtr_t<IActiveObject_t> ServerConfiguration_t::GetSessionDirector() { return sessionDirector_.Counted(); }
void ServerConfiguration_t::SetDiscoveryServiceDirector(IntrusivePtr_t<IActiveObject_t> value)
{
  Replace(discoveryServiceDirector_, value);
}
IntrusivePtr_t<IActiveObject_t> ServerConfiguration_t::GetDiscoveryServiceDirector()
{
  return discoveryServiceDirector_.Counted();
}
void ServerConfiguration_t::SetAttributeServiceDirector(IntrusivePtr_t<IActiveObject_t> value)
{
  Replace(attributeServiceDirector_, value);
}
IntrusivePtr_t<IActiveObject_t> ServerConfiguration_t::GetAttributeServiceDirector()
{
  return attributeServiceDirector_.Counted();
}
void ServerConfiguration_t::SetViewServiceDirector(IntrusivePtr_t<IActiveObject_t> value)
{
  Replace(viewServiceDirector_, value);
}
IntrusivePtr_t<IActiveObject_t> ServerConfiguration_t::GetViewServiceDirector() { return viewServiceDirector_.Counted(); }
void ServerConfiguration_t::SetMethodServiceDirector(IntrusivePtr_t<IActiveObject_t> value)
{
  Replace(methodServiceDirector_, value);
}
IntrusivePtr_t<IActiveObject_t> ServerConfiguration_t::GetMethodServiceDirector()
{
  return methodServiceDirector_.Counted();
}

namespace {
// Takes the field's object out so it can be let go once the lock is released.
template <typename T>
void MoveOut(IntrusivePtr_t<T>& field, IntrusivePtr_t<T>& out)
{
  // Whatever out held would land in the field, so it is emptied first. The swap then moves the
  // reference across without changing its count.
  out.reset();
  out.swap(field);
}
template <typename T>
void MoveOut(RegistryEntry_t<T>& entry, IntrusivePtr_t<T>& out)
{
  out.reset();
  // Swapping in an empty pointer also stores null as the lent address, so Lent answers null from
  // here on.
  entry.Swap(out);
}
}  // namespace

// Every pointer member needs three things here: a local, a MoveOut and a reset. One that is left
// out of the MoveOut calls keeps its object, and perhaps a cycle, alive. A second call finds
// everything empty and releases nothing.
void ServerConfiguration_t::ReleaseAllReferences()
{
  // Emptied under the lock, released after it: the last reference to a director or an
  // application object may run its destructor, and that destructor may come back here.
  IntrusivePtr_t<IntrusiveList_t<String_t>> secondaryHostNames, primaryHostNames;
  IntrusivePtr_t<const String_t> applicationUri, reservedString;
  IntrusivePtr_t<const BuildInfo_t> buildInfo;
  IntrusivePtr_t<const ArrayUA_t<String_t>> localeIdArray;
  IntrusivePtr_t<IThreadPool_t> threadPool;
  IntrusivePtr_t<ITimerProvider_t> timerProvider;
  IntrusivePtr_t<IAddressSpace_t> addressSpace;
  // Eight slots: the certificate entry and the seven directors. The size must match the indexes 0
  // to 7 used below.
  IntrusivePtr_t<IActiveObject_t> actors[8];
  IntrusivePtr_t<IUserPermissionsProvider_t> userPermissionsProvider;
  IntrusivePtr_t<IServerStateListener_t> serverStateListener;
  IntrusivePtr_t<IRefCount_t> reservedListenerA, reservedListenerB;
  IntrusivePtr_t<IRegisterNodesListener_t> registerNodesListener;
  IntrusivePtr_t<IServiceListener_t> readListener, writeListener, callListener;
  IntrusivePtr_t<IMonitoredItemListener_t> monitoredItemListener;
  {
    // Only swaps happen under this guard. The locals start empty, so no reference is dropped and
    // no destructor runs while the lock is held.
    ScopedLock_t guard(lock_);
    MoveOut(secondaryHostNames_, secondaryHostNames);
    MoveOut(primaryHostNames_, primaryHostNames);
    MoveOut(applicationUri_, applicationUri);
    MoveOut(buildInfo_, buildInfo);
    MoveOut(localeIdArray_, localeIdArray);
    MoveOut(threadPool_, threadPool);
    MoveOut(timerProvider_, timerProvider);
    MoveOut(addressSpace_, addressSpace);
    MoveOut(certificateActor_, actors[0]);
    MoveOut(connectionDirector_, actors[1]);
    MoveOut(channelDirector_, actors[2]);
    MoveOut(sessionDirector_, actors[3]);
    MoveOut(discoveryServiceDirector_, actors[4]);
    MoveOut(attributeServiceDirector_, actors[5]);
    MoveOut(viewServiceDirector_, actors[6]);
    MoveOut(methodServiceDirector_, actors[7]);
    MoveOut(userPermissionsProvider_, userPermissionsProvider);
    MoveOut(serverStateListener_, serverStateListener);
    MoveOut(reservedString_, reservedString);
    MoveOut(reservedListenerA_, reservedListenerA);
    MoveOut(reservedListenerB_, reservedListenerB);
    MoveOut(registerNodesListener_, registerNodesListener);
    MoveOut(readListener_, readListener);
    MoveOut(writeListener_, writeListener);
    MoveOut(callListener_, callListener);
    MoveOut(monitoredItemListener_, monitoredItemListener);
  }
  // The resets fix the order of release. Left to the end of the function, the locals would go in
  // reverse order of declaration, and only after the session listeners.
  secondaryHostNames.reset();
  primaryHostNames.reset();
  applicationUri.reset();
  buildInfo.reset();
  localeIdArray.reset();
  threadPool.reset();
  timerProvider.reset();
  addressSpace.reset();
  // A director that ends here gives back its reference to this configuration. The caller must hold
  // one of its own across the call, since the loop below still uses the lock and the listener
  // list.
  for (IntrusivePtr_t<IActiveObject_t>& actor : actors) actor.reset();
  userPermissionsProvider.reset();
  serverStateListener.reset();
  reservedString.reset();
  reservedListenerA.reset();
  reservedListenerB.reset();
  registerNodesListener.reset();
  readListener.reset();
  writeListener.reset();
  callListener.reset();
  monitoredItemListener.reset();
  // Takes one listener per pass and lets the lock go in between. With three listeners, three
  // passes release one each and the fourth finds the count at 0 and leaves. One added by a
  // destructor meanwhile is removed too.
  for (;;) {
    IntrusivePtr_t<ISessionListener_t> listener;
    {
      ScopedLock_t guard(lock_);
      if (sessionListeners_.Count() == 0) break;
      // Copied before DeleteFirst so that the list never drops the last reference under the lock.
      // The copy is declared outside the inner block and goes at the end of the pass, after the
      // guard.
      listener = sessionListeners_.GetFirst();
      sessionListeners_.DeleteFirst();
    }
  }
}

// Reading and advancing under one lock gives two callers different ids. After 4294967295 is handed
// out the counter wraps to 0 and is set to 1, so a number comes round again only after 4294967295
// calls.
uint32_t ServerConfiguration_t::NextSubscriptionId()
{
  ScopedLock_t guard(lock_);
  uint32_t id = nextSubscriptionId_;
  ++nextSubscriptionId_;
  if (nextSubscriptionId_ == 0) nextSubscriptionId_ = 1;
  return id;
}

// Uses no member, so it needs neither an instance nor the lock.
DateTime_t ServerConfiguration_t::Now() { return DateTime_t(PlatformGetSystemTime()); }

// Ignores the policy: even Basic256Sha256, for which SecurityPolicyTable_t names a signature
// algorithm, gets 0.
uint32_t ServerConfiguration_t::GetSignatureSize(uint32_t) { return 0; }

}  // namespace travo
