#ifndef TRAVO_EXAMPLES_SERVER_START_UP_RESULT_H
#define TRAVO_EXAMPLES_SERVER_START_UP_RESULT_H

#include <cstdio>

#include "runtime/status.h"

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
  char what_[256];
};

// The one line a failed start-up leaves: "travo: <what>: <status name> (0x<code>)",
// written in one call, so that nothing else a thread prints can land inside it.
void WriteStartUpFailure(std::FILE* out, const char* what, travo::Status_t status);

#endif
