/*
 * Wraps a std::function as a runnable, so that a test can write the work as a lambda.
 */
#ifndef TRAVO_TESTS_PLATFORM_SUPPORT_TEST_RUNNABLE_H
#define TRAVO_TESTS_PLATFORM_SUPPORT_TEST_RUNNABLE_H

#include <functional>
#include <utility>

#include "platform/i_runnable.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/safe_ref_count.h"

namespace travo_test {

// A runnable that runs a given function.
class TestRunnable_t : public travo::IRunnable_t {
public:
  void SetNext(const travo::IntrusivePtr_t<travo::IRunnable_t>& next) override { link_ = next; }
  // Answers the link itself, not a copy, so the caller can change it in place.
  travo::IntrusivePtr_t<travo::IRunnable_t>& NextLink() override { return link_; }
  void Run() override
  {
    if (body_) body_();
  }
  // Passing nullptr drops the old body with whatever it captured; a later Run then does nothing.
  void SetBody(std::function<void()> body) { body_ = std::move(body); }

  static travo::IntrusivePtr_t<TestRunnable_t> Make(std::function<void()> body = nullptr)
  {
    travo::IntrusivePtr_t<TestRunnable_t> runnable(new travo::SafeRefCount_t<TestRunnable_t>(), true);
    runnable->SetBody(std::move(body));
    return runnable;
  }

private:
  travo::IntrusivePtr_t<travo::IRunnable_t> link_;
  std::function<void()> body_;
};

}  // namespace travo_test

#endif
