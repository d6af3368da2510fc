#ifndef TRAVO_RUNTIME_LIST_CORE_H
#define TRAVO_RUNTIME_LIST_CORE_H

#include <cstdint>

namespace travo {

// The doubly linked chain and the cursor shared by the SDK's lists. Element is any
// class with Next/SetNext/Previous/SetPrevious and a virtual destructor.
template <typename Element>
class ListCore_t {
public:
  explicit ListCore_t(uint32_t maximum)
    : maximum_(maximum), head_(nullptr), tail_(nullptr), current_(nullptr), count_(0)
  {
  }
  ~ListCore_t() { DeleteAll(); }
  ListCore_t(const ListCore_t&) = delete;
  ListCore_t& operator=(const ListCore_t&) = delete;

  uint32_t Count() const { return count_; }
  bool IsFull() const { return count_ == maximum_; }
  Element* Head() const { return head_; }
  Element* Current() const { return current_; }
  void ResetCurrent() { current_ = nullptr; }

  // Adding puts the cursor on the new element.
  void Link(Element* element, bool atHead)
  {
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
  }

  Element* MoveToHead()
  {
    if (head_ != nullptr) current_ = head_;
    return head_;
  }
  void MoveToTail() { current_ = tail_; }

  // Once at the tail, the cursor stays there and every further call answers null.
  Element* AdvanceCurrent()
  {
    if (current_ == tail_) return nullptr;
    current_ = (current_ == nullptr) ? head_ : current_->Next();
    return current_;
  }

  Element* MoveTo(uint32_t index)
  {
    if (count_ <= index) return nullptr;
    Element* element = head_;
    for (uint32_t i = 0; i < index; ++i) element = element->Next();
    current_ = element;
    return element;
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

private:
  uint32_t maximum_;
  Element* head_;
  Element* tail_;
  Element* current_;
  uint32_t count_;
};

}  // namespace travo

#endif
