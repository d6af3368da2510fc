#ifndef TRAVO_CORE_SERVER_CONFIGURATION_H
#define TRAVO_CORE_SERVER_CONFIGURATION_H

#include <atomic>
#include <cstdint>

#include "core/endpoint_table.h"
#include "core/i_actor_registry.h"
#include "core/i_server_configuration.h"
#include "core/ip_white_list.h"
#include "core/registry_entry.h"
#include "core/server_certificate_validation_options.h"
#include "platform/lock.h"
#include "runtime/allocatable.h"
#include "runtime/intrusive_list.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/scoped_lock.h"
#include "runtime/status.h"

namespace travo {

class DateTime_t;
class EndpointDescription_t;
class IActiveObject_t;
class IThreadPool_t;
class ITimerProvider_t;
class NodeId_t;

// The one implementation of the configuration. Besides the settings it is the core's
// registry of shared services (the thread pool, the timer provider and the seven
// directors), keeps the counts of what exists and tells the session listeners. The
// core and the actors hold it as this class to reach those; applications hold the
// interface.
//
// Each number is an atomic of its own, read and written alone. One lock guards the
// rest, held for one read or write at a time and never while calling out, with one
// exception: session listeners are told under it. The server state listener is told
// after it is released. Replaced pointers are released outside the lock too, so no
// destructor of application code runs under it.
class ServerConfiguration_t : public Allocatable_t, public IServerConfiguration_t, public IActorRegistry_t {
  TRAVO_RUNTIME_TYPE(ServerConfiguration_t, IServerConfiguration_t)

public:
  ServerConfiguration_t();
  ~ServerConfiguration_t() override;
  ServerConfiguration_t(const ServerConfiguration_t&) = delete;
  ServerConfiguration_t& operator=(const ServerConfiguration_t&) = delete;

  Status_t Initialise() { return lock_.Initialise(); }

  // Settings: the interface, in its order.
  void SetMaxBrowseContinuationPoints(uint32_t value) override { Store(maxBrowseContinuationPoints_, value); }
  uint32_t GetMaxBrowseContinuationPoints() override { return Load(maxBrowseContinuationPoints_); }
  void SetMaxQueryContinuationPoints(uint32_t value) override { Store(maxQueryContinuationPoints_, value); }
  uint32_t GetMaxQueryContinuationPoints() override { return Load(maxQueryContinuationPoints_); }
  void SetMaxHistoryContinuationPoints(uint32_t value) override { Store(maxHistoryContinuationPoints_, value); }
  uint32_t GetMaxHistoryContinuationPoints() override { return Load(maxHistoryContinuationPoints_); }
  void SetMaxArrayLength(uint32_t value) override { Store(maxArrayLength_, value); }
  uint32_t GetMaxArrayLength() override { return Load(maxArrayLength_); }
  void SetMaxStringLength(uint32_t value) override { Store(maxStringLength_, value); }
  uint32_t GetMaxStringLength() override { return Load(maxStringLength_); }

