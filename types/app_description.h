/*
 * Holds an application's description as seven members stored by value, reached through pairs of
 * accessors. The non-const accessor of each pair returns the member itself, so a caller fills the
 * description in place and there is no setter to run a check. Fields() lists the same members as a
 * compile-time tuple for the StructureOf_t base, which receives this class as its template
 * argument.
 */
#ifndef TRAVO_TYPES_APP_DESCRIPTION_H
#define TRAVO_TYPES_APP_DESCRIPTION_H

#include <cstdint>
#include <tuple>

#include "types/application_type.h"
#include "types/array_ua.h"
#include "types/field_descriptors.h"
#include "types/localized_text.h"
#include "types/string.h"
#include "types/structure_of.h"

namespace travo {

// The description of an application instance, as endpoint descriptions, discovery and
// session creation carry it.
class AppDescription_t : public StructureOf_t<AppDescription_t> {
public:
  // Two ids of one structure that must not be swapped: 308 names the data type, 310 its encoded
  // form.
  static constexpr uint32_t kTypeId = 308;
  static constexpr uint32_t kEncodingId = 310;
  TRAVO_STRUCTURE_NAMES(AppDescription_t)
  TRAVO_VIRTUAL_TYPED_COPY(AppDescription_t)

  String_t& ApplicationUri() { return applicationUri_; }
  const String_t& ApplicationUri() const { return applicationUri_; }
  String_t& ProductUri() { return productUri_; }
  const String_t& ProductUri() const { return productUri_; }
  LocalizedText_t& ApplicationName() { return applicationName_; }
  const LocalizedText_t& ApplicationName() const { return applicationName_; }
  ApplicationType_t& ApplicationType() { return applicationType_; }
  const ApplicationType_t& ApplicationType() const { return applicationType_; }
  String_t& GatewayServerUri() { return gatewayServerUri_; }
  const String_t& GatewayServerUri() const { return gatewayServerUri_; }
  String_t& DiscoveryProfileUri() { return discoveryProfileUri_; }
  const String_t& DiscoveryProfileUri() const { return discoveryProfileUri_; }
  ArrayUA_t<String_t>& DiscoveryUrls() { return discoveryUrls_; }
  const ArrayUA_t<String_t>& DiscoveryUrls() const { return discoveryUrls_; }

  static constexpr auto Fields()
  {
    using namespace fields;
    // The order is that of the fields in the OPC UA structure and has to stay so for peers to
    // agree on the encoded form. A member added to the class but not here would be missing from
    // the tuple.
    return std::make_tuple(Field(&AppDescription_t::applicationUri_), Field(&AppDescription_t::productUri_),
                           Field(&AppDescription_t::applicationName_), Field(&AppDescription_t::applicationType_),
                           Field(&AppDescription_t::gatewayServerUri_),
                           Field(&AppDescription_t::discoveryProfileUri_), Field(&AppDescription_t::discoveryUrls_));
  }

private:
  String_t applicationUri_;
  String_t productUri_;
  LocalizedText_t applicationName_;
  ApplicationType_t applicationType_;
  String_t gatewayServerUri_;
  String_t discoveryProfileUri_;
  // The array exists even when there are no URLs, with a count of 0. Its elements are holders, and
  // one left unset after Initialise makes the array's CopyFrom fail with BadUnexpectedError.
  ArrayUA_t<String_t> discoveryUrls_;
};

}  // namespace travo

#endif
