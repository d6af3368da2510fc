#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <string>

#include "platform/console_key_poll.h"

namespace {

using travo::ConsoleKeyPoll_t;

// A pseudo-terminal pair: what is written to the master arrives as typed input on the
// terminal side, which stands for the console.
class PseudoTerminal_t {
public:
  PseudoTerminal_t()
  {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    const char* name = ptsname(master_);
    if (name != nullptr) terminal_ = open(name, O_RDWR | O_NOCTTY);
  }
  ~PseudoTerminal_t()
  {
    if (terminal_ >= 0) close(terminal_);
    if (master_ >= 0) close(master_);
  }
  PseudoTerminal_t(const PseudoTerminal_t&) = delete;
  PseudoTerminal_t& operator=(const PseudoTerminal_t&) = delete;

  bool IsOpen() const { return master_ >= 0 && terminal_ >= 0; }
  int Terminal() const { return terminal_; }
  bool LineMode() const
  {
    termios mode;
    return tcgetattr(terminal_, &mode) == 0 && (mode.c_lflag & ICANON) != 0;
  }
  // Types the keys and returns once the terminal has taken them in: their echo comes
  // back on the master side, readable input or not.
  bool Type(const std::string& keys)
  {
    if (write(master_, keys.data(), keys.size()) != ssize_t(keys.size())) return false;
    size_t echoed = 0;
    char buffer[64];
    while (echoed < keys.size()) {
      pollfd ready = {master_, POLLIN, 0};
      if (poll(&ready, 1, 10000) != 1) return false;
      ssize_t got = read(master_, buffer, sizeof(buffer));
      if (got <= 0) return false;
      echoed += size_t(got);
    }
    return true;
  }
  // What a reader of the console would get now, without waiting.
  std::string Pending()
  {
    int flags = fcntl(terminal_, F_GETFL);
    fcntl(terminal_, F_SETFL, flags | O_NONBLOCK);
    char buffer[64];
    ssize_t got = read(terminal_, buffer, sizeof(buffer));
    fcntl(terminal_, F_SETFL, flags);
    return got > 0 ? std::string(buffer, size_t(got)) : std::string();
  }

private:
  int master_ = -1;
  int terminal_ = -1;
};

TEST(ConsoleKeyPoll, AKeyCountsWithoutEnterAndStaysForTheNextReader)
{
  PseudoTerminal_t console;
  ASSERT_TRUE(console.IsOpen());
  ASSERT_TRUE(console.LineMode());
  ConsoleKeyPoll_t poll(console.Terminal());
  EXPECT_FALSE(poll.KeyPressed());
  EXPECT_TRUE(poll.IsCharacterMode());
  EXPECT_FALSE(console.LineMode());

  ASSERT_TRUE(console.Type("k"));
  EXPECT_TRUE(poll.KeyPressed());
  // Asking again does not take it.
  EXPECT_TRUE(poll.KeyPressed());
  EXPECT_EQ(console.Pending(), "k");
  EXPECT_FALSE(poll.KeyPressed());
}

// A key typed during start-up, before the first test, is in the terminal's line buffer;
// switching to character mode must not lose it.
TEST(ConsoleKeyPoll, AKeyTypedBeforeTheFirstTestCounts)
{
  PseudoTerminal_t console;
  ASSERT_TRUE(console.IsOpen());
  ASSERT_TRUE(console.Type("x"));
  ConsoleKeyPoll_t poll(console.Terminal());
  EXPECT_TRUE(poll.KeyPressed());
}

TEST(ConsoleKeyPoll, RestoringGivesBackLineModeAndKeepsTheKey)
{
  PseudoTerminal_t console;
  ASSERT_TRUE(console.IsOpen());
  {
    ConsoleKeyPoll_t poll(console.Terminal());
    EXPECT_FALSE(poll.KeyPressed());
    ASSERT_TRUE(console.Type("q"));
    EXPECT_TRUE(poll.KeyPressed());
    poll.Restore();
    EXPECT_FALSE(poll.IsCharacterMode());
    EXPECT_TRUE(console.LineMode());
    // A second restore, and the destructor's, change nothing.
    poll.Restore();
  }
  EXPECT_TRUE(console.LineMode());
  EXPECT_EQ(console.Pending(), "q");
}

TEST(ConsoleKeyPoll, TheDestructorGivesBackLineMode)
{
  PseudoTerminal_t console;
  ASSERT_TRUE(console.IsOpen());
  {
    ConsoleKeyPoll_t poll(console.Terminal());
    EXPECT_FALSE(poll.KeyPressed());
    EXPECT_FALSE(console.LineMode());
  }
  EXPECT_TRUE(console.LineMode());
}

// Input that is no terminal (a pipe, /dev/null, nothing) is a key only when bytes wait
// in it: end of file must not end a server that runs without a console.
TEST(ConsoleKeyPoll, InputThatIsNoTerminalCountsOnlyWaitingBytes)
{
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  {
    ConsoleKeyPoll_t poll(pipeEnds[0]);
    EXPECT_FALSE(poll.KeyPressed());
    EXPECT_FALSE(poll.IsCharacterMode());
    ASSERT_EQ(write(pipeEnds[1], "y", 1), 1);
    EXPECT_TRUE(poll.KeyPressed());
    EXPECT_TRUE(poll.KeyPressed());
    char key = 0;
    ASSERT_EQ(read(pipeEnds[0], &key, 1), 1);
    EXPECT_EQ(key, 'y');
    close(pipeEnds[1]);
    // End of file: readable, but no key.
    EXPECT_FALSE(poll.KeyPressed());
  }
  close(pipeEnds[0]);

  int null = open("/dev/null", O_RDONLY);
  ASSERT_GE(null, 0);
  {
    ConsoleKeyPoll_t poll(null);
    EXPECT_FALSE(poll.KeyPressed());
  }
  close(null);

  // A closed descriptor and none at all.
  int closed = open("/dev/null", O_RDONLY);
  ASSERT_GE(closed, 0);
  close(closed);
  for (int descriptor : {closed, -1}) {
    ConsoleKeyPoll_t poll(descriptor);
    EXPECT_FALSE(poll.KeyPressed());
    EXPECT_FALSE(poll.KeyPressed());
  }
}

}  // namespace
