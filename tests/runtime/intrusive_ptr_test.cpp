/*
 * Checks that the intrusive holder keeps reference counts balanced when it is copied, taken from,
 * swapped, converted or made to adopt a reference. Probes start with a count of zero, so the
 * holders decide when they are deleted. Counts are read while holders live and the destruction
 * counter after they are gone, so both a lost reference and a surplus release show up. Inner
 * scopes make the holders end before that last check.
 */
#include "runtime/intrusive_ptr.h"

#include <gtest/gtest.h>

#include "runtime/array.h"
#include "tests/runtime/probe.h"

namespace {

using travo::IntrusivePtr_t;

TEST(IntrusivePtr, HolderTakesAndGivesBackOneReference)
{
  std::atomic<int> destroyed{0};
  Probe_t* probe = NewProbe(&destroyed);
  {
    // With true the holder adds a reference of its own, which takes the count from 0 to 1.
    IntrusivePtr_t<Probe_t> a(probe, true);
    EXPECT_EQ(probe->RefCount(), 1);
    IntrusivePtr_t<Probe_t> b(a);
    IntrusivePtr_t<Probe_t> c;
    c = b;
    EXPECT_EQ(probe->RefCount(), 3);
    // Here a, b and c share the probe. Assigning a holder what it already holds must leave the
    // count at 3, whether the source is a holder or the raw pointer.
    a = a;             // self-assignment
    b = probe;         // assigning the raw pointer it holds
    EXPECT_EQ(probe->RefCount(), 3);
    EXPECT_TRUE(a == c);
    c.reset();
    EXPECT_FALSE(c.is_set());
    EXPECT_EQ(c.get(), nullptr);
    EXPECT_EQ(probe->RefCount(), 2);
  }
  EXPECT_EQ(destroyed, 1);
}

// A holder taken from hands its one reference over: the count neither rises nor falls,
// the holder is left empty, and an assignment gives back the reference it replaces.
TEST(IntrusivePtr, TakingFromAHolderHandsItsReferenceOver)
{
  std::atomic<int> destroyed{0};
  Probe_t* first = NewProbe(&destroyed);
  Probe_t* second = NewProbe(&destroyed);
  {
    IntrusivePtr_t<Probe_t> a(first);
    IntrusivePtr_t<Probe_t> b(static_cast<IntrusivePtr_t<Probe_t>&&>(a));
    EXPECT_FALSE(a.is_set());
    EXPECT_EQ(b.get(), first);
    EXPECT_EQ(first->RefCount(), 1);

    // Taking over also works across a conversion to const: the same single reference changes
    // hands.
    IntrusivePtr_t<const Probe_t> view(static_cast<IntrusivePtr_t<Probe_t>&&>(b));
    EXPECT_FALSE(b.is_set());
    EXPECT_EQ(first->RefCount(), 1);

    IntrusivePtr_t<Probe_t> c(second);
    // b was emptied above, so this assignment has no old reference to give back.
    b = static_cast<IntrusivePtr_t<Probe_t>&&>(c);
    EXPECT_FALSE(c.is_set());
    EXPECT_EQ(second->RefCount(), 1);
    // The holder must not end up empty or release its own object when source and target are the
    // same.
    b = static_cast<IntrusivePtr_t<Probe_t>&&>(b);  // taking from itself
    EXPECT_EQ(b.get(), second);
    EXPECT_EQ(second->RefCount(), 1);

    // view had the only reference to first, so first is destroyed while second moves in with its
    // count still 1.
    view = static_cast<IntrusivePtr_t<Probe_t>&&>(b);  // the one it held goes
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(view.get(), second);
    EXPECT_EQ(second->RefCount(), 1);
    view = IntrusivePtr_t<Probe_t>();
    EXPECT_EQ(destroyed, 2);
  }
  EXPECT_EQ(destroyed, 2);
}

TEST(IntrusivePtr, AdoptingConstructorKeepsTheCallersReference)
{
  std::atomic<int> destroyed{0};
  Probe_t* probe = NewProbe(&destroyed);
  // This reference, taken by hand, is the one the holder adopts. Because false adds none, the
  // count stays 1 and the holder's end deletes the probe; with true it would reach 2 and the probe
  // would leak.
  probe->AddRef();
  { IntrusivePtr_t<Probe_t> adopted(probe, false); EXPECT_EQ(probe->RefCount(), 1); }
  EXPECT_EQ(destroyed, 1);
}

TEST(IntrusivePtr, SwapAndNullSourcesChangeNoCount)
{
  std::atomic<int> destroyed{0};
  IntrusivePtr_t<Probe_t> a(NewProbe(&destroyed));
  IntrusivePtr_t<Probe_t> b(NewProbe(&destroyed));
  Probe_t* first = a.get();
  a.swap(b);
  EXPECT_EQ(b.get(), first);
  EXPECT_EQ(first->RefCount(), 1);
  // Asking for a reference on a null pointer must not touch an object.
  IntrusivePtr_t<Probe_t> empty(nullptr, true);
  EXPECT_FALSE(empty.is_set());
  EXPECT_TRUE(empty == IntrusivePtr_t<Probe_t>());
  EXPECT_FALSE(a == b);
  // After the swap a holds the probe made second. Assigning an empty holder drops its only
  // reference, hence one destruction.
  a = empty;
  EXPECT_EQ(destroyed, 1);
}

// A base that lies at an offset and one behind a virtual base.
class Other_t { public: virtual ~Other_t() {} int x = 0; };
// Other_t has data of its own, so the Probe_t part has a different address from the whole object
// and a holder must convert the pointer, not reinterpret it.
class Offset_t : public Other_t, public Probe_t {};
// The place of a virtual base is found through the object at run time, so this conversion needs a
// live object.
class ViaVirtual_t : public virtual travo::IRefCount_t, public travo::Allocatable_t {};
class Derived_t : public Other_t, public ViaVirtual_t {};

TEST(IntrusivePtr, ConvertingToABaseFindsTheBasePart)
{
  IntrusivePtr_t<Offset_t> derived(new travo::SafeRefCount_t<Offset_t>());
  IntrusivePtr_t<Probe_t> base(derived);
  EXPECT_EQ(base.get(), static_cast<Probe_t*>(derived.get()));
  EXPECT_EQ(derived->RefCount(), 2);

  IntrusivePtr_t<Derived_t> d(new travo::SafeRefCount_t<Derived_t>());
  IntrusivePtr_t<travo::IRefCount_t> counted(d);
  EXPECT_EQ(counted->RefCount(), 2);

  IntrusivePtr_t<Offset_t> none;
  // A null source must stay null; adding the base's offset to it blindly would make a pointer that
  // looks set.
  IntrusivePtr_t<Probe_t> stillNone(none);
  EXPECT_FALSE(stillNone.is_set());

  IntrusivePtr_t<const Probe_t> constView(base);
  // derived, base and constView share one count, which makes 3.
  EXPECT_EQ(constView->RefCount(), 3);
}

TEST(IntrusivePtr, ArrayOfHoldersReleasesEachOnce)
{
  std::atomic<int> destroyed{0};
  {
    travo::Array_t<IntrusivePtr_t<Probe_t>> holders;
    // Slots 1 and 3 stay empty, so the array's destruction must release two probes and pass over
    // the empty holders.
    ASSERT_TRUE(holders.Initialise(4).IsGood());
    holders[0] = NewProbe(&destroyed);
    holders[2] = NewProbe(&destroyed);
  }
  EXPECT_EQ(destroyed, 2);
}

TEST(IntrusivePtrDeathTest, AccessThroughAnEmptyHolderHalts)
{
  IntrusivePtr_t<Probe_t> empty;
  EXPECT_DEATH(empty->value = 1, "");
  EXPECT_DEATH((*empty).value = 1, "");
}

}  // namespace
