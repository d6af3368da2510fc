#ifndef TRAVO_CORE_I_USER_PERMISSIONS_PROVIDER_H
#define TRAVO_CORE_I_USER_PERMISSIONS_PROVIDER_H

#include "runtime/intrusive_ptr.h"
#include "runtime/ref_count.h"
#include "runtime/status.h"

namespace travo {

class AnonymousIdentityToken_t;
class IUserPermissions_t;
class NodeId_t;
class String_t;
class X509IdentityToken_t;

// The application's identity check: asked once per session activation for the rights of
// the identity the client presents. Good comes with permissions in the last argument; a
// bad status refuses the identity. The password is the caller's only copy of a secret:
// it must never be traced or kept beyond the check.
class IUserPermissionsProvider_t : public IRefCount_t {
public:
  ~IUserPermissionsProvider_t() override {}
  virtual Status_t GetUserPermissions(const IntrusivePtr_t<const NodeId_t>& sessionId,
                                      const AnonymousIdentityToken_t& token,
                                      IntrusivePtr_t<IUserPermissions_t>& permissions) = 0;
  virtual Status_t GetUserPermissions(const IntrusivePtr_t<const NodeId_t>& sessionId,
                                      const X509IdentityToken_t& token,
                                      IntrusivePtr_t<IUserPermissions_t>& permissions) = 0;
  virtual Status_t GetUserPermissions(const IntrusivePtr_t<const NodeId_t>& sessionId, const String_t& userName,
                                      const String_t& password, IntrusivePtr_t<IUserPermissions_t>& permissions) = 0;
};

}  // namespace travo

#endif