  void SetEnforceOperationLimits(bool value) override { Store(enforceOperationLimits_, value); }
  bool GetEnforceOperationLimits() override { return Load(enforceOperationLimits_); }
  void SetMaxNodesPerRead(uint32_t value) override { Store(maxNodesPerRead_, value); }
  uint32_t GetMaxNodesPerRead() override { return Load(maxNodesPerRead_); }
  void SetMaxNodesPerHistoryReadData(uint32_t value) override { Store(maxNodesPerHistoryReadData_, value); }
  uint32_t GetMaxNodesPerHistoryReadData() override { return Load(maxNodesPerHistoryReadData_); }
  void SetMaxNodesPerHistoryReadEvents(uint32_t value) override { Store(maxNodesPerHistoryReadEvents_, value); }
  uint32_t GetMaxNodesPerHistoryReadEvents() override { return Load(maxNodesPerHistoryReadEvents_); }
  void SetMaxNodesPerWrite(uint32_t value) override { Store(maxNodesPerWrite_, value); }
  uint32_t GetMaxNodesPerWrite() override { return Load(maxNodesPerWrite_); }
  void SetMaxNodesPerHistoryUpdateData(uint32_t value) override { Store(maxNodesPerHistoryUpdateData_, value); }
  uint32_t GetMaxNodesPerHistoryUpdateData() override { return Load(maxNodesPerHistoryUpdateData_); }
  void SetMaxNodesPerHistoryUpdateEvents(uint32_t value) override { Store(maxNodesPerHistoryUpdateEvents_, value); }
  uint32_t GetMaxNodesPerHistoryUpdateEvents() override { return Load(maxNodesPerHistoryUpdateEvents_); }
  void SetMaxNodesPerMethodCall(uint32_t value) override { Store(maxNodesPerMethodCall_, value); }
  uint32_t GetMaxNodesPerMethodCall() override { return Load(maxNodesPerMethodCall_); }
  void SetMaxNodesPerBrowse(uint32_t value) override { Store(maxNodesPerBrowse_, value); }
  uint32_t GetMaxNodesPerBrowse() override { return Load(maxNodesPerBrowse_); }
  void SetMaxNodesPerRegisterNodes(uint32_t value) override { Store(maxNodesPerRegisterNodes_, value); }
  uint32_t GetMaxNodesPerRegisterNodes() override { return Load(maxNodesPerRegisterNodes_); }
  void SetMaxNodesPerTranslateBrowsePathsToNodeIds(uint32_t value) override
  {
    Store(maxNodesPerTranslateBrowsePathsToNodeIds_, value);
  }
  uint32_t GetMaxNodesPerTranslateBrowsePathsToNodeIds() override
  {
    return Load(maxNodesPerTranslateBrowsePathsToNodeIds_);
  }
  void SetMaxNodesPerNodeManagement(uint32_t value) override { Store(maxNodesPerNodeManagement_, value); }
  uint32_t GetMaxNodesPerNodeManagement() override { return Load(maxNodesPerNodeManagement_); }
  void SetMaxMonitoredItemsPerCall(uint32_t value) override { Store(maxMonitoredItemsPerCall_, value); }
  uint32_t GetMaxMonitoredItemsPerCall() override { return Load(maxMonitoredItemsPerCall_); }

  void SetReservedTcpFlag(bool value) override { Store(reservedTcpFlag_, value); }
  bool GetReservedTcpFlag() override { return Load(reservedTcpFlag_); }
  void SetReservedTcpPort(uint32_t value) override { Store(reservedTcpPort_, value); }
  uint32_t GetReservedTcpPort() override { return Load(reservedTcpPort_); }
  void SetTcpPort(uint32_t value) override { Store(tcpPort_, value); }
  uint32_t GetTcpPort() override { return Load(tcpPort_); }
  void SetTcpHelloTimeout(uint32_t value) override { Store(tcpHelloTimeout_, value); }
  uint32_t GetTcpHelloTimeout() override { return Load(tcpHelloTimeout_); }
  void SetMaxMessageSize(uint32_t value) override { Store(maxMessageSize_, value); }
  uint32_t GetMaxMessageSize() override { return Load(maxMessageSize_); }
  void SetMaxBufferSize(uint32_t value) override { Store(maxBufferSize_, value); }
  uint32_t GetMaxBufferSize() override { return Load(maxBufferSize_); }
  void SetMaxChunkCount(uint32_t value) override { Store(maxChunkCount_, value); }
  uint32_t GetMaxChunkCount() override { return Load(maxChunkCount_); }
  void SetMaxTcpConnections(uint32_t value) override { Store(maxTcpConnections_, value); }
  uint32_t GetMaxTcpConnections() override { return Load(maxTcpConnections_); }
  void SetMinSecureChannelLifetime(uint32_t value) override { Store(minSecureChannelLifetime_, value); }
  uint32_t GetMinSecureChannelLifetime() override { return Load(minSecureChannelLifetime_); }
  void SetMaxSecureChannelLifetime(uint32_t value) override { Store(maxSecureChannelLifetime_, value); }
  uint32_t GetMaxSecureChannelLifetime() override { return Load(maxSecureChannelLifetime_); }
  void SetMaxSecureChannels(uint32_t value) override { Store(maxSecureChannels_, value); }
  uint32_t GetMaxSecureChannels() override { return Load(maxSecureChannels_); }
  void SetTimerResolution(uint32_t value) override { Store(timerResolution_, value); }
  uint32_t GetTimerResolution() override { return Load(timerResolution_); }

