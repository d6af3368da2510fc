#ifndef TRAVO_CORE_I_SERVER_CONFIGURATION_H
#define TRAVO_CORE_I_SERVER_CONFIGURATION_H

#include <cstdint>

#include "core/security_policy.h"
#include "core/server_certificate_validation_options.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/ref_count.h"
#include "runtime/status.h"
#include "types/i_runtime_type.h"

namespace travo {

template <typename T>
class ArrayUA_t;
template <typename T>
class IntrusiveList_t;
class BuildInfo_t;
class ByteString_t;
class IAddressSpace_t;
class IMonitoredItemListener_t;
class IRegisterNodesListener_t;
class IServerStateListener_t;
class IServiceListener_t;
class ISessionListener_t;
class IUserPermissionsProvider_t;
class String_t;

// Every setting of the server, set in code before the server starts and read by the
// core and its actors from any thread for the whole life of the server.
//
// Setters store what they are given without checking it; getters answer under the
// configuration's lock. A pointer setting is handed out as a counted copy, empty when
// unset, and each reader decides what an empty one means. A value read may be stale by
// the time it is used: readers ask again whenever they need it.
class IServerConfiguration_t : public IRefCount_t, public IRuntimeType_t {
public:
  ~IServerConfiguration_t() override {}

  // The core needs its own configuration class behind this interface and checks that it
  // has it.
  static const void* TypeTag()
  {
    static const char tag = 0;
    return &tag;
  }
  const void* RuntimeCast(const void* typeTag) const override { return typeTag == TypeTag() ? this : nullptr; }
  void* RuntimeCast(const void* typeTag) override { return typeTag == TypeTag() ? this : nullptr; }

  // Continuation points and value sizes.
  virtual void SetMaxBrowseContinuationPoints(uint32_t value) = 0;
  virtual uint32_t GetMaxBrowseContinuationPoints() = 0;
  virtual void SetMaxQueryContinuationPoints(uint32_t value) = 0;
  virtual uint32_t GetMaxQueryContinuationPoints() = 0;
  virtual void SetMaxHistoryContinuationPoints(uint32_t value) = 0;
  virtual uint32_t GetMaxHistoryContinuationPoints() = 0;
  virtual void SetMaxArrayLength(uint32_t value) = 0;
  virtual uint32_t GetMaxArrayLength() = 0;
  // Also the bound on texts the server copies into values of its own.
  virtual void SetMaxStringLength(uint32_t value) = 0;
  virtual uint32_t GetMaxStringLength() = 0;

  // Operation limits: a request with more operations than its limit is refused only
  // while the limits are enforced.
  virtual void SetEnforceOperationLimits(bool value) = 0;
  virtual bool GetEnforceOperationLimits() = 0;
  virtual void SetMaxNodesPerRead(uint32_t value) = 0;
  virtual uint32_t GetMaxNodesPerRead() = 0;
  virtual void SetMaxNodesPerHistoryReadData(uint32_t value) = 0;
  virtual uint32_t GetMaxNodesPerHistoryReadData() = 0;
  virtual void SetMaxNodesPerHistoryReadEvents(uint32_t value) = 0;
  virtual uint32_t GetMaxNodesPerHistoryReadEvents() = 0;
  virtual void SetMaxNodesPerWrite(uint32_t value) = 0;
  virtual uint32_t GetMaxNodesPerWrite() = 0;
  virtual void SetMaxNodesPerHistoryUpdateData(uint32_t value) = 0;
  virtual uint32_t GetMaxNodesPerHistoryUpdateData() = 0;
  virtual void SetMaxNodesPerHistoryUpdateEvents(uint32_t value) = 0;
  virtual uint32_t GetMaxNodesPerHistoryUpdateEvents() = 0;
  virtual void SetMaxNodesPerMethodCall(uint32_t value) = 0;
  virtual uint32_t GetMaxNodesPerMethodCall() = 0;
  virtual void SetMaxNodesPerBrowse(uint32_t value) = 0;
  virtual uint32_t GetMaxNodesPerBrowse() = 0;
  virtual void SetMaxNodesPerRegisterNodes(uint32_t value) = 0;
  virtual uint32_t GetMaxNodesPerRegisterNodes() = 0;
  virtual void SetMaxNodesPerTranslateBrowsePathsToNodeIds(uint32_t value) = 0;
  virtual uint32_t GetMaxNodesPerTranslateBrowsePathsToNodeIds() = 0;
  virtual void SetMaxNodesPerNodeManagement(uint32_t value) = 0;
  virtual uint32_t GetMaxNodesPerNodeManagement() = 0;
  virtual void SetMaxMonitoredItemsPerCall(uint32_t value) = 0;
  virtual uint32_t GetMaxMonitoredItemsPerCall() = 0;

