#ifndef TRAVO_TESTS_SESSION_SUPPORT_EVENT_SINK_H
#define TRAVO_TESTS_SESSION_SUPPORT_EVENT_SINK_H

#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

#include "core/actor_event.h"
#include "core/i_active_object.h"
#include "runtime/intrusive_ptr.h"

namespace travo_test {

// Stands in for any actor the session side posts to (a channel, a director, a
// subscription): it keeps every event it is given, with the event's number.
class EventSink_t : public travo::IActiveObject_t {
public:
  EventSink_t() : terminations_(0) {}
  ~EventSink_t() override {}

  void Run() override {}
  void SetNext(const travo::IntrusivePtr_t<travo::IRunnable_t>& next) override { link_ = next; }
  travo::IntrusivePtr_t<travo::IRunnable_t>& NextLink() override { return link_; }
  void Post(travo::IActiveObject_t*, travo::ScopedPtr_t<travo::ActorEvent_t>& event) override { Post(event); }
  void Post(travo::ScopedPtr_t<travo::ActorEvent_t>& event) override;
  void Terminate() override { ++terminations_; }

  size_t Count() const { return events_.size(); }
  // How many of the kept events are of class E.
  template <typename E>
  size_t CountOf() const
  {
    size_t n = 0;
    for (const Kept_t& kept : events_) n += kept.id == E::kId ? 1 : 0;
    return n;
  }
  // The index-th kept event, when it is of class E; null otherwise.
  template <typename E>
  E* At(size_t index) const
  {
    if (index >= events_.size() || events_[index].id != E::kId) return nullptr;
    return static_cast<E*>(events_[index].event.get());
  }
  // The last kept event of class E, or null.
  template <typename E>
  E* Last() const
  {
    for (size_t i = events_.size(); i > 0; --i) {
      if (events_[i - 1].id == E::kId) return static_cast<E*>(events_[i - 1].event.get());
    }
    return nullptr;
  }
  travo::ActorEventId_t IdAt(size_t index) const { return events_[index].id; }
  void Clear() { events_.clear(); }
  int Terminations() const { return terminations_; }

private:
  struct Kept_t {
    travo::ActorEventId_t id;
    std::unique_ptr<travo::ActorEvent_t> event;
  };
  std::vector<Kept_t> events_;
  travo::IntrusivePtr_t<travo::IRunnable_t> link_;
  int terminations_;
};

}  // namespace travo_test

#endif
