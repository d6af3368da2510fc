#ifndef TRAVO_EXAMPLES_SERVER_USER_PERMISSIONS_H
#define TRAVO_EXAMPLES_SERVER_USER_PERMISSIONS_H

#include "core/i_user_permissions.h"
#include "runtime/allocatable.h"

// The rights of an anonymous user of the example: exactly what each node declares for
// everyone (its own AccessLevel, WriteMask and Executable), every node visible, and
// nothing that can be changed. Stateless, so any number of workers may ask at once.
class UserPermissions_t : public travo::IUserPermissions_t, public travo::Allocatable_t {
public:
  UserPermissions_t() {}
  ~UserPermissions_t() override {}

  // Every anonymous user is the same user: a re-activated session keeps its identity.
  bool operator==(const travo::IUserPermissions_t& other) const override;
  bool operator!=(const travo::IUserPermissions_t& other) const override;

  travo::Status_t GetVariableNodeUserAccessLevel(const travo::IVariableNode_t& node,
                                                 travo::AccessLevel_t& level) const override;
  travo::Status_t SetVariableNodeUserAccessLevel(const travo::IVariableNode_t& node,
                                                 const travo::AccessLevel_t& level) const override;
  travo::Status_t GetNodeUserWriteMask(const travo::INode_t& node, travo::WriteMask_t& mask) const override;
  travo::Status_t SetNodeUserWriteMask(const travo::INode_t& node, const travo::WriteMask_t& mask) const override;
  travo::Status_t GetNodeUserVisibility(const travo::INode_t& node, bool& visible) const override;
  travo::Status_t SetNodeUserVisibility(const travo::INode_t& node, bool visible) const override;
  travo::Status_t GetMethodNodeUserExecutable(const travo::IMethodNode_t& node, bool& executable) const override;
  travo::Status_t SetMethodNodeUserExecutable(const travo::IMethodNode_t& node, bool executable) const override;
};

#endif
