#ifndef TRAVO_TESTS_SUBSCRIPTION_SUPPORT_SUBSCRIPTION_FIXTURE_H
#define TRAVO_TESTS_SUBSCRIPTION_SUPPORT_SUBSCRIPTION_FIXTURE_H

#include <cstdint>
#include <mutex>
#include <vector>

#include "addressspace/i_callback_node_value_attribute_access_completed.h"
#include "addressspace/i_node_value_attribute_reader_writer.h"
#include "core/actor_event.h"
#include "core/i_active_object.h"
#include "core/post_event.h"
#include "core/server_configuration.h"
#include "runtime/safe_intrusive_queue.h"
#include "session/pending_publish_request.h"
#include "session/publish_request_assigned_event.h"
#include "subscription/data_change_monitored_item.h"
#include "subscription/subscription.h"
#include "tests/core/support/fakes.h"
#include "tests/helpers/helpers_fixture.h"
#include "tests/transport/support/manual_timer_provider.h"
#include "types/data_value.h"
#include "types/monitored_item_messages.h"
#include "types/publish_messages.h"
#include "types/response_message.h"

namespace subscription_test {

using namespace travo;

// Stands for the session: keeps what the subscription sends it, by kind.
class SessionRecorder_t : public IActiveObject_t, public Allocatable_t {
public:
  void Post(IActiveObject_t*, ScopedPtr_t<ActorEvent_t>& event) override { Post(event); }
  void Post(ScopedPtr_t<ActorEvent_t>& event) override;
  void Run() override {}
  void Terminate() override {}
  void SetNext(const IntrusivePtr_t<IRunnable_t>& next) override { next_ = next; }
  IntrusivePtr_t<IRunnable_t>& NextLink() override { return next_; }

  // Every publish response, keep-alive and status change, in the order sent.
  std::vector<IntrusivePtr_t<PublishResponse_t>> publishResponses;
  // The subscriptions that asked for a PublishRequest, once per asking.
  std::vector<uint32_t> needed;
  std::vector<uint8_t> neededPriorities;
  std::vector<uint32_t> closed;
  // The PublishRequests handed back unused.
  std::vector<IntrusivePtr_t<PendingPublishRequest_t>> returned;
  // The answers to the requests the subscription serves itself.
  std::vector<IntrusivePtr_t<ResponseMessage_t>> responses;
  int others = 0;

  // The last answer, as the class the test expects; null when it is of another class.
  template <typename R>
  R* Last()
  {
    if (responses.empty()) return nullptr;
    uint16_t namespaceIndex = 0;
    if (responses.back()->TypeId(namespaceIndex) != R::kTypeId) return nullptr;
    return static_cast<R*>(responses.back().get());
  }
  void Clear();

private:
  std::mutex mutex_;
  IntrusivePtr_t<IRunnable_t> next_;
};

// A data source that answers every read later, when the test says so.
class LaterReader_t : public INodeValueAttributeReaderWriter_t, public Allocatable_t {
public:
  bool CanReadSynchronously(const IVariableNode_t&) override { return false; }
  Status_t ReadValueAttributeBegin(
      const IntrusivePtr_t<IVariableNode_t>&, uint32_t, bool, const IntrusivePtr_t<const ArrayUA_t<String_t>>&,
      const IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>&, uint32_t, uint32_t timeoutHint,
      const IntrusivePtr_t<ICallbackNodeValueAttributeAccessCompleted_t>& completion) override;
  Status_t ReadValueAttribute(const IVariableNode_t&, uint32_t, bool, const IntrusivePtr_t<const ArrayUA_t<String_t>>&,
                              const IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>&, uint32_t, uint32_t,
                              IntrusivePtr_t<DataValue_t>&, IntrusivePtr_t<DiagnosticInfo_t>&) override
  {
    return BadNotSupported;
  }
  bool CanWriteSynchronously(const IVariableNode_t&) override { return false; }
  Status_t WriteValueAttributeBegin(const IntrusivePtr_t<IVariableNode_t>&,
                                    const IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>&,
                                    const IntrusivePtr_t<const DataValue_t>&, uint32_t, uint32_t,
                                    const IntrusivePtr_t<ICallbackNodeValueAttributeAccessCompleted_t>&) override
  {
    return BadNothingToDo;
  }
  Status_t WriteValueAttribute(IVariableNode_t&, const IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>&,
                               const IntrusivePtr_t<const DataValue_t>&, uint32_t, uint32_t,
                               IntrusivePtr_t<DiagnosticInfo_t>&) override
  {
    return BadNothingToDo;
  }

