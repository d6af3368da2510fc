#ifndef TRAVO_RUNTIME_LINKED_LIST_H
#define TRAVO_RUNTIME_LINKED_LIST_H

#include <cstdint>
#include <new>

#include "runtime/allocatable.h"
#include "runtime/list_core.h"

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

  LinkedList_t() : core_(0xFFFFFFFFu) {}
  LinkedList_t(const LinkedList_t&) = delete;
  LinkedList_t& operator=(const LinkedList_t&) = delete;

  bool AddToTail(const T& value)
  {
    if (core_.IsFull()) return false;
    Element* element = new (std::nothrow) Element(value);
    if (element == nullptr) return false;
    core_.Link(element, false);
    return true;
  }

  uint32_t Count() const { return core_.Count(); }
  void ResetCurrent() { core_.ResetCurrent(); }
  T* GetFirst() { return ValueOf(core_.MoveToHead()); }
  T* GetNext() { return ValueOf(core_.AdvanceCurrent()); }
  T* GetAt(uint32_t index) { return ValueOf(core_.MoveTo(index)); }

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
    core_.DeleteCurrent();
    return true;
  }

  void DeleteCurrent() { core_.DeleteCurrent(); }
  void DeleteAll() { core_.DeleteAll(); }
  Element* AdvanceCurrent() { return core_.AdvanceCurrent(); }

private:
  static T* ValueOf(Element* element) { return element == nullptr ? nullptr : &element->Value(); }

  ListCore_t<Element> core_;
};

}  // namespace travo

#endif
