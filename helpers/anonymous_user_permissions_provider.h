#ifndef TRAVO_HELPERS_ANONYMOUS_USER_PERMISSIONS_PROVIDER_H
#define TRAVO_HELPERS_ANONYMOUS_USER_PERMISSIONS_PROVIDER_H

#include "core/i_user_permissions_provider.h"
#include "core/i_user_permissions.h"
#include "runtime/allocatable.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/status.h"

namespace travo {

// The identity check of a server that admits anonymous users alone: each anonymous
// session gets the rights of AnonymousUserPermissions_t (what the nodes themselves
// allow), and user names and certificates are refused with BadIdentityTokenRejected, so
// no account and no password is kept anywhere. All anonymous sessions share one
// permissions object; any number of workers may ask at once.
class AnonymousUserPermissionsProvider_t : public IUserPermissionsProvider_t, public Allocatable_t {
public:
  AnonymousUserPermissionsProvider_t();
  ~AnonymousUserPermissionsProvider_t() override {}
  AnonymousUserPermissionsProvider_t(const AnonymousUserPermissionsProvider_t&) = delete;
  AnonymousUserPermissionsProvider_t& operator=(const AnonymousUserPermissionsProvider_t&) = delete;

  // BadOutOfMemory when the shared permissions could not be made.
  Status_t GetUserPermissions(const IntrusivePtr_t<const NodeId_t>& sessionId, const AnonymousIdentityToken_t& token,
                              IntrusivePtr_t<IUserPermissions_t>& permissions) override;
  // BadIdentityTokenRejected; permissions stays as it was.
  Status_t GetUserPermissions(const IntrusivePtr_t<const NodeId_t>& sessionId, const X509IdentityToken_t& token,
                              IntrusivePtr_t<IUserPermissions_t>& permissions) override;
  Status_t GetUserPermissions(const IntrusivePtr_t<const NodeId_t>& sessionId, const String_t& userName,
                              const String_t& password, IntrusivePtr_t<IUserPermissions_t>& permissions) override;

private:
  // Made once, here, so that every session's rights compare equal to every other's.
  const IntrusivePtr_t<IUserPermissions_t> anonymous_;
};

}  // namespace travo

#endif
