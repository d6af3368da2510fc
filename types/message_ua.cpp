#include "types/message_ua.h"

namespace travo {

MessageUA_t::MessageUA_t() : requestId_(0), secureChannelId_(0), securityPolicy_(0), securityMode_(0) {}

// The references go in the reverse order of the fields.
MessageUA_t::~MessageUA_t()
{
  localeIds_.reset();
  userPermissions_.reset();
  sessionId_.reset();
  peerCertificate_.reset();
}

}  // namespace travo