  void SetMinSessionTimeout(uint32_t value) override { Store(minSessionTimeout_, value); }
  uint32_t GetMinSessionTimeout() override { return Load(minSessionTimeout_); }
  void SetMaxSessionTimeout(uint32_t value) override { Store(maxSessionTimeout_, value); }
  uint32_t GetMaxSessionTimeout() override { return Load(maxSessionTimeout_); }
  void SetMaxSessions(uint32_t value) override { Store(maxSessions_, value); }
  uint32_t GetMaxSessions() override { return Load(maxSessions_); }
  void SetMaxSubscriptionsPerSession(uint32_t value) override { Store(maxSubscriptionsPerSession_, value); }
  uint32_t GetMaxSubscriptionsPerSession() override { return Load(maxSubscriptionsPerSession_); }
  void SetMinKeepAliveCount(uint32_t value) override { Store(minKeepAliveCount_, value); }
  uint32_t GetMinKeepAliveCount() override { return Load(minKeepAliveCount_); }
  void SetMaxKeepAliveCount(uint32_t value) override { Store(maxKeepAliveCount_, value); }
  uint32_t GetMaxKeepAliveCount() override { return Load(maxKeepAliveCount_); }
  void SetMaxLifetimeCount(uint32_t value) override { Store(maxLifetimeCount_, value); }
  uint32_t GetMaxLifetimeCount() override { return Load(maxLifetimeCount_); }
  void SetMaxQueuedPublishResponses(uint32_t value) override { Store(maxQueuedPublishResponses_, value); }
  uint32_t GetMaxQueuedPublishResponses() override { return Load(maxQueuedPublishResponses_); }
  void SetMaxPublishRequestsPerSession(uint32_t value) override { Store(maxPublishRequestsPerSession_, value); }
  uint32_t GetMaxPublishRequestsPerSession() override { return Load(maxPublishRequestsPerSession_); }
  void SetMaxReferencesPerBrowseNode(uint32_t value) override { Store(maxReferencesPerBrowseNode_, value); }
  uint32_t GetMaxReferencesPerBrowseNode() override { return Load(maxReferencesPerBrowseNode_); }
  void SetMaxMonitoredItems(uint32_t value) override { Store(maxMonitoredItems_, value); }
  uint32_t GetMaxMonitoredItems() override { return Load(maxMonitoredItems_); }
  void SetMaxMonitoredItemQueueSize(uint32_t value) override { Store(maxMonitoredItemQueueSize_, value); }
  uint32_t GetMaxMonitoredItemQueueSize() override { return Load(maxMonitoredItemQueueSize_); }

  void SetPercentDeadbandRestrictionA(bool value) override { Store(percentDeadbandRestriction_[0], value); }
  bool GetPercentDeadbandRestrictionA() override { return Load(percentDeadbandRestriction_[0]); }
  void SetPercentDeadbandRestrictionB(bool value) override { Store(percentDeadbandRestriction_[1], value); }
  bool GetPercentDeadbandRestrictionB() override { return Load(percentDeadbandRestriction_[1]); }
  void SetPercentDeadbandRestrictionC(bool value) override { Store(percentDeadbandRestriction_[2], value); }
  bool GetPercentDeadbandRestrictionC() override { return Load(percentDeadbandRestriction_[2]); }
  void SetPercentDeadbandRestrictionD(bool value) override { Store(percentDeadbandRestriction_[3], value); }
  bool GetPercentDeadbandRestrictionD() override { return Load(percentDeadbandRestriction_[3]); }
  void SetPercentDeadbandRestrictionE(bool value) override { Store(percentDeadbandRestriction_[4], value); }
  bool GetPercentDeadbandRestrictionE() override { return Load(percentDeadbandRestriction_[4]); }
  void SetPercentDeadbandRestrictionF(bool value) override { Store(percentDeadbandRestriction_[5], value); }
  bool GetPercentDeadbandRestrictionF() override { return Load(percentDeadbandRestriction_[5]); }
  void SetReservedMonitoringFlag(bool value) override { Store(reservedMonitoringFlag_, value); }
  bool GetReservedMonitoringFlag() override { return Load(reservedMonitoringFlag_); }
  void SetMinPublishingInterval(uint32_t value) override { Store(minPublishingInterval_, value); }
  uint32_t GetMinPublishingInterval() override { return Load(minPublishingInterval_); }
  void SetMinSupportedSampleRate(uint32_t value) override { Store(minSupportedSampleRate_, value); }
  uint32_t GetMinSupportedSampleRate() override { return Load(minSupportedSampleRate_); }
  Status_t SetDiagnosticsEnabled(bool value) override;
  bool GetDiagnosticsEnabled() override { return false; }

