#ifndef TRAVO_ADDRESSSPACE_REFERENCE_LIST_H
#define TRAVO_ADDRESSSPACE_REFERENCE_LIST_H

#include <new>

#include "addressspace/i_iterator.h"
#include "runtime/allocatable.h"
#include "runtime/assert.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/ref_count.h"
#include "runtime/safe_ref_count.h"
#include "runtime/status.h"
#include "runtime/trace.h"

namespace travo {

// A node's references: a shared, doubly linked chain of counted items. Neither the list
// nor its iterators lock. The owner changes a list only while nobody else holds it and
// otherwise changes a copy (copy on write), so any number of iterators may walk one
// list on their own threads while the owner goes on changing its references.
template <typename T>
class ReferenceList_t : public IRefCount_t, public Allocatable_t {
public:
  class Element_t : public Allocatable_t {
  public:
    explicit Element_t(const IntrusivePtr_t<T>& item) : next(nullptr), previous(nullptr), item(item) {}
    ~Element_t() override {}

    Element_t* next;
    Element_t* previous;
    IntrusivePtr_t<T> item;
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

  ReferenceList_t() : head_(nullptr), tail_(nullptr) {}
  ~ReferenceList_t() override { RemoveAll(); }
  ReferenceList_t(const ReferenceList_t&) = delete;
  ReferenceList_t& operator=(const ReferenceList_t&) = delete;

  Status_t AddToTail(const IntrusivePtr_t<T>& item)
  {
    Element_t* element = new (std::nothrow) Element_t(item);
    if (element == nullptr) return TRAVO_REPORT("travo::ReferenceList_t<T>::AddToTail", BadOutOfMemory);
    element->previous = tail_;
    if (tail_ != nullptr) tail_->next = element;
    tail_ = element;
    if (head_ == nullptr) head_ = element;
    return Status_t();
  }

  Status_t AddToHead(const IntrusivePtr_t<T>& item)
  {
    Element_t* element = new (std::nothrow) Element_t(item);
    if (element == nullptr) return TRAVO_REPORT("travo::ReferenceList_t<T>::AddToHead", BadOutOfMemory);
    element->next = head_;
    if (head_ != nullptr) head_->previous = element;
    head_ = element;
    if (tail_ == nullptr) tail_ = element;
    return Status_t();
  }

  // Appends every item of the other list in its order; stops at the first failure.
  Status_t AddAll(const ReferenceList_t& other)
  {
    for (const Element_t* element = other.head_; element != nullptr; element = element->next) {
      Status_t status = AddToTail(element->item);
      if (status.IsBad()) return status;
    }
    return Status_t();
  }

  // Takes out the first element that holds this very object (not an equal one) and
  // gives its item back; empty when none holds it.
  IntrusivePtr_t<T> Remove(const T* item)
  {
    for (Element_t* element = head_; element != nullptr; element = element->next) {
      if (element->item.get() == item) {
        IntrusivePtr_t<T> found = element->item;
        Unlink(element);
        return found;
      }
    }
    return IntrusivePtr_t<T>();
  }

  void RemoveAll()
  {
    Element_t* element = head_;
    head_ = tail_ = nullptr;
    while (element != nullptr) {
      Element_t* next = element->next;
      delete element;
      element = next;
    }
  }

  // Whether an element holds this very object.
  bool Contains(const T* item) const
  {
    for (const Element_t* element = head_; element != nullptr; element = element->next) {
      if (element->item.get() == item) return true;
    }
    return false;
  }

  IntrusivePtr_t<T> Front() const { return head_ == nullptr ? IntrusivePtr_t<T>() : head_->item; }
  bool IsEmpty() const { return head_ == nullptr; }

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
  void Unlink(Element_t* element)
  {
    if (element->previous != nullptr) element->previous->next = element->next;
    if (element->next != nullptr) element->next->previous = element->previous;
    if (head_ == element) head_ = element->next;
    if (tail_ == element) tail_ = element->previous;
    delete element;
  }

  Element_t* head_;
  Element_t* tail_;
};

}  // namespace travo

#endif
