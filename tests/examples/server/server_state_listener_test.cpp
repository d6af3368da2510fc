#include <gtest/gtest.h>

#include <cstdint>
#include <iostream>
#include <sstream>
#include <string>

#include "core/server_state.h"
#include "examples/server/server_state_listener.h"
#include "tests/examples/server/example_test_support.h"

namespace {

using travo::IntrusivePtr_t;

// Catches what the listener writes to standard output, and restores the stream's
// buffer and number base afterwards.
class CapturedOutput_t {
public:
  CapturedOutput_t() : previous_(std::cout.rdbuf(captured_.rdbuf())), flags_(std::cout.flags()) {}
  ~CapturedOutput_t()
  {
    std::cout.rdbuf(previous_);
    std::cout.flags(flags_);
  }
  std::string Text() const { return captured_.str(); }

private:
  std::ostringstream captured_;
  std::streambuf* previous_;
  std::ios_base::fmtflags flags_;
};

TEST(ExampleServerStateListener, UnhandledStatusesArePrintedInHexadecimal)
{
  struct Case {
    uint32_t code;
    const char* printed;
  };
  const Case kCases[] = {
      {travo::Good, ""},
      {travo::BadOutOfMemory, "\n***** Bad Status Code 80030000 not handled by Server *****\n"},
      {travo::BadConfigurationError, "\n***** Bad Status Code 80890000 not handled by Server *****\n"},
      // Not bad, yet not Good either: shown the same way, without leading zeros.
      {0x40000000u, "\n***** Bad Status Code 40000000 not handled by Server *****\n"},
      {0x00A50000u, "\n***** Bad Status Code a50000 not handled by Server *****\n"},
  };
  IntrusivePtr_t<ServerStateListener_t> listener = example_test::Make<ServerStateListener_t>();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.code);
    CapturedOutput_t output;
    listener->UnhandledBadStatus(travo::Status_t(c.code));
    EXPECT_EQ(output.Text(), c.printed);
  }
}

TEST(ExampleServerStateListener, StateChangesPrintNothing)
{
  IntrusivePtr_t<ServerStateListener_t> listener = example_test::Make<ServerStateListener_t>();
  CapturedOutput_t output;
  for (int32_t state : {travo::ServerState::Running, travo::ServerState::Failed, travo::ServerState::Shutdown}) {
    listener->ServerStateChanged(state);
  }
  EXPECT_EQ(output.Text(), "");
}

}  // namespace
