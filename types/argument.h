/*
 * Describes one method argument by its name, data type, shape and text. Every member is held by
 * value except the data type, which sits behind a reference-counted pointer and can therefore be
 * absent. Fields() passes that distinction on to the StructureOf_t base together with the member
 * order.
 */
#ifndef TRAVO_TYPES_ARGUMENT_H
#define TRAVO_TYPES_ARGUMENT_H

#include <cstdint>
#include <tuple>

#include "runtime/intrusive_ptr.h"
#include "types/array_ua.h"
#include "types/field_descriptors.h"
#include "types/localized_text.h"
#include "types/node_id.h"
#include "types/numbers.h"
#include "types/string.h"
#include "types/structure_of.h"

namespace travo {

// One input or output argument of a method, against which calls are checked. Its data
// type is required: an argument without one can be neither copied nor encoded.
class Argument_t : public StructureOf_t<Argument_t> {
public:
  static constexpr uint32_t kTypeId = 296;
  static constexpr uint32_t kEncodingId = 298;
  TRAVO_STRUCTURE_NAMES(Argument_t)

  String_t& Name() { return name_; }
  const String_t& Name() const { return name_; }
  IntrusivePtr_t<NodeId_t>& DataType() { return dataType_; }
  // Returns a new holder by value, because a holder of a mutable node id cannot be handed out as a
  // reference to a holder of a const one. Test it with is_set() before use.
  IntrusivePtr_t<const NodeId_t> DataType() const { return IntrusivePtr_t<const NodeId_t>(dataType_); }
  Int32_t& ValueRank() { return valueRank_; }
  const Int32_t& ValueRank() const { return valueRank_; }
  ArrayUA_t<UInt32_t>& ArrayDimensions() { return arrayDimensions_; }
  const ArrayUA_t<UInt32_t>& ArrayDimensions() const { return arrayDimensions_; }
  LocalizedText_t& Description() { return description_; }
  const LocalizedText_t& Description() const { return description_; }

  static constexpr auto Fields()
  {
    using namespace fields;
    // The two kRequired arguments mark the data type as mandatory, unlike the plain Field entries.
    // The order is that of the OPC UA structure and must not change.
    return std::make_tuple(Field(&Argument_t::name_), NodeIdField<kRequired, kRequired>(&Argument_t::dataType_),
                           Field(&Argument_t::valueRank_), Field(&Argument_t::arrayDimensions_),
                           Field(&Argument_t::description_));
  }

private:
  String_t name_;
  IntrusivePtr_t<NodeId_t> dataType_;
  // Read together with the dimensions: a rank of 2 with dimensions {3, 0} means a two-dimensional
  // array whose first length is 3 and whose second is not fixed, while -1 means a scalar.
  Int32_t valueRank_;
  ArrayUA_t<UInt32_t> arrayDimensions_;
  LocalizedText_t description_;
};

}  // namespace travo

#endif
