#ifndef TRAVO_TYPES_ENGINEERING_UNIT_STRUCTURES_H
#define TRAVO_TYPES_ENGINEERING_UNIT_STRUCTURES_H

#include <cstdint>
#include <tuple>

#include "types/field_descriptors.h"
#include "types/localized_text.h"
#include "types/numbers.h"
#include "types/string.h"
#include "types/structure_of.h"

namespace travo {

// The bounds of an analog item's values. Nothing orders or checks the bounds: a
// reversed or NaN range is carried as it came.
class Range_t : public StructureOf_t<Range_t> {
public:
  static constexpr uint32_t kTypeId = 884;
  static constexpr uint32_t kEncodingId = 886;
  TRAVO_STRUCTURE_NAMES(Range_t)

  Range_t() {}
  Range_t(double low, double high) : low_(low), high_(high) {}

  Double_t& Low() { return low_; }
  const Double_t& Low() const { return low_; }
  Double_t& High() { return high_; }
  const Double_t& High() const { return high_; }

  static constexpr auto Fields()
  {
    using namespace fields;
    return std::make_tuple(Field(&Range_t::low_), Field(&Range_t::high_));
  }

private:
  Double_t low_;
  Double_t high_;
};

// An engineering unit; the unit id is carried without a look-up in any unit table.
class EUInformation_t : public StructureOf_t<EUInformation_t> {
public:
  static constexpr uint32_t kTypeId = 887;
  static constexpr uint32_t kEncodingId = 889;
  TRAVO_STRUCTURE_NAMES(EUInformation_t)

  String_t& NamespaceUri() { return namespaceUri_; }
  const String_t& NamespaceUri() const { return namespaceUri_; }
  Int32_t& UnitId() { return unitId_; }
  const Int32_t& UnitId() const { return unitId_; }
  LocalizedText_t& DisplayName() { return displayName_; }
  const LocalizedText_t& DisplayName() const { return displayName_; }
  LocalizedText_t& Description() { return description_; }
  const LocalizedText_t& Description() const { return description_; }

  static constexpr auto Fields()
  {
    using namespace fields;
    return std::make_tuple(Field(&EUInformation_t::namespaceUri_), Field(&EUInformation_t::unitId_),
                           Field(&EUInformation_t::displayName_), Field(&EUInformation_t::description_));
  }

private:
  String_t namespaceUri_;
  Int32_t unitId_;
  LocalizedText_t displayName_;
  LocalizedText_t description_;
};

// One value of an enumeration with the name it is shown under.
class EnumValueType_t : public StructureOf_t<EnumValueType_t> {
public:
  static constexpr uint32_t kTypeId = 7594;
  static constexpr uint32_t kEncodingId = 8251;
  TRAVO_STRUCTURE_NAMES(EnumValueType_t)

  Int64_t& Value() { return value_; }
  const Int64_t& Value() const { return value_; }
  LocalizedText_t& DisplayName() { return displayName_; }
  const LocalizedText_t& DisplayName() const { return displayName_; }
  LocalizedText_t& Description() { return description_; }
  const LocalizedText_t& Description() const { return description_; }

  static constexpr auto Fields()
  {
    using namespace fields;
    return std::make_tuple(Field(&EnumValueType_t::value_), Field(&EnumValueType_t::displayName_),
                           Field(&EnumValueType_t::description_));
  }

private:
  Int64_t value_;
  LocalizedText_t displayName_;
  LocalizedText_t description_;
};

}  // namespace travo

#endif
