#ifndef TRAVO_TESTS_SUPPORT_TRACE_RECORDER_H
#define TRAVO_TESTS_SUPPORT_TRACE_RECORDER_H

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "runtime/trace.h"

namespace travo_test {

// Installs itself as the trace listener for its lifetime and keeps every error report.
class TraceRecorder_t : public travo::ITraceListener_t {
public:
  struct Report_t {
    int32_t level;
    std::string function;
    int32_t line;
    std::string text;  // the formatted line
  };

  TraceRecorder_t() { travo::SetTraceListener(this); }
  ~TraceRecorder_t() override { travo::ClearTraceListener(); }

  void TraceWithLocation(int32_t level, const char* functionName, int32_t line, const char* format,
                         va_list& args) override;
  void Trace(int32_t level, const char* format, va_list& args) override;

  std::vector<Report_t> Reports() const;
  std::vector<std::string> Lines() const;
  // The error reports that carry this code.
  size_t CountReports(uint32_t code) const;
  void Clear();

private:
  mutable std::mutex mutex_;
  std::vector<Report_t> reports_;
  std::vector<std::string> lines_;
};

}  // namespace travo_test

#endif
