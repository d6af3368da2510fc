#ifndef TRAVO_ADDRESSSPACE_SUBTYPE_CACHE_H
#define TRAVO_ADDRESSSPACE_SUBTYPE_CACHE_H

#include <cstdint>

#include "platform/lock.h"

namespace travo {

class NodeId_t;

// Answers to "is this type a subtype of that one", kept by an address space for every
// thread that asks it. Each answer is a walk up the type tree with a lookup and a node
// lock at every step, and Browse asks the same few questions for every node it walks.
//
// An answer holds while nothing that could change it has happened: any change to a
// node's references, and any node or alias filed or taken out, moves one version on
// for all address spaces (a node does not know which one holds it), and an answer kept
// at an older version is no answer. Only numeric NodeIds are kept; the reference types
// are numeric almost always, and other kinds are simply walked.
class SubtypeCache_t {
public:
  SubtypeCache_t();
  SubtypeCache_t(const SubtypeCache_t&) = delete;
  SubtypeCache_t& operator=(const SubtypeCache_t&) = delete;

  // Whether an answer is kept for the pair. On a miss, version is the version to give
  // Keep with the answer walked from now on.
  bool Find(const NodeId_t& type, const NodeId_t& supertype, bool& answer, uint64_t& version) const;
  // Keeps the answer unless the tree has changed since version was had.
  void Keep(const NodeId_t& type, const NodeId_t& supertype, bool answer, uint64_t version);

  // Called after every change that could alter an answer, once the change is in place:
  // a walk that began before it then keeps nothing that outlives it.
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
  struct Entry_t {
    uint64_t type;
    uint64_t supertype;
    uint64_t version;
    bool answer;
  };
  static constexpr uint32_t kEntries = 64;

  static uint32_t Slot(uint64_t type, uint64_t supertype);

  mutable Lock_t lock_;
  Entry_t entries_[kEntries];
};

}  // namespace travo

#endif