  // Transport. Times in milliseconds, sizes in bytes.
  virtual void SetReservedTcpFlag(bool value) = 0;
  virtual bool GetReservedTcpFlag() = 0;
  virtual void SetReservedTcpPort(uint32_t value) = 0;
  virtual uint32_t GetReservedTcpPort() = 0;
  virtual void SetTcpPort(uint32_t value) = 0;
  virtual uint32_t GetTcpPort() = 0;
  virtual void SetTcpHelloTimeout(uint32_t value) = 0;
  virtual uint32_t GetTcpHelloTimeout() = 0;
  virtual void SetMaxMessageSize(uint32_t value) = 0;
  virtual uint32_t GetMaxMessageSize() = 0;
  virtual void SetMaxBufferSize(uint32_t value) = 0;
  virtual uint32_t GetMaxBufferSize() = 0;
  // 0: no limit.
  virtual void SetMaxChunkCount(uint32_t value) = 0;
  virtual uint32_t GetMaxChunkCount() = 0;
  virtual void SetMaxTcpConnections(uint32_t value) = 0;
  virtual uint32_t GetMaxTcpConnections() = 0;
  virtual void SetMinSecureChannelLifetime(uint32_t value) = 0;
  virtual uint32_t GetMinSecureChannelLifetime() = 0;
  virtual void SetMaxSecureChannelLifetime(uint32_t value) = 0;
  virtual uint32_t GetMaxSecureChannelLifetime() = 0;
  virtual void SetMaxSecureChannels(uint32_t value) = 0;
  virtual uint32_t GetMaxSecureChannels() = 0;
  // The tick of the timers and the grain of every interval the server revises.
  virtual void SetTimerResolution(uint32_t value) = 0;
  virtual uint32_t GetTimerResolution() = 0;

  // Sessions and subscriptions.
  virtual void SetMinSessionTimeout(uint32_t value) = 0;
  virtual uint32_t GetMinSessionTimeout() = 0;
  virtual void SetMaxSessionTimeout(uint32_t value) = 0;
  virtual uint32_t GetMaxSessionTimeout() = 0;
  virtual void SetMaxSessions(uint32_t value) = 0;
  virtual uint32_t GetMaxSessions() = 0;
  virtual void SetMaxSubscriptionsPerSession(uint32_t value) = 0;
  virtual uint32_t GetMaxSubscriptionsPerSession() = 0;
  virtual void SetMinKeepAliveCount(uint32_t value) = 0;
  virtual uint32_t GetMinKeepAliveCount() = 0;
  virtual void SetMaxKeepAliveCount(uint32_t value) = 0;
  virtual uint32_t GetMaxKeepAliveCount() = 0;
  // The longest lifetime a subscription is given, in publishing intervals; a lifetime
  // of three keep-alive periods is granted all the same.
  virtual void SetMaxLifetimeCount(uint32_t value) = 0;
  virtual uint32_t GetMaxLifetimeCount() = 0;
  // 0: no limit.
  virtual void SetMaxQueuedPublishResponses(uint32_t value) = 0;
  virtual uint32_t GetMaxQueuedPublishResponses() = 0;
  virtual void SetMaxPublishRequestsPerSession(uint32_t value) = 0;
  virtual uint32_t GetMaxPublishRequestsPerSession() = 0;
  virtual void SetMaxReferencesPerBrowseNode(uint32_t value) = 0;
  virtual uint32_t GetMaxReferencesPerBrowseNode() = 0;
  // For the whole server, compared with the monitored item count.
  virtual void SetMaxMonitoredItems(uint32_t value) = 0;
  virtual uint32_t GetMaxMonitoredItems() = 0;
  virtual void SetMaxMonitoredItemQueueSize(uint32_t value) = 0;
  virtual uint32_t GetMaxMonitoredItemQueueSize() = 0;

