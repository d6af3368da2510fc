#ifndef TRAVO_CORE_I_REGISTER_NODES_LISTENER_H
#define TRAVO_CORE_I_REGISTER_NODES_LISTENER_H

#include "runtime/intrusive_ptr.h"
#include "runtime/ref_count.h"
#include "runtime/status.h"

namespace travo {

class NodeId_t;

// An application hook told of every NodeId a session registers or unregisters, once per
// NodeId, on the job's worker.
class IRegisterNodesListener_t : public IRefCount_t {
public:
  ~IRegisterNodesListener_t() override {}
  virtual Status_t RegisterNode(IntrusivePtr_t<const NodeId_t> sessionId, IntrusivePtr_t<const NodeId_t> nodeId) = 0;
  virtual Status_t UnregisterNode(IntrusivePtr_t<const NodeId_t> sessionId,
                                  IntrusivePtr_t<const NodeId_t> nodeId) = 0;
};

}  // namespace travo

#endif
