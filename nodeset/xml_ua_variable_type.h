/*
 * Holds the type, shape and value that a variable type adds to XmlUAType_t. It follows the same
 * scheme as XmlUAVariable_t, with in-place references for the fields and status-returning setters
 * for the pointers, but has no access, sampling or translation state. The two classes declare
 * their common fields separately, so a change to one does not reach the other.
 */
#ifndef TRAVO_NODESET_XML_UA_VARIABLE_TYPE_H
#define TRAVO_NODESET_XML_UA_VARIABLE_TYPE_H

#include <cstdint>

#include "nodeset/record_field.h"
#include "nodeset/xml_ua_type.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/status.h"
#include "types/array_ua.h"
#include "types/data_value.h"
#include "types/node_id.h"
#include "types/numbers.h"

namespace travo {

// A UAVariableType element; its DataType defaults as for a variable.
class XmlUAVariableType_t : public XmlUAType_t {
public:
  // Only the rank needs a value here; the three pointers start out empty.
  XmlUAVariableType_t() : valueRank_(-1) {}
  ~XmlUAVariableType_t() override {}
  XmlUAVariableType_t(const XmlUAVariableType_t&) = delete;
  XmlUAVariableType_t& operator=(const XmlUAVariableType_t&) = delete;

  IntrusivePtr_t<const NodeId_t>& DataType() { return dataType_; }
  IntrusivePtr_t<const NodeId_t> DataType() const { return dataType_; }
  Status_t DataType(const IntrusivePtr_t<const NodeId_t>& value)
  {
    return AssignRecordField(dataType_, value, "travo::XmlUAVariableType_t::DataType");
  }

  int32_t& ValueRank() { return valueRank_; }
  int32_t ValueRank() const { return valueRank_; }

  IntrusivePtr_t<ArrayUA_t<UInt32_t>>& ArrayDimensions() { return arrayDimensions_; }
  IntrusivePtr_t<ArrayUA_t<UInt32_t>> ArrayDimensions() const { return arrayDimensions_; }
  Status_t ArrayDimensions(const IntrusivePtr_t<ArrayUA_t<UInt32_t>>& value)
  {
    return AssignRecordField(arrayDimensions_, value, "travo::XmlUAVariableType_t::ArrayDimensions");
  }

  IntrusivePtr_t<DataValue_t>& Value() { return value_; }
  // Even on a const element this returns a pointer to a mutable DataValue_t, so the value can
  // still be changed through it.
  IntrusivePtr_t<DataValue_t> Value() const { return value_; }
  Status_t Value(const IntrusivePtr_t<DataValue_t>& value)
  {
    return AssignRecordField(value_, value, "travo::XmlUAVariableType_t::Value");
  }

private:
  IntrusivePtr_t<const NodeId_t> dataType_;
  int32_t valueRank_;
  IntrusivePtr_t<ArrayUA_t<UInt32_t>> arrayDimensions_;
  IntrusivePtr_t<DataValue_t> value_;
};

}  // namespace travo

#endif
