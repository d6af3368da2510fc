/*
 * Checks the plain records that hold a parsed nodeset document: the values a new record starts
 * with, and what its setters accept. The first test reads untouched records. The second passes the
 * validating setters through one template, CheckSetter, and counts the refusals with a trace
 * recorder. The last shows that a date is stored by value, unlike the shared objects the other
 * setters hold.
 */
#include <gtest/gtest.h>

#include "nodeset/nodeset_operation_result.h"
#include "nodeset/xml_alias.h"
#include "nodeset/xml_data_type_definition.h"
#include "nodeset/xml_model.h"
#include "nodeset/xml_node_ref.h"
#include "nodeset/xml_reference.h"
#include "nodeset/xml_text.h"
#include "nodeset/xml_ua_data_type.h"
#include "nodeset/xml_ua_method.h"
#include "nodeset/xml_ua_object.h"
#include "nodeset/xml_ua_reference_type.h"
#include "nodeset/xml_ua_variable.h"
#include "nodeset/xml_ua_variable_type.h"
#include "nodeset/xml_ua_view.h"
#include "nodeset/xml_uri_record.h"
#include "runtime/safe_ref_count.h"
#include "tests/support/trace_recorder.h"
#include "types/node_id_numeric.h"

namespace {

using namespace travo;

// These starting values are what remains when nothing is set on a record, so changing one changes
// the meaning of records that leave that field alone. Several are not zero or false, so clearing a
// record's memory would not give the same result.
TEST(NodesetRecords, FreshRecordsHoldTheDocumentDefaults)
{
  SafeRefCount_t<XmlUAVariable_t> variable;
  // A rank of 0 would be a different statement from -1 in OPC UA: -1 means a scalar, 0 an array of
  // one or more dimensions.
  EXPECT_EQ(variable.ValueRank(), -1);
  EXPECT_EQ(variable.AccessLevel(), 1);
  EXPECT_EQ(variable.UserAccessLevel(), 1);
  EXPECT_EQ(variable.MinimumSamplingInterval(), -1.0);
  EXPECT_FALSE(variable.Historizing());
  EXPECT_FALSE(variable.Value().is_set());
  EXPECT_FALSE(variable.DataType().is_set());
  EXPECT_EQ(variable.Translations().Count(), 0u);
  EXPECT_EQ(variable.WriteMask(), 0u);
  SafeRefCount_t<XmlUAVariableType_t> variableType;
  EXPECT_EQ(variableType.ValueRank(), -1);
  EXPECT_FALSE(variableType.IsAbstract());
  SafeRefCount_t<XmlUAMethod_t> method;
  // Both flags start true, so a method is callable unless the record is told otherwise.
  EXPECT_TRUE(method.Executable());
  EXPECT_TRUE(method.UserExecutable());
  SafeRefCount_t<XmlNodesetRecord_t> reference;
  // References start as forward; an inverse one has to be marked.
  EXPECT_TRUE(reference.IsForward());
  SafeRefCount_t<XmlNodeRef_t> nodeRef;
  // Starts true, so a node reference that says nothing asks for the reverse references to be
  // deleted too.
  EXPECT_TRUE(nodeRef.DeleteReverseReferences());
  SafeRefCount_t<XmlUAView_t> view;
  EXPECT_FALSE(view.ContainsNoLoops());
  EXPECT_EQ(view.EventNotifier(), 0);
  SafeRefCount_t<XmlUAReferenceType_t> referenceType;
  EXPECT_FALSE(referenceType.Symmetric());
  SafeRefCount_t<XmlDataTypeField_t> field;
  EXPECT_EQ(field.ValueRank(), -1);
  // The field's value starts at -1, not 0, which keeps an unset value apart from a field set to 0.
  EXPECT_EQ(field.Value(), -1);
  EXPECT_FALSE(field.IsOptional());
  SafeRefCount_t<NodesetOperationResult_t> result;
  EXPECT_EQ(result.Operation(), nullptr);
  // Zero is the Good status, so a result that nobody has filled in reads as a success without an
  // operation.
  EXPECT_EQ(result.StatusCode(), 0u);
}

// Every validating setter takes a set holder and refuses an empty one, keeping its field.
template <typename Record, typename Held>
void CheckSetter(Status_t (Record::*setter)(const IntrusivePtr_t<Held>&),
                 IntrusivePtr_t<Held>& (Record::*field)(), IntrusivePtr_t<Held> value)
{
  // A new record for each check, so one setter cannot hide the effect of another.
  SafeRefCount_t<Record> record;
  EXPECT_EQ((record.*setter)(value).Value(), Good);
  // Compares pointers: the record must hold the same object it was given, not an equal copy.
  EXPECT_EQ((record.*field)().get(), value.get());
  EXPECT_EQ((record.*setter)(IntrusivePtr_t<Held>()).Value(), BadInvalidArgument);
  // The refused call must leave the earlier object in place; a setter that assigned first and
  // checked afterwards would fail here.
  EXPECT_EQ((record.*field)().get(), value.get());
}

TEST(NodesetRecords, ValidatingSettersRefuseEmptyHolders)
{
  // Has to exist before the first check, since the count at the end covers the reports made while
  // it is listening.
  travo_test::TraceRecorder_t recorder;
  // Held as a const NodeId_t because the NodeId setters take exactly that holder type, and
  // CheckSetter needs its arguments to match it.
  IntrusivePtr_t<const NodeId_t> nodeId(new SafeRefCount_t<NodeIdNumeric_t>());
  IntrusivePtr_t<String_t> text(new SafeRefCount_t<String_t>());
  IntrusivePtr_t<QualifiedName_t> name(new SafeRefCount_t<QualifiedName_t>());
  IntrusivePtr_t<LocalizableTextStored_t> texts(new SafeRefCount_t<LocalizableTextStored_t>());
  IntrusivePtr_t<DataValue_t> value(new SafeRefCount_t<DataValue_t>());
  IntrusivePtr_t<XmlDataTypeDefinition_t> definition(new SafeRefCount_t<XmlDataTypeDefinition_t>());
  IntrusivePtr_t<XmlNodesetRecord_t> reference(new SafeRefCount_t<XmlNodesetRecord_t>());

  // Setter and field accessor share one name, so the same member is written twice. The explicit
  // template arguments fix both parameter types, and each parameter then picks its own overload:
  // the one taking a holder, and the one returning a reference to the field.
  CheckSetter<XmlUANode_t, const NodeId_t>(&XmlUANode_t::NodeId, &XmlUANode_t::NodeId, nodeId);
  CheckSetter<XmlUANode_t, QualifiedName_t>(&XmlUANode_t::BrowseName, &XmlUANode_t::BrowseName, name);
  CheckSetter<XmlUANode_t, String_t>(&XmlUANode_t::SymbolicName, &XmlUANode_t::SymbolicName, text);
  CheckSetter<XmlUANode_t, LocalizableTextStored_t>(&XmlUANode_t::DisplayName, &XmlUANode_t::DisplayName, texts);
  CheckSetter<XmlUANode_t, LocalizableTextStored_t>(&XmlUANode_t::Description, &XmlUANode_t::Description, texts);
  CheckSetter<XmlUANode_t, String_t>(&XmlUANode_t::Documentation, &XmlUANode_t::Documentation, text);
  CheckSetter<XmlNodesetRecord_t, const NodeId_t>(&XmlNodesetRecord_t::TypeId, &XmlNodesetRecord_t::TypeId, nodeId);
  CheckSetter<XmlUAInstance_t, const NodeId_t>(&XmlUAInstance_t::ParentNodeId, &XmlUAInstance_t::ParentNodeId,
                                               nodeId);
  CheckSetter<XmlUAVariable_t, const NodeId_t>(&XmlUAVariable_t::DataType, &XmlUAVariable_t::DataType, nodeId);
  CheckSetter<XmlUAVariable_t, DataValue_t>(&XmlUAVariable_t::Value, &XmlUAVariable_t::Value, value);
  CheckSetter<XmlUAVariableType_t, DataValue_t>(&XmlUAVariableType_t::Value, &XmlUAVariableType_t::Value, value);
  CheckSetter<XmlUAMethod_t, const NodeId_t>(&XmlUAMethod_t::MethodDeclarationId,
                                             &XmlUAMethod_t::MethodDeclarationId, nodeId);
  CheckSetter<XmlUADataType_t, XmlDataTypeDefinition_t>(&XmlUADataType_t::Definition, &XmlUADataType_t::Definition,
                                                        definition);
  CheckSetter<XmlUAReferenceType_t, LocalizableTextStored_t>(&XmlUAReferenceType_t::InverseName,
                                                             &XmlUAReferenceType_t::InverseName, texts);
  CheckSetter<XmlAlias_t, String_t>(&XmlAlias_t::Alias, &XmlAlias_t::Alias, text);
  CheckSetter<XmlModel_t, String_t>(&XmlModel_t::ModelUri, &XmlModel_t::ModelUri, text);
  CheckSetter<XmlDataTypeField_t, XmlDataTypeDefinition_t>(&XmlDataTypeField_t::Definition,
                                                           &XmlDataTypeField_t::Definition, definition);
  CheckSetter<XmlDataTypeDefinition_t, QualifiedName_t>(&XmlDataTypeDefinition_t::BaseType,
                                                        &XmlDataTypeDefinition_t::BaseType, name);
  CheckSetter<XmlReference_t, XmlNodesetRecord_t>(&XmlReference_t::Reference, &XmlReference_t::Reference, reference);
  CheckSetter<XmlNodeRef_t, const NodeId_t>(&XmlNodeRef_t::Node, &XmlNodeRef_t::Node, nodeId);
  CheckSetter<XmlNamespaceUris_t, String_t>(&XmlNamespaceUris_t::Uri, &XmlNamespaceUris_t::Uri, text);
  // One report for each of the 21 checks above, from its single refused call. A setter added to
  // the list raises this number by one; a setter that refuses without reporting, or reports twice,
  // breaks it.
  EXPECT_EQ(recorder.CountReports(BadInvalidArgument), 21u);
}

// Changing the caller's date to 5 after the call must not reach the model, which still answers
// 1234.
TEST(NodesetRecords, ModelPublicationDateIsCopied)
{
  SafeRefCount_t<XmlModel_t> model;
  DateTime_t date(1234);
  EXPECT_EQ(model.PublicationDate(date).Value(), Good);
  date.Value(5);
  EXPECT_EQ(model.PublicationDate().Value(), 1234);
}

}  // namespace
