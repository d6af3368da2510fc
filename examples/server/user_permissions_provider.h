#ifndef TRAVO_EXAMPLES_SERVER_USER_PERMISSIONS_PROVIDER_H
#define TRAVO_EXAMPLES_SERVER_USER_PERMISSIONS_PROVIDER_H

#include "core/i_user_permissions_provider.h"
#include "runtime/allocatable.h"

// The example's identity check: anonymous users are admitted, each session with its own
// UserPermissions_t; user names and certificates are refused, so the example keeps no
// accounts and no password ever reaches it beyond this refusal.
class UserPermissionsProvider_t : public travo::IUserPermissionsProvider_t, public travo::Allocatable_t {
public:
  UserPermissionsProvider_t() {}
  ~UserPermissionsProvider_t() override {}

  travo::Status_t GetUserPermissions(const travo::IntrusivePtr_t<const travo::NodeId_t>& sessionId,
                                     const travo::AnonymousIdentityToken_t& token,
                                     travo::IntrusivePtr_t<travo::IUserPermissions_t>& permissions) override;
  // BadNotSupported; permissions stays as it was.
  travo::Status_t GetUserPermissions(const travo::IntrusivePtr_t<const travo::NodeId_t>& sessionId,
                                     const travo::X509IdentityToken_t& token,
                                     travo::IntrusivePtr_t<travo::IUserPermissions_t>& permissions) override;
  // BadNotSupported; permissions stays as it was.
  travo::Status_t GetUserPermissions(const travo::IntrusivePtr_t<const travo::NodeId_t>& sessionId,
                                     const travo::String_t& userName, const travo::String_t& password,
                                     travo::IntrusivePtr_t<travo::IUserPermissions_t>& permissions) override;
};

#endif
