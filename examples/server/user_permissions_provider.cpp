/*
 * Decides by identity token type who gets permissions: an anonymous token yields a new
 * UserPermissions_t, while the certificate and the two-string forms are refused with
 * BadNotSupported. Refusals leave the output pointer untouched, so callers must go by the status.
 */
#include "examples/server/user_permissions_provider.h"

#include <new>

#include "examples/server/user_permissions.h"
#include "runtime/safe_ref_count.h"
#include "runtime/trace.h"

using travo::IntrusivePtr_t;
using travo::Status_t;

// Neither the NodeId nor the token is examined, so each anonymous request gets equal rights.
Status_t UserPermissionsProvider_t::GetUserPermissions(const IntrusivePtr_t<const travo::NodeId_t>&,
                                                       const travo::AnonymousIdentityToken_t&,
                                                       IntrusivePtr_t<travo::IUserPermissions_t>& permissions)
{
  IntrusivePtr_t<travo::IUserPermissions_t> created(new (std::nothrow) travo::SafeRefCount_t<UserPermissions_t>(),
                                                    true);
  if (!created.is_set()) return TRAVO_REPORT("UserPermissionsProvider_t::GetUserPermissions", travo::BadOutOfMemory);
  // Assigned only after the allocation is checked, so a failure does not overwrite what the caller
  // held.
  permissions = created;
  return Status_t();
}

Status_t UserPermissionsProvider_t::GetUserPermissions(const IntrusivePtr_t<const travo::NodeId_t>&,
                                                       const travo::X509IdentityToken_t&,
                                                       IntrusivePtr_t<travo::IUserPermissions_t>&)
{
  return TRAVO_REPORT("UserPermissionsProvider_t::GetUserPermissions", travo::BadNotSupported);
}

// Neither string is read before the refusal, so their content cannot affect the answer.
Status_t UserPermissionsProvider_t::GetUserPermissions(const IntrusivePtr_t<const travo::NodeId_t>&,
                                                       const travo::String_t&, const travo::String_t&,
                                                       IntrusivePtr_t<travo::IUserPermissions_t>&)
{
  return TRAVO_REPORT("UserPermissionsProvider_t::GetUserPermissions", travo::BadNotSupported);
}
