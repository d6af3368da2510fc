#ifndef TRAVO_TYPES_ATTRIBUTE_STRUCTURES_H
#define TRAVO_TYPES_ATTRIBUTE_STRUCTURES_H

#include <cstdint>
#include <tuple>

#include "types/data_value.h"
#include "types/field_descriptors.h"
#include "types/node_id.h"
#include "types/numbers.h"
#include "types/qualified_name.h"
#include "types/string.h"
#include "types/structure_of.h"

namespace travo {

// One attribute of one node to read, and the item a monitored item watches. Nothing
// is judged here: any attribute id, index range text or data encoding is taken as it
// comes, for the services to refuse.
class ReadValueId_t : public StructureOf_t<ReadValueId_t> {
public:
  static constexpr uint32_t kTypeId = 626;
  static constexpr uint32_t kEncodingId = 628;
  TRAVO_STRUCTURE_NAMES(ReadValueId_t)

  IntrusivePtr_t<NodeId_t>& NodeId() { return nodeId_; }
  IntrusivePtr_t<const NodeId_t> NodeId() const { return IntrusivePtr_t<const NodeId_t>(nodeId_); }
  UInt32_t& AttributeId() { return attributeId_; }
  const UInt32_t& AttributeId() const { return attributeId_; }
  String_t& IndexRange() { return indexRange_; }
  const String_t& IndexRange() const { return indexRange_; }
  QualifiedName_t& DataEncoding() { return dataEncoding_; }
  const QualifiedName_t& DataEncoding() const { return dataEncoding_; }

  static constexpr auto Fields()
  {
    using namespace fields;
    return std::make_tuple(NodeIdField<kRequired, kRequired>(&ReadValueId_t::nodeId_),
                           Field(&ReadValueId_t::attributeId_), Field(&ReadValueId_t::indexRange_),
                           Field(&ReadValueId_t::dataEncoding_));
  }

private:
  IntrusivePtr_t<NodeId_t> nodeId_;
  UInt32_t attributeId_;
  String_t indexRange_;
  QualifiedName_t dataEncoding_;
};

// One attribute value to write. The value is held by pointer: one built in code has
// none until it is given one, one decoded always has one.
class WriteValue_t : public StructureOf_t<WriteValue_t> {
public:
  static constexpr uint32_t kTypeId = 668;
  static constexpr uint32_t kEncodingId = 670;
  TRAVO_STRUCTURE_NAMES(WriteValue_t)

  IntrusivePtr_t<NodeId_t>& NodeId() { return nodeId_; }
  IntrusivePtr_t<const NodeId_t> NodeId() const { return IntrusivePtr_t<const NodeId_t>(nodeId_); }
  UInt32_t& AttributeId() { return attributeId_; }
  const UInt32_t& AttributeId() const { return attributeId_; }
  String_t& IndexRange() { return indexRange_; }
  const String_t& IndexRange() const { return indexRange_; }
  IntrusivePtr_t<DataValue_t>& Value() { return value_; }
  IntrusivePtr_t<const DataValue_t> Value() const { return IntrusivePtr_t<const DataValue_t>(value_); }

  static constexpr auto Fields()
  {
    using namespace fields;
    return std::make_tuple(NodeIdField<kRequired, kRequired>(&WriteValue_t::nodeId_),
                           Field(&WriteValue_t::attributeId_), Field(&WriteValue_t::indexRange_),
                           Field(&WriteValue_t::value_, DataValuePolicy_t{true, BadOutOfMemory}));
  }

private:
  IntrusivePtr_t<NodeId_t> nodeId_;
  UInt32_t attributeId_;
  String_t indexRange_;
  IntrusivePtr_t<DataValue_t> value_;
};

}  // namespace travo

#endif
