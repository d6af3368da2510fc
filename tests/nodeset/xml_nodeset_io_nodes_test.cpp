/*
 * Checks how single node elements turn into nodes of the address space: required attributes,
 * defaults, aliases, values, translations and definitions. Most tests import a document as text
 * and then look the nodes up by NodeId. The last two call the importer's ReadUAVariable and
 * ReadUADataType directly on parsed XML, because they examine details of the intermediate records.
 * Where a test needs several imports, each gets its own address space, so no nodes carry over.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "addressspace/i_node_value_attribute_reader_writer.h"
#include "nodeset/nodeset_node_factory.h"
#include "nodeset/xml_nodeset_io.h"
#include "nodeset/xml_text.h"
#include "nodeset/xml_ua_data_type.h"
#include "nodeset/xml_ua_variable.h"
#include "tests/nodeset/nodeset_test_support.h"
#include "tests/support/trace_recorder.h"
#include "runtime/array_ref.h"
#include "types/access_level.h"
#include "types/array_ua.h"
#include "types/data_value.h"
#include "types/diagnostic_info.h"
#include "types/event_notifier.h"
#include "types/localized_text.h"
#include "types/node_id_numeric.h"
#include "types/qualified_name.h"
#include "types/write_mask.h"

namespace {

using namespace travo;
using nodeset_test::DisplayNameOf;
using nodeset_test::Document;
using nodeset_test::Find;
using nodeset_test::ImportText;
using nodeset_test::ParsedXml_t;
using nodeset_test::TextOf;

TEST(XmlNodesetIONodes, NodeElementsNeedTheirIdentityAndWellFormedAttributes)
{
  // Exactly the longest browse name accepted. It has no namespace prefix, so all 512 bytes count
  // as the name; one more n gives the refused 513.
  const std::string name512(512, 'n');
  struct Case {
    const char* what;
    std::string element;
    uint32_t expected;
  };
  // The status depends on the kind of mistake. A missing NodeId or BrowseName gives
  // BadInvalidArgument, a malformed NodeId gives BadDecodingError, and EventNotifier 256, one
  // above what a byte can hold, gives BadOutOfRange. Non-numeric text has no single status:
  // ValueRank and WriteMask answer BadInvalidArgument, MinimumSamplingInterval answers
  // BadDecodingError. Unknown attributes and elements are skipped along with their content: the
  // UAObject inside Unknown has no NodeId and still does no harm.
  const Case cases[] = {
      {"complete", "<UAObject NodeId=\"ns=1;i=1\" BrowseName=\"1:A\"/>", Good},
      {"no NodeId", "<UAObject BrowseName=\"1:A\"/>", BadInvalidArgument},
      {"no BrowseName", "<UAObject NodeId=\"ns=1;i=1\"/>", BadInvalidArgument},
      {"browse name of 512 bytes", "<UAObject NodeId=\"ns=1;i=1\" BrowseName=\"" + name512 + "\"/>", Good},
      {"browse name of 513 bytes", "<UAObject NodeId=\"ns=1;i=1\" BrowseName=\"" + name512 + "n\"/>",
       BadBrowseNameInvalid},
      {"DisplayName without text", "<UAObject NodeId=\"ns=1;i=1\" BrowseName=\"1:A\"><DisplayName/></UAObject>",
       BadInvalidArgument},
      {"WriteMask not decimal", "<UAObject NodeId=\"ns=1;i=1\" BrowseName=\"1:A\" WriteMask=\"0x4\"/>",
       BadInvalidArgument},
      {"EventNotifier out of range", "<UAObject NodeId=\"ns=1;i=1\" BrowseName=\"1:A\" EventNotifier=\"256\"/>",
       BadOutOfRange},
      {"symbolic name with a dot", "<UAObject NodeId=\"ns=1;i=1\" BrowseName=\"1:A\" SymbolicName=\"a.b\"/>",
       BadDecodingError},
      {"malformed NodeId", "<UAObject NodeId=\"ns=1;q=1\" BrowseName=\"1:A\"/>", BadDecodingError},
      {"unknown attribute and child", "<UAObject NodeId=\"ns=1;i=1\" BrowseName=\"1:A\" Colour=\"red\"><Note/></UAObject>",
       Good},
      {"IsAbstract not a Boolean", "<UAObjectType NodeId=\"ns=1;i=1\" BrowseName=\"1:T\" IsAbstract=\"yes\"/>",
       BadDecodingError},
      {"ValueRank not a number", "<UAVariable NodeId=\"ns=1;i=1\" BrowseName=\"1:V\" ValueRank=\"scalar\"/>",
       BadInvalidArgument},
      {"MinimumSamplingInterval without a number",
       "<UAVariable NodeId=\"ns=1;i=1\" BrowseName=\"1:V\" MinimumSamplingInterval=\"fast\"/>", BadDecodingError},
      {"a value that does not decode",
       "<UAVariable NodeId=\"ns=1;i=1\" BrowseName=\"1:V\"><Value><Int32>x</Int32></Value></UAVariable>",
       BadDecodingError},
      {"unknown element at the root", "<Unknown><UAObject/></Unknown>", Good},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    IntrusivePtr_t<AddressSpace_t> space = nodeset_test::NewAddressSpace();
    EXPECT_EQ(ImportText(Document(c.element), *space).Value(), c.expected);
  }
}

TEST(XmlNodesetIONodes, MissingAttributesTakeTheirDefaults)
{
  IntrusivePtr_t<AddressSpace_t> space = nodeset_test::NewAddressSpace();
  // The variable carries only its two required attributes, so everything read from it below is a
  // default. The object has two DisplayNames to show which one is kept.
  ASSERT_EQ(ImportText(Document("<UAVariable NodeId=\"ns=1;i=10\" BrowseName=\"1:Level\"/>"
                                "<UAObject NodeId=\"ns=1;i=11\" BrowseName=\"1:Box\"><DisplayName Locale=\"de\">"
                                "Kiste</DisplayName><DisplayName Locale=\"en\">Box</DisplayName></UAObject>"),
                       *space)
                .Value(),
            Good);
  Status_t status;
  IntrusivePtr_t<IVariableNode_t> variable = space->FindVariableNode(NodeIdNumeric_t(1, 10), status);
  ASSERT_TRUE(variable.is_set());
  // Numeric id 24 in namespace 0 is BaseDataType in the OPC UA standard, which places no
  // restriction on the value's type.
  EXPECT_TRUE(*variable->DataType() == NodeIdNumeric_t(0, 24));
  // In OPC UA a ValueRank of -1 means scalar, and access level 1 is the CurrentRead bit alone.
  EXPECT_EQ(variable->ValueRank(), -1);
  EXPECT_EQ(variable->AccessLevel().Value(), 1);
  EXPECT_EQ(variable->MinimumSamplingInterval().Value(), -1.0);
  EXPECT_FALSE(variable->Historizing());
  // Without a Value element the node holds no DataValue at all, rather than one with empty
  // content.
  EXPECT_FALSE(variable->Value().is_set());
  EXPECT_FALSE(variable->Hide());
  // Without a DisplayName the node shows its browse name, in English.
  EXPECT_EQ(DisplayNameOf(*variable), "en/Level");
  // The prefix of 1:Level is split off into the namespace index, which is why the display name
  // above is Level without it.
  EXPECT_EQ(variable->BrowseName()->NamespaceIndex().Value(), 1);
  // Find takes the identifier first and the namespace second, the reverse of the NodeIdNumeric_t
  // constructor: this is ns=1;i=11.
  IntrusivePtr_t<INode_t> box = Find(*space, 11, 1);
  ASSERT_TRUE(box.is_set());
  // The first DisplayName wins; the later English one is dropped.
  EXPECT_EQ(DisplayNameOf(*box), "de/Kiste");
}

TEST(XmlNodesetIONodes, AttributesReachTheNodes)
{
  IntrusivePtr_t<AddressSpace_t> space = nodeset_test::NewAddressSpace();
  // The attribute values differ from the defaults where the previous test checks one, for example
  // AccessLevel 3 against 1 and Historizing true against false, so an attribute that was ignored
  // would show up.
  ASSERT_EQ(
      ImportText(Document("<UAVariable NodeId=\"ns=1;i=10\" BrowseName=\"1:Level\" DataType=\"i=11\" ValueRank=\"1\" "
                          "ArrayDimensions=\"3\" AccessLevel=\"3\" MinimumSamplingInterval=\"250\" Historizing=\"true\" "
                          "WriteMask=\"4\"><Value><ListOfDouble><Double>1</Double><Double>2</Double>"
                          "<Double>3</Double></ListOfDouble></Value></UAVariable>"
                          "<UAMethod NodeId=\"ns=1;i=12\" BrowseName=\"1:Run\" Executable=\"false\"/>"
                          "<UAView NodeId=\"ns=1;i=13\" BrowseName=\"1:View\" ContainsNoLoops=\"true\" "
                          "EventNotifier=\"1\"/>"
                          "<UAVariableType NodeId=\"ns=1;i=14\" BrowseName=\"1:VT\" IsAbstract=\"true\" "
                          "ValueRank=\"-2\"><Value><String>default</String></Value></UAVariableType>"
                          "<UADataType NodeId=\"ns=1;i=15\" BrowseName=\"1:DT\" IsAbstract=\"true\">"
                          "<Definition Name=\"1:DT\"><Field Name=\"a\" DataType=\"i=6\"><Description>x</Description>"
                          "</Field></Definition></UADataType>"),
                 *space)
          .Value(),
      Good);
  Status_t status;
  IntrusivePtr_t<IVariableNode_t> variable = space->FindVariableNode(NodeIdNumeric_t(1, 10), status);
  ASSERT_TRUE(variable.is_set());
  EXPECT_TRUE(*variable->DataType() == NodeIdNumeric_t(0, 11));
  EXPECT_EQ(variable->ValueRank(), 1);
  // The dimensions are optional and reached through a pointer, so this must be asserted before the
  // next line dereferences it.
  ASSERT_TRUE(variable->ArrayDimensions().is_set());
  EXPECT_EQ((*variable->ArrayDimensions())[0]->Value(), 3u);
  EXPECT_EQ(variable->AccessLevel().Value(), 3);
  EXPECT_EQ(variable->MinimumSamplingInterval().Value(), 250.0);
  EXPECT_TRUE(variable->Historizing());
  EXPECT_EQ(variable->WriteMask().Value(), 4u);
  ASSERT_TRUE(variable->Value().is_set());
  // The importer wraps the decoded value in a DataValue with status 0 and a source timestamp, and
  // leaves the server timestamp unset.
  EXPECT_EQ(variable->Value()->StatusCode()->Value().Value(), 0u);
  EXPECT_TRUE(variable->Value()->SourceTimestamp().is_set());
  EXPECT_FALSE(variable->Value()->ServerTimestamp().is_set());
  // RuntimeCast yields null when the object has another type, so the next check also proves that
  // ListOfDouble became a typed array of doubles and not an array of variants.
  const ArrayUA_t<Double_t>* values = RuntimeCast<const ArrayUA_t<Double_t>*>(variable->Value()->Value().get());
  ASSERT_NE(values, nullptr);
  EXPECT_EQ(values->Count(), 3u);
  IntrusivePtr_t<IMethodNode_t> method = space->FindMethodNode(NodeIdNumeric_t(1, 12), status);
  ASSERT_TRUE(method.is_set());
  EXPECT_FALSE(method->Executable());
  IntrusivePtr_t<IViewNode_t> view = space->FindViewNode(NodeIdNumeric_t(1, 13), status);
  ASSERT_TRUE(view.is_set());
  EXPECT_TRUE(view->ContainsNoLoops());
  EXPECT_EQ(view->EventNotifier().Value(), 1);
  IntrusivePtr_t<IVariableTypeNode_t> variableType = space->FindVariableTypeNode(NodeIdNumeric_t(1, 14), status);
  ASSERT_TRUE(variableType.is_set());
  EXPECT_TRUE(variableType->IsAbstract());
  // In OPC UA a ValueRank of -2 allows a scalar or an array with any number of dimensions.
  EXPECT_EQ(variableType->ValueRank(), -2);
  ASSERT_TRUE(variableType->Value().is_set());
  IntrusivePtr_t<IDataTypeNode_t> dataType = space->FindDataTypeNode(NodeIdNumeric_t(1, 15), status);
  ASSERT_TRUE(dataType.is_set());
  EXPECT_TRUE(dataType->IsAbstract());
}

// Aliases are known to the elements after the Aliases element, and may use earlier ones.
TEST(XmlNodesetIONodes, AliasesServeTheElementsThatFollowThem)
{
  // Number is defined through Double, so resolving it takes two steps: Number to Double to i=11.
  // Double has to be listed first for this to work.
  const std::string aliases =
      "<Aliases><Alias Alias=\"Double\">i=11</Alias><Alias Alias=\"Number\">Double</Alias></Aliases>";
  const std::string variable = "<UAVariable NodeId=\"ns=1;i=10\" BrowseName=\"1:Level\" DataType=\"Number\"/>";
  IntrusivePtr_t<AddressSpace_t> space = nodeset_test::NewAddressSpace();
  ASSERT_EQ(ImportText(Document(aliases + variable), *space).Value(), Good);
  Status_t status;
  IntrusivePtr_t<IVariableNode_t> node = space->FindVariableNode(NodeIdNumeric_t(1, 10), status);
  ASSERT_TRUE(node.is_set());
  EXPECT_TRUE(*node->DataType() == NodeIdNumeric_t(0, 11));

  // The same two pieces in reverse order: the variable is read while no alias is known yet, and
  // its DataType cannot be resolved.
  IntrusivePtr_t<AddressSpace_t> early = nodeset_test::NewAddressSpace();
  EXPECT_EQ(ImportText(Document(variable + aliases), *early).Value(), BadInvalidArgument);
  // Here the alias table has been read but does not contain Float, and the status differs from the
  // one for a table that comes too late.
  IntrusivePtr_t<AddressSpace_t> unknown = nodeset_test::NewAddressSpace();
  EXPECT_EQ(ImportText(Document(aliases + "<UAVariable NodeId=\"ns=1;i=10\" BrowseName=\"1:L\" DataType=\"Float\"/>"),
                       *unknown)
                .Value(),
            BadDecodingError);
  // Unlike unknown children of a node element, a child of Aliases that is not an Alias ends the
  // import.
  IntrusivePtr_t<AddressSpace_t> foreign = nodeset_test::NewAddressSpace();
  EXPECT_EQ(ImportText(Document("<Aliases><Entry Alias=\"X\">i=1</Entry></Aliases>"), *foreign).Value(),
            BadInternalError);
}

TEST(XmlNodesetIONodes, ADuplicateNodeIdEndsTheImport)
{
  // The third object follows the duplicate and serves as a probe: it must not appear, which shows
  // that the import stopped there and did not just skip the second object.
  const std::string twice =
      "<UAObject NodeId=\"ns=1;i=1\" BrowseName=\"1:A\"/><UAObject NodeId=\"ns=1;i=1\" BrowseName=\"1:B\"/>"
      "<UAObject NodeId=\"ns=1;i=2\" BrowseName=\"1:C\"/>";
  // The flag makes no difference to a duplicate within one document. Nothing is rolled back
  // either: the object created before the error stays in the address space, so a failed import can
  // leave part of the document behind.
  for (bool checkExisting : {true, false}) {
    SCOPED_TRACE(checkExisting);
    IntrusivePtr_t<AddressSpace_t> space = nodeset_test::NewAddressSpace();
    EXPECT_EQ(ImportText(Document(twice), *space, checkExisting).Value(), BadNodeIdExists);
    EXPECT_TRUE(Find(*space, 1, 1).is_set());
    EXPECT_FALSE(Find(*space, 2, 1).is_set());
  }
}

TEST(XmlNodesetIONodes, AValueThatDecodesToNothingLeavesTheVariableWithoutOne)
{
  IntrusivePtr_t<AddressSpace_t> space = nodeset_test::NewAddressSpace();
  // The extension object's type, i=1, is not one the decoder can turn into a value. That counts as
  // no value and not as an error, in contrast to the undecodable Int32 in the first test.
  ASSERT_EQ(ImportText(Document("<UAVariable NodeId=\"ns=1;i=10\" BrowseName=\"1:S\"><Value><ExtensionObject>"
                                "<TypeId><Identifier>i=1</Identifier></TypeId><Body><Anything/></Body>"
                                "</ExtensionObject></Value></UAVariable>"
                                "<UAObject NodeId=\"ns=1;i=11\" BrowseName=\"1:After\"/>"),
                       *space)
                .Value(),
            Good);
  Status_t status;
  IntrusivePtr_t<IVariableNode_t> variable = space->FindVariableNode(NodeIdNumeric_t(1, 10), status);
  ASSERT_TRUE(variable.is_set());
  EXPECT_FALSE(variable->Value().is_set());
  // The object after the variable exists, so the import carried on to the end.
  EXPECT_TRUE(Find(*space, 11, 1).is_set());
}

// Reads the value as a client asking for one locale would, through the variable's reader-writer
// and not through Value(). A failure comes back as a short phrase instead of an assertion, so the
// caller's comparison prints which step went wrong.
std::string ReadLocalized(IVariableNode_t& variable, const char* locale)
{
  IntrusivePtr_t<INodeValueAttributeReaderWriter_t> readerWriter = variable.ValueAttributeReaderWriter();
  if (!readerWriter.is_set()) return "no reader";
  IntrusivePtr_t<ArrayUA_t<String_t>> locales(new SafeRefCount_t<ArrayUA_t<String_t>>());
  // The array must be given its size before a slot can be filled; one slot means one requested
  // locale.
  locales->Initialise(1);
  (*locales)[0] = new SafeRefCount_t<String_t>();
  (*locales)[0]->CopyFrom(locale);
  IntrusivePtr_t<DataValue_t> value;
  IntrusivePtr_t<DiagnosticInfo_t> diagnostics;
  // The index range is a null pointer, so the whole value is asked for and not a slice of an
  // array.
  Status_t status = readerWriter->ReadValueAttribute(variable, 0, false, locales,
                                                     IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>(), 0, 0, value,
                                                     diagnostics);
  if (status.IsBad() || !value.is_set()) return "no value";
  // A single text is tried first, then an array of texts, because one helper serves both kinds of
  // variable. Array elements are joined with commas, so the texts an and aus become "an,aus".
  const LocalizedText_t* text = RuntimeCast<const LocalizedText_t*>(value->Value().get());
  if (text != nullptr) return TextOf(text->Text());
  const ArrayUA_t<LocalizedText_t>* texts = RuntimeCast<const ArrayUA_t<LocalizedText_t>*>(value->Value().get());
  if (texts == nullptr) return "not text";
  std::string joined;
  for (uint32_t i = 0; i < texts->Count(); ++i) joined += (i ? "," : "") + TextOf((*texts)[i]->Text());
  return joined;
}

TEST(XmlNodesetIONodes, TranslatedValuesAreServedInTheClientsLocale)
{
  IntrusivePtr_t<AddressSpace_t> space = nodeset_test::NewAddressSpace();
  // Translations are matched by position: the first Translation element belongs to the first text
  // of the array and the second to the second, so on pairs with an and off with aus.
  ASSERT_EQ(ImportText(Document("<UAVariable NodeId=\"ns=1;i=10\" BrowseName=\"1:Greeting\" DataType=\"i=21\">"
                                "<Value><LocalizedText><Locale>en</Locale><Text>Hello</Text></LocalizedText></Value>"
                                "<Translation><Text Locale=\"de\">Hallo</Text></Translation></UAVariable>"
                                "<UAVariable NodeId=\"ns=1;i=11\" BrowseName=\"1:Pair\" DataType=\"i=21\" "
                                "ValueRank=\"1\"><Value><ListOfLocalizedText>"
                                "<LocalizedText><Locale>en</Locale><Text>on</Text></LocalizedText>"
                                "<LocalizedText><Locale>en</Locale><Text>off</Text></LocalizedText>"
                                "</ListOfLocalizedText></Value>"
                                "<Translation><Text Locale=\"de\">an</Text></Translation>"
                                "<Translation><Text Locale=\"de\">aus</Text></Translation></UAVariable>"),
                       *space)
                .Value(),
            Good);
  Status_t status;
  IntrusivePtr_t<IVariableNode_t> greeting = space->FindVariableNode(NodeIdNumeric_t(1, 10), status);
  ASSERT_TRUE(greeting.is_set());
  // A translated variable holds no fixed value. Its text is chosen at read time by the
  // reader-writer, so code that looks only at Value() finds nothing.
  EXPECT_FALSE(greeting->Value().is_set());
  EXPECT_EQ(ReadLocalized(*greeting, "de"), "Hallo");
  EXPECT_EQ(ReadLocalized(*greeting, "en"), "Hello");
  IntrusivePtr_t<IVariableNode_t> pair = space->FindVariableNode(NodeIdNumeric_t(1, 11), status);
  ASSERT_TRUE(pair.is_set());
  EXPECT_EQ(ReadLocalized(*pair, "de"), "an,aus");
  // No French text exists, so the read falls back to the texts of the Value element instead of
  // failing.
  EXPECT_EQ(ReadLocalized(*pair, "fr"), "on,off");
}

TEST(XmlNodesetIONodes, TranslationsMustMatchTheTextsOfTheValue)
{
  const std::string pairValue =
      "<Value><ListOfLocalizedText><LocalizedText><Text>on</Text></LocalizedText>"
      "<LocalizedText><Text>off</Text></LocalizedText></ListOfLocalizedText></Value>";
  const std::string translation = "<Translation><Text Locale=\"de\">x</Text></Translation>";
  struct Case {
    const char* what;
    std::string body;
    uint32_t expected;
  };
  // The value has two texts, so three translations are one too many and one is too few, and the
  // two mistakes have different statuses. A translation also needs a value to belong to, and that
  // value has to be text.
  const Case cases[] = {
      {"more translations than texts", pairValue + translation + translation + translation, BadNoData},
      {"fewer translations than texts", pairValue + translation, BadUnexpectedError},
      {"a value that is no text", "<Value><Int32>1</Int32></Value>" + translation, BadTypeMismatch},
      {"no value to translate", translation, BadUnexpectedError},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    IntrusivePtr_t<AddressSpace_t> space = nodeset_test::NewAddressSpace();
    // Declared inside the loop so that the count starts again for each row; every failure must be
    // reported exactly once, not again at each level it passes through.
    travo_test::TraceRecorder_t recorder;
    EXPECT_EQ(ImportText(Document("<UAVariable NodeId=\"ns=1;i=10\" BrowseName=\"1:V\">" + c.body + "</UAVariable>"),
                         *space)
                  .Value(),
              c.expected);
    EXPECT_EQ(recorder.CountReports(c.expected), 1u);
  }
}

TEST(XmlNodesetIONodes, ATranslationKeepsEachOfItsFields)
{
  ParsedXml_t xml(
      "<UAVariable NodeId=\"ns=1;i=10\" BrowseName=\"1:V\"><Value><LocalizedText><Text>t</Text></LocalizedText>"
      "</Value><Translation><Text Locale=\"de\">d</Text><Field Name=\"a\"><Text Locale=\"de\">x</Text></Field>"
      "<Field Name=\"b\"/></Translation></UAVariable>");
  ASSERT_TRUE(xml.ok);
  // Only the element readers are called here, with no file and no document around the element, and
  // the importer is used without Initialise.
  SafeRefCount_t<XmlNodesetIO_t> importer;
  NodesetNodeFactory_t factory(nullptr, false);
  IntrusivePtr_t<XmlUAVariable_t> record(new SafeRefCount_t<XmlUAVariable_t>());
  const tinyxml2::XMLElement* references = nullptr;
  ASSERT_EQ(importer.ReadUAVariable(xml.root, factory, references, *record).Value(), Good);
  // The reader hands back the References child through this pointer for the caller to process.
  // This element has none, so it stays null.
  EXPECT_EQ(references, nullptr);
  ASSERT_EQ(record->Translations().Count(), 1u);
  IntrusivePtr_t<const XmlText_t> translation = record->Translations().GetFirst();
  // Two texts are counted although only one is a direct child of the Translation; the other one in
  // it sits inside field a.
  EXPECT_EQ(translation->Texts()->Count(), 2u);
  // Field b has no text and is kept all the same. The cast is there because the list hands out
  // const records.
  EXPECT_EQ(const_cast<XmlText_t&>(*translation).Fields().Count(), 2u);

  // A Field must have a Name. The second read gets a record of its own, so nothing from the first
  // can influence it.
  ParsedXml_t nameless("<UAVariable NodeId=\"ns=1;i=10\" BrowseName=\"1:V\"><Translation><Field/></Translation>"
                       "</UAVariable>");
  IntrusivePtr_t<XmlUAVariable_t> other(new SafeRefCount_t<XmlUAVariable_t>());
  EXPECT_EQ(importer.ReadUAVariable(nameless.root, factory, references, *other).Value(), BadInvalidArgument);
}

TEST(XmlNodesetIONodes, ReadersKeepCategoriesDocumentationAndDefinitions)
{
  // Repeated elements and nested definitions are the point of this input: two categories, two
  // documentations, and a field that carries a Definition with a field of its own.
  ParsedXml_t xml(
      "<UADataType NodeId=\"ns=1;i=15\" BrowseName=\"1:DT\" SymbolicName=\"Dt_1\"><Category>A</Category>"
      "<Category>B</Category><Documentation>first</Documentation><Documentation>last</Documentation>"
      "<Definition Name=\"1:DT\" BaseType=\"Structure\" IsUnion=\"true\"><Field Name=\"a\" ValueRank=\"1\" "
      "IsOptional=\"true\"><Definition Name=\"Inner\"><Field Name=\"b\" Value=\"-3\"/></Definition></Field>"
      "</Definition><References/></UADataType>");
  ASSERT_TRUE(xml.ok);
  SafeRefCount_t<XmlNodesetIO_t> importer;
  NodesetNodeFactory_t factory(nullptr, false);
  SafeRefCount_t<XmlUADataType_t> record;
  const tinyxml2::XMLElement* references = nullptr;
  ASSERT_EQ(importer.ReadUADataType(xml.root, factory, references, record).Value(), Good);
  // The References element is empty, yet the pointer is set: the reader reports that the element
  // is present, whatever it contains.
  EXPECT_NE(references, nullptr);
  EXPECT_EQ(record.Categories().Count(), 2u);
  // Categories are collected, but for Documentation the last element replaces the earlier one, the
  // opposite of DisplayName, where the first is kept.
  EXPECT_EQ(TextOf(*record.Documentation()), "last");
  EXPECT_EQ(TextOf(*record.SymbolicName()), "Dt_1");
  ASSERT_TRUE(record.Definition().is_set());
  EXPECT_TRUE(record.Definition()->IsUnion());
  EXPECT_EQ(TextOf(record.Definition()->BaseType()->Name()), "Structure");
  ASSERT_TRUE(record.Definition()->Fields().is_set());
  IntrusivePtr_t<XmlDataTypeField_t> field = record.Definition()->Fields()->GetFirst();
  EXPECT_EQ(field->ValueRank(), 1);
  EXPECT_TRUE(field->IsOptional());
  // The field names no DataType and gets the same default, i=24, as a variable without one.
  EXPECT_TRUE(*field->DataType() == NodeIdNumeric_t(0, 24));
  ASSERT_TRUE(field->Definition().is_set());
  // Reaches the inner definition through the outer field, and shows that field values may be
  // negative.
  EXPECT_EQ(field->Definition()->Fields()->GetFirst()->Value(), -3);

  // A Definition needs a Name just as a Field does, and its absence makes the whole data type
  // element fail.
  ParsedXml_t nameless("<UADataType NodeId=\"ns=1;i=15\" BrowseName=\"1:DT\"><Definition/></UADataType>");
  SafeRefCount_t<XmlUADataType_t> other;
  EXPECT_EQ(importer.ReadUADataType(nameless.root, factory, references, other).Value(), BadInvalidArgument);
}

}  // namespace
