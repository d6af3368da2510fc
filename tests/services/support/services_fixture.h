#ifndef TRAVO_TESTS_SERVICES_SUPPORT_SERVICES_FIXTURE_H
#define TRAVO_TESTS_SERVICES_SUPPORT_SERVICES_FIXTURE_H

#include <cstdint>
#include <new>
#include <vector>

#include <gtest/gtest.h>

#include "addressspace/address_space.h"
#include "addressspace/i_method_node.h"
#include "addressspace/i_object_node.h"
#include "addressspace/i_reference.h"
#include "addressspace/i_variable_node.h"
#include "addressspace/i_view_node.h"
#include "core/post_event.h"
#include "core/server_configuration.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/safe_ref_count.h"
#include "tests/core/support/fakes.h"
#include "tests/services/support/recorder.h"
#include "tests/services/support/service_fakes.h"
#include "types/data_value.h"
#include "types/node_id_numeric.h"
#include "types/numbers.h"
#include "types/qualified_name.h"
#include "types/request_message.h"

namespace services_test {

using namespace travo;

template <typename T>
IntrusivePtr_t<T> Make()
{
  return IntrusivePtr_t<T>(new SafeRefCount_t<T>(), true);
}

IntrusivePtr_t<NodeIdNumeric_t> Id(uint32_t identifier, uint16_t namespaceIndex = 1);
// The numeric identifier of a NodeId, 0 for any other kind or none.
uint32_t NumberOf(const IntrusivePtr_t<const NodeId_t>& id);
IntrusivePtr_t<DataValue_t> Int32Value(int32_t value);
IntrusivePtr_t<QualifiedName_t> Name(const char* name, uint16_t namespaceIndex = 1);

// A configuration with a manually stepped pool and an address space that holds the
// standard reference types and the common standard DataTypes (each with its HasSubtype
// tree), into which each test puts its nodes, all visible, in namespace 1. The session that sends the requests and the
// directors the jobs report to are recorders.
class ServicesTest_t : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  // Nodes; each has a BrowseName and a DisplayName from its name.
  IntrusivePtr_t<IObjectNode_t> Object(uint32_t id, const char* name);
  IntrusivePtr_t<IVariableNode_t> Variable(uint32_t id, const char* name, IntrusivePtr_t<DataValue_t> value);
  IntrusivePtr_t<IMethodNode_t> Method(uint32_t id, const char* name);
  IntrusivePtr_t<IViewNode_t> View(uint32_t id, const char* name);
  void Named(INode_t& node, const char* name);
  // A two-way reference: forward at the source, inverse at the target.
  void Link(const IntrusivePtr_t<INode_t>& source, uint32_t type, const IntrusivePtr_t<INode_t>& target);
  // A forward reference by NodeId only, to a node that need not exist.
  IntrusivePtr_t<IReference_t> LinkTo(const IntrusivePtr_t<INode_t>& source, uint32_t type, uint32_t target);

  // A request as the session forwards it: its context filled for the test's user.
  template <typename R>
  IntrusivePtr_t<R> Request()
  {
    IntrusivePtr_t<R> request = Make<R>();
    Stamp(*request);
    return request;
  }
  void Stamp(RequestMessage_t& request);

  // Runs one job on one request the way its director does: the job is made,
  // initialised (with the extra arguments its Initialise takes) and posted the event,
  // and the pool runs until it is idle.
  template <typename Job, typename E, typename... Extra>
  IntrusivePtr_t<Job> RunJob(const IntrusivePtr_t<typename E::Request_t>& request, const Extra&... extra)
  {
    ScopedPtr_t<E> event(new E());
    event->ReplyTo() = session;
    event->Request() = request;
    return RunJobWith<Job>(event, extra...);
  }
  template <typename Job, typename E, typename... Extra>
  IntrusivePtr_t<Job> RunJobWith(ScopedPtr_t<E>& event, const Extra&... extra)
  {
    IntrusivePtr_t<Job> job = Make<Job>();
    EXPECT_TRUE(job->Initialise(configuration, extra...).IsGood());
    jobs.push_back(IntrusivePtr_t<IActiveObject_t>(job));
    PostEvent(job.get(), event);
    pool->RunAll();
    return job;
  }

  IntrusivePtr_t<travo_test::ManualPool_t> pool;
  IntrusivePtr_t<ServerConfiguration_t> configuration;
  IntrusivePtr_t<AddressSpace_t> space;
  IntrusivePtr_t<TestPermissions_t> permissions;
  IntrusivePtr_t<Recorder_t> session;
  IntrusivePtr_t<Recorder_t> director;
  std::vector<IntrusivePtr_t<IActiveObject_t>> jobs;
};

}  // namespace services_test

#endif
