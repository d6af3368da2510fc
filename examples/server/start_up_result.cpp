#include "examples/server/start_up_result.h"

#include <cstdarg>
#include <cstdint>

#include "nodeset/nodeset_import_report.h"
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

namespace {

constexpr size_t kLineSize = 1024;

// The line made whole first and handed over in one call; a text cut short still ends it.
void WriteLine(std::FILE* out, char (&line)[kLineSize], int length)
{
  if (length <= 0) return;
  size_t size = size_t(length) < sizeof(line) ? size_t(length) : sizeof(line) - 1;
  line[size - 1] = '\n';
  std::fwrite(line, 1, size, out);
  std::fflush(out);
}

}  // namespace

void WriteStartUpFailure(std::FILE* out, const char* what, travo::Status_t status)
{
  const char* name = travo::StatusName(status.Value());
  char line[kLineSize];
  WriteLine(out, line,
            std::snprintf(line, sizeof(line), "travo: %s: %s (0x%08X)\n", what, name != nullptr ? name : "unknown status",
                          static_cast<unsigned int>(status.Value())));
}

void WriteUnresolvedReferences(std::FILE* out, const char* file, const travo::NodesetImportReport_t& report)
{
  uint32_t count = report.UnresolvedReferenceCount();
  if (count == 0) return;
  char line[kLineSize];
  int length = count == 1 ? std::snprintf(line, sizeof(line),
                                          "travo: %s: 1 reference names a node that is in neither the file nor the "
                                          "address space: ",
                                          file)
                          : std::snprintf(line, sizeof(line),
                                          "travo: %s: %u references name nodes that are in neither the file nor the "
                                          "address space: ",
                                          file, static_cast<unsigned int>(count));
  uint32_t listed = count < travo::NodesetImportReport_t::kListedReferences ? count
                                                                           : travo::NodesetImportReport_t::kListedReferences;
  for (uint32_t i = 0; i < listed && length > 0 && size_t(length) < sizeof(line); ++i) {
    length += std::snprintf(line + length, sizeof(line) - size_t(length), "%s%s", i == 0 ? "" : ", ",
                            report.UnresolvedReference(i));
  }
  if (count > listed && length > 0 && size_t(length) < sizeof(line)) {
    length += std::snprintf(line + length, sizeof(line) - size_t(length), " and %u more",
                            static_cast<unsigned int>(count - listed));
  }
  if (length > 0 && size_t(length) < sizeof(line)) {
    length += std::snprintf(line + length, sizeof(line) - size_t(length), "\n");
  }
  WriteLine(out, line, length);
}
