#ifndef TRAVO_ADDRESSSPACE_REFERENCE_LIST_H
#define TRAVO_ADDRESSSPACE_REFERENCE_LIST_H

#include <new>

#include <cstdint>

#include "addressspace/i_iterator.h"
#include "runtime/allocatable.h"
#include "runtime/assert.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/memory.h"
#include "runtime/ref_count.h"
#include "runtime/safe_ref_count.h"
#include "runtime/status.h"
#include "runtime/trace.h"

namespace travo {

// A node's references: a shared, doubly linked chain of counted items. Neither the list
// nor its iterators lock. The owner changes a list only while nobody else holds it and
// otherwise changes a copy (copy on write), so any number of iterators may walk one
// list on their own threads while the owner goes on changing its references.
//
// Each item is filed under a key its owner gives (ReferenceKey: type, target and
// direction). A list of kIndexFrom items or more also keeps its elements in an
// open-addressed table by key, so finding the item of one key costs the same whether a
// node has ten references or a folder has a million children; shorter lists are walked,
// which costs less than the table would. The table holds no order: where several items of one key
// match, the chain decides which comes first.
template <typename T>
class ReferenceList_t : public IRefCount_t, public Allocatable_t {
public:
  static constexpr uint32_t kIndexFrom = 16;

  class Element_t : public Allocatable_t {
  public:
    Element_t(const IntrusivePtr_t<T>& item, uint32_t key)
      : next(nullptr), previous(nullptr), item(item), key(key)
    {
    }
    ~Element_t() override {}

    Element_t* next;
    Element_t* previous;
    IntrusivePtr_t<T> item;
    uint32_t key;
  };

  // Walks one list. After RemoveCurrent, at the end and after Reset nothing is current,
  // and the next step starts again at the head, so a loop that removes what it finds
  // with Next and RemoveCurrent still sees every element that stays.
  class ReferenceIterator_t : public IIterator_t<T>, public Allocatable_t {
  public:
    ReferenceIterator_t() : current_(nullptr) {}
    ~ReferenceIterator_t() override {}

    void Initialise(const IntrusivePtr_t<const ReferenceList_t>& list)
    {
      readList_ = list;
      current_ = nullptr;
    }
    void Initialise(const IntrusivePtr_t<const ReferenceList_t>& list,
                    const IntrusivePtr_t<ReferenceList_t>& removalList)
    {
      Initialise(list);
      removalList_ = removalList;
    }

    IntrusivePtr_t<T> First() const override
    {
      current_ = ReadList().head_;
      return ItemOf(current_);
    }
    IntrusivePtr_t<T> Next() const override
    {
      current_ = (current_ == nullptr) ? ReadList().head_ : current_->next;
      return ItemOf(current_);
    }
    IntrusivePtr_t<T> Previous() const
    {
      current_ = (current_ == nullptr) ? ReadList().head_ : current_->previous;
      return ItemOf(current_);
    }
    IntrusivePtr_t<T> Current() const override { return ItemOf(current_); }
    void Reset() const override { current_ = nullptr; }

    Status_t RemoveCurrent() override
    {
      // Only a removing iterator may change the list; a read-only one asking is a
      // programming error.
      TRAVO_ASSERT(removalList_.is_set());
      if (current_ == nullptr) return TRAVO_REPORT("travo::ReferenceList_t<T>::ReferenceIterator_t::RemoveCurrent", BadNotFound);
      removalList_->Unlink(current_);
      current_ = nullptr;
      return Status_t();
    }

  private:
    const ReferenceList_t& ReadList() const
    {
      TRAVO_ASSERT(readList_.is_set());
      return *readList_;
    }
    static IntrusivePtr_t<T> ItemOf(const Element_t* element)
    {
      return element == nullptr ? IntrusivePtr_t<T>() : element->item;
    }

    IntrusivePtr_t<ReferenceList_t> removalList_;
    IntrusivePtr_t<const ReferenceList_t> readList_;
    mutable Element_t* current_;
  };

  ReferenceList_t() : head_(nullptr), tail_(nullptr), slots_(nullptr), slotMask_(0), count_(0) {}
  ~ReferenceList_t() override { RemoveAll(); }
  ReferenceList_t(const ReferenceList_t&) = delete;
  ReferenceList_t& operator=(const ReferenceList_t&) = delete;

