#include <new>

#include "core/endpoint_url.h"
#include "core/security_policy_table.h"
#include "core/server_configuration.h"
#include "runtime/safe_ref_count.h"
#include "runtime/trace.h"
#include "types/array_ua.h"
#include "types/endpoint_structures.h"
#include "types/server_status_structures.h"
#include "types/string.h"

namespace travo {

namespace {

constexpr uint32_t kMaxCopiedUriLength = 250;

// The table is changed by the application before the server starts; the lock keeps a
// reader's copy from ever seeing half of a change all the same.
template <typename Operation>
Status_t ChangeEndpoints(Lock_t& lock, const char* name, Operation operation)
{
  Status_t status;
  {
    ScopedLock_t guard(lock);
    status = operation();
  }
  if (status.IsBad()) return ReportBadStatus(name, __LINE__, status.Value());
  return status;
}

// A server text copied into a value, cut off at the configured bound.
Status_t CopyText(String_t& target, const char* text, uint32_t maxStringLength)
{
  int32_t bound = maxStringLength > uint32_t(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(maxStringLength);
  return target.CopyFrom(text, bound);
}

void FormatDecimal(uint64_t number, char (&text)[21])
{
  char reversed[20];
  uint32_t count = 0;
  do {
    reversed[count++] = static_cast<char>('0' + number % 10);
    number /= 10;
  } while (number != 0);
  for (uint32_t i = 0; i < count; ++i) text[i] = reversed[count - 1 - i];
  text[count] = '\0';
}

// What the description of one endpoint is made from, read from the settings one at a time.
struct DescriptionInputs_t {
  IntrusivePtr_t<const String_t> applicationUri;
  IntrusivePtr_t<const BuildInfo_t> buildInfo;
  uint32_t maxStringLength;
};

Status_t BuildUserTokenPolicy(uint64_t bit, int32_t tokenType, uint32_t maxStringLength,
                              IntrusivePtr_t<UserTokenPolicy_t>& policy)
{
  const char* name = "travo::ServerConfiguration_t::GetEndpointDescriptions";
  policy.reset(new (std::nothrow) SafeRefCount_t<UserTokenPolicy_t>());
  if (!policy.is_set()) return TRAVO_REPORT(name, BadOutOfMemory);
  // The policy id is the token's bit, so a client's choice maps straight back to it.
  char id[21];
  FormatDecimal(bit, id);
  Status_t status = CopyText(policy->PolicyId(), id, maxStringLength);
  if (status.IsBad()) return status;
  policy->TokenType().Value() = tokenType;
  return CopyText(policy->SecurityPolicyUri(), SecurityPolicyTable_t::SecurityPolicyUri(SecurityPolicyNone),
                  maxStringLength);
}

Status_t BuildDescription(const DescriptionInputs_t& inputs, const String_t& url, SecurityPolicy_t policy,
                          uint32_t mode, uint8_t securityLevel, IntrusivePtr_t<UserTokenPolicy_t>* tokens,
                          uint32_t tokenCount, IntrusivePtr_t<EndpointDescription_t>& description)
{
  const char* name = "travo::ServerConfiguration_t::GetEndpointDescriptions";
  description.reset(new (std::nothrow) SafeRefCount_t<EndpointDescription_t>());
  if (!description.is_set()) return TRAVO_REPORT(name, BadOutOfMemory);
  AppDescription_t& server = description->Server();
  if (!inputs.applicationUri.is_set()) return TRAVO_REPORT(name, BadUnexpectedError);
  Status_t status = server.ApplicationUri().CopyFrom(*inputs.applicationUri);
  if (status.IsBad()) return status;
  if (!inputs.buildInfo.is_set()) return TRAVO_REPORT(name, BadUnexpectedError);
  status = server.ProductUri().CopyFrom(inputs.buildInfo->ProductUri());
  if (status.IsBad()) return status;
  status = server.ApplicationName().Text().CopyFrom(inputs.buildInfo->ProductName());
  if (status.IsBad()) return status;
  server.ApplicationType().Value() = ApplicationType_t::Server;

  description->SecurityMode().Value() = static_cast<int32_t>(mode);
  status = CopyText(description->SecurityPolicyUri(), SecurityPolicyTable_t::SecurityPolicyUri(policy),
                    inputs.maxStringLength);
  if (status.IsBad()) return status;

  status = description->EndpointUrl().CopyFrom(url);
  if (status.IsBad()) return status;
  IntrusivePtr_t<String_t> discoveryUrl(new (std::nothrow) SafeRefCount_t<String_t>(), true);
  if (!discoveryUrl.is_set()) return TRAVO_REPORT(name, BadOutOfMemory);
  status = discoveryUrl->CopyFrom(url);
  if (status.IsBad()) return status;
  status = server.DiscoveryUrls().Initialise(1);
  if (status.IsBad()) return status;
  server.DiscoveryUrls()[0] = discoveryUrl;

  description->SecurityLevel() = securityLevel;
  status = CopyText(description->TransportProfileUri(), SecurityPolicyTable_t::kTransportProfileUri,
                    inputs.maxStringLength);
  if (status.IsBad()) return status;

  ArrayUA_t<UserTokenPolicy_t>& identityTokens = description->UserIdentityTokens();
  status = identityTokens.Initialise(static_cast<int32_t>(tokenCount));
  if (status.IsBad()) return status;
  for (uint32_t i = 0; i < tokenCount; ++i) {
    if (!tokens[i].is_set()) return TRAVO_REPORT(name, BadUnexpectedError);
    identityTokens[i] = tokens[i];
  }
  return Good;
}

}  // namespace

Status_t ServerConfiguration_t::AddEndpointUserTokenPolicy(SecurityPolicy_t policy, uint32_t mode, uint32_t tokenType,
                                                           SecurityPolicy_t tokenPolicy)
{
  return ChangeEndpoints(lock_, "travo::ServerConfiguration_t::AddEndpointUserTokenPolicy", [&]() {
    return endpointTable_.AddUserTokenPolicy(policy, mode, tokenType, tokenPolicy);
  });
}

Status_t ServerConfiguration_t::RemoveEndpointUserTokenPolicy(SecurityPolicy_t policy, uint32_t mode,
                                                              uint32_t tokenType, SecurityPolicy_t tokenPolicy)
{
  return ChangeEndpoints(lock_, "travo::ServerConfiguration_t::RemoveEndpointUserTokenPolicy", [&]() {
    return endpointTable_.RemoveUserTokenPolicy(policy, mode, tokenType, tokenPolicy);
  });
}

Status_t ServerConfiguration_t::CloseEndpoint(SecurityPolicy_t policy, uint32_t mode)
{
  return ChangeEndpoints(lock_, "travo::ServerConfiguration_t::CloseEndpoint",
                         [&]() { return endpointTable_.CloseEndpoint(policy, mode); });
}

Status_t ServerConfiguration_t::CloseEndpoints(uint32_t mode)
{
  return ChangeEndpoints(lock_, "travo::ServerConfiguration_t::CloseEndpoints",
                         [&]() { return endpointTable_.CloseEndpoints(mode); });
}

Status_t ServerConfiguration_t::CloseEndpoints(SecurityPolicy_t policy)
{
  return ChangeEndpoints(lock_, "travo::ServerConfiguration_t::CloseEndpoints",
                         [&]() { return endpointTable_.CloseEndpoints(policy); });
}

void ServerConfiguration_t::CloseAllEndpoints()
{
  ScopedLock_t guard(lock_);
  endpointTable_.CloseAllEndpoints();
}

bool ServerConfiguration_t::IsEndpointOpen(SecurityPolicy_t policy, uint32_t mode)
{
  ScopedLock_t guard(lock_);
  return endpointTable_.IsEndpointOpen(policy, mode);
}

bool ServerConfiguration_t::IsSecurityPolicyOpen(SecurityPolicy_t policy)
{
  ScopedLock_t guard(lock_);
  return endpointTable_.IsSecurityPolicyOpen(policy);
}

EndpointTable_t ServerConfiguration_t::GetEndpointTable() { return Load(endpointTable_); }

Status_t ServerConfiguration_t::ConfigureAsNanoDeviceServerProfile()
{
  return TRAVO_REPORT("travo::ServerConfiguration_t::ConfigureAsNanoDeviceServerProfile", BadConfigurationError);
}

Status_t ServerConfiguration_t::ConfigureAsMicroDeviceServerProfile()
{
  // Each number stands alone, as with its setter; the lock is for the deadband flags.
  ScopedLock_t guard(lock_);
  maxBrowseContinuationPoints_ = 1;
  enforceOperationLimits_ = true;
  maxNodesPerRead_ = 50;
  maxNodesPerWrite_ = 50;
  maxNodesPerMethodCall_ = 50;
  maxNodesPerBrowse_ = 50;
  maxNodesPerRegisterNodes_ = 50;
  maxNodesPerTranslateBrowsePathsToNodeIds_ = 50;
  maxMessageSize_ = 8200;
  maxBufferSize_ = 8200;
  maxChunkCount_ = 1;
  maxTcpConnections_ = 4;
  maxSecureChannels_ = 3;
  maxSessions_ = 2;
  maxReferencesPerBrowseNode_ = 50;
  maxSubscriptionsPerSession_ = 1;
  maxPublishRequestsPerSession_ = 2;
  maxQueuedPublishResponses_ = 0;
  maxMonitoredItemQueueSize_ = 1;
  maxMonitoredItems_ = 4;
  percentDeadbandRestriction_[0] = true;
  reservedMonitoringFlag_ = true;
  return Good;
}

Status_t ServerConfiguration_t::ConfigureAsEmbeddedServerProfile()
{
  return TRAVO_REPORT("travo::ServerConfiguration_t::ConfigureAsEmbeddedServerProfile", BadNotImplemented);
}

Status_t ServerConfiguration_t::GetEndpointDescriptions(const String_t& requestedUrl, bool,
                                                        ArrayUA_t<EndpointDescription_t>& descriptions)
{
  EndpointTable_t table = GetEndpointTable();
  DescriptionInputs_t inputs;
  String_t url;
  Status_t status;
  {
    // The host-name lists are walked under the lock: their cursor is shared by every
    // worker that describes endpoints at the same time.
    ScopedLock_t guard(lock_);
    status = EndpointUrl_t::Choose(primaryHostNames_.get(), secondaryHostNames_.get(), requestedUrl, tcpPort_, url);
    inputs.applicationUri = applicationUri_;
    inputs.buildInfo = buildInfo_;
    inputs.maxStringLength = maxStringLength_;
  }
  if (status.IsBad()) return status;

  // Without cryptography only (None, None) can be offered, with at most an anonymous
  // and a user-name token whose secret travels unprotected.
  IntrusivePtr_t<EndpointDescription_t> description;
  uint64_t mask = table.Mask(EndpointTable_t::kNoneEntry);
  if (mask != 0) {
    IntrusivePtr_t<UserTokenPolicy_t> tokens[2];
    uint32_t tokenCount = 0;
    if ((mask & user_token_bit::Anonymous) != 0) {
      status = BuildUserTokenPolicy(user_token_bit::Anonymous, UserIdentityTokenType_t::Anonymous,
                                    inputs.maxStringLength, tokens[tokenCount++]);
      if (status.IsBad()) return status;
    }
    if ((mask & user_token_bit::UserNameNone) != 0) {
      status = BuildUserTokenPolicy(user_token_bit::UserNameNone, UserIdentityTokenType_t::UserName,
                                    inputs.maxStringLength, tokens[tokenCount++]);
      if (status.IsBad()) return status;
    }
    status = BuildDescription(inputs, url, SecurityPolicyNone, security_mode::None, 0, tokens, tokenCount,
                              description);
    if (status.IsBad()) return status;
  }

  status = descriptions.Initialise(description.is_set() ? 1 : 0);
  if (status.IsBad()) return status;
  if (description.is_set()) descriptions[0] = description;
  return Good;
}

Status_t ServerConfiguration_t::GetSecurityPolicyFromUri(const String_t& uri, SecurityPolicy_t& policy)
{
  policy = static_cast<SecurityPolicy_t>(0);
  const SecurityPolicy_t kPolicies[] = {SecurityPolicyNone, SecurityPolicyBasic128Rsa15, SecurityPolicyBasic256,
                                        SecurityPolicyBasic256Sha256};
  for (SecurityPolicy_t candidate : kPolicies) {
    String_t candidateUri;
    Status_t status = candidateUri.CopyFrom(SecurityPolicyTable_t::SecurityPolicyUri(candidate), kMaxCopiedUriLength);
    if (status.IsBad()) return status;
    if (candidateUri == uri) {
      policy = candidate;
      return Good;
    }
  }
  return TRAVO_REPORT("travo::ServerConfiguration_t::GetSecurityPolicyFromUri", BadSecurityPolicyRejected);
}

const char* ServerConfiguration_t::GetSecurityPolicyUri(uint32_t policy)
{
  return SecurityPolicyTable_t::SecurityPolicyUri(policy);
}
const char* ServerConfiguration_t::GetKeyWrapAlgorithmUri(uint32_t policy)
{
  return SecurityPolicyTable_t::KeyWrapAlgorithmUri(policy);
}
const char* ServerConfiguration_t::GetSignatureAlgorithmUri(uint32_t policy)
{
  return SecurityPolicyTable_t::SignatureAlgorithmUri(policy);
}
uint32_t ServerConfiguration_t::GetSignatureAlgorithmKind(uint32_t policy)
{
  return SecurityPolicyTable_t::SignatureAlgorithmKind(policy);
}
uint32_t ServerConfiguration_t::GetKeyWrapAlgorithmKind(uint32_t policy)
{
  return SecurityPolicyTable_t::KeyWrapAlgorithmKind(policy);
}
const char* ServerConfiguration_t::GetUserTokenPolicyName(uint32_t identityTokenEncodingId)
{
  return SecurityPolicyTable_t::UserTokenPolicyName(identityTokenEncodingId);
}

}  // namespace travo
