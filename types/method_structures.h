#ifndef TRAVO_TYPES_METHOD_STRUCTURES_H
#define TRAVO_TYPES_METHOD_STRUCTURES_H

#include <cstdint>
#include <tuple>

#include "types/array_ua.h"
#include "types/diagnostic_info.h"
#include "types/field_descriptors.h"
#include "types/node_id.h"
#include "types/status_code.h"
#include "types/structure_of.h"

namespace travo {

// One method on one object with its input arguments, each a value of any type.
class CallMethodRequest_t : public StructureOf_t<CallMethodRequest_t> {
public:
  static constexpr uint32_t kTypeId = 704;
  static constexpr uint32_t kEncodingId = 706;
  TRAVO_STRUCTURE_NAMES(CallMethodRequest_t)

  IntrusivePtr_t<NodeId_t>& ObjectId() { return objectId_; }
  IntrusivePtr_t<const NodeId_t> ObjectId() const { return IntrusivePtr_t<const NodeId_t>(objectId_); }
  IntrusivePtr_t<NodeId_t>& MethodId() { return methodId_; }
  IntrusivePtr_t<const NodeId_t> MethodId() const { return IntrusivePtr_t<const NodeId_t>(methodId_); }
  ArrayUA_t<BaseDataType_t>& InputArguments() { return inputArguments_; }
  const ArrayUA_t<BaseDataType_t>& InputArguments() const { return inputArguments_; }

  // Both ids are tested before anything is copied, so a refused copy changes nothing.
  static Status_t CheckCopySource(const CallMethodRequest_t& source)
  {
    if (!source.objectId_.is_set() || !source.methodId_.is_set())
      return TRAVO_REPORT(kCopyFromName, BadUnexpectedError);
    return Status_t();
  }

  static constexpr auto Fields()
  {
    using namespace fields;
    return std::make_tuple(NodeIdField<kRequired, kRequired>(&CallMethodRequest_t::objectId_),
                           NodeIdField<kRequired, kRequired>(&CallMethodRequest_t::methodId_),
                           Field(&CallMethodRequest_t::inputArguments_));
  }

private:
  IntrusivePtr_t<NodeId_t> objectId_;
  IntrusivePtr_t<NodeId_t> methodId_;
  ArrayUA_t<BaseDataType_t> inputArguments_;
};

// The outcome of one method call. The three arrays are independent: nothing here ties
// their lengths together.
class CallMethodResult_t : public StructureOf_t<CallMethodResult_t> {
public:
  static constexpr uint32_t kTypeId = 707;
  static constexpr uint32_t kEncodingId = 709;
  TRAVO_STRUCTURE_NAMES(CallMethodResult_t)

  StatusCode_t& StatusCode() { return statusCode_; }
  const StatusCode_t& StatusCode() const { return statusCode_; }
  ArrayUA_t<StatusCode_t>& InputArgumentResults() { return inputArgumentResults_; }
  const ArrayUA_t<StatusCode_t>& InputArgumentResults() const { return inputArgumentResults_; }
  ArrayUA_t<DiagnosticInfo_t>& InputArgumentDiagnosticInfos() { return inputArgumentDiagnosticInfos_; }
  const ArrayUA_t<DiagnosticInfo_t>& InputArgumentDiagnosticInfos() const { return inputArgumentDiagnosticInfos_; }
  ArrayUA_t<BaseDataType_t>& OutputArguments() { return outputArguments_; }
  const ArrayUA_t<BaseDataType_t>& OutputArguments() const { return outputArguments_; }

  static constexpr auto Fields()
  {
    using namespace fields;
    return std::make_tuple(Field(&CallMethodResult_t::statusCode_), Field(&CallMethodResult_t::inputArgumentResults_),
                           Field(&CallMethodResult_t::inputArgumentDiagnosticInfos_),
                           Field(&CallMethodResult_t::outputArguments_));
  }

private:
  StatusCode_t statusCode_;
  ArrayUA_t<StatusCode_t> inputArgumentResults_;
  ArrayUA_t<DiagnosticInfo_t> inputArgumentDiagnosticInfos_;
  ArrayUA_t<BaseDataType_t> outputArguments_;
};

}  // namespace travo

#endif
