#ifndef TRAVO_TYPES_NODE_CLASS_H
#define TRAVO_TYPES_NODE_CLASS_H

#include <cstdint>

#include "types/enumeration_value.h"

namespace travo {

// The class of a node. Browse filters combine the members as a mask, so every number
// up to the last member is taken, not only single bits.
class NodeClass_t : public EnumerationValue_t<NodeClass_t> {
public:
  enum Enum_t : int32_t {
    Unspecified = 0,
    Object = 1,
    Variable = 2,
    Method = 4,
    ObjectType = 8,
    VariableType = 16,
    ReferenceType = 32,
    DataType = 64,
    View = 128
  };

  static constexpr uint32_t kTypeId = 257;
  static constexpr const char* kCopyFromName = "travo::NodeClass_t::CopyFrom";
  static constexpr const char* kWriteIntToValueName = "travo::NodeClass_t::WriteIntToValue";
  static constexpr int32_t kDefault = Unspecified;
  static constexpr int32_t kWriteMax = 128;
  static constexpr int32_t kInvalid = -1;
  static constexpr int32_t kCopyMax = 129;
  static constexpr bool kReportsCopyFailure = false;
  static constexpr int32_t kGreaterGuardMax = -1;

  NodeClass_t() {}
  explicit NodeClass_t(int32_t value) : EnumerationValue_t(value) {}
  ~NodeClass_t() override {}

  NodeClass_t& operator=(int32_t value)
  {
    Value() = value;
    return *this;
  }
};

}  // namespace travo

#endif