  void SetUserPermissionsProvider(IntrusivePtr_t<IUserPermissionsProvider_t> value) override;
  IntrusivePtr_t<IUserPermissionsProvider_t> GetUserPermissionsProvider() override;
  void SetServerStateListener(IntrusivePtr_t<IServerStateListener_t> value) override;
  IntrusivePtr_t<IServerStateListener_t> GetServerStateListener() override;
  int32_t GetServerState() override { return Load(serverState_); }
  void SetReservedString(IntrusivePtr_t<const String_t> value) override;
  IntrusivePtr_t<const String_t> GetReservedString() override;
  void SetAddressSpace(IntrusivePtr_t<IAddressSpace_t> value) override;
  IntrusivePtr_t<IAddressSpace_t> GetAddressSpace() override;
  void SetReservedFlagA(bool value) override { Store(reservedFlagA_, value); }
  bool GetReservedFlagA() override { return Load(reservedFlagA_); }
  void SetReservedFlagB(bool value) override { Store(reservedFlagB_, value); }
  bool GetReservedFlagB() override { return Load(reservedFlagB_); }
  void SetSecondaryHostNames(IntrusivePtr_t<IntrusiveList_t<String_t>> value) override;
  IntrusivePtr_t<IntrusiveList_t<String_t>> GetSecondaryHostNames() override;
  void SetPrimaryHostNames(IntrusivePtr_t<IntrusiveList_t<String_t>> value) override;
  IntrusivePtr_t<IntrusiveList_t<String_t>> GetPrimaryHostNames() override;
  void SetApplicationUri(IntrusivePtr_t<const String_t> value) override;
  IntrusivePtr_t<const String_t> GetApplicationUri() override;
  void SetLocaleIdArray(IntrusivePtr_t<const ArrayUA_t<String_t>> value) override;
  IntrusivePtr_t<const ArrayUA_t<String_t>> GetLocaleIdArray() override;
  void SetBuildInfo(IntrusivePtr_t<const BuildInfo_t> value) override;
  IntrusivePtr_t<const BuildInfo_t> GetBuildInfo() override;

  Status_t AddEndpointUserTokenPolicy(SecurityPolicy_t policy, uint32_t mode, uint32_t tokenType,
                                      SecurityPolicy_t tokenPolicy) override;
  Status_t RemoveEndpointUserTokenPolicy(SecurityPolicy_t policy, uint32_t mode, uint32_t tokenType,
                                         SecurityPolicy_t tokenPolicy) override;
  Status_t CloseEndpoint(SecurityPolicy_t policy, uint32_t mode) override;
  Status_t CloseEndpoints(uint32_t mode) override;
  Status_t CloseEndpoints(SecurityPolicy_t policy) override;
  void CloseAllEndpoints() override;
  bool IsEndpointOpen(SecurityPolicy_t policy, uint32_t mode) override;
  bool IsSecurityPolicyOpen(SecurityPolicy_t policy) override;

