#ifndef TRAVO_RUNTIME_INTRUSIVE_LIST_H
#define TRAVO_RUNTIME_INTRUSIVE_LIST_H

#include <cstdint>
#include <new>

#include "runtime/allocatable.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/list_core.h"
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
    explicit Element_t(IntrusivePtr_t<U> item)
      : previous_(nullptr), next_(nullptr), item_(static_cast<IntrusivePtr_t<U>&&>(item))
    {
    }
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

  IntrusiveList_t() : core_(0xFFFFFFFFu) {}
  explicit IntrusiveList_t(uint32_t maximum) : core_(maximum) {}
  ~IntrusiveList_t() override {}
  IntrusiveList_t(const IntrusiveList_t&) = delete;
  IntrusiveList_t& operator=(const IntrusiveList_t&) = delete;

  TRAVO_UNCOUNTED_REF_COUNT()

  // By value: a holder handed over (a temporary, a moved one) becomes the element's
  // reference without a rise and a fall of the count.
  Status_t AddToTail(IntrusivePtr_t<T> item)
  {
    return Add(static_cast<IntrusivePtr_t<T>&&>(item), false, "travo::IntrusiveList_t<T>::AddToTail");
  }
  Status_t AddToTail(T& item) { return AddToTail(IntrusivePtr_t<T>(&item)); }
  Status_t AddToHead(IntrusivePtr_t<T> item)
  {
    return Add(static_cast<IntrusivePtr_t<T>&&>(item), true, "travo::IntrusiveList_t<T>::AddToHead");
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

  uint32_t Count() const { return core_.Count(); }
  void ResetCurrent() { core_.ResetCurrent(); }
  IntrusivePtr_t<T> GetFirst() { return ItemOf(core_.MoveToHead()); }
  IntrusivePtr_t<T> GetNext() { return ItemOf(core_.AdvanceCurrent()); }
  IntrusivePtr_t<T> GetAt(uint32_t index) { return ItemOf(core_.MoveTo(index)); }
  void DeleteCurrent() { core_.DeleteCurrent(); }
  void DeleteFirst()
  {
    core_.MoveToHead();
    core_.DeleteCurrent();
  }
  void DeleteLast()
  {
    core_.MoveToTail();
    core_.DeleteCurrent();
  }

  IntrusivePtr_t<T> Remove(const T* item)
  {
    core_.ResetCurrent();
    for (Element* element = core_.AdvanceCurrent(); element != nullptr; element = core_.AdvanceCurrent()) {
      if (element->Item().get() == item) {
        // The element's reference is handed over: it goes with the element anyway.
        IntrusivePtr_t<T> found = static_cast<IntrusivePtr_t<T>&&>(element->Item());
        core_.DeleteCurrent();
        return found;
      }
    }
    return IntrusivePtr_t<T>();
  }

  void DeleteAll() { core_.DeleteAll(); }
  Element* AdvanceCurrent() { return core_.AdvanceCurrent(); }

private:
  static IntrusivePtr_t<T> ItemOf(Element* element)
  {
    return element == nullptr ? IntrusivePtr_t<T>() : element->Item();
  }

  Status_t Add(IntrusivePtr_t<T>&& item, bool atHead, const char* functionName)
  {
    if (core_.IsFull()) return TRAVO_REPORT(functionName, BadOutOfRange);
    Element* element = new (std::nothrow) Element(static_cast<IntrusivePtr_t<T>&&>(item));
    if (element == nullptr) return TRAVO_REPORT(functionName, BadOutOfMemory);
    core_.Link(element, atHead);
    return Status_t();
  }

  ListCore_t<Element> core_;
};

}  // namespace travo

#endif
