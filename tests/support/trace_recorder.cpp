/*
 * Formats trace output into text as it arrives and stores it under a mutex, so threads can report
 * while a test reads. Located reports and plain lines go to separate lists, and the readers return
 * copies that later traces do not change.
 */
#include "tests/support/trace_recorder.h"

#include <cstdio>

namespace travo_test {

namespace {
// Works on a copy of args, since vsnprintf uses up the list it is given. Text beyond 1023
// characters is cut off.
std::string Format(const char* format, va_list& args)
{
  char text[1024];
  va_list copy;
  va_copy(copy, args);
  std::vsnprintf(text, sizeof text, format, copy);
  va_end(copy);
  return text;
}
}  // namespace

void TraceRecorder_t::TraceWithLocation(int32_t level, const char* functionName, int32_t line, const char* format,
                                        va_list& args)
{
  std::string text = Format(format, args);
  std::lock_guard<std::mutex> guard(mutex_);
  reports_.push_back(Report_t{level, functionName, line, text});
}

void TraceRecorder_t::Trace(int32_t, const char* format, va_list& args)
{
  std::string text = Format(format, args);
  std::lock_guard<std::mutex> guard(mutex_);
  lines_.push_back(text);
}

std::vector<TraceRecorder_t::Report_t> TraceRecorder_t::Reports() const
{
  std::lock_guard<std::mutex> guard(mutex_);
  return reports_;
}

std::vector<std::string> TraceRecorder_t::Lines() const
{
  std::lock_guard<std::mutex> guard(mutex_);
  return lines_;
}

size_t TraceRecorder_t::CountReports(uint32_t code) const
{
  char expected[32];
  // The width of 8 includes the 0x: 0x1234 is searched as "0x001234", 0x80000000 as "0x80000000".
  std::snprintf(expected, sizeof expected, "%#08lx", static_cast<unsigned long>(code));
  std::lock_guard<std::mutex> guard(mutex_);
  size_t n = 0;
  for (const Report_t& r : reports_) {
    if (r.text.find(expected) != std::string::npos) ++n;
  }
  return n;
}

void TraceRecorder_t::Clear()
{
  std::lock_guard<std::mutex> guard(mutex_);
  reports_.clear();
  lines_.clear();
}

}  // namespace travo_test
