#ifndef TRAVO_TESTS_HELPERS_BUILDERS_BUILDERS_FIXTURE_H
#define TRAVO_TESTS_HELPERS_BUILDERS_BUILDERS_FIXTURE_H

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "addressspace/address_space.h"
#include "addressspace/i_callback_node_value_attribute_access_completed.h"
#include "addressspace/i_node_value_attribute_reader_writer.h"
#include "addressspace/i_variable_node.h"
#include "runtime/allocatable.h"
#include "runtime/array_ref.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/safe_ref_count.h"
#include "types/array_ua.h"
#include "types/data_value.h"
#include "types/diagnostic_info.h"
#include "types/localized_text.h"
#include "types/node_id.h"
#include "types/string.h"

namespace builders_test {

using namespace travo;

template <typename T>
IntrusivePtr_t<T> Make()
{
  return IntrusivePtr_t<T>(new SafeRefCount_t<T>(), true);
}

IntrusivePtr_t<NodeId_t> NumericId(uint32_t identifier, uint16_t namespaceIndex = 1);
IntrusivePtr_t<NodeId_t> StringId(const char* identifier, uint16_t namespaceIndex = 1);
IntrusivePtr_t<NodeId_t> GuidId(uint8_t firstByte, uint16_t namespaceIndex = 1);
IntrusivePtr_t<NodeId_t> OpaqueId(const std::string& bytes, uint16_t namespaceIndex = 1);
// A string value; the test fails when the text does not fit.
IntrusivePtr_t<String_t> Text(const char* text);
IntrusivePtr_t<LocalizedText_t> Localized(const char* locale, const char* text);
std::string TextOf(const String_t& text);
std::string TextOf(const LocalizedText_t& text);  // "locale|text"
// "ns=1;i=5", "ns=1;s=Pump", "ns=1;b=<hex>", "ns=1;g=<hex>".
std::string IdText(const NodeId_t& nodeId);
std::string IdText(const IntrusivePtr_t<const NodeId_t>& nodeId);

// The node's BrowseName as "ns:name", its DisplayName as "locale|text".
std::string BrowseNameOf(const INode_t& node);
std::string DisplayNameOf(const INode_t& node);
// The NodeIds of the node's references of a type in one direction.
std::vector<std::string> TargetsOf(const INode_t& node, uint32_t referenceTypeId, bool inverse = false);
size_t ReferenceCount(const INode_t& node);

// A data value holding a copy of the value, with the status and timestamp when given.
IntrusivePtr_t<DataValue_t> DataValueOf(const BaseDataType_t& value, int64_t sourceTimestamp = 0,
                                        uint32_t statusCode = 0xFFFFFFFFu);
template <typename V, typename C>
IntrusivePtr_t<DataValue_t> NumberValue(C number, int64_t sourceTimestamp = 0)
{
  V value;
  value.Value(number);
  return DataValueOf(value, sourceTimestamp);
}
template <typename V, typename C>
IntrusivePtr_t<ArrayUA_t<V>> ArrayOf(std::initializer_list<C> numbers)
{
  IntrusivePtr_t<ArrayUA_t<V>> array = Make<ArrayUA_t<V>>();
  EXPECT_TRUE(array->Initialise(int32_t(numbers.size())).IsGood());
  uint32_t i = 0;
  for (C number : numbers) {
    (*array)[i] = Make<V>();
    (*array)[i++]->Value(number);
  }
  return array;
}

// A write as a client's synchronous write reaches the node.
Status_t ClientWrite(IVariableNode_t& variable, const IntrusivePtr_t<DataValue_t>& value,
                     std::initializer_list<IndexRange_t> ranges = {});
// A read through the node's reader/writer (or its stored value), as a client's.
Status_t ClientRead(const IVariableNode_t& variable, IntrusivePtr_t<DataValue_t>& result, bool sourceTimestamp = true,
                    std::initializer_list<const char*> localeIds = {}, std::initializer_list<IndexRange_t> ranges = {});
IntrusivePtr_t<const ArrayRef_t<IndexRange_t>> Ranges(std::initializer_list<IndexRange_t> ranges);
IntrusivePtr_t<const ArrayUA_t<String_t>> Locales(std::initializer_list<const char*> localeIds);

// Records what a reader/writer completes.
class Completion_t : public ICallbackNodeValueAttributeAccessCompleted_t, public Allocatable_t {
public:
  Status_t ReadValueAttributeCompleted(const IntrusivePtr_t<DataValue_t>& value,
                                       const IntrusivePtr_t<DiagnosticInfo_t>&) override;
  Status_t ReadValueAttributeCompleted(const IntrusivePtr_t<DataValue_t>& value) override;
  Status_t WriteValueAttributeCompleted(Status_t result, const IntrusivePtr_t<DiagnosticInfo_t>&) override;
  Status_t WriteValueAttributeCompleted(Status_t result) override;