  Status_t AddToTail(const IntrusivePtr_t<T>& item, uint32_t key)
  {
    Element_t* element = NewElement(item, key, "travo::ReferenceList_t<T>::AddToTail");
    if (element == nullptr) return BadOutOfMemory;
    element->previous = tail_;
    if (tail_ != nullptr) tail_->next = element;
    tail_ = element;
    if (head_ == nullptr) head_ = element;
    return Status_t();
  }

  Status_t AddToHead(const IntrusivePtr_t<T>& item, uint32_t key)
  {
    Element_t* element = NewElement(item, key, "travo::ReferenceList_t<T>::AddToHead");
    if (element == nullptr) return BadOutOfMemory;
    element->next = head_;
    if (head_ != nullptr) head_->previous = element;
    head_ = element;
    if (tail_ == nullptr) tail_ = element;
    return Status_t();
  }

  // Appends every item of the other list in its order, under its key; stops at the
  // first failure.
  Status_t AddAll(const ReferenceList_t& other)
  {
    Status_t status = Reserve(uint64_t(count_) + other.count_, "travo::ReferenceList_t<T>::AddAll");
    for (const Element_t* element = other.head_; status.IsGood() && element != nullptr; element = element->next) {
      status = AddToTail(element->item, element->key);
    }
    return status;
  }

  // Takes out the first element that holds this very object (not an equal one), filed
  // under key, and gives its item back; empty when none holds it.
  IntrusivePtr_t<T> Remove(const T* item, uint32_t key)
  {
    Element_t* element = FirstElement(key, [item](const T& held) { return &held == item; });
    if (element == nullptr) return IntrusivePtr_t<T>();
    IntrusivePtr_t<T> found = element->item;
    Unlink(element);
    return found;
  }

  void RemoveAll()
  {
    Element_t* element = head_;
    head_ = tail_ = nullptr;
    DropIndex();
    count_ = 0;
    while (element != nullptr) {
      Element_t* next = element->next;
      delete element;
      element = next;
    }
  }

  // Whether an element filed under key holds this very object.
  bool Contains(const T* item, uint32_t key) const
  {
    return FirstElement(key, [item](const T& held) { return &held == item; }) != nullptr;
  }

  // The first item, in the list's order, filed under key for which matches(item) holds;
  // empty when there is none. matches is asked only about items of that key.
  template <typename Match>
  IntrusivePtr_t<T> FindFirst(uint32_t key, Match matches) const
  {
    const Element_t* element = FirstElement(key, matches);
    return element == nullptr ? IntrusivePtr_t<T>() : element->item;
  }

  // Lends each item, in order, to visit (a callable taking T& and answering whether to
  // go on) while the list stays as it is.
  template <typename Visit>
  void VisitItems(Visit& visit) const
  {
    for (const Element_t* element = head_; element != nullptr; element = element->next) {
      if (!visit(*element->item)) return;
    }
  }

  IntrusivePtr_t<T> Front() const { return head_ == nullptr ? IntrusivePtr_t<T>() : head_->item; }
  bool IsEmpty() const { return head_ == nullptr; }
  uint32_t Count() const { return count_; }
  // Whether lookups by key go through the table rather than along the chain.
  bool IsIndexed() const { return slots_ != nullptr; }

  IntrusivePtr_t<const IIterator_t<T>> CreateIterator(Status_t& status) const
  {
    IntrusivePtr_t<SafeRefCount_t<ReferenceIterator_t>> iterator(new (std::nothrow)
                                                                     SafeRefCount_t<ReferenceIterator_t>());
    if (!iterator.is_set()) {
      status = TRAVO_REPORT("travo::ReferenceList_t<T>::CreateIterator", BadOutOfMemory);
      return IntrusivePtr_t<const IIterator_t<T>>();
    }
    iterator->Initialise(IntrusivePtr_t<const ReferenceList_t>(this));
    status = Good;
    return iterator;
  }

  IntrusivePtr_t<IIterator_t<T>> CreateMutableIterator(Status_t& status)
  {
    IntrusivePtr_t<SafeRefCount_t<ReferenceIterator_t>> iterator(new (std::nothrow)
                                                                     SafeRefCount_t<ReferenceIterator_t>());
    if (!iterator.is_set()) {
      status = TRAVO_REPORT("travo::ReferenceList_t<T>::CreateMutableIterator", BadOutOfMemory);
      return IntrusivePtr_t<IIterator_t<T>>();
    }
    iterator->Initialise(IntrusivePtr_t<const ReferenceList_t>(this), IntrusivePtr_t<ReferenceList_t>(this));
    status = Good;
    return iterator;
  }

private:
  // The table of the largest list stays below 2^28 slots, so its size fits the memory
  // hooks' 32-bit sizes.
  static constexpr uint32_t kMaxSlots = 1u << 28;
  static constexpr uint32_t kMinSlots = 64;

