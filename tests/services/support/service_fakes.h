#ifndef TRAVO_TESTS_SERVICES_SUPPORT_SERVICE_FAKES_H
#define TRAVO_TESTS_SERVICES_SUPPORT_SERVICE_FAKES_H

#include <cstdint>
#include <functional>
#include <mutex>
#include <set>
#include <vector>

#include "addressspace/i_callback_call_method_completed.h"
#include "addressspace/i_callback_node_value_attribute_access_completed.h"
#include "addressspace/i_node_method_handler.h"
#include "addressspace/i_node_value_attribute_reader_writer.h"
#include "addressspace/i_object_node.h"
#include "core/i_register_nodes_listener.h"
#include "core/i_service_listener.h"
#include "core/i_user_permissions.h"
#include "runtime/allocatable.h"
#include "runtime/array_ref.h"
#include "runtime/index_range.h"
#include "runtime/intrusive_list.h"
#include "runtime/intrusive_ptr.h"
#include "services/i_continuation_point_store.h"
#include "types/browse_continuation_point.h"
#include "types/data_value.h"
#include "types/method_structures.h"

namespace services_test {

using namespace travo;

// The rights of the session's user, each one set by the test; with failing set every
// query fails, which must deny.
class TestPermissions_t : public IUserPermissions_t, public Allocatable_t {
public:
  bool operator==(const IUserPermissions_t& other) const override { return &other == this; }
  bool operator!=(const IUserPermissions_t& other) const override { return &other != this; }
  Status_t GetVariableNodeUserAccessLevel(const IVariableNode_t& node, AccessLevel_t& level) const override;
  Status_t SetVariableNodeUserAccessLevel(const IVariableNode_t&, const AccessLevel_t& level) const override;
  Status_t GetNodeUserWriteMask(const INode_t& node, WriteMask_t& mask) const override;
  Status_t SetNodeUserWriteMask(const INode_t&, const WriteMask_t& mask) const override;
  Status_t GetNodeUserVisibility(const INode_t& node, bool& visible) const override;
  Status_t SetNodeUserVisibility(const INode_t&, bool) const override { return Good; }
  Status_t GetMethodNodeUserExecutable(const IMethodNode_t& node, bool& executable) const override;
  Status_t SetMethodNodeUserExecutable(const IMethodNode_t&, bool executable) const override;

  bool failing = false;
  // Numeric identifiers of the nodes the user may not see.
  std::set<uint32_t> invisible;
  mutable uint8_t accessLevel = 0xFF;
  mutable uint32_t writeMask = 0xFFFFFFFFu;
  mutable bool executable = true;
};

// A reader/writer whose every answer the test chooses. It keeps the completions it is
// given, so the test completes them when and as often as it likes.
class ScriptedReaderWriter_t : public INodeValueAttributeReaderWriter_t, public Allocatable_t {
public:
  struct Access_t {
    uint32_t maxAge;
    bool setSourceTimestamp;
    uint32_t jobId;
    uint32_t timeoutHint;
    uint32_t rangeCount;
    IntrusivePtr_t<const DataValue_t> written;
    IntrusivePtr_t<ICallbackNodeValueAttributeAccessCompleted_t> completion;
  };

  bool CanReadSynchronously(const IVariableNode_t&) override { return readsAtOnce; }
  Status_t ReadValueAttributeBegin(
      const IntrusivePtr_t<IVariableNode_t>&, uint32_t maxAge, bool setSourceTimestamp,
      const IntrusivePtr_t<const ArrayUA_t<String_t>>&,
      const IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>& indexRange, uint32_t jobId, uint32_t timeoutHint,
      const IntrusivePtr_t<ICallbackNodeValueAttributeAccessCompleted_t>& completion) override;
  Status_t ReadValueAttribute(const IVariableNode_t&, uint32_t, bool, const IntrusivePtr_t<const ArrayUA_t<String_t>>&,
                              const IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>&, uint32_t, uint32_t,
                              IntrusivePtr_t<DataValue_t>& result, IntrusivePtr_t<DiagnosticInfo_t>&) override;
  bool CanWriteSynchronously(const IVariableNode_t&) override { return writesAtOnce; }
  Status_t WriteValueAttributeBegin(
      const IntrusivePtr_t<IVariableNode_t>&, const IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>& indexRange,
      const IntrusivePtr_t<const DataValue_t>& value, uint32_t jobId, uint32_t timeoutHint,
      const IntrusivePtr_t<ICallbackNodeValueAttributeAccessCompleted_t>& completion) override;
  Status_t WriteValueAttribute(IVariableNode_t&, const IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>& indexRange,
                               const IntrusivePtr_t<const DataValue_t>& value, uint32_t jobId, uint32_t timeoutHint,
                               IntrusivePtr_t<DiagnosticInfo_t>&) override;

