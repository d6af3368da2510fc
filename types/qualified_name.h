#ifndef TRAVO_TYPES_QUALIFIED_NAME_H
#define TRAVO_TYPES_QUALIFIED_NAME_H

#include <cstdint>

#include "types/numbers.h"
#include "types/string.h"
#include "types/value.h"

namespace travo {

// A name qualified by a namespace index: the browse name of a node.
class QualifiedName_t : public Value_t<QualifiedName_t, BaseDataType_t> {
public:
  typedef Value_t<QualifiedName_t, BaseDataType_t> ValueBase_t;
  TRAVO_VALUE_OPERATIONS(ValueBase_t)

  static constexpr uint32_t kTypeId = 20;
  static constexpr const char* kCopyFromName = "travo::QualifiedName_t::CopyFrom";

  QualifiedName_t() {}
  ~QualifiedName_t() override {}

  UInt16_t& NamespaceIndex() { return namespaceIndex_; }
  const UInt16_t& NamespaceIndex() const { return namespaceIndex_; }
  String_t& Name() { return name_; }
  const String_t& Name() const { return name_; }

  bool operator==(const QualifiedName_t& other) const
  {
    return namespaceIndex_ == other.namespaceIndex_ && name_ == other.name_;
  }
  // Both parts strictly greater: 2:A and 1:B are neither greater than the other.
  bool operator>(const QualifiedName_t& other) const
  {
    return namespaceIndex_ > other.namespaceIndex_ && name_ > other.name_;
  }
  Status_t CopyFrom(const QualifiedName_t& source);

private:
  UInt16_t namespaceIndex_;
  String_t name_;
};

}  // namespace travo

#endif