  void SetServerCertificateValidationOptions(const ServerCertificateValidationOptions_t& value) override
  {
    Store(serverCertificateValidationOptions_, value);
  }
  ServerCertificateValidationOptions_t GetServerCertificateValidationOptions() override
  {
    return Load(serverCertificateValidationOptions_);
  }
  void SetReservedListenerA(IntrusivePtr_t<IRefCount_t> value) override;
  IntrusivePtr_t<IRefCount_t> GetReservedListenerA() override;
  void SetReservedListenerB(IntrusivePtr_t<IRefCount_t> value) override;
  IntrusivePtr_t<IRefCount_t> GetReservedListenerB() override;

  void SetRegisterNodesListener(IntrusivePtr_t<IRegisterNodesListener_t> value) override;
  IntrusivePtr_t<IRegisterNodesListener_t> GetRegisterNodesListener() override;
  void SetReadListener(IntrusivePtr_t<IServiceListener_t> value) override;
  IntrusivePtr_t<IServiceListener_t> GetReadListener() override;
  void SetWriteListener(IntrusivePtr_t<IServiceListener_t> value) override;
  IntrusivePtr_t<IServiceListener_t> GetWriteListener() override;
  void SetCallListener(IntrusivePtr_t<IServiceListener_t> value) override;
  IntrusivePtr_t<IServiceListener_t> GetCallListener() override;
  void SetMonitoredItemListener(IntrusivePtr_t<IMonitoredItemListener_t> value) override;
  IntrusivePtr_t<IMonitoredItemListener_t> GetMonitoredItemListener() override;

  Status_t AddSessionListener(IntrusivePtr_t<ISessionListener_t> listener) override;
  Status_t RemoveSessionListener(const ISessionListener_t* listener) override;

  uint32_t GetTcpConnectionCount() override { return Load(tcpConnectionCount_); }
  uint32_t GetSecureChannelCount() override { return Load(secureChannelCount_); }
  uint32_t GetSessionCount() override { return Load(sessionCount_); }
  uint32_t GetSubscriptionCount() override { return Load(subscriptionCount_); }
  uint32_t GetMonitoredItemCount() override { return Load(monitoredItemCount_); }

  Status_t ConfigureAsNanoDeviceServerProfile() override;
  Status_t ConfigureAsMicroDeviceServerProfile() override;
  Status_t ConfigureAsEmbeddedServerProfile() override;

  Status_t AddIPAddressToWhiteList(const String_t& address) override;
  Status_t AddIPAddressToWhiteList(const ByteString_t& address) override;
  Status_t RemoveIPAddressFromWhiteList(const String_t& address) override;
  Status_t RemoveIPAddressFromWhiteList(const ByteString_t& address) override;
  void ClearIPWhiteList() override;
  bool IsIPAddressWhiteListed(const String_t& address) override;
  bool IsIPAddressWhiteListed(const ByteString_t& address) override;
  bool IsIPWhiteListEnabled() override;

  // The server state: the core sets Running and Shutdown, an actor whose handler ran
  // out of memory Failed. A change is told to the server state listener on the
  // caller's thread once the lock is released; setting the current state tells nobody.
  void SetServerState(int32_t state) override;

