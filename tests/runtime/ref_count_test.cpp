/*
 * Checks the counting that SafeRefCount_t adds to a class, from single steps to many threads at
 * once. Objects start at zero, and the Release that brings the count back to zero deletes them, so
 * no test may touch an object after that call. Further tests cover a shared virtual counting base,
 * a class without counting of its own, and objects that refuse to be counted.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "runtime/array.h"
#include "runtime/intrusive_ptr.h"
#include "tests/runtime/probe.h"

namespace {

using travo::IRefCount_t;
using travo::SafeRefCount_t;

TEST(RefCount, CountsAndDeletesOnceInTheLastRelease)
{
  std::atomic<int> destroyed{0};
  Probe_t* probe = NewProbe(&destroyed);
  EXPECT_EQ(probe->RefCount(), 0);
  probe->AddRef();
  probe->AddRef();
  EXPECT_EQ(probe->RefCount(), 2);
  probe->Release();
  EXPECT_EQ(probe->RefCount(), 1);
  EXPECT_EQ(destroyed, 0);
  probe->Release();
  EXPECT_EQ(destroyed, 1);
}

TEST(RefCount, UnbalancedReleaseGoesNegativeWithoutDeleting)
{
  std::atomic<int> destroyed{0};
  Probe_t* probe = NewProbe(&destroyed);
  // Going from 0 to -1 does not pass the deleting step from 1 to 0, so the probe survives and must
  // be deleted by hand.
  probe->Release();
  EXPECT_EQ(probe->RefCount(), -1);
  EXPECT_EQ(destroyed, 0);
  delete probe;
  EXPECT_EQ(destroyed, 1);
}

// Interfaces that share one virtual counting base, as the node interfaces do.
class IFirst_t : public virtual IRefCount_t { public: virtual int First() const = 0; };
// Virtual inheritance leaves a single IRefCount_t part in Both_t; with ordinary inheritance each
// interface would bring its own.
class ISecond_t : public virtual IRefCount_t { public: virtual int Second() const = 0; };
class Both_t : public travo::Allocatable_t, public IFirst_t, public ISecond_t {
public:
  ~Both_t() override { ++destroyed; }
  int First() const override { return 1; }
  int Second() const override { return 2; }
  static int destroyed;
};
int Both_t::destroyed = 0;

TEST(RefCount, VirtualBaseGivesOneCountThroughEveryInterface)
{
  // The counter is static and outlasts a test run, so it is cleared for repeated runs in one
  // process.
  Both_t::destroyed = 0;
  Both_t* both = new SafeRefCount_t<Both_t>();
  IFirst_t* first = both;
  ISecond_t* second = both;
  first->AddRef();
  second->AddRef();
  EXPECT_EQ(first->RefCount(), 2);
  EXPECT_EQ(second->RefCount(), 2);
  // The two references were taken through different interfaces and are given back through the base
  // and the second one, yet they meet in one count.
  static_cast<IRefCount_t*>(first)->Release();
  second->Release();
  EXPECT_EQ(Both_t::destroyed, 1);
}

TEST(RefCount, ManyThreadsKeepTheCountAndDeleteOnce)
{
  std::atomic<int> destroyed{0};
  Probe_t* probe = NewProbe(&destroyed);
  // This reference keeps the count at 1 or more while the threads work. Without it a thread's
  // Release could reach zero and delete the probe under the others.
  probe->AddRef();
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([probe] {
      for (int i = 0; i < 1000000; ++i) {
        probe->AddRef();
        probe->Release();
      }
    });
  }
  for (auto& t : threads) t.join();
  // The 8 million pairs must cancel out exactly; a lost update would leave another count or delete
  // the probe early.
  EXPECT_EQ(probe->RefCount(), 1);
  EXPECT_EQ(destroyed, 0);
  probe->Release();
  EXPECT_EQ(destroyed, 1);
}

TEST(RefCount, ClassWithoutCountingBaseGetsItsOwnCounting)
{
  auto* bytes = new SafeRefCount_t<travo::Array_t<unsigned char>>();
  bytes->AddRef();
  EXPECT_EQ(bytes->RefCount(), 1);
  ASSERT_TRUE(bytes->Initialise(37).IsGood());
  bytes->Release();  // must free the block and the object: the sanitizer build checks
}

TEST(RefCount, PlacementFormReturnsItsTarget)
{
  alignas(int) unsigned char storage[sizeof(int)];
  travo::PlacementNew_t placement(storage);
  // The requested 1000 bytes exceed the storage, but this form only returns the address and
  // nothing is written there.
  EXPECT_EQ(operator new(1000, placement), static_cast<void*>(storage));
}

class Uncounted_t : public IRefCount_t, public travo::Allocatable_t {
public:
  TRAVO_UNCOUNTED_REF_COUNT()
};

TEST(RefCountDeathTest, CountingAnUncountedObjectHalts)
{
  // The object lives on the stack, so a last Release must not be able to delete it. Halting at the
  // first AddRef rules that out, also when a holder makes the call.
  Uncounted_t value;
  EXPECT_DEATH(value.AddRef(), "");
  EXPECT_DEATH(travo::IntrusivePtr_t<Uncounted_t> holder(&value), "");
}

}  // namespace
