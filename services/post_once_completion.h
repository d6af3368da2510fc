#ifndef TRAVO_SERVICES_POST_ONCE_COMPLETION_H
#define TRAVO_SERVICES_POST_ONCE_COMPLETION_H

#include <atomic>
#include <cstdint>
#include <new>

#include "core/i_active_object.h"
#include "core/post_event.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/scoped_ptr.h"
#include "runtime/status.h"
#include "runtime/trace.h"

namespace travo {

// The part every completion object of a job shares: the event prepared for one
// operation and the job it goes to. The application may complete on any thread, even
// twice or from two threads at once; only the first call takes the event, so the job
// hears of each operation once. The completion keeps the job alive until the
// application lets go of it; a job that has ended by then drops the event.
template <typename E>
class PostOnceCompletion_t {
public:
  PostOnceCompletion_t() : event_(nullptr) {}
  ~PostOnceCompletion_t() { delete event_.load(); }
  PostOnceCompletion_t(const PostOnceCompletion_t&) = delete;
  PostOnceCompletion_t& operator=(const PostOnceCompletion_t&) = delete;

protected:
  Status_t Prepare(uint32_t index, const IntrusivePtr_t<IActiveObject_t>& job, const char* functionName)
  {
    E* event = new (std::nothrow) E(index);
    if (event == nullptr) return TRAVO_REPORT(functionName, BadOutOfMemory);
    delete event_.exchange(event);
    job_ = job;
    return Status_t();
  }

  // Fills the event with fill(E&) and posts it, unless it has gone already.
  template <typename Fill>
  void PostOnce(Fill fill)
  {
    ScopedPtr_t<E> event(event_.exchange(nullptr));
    if (!event.is_set() || !job_.is_set()) return;
    fill(*event);
    PostEvent(job_.get(), event);
  }

private:
  std::atomic<E*> event_;
  IntrusivePtr_t<IActiveObject_t> job_;
};

}  // namespace travo

#endif
