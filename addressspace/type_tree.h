#ifndef TRAVO_ADDRESSSPACE_TYPE_TREE_H
#define TRAVO_ADDRESSSPACE_TYPE_TREE_H

#include <atomic>
#include <cstdint>

#include "platform/lock.h"

namespace travo {

class NodeId_t;

// The supertype of each type that has been asked about, kept by an address space for
// every thread that asks it, so that "is this type a subtype of that one" climbs links
// here instead of making and locking an iterator on each type node on the way. A
// reader neither locks nor writes: each link sits in a slot under a sequence number,
// and a slot that changes while it is read counts as not kept. Links are made by the
// walk that misses them, one lock among those few writers.
//
// A link holds while nothing that could change it has happened: any change to a node's
// references, and any node or alias filed or taken out, moves one version on for all
// address spaces (a node does not know which one holds it), and a link kept at an
// older version is no link. Only numeric NodeIds are kept; the types are numeric almost
// always, and a climb that meets another kind is walked instead.
class TypeTree_t {
public:
  // What a link leads to besides a supertype's key: the top of the tree (no
  // supertype, or no node of that NodeId), or a supertype whose NodeId is not kept.
  static constexpr uint64_t kTop = 0;
  static constexpr uint64_t kNotKept = 1;

  TypeTree_t();
  TypeTree_t(const TypeTree_t&) = delete;
  TypeTree_t& operator=(const TypeTree_t&) = delete;

  // A numeric NodeId as one number with a bit that neither kTop nor kNotKept has; 0
  // for the kinds that are not kept.
  static uint64_t Key(const NodeId_t& nodeId);
  // The version to climb at: links walked from now on are kept with it.
  static uint64_t Version();

  // The supertype link of the type kept at the version; false when none is.
  bool FindParent(uint64_t type, uint64_t version, uint64_t& parent) const;
  // Keeps the link unless the tree has changed since version was had.
  void KeepParent(uint64_t type, uint64_t parent, uint64_t version);

  // Called after every change that could alter a link, once the change is in place: a
  // walk that began before it then keeps nothing that outlives it.
  static void TypeTreeChanged();
  // Calls TypeTreeChanged on the way out of a block that changes the tree on some of its
  // paths.
  class ChangeGuard_t {
  public:
    ChangeGuard_t() {}
    ~ChangeGuard_t() { TypeTreeChanged(); }
    ChangeGuard_t(const ChangeGuard_t&) = delete;
    ChangeGuard_t& operator=(const ChangeGuard_t&) = delete;
  };

private:
  // Odd sequence numbers mark a slot being written.
  struct Slot_t {
    std::atomic<uint32_t> sequence{0};
    std::atomic<uint64_t> type{0};
    std::atomic<uint64_t> parent{0};
    std::atomic<uint64_t> version{0};
  };
  // Enough for every type of the standard nodes and an application's own; a type that
  // finds its probes taken by others displaces the first of them.
  static constexpr uint32_t kSlots = 1024;
  static constexpr uint32_t kProbes = 8;

  static uint32_t Home(uint64_t type);

  Lock_t writeLock_;
  Slot_t slots_[kSlots];
};

}  // namespace travo

#endif
