#include <gtest/gtest.h>

#include <cstdint>
#include <iostream>
#include <streambuf>
#include <string>
#include <vector>

#include "core/server_state.h"
#include "examples/server/server_state_listener.h"
#include "tests/examples/server/example_test_support.h"

namespace {

using travo::IntrusivePtr_t;

// Stands in for standard output's buffer and keeps every write the stream hands it as
// one piece, so a report made of several writes shows as several pieces. Restores the
// stream's buffer and format afterwards.
class CapturedOutput_t : public std::streambuf {
public:
  CapturedOutput_t() : previous_(std::cout.rdbuf(this)), flags_(std::cout.flags()) {}
  ~CapturedOutput_t() override
  {
    std::cout.rdbuf(previous_);
    std::cout.flags(flags_);
  }
  std::string Text() const
  {
    std::string text;
    for (const std::string& piece : pieces_) text += piece;
    return text;
  }
  const std::vector<std::string>& Pieces() const { return pieces_; }

protected:
  std::streamsize xsputn(const char* text, std::streamsize count) override
  {
    pieces_.emplace_back(text, size_t(count));
    return count;
  }
  int_type overflow(int_type c) override
  {
    if (c != traits_type::eof()) pieces_.emplace_back(1, traits_type::to_char_type(c));
    return traits_type::not_eof(c);
  }

private:
  std::vector<std::string> pieces_;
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

// Reports come from pool workers at once: each must reach the shared stream in a single
// write, and leave its number base as it was for whoever prints next.
TEST(ExampleServerStateListener, AReportIsOneWriteAndLeavesTheStreamsFormatAlone)
{
  IntrusivePtr_t<ServerStateListener_t> listener = example_test::Make<ServerStateListener_t>();
  CapturedOutput_t output;
  const std::ios_base::fmtflags before = std::cout.flags();
  listener->UnhandledBadStatus(travo::Status_t(travo::BadOutOfMemory));
  EXPECT_EQ(output.Pieces(),
            std::vector<std::string>({"\n***** Bad Status Code 80030000 not handled by Server *****\n"}));
  EXPECT_EQ(std::cout.flags(), before);
  std::cout << 255;
  const std::string text = output.Text();
  EXPECT_EQ(text.substr(text.size() - 3), "255");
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
