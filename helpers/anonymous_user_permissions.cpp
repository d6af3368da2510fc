/*
 * Answers what an anonymous user may do by passing on the attributes of the node asked about, and
 * refuses attempts to change those rights. The object has no fields, so an answer depends on the
 * node alone and follows its attributes as they stand at the time of the call.
 */
#include "helpers/anonymous_user_permissions.h"

#include "addressspace/i_method_node.h"
#include "addressspace/i_node.h"
#include "addressspace/i_variable_node.h"
#include "runtime/trace.h"
#include "types/access_level.h"
#include "types/write_mask.h"

namespace travo {

// The comparison converts this to its IUserPermissions_t base first, so the addresses match for
// the same object although the class has two bases. Two separately made objects are unequal.
bool AnonymousUserPermissions_t::operator==(const IUserPermissions_t& other) const { return &other == this; }

bool AnonymousUserPermissions_t::operator!=(const IUserPermissions_t& other) const { return &other != this; }

Status_t AnonymousUserPermissions_t::GetVariableNodeUserAccessLevel(const IVariableNode_t& node,
                                                                    AccessLevel_t& level) const
{
  level = node.AccessLevel();
  return Status_t();
}

Status_t AnonymousUserPermissions_t::GetNodeUserWriteMask(const INode_t& node, WriteMask_t& mask) const
{
  mask = node.WriteMask();
  return Status_t();
}

Status_t AnonymousUserPermissions_t::GetNodeUserVisibility(const INode_t&, bool& visible) const
{
  // The node is not consulted, so this query gives the same answer for a hidden branch as for any
  // other.
  visible = true;
  return Status_t();
}

Status_t AnonymousUserPermissions_t::GetMethodNodeUserExecutable(const IMethodNode_t& node, bool& executable) const
{
  executable = node.Executable();
  return Status_t();
}

// The four setters ignore their arguments and leave the node as it was.
Status_t AnonymousUserPermissions_t::SetVariableNodeUserAccessLevel(const IVariableNode_t&,
                                                                    const AccessLevel_t&) const
{
  return TRAVO_REPORT("travo::AnonymousUserPermissions_t::SetVariableNodeUserAccessLevel", BadNotWritable);
}

Status_t AnonymousUserPermissions_t::SetNodeUserWriteMask(const INode_t&, const WriteMask_t&) const
{
  return TRAVO_REPORT("travo::AnonymousUserPermissions_t::SetNodeUserWriteMask", BadNotWritable);
}

Status_t AnonymousUserPermissions_t::SetNodeUserVisibility(const INode_t&, bool) const
{
  return TRAVO_REPORT("travo::AnonymousUserPermissions_t::SetNodeUserVisibility", BadNotWritable);
}

Status_t AnonymousUserPermissions_t::SetMethodNodeUserExecutable(const IMethodNode_t&, bool) const
{
  return TRAVO_REPORT("travo::AnonymousUserPermissions_t::SetMethodNodeUserExecutable", BadNotWritable);
}

}  // namespace travo
