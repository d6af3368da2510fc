#include <benchmark/benchmark.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>

#include "addressspace/address_space.h"
#include "addressspace/i_variable_node.h"
#include "core/i_user_permissions.h"
#include "core/post_event.h"
#include "core/server_configuration.h"
#include "platform/thread_pool.h"
#include "runtime/allocatable.h"
#include "runtime/safe_ref_count.h"
#include "services/attribute_service_director.h"
#include "services/read_event.h"
#include "types/access_level.h"
#include "types/data_value.h"
#include "types/node_id_numeric.h"
#include "types/numbers.h"
#include "types/timestamps_to_return.h"
#include "types/write_mask.h"

// A Read request from the moment the session posts it to the attribute director until
// its response reaches the session: the director makes the job, the job checks and
// reads every node and answers. No network and no encoding.
namespace {

using namespace travo;

template <typename T>
IntrusivePtr_t<T> Make()
{
  return IntrusivePtr_t<T>(new SafeRefCount_t<T>(), true);
}

class AllowAll_t : public IUserPermissions_t, public Allocatable_t {
public:
  bool operator==(const IUserPermissions_t& other) const override { return &other == this; }
  bool operator!=(const IUserPermissions_t& other) const override { return &other != this; }
  Status_t GetVariableNodeUserAccessLevel(const IVariableNode_t&, AccessLevel_t& level) const override
  {
    level = AccessLevel_t(0xFF);
    return Good;
  }
  Status_t SetVariableNodeUserAccessLevel(const IVariableNode_t&, const AccessLevel_t&) const override { return Good; }
  Status_t GetNodeUserWriteMask(const INode_t&, WriteMask_t& mask) const override
  {
    mask = WriteMask_t(0xFFFFFFFFu);
    return Good;
  }
  Status_t SetNodeUserWriteMask(const INode_t&, const WriteMask_t&) const override { return Good; }
  Status_t GetNodeUserVisibility(const INode_t&, bool& visible) const override
  {
    visible = true;
    return Good;
  }
  Status_t SetNodeUserVisibility(const INode_t&, bool) const override { return Good; }
  Status_t GetMethodNodeUserExecutable(const IMethodNode_t&, bool& executable) const override
  {
    executable = true;
    return Good;
  }
  Status_t SetMethodNodeUserExecutable(const IMethodNode_t&, bool) const override { return Good; }
};

// Runs what is scheduled when the benchmark drains it, on the benchmark's thread: the
// cost of the work without the cost of waking workers.
class DrainedPool_t : public IThreadPool_t, public Allocatable_t {
public:
  Status_t Schedule(IntrusivePtr_t<IRunnable_t> runnable) override
  {
    queue_.push_back(runnable);
    return Good;
  }
  Status_t Operate() override { return Good; }
  Status_t Terminate() override
  {
    queue_.clear();
    return Good;
  }
  void Drain()
  {
    while (!queue_.empty()) {
      IntrusivePtr_t<IRunnable_t> next = queue_.front();
      queue_.pop_front();
      next->Run();
    }
  }

private:
  std::deque<IntrusivePtr_t<IRunnable_t>> queue_;
};

// The session: counts the responses and wakes whoever waits for one.
class Session_t : public IActiveObject_t, public Allocatable_t {
public:
  void Post(IActiveObject_t*, ScopedPtr_t<ActorEvent_t>& event) override { Post(event); }
  void Post(ScopedPtr_t<ActorEvent_t>& event) override
  {
    event.reset();
    std::lock_guard<std::mutex> guard(mutex_);
    ++responses_;
    signal_.notify_all();
  }
  void Run() override {}
  void Terminate() override {}
  void SetNext(const IntrusivePtr_t<IRunnable_t>& next) override { next_ = next; }
  IntrusivePtr_t<IRunnable_t>& NextLink() override { return next_; }
  void WaitFor(uint64_t count)
  {
    std::unique_lock<std::mutex> guard(mutex_);
    signal_.wait(guard, [this, count] { return responses_ >= count; });
  }
  uint64_t Responses()
  {
    std::lock_guard<std::mutex> guard(mutex_);
    return responses_;
  }

private:
  std::mutex mutex_;
  std::condition_variable signal_;
  uint64_t responses_ = 0;
  IntrusivePtr_t<IRunnable_t> next_;
};

// A server with one hundred Int32 variables in memory and a Read of the first n.
struct Server_t {
  explicit Server_t(IntrusivePtr_t<IThreadPool_t> pool, uint32_t nodes)
  {
    configuration = Make<ServerConfiguration_t>();
    configuration->Initialise();
    configuration->SetThreadPool(pool);
    IntrusivePtr_t<AddressSpace_t> space = Make<AddressSpace_t>();
    space->Initialise(211);
    configuration->SetAddressSpace(IntrusivePtr_t<IAddressSpace_t>(space));
    for (uint32_t i = 0; i < 100; ++i) {
      IntrusivePtr_t<NodeIdNumeric_t> id = Make<NodeIdNumeric_t>();
      id->Initialise(1, 1000 + i);
      Status_t status;
      IntrusivePtr_t<IVariableNode_t> variable = space->CreateVariableNode(id, status);
      variable->Hide(false);
      IntrusivePtr_t<DataValue_t> value = Make<DataValue_t>();
      IntrusivePtr_t<Int32_t> number = Make<Int32_t>();
      *number = Int32_t(int32_t(i));
      value->Value() = number;
      variable->Value(IntrusivePtr_t<const DataValue_t>(value));
    }
    director = Make<AttributeServiceDirector_t>();
    director->Initialise(configuration);
    configuration->SetAttributeServiceDirector(IntrusivePtr_t<IActiveObject_t>(director));

    request = Make<ReadRequest_t>();
    request->GetRequestId() = 1;
    request->GetUserPermissions() = IntrusivePtr_t<IRefCount_t>(Make<AllowAll_t>().get());
    request->GetSecurityPolicy() = 1;
    request->GetSecurityMode() = 1;
    request->TimestampsToReturn() = TimestampsToReturn_t(TimestampsToReturn_t::Both);
    request->NodesToRead().Initialise(int32_t(nodes));
    for (uint32_t i = 0; i < nodes; ++i) {
      IntrusivePtr_t<ReadValueId_t> entry = Make<ReadValueId_t>();
      IntrusivePtr_t<NodeIdNumeric_t> id = Make<NodeIdNumeric_t>();
      id->Initialise(1, 1000 + i);
      entry->NodeId() = id;
      entry->AttributeId() = UInt32_t(13);
      request->NodesToRead()[i] = entry;
    }
    session = Make<Session_t>();
  }
  ~Server_t()
  {
    director->Terminate();
    configuration->ReleaseAllReferences();
  }
  void Post()
  {
    ScopedPtr_t<ReadEvent_t> event(new ReadEvent_t());
    event->ReplyTo() = session;
    event->Request() = request;
    PostEvent(director.get(), event);
  }

