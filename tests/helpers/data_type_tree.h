#ifndef TRAVO_TESTS_HELPERS_DATA_TYPE_TREE_H
#define TRAVO_TESTS_HELPERS_DATA_TYPE_TREE_H

namespace travo {
class IAddressSpace_t;
}

namespace helpers_test {

// The standard DataType nodes a value check meets, in namespace 0, with their HasSubtype
// tree as the standard nodes file has it: BaseDataType above Boolean, Number (Integer
// with Int32, UInteger with UInt32, Double with Duration), String, DateTime with UtcTime,
// Structure with Argument and EUInformation, and Enumeration with NodeClass. The address
// space must hold the HasSubtype reference type.
void AddDataTypeTree(travo::IAddressSpace_t& addressSpace);

}  // namespace helpers_test

#endif
