#include "examples/server/server_state_listener.h"

#include <iostream>

void ServerStateListener_t::ServerStateChanged(int32_t) {}

void ServerStateListener_t::UnhandledBadStatus(travo::Status_t status)
{
  if (status.Value() == 0) return;
  std::cout << std::endl
            << "***** Bad Status Code " << std::hex << status.Value() << " not handled by Server *****" << std::endl;
}
