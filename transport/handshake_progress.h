#ifndef TRAVO_TRANSPORT_HANDSHAKE_PROGRESS_H
#define TRAVO_TRANSPORT_HANDSHAKE_PROGRESS_H

#include <cstdint>

namespace travo {

// How far a connection has come in its handshake. Of two connections the one that has
// come less far gives way first, and of equals the one whose last step is older.
enum class HandshakeProgress_t : uint8_t { Nothing = 0, PartOfHello = 1, WholeHello = 2, Channel = 3 };

}  // namespace travo

#endif
