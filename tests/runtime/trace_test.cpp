/*
 * Checks the path of a trace line from the reporting calls to the single listener registered for
 * the process. Capture_t stores what it receives unformatted, so the tests can compare pointers
 * and arguments, while the recorder is used where the finished text matters. The listener is
 * global state, so tests that set a local Capture_t clear it again before that object goes out of
 * scope.
 */
#include "runtime/trace.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/trace_recorder.h"

namespace {

class Capture_t : public travo::ITraceListener_t {
public:
  // The strings are kept as pointers, so they must outlive the capture.
  struct Call { int32_t level; const char* function; int32_t line; const char* format; unsigned long argument; };
  void TraceWithLocation(int32_t level, const char* functionName, int32_t line, const char* format,
                         va_list& args) override
  {
    // Reads one unsigned long without looking at the format, so a located line sent to this
    // listener must pass one.
    calls.push_back(Call{level, functionName, line, format, va_arg(args, unsigned long)});
  }
  void Trace(int32_t level, const char* format, va_list& args) override
  {
    unsigned long argument = 0;
    // Reading an argument that was not passed is undefined. In these tests only the lines starting
    // with "Channel" carry one, so the first letter decides.
    if (format[0] == 'C') argument = va_arg(args, unsigned long);
    calls.push_back(Call{level, nullptr, 0, format, argument});
  }
  std::vector<Call> calls;
};

TEST(Trace, WithoutListenerLinesAreDropped)
{
  travo::ClearTraceListener();
  travo::TraceWithLocation(1, "travo::X_t::Y", 1, "Bad status of %#08lx encountered", 0x80AB0000ul);
  travo::Trace(0, "Null pointer was unexpected");
  // The report returns its code even when nobody listens, so callers can return the result
  // directly.
  EXPECT_EQ(travo::ReportBadStatus("travo::X_t::Y", 3, 0x80AB0000u).Value(), 0x80AB0000u);
}

TEST(Trace, ListenerReceivesTheSamePointersAndArguments)
{
  Capture_t capture;
  travo::SetTraceListener(&capture);
  static const char kName[] = "travo::StdFile_t::OpenFile";
  static const char kFormat[] = "Bad status of %#08lx encountered";
  travo::TraceWithLocation(1, kName, 67, kFormat, 0x80AB0000ul);
  travo::Trace(0, "Channel (ID %lu) opened", 7ul);
  travo::Trace(2, "Null pointer was unexpected");
  travo::ClearTraceListener();
  // Sent after clearing, this line must not arrive, which leaves three calls.
  travo::Trace(0, "Channel (ID %lu) opened", 8ul);

  ASSERT_EQ(capture.calls.size(), 3u);
  EXPECT_EQ(capture.calls[0].level, 1);
  // Both sides are character pointers, so this compares addresses: the listener must get the
  // caller's string itself, not a copy.
  EXPECT_EQ(capture.calls[0].function, kName);
  EXPECT_EQ(capture.calls[0].format, kFormat);
  EXPECT_EQ(capture.calls[0].line, 67);
  EXPECT_EQ(capture.calls[0].argument, 0x80AB0000ul);
  EXPECT_EQ(capture.calls[1].argument, 7ul);
  EXPECT_EQ(capture.calls[2].level, 2);
}

TEST(Trace, ErrorReportFormatsTheCodeInHexAndReturnsIt)
{
  travo_test::TraceRecorder_t recorder;
  // The macro records the line it stands on, so the report must stay directly below this one.
  const int line = __LINE__ + 1;
  travo::Status_t status = TRAVO_REPORT("travo::Array_t<unsigned int>::Initialise", travo::BadOutOfMemory);
  EXPECT_EQ(status.Value(), travo::BadOutOfMemory);
  auto reports = recorder.Reports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].level, 1);
  EXPECT_EQ(reports[0].function, "travo::Array_t<unsigned int>::Initialise");
  EXPECT_EQ(reports[0].line, line);
  EXPECT_EQ(reports[0].text, "Bad status of 0x80030000 encountered");
}

TEST(Trace, ReplacingTheListenerRoutesOnlyToTheNewOne)
{
  Capture_t first;
  Capture_t second;
  travo::SetTraceListener(&first);
  // Setting a second listener replaces the first without a clear in between; lines are not sent to
  // both.
  travo::SetTraceListener(&second);
  travo::Trace(2, "Null pointer was unexpected");
  travo::ClearTraceListener();
  EXPECT_TRUE(first.calls.empty());
  EXPECT_EQ(second.calls.size(), 1u);
}

}  // namespace
