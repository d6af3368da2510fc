/*
 * Records what an object under test posts to its neighbours. Post takes ownership of the event,
 * gets its number from EventIdProbe_t and appends number and event to two parallel vectors, which
 * the lookups then search. Nothing is queued or run later, so a test can inspect an event as soon
 * as Post returns. With acknowledgesHellos set, a recorded Hello is answered from inside Post.
 */
#ifndef TRAVO_TESTS_TRANSPORT_SUPPORT_CAPTURING_ACTOR_H
#define TRAVO_TESTS_TRANSPORT_SUPPORT_CAPTURING_ACTOR_H

#include <cstdint>
#include <memory>
#include <vector>

#include "core/actor_event.h"
#include "core/i_active_object.h"
#include "core/post_event.h"
#include "runtime/intrusive_ptr.h"
#include "tests/transport/support/event_id_probe.h"
#include "transport/acknowledge_hello_event.h"
#include "transport/hello_received_event.h"

namespace travo_test {

// Stands in for a director, a session or a connection: keeps every event posted to it.
class CapturingActor_t : public travo::IActiveObject_t {
public:
  void Run() override {}
  void SetNext(const travo::IntrusivePtr_t<travo::IRunnable_t>& next) override { link_ = next; }
  travo::IntrusivePtr_t<travo::IRunnable_t>& NextLink() override { return link_; }
  void Post(travo::IActiveObject_t*, travo::ScopedPtr_t<travo::ActorEvent_t>& event) override { Post(event); }
  void Post(travo::ScopedPtr_t<travo::ActorEvent_t>& event) override
  {
    if (!event.is_set()) return;
    // Read while event still owns the object; release() below empties it.
    const uint32_t id = EventIdProbe_t::IdOf(*event);
    ids_.push_back(id);
    events_.emplace_back(event.release());
    if (acknowledgesHellos && id == static_cast<uint32_t>(travo::HelloReceivedEvent_t::kId)) {
      travo::ScopedPtr_t<travo::AcknowledgeHelloEvent_t> acknowledge(new travo::AcknowledgeHelloEvent_t());
      // event is empty by now, so the connection to answer comes from the stored Hello.
      travo::PostEvent(static_cast<travo::HelloReceivedEvent_t*>(events_.back().get())->Connection().get(), acknowledge);
    }
  }
  void Terminate() override { ++terminations; }

  size_t Count() const { return events_.size(); }
  std::vector<uint32_t> Ids() const { return ids_; }
  uint32_t Id(size_t i) const { return ids_.at(i); }
  // The event at i, which must have E's number.
  template <typename E>
  E* At(size_t i)
  {
    // An index past the end gives nullptr here, whereas Id throws std::out_of_range. The returned
    // pointer stays owned by events_ and dies with Clear.
    if (i >= ids_.size() || ids_[i] != static_cast<uint32_t>(E::kId)) return nullptr;
    return static_cast<E*>(events_[i].get());
  }
  // The last event of E's number.
  template <typename E>
  E* Last()
  {
    // i runs from size down to 1 so that the unsigned index never wraps. For numbers 52, 62, 52 a
    // search for 52 returns index 2.
    for (size_t i = ids_.size(); i > 0; --i) {
      if (ids_[i - 1] == static_cast<uint32_t>(E::kId)) return static_cast<E*>(events_[i - 1].get());
    }
    return nullptr;
  }
  size_t CountOf(uint32_t id) const
  {
    size_t n = 0;
    for (uint32_t seen : ids_) n += seen == id ? 1 : 0;
    return n;
  }
  void Clear()
  {
    // Both are emptied together to keep their indices matched; terminations keeps its count.
    ids_.clear();
    events_.clear();
  }
  int terminations = 0;
  // As the connection director: every whole Hello gets a place at once.
  bool acknowledgesHellos = false;

private:
  travo::IntrusivePtr_t<travo::IRunnable_t> link_;
  std::vector<uint32_t> ids_;
  std::vector<std::unique_ptr<travo::ActorEvent_t>> events_;
};

}  // namespace travo_test

#endif
