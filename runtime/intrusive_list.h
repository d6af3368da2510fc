#ifndef TRAVO_RUNTIME_INTRUSIVE_LIST_H
#define TRAVO_RUNTIME_INTRUSIVE_LIST_H

#include <cstdint>
#include <new>

#include "runtime/allocatable.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/ref_count.h"
#include "runtime/status.h"
#include "runtime/trace.h"

namespace travo {

// A doubly linked list of shared objects with one cursor. Each element holds a
// reference, so a listed object lives at least as long as its element. No lock: the
// owner serialises every use, and the cursor makes two interleaved walks disturb
// each other.
template <typename T>
class IntrusiveList_t : public IRefCount_t, public Allocatable_t {
public:
  template <typename U>
  class Element_t : public Allocatable_t {
  public:
    explicit Element_t(const IntrusivePtr_t<U>& item) : previous_(nullptr), next_(nullptr), item_(item) {}
    explicit Element_t(U& item) : previous_(nullptr), next_(nullptr), item_(&item) {}
    Element_t* Next() const { return next_; }
    void SetNext(Element_t* next) { next_ = next; }
    Element_t* Previous() const { return previous_; }
    void SetPrevious(Element_t* previous) { previous_ = previous; }
    IntrusivePtr_t<U>& Item() { return item_; }

  private:
    Element_t* previous_;
    Element_t* next_;
    IntrusivePtr_t<U> item_;
  };
  typedef Element_t<T> Element;

  IntrusiveList_t() : maximum_(0xFFFFFFFFu), head_(nullptr), tail_(nullptr), current_(nullptr), count_(0) {}
  explicit IntrusiveList_t(uint32_t maximum)
    : maximum_(maximum), head_(nullptr), tail_(nullptr), current_(nullptr), count_(0)
  {
  }
  ~IntrusiveList_t() override { DeleteAll(); }
  IntrusiveList_t(const IntrusiveList_t&) = delete;
  IntrusiveList_t& operator=(const IntrusiveList_t&) = delete;

  TRAVO_UNCOUNTED_REF_COUNT()

  Status_t AddToTail(const IntrusivePtr_t<T>& item)
  {
    return Add(item, false, "travo::IntrusiveList_t<T>::AddToTail");
  }
  Status_t AddToTail(T& item) { return AddToTail(IntrusivePtr_t<T>(&item)); }
  Status_t AddToHead(const IntrusivePtr_t<T>& item)
  {
    return Add(item, true, "travo::IntrusiveList_t<T>::AddToHead");
  }
  Status_t AddToHead(T& item) { return AddToHead(IntrusivePtr_t<T>(&item)); }

  // Moves the source's items to this list's tail. An item leaves the source only once
  // it is in this list, so a failed append loses nothing.
  Status_t AddFrom(IntrusiveList_t& source, bool remove)
  {
    uint32_t n = source.Count();
    if (!remove) {
      source.ResetCurrent();
      for (uint32_t i = 0; i < n; ++i) {
        Status_t status = AddToTail(source.GetNext());
        if (status.IsBad()) return status;
      }
      return Status_t();
    }
    for (uint32_t i = 0; i < n; ++i) {
      IntrusivePtr_t<T> item = source.GetFirst();
      if (!item.is_set()) return TRAVO_REPORT("travo::IntrusiveList_t<T>::AddFrom", BadUnexpectedError);
      Status_t status = AddToTail(item);
      if (status.IsBad()) return status;
      source.DeleteFirst();
    }
    return Status_t();
  }

  uint32_t Count() const { return count_; }

  void ResetCurrent() { current_ = nullptr; }

  IntrusivePtr_t<T> GetFirst()
  {
    if (head_ == nullptr) return IntrusivePtr_t<T>();
    current_ = head_;
    return current_->Item();
  }

  IntrusivePtr_t<T> GetNext()
  {
    Element* element = AdvanceCurrent();
    if (element == nullptr) return IntrusivePtr_t<T>();
    return element->Item();
  }

  IntrusivePtr_t<T> GetAt(uint32_t index)
  {
    if (count_ <= index) return IntrusivePtr_t<T>();
    Element* element = head_;
    for (uint32_t i = 0; i < index; ++i) element = element->Next();
    current_ = element;
    return element->Item();
  }

  // The cursor falls back to the predecessor, so a walk can delete as it goes.
  void DeleteCurrent()
  {
    if (current_ == nullptr) return;
    Element* previous = current_->Previous();
    Element* next = current_->Next();
    if (previous != nullptr) previous->SetNext(next);
    if (next != nullptr) next->SetPrevious(previous);
    if (head_ == current_) head_ = next;
    if (tail_ == current_) tail_ = previous;
    delete current_;
    current_ = previous;
    --count_;
  }

  void DeleteFirst()
  {
    current_ = head_;
    DeleteCurrent();
  }

  void DeleteLast()
  {
    current_ = tail_;
    DeleteCurrent();
  }

  IntrusivePtr_t<T> Remove(const T* item)
  {
    ResetCurrent();
    for (Element* element = AdvanceCurrent(); element != nullptr; element = AdvanceCurrent()) {
      if (element->Item().get() == item) {
        IntrusivePtr_t<T> found = element->Item();
        DeleteCurrent();
        return found;
      }
    }
    return IntrusivePtr_t<T>();
  }

  void DeleteAll()
  {
    Element* element = head_;
    head_ = tail_ = current_ = nullptr;
    count_ = 0;
    while (element != nullptr) {
      Element* next = element->Next();
      delete element;
      element = next;
    }
  }

  Element* AdvanceCurrent()
  {
    if (current_ == tail_) return nullptr;
    current_ = (current_ == nullptr) ? head_ : current_->Next();
    return current_;
  }

private:
  Status_t Add(const IntrusivePtr_t<T>& item, bool atHead, const char* functionName)
  {
    if (count_ == maximum_) return TRAVO_REPORT(functionName, BadOutOfRange);
    Element* element = new (std::nothrow) Element(item);
    if (element == nullptr) return TRAVO_REPORT(functionName, BadOutOfMemory);
    if (head_ == nullptr) {
      head_ = tail_ = element;
    } else if (atHead) {
      element->SetNext(head_);
      head_->SetPrevious(element);
      head_ = element;
    } else {
      tail_->SetNext(element);
      element->SetPrevious(tail_);
      tail_ = element;
    }
    current_ = element;
    ++count_;
    return Status_t();
  }

  uint32_t maximum_;
  Element* head_;
  Element* tail_;
  Element* current_;
  uint32_t count_;
};

}  // namespace travo

#endif
