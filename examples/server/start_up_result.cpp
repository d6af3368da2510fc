#include "examples/server/start_up_result.h"

#include <cstdarg>
#include <cstdint>

#include "runtime/status_names.h"

travo::Status_t StartUpResult_t::Fail(travo::Status_t status, const char* format, ...)
{
  status_ = status;
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(what_, sizeof(what_), format, arguments);
  va_end(arguments);
  return status;
}

void WriteStartUpFailure(std::FILE* out, const char* what, travo::Status_t status)
{
  const char* name = travo::StatusName(status.Value());
  char line[512];
  int length = std::snprintf(line, sizeof(line), "travo: %s: %s (0x%08X)\n", what, name != nullptr ? name : "unknown status",
                             static_cast<unsigned int>(status.Value()));
  if (length <= 0) return;
  // A text cut short still ends its line.
  size_t size = size_t(length) < sizeof(line) ? size_t(length) : sizeof(line) - 1;
  line[size - 1] = '\n';
  std::fwrite(line, 1, size, out);
  std::fflush(out);
}
