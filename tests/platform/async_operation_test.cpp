/*
 * Checks how AsyncOperation_t hands a status from the thread that calls Complete to those that
 * call Wait. Begin opens a round, and Wait returns that round's status whether the completion
 * comes before or after it.
 */
#include "platform/async_operation.h"

#include <gtest/gtest.h>

#include <thread>

#include "runtime/intrusive_ptr.h"
#include "runtime/safe_ref_count.h"

using travo::AsyncOperation_t;
using travo::IntrusivePtr_t;

namespace {

IntrusivePtr_t<AsyncOperation_t> MakeOperation()
{
  return IntrusivePtr_t<AsyncOperation_t>(new travo::SafeRefCount_t<AsyncOperation_t>(), true);
}

// A completion that arrives before anybody waits must not be lost.
TEST(AsyncOperationTest, CompletionBeforeTheWaitIsKept)
{
  IntrusivePtr_t<AsyncOperation_t> operation = MakeOperation();
  EXPECT_EQ(travo::Good, operation->Begin().Value());
  operation->Complete(travo::BadTimeout);
  EXPECT_EQ(travo::BadTimeout, operation->Wait().Value());
  // Waiting does not use up the result; a second wait gets the same status.
  EXPECT_EQ(travo::BadTimeout, operation->Wait().Value());
}

TEST(AsyncOperationTest, WaitReturnsWhatAnotherThreadCompletedWith)
{
  IntrusivePtr_t<AsyncOperation_t> operation = MakeOperation();
  operation->Begin();
  // The lambda copies the pointer, so the thread holds its own reference to the operation.
  std::thread completer([operation] { operation->Complete(travo::BadNotFound); });
  EXPECT_EQ(travo::BadNotFound, operation->Wait().Value());
  completer.join();
}

TEST(AsyncOperationTest, BeginStartsAFreshOperation)
{
  IntrusivePtr_t<AsyncOperation_t> operation = MakeOperation();
  operation->Begin();
  operation->Complete(travo::BadTimeout);
  operation->Wait();
  // Must drop the kept BadTimeout, or the next wait could return it before the new thread
  // completes.
  operation->Begin();
  std::thread completer([operation] { operation->Complete(travo::Good); });
  EXPECT_EQ(travo::Good, operation->Wait().Value());
  completer.join();
}

TEST(AsyncOperationTest, EveryWaiterWakes)
{
  IntrusivePtr_t<AsyncOperation_t> operation = MakeOperation();
  operation->Begin();
  travo::Status_t seen[3];
  std::thread waiters[3];
  // The index is captured by value because the loop changes it. Each thread fills its own slot,
  // read only after the joins.
  for (int i = 0; i < 3; ++i) waiters[i] = std::thread([&, i] { seen[i] = operation->Wait(); });
  operation->Complete(travo::BadInternalError);
  for (auto& w : waiters) w.join();
  for (auto& s : seen) EXPECT_EQ(travo::BadInternalError, s.Value());
}

}  // namespace
