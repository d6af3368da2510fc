#ifndef TRAVO_TYPES_BIT_SET_H
#define TRAVO_TYPES_BIT_SET_H

#include <cstdint>

namespace travo {

// The bits of a numeric attribute value with bit `bit` (0: least significant) set to
// `value`; a bit above highestBit names nothing and leaves the bits as they are.
template <typename T>
T BitSetWith(T bits, uint32_t bit, bool value, uint32_t highestBit)
{
  if (bit > highestBit) return bits;
  T mask = T(T(1) << bit);
  return value ? T(bits | mask) : T(bits & T(~mask));
}

template <typename T>
bool BitSetHas(T bits, uint32_t bit)
{
  return ((bits >> bit) & 1u) != 0;
}

}  // namespace travo

#endif
