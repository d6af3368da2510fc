#ifndef TRAVO_PLATFORM_I_IP_ENDPOINT_H
#define TRAVO_PLATFORM_I_IP_ENDPOINT_H

#include <cstdint>

#include "runtime/intrusive_ptr.h"
#include "runtime/ref_count.h"
#include "types/string.h"

namespace travo {

// The network address of a peer.
class IPEndpoint_t : public IRefCount_t {
public:
  ~IPEndpoint_t() override {}
  virtual uint32_t GetAddressValue() const = 0;
  // Empty when the address is not known.
  virtual IntrusivePtr_t<String_t> GetAddressText() const = 0;
};

}  // namespace travo

#endif
