/*
 * Checks that the scoped holder has one owner at a time and deletes its object exactly once. Event
 * objects raise counters in their destructors, so the tests can tell a move or swap, which
 * destroys nothing by itself, from a replacement. The counters are locals declared before the
 * holders, so they are still there when the holders end.
 */
#include "runtime/scoped_ptr.h"

#include <gtest/gtest.h>

#include "runtime/allocatable.h"

namespace {

using travo::ScopedPtr_t;

struct Event_t : travo::Allocatable_t {
  // The pointer must not be null, because the destructor writes through it unchecked.
  explicit Event_t(int* d) : destroyed(d) {}
  ~Event_t() override { ++*destroyed; }
  int* destroyed;
};
struct DerivedEvent_t : Event_t {
  DerivedEvent_t(int* d, int* dd) : Event_t(d), derivedDestroyed(dd) {}
  // The base destructor runs after this one, so deleting a derived event raises both counters by
  // one.
  ~DerivedEvent_t() override { ++*derivedDestroyed; }
  int* derivedDestroyed;
};

TEST(ScopedPtr, ResetDeletesTheOldObjectAfterTheNewIsInPlace)
{
  int destroyed = 0;
  ScopedPtr_t<Event_t> holder(new Event_t(&destroyed));
  Event_t* second = new Event_t(&destroyed);
  holder.reset(second);
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(holder.get(), second);
  holder.reset();
  EXPECT_EQ(destroyed, 2);
  EXPECT_FALSE(holder.is_set());
  holder.reset();  // on an empty holder: nothing
  EXPECT_EQ(destroyed, 2);
}

TEST(ScopedPtr, TransferMovesOwnershipAndDestroysTheDestinationsOldObject)
{
  int destroyed = 0;
  int derivedDestroyed = 0;
  ScopedPtr_t<DerivedEvent_t> source(new DerivedEvent_t(&destroyed, &derivedDestroyed));
  ScopedPtr_t<Event_t> destination(new Event_t(&destroyed));
  DerivedEvent_t* moved = source.get();
  travo::ScopedPtrTransfer(source, destination);
  EXPECT_FALSE(source.is_set());
  EXPECT_EQ(destination.get(), moved);
  EXPECT_EQ(destroyed, 1);
  // Transferring a holder to itself must neither empty it nor delete its object.
  travo::ScopedPtrTransfer(destination, destination);
  EXPECT_EQ(destination.get(), moved);
  destination.reset();
  EXPECT_EQ(derivedDestroyed, 1);  // destroyed completely through the base holder
  // One for the destination's old event and one for the base part of the moved object.
  EXPECT_EQ(destroyed, 2);
}

TEST(ScopedPtr, SwapDestroysNothing)
{
  int destroyed = 0;
  ScopedPtr_t<Event_t> a(new Event_t(&destroyed));
  ScopedPtr_t<Event_t> b;
  a.swap(b);
  EXPECT_FALSE(a.is_set());
  EXPECT_TRUE(b.is_set());
  EXPECT_EQ(destroyed, 0);
}

TEST(ScopedPtrDeathTest, EmptyAccessAndResettingToTheHeldPointerHalt)
{
  int destroyed = 0;
  ScopedPtr_t<Event_t> empty;
  EXPECT_DEATH(empty->destroyed = nullptr, "");
  ScopedPtr_t<Event_t> holder(new Event_t(&destroyed));
  // Going on would delete the object and leave the holder pointing at it. The halt happens in a
  // child process, so the holder here still owns its event.
  EXPECT_DEATH(holder.reset(holder.get()), "");
}

}  // namespace