  // The registry. Filled by the core's Initialise (pool and timer provider first, since
  // binding an actor reads them) and emptied by ReleaseAllReferences at Terminate, once
  // no actor runs (the host terminates the pool first); nothing else sets it. Read
  // without the lock (RegistryEntry_t): the getters answer counted copies, the Lent ones
  // the object itself, for use within the caller's run, since every request's road asks
  // for its director and every job binds to the pool and the timer provider.
  void SetThreadPool(IntrusivePtr_t<IThreadPool_t> value);
  IntrusivePtr_t<IThreadPool_t> GetThreadPool() override;
  void SetTimerProvider(IntrusivePtr_t<ITimerProvider_t> value);
  IntrusivePtr_t<ITimerProvider_t> GetTimerProvider() override;
  // Nothing fills it: the server has no certificate handling.
  IntrusivePtr_t<IActiveObject_t> GetCertificateActor();
  void SetConnectionDirector(IntrusivePtr_t<IActiveObject_t> value);
  IntrusivePtr_t<IActiveObject_t> GetConnectionDirector();
  IActiveObject_t* LentConnectionDirector() const { return connectionDirector_.Lent(); }
  void SetChannelDirector(IntrusivePtr_t<IActiveObject_t> value);
  IntrusivePtr_t<IActiveObject_t> GetChannelDirector();
  IActiveObject_t* LentChannelDirector() const { return channelDirector_.Lent(); }
  void SetSessionDirector(IntrusivePtr_t<IActiveObject_t> value);
  IntrusivePtr_t<IActiveObject_t> GetSessionDirector();
  IActiveObject_t* LentSessionDirector() const { return sessionDirector_.Lent(); }
  void SetDiscoveryServiceDirector(IntrusivePtr_t<IActiveObject_t> value);
  IntrusivePtr_t<IActiveObject_t> GetDiscoveryServiceDirector();
  IActiveObject_t* LentDiscoveryServiceDirector() const { return discoveryServiceDirector_.Lent(); }
  void SetAttributeServiceDirector(IntrusivePtr_t<IActiveObject_t> value);
  IntrusivePtr_t<IActiveObject_t> GetAttributeServiceDirector();
  IActiveObject_t* LentAttributeServiceDirector() const { return attributeServiceDirector_.Lent(); }
  void SetViewServiceDirector(IntrusivePtr_t<IActiveObject_t> value);
  IntrusivePtr_t<IActiveObject_t> GetViewServiceDirector();
  IActiveObject_t* LentViewServiceDirector() const { return viewServiceDirector_.Lent(); }
  void SetMethodServiceDirector(IntrusivePtr_t<IActiveObject_t> value);
  IntrusivePtr_t<IActiveObject_t> GetMethodServiceDirector();
  IActiveObject_t* LentMethodServiceDirector() const { return methodServiceDirector_.Lent(); }

  // Empties every pointer setting, the registry and the session listeners, which breaks
  // the cycles between the configuration and the actors (each actor holds the
  // configuration, the registry holds the directors). Scalar settings, the endpoint
  // table, the white list, the certificate options and the counts stay.
  void ReleaseAllReferences();

  // Counts, kept by the actors that create and end what is counted. The connection,
  // channel and session counts trace their new value. Decrementing a count of 0 is a
  // programming error: the actors pair their calls.
  void IncrementTcpConnectionCount();
  void DecrementTcpConnectionCount();
  void IncrementSecureChannelCount();
  void DecrementSecureChannelCount();
  void IncrementSessionCount();
  void DecrementSessionCount();
  void IncrementSubscriptionCount();
  void DecrementSubscriptionCount();
  void IncrementMonitoredItemCount();
  void DecrementMonitoredItemCount();

  // Tell every session listener, in the order added, under the lock.
  void NotifySessionCreated(IntrusivePtr_t<const NodeId_t> sessionId);
  void NotifySessionActivated(IntrusivePtr_t<const NodeId_t> sessionId);
  void NotifySessionClosed(IntrusivePtr_t<const NodeId_t> sessionId);

  // Subscription ids, one sequence for the whole server: answers the counter and
  // advances it, skipping 0. The counter starts at a pseudo-random value: the ids
  // name subscriptions and authorise nothing.
  uint32_t NextSubscriptionId();

  // The wall clock, for response time stamps and token creation times.
  static DateTime_t Now();

  // A copy taken under the lock, so a reader never sees a table half changed.
  EndpointTable_t GetEndpointTable();
  // No policy signs a message in this server.
  static uint32_t GetSignatureSize(uint32_t policy);

  // The descriptions of the open endpoints for a client that asked with this URL: only
  // (None, None) is ever described. On failure the output is left as it was.
  // The flag has no effect.
  Status_t GetEndpointDescriptions(const String_t& requestedUrl, bool flag,
                                   ArrayUA_t<EndpointDescription_t>& descriptions);

