#ifndef TRAVO_PLATFORM_CONSOLE_KEY_POLL_H
#define TRAVO_PLATFORM_CONSOLE_KEY_POLL_H

#include <termios.h>

namespace travo {

// The key test over one input descriptor, behind PlatformKeyPressed. Keeps the terminal
// mode it replaced so that it can put it back; one thread uses an object at a time.
class ConsoleKeyPoll_t {
public:
  explicit ConsoleKeyPoll_t(int descriptor);
  // Puts the terminal mode back.
  ~ConsoleKeyPoll_t();
  ConsoleKeyPoll_t(const ConsoleKeyPoll_t&) = delete;
  ConsoleKeyPoll_t& operator=(const ConsoleKeyPoll_t&) = delete;

  // True while at least one byte waits; nothing is read.
  bool KeyPressed();
  void Restore();
  // Whether the terminal is in the character mode this object set.
  bool IsCharacterMode() const { return changed_; }

private:
  // Character mode for a terminal this process may change (the foreground one, or one
  // that is not its controlling terminal); a background job leaves it alone, since
  // changing it would stop the process.
  void EnterCharacterMode();

  int descriptor_;
  bool tried_;
  bool changed_;
  termios saved_;
};

}  // namespace travo

#endif
