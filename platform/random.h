#ifndef TRAVO_PLATFORM_RANDOM_H
#define TRAVO_PLATFORM_RANDOM_H

#include <sys/random.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>

namespace travo {

// The runtime library's pseudo-random numbers, 0..32767 as on every platform the SDK
// runs on; the application seeds them once. Not for anything that authorises.
inline int PlatformRandom() { return std::rand() % 32768; }

inline void PlatformSeedRandom(uint32_t seed) { std::srand(seed); }

// Bytes from the kernel's generator, for identifiers that authorise (session ids,
// tokens, nonces). False when the kernel could not deliver them all.
inline bool PlatformSecureRandom(void* destination, uint32_t length)
{
  uint8_t* bytes = static_cast<uint8_t*>(destination);
  uint32_t filled = 0;
  while (filled < length) {
    ssize_t got = getrandom(bytes + filled, length - filled, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (got == 0) return false;
    filled += static_cast<uint32_t>(got);
  }
  return true;
}

}  // namespace travo

#endif
