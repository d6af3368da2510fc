#ifndef TRAVO_RUNTIME_TRACE_H
#define TRAVO_RUNTIME_TRACE_H

#include <cstdarg>
#include <cstdint>

#include "runtime/status.h"

namespace travo {

// Receives the system's diagnostic lines. The sink takes no reference on it: the
// application keeps it alive while it is installed, and it must serialise what it
// shares itself, since every thread traces.
class ITraceListener_t {
public:
  virtual ~ITraceListener_t() {}
  virtual void TraceWithLocation(int32_t level, const char* functionName, int32_t line,
                                 const char* format, va_list& args) = 0;
  virtual void Trace(int32_t level, const char* format, va_list& args) = 0;
};

void SetTraceListener(ITraceListener_t* listener);
void ClearTraceListener();

void TraceWithLocation(int32_t level, const char* functionName, int32_t line, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
void Trace(int32_t level, const char* format, ...) __attribute__((format(printf, 2, 3)));

// The one error report: level 1, the reporter's name and line, the code. Returns the
// code so a report and its return are one statement.
Status_t ReportBadStatus(const char* functionName, int32_t line, uint32_t code);

}  // namespace travo

// Report a bad code where it first arises and yield it: return TRAVO_REPORT("travo::X_t::Op", BadOutOfMemory);
#define TRAVO_REPORT(functionName, code) ::travo::ReportBadStatus((functionName), __LINE__, (code))

#endif
