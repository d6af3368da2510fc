/*
 * Records why start-up failed and turns such failures into console lines. StartUpResult_t::Fail
 * formats its text into a fixed buffer, while the two Write functions build their output in a
 * Line_t on the stack and send it with one fwrite. No heap memory is requested here for the text,
 * and overlong text is cut rather than refused.
 */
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
  // Text beyond 767 characters is dropped, and the result is still null-terminated.
  std::vsnprintf(what_, sizeof(what_), format, arguments);
  va_end(arguments);
  return status;
}

namespace {

constexpr size_t kLineSize = 1024;

// A line made whole first, then handed over in one call, so that nothing else a thread
// prints can land inside it; a text cut short still ends it.
class Line_t {
public:
  Line_t() : length_(0) { text_[0] = 0; }

  void Append(const char* format, ...) __attribute__((format(printf, 2, 3)))
  {
    if (length_ >= sizeof(text_)) return;
    va_list arguments;
    va_start(arguments, format);
    int added = std::vsnprintf(text_ + length_, sizeof(text_) - length_, format, arguments);
    va_end(arguments);
    // vsnprintf returns the length the full text would have had, so length_ can pass the buffer
    // size. From 1000, adding 100 gives 1100, which marks the line as cut and makes later calls
    // return at once.
    if (added > 0) length_ += size_t(added);
  }

  void WriteTo(std::FILE* out)
  {
    if (length_ == 0) return;
    size_t size = length_ < sizeof(text_) ? length_ : sizeof(text_) - 1;
    // Overwrites the last character, so callers must end their text with a newline. In a cut line,
    // size is 1023 and index 1022 becomes the newline.
    text_[size - 1] = '\n';
    std::fwrite(text_, 1, size, out);
    std::fflush(out);
  }

private:
  char text_[kLineSize];
  size_t length_;
};

}  // namespace

void WriteStartUpFailure(std::FILE* out, const char* what, travo::Status_t status)
{
  const char* name = travo::StatusName(status.Value());
  Line_t line;
  line.Append("travo: %s: %s (0x%08X)\n", what, name != nullptr ? name : "unknown status",
              static_cast<unsigned int>(status.Value()));
  line.WriteTo(out);
}

void WriteUnresolvedReferences(std::FILE* out, const char* file, const travo::NodesetImportReport_t& report)
{
  uint32_t count = report.UnresolvedReferenceCount();
  if (count == 0) return;
  Line_t line;
  if (count == 1) {
    line.Append("travo: %s: 1 reference names a node that is in neither the file nor the address space: ", file);
  } else {
    line.Append("travo: %s: %u references name nodes that are in neither the file nor the address space: ", file,
                static_cast<unsigned int>(count));
  }
  const uint32_t kListed = travo::NodesetImportReport_t::kListedReferences;
  uint32_t listed = count < kListed ? count : kListed;
  // If kListed were 3, a count of 5 would list three references and end with "and 2 more".
  for (uint32_t i = 0; i < listed; ++i) line.Append("%s%s", i == 0 ? "" : ", ", report.UnresolvedReference(i));
  if (count > listed) line.Append(" and %u more", static_cast<unsigned int>(count - listed));
  line.Append("\n");
  line.WriteTo(out);
}
