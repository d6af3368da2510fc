#ifndef TRAVO_CORE_DIRECTOR_KIND_H
#define TRAVO_CORE_DIRECTOR_KIND_H

#include <cstdint>

namespace travo {

// The seven long-lived actors of the core, in the order in which the core creates,
// initialises and terminates them.
enum class DirectorKind_t : uint32_t {
  Session = 0,
  Channel = 1,
  Connection = 2,
  Discovery = 3,
  Attribute = 4,
  View = 5,
  Method = 6,
};

constexpr uint32_t kDirectorCount = 7;

}  // namespace travo

#endif
