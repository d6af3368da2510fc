#include "platform/console.h"

#include <unistd.h>

#include "platform/console_key_poll.h"

namespace travo {
namespace {

// One poll for the process's standard input; its destructor gives the terminal back at
// exit even when nobody called PlatformRestoreConsole.
ConsoleKeyPoll_t& StandardInputPoll()
{
  static ConsoleKeyPoll_t poll(STDIN_FILENO);
  return poll;
}

}  // namespace

bool PlatformKeyPressed() { return StandardInputPoll().KeyPressed(); }

void PlatformRestoreConsole() { StandardInputPoll().Restore(); }

}  // namespace travo
