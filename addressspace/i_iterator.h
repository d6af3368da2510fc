#ifndef TRAVO_ADDRESSSPACE_I_ITERATOR_H
#define TRAVO_ADDRESSSPACE_I_ITERATOR_H

#include "runtime/intrusive_ptr.h"
#include "runtime/ref_count.h"
#include "runtime/status.h"

namespace travo {

// A walk over a collection of shared items. Walking does not change the collection, so
// a read-only iterator is handed out as IntrusivePtr_t<const IIterator_t<T>> and can
// still move; only RemoveCurrent needs a mutable one. An iterator belongs to one thread
// at a time.
template <typename T>
class IIterator_t : public IRefCount_t {
public:
  ~IIterator_t() override {}

  // To the first item; empty when there is none.
  virtual IntrusivePtr_t<T> First() const = 0;
  // To the item after the current one (the first when none is current); empty at the end.
  virtual IntrusivePtr_t<T> Next() const = 0;
  virtual IntrusivePtr_t<T> Current() const = 0;
  virtual Status_t RemoveCurrent() = 0;
  // Back to before the first item.
  virtual void Reset() const = 0;
};

}  // namespace travo

#endif
