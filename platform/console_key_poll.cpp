#include "platform/console_key_poll.h"

#include <signal.h>
#include <sys/ioctl.h>
#include <sys/select.h>
#include <unistd.h>

namespace travo {
namespace {

// Changing the mode of the controlling terminal from a background process group raises
// SIGTTOU, which would stop the process; held back while the mode changes, the change
// is made (or refused) instead.
class HoldBackTerminalStop_t {
public:
  HoldBackTerminalStop_t()
  {
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTTOU);
    pthread_sigmask(SIG_BLOCK, &stop, &previous_);
  }
  ~HoldBackTerminalStop_t() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
  HoldBackTerminalStop_t(const HoldBackTerminalStop_t&) = delete;
  HoldBackTerminalStop_t& operator=(const HoldBackTerminalStop_t&) = delete;

private:
  sigset_t previous_;
};

}  // namespace

ConsoleKeyPoll_t::ConsoleKeyPoll_t(int descriptor) : descriptor_(descriptor), tried_(false), changed_(false), saved_()
{
}

ConsoleKeyPoll_t::~ConsoleKeyPoll_t() { Restore(); }

void ConsoleKeyPoll_t::EnterCharacterMode()
{
  tried_ = true;
  if (descriptor_ < 0 || !isatty(descriptor_)) return;
  pid_t foreground = tcgetpgrp(descriptor_);
  if (foreground >= 0 && foreground != getpgrp()) return;
  if (tcgetattr(descriptor_, &saved_) != 0) return;
  termios characterMode = saved_;
  // Echo stays on: a process that is killed leaves the terminal usable.
  characterMode.c_lflag &= ~tcflag_t(ICANON);
  characterMode.c_cc[VMIN] = 1;
  characterMode.c_cc[VTIME] = 0;
  HoldBackTerminalStop_t hold;
  // TCSANOW keeps what was typed already: a key pressed during start-up still counts.
  if (tcsetattr(descriptor_, TCSANOW, &characterMode) == 0) changed_ = true;
}

bool ConsoleKeyPoll_t::KeyPressed()
{
  if (!tried_) EnterCharacterMode();
  if (descriptor_ < 0 || descriptor_ >= FD_SETSIZE) return false;
  fd_set readable;
  FD_ZERO(&readable);
  FD_SET(descriptor_, &readable);
  timeval noWait = {0, 0};
  int ready = select(descriptor_ + 1, &readable, nullptr, nullptr, &noWait);
  if (ready <= 0 || !FD_ISSET(descriptor_, &readable)) return false;
  // Readable also means end of file; only bytes that wait are a key.
  int waiting = 0;
  if (ioctl(descriptor_, FIONREAD, &waiting) != 0) return false;
  return waiting > 0;
}

void ConsoleKeyPoll_t::Restore()
{
  if (!changed_) return;
  HoldBackTerminalStop_t hold;
  tcsetattr(descriptor_, TCSANOW, &saved_);
  changed_ = false;
  tried_ = false;
}

}  // namespace travo