  int reads = 0;
  int writes = 0;
  IntrusivePtr_t<DataValue_t> read;
  Status_t written = BadInternalError;
};

// A reader/writer of the application's: it keeps what is written and reads it back;
// synchronous or not as the test says.
class RecordingReaderWriter_t : public INodeValueAttributeReaderWriter_t, public Allocatable_t {
public:
  bool CanReadSynchronously(const IVariableNode_t&) override { return synchronous; }
  Status_t ReadValueAttributeBegin(const IntrusivePtr_t<IVariableNode_t>&, uint32_t, bool,
                                   const IntrusivePtr_t<const ArrayUA_t<String_t>>&,
                                   const IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>&, uint32_t, uint32_t,
                                   const IntrusivePtr_t<ICallbackNodeValueAttributeAccessCompleted_t>&) override;
  Status_t ReadValueAttribute(const IVariableNode_t&, uint32_t, bool, const IntrusivePtr_t<const ArrayUA_t<String_t>>&,
                              const IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>&, uint32_t, uint32_t,
                              IntrusivePtr_t<DataValue_t>& result, IntrusivePtr_t<DiagnosticInfo_t>&) override;
  bool CanWriteSynchronously(const IVariableNode_t&) override { return synchronous; }
  Status_t WriteValueAttributeBegin(const IntrusivePtr_t<IVariableNode_t>&,
                                    const IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>&,
                                    const IntrusivePtr_t<const DataValue_t>&, uint32_t, uint32_t,
                                    const IntrusivePtr_t<ICallbackNodeValueAttributeAccessCompleted_t>&) override;
  Status_t WriteValueAttribute(IVariableNode_t&, const IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>& indexRange,
                               const IntrusivePtr_t<const DataValue_t>& value, uint32_t, uint32_t,
                               IntrusivePtr_t<DiagnosticInfo_t>&) override;

  bool synchronous = true;
  int writes = 0;
  bool rangeGiven = false;
  IntrusivePtr_t<const DataValue_t> written;
};

// A small address space with what the builders rely on: the standard reference types
// with their HasSubtype tree, the type definitions the builders name, and the data
// types they use, each in namespace 0. Builders' own nodes go to namespace 1.
class BuildersTest_t : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  // A variable of the type with the data type, visible, as an application makes one.
  IntrusivePtr_t<IVariableNode_t> Variable(const IntrusivePtr_t<NodeId_t>& nodeId, uint32_t typeDefinitionId,
                                           uint32_t dataTypeId = 11, const char* name = "Item");
  IntrusivePtr_t<IObjectNode_t> Object(const IntrusivePtr_t<NodeId_t>& nodeId, uint32_t typeDefinitionId,
                                       const char* name = "Thing");
  IntrusivePtr_t<IMethodNode_t> MethodNodeAt(const IntrusivePtr_t<NodeId_t>& nodeId);
  void Store(IVariableNode_t& variable, const IntrusivePtr_t<DataValue_t>& value);
  IntrusivePtr_t<INode_t> Find(const NodeId_t& nodeId);
  IntrusivePtr_t<INode_t> Find(const IntrusivePtr_t<NodeId_t>& nodeId) { return Find(*nodeId); }
  IntrusivePtr_t<INode_t> Find(const IntrusivePtr_t<const NodeId_t>& nodeId) { return Find(*nodeId); }

  IntrusivePtr_t<AddressSpace_t> addressSpace;
  IntrusivePtr_t<IAddressSpace_t> space;
};

}  // namespace builders_test

#endif
