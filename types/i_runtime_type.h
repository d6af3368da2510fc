#ifndef TRAVO_TYPES_I_RUNTIME_TYPE_H
#define TRAVO_TYPES_I_RUNTIME_TYPE_H

#include <type_traits>

#include "runtime/intrusive_ptr.h"

namespace travo {

// Run-time casts by a per-class type tag: the SDK builds without RTTI.
class IRuntimeType_t {
public:
  virtual ~IRuntimeType_t() {}
  virtual const void* RuntimeCast(const void* typeTag) const = 0;
  virtual void* RuntimeCast(const void* typeTag) = 0;
};

// The object as X when its class is X or derives from X, else null.
template <typename P, typename V>
inline typename std::enable_if<std::is_pointer<P>::value, P>::type RuntimeCast(V* value)
{
  typedef typename std::remove_cv<typename std::remove_pointer<P>::type>::type X;
  if (value == nullptr) return nullptr;
  return static_cast<P>(value->RuntimeCast(X::TypeTag()));
}

// The same, as a holder that takes its own reference; empty when the cast fails.
template <typename I, typename V>
inline typename std::enable_if<!std::is_pointer<I>::value, IntrusivePtr_t<I>>::type RuntimeCast(V* value)
{
  return IntrusivePtr_t<I>(RuntimeCast<I*>(value), true);
}

}  // namespace travo

// Gives a class its own type tag and makes its casts answer for it before asking its
// base. A class without this line is seen by every cast as its base.
#define TRAVO_RUNTIME_TYPE(Class, Base)                                              \
public:                                                                              \
  static const void* TypeTag()                                                       \
  {                                                                                  \
    static const char tag = 0;                                                       \
    return &tag;                                                                     \
  }                                                                                  \
  const void* RuntimeCast(const void* typeTag) const override                        \
  {                                                                                  \
    if (typeTag == TypeTag()) return static_cast<const Class*>(this);                \
    return Base::RuntimeCast(typeTag);                                               \
  }                                                                                  \
  void* RuntimeCast(const void* typeTag) override                                    \
  {                                                                                  \
    if (typeTag == TypeTag()) return static_cast<Class*>(this);                      \
    return Base::RuntimeCast(typeTag);                                               \
  }

#endif
