#ifndef TRAVO_ADDRESSSPACE_HASH_TABLE_H
#define TRAVO_ADDRESSSPACE_HASH_TABLE_H

#include <cstdint>
#include <new>

#include "runtime/array.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/status.h"
#include "runtime/trace.h"

namespace travo {

// Counted values filed under counted keys, in a fixed number of buckets chosen at
// initialisation (no rehashing). K gives Hash() and an equality; an entry keeps its own
// key and the key's hash, so a lookup compares keys only on equal hashes and never asks
// the value anything. The one instance is the node table, whose keys are NodeIds and
// aliases: a key is held at most once, so no entry can hide behind another. No lock:
// the owner serialises every use.
template <typename V, typename K>
class HashTable_t {
public:
  HashTable_t() {}
  ~HashTable_t() { Clear(); }
  HashTable_t(const HashTable_t&) = delete;
  HashTable_t& operator=(const HashTable_t&) = delete;

  // Drops any earlier entries. A count of 0 or less could hold nothing.
  Status_t Initialise(int32_t bucketCount)
  {
    Clear();
    if (bucketCount <= 0) return TRAVO_REPORT("travo::HashTable_t<V,K>::Initialise", BadInvalidArgument);
    return buckets_.Initialise(bucketCount);
  }

  bool IsInitialised() const { return buckets_.Size() > 0; }
  uint32_t Count() const { return count_; }
  uint32_t BucketCount() const { return static_cast<uint32_t>(buckets_.Size()); }

  // BadNodeIdExists when an equal key is already filed.
  Status_t Insert(const IntrusivePtr_t<const K>& key, const IntrusivePtr_t<V>& value)
  {
    if (!IsInitialised() || !key.is_set() || !value.is_set()) {
      return TRAVO_REPORT("travo::HashTable_t<V,K>::Insert", BadInvalidArgument);
    }
    uint32_t hash = key->Hash();
    Entry_t*& bucket = buckets_[BucketOf(hash)];
    for (Entry_t* entry = bucket; entry != nullptr; entry = entry->next) {
      if (entry->hash == hash && *entry->key == *key) {
        return TRAVO_REPORT("travo::HashTable_t<V,K>::Insert", BadNodeIdExists);
      }
    }
    Entry_t* entry = new (std::nothrow) Entry_t(key, value, hash);
    if (entry == nullptr) return TRAVO_REPORT("travo::HashTable_t<V,K>::Insert", BadOutOfMemory);
    // At the head: the newest entries are the ones a builder looks up next.
    entry->next = bucket;
    bucket = entry;
    ++count_;
    return Status_t();
  }

  // The value filed under an equal key, or empty.
  IntrusivePtr_t<V> Find(const K& key) const
  {
    const Entry_t* entry = FindEntry(key);
    return entry == nullptr ? IntrusivePtr_t<V>() : entry->value;
  }

  // The key object under which an equal key is filed, or empty.
  IntrusivePtr_t<const K> FindKey(const K& key) const
  {
    const Entry_t* entry = FindEntry(key);
    return entry == nullptr ? IntrusivePtr_t<const K>() : entry->key;
  }

  // Takes out the entry of an equal key that holds this very value; false when there is
  // none.
  bool Delete(const K& key, const V* value)
  {
    if (!IsInitialised()) return false;
    uint32_t hash = key.Hash();
    Entry_t** link = &buckets_[BucketOf(hash)];
    for (Entry_t* entry = *link; entry != nullptr; link = &entry->next, entry = *link) {
      if (entry->hash == hash && entry->value.get() == value && *entry->key == key) {
        *link = entry->next;
        delete entry;
        --count_;
        return true;
      }
    }
    return false;
  }

  // Calls f(value) for every entry; f must not change the table.
  template <typename F>
  void ForEach(F f) const
  {
    for (int32_t i = 0; i < buckets_.Size(); ++i) {
      for (const Entry_t* entry = buckets_[i]; entry != nullptr; entry = entry->next) f(entry->value);
    }
  }

  void Clear()
  {
    for (int32_t i = 0; i < buckets_.Size(); ++i) {
      Entry_t* entry = buckets_[i];
      buckets_[i] = nullptr;
      while (entry != nullptr) {
        Entry_t* next = entry->next;
        delete entry;
        entry = next;
      }
    }
    count_ = 0;
  }

private:
  struct Entry_t {
    Entry_t(const IntrusivePtr_t<const K>& k, const IntrusivePtr_t<V>& v, uint32_t h)
      : next(nullptr), key(k), value(v), hash(h)
    {
    }
    Entry_t* next;
    IntrusivePtr_t<const K> key;
    IntrusivePtr_t<V> value;
    uint32_t hash;
  };

  uint32_t BucketOf(uint32_t hash) const { return hash % static_cast<uint32_t>(buckets_.Size()); }

  const Entry_t* FindEntry(const K& key) const
  {
    if (!IsInitialised()) return nullptr;
    uint32_t hash = key.Hash();
    for (const Entry_t* entry = buckets_[BucketOf(hash)]; entry != nullptr; entry = entry->next) {
      if (entry->hash == hash && *entry->key == key) return entry;
    }
    return nullptr;
  }

  Array_t<Entry_t*> buckets_;
  uint32_t count_ = 0;
};

}  // namespace travo

#endif
