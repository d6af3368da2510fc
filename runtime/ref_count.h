#ifndef TRAVO_RUNTIME_REF_COUNT_H
#define TRAVO_RUNTIME_REF_COUNT_H

#include <cstdint>

namespace travo {

// The counting interface of every shared object. Const access may count: holders of
// const objects take and give back references too.
class IRefCount_t {
public:
  virtual int32_t RefCount() const = 0;
  virtual ~IRefCount_t() {}
  virtual void AddRef() const = 0;
  virtual void Release() const = 0;
};

}  // namespace travo

// For classes whose objects also live uncounted (values inside other objects, on the
// stack, as array elements): counting such an object is a programming error.
#define TRAVO_UNCOUNTED_REF_COUNT()                                         \
  int32_t RefCount() const override { ::travo::UncountedObjectCounted(); } \
  void AddRef() const override { ::travo::UncountedObjectCounted(); }      \
  void Release() const override { ::travo::UncountedObjectCounted(); }

namespace travo {
[[noreturn]] void UncountedObjectCounted();
}  // namespace travo

#endif
