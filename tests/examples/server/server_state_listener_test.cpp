#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/server_state.h"
#include "examples/server/server_state_listener.h"
#include "tests/examples/server/example_test_support.h"

namespace {

using travo::IntrusivePtr_t;

// Stands in for standard output, unbuffered, and keeps every write the stream hands it as
// one piece, so a report made of several writes shows as several pieces. Puts the real
// standard output back afterwards.
class CapturedOutput_t {
public:
  CapturedOutput_t() : previous_(stdout)
  {
    cookie_io_functions_t functions = {};
    functions.write = &CapturedOutput_t::Write;
    stream_ = fopencookie(this, "w", functions);
    std::setvbuf(stream_, nullptr, _IONBF, 0);
    stdout = stream_;
  }
  ~CapturedOutput_t()
  {
    stdout = previous_;
    std::fclose(stream_);
  }
  std::string Text() const
  {
    std::string text;
    for (const std::string& piece : pieces_) text += piece;
    return text;
  }
  const std::vector<std::string>& Pieces() const { return pieces_; }

private:
  static ssize_t Write(void* cookie, const char* text, size_t count)
  {
    static_cast<CapturedOutput_t*>(cookie)->pieces_.emplace_back(text, count);
    return ssize_t(count);
  }

  std::vector<std::string> pieces_;
  std::FILE* previous_;
  std::FILE* stream_;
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

// Reports come from pool workers at once: each must reach standard output in a single
// write, so that two reports never interleave.
TEST(ExampleServerStateListener, AReportReachesStandardOutputInOneWrite)
{
  IntrusivePtr_t<ServerStateListener_t> listener = example_test::Make<ServerStateListener_t>();
  CapturedOutput_t output;
  listener->UnhandledBadStatus(travo::Status_t(travo::BadOutOfMemory));
  EXPECT_EQ(output.Pieces(),
            std::vector<std::string>({"\n***** Bad Status Code 80030000 not handled by Server *****\n"}));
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