  // BadSecurityPolicyRejected (reported) for a URI that is not exactly one of the four.
  static Status_t GetSecurityPolicyFromUri(const String_t& uri, SecurityPolicy_t& policy);
  static const char* GetSecurityPolicyUri(uint32_t policy);
  static const char* GetKeyWrapAlgorithmUri(uint32_t policy);
  static const char* GetSignatureAlgorithmUri(uint32_t policy);
  static uint32_t GetSignatureAlgorithmKind(uint32_t policy);
  static uint32_t GetKeyWrapAlgorithmKind(uint32_t policy);
  static const char* GetUserTokenPolicyName(uint32_t identityTokenEncodingId);

private:
  // The numbers are read by every worker on every request, and each stands alone: an
  // atomic of its own rather than the lock.
  template <typename T>
  static T Load(const std::atomic<T>& field)
  {
    return field.load(std::memory_order_acquire);
  }
  template <typename T>
  static void Store(std::atomic<T>& field, T value)
  {
    field.store(value, std::memory_order_release);
  }
  template <typename T>
  T Load(const T& field)
  {
    ScopedLock_t guard(lock_);
    return field;
  }
  template <typename T>
  void Store(T& field, const T& value)
  {
    ScopedLock_t guard(lock_);
    field = value;
  }
  // The previous object goes when value does, after the lock is released.
  template <typename T>
  void Replace(IntrusivePtr_t<T>& field, IntrusivePtr_t<T>& value)
  {
    ScopedLock_t guard(lock_);
    field.swap(value);
  }
  template <typename T>
  void Replace(RegistryEntry_t<T>& entry, IntrusivePtr_t<T>& value)
  {
    ScopedLock_t guard(lock_);
    entry.Swap(value);
  }
  void IncrementCount(uint32_t& count, const char* format);
  void DecrementCount(uint32_t& count, const char* format);
  template <typename Call>
  void NotifySessionListeners(Call call);

