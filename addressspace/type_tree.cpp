#include "addressspace/type_tree.h"

#include "runtime/scoped_lock.h"
#include "types/node_id_numeric.h"

namespace travo {

namespace {

// Starts above the version of an empty slot, so that none is ever current.
std::atomic<uint64_t> typeTreeVersion(1);

}  // namespace

TypeTree_t::TypeTree_t() { writeLock_.Initialise(); }

uint64_t TypeTree_t::Key(const NodeId_t& nodeId)
{
  const NodeIdNumeric_t* numeric = RuntimeCast<const NodeIdNumeric_t*>(&nodeId);
  if (numeric == nullptr) return 0;
  return (uint64_t(1) << 48) | (uint64_t(numeric->NamespaceIndex().Value()) << 32) | numeric->Identifier().Value();
}

uint64_t TypeTree_t::Version() { return typeTreeVersion.load(std::memory_order_acquire); }

uint32_t TypeTree_t::Home(uint64_t type)
{
  return static_cast<uint32_t>((type * 0x9E3779B97F4A7C15ull) >> 40) % kSlots;
}

bool TypeTree_t::FindParent(uint64_t type, uint64_t version, uint64_t& parent) const
{
  for (uint32_t probe = 0, slot = Home(type); probe < kProbes; ++probe, slot = (slot + 1) % kSlots) {
    const Slot_t& entry = slots_[slot];
    // Acquire loads throughout: a field written after the slot was marked odd shows
    // the mark to the second look at the sequence number.
    const uint32_t before = entry.sequence.load(std::memory_order_acquire);
    const uint64_t heldType = entry.type.load(std::memory_order_acquire);
    const uint64_t heldParent = entry.parent.load(std::memory_order_acquire);
    const uint64_t heldVersion = entry.version.load(std::memory_order_acquire);
    if ((before & 1) != 0 || entry.sequence.load(std::memory_order_acquire) != before) return false;
    if (heldType == 0) return false;
    if (heldType != type) continue;
    if (heldVersion != version) return false;
    parent = heldParent;
    return true;
  }
  return false;
}

void TypeTree_t::KeepParent(uint64_t type, uint64_t parent, uint64_t version)
{
  if (type == 0) return;
  ScopedLock_t lock(writeLock_);
  if (typeTreeVersion.load(std::memory_order_acquire) != version) return;
  // The type's own slot, else a free or outdated one, else the first probe.
  uint32_t chosen = Home(type);
  for (uint32_t probe = 0, slot = chosen; probe < kProbes; ++probe, slot = (slot + 1) % kSlots) {
    const uint64_t heldType = slots_[slot].type.load(std::memory_order_relaxed);
    if (heldType == type || heldType == 0 || slots_[slot].version.load(std::memory_order_relaxed) != version) {
      chosen = slot;
      break;
    }
  }
  Slot_t& entry = slots_[chosen];
  const uint32_t sequence = entry.sequence.load(std::memory_order_relaxed);
  // Release stores throughout: none of the fields is seen before the odd mark.
  entry.sequence.store(sequence + 1, std::memory_order_release);
  entry.type.store(type, std::memory_order_release);
  entry.parent.store(parent, std::memory_order_release);
  entry.version.store(version, std::memory_order_release);
  entry.sequence.store(sequence + 2, std::memory_order_release);
}

void TypeTree_t::TypeTreeChanged() { typeTreeVersion.fetch_add(1, std::memory_order_acq_rel); }

}  // namespace travo
