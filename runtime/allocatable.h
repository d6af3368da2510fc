#ifndef TRAVO_RUNTIME_ALLOCATABLE_H
#define TRAVO_RUNTIME_ALLOCATABLE_H

namespace travo {

// Base of every object created one by one: deleting through it runs the whole
// destructor chain of the object's own class.
class Allocatable_t {
public:
  Allocatable_t() {}
  Allocatable_t(const Allocatable_t&) {}
  Allocatable_t& operator=(const Allocatable_t&) { return *this; }
  virtual ~Allocatable_t() {}
};

}  // namespace travo

#endif
