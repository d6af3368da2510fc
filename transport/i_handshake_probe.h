#ifndef TRAVO_TRANSPORT_I_HANDSHAKE_PROBE_H
#define TRAVO_TRANSPORT_I_HANDSHAKE_PROBE_H

#include "transport/handshake_progress.h"

namespace travo {

// Tells how far a connection the admission book lists has actually come: the book hears
// of whole Hellos and of places, and reads first bytes and channels only when it ranks.
class IHandshakeProbe_t {
public:
  virtual ~IHandshakeProbe_t() {}
  virtual HandshakeProgress_t Progress(const void* key) = 0;
};

}  // namespace travo

#endif
