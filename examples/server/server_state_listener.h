#ifndef TRAVO_EXAMPLES_SERVER_SERVER_STATE_LISTENER_H
#define TRAVO_EXAMPLES_SERVER_SERVER_STATE_LISTENER_H

#include <cstdint>

#include "core/i_server_state_listener.h"

// Makes run-time failures visible on the console: every status that no handler dealt
// with is printed; state changes are not. Keeps no state and takes no lock: each report
// reaches the stream in one write, so reports from several workers never interleave.
class ServerStateListener_t : public travo::IServerStateListener_t {
public:
  ServerStateListener_t() {}
  ~ServerStateListener_t() override {}

  void ServerStateChanged(int32_t state) override;
  // An empty line, then "***** Bad Status Code <hex> not handled by Server *****" on
  // standard output; nothing for Good.
  void UnhandledBadStatus(travo::Status_t status) override;
};

#endif