  IntrusivePtr_t<ServerConfiguration_t> configuration;
  IntrusivePtr_t<AttributeServiceDirector_t> director;
  IntrusivePtr_t<ReadRequest_t> request;
  IntrusivePtr_t<Session_t> session;
};

void BM_ReadJobOnOneThread(benchmark::State& state)
{
  IntrusivePtr_t<DrainedPool_t> pool = Make<DrainedPool_t>();
  {
    Server_t server(IntrusivePtr_t<IThreadPool_t>(pool), uint32_t(state.range(0)));
    for (auto _ : state) {
      server.Post();
      pool->Drain();
    }
    if (server.session->Responses() != uint64_t(state.iterations())) state.SkipWithError("a Read went unanswered");
  }
  pool->Terminate();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadJobOnOneThread)->Arg(1)->Arg(100);

// With the workers of a real pool: the wake-ups of the director's and the job's turns
// are in the time.
void BM_ReadJobOnThePool(benchmark::State& state)
{
  IntrusivePtr_t<ThreadPool_t> pool = Make<ThreadPool_t>();
  pool->Initialise(4);
  {
    Server_t server(IntrusivePtr_t<IThreadPool_t>(pool), uint32_t(state.range(0)));
    uint64_t sent = 0;
    for (auto _ : state) {
      server.Post();
      server.session->WaitFor(++sent);
    }
    pool->Terminate();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadJobOnThePool)->Arg(1)->Arg(100)->UseRealTime();

}  // namespace
