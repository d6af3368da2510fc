#include "types/node_id_numeric.h"

namespace travo {

bool IsNumericDataType(const BaseDataType_t* dataType)
{
  // Integer, SByte, Int16, Int32, Int64, Byte, UInt16, UInt32, UInt64, Double, Float.
  static const uint32_t kNumericTypes[] = {27, 2, 4, 6, 8, 3, 5, 7, 9, 11, 10};
  const NodeIdNumeric_t* nodeId = RuntimeCast<const NodeIdNumeric_t*>(dataType);
  if (nodeId == nullptr || nodeId->NamespaceIndex().Value() != 0) return false;
  for (uint32_t type : kNumericTypes) {
    if (nodeId->Identifier().Value() == type) return true;
  }
  return false;
}

}  // namespace travo
