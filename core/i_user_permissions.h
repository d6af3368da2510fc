#ifndef TRAVO_CORE_I_USER_PERMISSIONS_H
#define TRAVO_CORE_I_USER_PERMISSIONS_H

#include "runtime/ref_count.h"
#include "runtime/status.h"

namespace travo {

class AccessLevel_t;
class IMethodNode_t;
class INode_t;
class IVariableNode_t;
class WriteMask_t;

// The rights of one session's user, supplied by the application and asked node by node
// on any worker: implementations must be safe to call from several threads at once.
// A getter's bad status makes the node fall back on its own attribute (or, for
// visibility, count as hidden).
class IUserPermissions_t : public IRefCount_t {
public:
  ~IUserPermissions_t() override {}
  // Whether other stands for the same identity; a re-activated session must not
  // change its user.
  virtual bool operator==(const IUserPermissions_t& other) const = 0;
  virtual bool operator!=(const IUserPermissions_t& other) const = 0;
  virtual Status_t GetVariableNodeUserAccessLevel(const IVariableNode_t& node, AccessLevel_t& level) const = 0;
  virtual Status_t SetVariableNodeUserAccessLevel(const IVariableNode_t& node, const AccessLevel_t& level) const = 0;
  virtual Status_t GetNodeUserWriteMask(const INode_t& node, WriteMask_t& mask) const = 0;
  virtual Status_t SetNodeUserWriteMask(const INode_t& node, const WriteMask_t& mask) const = 0;
  virtual Status_t GetNodeUserVisibility(const INode_t& node, bool& visible) const = 0;
  virtual Status_t SetNodeUserVisibility(const INode_t& node, bool visible) const = 0;
  virtual Status_t GetMethodNodeUserExecutable(const IMethodNode_t& node, bool& executable) const = 0;
  virtual Status_t SetMethodNodeUserExecutable(const IMethodNode_t& node, bool executable) const = 0;
};

}  // namespace travo

#endif
