#include "encoding/service_request_table.h"

#include "types/browse_messages.h"
#include "types/call_messages.h"
#include "types/discovery_messages.h"
#include "types/monitored_item_messages.h"
#include "types/publish_messages.h"
#include "types/read_messages.h"
#include "types/register_nodes_messages.h"
#include "types/request_message.h"
#include "types/secure_channel_messages.h"
#include "types/session_messages.h"
#include "types/subscription_messages.h"
#include "types/translate_browse_paths_messages.h"
#include "types/write_messages.h"

namespace travo {

namespace {
// The requests of the services the server offers, one line per request class. An id
// without a line is answered with BadServiceUnsupported. CloseSecureChannel has no
// line: the secure channel ends itself on that message without a request object.
const ServiceRequest_t kServiceRequests[] = {
  {FindServersRequest_t::kEncodingId, &DecodeRequestAs<FindServersRequest_t>},
  {GetEndpointsRequest_t::kEncodingId, &DecodeRequestAs<GetEndpointsRequest_t>},
  {OpenSecureChannelRequest_t::kEncodingId, &DecodeRequestAs<OpenSecureChannelRequest_t>},
  {CreateSessionRequest_t::kEncodingId, &DecodeRequestAs<CreateSessionRequest_t>},
  {ActivateSessionRequest_t::kEncodingId, &DecodeRequestAs<ActivateSessionRequest_t>},
  {CloseSessionRequest_t::kEncodingId, &DecodeRequestAs<CloseSessionRequest_t>},
  {CancelRequest_t::kEncodingId, &DecodeRequestAs<CancelRequest_t>},
  {BrowseRequest_t::kEncodingId, &DecodeRequestAs<BrowseRequest_t>},
  {BrowseNextRequest_t::kEncodingId, &DecodeRequestAs<BrowseNextRequest_t>},
  {TranslateBrowsePathsRequest_t::kEncodingId, &DecodeRequestAs<TranslateBrowsePathsRequest_t>},
  {RegisterNodesRequest_t::kEncodingId, &DecodeRequestAs<RegisterNodesRequest_t>},
  {UnregisterNodesRequest_t::kEncodingId, &DecodeRequestAs<UnregisterNodesRequest_t>},
  {ReadRequest_t::kEncodingId, &DecodeRequestAs<ReadRequest_t>},
  {WriteRequest_t::kEncodingId, &DecodeRequestAs<WriteRequest_t>},
  {CallRequest_t::kEncodingId, &DecodeRequestAs<CallRequest_t>},
  {CreateMonitoredItemsRequest_t::kEncodingId, &DecodeRequestAs<CreateMonitoredItemsRequest_t>},
  {ModifyMonitoredItemsRequest_t::kEncodingId, &DecodeRequestAs<ModifyMonitoredItemsRequest_t>},
  {SetMonitoringModeRequest_t::kEncodingId, &DecodeRequestAs<SetMonitoringModeRequest_t>},
  {SetTriggeringRequest_t::kEncodingId, &DecodeRequestAs<SetTriggeringRequest_t>},
  {DeleteMonitoredItemsRequest_t::kEncodingId, &DecodeRequestAs<DeleteMonitoredItemsRequest_t>},
  {CreateSubscriptionRequest_t::kEncodingId, &DecodeRequestAs<CreateSubscriptionRequest_t>},
  {ModifySubscriptionRequest_t::kEncodingId, &DecodeRequestAs<ModifySubscriptionRequest_t>},
  {SetPublishingModeRequest_t::kEncodingId, &DecodeRequestAs<SetPublishingModeRequest_t>},
  {PublishRequest_t::kEncodingId, &DecodeRequestAs<PublishRequest_t>},
  {RepublishRequest_t::kEncodingId, &DecodeRequestAs<RepublishRequest_t>},
  {DeleteSubscriptionsRequest_t::kEncodingId, &DecodeRequestAs<DeleteSubscriptionsRequest_t>},
};
}  // namespace

const ServiceRequest_t* FindServiceRequest(uint32_t encodingId)
{
  for (const ServiceRequest_t& request : kServiceRequests) {
    if (request.encodingId == encodingId) return &request;
  }
  return nullptr;
}

}  // namespace travo