  // Percent-deadband restrictions of data-change filters, tested in this order: A refuses
  // every percent deadband; B on non-scalar variables; C on Float or Double variables; D
  // on Double variables; E on non-scalar Float or Double variables; F on non-scalar
  // Double variables.
  virtual void SetPercentDeadbandRestrictionA(bool value) = 0;
  virtual bool GetPercentDeadbandRestrictionA() = 0;
  virtual void SetPercentDeadbandRestrictionB(bool value) = 0;
  virtual bool GetPercentDeadbandRestrictionB() = 0;
  virtual void SetPercentDeadbandRestrictionC(bool value) = 0;
  virtual bool GetPercentDeadbandRestrictionC() = 0;
  virtual void SetPercentDeadbandRestrictionD(bool value) = 0;
  virtual bool GetPercentDeadbandRestrictionD() = 0;
  virtual void SetPercentDeadbandRestrictionE(bool value) = 0;
  virtual bool GetPercentDeadbandRestrictionE() = 0;
  virtual void SetPercentDeadbandRestrictionF(bool value) = 0;
  virtual bool GetPercentDeadbandRestrictionF() = 0;
  virtual void SetReservedMonitoringFlag(bool value) = 0;
  virtual bool GetReservedMonitoringFlag() = 0;
  virtual void SetMinPublishingInterval(uint32_t value) = 0;
  virtual uint32_t GetMinPublishingInterval() = 0;
  virtual void SetMinSupportedSampleRate(uint32_t value) = 0;
  virtual uint32_t GetMinSupportedSampleRate() = 0;
  // Diagnostics cannot be switched on: the setter refuses with BadNotSupported.
  virtual Status_t SetDiagnosticsEnabled(bool value) = 0;
  virtual bool GetDiagnosticsEnabled() = 0;

  // Application hooks and the server's identity.
  virtual void SetUserPermissionsProvider(IntrusivePtr_t<IUserPermissionsProvider_t> value) = 0;
  virtual IntrusivePtr_t<IUserPermissionsProvider_t> GetUserPermissionsProvider() = 0;
  virtual void SetServerStateListener(IntrusivePtr_t<IServerStateListener_t> value) = 0;
  virtual IntrusivePtr_t<IServerStateListener_t> GetServerStateListener() = 0;
  // One of the ServerState values (core/server_state.h); only the core changes it.
  virtual int32_t GetServerState() = 0;
  virtual void SetReservedString(IntrusivePtr_t<const String_t> value) = 0;
  virtual IntrusivePtr_t<const String_t> GetReservedString() = 0;
  virtual void SetAddressSpace(IntrusivePtr_t<IAddressSpace_t> value) = 0;
  virtual IntrusivePtr_t<IAddressSpace_t> GetAddressSpace() = 0;
  virtual void SetReservedFlagA(bool value) = 0;
  virtual bool GetReservedFlagA() = 0;
  virtual void SetReservedFlagB(bool value) = 0;
  virtual bool GetReservedFlagB() = 0;
  // Host names for endpoint URLs: a client's URL naming one of them is answered as it
  // came; otherwise the URL is made from the first name, primary before secondary.
  virtual void SetSecondaryHostNames(IntrusivePtr_t<IntrusiveList_t<String_t>> value) = 0;
  virtual IntrusivePtr_t<IntrusiveList_t<String_t>> GetSecondaryHostNames() = 0;
  virtual void SetPrimaryHostNames(IntrusivePtr_t<IntrusiveList_t<String_t>> value) = 0;
  virtual IntrusivePtr_t<IntrusiveList_t<String_t>> GetPrimaryHostNames() = 0;
  virtual void SetApplicationUri(IntrusivePtr_t<const String_t> value) = 0;
  virtual IntrusivePtr_t<const String_t> GetApplicationUri() = 0;
  virtual void SetLocaleIdArray(IntrusivePtr_t<const ArrayUA_t<String_t>> value) = 0;
  virtual IntrusivePtr_t<const ArrayUA_t<String_t>> GetLocaleIdArray() = 0;
  virtual void SetBuildInfo(IntrusivePtr_t<const BuildInfo_t> value) = 0;
  virtual IntrusivePtr_t<const BuildInfo_t> GetBuildInfo() = 0;

