#include "runtime/trace.h"
#include "runtime/trace_listened.h"

#include <atomic>

namespace travo {
namespace {
// Installed before the server starts and removed after it ends; atomic so that a
// reader on another thread never sees a torn pointer.
std::atomic<ITraceListener_t*> gListener{nullptr};
}  // namespace

void SetTraceListener(ITraceListener_t* listener) { gListener.store(listener, std::memory_order_release); }

void ClearTraceListener() { gListener.store(nullptr, std::memory_order_release); }

bool TraceIsListened() { return gListener.load(std::memory_order_relaxed) != nullptr; }

void TraceWithLocation(int32_t level, const char* functionName, int32_t line, const char* format, ...)
{
  ITraceListener_t* listener = gListener.load(std::memory_order_acquire);
  if (listener == nullptr) return;
  va_list args;
  va_start(args, format);
  listener->TraceWithLocation(level, functionName, line, format, args);
  va_end(args);
}

void Trace(int32_t level, const char* format, ...)
{
  ITraceListener_t* listener = gListener.load(std::memory_order_acquire);
  if (listener == nullptr) return;
  va_list args;
  va_start(args, format);
  listener->Trace(level, format, args);
  va_end(args);
}

Status_t ReportBadStatus(const char* functionName, int32_t line, uint32_t code)
{
  TraceWithLocation(1, functionName, line, "Bad status of %#08lx encountered", static_cast<unsigned long>(code));
  return Status_t(code);
}

}  // namespace travo
