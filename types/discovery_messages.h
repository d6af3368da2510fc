#ifndef TRAVO_TYPES_DISCOVERY_MESSAGES_H
#define TRAVO_TYPES_DISCOVERY_MESSAGES_H

#include <cstdint>
#include <tuple>

#include "types/app_description.h"
#include "types/array_ua.h"
#include "types/endpoint_structures.h"
#include "types/service_message_of.h"
#include "types/string.h"

namespace travo {

class FindServersRequest_t : public RequestOf_t<FindServersRequest_t> {
public:
  static constexpr uint32_t kTypeId = 420;
  static constexpr uint32_t kEncodingId = 422;
  TRAVO_MESSAGE_NAMES(FindServersRequest_t)

  String_t& EndpointUrl() { return endpointUrl_; }
  const String_t& EndpointUrl() const { return endpointUrl_; }
  ArrayUA_t<String_t>& LocaleIds() { return localeIds_; }
  const ArrayUA_t<String_t>& LocaleIds() const { return localeIds_; }
  ArrayUA_t<String_t>& ServerUris() { return serverUris_; }
  const ArrayUA_t<String_t>& ServerUris() const { return serverUris_; }

  static constexpr auto Fields()
  {
    using namespace fields;
    return std::make_tuple(Field(&FindServersRequest_t::endpointUrl_), Field(&FindServersRequest_t::localeIds_),
                           Field(&FindServersRequest_t::serverUris_));
  }

private:
  String_t endpointUrl_;
  ArrayUA_t<String_t> localeIds_;
  ArrayUA_t<String_t> serverUris_;
};

class FindServersResponse_t : public ResponseOf_t<FindServersResponse_t> {
public:
  static constexpr uint32_t kTypeId = 423;
  static constexpr uint32_t kEncodingId = 425;
  TRAVO_MESSAGE_NAMES(FindServersResponse_t)

  ArrayUA_t<AppDescription_t>& Servers() { return servers_; }
  const ArrayUA_t<AppDescription_t>& Servers() const { return servers_; }

  static constexpr auto Fields()
  {
    using namespace fields;
    return std::make_tuple(Field(&FindServersResponse_t::servers_));
  }

private:
  ArrayUA_t<AppDescription_t> servers_;
};

class GetEndpointsRequest_t : public RequestOf_t<GetEndpointsRequest_t> {
public:
  static constexpr uint32_t kTypeId = 426;
  static constexpr uint32_t kEncodingId = 428;
  TRAVO_MESSAGE_NAMES(GetEndpointsRequest_t)

  String_t& EndpointUrl() { return endpointUrl_; }
  const String_t& EndpointUrl() const { return endpointUrl_; }
  ArrayUA_t<String_t>& LocaleIds() { return localeIds_; }
  const ArrayUA_t<String_t>& LocaleIds() const { return localeIds_; }
  ArrayUA_t<String_t>& ProfileUris() { return profileUris_; }
  const ArrayUA_t<String_t>& ProfileUris() const { return profileUris_; }

  static constexpr auto Fields()
  {
    using namespace fields;
    return std::make_tuple(Field(&GetEndpointsRequest_t::endpointUrl_), Field(&GetEndpointsRequest_t::localeIds_),
                           Field(&GetEndpointsRequest_t::profileUris_));
  }

private:
  String_t endpointUrl_;
  ArrayUA_t<String_t> localeIds_;
  ArrayUA_t<String_t> profileUris_;
};

class GetEndpointsResponse_t : public ResponseOf_t<GetEndpointsResponse_t> {
public:
  static constexpr uint32_t kTypeId = 429;
  static constexpr uint32_t kEncodingId = 431;
  TRAVO_MESSAGE_NAMES(GetEndpointsResponse_t)

  ArrayUA_t<EndpointDescription_t>& Endpoints() { return endpoints_; }
  const ArrayUA_t<EndpointDescription_t>& Endpoints() const { return endpoints_; }

  static constexpr auto Fields()
  {
    using namespace fields;
    return std::make_tuple(Field(&GetEndpointsResponse_t::endpoints_));
  }

private:
  ArrayUA_t<EndpointDescription_t> endpoints_;
};

}  // namespace travo

#endif
