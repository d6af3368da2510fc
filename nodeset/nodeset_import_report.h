#ifndef TRAVO_NODESET_NODESET_IMPORT_REPORT_H
#define TRAVO_NODESET_NODESET_IMPORT_REPORT_H

#include <cstdint>

namespace travo {

// What an import could not use, in words for whoever gave it the file: why it failed,
// and the references it could only make by NodeId because no node of the file or of the
// address space is at their other end. The import's status stays its result; this
// travels beside it. Texts from the document are cut short and their control characters
// replaced, so that every text is part of one line.
class NodesetImportReport_t {
public:
  // References listed by their texts; the others are only counted.
  static constexpr uint32_t kListedReferences = 3;
  static constexpr uint32_t kTextSize = 256;

  NodesetImportReport_t();

  void Clear();
  // The first cause is kept: it comes from nearest to where the import went wrong, and
  // callers that pass the failure on only know less.
  void SetCause(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // The node element whose failure ended the import; the first is kept.
  void SetNode(const char* elementName, const char* nodeId, int32_t line);
  // Forgets the cause and the node: for a failure that its block records and goes past.
  void ClearFailure();
  // Empty while nothing failed; else the node and its cause, "<node> refused" when no
  // cause is known, or the cause alone when no node was at fault.
  const char* Failure() const { return failure_; }

  // A reference made by NodeId alone, as the document writes it: its node, its type and
  // the node it names; isForward tells which way the document's reference points.
  void AddUnresolvedReference(const char* node, const char* type, const char* target, bool isForward,
                              int32_t line);
  uint32_t UnresolvedReferenceCount() const { return unresolvedCount_; }
  // The first few, each "<source> -<type>-> <target> (line n)" in the reference's own
  // direction; "" beyond them.
  const char* UnresolvedReference(uint32_t index) const;

private:
  void ComposeFailure();

  char cause_[kTextSize];
  char node_[kTextSize];
  char failure_[2 * kTextSize];
  uint32_t unresolvedCount_;
  char unresolved_[kListedReferences][kTextSize];
};

}  // namespace travo

#endif
