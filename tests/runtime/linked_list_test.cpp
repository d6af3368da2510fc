/*
 * Takes a list of plain values through search, removal and cursor deletion, where lookups answer
 * with a pointer to the stored value, or null.
 */
#include "runtime/linked_list.h"

#include <gtest/gtest.h>

namespace {

TEST(LinkedList, FindRemoveAndCursor)
{
  travo::LinkedList_t<unsigned int> list;
  EXPECT_EQ(list.GetFirst(), nullptr);
  for (unsigned int v : {5u, 7u, 9u}) EXPECT_TRUE(list.AddToTail(v));
  EXPECT_EQ(list.GetNext(), nullptr);
  unsigned int* seven = list.Find(7);
  ASSERT_NE(seven, nullptr);
  EXPECT_EQ(*seven, 7u);
  // Find left the cursor on 7, so 9 follows.
  EXPECT_EQ(*list.GetNext(), 9u);
  EXPECT_TRUE(list.Remove(7));
  EXPECT_FALSE(list.Remove(8));
  EXPECT_EQ(list.Count(), 2u);
  EXPECT_EQ(*list.GetAt(1), 9u);
  EXPECT_EQ(list.GetAt(2), nullptr);
  list.ResetCurrent();
  EXPECT_EQ(*list.GetNext(), 5u);
  list.DeleteCurrent();
  // Deleting 5 at the cursor must not break the walk.
  EXPECT_EQ(*list.GetNext(), 9u);
  list.DeleteAll();
  EXPECT_EQ(list.Count(), 0u);
}

}  // namespace
