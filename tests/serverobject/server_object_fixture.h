#ifndef TRAVO_TESTS_SERVEROBJECT_SERVER_OBJECT_FIXTURE_H
#define TRAVO_TESTS_SERVEROBJECT_SERVER_OBJECT_FIXTURE_H

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "addressspace/address_space.h"
#include "addressspace/i_callback_node_value_attribute_access_completed.h"
#include "addressspace/i_variable_node.h"
#include "core/server_configuration.h"
#include "runtime/allocatable.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/safe_ref_count.h"
#include "types/data_value.h"
#include "types/node_id_numeric.h"

namespace serverobject_test {

using namespace travo;

template <typename T>
IntrusivePtr_t<T> Make()
{
  return IntrusivePtr_t<T>(new SafeRefCount_t<T>(), true);
}

// One variable of the Server object as the standard nodes declare it.
struct ServerVariable_t {
  uint32_t id;
  uint32_t parent;
  uint32_t referenceType;  // 47 HasComponent or 46 HasProperty
  const char* name;
  uint32_t dataType;
  int32_t valueRank;
};
extern const std::vector<ServerVariable_t> kServerVariables;
// The variables whose values the readers compute.
extern const std::vector<uint32_t> kReaderVariables;

// Counts the completions it is given.
class Completion_t : public ICallbackNodeValueAttributeAccessCompleted_t, public Allocatable_t {
public:
  Status_t ReadValueAttributeCompleted(const IntrusivePtr_t<DataValue_t>& value,
                                       const IntrusivePtr_t<DiagnosticInfo_t>&) override
  {
    return ReadValueAttributeCompleted(value);
  }
  Status_t ReadValueAttributeCompleted(const IntrusivePtr_t<DataValue_t>& value) override
  {
    ++reads;
    lastValue = value;
    return answer;
  }
  Status_t WriteValueAttributeCompleted(Status_t, const IntrusivePtr_t<DiagnosticInfo_t>&) override
  {
    ++writes;
    return Good;
  }
  Status_t WriteValueAttributeCompleted(Status_t) override
  {
    ++writes;
    return Good;
  }

  int32_t reads = 0;
  int32_t writes = 0;
  Status_t answer = Good;
  IntrusivePtr_t<DataValue_t> lastValue;
};

// The standard Server object with its variables, reference and data types, as an
// import of the standard nodes leaves it (visible nodes, no values), and a
// configuration holding it with every setting the readers show made distinct.
class ServerObjectTest_t : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  IntrusivePtr_t<IVariableNode_t> VariableNode(uint32_t id);
  IntrusivePtr_t<INode_t> Node(uint32_t id);
  // The Value as a client's synchronous read gets it: stored, or from the reader.
  IntrusivePtr_t<DataValue_t> ReadValue(uint32_t id, Status_t& status, bool sourceTimestamp = false);
  IntrusivePtr_t<BaseDataType_t> ValueOf(uint32_t id);
  // Replaces a standard node by an object of the same NodeId.
  void ReplaceByObject(uint32_t id);
  bool ParentLists(uint32_t parent, uint32_t child);

  IntrusivePtr_t<ServerConfiguration_t> configuration;
  IntrusivePtr_t<AddressSpace_t> space;
};

std::string TextOf(const BaseDataType_t& value);

}  // namespace serverobject_test

#endif
