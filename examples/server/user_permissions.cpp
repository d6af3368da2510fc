/*
 * Answers permission queries straight from the node's own attributes and refuses every attempt to
 * set a permission. The getters fill their output and return Good, while the setters return
 * BadNotWritable and change nothing. Nothing is cached, so a changed node attribute shows in the
 * next query.
 */
#include "examples/server/user_permissions.h"

#include "addressspace/i_method_node.h"
#include "addressspace/i_node.h"
#include "addressspace/i_variable_node.h"
#include "runtime/trace.h"
#include "types/access_level.h"
#include "types/write_mask.h"

using travo::Status_t;

// The argument is not looked at, so this and operator!= must be changed together if users are ever
// to differ.
bool UserPermissions_t::operator==(const travo::IUserPermissions_t&) const { return true; }

bool UserPermissions_t::operator!=(const travo::IUserPermissions_t&) const { return false; }

Status_t UserPermissions_t::GetVariableNodeUserAccessLevel(const travo::IVariableNode_t& node,
                                                           travo::AccessLevel_t& level) const
{
  // Passes on the node's mask whole; a variable with access level 3 gives the user 3.
  level = node.AccessLevel();
  return Status_t();
}

Status_t UserPermissions_t::SetVariableNodeUserAccessLevel(const travo::IVariableNode_t&,
                                                           const travo::AccessLevel_t&) const
{
  return TRAVO_REPORT("UserPermissions_t::SetVariableNodeUserAccessLevel", travo::BadNotWritable);
}

Status_t UserPermissions_t::GetNodeUserWriteMask(const travo::INode_t& node, travo::WriteMask_t& mask) const
{
  mask = node.WriteMask();
  return Status_t();
}

Status_t UserPermissions_t::SetNodeUserWriteMask(const travo::INode_t&, const travo::WriteMask_t&) const
{
  return TRAVO_REPORT("UserPermissions_t::SetNodeUserWriteMask", travo::BadNotWritable);
}

Status_t UserPermissions_t::GetNodeUserVisibility(const travo::INode_t&, bool& visible) const
{
  // Set without asking the node, so this getter does not reflect any state of the node.
  visible = true;
  return Status_t();
}

Status_t UserPermissions_t::SetNodeUserVisibility(const travo::INode_t&, bool) const
{
  return TRAVO_REPORT("UserPermissions_t::SetNodeUserVisibility", travo::BadNotWritable);
}

Status_t UserPermissions_t::GetMethodNodeUserExecutable(const travo::IMethodNode_t& node, bool& executable) const
{
  // A method that is not executable for everyone is not executable for this user either.
  executable = node.Executable();
  return Status_t();
}

Status_t UserPermissions_t::SetMethodNodeUserExecutable(const travo::IMethodNode_t&, bool) const
{
  return TRAVO_REPORT("UserPermissions_t::SetMethodNodeUserExecutable", travo::BadNotWritable);
}