  bool readsAtOnce = false;
  bool writesAtOnce = false;
  // What Begin answers, and whether it completes before it returns.
  Status_t beginStatus;
  bool completeInBegin = false;
  // What a synchronous write answers.
  Status_t writeStatus;
  // The value a read delivers.
  IntrusivePtr_t<DataValue_t> value;
  std::vector<Access_t> reads;
  std::vector<Access_t> writes;
};

// A method handler that keeps every call for the test to complete.
class ScriptedMethodHandler_t : public INodeMethodHandler_t, public Allocatable_t {
public:
  struct Call_t {
    uint32_t jobId;
    uint32_t timeoutHint;
    IntrusivePtr_t<const NodeId_t> sessionId;
    IntrusivePtr_t<IObjectNode_t> object;
    IntrusivePtr_t<const CallMethodRequest_t> request;
    IntrusivePtr_t<CallMethodResult_t> result;
    IntrusivePtr_t<ICallbackCallMethodCompleted_t> completion;
  };

  Status_t CallMethodBegin(const IntrusivePtr_t<const NodeId_t>& sessionId, uint32_t jobId, const IUserPermissions_t&,
                           uint32_t timeoutHint, const IntrusivePtr_t<IObjectNode_t>& object,
                           const IntrusivePtr_t<IMethodNode_t>&,
                           const IntrusivePtr_t<const CallMethodRequest_t>& request,
                           const IntrusivePtr_t<CallMethodResult_t>& result,
                           const IntrusivePtr_t<ICallbackCallMethodCompleted_t>& completion) override;

  Status_t beginStatus;
  std::vector<Call_t> calls;
};

// The session's store as the Browse job relies on it: bounded, oldest first, points
// compared by their state.
class TestStore_t : public IContinuationPointStore_t, public Allocatable_t {
public:
  explicit TestStore_t(uint32_t capacity = 10) : capacity(capacity) {}
  Status_t Add(const IntrusivePtr_t<const BrowseContinuationPoint_t>& point, bool mayEvict) override;
  bool Find(const BrowseContinuationPoint_t& point) override;
  Status_t Remove(const BrowseContinuationPoint_t& point) override;
  size_t Count() const { return points.size(); }

  uint32_t capacity;
  std::vector<IntrusivePtr_t<const BrowseContinuationPoint_t>> points;
  int evictions = 0;
};

// Records what the application hears of a service request.
class RecordingServiceListener_t : public IServiceListener_t, public Allocatable_t {
public:
  void ServiceStarted(uint32_t jobId, uint32_t operationCount) override;
  void ServiceFinished(uint32_t jobId) override;
  std::vector<std::vector<uint32_t>> heard;  // {1, job, count} started, {2, job} finished
};

class RecordingRegisterNodesListener_t : public IRegisterNodesListener_t, public Allocatable_t {
public:
  Status_t RegisterNode(IntrusivePtr_t<const NodeId_t> sessionId, IntrusivePtr_t<const NodeId_t> nodeId) override;
  Status_t UnregisterNode(IntrusivePtr_t<const NodeId_t> sessionId, IntrusivePtr_t<const NodeId_t> nodeId) override;
  Status_t answer;
  std::vector<const NodeId_t*> registered;
  std::vector<const NodeId_t*> unregistered;
  std::vector<const NodeId_t*> sessions;
};

}  // namespace services_test

#endif