  // Endpoints: an endpoint (a security policy with a message security mode) is open
  // while it accepts at least one user token. Mode and token type are the OPC UA
  // numbers (core/security_policy.h).
  virtual Status_t AddEndpointUserTokenPolicy(SecurityPolicy_t policy, uint32_t mode, uint32_t tokenType,
                                              SecurityPolicy_t tokenPolicy) = 0;
  virtual Status_t RemoveEndpointUserTokenPolicy(SecurityPolicy_t policy, uint32_t mode, uint32_t tokenType,
                                                 SecurityPolicy_t tokenPolicy) = 0;
  virtual Status_t CloseEndpoint(SecurityPolicy_t policy, uint32_t mode) = 0;
  virtual Status_t CloseEndpoints(uint32_t mode) = 0;
  virtual Status_t CloseEndpoints(SecurityPolicy_t policy) = 0;
  virtual void CloseAllEndpoints() = 0;
  virtual bool IsEndpointOpen(SecurityPolicy_t policy, uint32_t mode) = 0;
  virtual bool IsSecurityPolicyOpen(SecurityPolicy_t policy) = 0;

  virtual void SetServerCertificateValidationOptions(const ServerCertificateValidationOptions_t& value) = 0;
  virtual ServerCertificateValidationOptions_t GetServerCertificateValidationOptions() = 0;
  virtual void SetReservedListenerA(IntrusivePtr_t<IRefCount_t> value) = 0;
  virtual IntrusivePtr_t<IRefCount_t> GetReservedListenerA() = 0;
  virtual void SetReservedListenerB(IntrusivePtr_t<IRefCount_t> value) = 0;
  virtual IntrusivePtr_t<IRefCount_t> GetReservedListenerB() = 0;

  // Per-service hooks; a service without one goes on without it.
  virtual void SetRegisterNodesListener(IntrusivePtr_t<IRegisterNodesListener_t> value) = 0;
  virtual IntrusivePtr_t<IRegisterNodesListener_t> GetRegisterNodesListener() = 0;
  virtual void SetReadListener(IntrusivePtr_t<IServiceListener_t> value) = 0;
  virtual IntrusivePtr_t<IServiceListener_t> GetReadListener() = 0;
  virtual void SetWriteListener(IntrusivePtr_t<IServiceListener_t> value) = 0;
  virtual IntrusivePtr_t<IServiceListener_t> GetWriteListener() = 0;
  virtual void SetCallListener(IntrusivePtr_t<IServiceListener_t> value) = 0;
  virtual IntrusivePtr_t<IServiceListener_t> GetCallListener() = 0;
  virtual void SetMonitoredItemListener(IntrusivePtr_t<IMonitoredItemListener_t> value) = 0;
  virtual IntrusivePtr_t<IMonitoredItemListener_t> GetMonitoredItemListener() = 0;

  // Session listeners, told in the order added; the same listener may be added twice.
  virtual Status_t AddSessionListener(IntrusivePtr_t<ISessionListener_t> listener) = 0;
  // Removes the first entry holding this very object.
  virtual Status_t RemoveSessionListener(const ISessionListener_t* listener) = 0;

  // What exists at the moment.
  virtual uint32_t GetTcpConnectionCount() = 0;
  virtual uint32_t GetSecureChannelCount() = 0;
  virtual uint32_t GetSessionCount() = 0;
  virtual uint32_t GetSubscriptionCount() = 0;
  virtual uint32_t GetMonitoredItemCount() = 0;

  // Presets of the OPC UA server profiles; only the micro device profile is offered.
  virtual Status_t ConfigureAsNanoDeviceServerProfile() = 0;
  virtual Status_t ConfigureAsMicroDeviceServerProfile() = 0;
  virtual Status_t ConfigureAsEmbeddedServerProfile() = 0;

  // The IP white list: while it holds an address, connections are accepted only from
  // listed addresses. Texts are dotted IPv4 addresses; bytes are the four address bytes
  // in the order of the text.
  virtual Status_t AddIPAddressToWhiteList(const String_t& address) = 0;
  virtual Status_t AddIPAddressToWhiteList(const ByteString_t& address) = 0;
  virtual Status_t RemoveIPAddressFromWhiteList(const String_t& address) = 0;
  virtual Status_t RemoveIPAddressFromWhiteList(const ByteString_t& address) = 0;
  virtual void ClearIPWhiteList() = 0;
  virtual bool IsIPAddressWhiteListed(const String_t& address) = 0;
  virtual bool IsIPAddressWhiteListed(const ByteString_t& address) = 0;
  virtual bool IsIPWhiteListEnabled() = 0;
};

}  // namespace travo

#endif
