#ifndef TRAVO_RUNTIME_LINKED_LIST_H
#define TRAVO_RUNTIME_LINKED_LIST_H

#include <cstdint>
#include <new>

#include "runtime/allocatable.h"

namespace travo {

// A light list of plain values with the same cursor rules as IntrusiveList_t; it
// answers with pointers and booleans instead of statuses.
template <typename T>
class LinkedList_t {
public:
  template <typename U>
  class Element_t : public Allocatable_t {
  public:
    explicit Element_t(const U& value) : previous_(nullptr), next_(nullptr), value_(value) {}
    Element_t* Next() const { return next_; }
    void SetNext(Element_t* next) { next_ = next; }
    Element_t* Previous() const { return previous_; }
    void SetPrevious(Element_t* previous) { previous_ = previous; }
    U& Value() { return value_; }

  private:
    Element_t* previous_;
    Element_t* next_;
    U value_;
  };
  typedef Element_t<T> Element;

  LinkedList_t() : maximum_(0xFFFFFFFFu), head_(nullptr), tail_(nullptr), current_(nullptr), count_(0) {}
  ~LinkedList_t() { DeleteAll(); }
  LinkedList_t(const LinkedList_t&) = delete;
  LinkedList_t& operator=(const LinkedList_t&) = delete;

  bool AddToTail(const T& value)
  {
    if (count_ == maximum_) return false;
    Element* element = new (std::nothrow) Element(value);
    if (element == nullptr) return false;
    if (head_ == nullptr) {
      head_ = tail_ = element;
    } else {
      tail_->SetNext(element);
      element->SetPrevious(tail_);
      tail_ = element;
    }
    current_ = element;
    ++count_;
    return true;
  }

  uint32_t Count() const { return count_; }
  void ResetCurrent() { current_ = nullptr; }

  T* GetFirst()
  {
    if (head_ == nullptr) return nullptr;
    current_ = head_;
    return &current_->Value();
  }

  T* GetNext()
  {
    Element* element = AdvanceCurrent();
    return element == nullptr ? nullptr : &element->Value();
  }

  T* GetAt(uint32_t index)
  {
    if (count_ <= index) return nullptr;
    Element* element = head_;
    for (uint32_t i = 0; i < index; ++i) element = element->Next();
    current_ = element;
    return &element->Value();
  }

  T* Find(const T& value)
  {
    for (T* stored = GetFirst(); stored != nullptr; stored = GetNext()) {
      if (*stored == value) return stored;
    }
    return nullptr;
  }

  bool Remove(const T& value)
  {
    if (Find(value) == nullptr) return false;
    DeleteCurrent();
    return true;
  }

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
  uint32_t maximum_;
  Element* head_;
  Element* tail_;
  Element* current_;
  uint32_t count_;
};

}  // namespace travo

#endif
