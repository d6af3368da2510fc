#include "services/discovery_service_director.h"

#include <new>

#include "core/security_policy_table.h"
#include "runtime/safe_ref_count.h"
#include "runtime/trace.h"
#include "services/find_servers_request_event.h"
#include "services/get_endpoints_request_event.h"
#include "types/app_description.h"
#include "types/application_type.h"
#include "types/discovery_messages.h"
#include "types/server_status_structures.h"
#include "types/service_fault.h"

namespace travo {

namespace {

const char* const kFindServersName = "travo::DiscoveryServiceDirector_t::FindServers";
const char* const kGetEndpointsName = "travo::DiscoveryServiceDirector_t::GetEndpoints";

// The texts of the configuration, cut to its longest string; a copy that cannot be made
// is the failure of the request.
int32_t MaxLength(ServerConfiguration_t& configuration)
{
  uint32_t length = configuration.GetMaxStringLength();
  return length > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<int32_t>(length);
}

// Whether a filter list of URIs lets the wanted one through: an empty list lets all.
Status_t PassesFilter(const ArrayUA_t<String_t>& filter, const String_t& wanted, bool& passes, const char* functionName)
{
  passes = filter.Count() == 0;
  for (uint32_t i = 0; i < filter.Count() && !passes; ++i) {
    if (!filter[i].is_set()) return TRAVO_REPORT(functionName, BadUnexpectedError);
    passes = *filter[i] == wanted;
  }
  return Status_t();
}

}  // namespace

Status_t DiscoveryServiceDirector_t::Active_t::OnFindServersRequest(FindServersRequestEvent_t& event)
{
  DiscoveryServiceDirector_t& director = Actor();
  return director.Answer(
      event, [&director](FindServersRequestEvent_t& request) { return director.FindServers(request); },
      "travo::DiscoveryServiceDirector_t::Active_t::HandleFindServers");
}

Status_t DiscoveryServiceDirector_t::Active_t::OnGetEndpointsRequest(GetEndpointsRequestEvent_t& event)
{
  DiscoveryServiceDirector_t& director = Actor();
  return director.Answer(
      event, [&director](GetEndpointsRequestEvent_t& request) { return director.GetEndpoints(request); },
      "travo::DiscoveryServiceDirector_t::Active_t::HandleGetEndpoints");
}

template <typename E, typename Service>
Status_t DiscoveryServiceDirector_t::Answer(E& event, Service service, const char* functionName)
{
  if (!event.Request().is_set()) return TRAVO_REPORT(functionName, BadUnexpectedError);
  Status_t status = service(event);
  if (status.IsGood() || status.IsOutOfMemory()) return status;
  if (!event.ReplyTo().is_set()) return TRAVO_REPORT(functionName, BadUnexpectedError);
  return SendResponse(status, *event.Request(), event.ReplyTo());
}

Status_t DiscoveryServiceDirector_t::SendResponse(Status_t status, const RequestMessage_t& request,
                                                  const IntrusivePtr_t<IActiveObject_t>& channel)
{
  static const char* const kName = "travo::DiscoveryServiceDirector_t::SendResponse";
  IntrusivePtr_t<ServiceFault_t> fault(new (std::nothrow) SafeRefCount_t<ServiceFault_t>(), true);
  if (!fault.is_set()) return TRAVO_REPORT(kName, BadOutOfMemory);
  if (!ServerConfiguration().is_set()) return TRAVO_REPORT(kName, BadUnexpectedError);
  AddressResponse(request, *fault);
  fault->GetResponseHeader().GetServiceResult() = status;
  ScopedPtr_t<ResponseEvent_t> event;
  Status_t wrapped = WrapResponse(IntrusivePtr_t<ResponseMessage_t>(fault), event, kName);
  if (wrapped.IsBad()) return wrapped;
  Reply(channel, event);
  return Status_t();
}

Status_t DiscoveryServiceDirector_t::FindServers(FindServersRequestEvent_t& event)
{
  const IntrusivePtr_t<ServerConfiguration_t>& configuration = ServerConfiguration();
  if (!event.Request().is_set() || !configuration.is_set()) return TRAVO_REPORT(kFindServersName, BadUnexpectedError);
  IntrusivePtr_t<const String_t> applicationUri = configuration->GetApplicationUri();
  if (!applicationUri.is_set()) return TRAVO_REPORT(kFindServersName, BadUnexpectedError);
  const FindServersRequest_t& request = *event.Request();
  IntrusivePtr_t<FindServersResponse_t> response(new (std::nothrow) SafeRefCount_t<FindServersResponse_t>(), true);
  if (!response.is_set()) return TRAVO_REPORT(kFindServersName, BadOutOfMemory);
  AddressResponse(request, *response);

  bool matches = false;
  Status_t status = PassesFilter(request.ServerUris(), *applicationUri, matches, kFindServersName);
  if (status.IsBad()) return status;
  if (matches) {
    IntrusivePtr_t<AppDescription_t> server(new (std::nothrow) SafeRefCount_t<AppDescription_t>(), true);
    if (!server.is_set()) return TRAVO_REPORT(kFindServersName, BadOutOfMemory);
    status = server->ApplicationUri().CopyFrom(*applicationUri);
    if (status.IsBad()) return status;
    IntrusivePtr_t<const BuildInfo_t> buildInfo = configuration->GetBuildInfo();
    if (!buildInfo.is_set()) return TRAVO_REPORT(kFindServersName, BadUnexpectedError);
    // The name is the product's, without a locale, whatever locales the client prefers.
    status = server->ApplicationName().Text().CopyFrom(buildInfo->ProductName());
    if (status.IsBad()) return status;
    status = server->ProductUri().CopyFrom(buildInfo->ProductUri());
    if (status.IsBad()) return status;
    // The client is told the URL it used, spelled as it sent it.
    status = server->DiscoveryUrls().Initialise(1);
    if (status.IsBad()) return status;
    IntrusivePtr_t<String_t> url(new (std::nothrow) SafeRefCount_t<String_t>(), true);
    if (!url.is_set()) return TRAVO_REPORT(kFindServersName, BadOutOfMemory);
    status = url->CopyFrom(request.EndpointUrl());
    if (status.IsBad()) return status;
    server->DiscoveryUrls()[0] = url;
    server->ApplicationType().Value() = ApplicationType_t::Server;
    status = response->Servers().Initialise(1);
    if (status.IsBad()) return status;
    response->Servers()[0] = server;
  }

  ScopedPtr_t<ResponseEvent_t> responseEvent;
  status = WrapResponse(IntrusivePtr_t<ResponseMessage_t>(response), responseEvent, kFindServersName);
  if (status.IsBad()) return status;
  if (!event.ReplyTo().is_set()) return TRAVO_REPORT(kFindServersName, BadUnexpectedError);
  Reply(event.ReplyTo(), responseEvent);
  return Status_t();
}

Status_t DiscoveryServiceDirector_t::GetEndpoints(GetEndpointsRequestEvent_t& event)
{
  const IntrusivePtr_t<ServerConfiguration_t>& configuration = ServerConfiguration();
  if (!event.Request().is_set() || !configuration.is_set()) return TRAVO_REPORT(kGetEndpointsName, BadUnexpectedError);
  const GetEndpointsRequest_t& request = *event.Request();
  IntrusivePtr_t<GetEndpointsResponse_t> response(new (std::nothrow) SafeRefCount_t<GetEndpointsResponse_t>(), true);
  if (!response.is_set()) return TRAVO_REPORT(kGetEndpointsName, BadOutOfMemory);
  AddressResponse(request, *response);

  // The one transport the server speaks: UA TCP with secure conversation and the
  // binary encoding.
  String_t transportProfile;
  Status_t status = transportProfile.CopyFrom(SecurityPolicyTable_t::kTransportProfileUri, MaxLength(*configuration));
  if (status.IsBad()) return status;
  bool matches = false;
  status = PassesFilter(request.ProfileUris(), transportProfile, matches, kGetEndpointsName);
  if (status.IsBad()) return status;
  if (matches) {
    status = configuration->GetEndpointDescriptions(request.EndpointUrl(), false, response->Endpoints());
    if (status.IsBad()) return status;
  }

  ScopedPtr_t<ResponseEvent_t> responseEvent;
  status = WrapResponse(IntrusivePtr_t<ResponseMessage_t>(response), responseEvent, kGetEndpointsName);
  if (status.IsBad()) return status;
  if (!event.ReplyTo().is_set()) return TRAVO_REPORT(kGetEndpointsName, BadUnexpectedError);
  Reply(event.ReplyTo(), responseEvent);
  return Status_t();
}

}  // namespace travo
