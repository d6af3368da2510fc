/*
 * Exercises a bounded store of browse continuation points that drops its oldest entry only when
 * the caller allows it. Points are built locally, added, then looked up either through the same
 * object or through a copy rebuilt from encoded bytes, so matching has to go by content. Entry
 * order matters throughout, because it decides which point an eviction or a removal takes. Trace
 * recorders separate refusals that are reported from those that stay silent, and a last test runs
 * the store from several threads.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "encoding/ua_binary_codec.h"
#include "encoding/wrap_buffer.h"
#include "session/continuation_point_store.h"
#include "tests/session/support/session_test_bed.h"
#include "tests/support/trace_recorder.h"
#include "types/node_id_numeric.h"

using namespace travo;
using travo_test::Make;

namespace {

// A point of a browse of ns=0;i=<node> resuming at reference <index>.
IntrusivePtr_t<BrowseContinuationPoint_t> Point(uint32_t node, uint32_t index)
{
  BrowseDescription_t description;
  IntrusivePtr_t<NodeIdNumeric_t> nodeId = Make<NodeIdNumeric_t>();
  nodeId->Initialise(0, node);
  description.NodeId() = nodeId;
  IntrusivePtr_t<NodeIdNumeric_t> referenceType = Make<NodeIdNumeric_t>();
  referenceType->Initialise(0, 33);
  description.ReferenceTypeId() = referenceType;
  description.BrowseDirection().Value() = BrowseDirection_t::Forward;
  description.IncludeSubtypes().Value(true);
  description.ResultMask() = 63u;
  IntrusivePtr_t<BrowseContinuationPoint_t> point = Make<BrowseContinuationPoint_t>();
  // Two calls with the same node and index give equal points in separate objects, which the tests
  // on duplicates rely on. The check is an EXPECT because gtest's ASSERT macros return without a
  // value and so cannot be used in this function.
  EXPECT_EQ(point->SetState(IntrusivePtr_t<NodeId_t>(), description, 10, index), Good);
  return point;
}

// The point a client hands back: the stored point's bytes, unpacked again.
IntrusivePtr_t<BrowseContinuationPoint_t> RoundTrip(const BrowseContinuationPoint_t& stored)
{
  uint8_t memory[256];
  WrapBuffer_t buffer(memory, sizeof(memory));
  UABinaryCodec_t codec;
  EXPECT_EQ(stored.Encode(codec, buffer), Good);
  IntrusivePtr_t<BrowseContinuationPoint_t> returned = Make<BrowseContinuationPoint_t>();
  // Past the byte string's length prefix.
  EXPECT_EQ(returned->CopyFrom(memory + 4, int32_t(buffer.WriteIndex()) - 4), Good);
  // The bytes must be copied in first, since the state is decoded from them.
  EXPECT_EQ(returned->DecodeState(), Good);
  return returned;
}

IntrusivePtr_t<ContinuationPointStore_t> Store(uint32_t capacity)
{
  IntrusivePtr_t<ContinuationPointStore_t> store = Make<ContinuationPointStore_t>();
  EXPECT_EQ(store->Initialise(capacity), Good);
  return store;
}

}  // namespace

TEST(ContinuationPointStoreTest, AFullStoreRefusesUnlessTheOldestMayGo)
{
  IntrusivePtr_t<ContinuationPointStore_t> store = Store(10);
  std::vector<IntrusivePtr_t<BrowseContinuationPoint_t>> points;
  for (uint32_t i = 0; i < 10; ++i) {
    points.push_back(Point(85, i));
    ASSERT_EQ(store->Add(points.back(), false), Good);
  }
  travo_test::TraceRecorder_t recorder;
  IntrusivePtr_t<BrowseContinuationPoint_t> eleventh = Point(85, 10);
  EXPECT_EQ(store->Add(eleventh, false), BadNoContinuationPoints);
  EXPECT_EQ(recorder.CountReports(BadNoContinuationPoints), 0u);  // a client's doing, not a fault
  EXPECT_EQ(store->Count(), 10u);
  EXPECT_FALSE(store->Find(*eleventh));

  // The store holds indexes 0 to 9, so index 0 makes room for index 10 and the count stays at 10.
  EXPECT_EQ(store->Add(eleventh, true), Good);
  EXPECT_EQ(store->Count(), 10u);
  EXPECT_FALSE(store->Find(*points[0]));
  EXPECT_TRUE(store->Find(*points[1]));
  EXPECT_TRUE(store->Find(*eleventh));
}

TEST(ContinuationPointStoreTest, APointComesBackFromItsBytesAndGoesOnce)
{
  IntrusivePtr_t<ContinuationPointStore_t> store = Store(10);
  IntrusivePtr_t<BrowseContinuationPoint_t> stored = Point(85, 3);
  ASSERT_EQ(store->Add(stored, false), Good);
  IntrusivePtr_t<BrowseContinuationPoint_t> returned = RoundTrip(*stored);
  // A distinct object ensures that the lookup below cannot succeed by comparing addresses.
  ASSERT_NE(returned.get(), stored.get());

  EXPECT_TRUE(store->Find(*returned));
  EXPECT_FALSE(store->Find(*Point(85, 4)));  // another state is another point
  EXPECT_EQ(store->Remove(*returned), Good);
  EXPECT_FALSE(store->Find(*returned));
  travo_test::TraceRecorder_t recorder;
  EXPECT_EQ(store->Remove(*returned), BadNotFound);
  EXPECT_EQ(recorder.CountReports(BadNotFound), 0u);
}

TEST(ContinuationPointStoreTest, RemovingOneOfTwoEqualPointsTakesTheOlder)
{
  IntrusivePtr_t<ContinuationPointStore_t> store = Store(3);
  IntrusivePtr_t<BrowseContinuationPoint_t> older = Point(85, 1);
  IntrusivePtr_t<BrowseContinuationPoint_t> other = Point(86, 0);
  IntrusivePtr_t<BrowseContinuationPoint_t> younger = Point(85, 1);
  ASSERT_EQ(store->Add(older, false), Good);
  ASSERT_EQ(store->Add(other, false), Good);
  ASSERT_EQ(store->Add(younger, false), Good);
  // The order goes from older, other, younger to other, younger. Adding node 87 makes three again,
  // so the eviction for node 88 takes the other point. Had the younger entry gone instead, the
  // older would be evicted and the other still found.
  EXPECT_EQ(store->Remove(*younger), Good);
  // The older one went: once the store is full again, evicting the oldest drops the
  // other point, and the younger equal point is still found.
  ASSERT_EQ(store->Add(Point(87, 0), false), Good);
  EXPECT_EQ(store->Add(Point(88, 0), true), Good);
  EXPECT_FALSE(store->Find(*other));
  // This matches the younger entry, which has equal content.
  EXPECT_TRUE(store->Find(*older));
  EXPECT_EQ(older->RefCount(), 1);  // the store let go of its reference to it
}

TEST(ContinuationPointStoreTest, ANullPointIsRefusedAfterTheEvictionItWasAllowed)
{
  IntrusivePtr_t<ContinuationPointStore_t> store = Store(2);
  IntrusivePtr_t<BrowseContinuationPoint_t> first = Point(85, 0);
  ASSERT_EQ(store->Add(first, false), Good);
  ASSERT_EQ(store->Add(Point(85, 1), false), Good);
  travo_test::TraceRecorder_t recorder;
  // The eviction comes before the null check: the count falls from 2 to 1 and the first point is
  // lost although nothing is added. Unlike a full store, this is reported.
  EXPECT_EQ(store->Add(IntrusivePtr_t<const BrowseContinuationPoint_t>(), true), BadUnexpectedError);
  EXPECT_EQ(recorder.CountReports(BadUnexpectedError), 1u);
  EXPECT_EQ(store->Count(), 1u);
  EXPECT_FALSE(store->Find(*first));
}

TEST(ContinuationPointStoreTest, ACapacityOfZeroStoresNothing)
{
  IntrusivePtr_t<ContinuationPointStore_t> store = Store(0);
  EXPECT_EQ(store->Add(Point(85, 0), false), BadNoContinuationPoints);
  // Allowing an eviction does not help when there is no entry to evict.
  EXPECT_EQ(store->Add(Point(85, 0), true), BadNoContinuationPoints);
  EXPECT_EQ(store->Count(), 0u);
}

TEST(ContinuationPointStoreTest, JobsOnSeveralWorkersEachGetTheirOwnPointsBack)
{
  // Four browses of one session add and remove their points at once; each point is
  // found and removed exactly once and the store ends empty.
  IntrusivePtr_t<ContinuationPointStore_t> store = Store(1000);
  std::atomic<int> failures{0};
  std::vector<std::thread> jobs;
  for (uint32_t job = 0; job < 4; ++job) {
    // The job number is captured by value because the loop changes it, while the store and the
    // counter are shared by reference and outlive the threads, which are joined below.
    jobs.emplace_back([&store, &failures, job] {
      for (uint32_t i = 0; i < 200; ++i) {
        // Each job has its own node, so no job can remove another's equal point. A job holds one
        // point at a time, so at most four are stored and the capacity of 1000 is never reached.
        IntrusivePtr_t<BrowseContinuationPoint_t> point = Point(100 + job, i);
        if (store->Add(point, false).IsBad()) ++failures;
        if (!store->Find(*point)) ++failures;
        if (store->Remove(*point).IsBad()) ++failures;
      }
    });
  }
  for (std::thread& job : jobs) job.join();
  EXPECT_EQ(failures.load(), 0);
  EXPECT_EQ(store->Count(), 0u);
}
