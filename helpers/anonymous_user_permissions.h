#ifndef TRAVO_HELPERS_ANONYMOUS_USER_PERMISSIONS_H
#define TRAVO_HELPERS_ANONYMOUS_USER_PERMISSIONS_H

#include "core/i_user_permissions.h"
#include "runtime/allocatable.h"
#include "runtime/status.h"

namespace travo {

// The rights of an anonymous user: exactly what each node allows everyone (its own
// AccessLevel, WriteMask and Executable), every node visible, and no right that can be
// changed. It grants nothing beyond the nodes' own attributes, so a server that admits
// anonymous users with it opens only what its nodes declare open. Stateless: any number
// of workers may ask at once.
class AnonymousUserPermissions_t : public IUserPermissions_t, public Allocatable_t {
public:
  AnonymousUserPermissions_t() {}
  ~AnonymousUserPermissions_t() override {}
  AnonymousUserPermissions_t(const AnonymousUserPermissions_t&) = delete;
  AnonymousUserPermissions_t& operator=(const AnonymousUserPermissions_t&) = delete;

  // The same user only as this very object: AnonymousUserPermissionsProvider_t hands
  // one object to every anonymous session, and rights of any other kind never compare
  // equal, so a re-activated session cannot change its identity unnoticed.
  bool operator==(const IUserPermissions_t& other) const override;
  bool operator!=(const IUserPermissions_t& other) const override;

  Status_t GetVariableNodeUserAccessLevel(const IVariableNode_t& node, AccessLevel_t& level) const override;
  Status_t GetNodeUserWriteMask(const INode_t& node, WriteMask_t& mask) const override;
  Status_t GetNodeUserVisibility(const INode_t& node, bool& visible) const override;
  Status_t GetMethodNodeUserExecutable(const IMethodNode_t& node, bool& executable) const override;
  // BadNotWritable: an anonymous user's rights are the nodes' own.
  Status_t SetVariableNodeUserAccessLevel(const IVariableNode_t& node, const AccessLevel_t& level) const override;
  Status_t SetNodeUserWriteMask(const INode_t& node, const WriteMask_t& mask) const override;
  Status_t SetNodeUserVisibility(const INode_t& node, bool visible) const override;
  Status_t SetMethodNodeUserExecutable(const IMethodNode_t& node, bool executable) const override;
};

}  // namespace travo

#endif
