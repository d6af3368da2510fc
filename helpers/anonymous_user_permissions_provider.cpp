/*
 * Hands out one shared permissions object to anonymous sessions and turns other kinds of identity
 * away. The object is made in the constructor and the pointer to it is const, so later calls read
 * it without changing it.
 */
#include "helpers/anonymous_user_permissions_provider.h"

#include <new>

#include "helpers/anonymous_user_permissions.h"
#include "runtime/safe_ref_count.h"
#include "runtime/trace.h"

namespace travo {

// A constructor has no status to return, so a failed allocation is kept as an empty pointer and
// reported by the anonymous overload.
AnonymousUserPermissionsProvider_t::AnonymousUserPermissionsProvider_t()
    : anonymous_(new (std::nothrow) SafeRefCount_t<AnonymousUserPermissions_t>(), true)
{
}

Status_t AnonymousUserPermissionsProvider_t::GetUserPermissions(const IntrusivePtr_t<const NodeId_t>&,
                                                                const AnonymousIdentityToken_t&,
                                                                IntrusivePtr_t<IUserPermissions_t>& permissions)
{
  // The pointer is not filled later, so once the allocation has failed each anonymous request gets
  // this answer.
  if (!anonymous_.is_set()) {
    return TRAVO_REPORT("travo::AnonymousUserPermissionsProvider_t::GetUserPermissions", BadOutOfMemory);
  }
  // Copying the pointer adds a reference, so a session's permissions stay alive even if the
  // provider goes first.
  permissions = anonymous_;
  return Status_t();
}

Status_t AnonymousUserPermissionsProvider_t::GetUserPermissions(const IntrusivePtr_t<const NodeId_t>&,
                                                                const X509IdentityToken_t&,
                                                                IntrusivePtr_t<IUserPermissions_t>&)
{
  // The certificate token is refused without being looked at.
  return TRAVO_REPORT("travo::AnonymousUserPermissionsProvider_t::GetUserPermissions", BadIdentityTokenRejected);
}

Status_t AnonymousUserPermissionsProvider_t::GetUserPermissions(const IntrusivePtr_t<const NodeId_t>&,
                                                                const String_t&, const String_t&,
                                                                IntrusivePtr_t<IUserPermissions_t>&)
{
  // Neither string is read, so the answer is the same whatever user name is given.
  return TRAVO_REPORT("travo::AnonymousUserPermissionsProvider_t::GetUserPermissions", BadIdentityTokenRejected);
}

}  // namespace travo
