#ifndef TRAVO_ADDRESSSPACE_REFERENCE_BASE_H
#define TRAVO_ADDRESSSPACE_REFERENCE_BASE_H

#include <atomic>

#include "addressspace/i_reference.h"
#include "core/i_user_permissions.h"
#include "runtime/allocatable.h"
#include "runtime/intrusive_list.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/status.h"
#include "types/node_id.h"

namespace travo {

// What both kinds of reference share: the direction and the view list. Type, target
// and direction are set before the reference is shared and never change, so they are
// read without a lock. The view list is walked with its cursor, so it is read and
// changed under a lock; views are rare (only applications give them), so references
// share a few locks rather than carry one each, and a reference without views is
// answered without any.
class ReferenceBase_t : public IReference_t, public Allocatable_t {
public:
  ReferenceBase_t() : views_(nullptr), isInverse_(false) {}
  ~ReferenceBase_t() override;
  ReferenceBase_t(const ReferenceBase_t&) = delete;
  ReferenceBase_t& operator=(const ReferenceBase_t&) = delete;

  bool IsInverse() const override { return isInverse_; }
  bool IsInView(const NodeId_t& view) const override;
  Status_t AddView(const IntrusivePtr_t<const NodeId_t>& view) override;
  Status_t RemoveView(const NodeId_t& view) override;

protected:
  Status_t InitialiseBase(bool isInverse);

  // The node if a client may reach it: one that is hidden, that needs an encrypted
  // channel the request did not come over, or that the user may not see is answered
  // as BadNodeIdUnknown. A missing node leaves the status alone.
  template <typename N>
  static IntrusivePtr_t<N> Reachable(const IntrusivePtr_t<N>& node, const IUserPermissions_t& userPermissions,
                                     bool secureChannel, Status_t& status)
  {
    if (!node.is_set()) return node;
    if (node->Hide() || (!secureChannel && node->RequiresSecureTransportLayer()) ||
        !node->UserVisibility(userPermissions)) {
      status = BadNodeIdUnknown;
      return IntrusivePtr_t<N>();
    }
    return node;
  }

private:
  typedef IntrusiveList_t<const NodeId_t> Views_t;

  // Set and cleared under the reference's view lock; read without it only to learn
  // that there is none.
  std::atomic<Views_t*> views_;
  bool isInverse_;
};

}  // namespace travo

#endif