  // An element for item, already in the table when the list is indexed; the caller links
  // it. Null, reported, when memory runs out, and then the list is as it was.
  Element_t* NewElement(const IntrusivePtr_t<T>& item, uint32_t key, const char* functionName)
  {
    if (Reserve(uint64_t(count_) + 1, functionName).IsBad()) return nullptr;
    Element_t* element = new (std::nothrow) Element_t(item, key);
    if (element == nullptr) {
      TRAVO_REPORT(functionName, BadOutOfMemory);
      return nullptr;
    }
    if (slots_ != nullptr) Place(element);
    ++count_;
    return element;
  }

  // Room in the table for count elements at a load of at most one half, which keeps
  // the probe runs short; the table is first made when the list reaches kIndexFrom.
  Status_t Reserve(uint64_t count, const char* functionName)
  {
    if (count < kIndexFrom) return Status_t();
    if (slots_ != nullptr && count * 2 <= uint64_t(slotMask_) + 1) return Status_t();
    uint32_t size = kMinSlots;
    while (size < count * 2 && size < kMaxSlots) size *= 2;
    if (count * 2 > size) return TRAVO_REPORT(functionName, BadOutOfMemory);
    Element_t** slots = static_cast<Element_t**>(MemoryAllocateZeroed(size * uint32_t(sizeof(Element_t*))));
    if (slots == nullptr) return TRAVO_REPORT(functionName, BadOutOfMemory);
    DropIndex();
    slots_ = slots;
    slotMask_ = size - 1;
    for (Element_t* element = head_; element != nullptr; element = element->next) Place(element);
    return Status_t();
  }

  void Place(Element_t* element)
  {
    uint32_t i = element->key & slotMask_;
    while (slots_[i] != nullptr) i = (i + 1) & slotMask_;
    slots_[i] = element;
  }

  // Takes the element out of the table and moves up what its slot kept from its home,
  // so that no probe run is broken and no tombstone is needed.
  void Unplace(const Element_t* element)
  {
    uint32_t hole = element->key & slotMask_;
    while (slots_[hole] != element) hole = (hole + 1) & slotMask_;
    for (uint32_t i = (hole + 1) & slotMask_; slots_[i] != nullptr; i = (i + 1) & slotMask_) {
      uint32_t home = slots_[i]->key & slotMask_;
      // The element at i may fill the hole when the hole lies on its run, from its home to i.
      if (((i - hole) & slotMask_) <= ((i - home) & slotMask_)) {
        slots_[hole] = slots_[i];
        hole = i;
      }
    }
    slots_[hole] = nullptr;
  }

  void DropIndex()
  {
    if (slots_ != nullptr) MemoryFree(slots_);
    slots_ = nullptr;
    slotMask_ = 0;
  }

  template <typename Match>
  Element_t* FirstElement(uint32_t key, Match matches) const
  {
    if (slots_ == nullptr) return FirstInChain(key, matches);
    Element_t* first = nullptr;
    for (uint32_t i = key & slotMask_; slots_[i] != nullptr; i = (i + 1) & slotMask_) {
      Element_t* element = slots_[i];
      if (element->key != key || !matches(*element->item)) continue;
      // Two of one key: the one earlier in the chain comes first.
      if (first != nullptr) return FirstInChain(key, matches);
      first = element;
    }
    return first;
  }

  template <typename Match>
  Element_t* FirstInChain(uint32_t key, Match matches) const
  {
    for (Element_t* element = head_; element != nullptr; element = element->next) {
      if (element->key == key && matches(*element->item)) return element;
    }
    return nullptr;
  }

  void Unlink(Element_t* element)
  {
    if (slots_ != nullptr) Unplace(element);
    if (element->previous != nullptr) element->previous->next = element->next;
    if (element->next != nullptr) element->next->previous = element->previous;
    if (head_ == element) head_ = element->next;
    if (tail_ == element) tail_ = element->previous;
    --count_;
    delete element;
  }

  Element_t* head_;
  Element_t* tail_;
  // The table by key while the list is indexed: slotMask_ + 1 slots, a power of two.
  Element_t** slots_;
  uint32_t slotMask_;
  uint32_t count_;
};

}  // namespace travo

#endif
