#ifndef TRAVO_NODESET_NODESET_OPERATION_RESULT_H
#define TRAVO_NODESET_NODESET_OPERATION_RESULT_H

#include <cstdint>

#include "runtime/allocatable.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/ref_count.h"
#include "runtime/status.h"

namespace travo {

// The result of one change of a NodeSetChanges block.
class NodesetOperationResult_t : public IRefCount_t, public Allocatable_t {
public:
  NodesetOperationResult_t() : operation_(nullptr), statusCode_(0) {}
  ~NodesetOperationResult_t() override {}
  NodesetOperationResult_t(const NodesetOperationResult_t&) = delete;
  NodesetOperationResult_t& operator=(const NodesetOperationResult_t&) = delete;

  const char*& Operation() { return operation_; }
  const char* Operation() const { return operation_; }

  uint32_t& StatusCode() { return statusCode_; }
  uint32_t StatusCode() const { return statusCode_; }

private:
  const char* operation_;
  uint32_t statusCode_;
};

}  // namespace travo

#endif
