/*
 * Keeps subtype answers in a small table in which each pair of types has exactly one slot. Find
 * reads the shared version and looks in that slot; after a miss the caller walks the tree and
 * hands the answer to Keep with that same version. TypeTreeChanged outdates every entry of every
 * cache by moving the version, without touching the tables.
 */
#include "addressspace/subtype_cache.h"

#include <atomic>

#include "runtime/scoped_lock.h"
#include "types/node_id_numeric.h"

namespace travo {

namespace {

// Starts above the version of an empty entry, so that none is ever current.
std::atomic<uint64_t> typeTreeVersion(1);

// A numeric NodeId as one number with a bit that no empty entry has; 0 for the kinds
// that are not kept.
uint64_t Key(const NodeId_t& nodeId)
{
  const NodeIdNumeric_t* numeric = RuntimeCast<const NodeIdNumeric_t*>(&nodeId);
  if (numeric == nullptr) return 0;
  // Namespace 2 with identifier 45 gives 0x100020000002D. Namespace 0 with identifier 0 still
  // gives a nonzero key.
  return (uint64_t(1) << 48) | (uint64_t(numeric->NamespaceIndex().Value()) << 32) | numeric->Identifier().Value();
}

}  // namespace

SubtypeCache_t::SubtypeCache_t() : entries_()
{
  lock_.Initialise();
}

uint32_t SubtypeCache_t::Slot(uint64_t type, uint64_t supertype)
{
  // Two different multipliers make the order of the pair count. Pairs may still share a slot, so
  // Find compares both full keys.
  uint64_t mixed = (type * 0x9E3779B97F4A7C15ull) ^ (supertype * 0xC2B2AE3D27D4EB4Full);
  return static_cast<uint32_t>(mixed >> 32) % kEntries;
}

bool SubtypeCache_t::Find(const NodeId_t& type, const NodeId_t& supertype, bool& answer, uint64_t& version) const
{
  version = typeTreeVersion.load(std::memory_order_acquire);
  const uint64_t typeKey = Key(type);
  const uint64_t supertypeKey = Key(supertype);
  if (typeKey == 0 || supertypeKey == 0) return false;
  ScopedLock_t lock(lock_);
  const Entry_t& entry = entries_[Slot(typeKey, supertypeKey)];
  if (entry.type != typeKey || entry.supertype != supertypeKey || entry.version != version) return false;
  answer = entry.answer;
  return true;
}

void SubtypeCache_t::Keep(const NodeId_t& type, const NodeId_t& supertype, bool answer, uint64_t version)
{
  const uint64_t typeKey = Key(type);
  const uint64_t supertypeKey = Key(supertype);
  if (typeKey == 0 || supertypeKey == 0) return;
  // A change just after this check does no harm: the entry is stored with the old version, which
  // Find rejects.
  if (typeTreeVersion.load(std::memory_order_acquire) != version) return;
  ScopedLock_t lock(lock_);
  Entry_t& entry = entries_[Slot(typeKey, supertypeKey)];
  entry.type = typeKey;
  entry.supertype = supertypeKey;
  entry.version = version;
  entry.answer = answer;
}

void SubtypeCache_t::TypeTreeChanged() { typeTreeVersion.fetch_add(1, std::memory_order_acq_rel); }

}  // namespace travo