  // Delivers the oldest outstanding read; false when none is outstanding. Safe from
  // another thread than the one that samples.
  bool Complete(const IntrusivePtr_t<DataValue_t>& value);
  size_t Outstanding()
  {
    std::lock_guard<std::mutex> guard(mutex);
    return completions.size();
  }

  std::vector<IntrusivePtr_t<ICallbackNodeValueAttributeAccessCompleted_t>> completions;
  std::vector<uint32_t> timeoutHints;
  // Answered instead of taking the read while not Good.
  uint32_t refuse = Good;
  // Completes within the call that starts the read, with this value, when set.
  IntrusivePtr_t<DataValue_t> completeAtOnce;
  std::mutex mutex;
};

// A listener that counts what it is told.
class CountingListener_t : public IMonitoredItemListener_t, public Allocatable_t {
public:
  int32_t RefCount() const override { return 1; }
  void AddRef() const override {}
  void Release() const override {}
  void MonitoredItemCreated(const INode_t&, uint32_t, uint64_t, const TimestampsToReturn_t&,
                            const MonitoringMode_t&) override
  {
    ++created;
  }
  void MonitoringModeChanged(const INode_t&, uint32_t, const MonitoringMode_t& mode) override
  {
    ++modeChanges;
    lastMode = mode.Value();
  }
  void MonitoredItemModified(const INode_t&, uint32_t, uint64_t, const TimestampsToReturn_t&,
                             const MonitoringMode_t&) override
  {
    ++modified;
  }
  void MonitoredItemDeleted(const INode_t&, uint32_t) override { ++deleted; }
  int created = 0;
  int modeChanges = 0;
  int modified = 0;
  int deleted = 0;
  int32_t lastMode = -1;
};

// One item to create, as the tests describe it.
struct WantedItem_t {
  uint32_t node = 0;  // identifier in namespace 1
  uint32_t attribute = 13;
  int32_t mode = 2;
  double samplingInterval = 0;
  uint32_t queueSize = 1;
  bool discardOldest = true;
  uint32_t clientHandle = 0;
  const char* indexRange = nullptr;
  // Filter: none unless a trigger or a deadband is given.
  bool filter = false;
  int32_t trigger = 1;
  uint32_t deadbandType = 0;
  double deadbandValue = 0;
};

IntrusivePtr_t<DataValue_t> Int32Value(int32_t value, uint32_t status = Good);
IntrusivePtr_t<DataValue_t> DoubleValue(double value);
IntrusivePtr_t<MonItemCreateRequest_t> CreateItem(const WantedItem_t& wanted);
// The client handles and Int32 or Double values of one data-change message, in order.
struct Notified_t {
  uint32_t clientHandle;
  double value;
  uint32_t status;
};
std::vector<Notified_t> NotificationsOf(const PublishResponse_t& response);
// The one NotificationData entry's type id, or 0 for a keep-alive.
uint32_t NotificationKind(const PublishResponse_t& response);

// An address space with the standard reference types, a configuration over a manual
// pool and a hand-driven timer provider, the session's shared publish request queue and
// a recording session. Subscriptions made by the fixture are terminated at its end.
class SubscriptionTest_t : public helpers_test::SpaceTest_t {
protected:
  void SetUp() override;
  void TearDown() override;

  SubscriptionSettings_t Settings();
  IntrusivePtr_t<Subscription_t> Make(const SubscriptionSettings_t& settings);
  IntrusivePtr_t<Subscription_t> Make() { return Make(Settings()); }

