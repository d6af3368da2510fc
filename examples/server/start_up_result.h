#ifndef TRAVO_EXAMPLES_SERVER_START_UP_RESULT_H
#define TRAVO_EXAMPLES_SERVER_START_UP_RESULT_H

#include <cstdio>

#include "runtime/status.h"

namespace travo {
class NodesetImportReport_t;
}

// How start-up went: Good, or the status of the step that failed together with what
// that step was doing, so that a failed start is never a silent exit.
class StartUpResult_t {
public:
  StartUpResult_t() : what_() {}

  // Keeps the step's status and what it was doing (printf-style); returns the status.
  travo::Status_t Fail(travo::Status_t status, const char* format, ...) __attribute__((format(printf, 3, 4)));

  travo::Status_t Status() const { return status_; }
  bool IsBad() const { return status_.IsBad(); }
  // Empty while the result is Good.
  const char* What() const { return what_; }

private:
  travo::Status_t status_;
  // Room for a path and the import's words on what failed.
  char what_[768];
};

// The one line a failed start-up leaves: "travo: <what>: <status name> (0x<code>)",
// written in one call, so that nothing else a thread prints can land inside it.
void WriteStartUpFailure(std::FILE* out, const char* what, travo::Status_t status);

// The one line an import leaves that made some references by NodeId alone, since no node
// of the file or of the address space is at their other end: their count and the first
// few. Nothing when there are none. One line, so that a large file cannot flood the
// console.
void WriteUnresolvedReferences(std::FILE* out, const char* file, const travo::NodesetImportReport_t& report);

#endif
