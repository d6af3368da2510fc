#include "examples/server/server_state_listener.h"

#include <cstdio>
#include <iostream>

void ServerStateListener_t::ServerStateChanged(int32_t) {}

void ServerStateListener_t::UnhandledBadStatus(travo::Status_t status)
{
  if (status.Value() == 0) return;
  // Workers report at the same time: the line is made here and handed to the shared
  // stream whole, whose format state nobody changes.
  char line[80];
  int length = std::snprintf(line, sizeof(line), "\n***** Bad Status Code %x not handled by Server *****\n",
                             static_cast<unsigned int>(status.Value()));
  if (length <= 0 || size_t(length) >= sizeof(line)) return;
  std::cout.write(line, length).flush();
}
