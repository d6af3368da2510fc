#ifndef TRAVO_RUNTIME_ARRAY_REF_H
#define TRAVO_RUNTIME_ARRAY_REF_H

#include "runtime/array.h"
#include "runtime/ref_count.h"

namespace travo {

// An Array_t that several holders share: made as SafeRefCount_t<ArrayRef_t<T>> and held
// by IntrusivePtr_t, it passes as a plain Array_t wherever one is read.
template <typename T>
class ArrayRef_t : public Array_t<T>, public IRefCount_t {
public:
  ArrayRef_t() {}
  ~ArrayRef_t() override {}
};

}  // namespace travo

#endif