  std::atomic<uint32_t> maxBrowseContinuationPoints_;
  std::atomic<uint32_t> maxQueryContinuationPoints_;
  std::atomic<uint32_t> maxHistoryContinuationPoints_;
  std::atomic<uint32_t> maxArrayLength_;
  std::atomic<uint32_t> maxStringLength_;
  std::atomic<bool> enforceOperationLimits_;
  std::atomic<uint32_t> maxNodesPerRead_;
  std::atomic<uint32_t> maxNodesPerHistoryReadData_;
  std::atomic<uint32_t> maxNodesPerHistoryReadEvents_;
  std::atomic<uint32_t> maxNodesPerWrite_;
  std::atomic<uint32_t> maxNodesPerHistoryUpdateData_;
  std::atomic<uint32_t> maxNodesPerHistoryUpdateEvents_;
  std::atomic<uint32_t> maxNodesPerMethodCall_;
  std::atomic<uint32_t> maxNodesPerBrowse_;
  std::atomic<uint32_t> maxNodesPerRegisterNodes_;
  std::atomic<uint32_t> maxNodesPerTranslateBrowsePathsToNodeIds_;
  std::atomic<uint32_t> maxNodesPerNodeManagement_;
  std::atomic<uint32_t> maxMonitoredItemsPerCall_;
  std::atomic<bool> reservedTcpFlag_;
  std::atomic<uint32_t> reservedTcpPort_;
  std::atomic<uint32_t> tcpPort_;
  std::atomic<uint32_t> tcpHelloTimeout_;
  std::atomic<uint32_t> maxMessageSize_;
  std::atomic<uint32_t> maxBufferSize_;
  std::atomic<uint32_t> maxChunkCount_;
  std::atomic<uint32_t> maxTcpConnections_;
  std::atomic<uint32_t> minSecureChannelLifetime_;
  std::atomic<uint32_t> maxSecureChannelLifetime_;
  std::atomic<uint32_t> maxSecureChannels_;
  std::atomic<uint32_t> timerResolution_;
  std::atomic<uint32_t> minSessionTimeout_;
  std::atomic<uint32_t> maxSessionTimeout_;
  std::atomic<uint32_t> maxSessions_;
  std::atomic<uint32_t> maxSubscriptionsPerSession_;
  std::atomic<uint32_t> minKeepAliveCount_;
  std::atomic<uint32_t> maxKeepAliveCount_;
  std::atomic<uint32_t> maxLifetimeCount_;
  std::atomic<uint32_t> maxQueuedPublishResponses_;
  std::atomic<uint32_t> maxPublishRequestsPerSession_;
  std::atomic<uint32_t> maxReferencesPerBrowseNode_;
  std::atomic<uint32_t> maxMonitoredItems_;
  std::atomic<uint32_t> maxMonitoredItemQueueSize_;
  IPWhiteList_t whiteList_;
  bool percentDeadbandRestriction_[6];
  std::atomic<bool> reservedMonitoringFlag_;
  uint32_t tcpConnectionCount_;
  uint32_t secureChannelCount_;
  uint32_t sessionCount_;
  uint32_t subscriptionCount_;
  uint32_t monitoredItemCount_;
  std::atomic<uint32_t> minPublishingInterval_;
  std::atomic<uint32_t> minSupportedSampleRate_;
  std::atomic<bool> reservedFlagA_;
  std::atomic<bool> reservedFlagB_;
  IntrusivePtr_t<IntrusiveList_t<String_t>> secondaryHostNames_;
  IntrusivePtr_t<IntrusiveList_t<String_t>> primaryHostNames_;
  IntrusivePtr_t<const String_t> applicationUri_;
  IntrusivePtr_t<const BuildInfo_t> buildInfo_;
  int32_t serverState_;
  IntrusivePtr_t<const ArrayUA_t<String_t>> localeIdArray_;
  EndpointTable_t endpointTable_;
  RegistryEntry_t<IThreadPool_t> threadPool_;
  RegistryEntry_t<ITimerProvider_t> timerProvider_;
  IntrusivePtr_t<IAddressSpace_t> addressSpace_;
  RegistryEntry_t<IActiveObject_t> certificateActor_;
  RegistryEntry_t<IActiveObject_t> connectionDirector_;
  RegistryEntry_t<IActiveObject_t> channelDirector_;
  RegistryEntry_t<IActiveObject_t> sessionDirector_;
  RegistryEntry_t<IActiveObject_t> discoveryServiceDirector_;
  RegistryEntry_t<IActiveObject_t> attributeServiceDirector_;
  RegistryEntry_t<IActiveObject_t> viewServiceDirector_;
  RegistryEntry_t<IActiveObject_t> methodServiceDirector_;
  IntrusivePtr_t<IUserPermissionsProvider_t> userPermissionsProvider_;
  IntrusivePtr_t<IServerStateListener_t> serverStateListener_;
  IntrusivePtr_t<const String_t> reservedString_;
  ServerCertificateValidationOptions_t serverCertificateValidationOptions_;
  IntrusivePtr_t<IRefCount_t> reservedListenerA_;
  IntrusivePtr_t<IRefCount_t> reservedListenerB_;
  IntrusivePtr_t<IRegisterNodesListener_t> registerNodesListener_;
  IntrusivePtr_t<IServiceListener_t> readListener_;
  IntrusivePtr_t<IServiceListener_t> writeListener_;
  IntrusivePtr_t<IServiceListener_t> callListener_;
  IntrusivePtr_t<IMonitoredItemListener_t> monitoredItemListener_;
  IntrusiveList_t<ISessionListener_t> sessionListeners_;
  uint32_t nextSubscriptionId_;
  Lock_t lock_;
};

// The configuration reaches the counting interface through two bases (the settings
// and the actor registry); both lead to the one counter of SafeRefCount_t, so a holder
// of the class counts through the first.
template <>
inline void IntrusivePtrAddRef<ServerConfiguration_t>(ServerConfiguration_t* p)
{
  if (p != nullptr) static_cast<const IServerConfiguration_t*>(p)->AddRef();
}
template <>
inline void IntrusivePtrRelease<ServerConfiguration_t>(ServerConfiguration_t* p)
{
  if (p != nullptr) static_cast<const IServerConfiguration_t*>(p)->Release();
}
template <>
inline void IntrusivePtrAddRef<const ServerConfiguration_t>(const ServerConfiguration_t* p)
{
  if (p != nullptr) static_cast<const IServerConfiguration_t*>(p)->AddRef();
}
template <>
inline void IntrusivePtrRelease<const ServerConfiguration_t>(const ServerConfiguration_t* p)
{
  if (p != nullptr) static_cast<const IServerConfiguration_t*>(p)->Release();
}

}  // namespace travo

#endif
