/*
 * Keeps an import's failure and its first unresolved references as finished lines in fixed buffers
 * inside the object. Cause and node may arrive in either order: each setter rebuilds the failure
 * line from what is known so far. All text goes through FormatLine, which cuts it to its buffer
 * and removes control characters.
 */
#include "nodeset/nodeset_import_report.h"

#include <cstdarg>
#include <cstdio>

namespace travo {

namespace {

// Document texts are cut to this, so that one long NodeId cannot crowd out the rest.
constexpr int kDocumentTextLength = 96;

const char* OrNone(const char* text) { return text != nullptr ? text : "(none)"; }

// A line break or another control character from the document would split the line.
void MakeOneLine(char* text)
{
  // Read as unsigned, so that the bytes of non-ASCII UTF-8 characters, 0x80 and up, are not taken
  // for negative values below 0x20.
  for (unsigned char* at = reinterpret_cast<unsigned char*>(text); *at != 0; ++at) {
    if (*at < 0x20 || *at == 0x7F) *at = ' ';
  }
}

void FormatLine(char* out, size_t size, const char* format, va_list arguments)
{
  // On an encoding error the buffer's content is not dependable, so the line becomes empty.
  if (std::vsnprintf(out, size, format, arguments) < 0) out[0] = 0;
  MakeOneLine(out);
}

void FormatLine(char* out, size_t size, const char* format, ...) __attribute__((format(printf, 3, 4)));
void FormatLine(char* out, size_t size, const char* format, ...)
{
  va_list arguments;
  va_start(arguments, format);
  FormatLine(out, size, format, arguments);
  va_end(arguments);
}

}  // namespace

NodesetImportReport_t::NodesetImportReport_t() { Clear(); }

void NodesetImportReport_t::Clear()
{
  ClearFailure();
  unresolvedCount_ = 0;
  for (char* text : unresolved_) text[0] = 0;
}

// The unresolved references stay. Emptying the first characters also lets SetCause and SetNode
// accept new texts, as that is what they test.
void NodesetImportReport_t::ClearFailure()
{
  cause_[0] = 0;
  node_[0] = 0;
  failure_[0] = 0;
}

void NodesetImportReport_t::SetCause(const char* format, ...)
{
  if (cause_[0] != 0) return;
  va_list arguments;
  va_start(arguments, format);
  FormatLine(cause_, sizeof(cause_), format, arguments);
  va_end(arguments);
  ComposeFailure();
}

void NodesetImportReport_t::SetNode(const char* elementName, const char* nodeId, int32_t line)
{
  if (node_[0] != 0) return;
  FormatLine(node_, sizeof(node_), "%.*s %.*s at line %d", kDocumentTextLength, OrNone(elementName),
             kDocumentTextLength, OrNone(nodeId), int(line));
  ComposeFailure();
}

// The joined line fits: a node text has at most 96 + 1 + 96 + 9 + 11 = 213 characters, and with ":
// " and a cause of 255 that makes 470 of 512.
void NodesetImportReport_t::ComposeFailure()
{
  if (node_[0] == 0) {
    FormatLine(failure_, sizeof(failure_), "%s", cause_);
  } else if (cause_[0] == 0) {
    FormatLine(failure_, sizeof(failure_), "%s refused", node_);
  } else {
    FormatLine(failure_, sizeof(failure_), "%s: %s", node_, cause_);
  }
}

void NodesetImportReport_t::AddUnresolvedReference(const char* node, const char* type, const char* target,
                                                   bool isForward, int32_t line)
{
  if (unresolvedCount_ < kListedReferences) {
    // The source always stands on the left: for node A, target B and isForward false the line
    // reads "B -type-> A".
    FormatLine(unresolved_[unresolvedCount_], kTextSize, "%.*s -%.*s-> %.*s (line %d)", kDocumentTextLength,
               OrNone(isForward ? node : target), kDocumentTextLength, OrNone(type), kDocumentTextLength,
               OrNone(isForward ? target : node), int(line));
  }
  // Counting goes on past the listed lines and stops at the maximum instead of wrapping to 0,
  // which would start overwriting them.
  if (unresolvedCount_ < UINT32_MAX) ++unresolvedCount_;
}

const char* NodesetImportReport_t::UnresolvedReference(uint32_t index) const
{
  // A listed slot not yet filled also gives "", because Clear emptied it.
  return index < kListedReferences ? unresolved_[index] : "";
}

}  // namespace travo
