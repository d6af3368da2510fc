/*
 * Holds the state a variable element adds to XmlUAInstance_t, namely how its value is typed,
 * shaped, accessed and sampled, together with the value itself. Scalars carry defaults from
 * construction, while the counted pointers start empty and must be tested before use. Fields can
 * be written in place through reference accessors, and the pointer fields also have a setter that
 * returns a status. Nothing here checks one field against another.
 */
#ifndef TRAVO_NODESET_XML_UA_VARIABLE_H
#define TRAVO_NODESET_XML_UA_VARIABLE_H

#include <cstdint>

#include "nodeset/record_field.h"
#include "nodeset/xml_text.h"
#include "nodeset/xml_ua_instance.h"
#include "runtime/intrusive_list.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/status.h"
#include "types/array_ua.h"
#include "types/data_value.h"
#include "types/node_id.h"
#include "types/numbers.h"

namespace travo {

// A UAVariable element. The reader sets DataType to BaseDataType before it reads the
// attributes, so a variable without one has that type.
class XmlUAVariable_t : public XmlUAInstance_t {
public:
  // These defaults remain when nothing overwrites them, so a rank of -1 read back later may have
  // been written or merely left out.
  XmlUAVariable_t()
    : valueRank_(-1),
      accessLevel_(1),
      userAccessLevel_(1),
      minimumSamplingInterval_(-1.0),
      historizing_(false)
  {
  }
  ~XmlUAVariable_t() override {}
  XmlUAVariable_t(const XmlUAVariable_t&) = delete;
  XmlUAVariable_t& operator=(const XmlUAVariable_t&) = delete;

  // The NodeId is read-only through this pointer, which matters because XmlValueText_t::FindAlias
  // hands out the alias's own object, not a copy.
  IntrusivePtr_t<const NodeId_t>& DataType() { return dataType_; }
  IntrusivePtr_t<const NodeId_t> DataType() const { return dataType_; }
  Status_t DataType(const IntrusivePtr_t<const NodeId_t>& value)
  {
    return AssignRecordField(dataType_, value, "travo::XmlUAVariable_t::DataType");
  }

  int32_t& ValueRank() { return valueRank_; }
  int32_t ValueRank() const { return valueRank_; }

  IntrusivePtr_t<ArrayUA_t<UInt32_t>>& ArrayDimensions() { return arrayDimensions_; }
  IntrusivePtr_t<ArrayUA_t<UInt32_t>> ArrayDimensions() const { return arrayDimensions_; }
  // The array length is not compared with valueRank_ here, so keeping the two in step is up to the
  // caller.
  Status_t ArrayDimensions(const IntrusivePtr_t<ArrayUA_t<UInt32_t>>& value)
  {
    return AssignRecordField(arrayDimensions_, value, "travo::XmlUAVariable_t::ArrayDimensions");
  }

  uint8_t& AccessLevel() { return accessLevel_; }
  uint8_t AccessLevel() const { return accessLevel_; }

  uint8_t& UserAccessLevel() { return userAccessLevel_; }
  uint8_t UserAccessLevel() const { return userAccessLevel_; }

  double& MinimumSamplingInterval() { return minimumSamplingInterval_; }
  double MinimumSamplingInterval() const { return minimumSamplingInterval_; }

  bool& Historizing() { return historizing_; }
  bool Historizing() const { return historizing_; }

  // There is no const overload, so reading the translations needs a mutable variable.
  IntrusiveList_t<const XmlText_t>& Translations() { return translations_; }

  IntrusivePtr_t<DataValue_t>& Value() { return value_; }
  IntrusivePtr_t<DataValue_t> Value() const { return value_; }
  Status_t Value(const IntrusivePtr_t<DataValue_t>& value)
  {
    return AssignRecordField(value_, value, "travo::XmlUAVariable_t::Value");
  }

private:
  IntrusivePtr_t<const NodeId_t> dataType_;
  int32_t valueRank_;
  IntrusivePtr_t<ArrayUA_t<UInt32_t>> arrayDimensions_;
  uint8_t accessLevel_;
  uint8_t userAccessLevel_;
  double minimumSamplingInterval_;
  bool historizing_;
  IntrusiveList_t<const XmlText_t> translations_;
  IntrusivePtr_t<DataValue_t> value_;
};

}  // namespace travo

#endif
