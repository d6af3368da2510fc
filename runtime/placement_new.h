#ifndef TRAVO_RUNTIME_PLACEMENT_NEW_H
#define TRAVO_RUNTIME_PLACEMENT_NEW_H

#include <cstddef>

namespace travo {

// Carries a target address into the SDK's placement construction.
class PlacementNew_t {
public:
  explicit PlacementNew_t(void* target) : target_(target) {}
  void* Target() const { return target_; }

private:
  void* target_;
};

}  // namespace travo

inline void* operator new(std::size_t, travo::PlacementNew_t& placement) noexcept { return placement.Target(); }
inline void operator delete(void*, travo::PlacementNew_t&) noexcept {}

#endif