  // A readable variable of namespace 1 holding the value, with its data type.
  IntrusivePtr_t<IVariableNode_t> VariableWith(uint32_t id, const IntrusivePtr_t<DataValue_t>& value,
                                               uint32_t dataType = 6);
  void SetValue(const IntrusivePtr_t<IVariableNode_t>& variable, const IntrusivePtr_t<DataValue_t>& value);
  // An EURange property of the variable holding the range.
  void AddEURange(const IntrusivePtr_t<IVariableNode_t>& variable, double low, double high);

  // The publishing and sampling timer of the subscription made n-th (0 the first).
  travo_test::ManualTimerProvider_t::Timer_t& PublishingTimer(size_t n = 0);
  travo_test::ManualTimerProvider_t::Timer_t& SamplingTimer(size_t n = 0);
  void PublishTick(size_t n = 0);
  void SamplingTicks(int ticks, size_t n = 0);
  void RunAll() { pool->RunAll(); }

  template <typename E>
  void Send(const IntrusivePtr_t<Subscription_t>& subscription, ScopedPtr_t<E>& event)
  {
    PostEvent(subscription.get(), event);
    RunAll();
  }
  // Queues a PublishRequest in the shared queue, with acknowledgement results.
  IntrusivePtr_t<PendingPublishRequest_t> QueueRequest(uint32_t requestId, std::vector<uint32_t> acknowledgements = {});
  // Hands the subscription a request (or none) as the session does.
  void Assign(const IntrusivePtr_t<Subscription_t>& subscription,
              const IntrusivePtr_t<PendingPublishRequest_t>& request);
  // A request stamped as the session forwards it.
  template <typename Q>
  IntrusivePtr_t<Q> Stamped(uint32_t requestHandle = 1)
  {
    IntrusivePtr_t<Q> request(new SafeRefCount_t<Q>());
    request->GetRequestId() = 90 + requestHandle;
    request->GetRequestHeader().RequestHandle() = requestHandle;
    request->GetUserPermissions() = IntrusivePtr_t<IRefCount_t>(&user);
    request->GetLocaleIds() = IntrusivePtr_t<ArrayUA_t<String_t>>(new SafeRefCount_t<ArrayUA_t<String_t>>());
    request->GetSecurityPolicy() = 1;
    request->GetSecurityMode() = 1;
    return request;
  }
  // CreateMonitoredItems through the subscription's event; the response, or null.
  CreateMonitoredItemsResponse_t* CreateItems(const IntrusivePtr_t<Subscription_t>& subscription,
                                              const std::vector<WantedItem_t>& wantedItems, int32_t timestamps = 2);
  // One item that must be created; its id.
  uint32_t CreateOne(const IntrusivePtr_t<Subscription_t>& subscription, const WantedItem_t& wanted,
                     int32_t timestamps = 2);
  IntrusivePtr_t<DataChangeMonitoredItem_t> Item(const IntrusivePtr_t<Subscription_t>& subscription, uint32_t id);
  // A standalone item, created as the service would, with its own report queue.
  IntrusivePtr_t<DataChangeMonitoredItem_t> StandaloneItem(const WantedItem_t& wanted, MonItemCreateResult_t& result,
                                                           int32_t timestamps = 2, uint64_t publishingInterval = 100);

  IntrusivePtr_t<travo_test::ManualPool_t> pool;
  IntrusivePtr_t<travo_test::ManualTimerProvider_t> timers;
  IntrusivePtr_t<ServerConfiguration_t> configuration;
  IntrusivePtr_t<SessionRecorder_t> session;
  IntrusivePtr_t<Subscription_t::PublishRequestQueue_t> queue;
  IntrusivePtr_t<SubscriptionRecord_t> standaloneReports;
  helpers_test::AllowAll_t user;
  std::vector<IntrusivePtr_t<Subscription_t>> made;
  std::vector<size_t> timerIndex;
  std::vector<IntrusivePtr_t<DataChangeMonitoredItem_t>> standalone;
};

}  // namespace subscription_test

#endif
