#include "examples/server/server_state_listener.h"

#include <cstdio>

void ServerStateListener_t::ServerStateChanged(int32_t) {}

void ServerStateListener_t::UnhandledBadStatus(travo::Status_t status)
{
  if (status.Value() == 0) return;
  // Workers report at the same time: the line is made here and handed to standard output
  // whole. C stdio rather than a C++ stream, which would bring the C++ library's stream
  // and locale set-up into every start of the server for this one line.
  char line[80];
  int length = std::snprintf(line, sizeof(line), "\n***** Bad Status Code %x not handled by Server *****\n",
                             static_cast<unsigned int>(status.Value()));
  if (length <= 0 || size_t(length) >= sizeof(line)) return;
  std::fwrite(line, 1, size_t(length), stdout);
  std::fflush(stdout);
}
