// Data items: Definition and ValuePrecision, and the range check that an InstrumentRange
// property puts in front of the item's value.
#include <gtest/gtest.h>

#include <string>

#include "helpers/data_item.h"
#include "helpers/instrument_range_reader_writer.h"
#include "tests/helpers/builders/builders_fixture.h"
#include "tests/support/trace_recorder.h"
#include "types/engineering_unit_structures.h"
#include "types/numbers.h"

namespace builders_test {
namespace {

// Adds a shortcut to the common fixture: a variable with type definition 2365 (DataItemType),
// wrapped by DataItem_t::Get, which accepts just that type.
class DataItemTest_t : public BuildersTest_t {
protected:
  IntrusivePtr_t<DataItem_t> Item(const IntrusivePtr_t<NodeId_t>& nodeId, uint32_t dataTypeId = 11)
  {
    Status_t result;
    IntrusivePtr_t<DataItem_t> item = DataItem_t::Get(Variable(nodeId, 2365, dataTypeId), space, result);
    EXPECT_TRUE(result.IsGood());
    return item;
  }
};

// Follows one Definition property through its states: absent, created, replaced in place, and
// finally holding a value of the wrong type.
TEST_F(DataItemTest_t, DefinitionIsMadeOnceAndThenReplaced)
{
  IntrusivePtr_t<DataItem_t> item = Item(StringId("Flow"));
  Status_t result;
  EXPECT_FALSE(item->GetDefinitionValue(result).is_set());
  EXPECT_EQ(result.Value(), BadNoData);
  ASSERT_TRUE(item->CreateDefinitionProperty(*Text("m3/h through the pump")).IsGood());
  IntrusivePtr_t<IVariableNode_t> definition = item->Definition();
  ASSERT_TRUE(definition.is_set());
  // With a string NodeId the property's id is derived from the item's: its text, a slash and the
  // property name.
  EXPECT_EQ(IdText(definition->NodeId()), "ns=1;s=Flow/Definition");
  EXPECT_EQ(IdText(definition->DataType()), "ns=0;i=12");
  // Read before the second write, because replacing the definition also replaces the stamp on the
  // same node.
  int64_t firstStamp = definition->Value()->SourceTimestamp()->Value();

  ASSERT_TRUE(item->SetDefinition(*Text("litres")).IsGood());
  // The same node object must come back, and the item must still have a single HasProperty (46)
  // reference: setting updates the property and doesn't add another.
  EXPECT_EQ(item->Definition().get(), definition.get());
  EXPECT_EQ(TargetsOf(*item->Node(), 46).size(), 1u);
  IntrusivePtr_t<const String_t> text = item->GetDefinitionValue(result);
  ASSERT_TRUE(result.IsGood());
  EXPECT_EQ(TextOf(*text), "litres");
  // Equal stamps are allowed, since both writes may fall within one clock tick.
  EXPECT_GE(definition->Value()->SourceTimestamp()->Value(), firstStamp);
  // The property's own string is handed out, not a copy.
  EXPECT_EQ(text.get(), definition->Value()->Value().get());

  // Puts a Double where a string is expected. The getter must report this differently from a
  // missing property, which gave BadNoData above.
  Store(*definition, DataValueOf(Double_t(1.0)));
  EXPECT_FALSE(item->GetDefinitionValue(result).is_set());
  EXPECT_EQ(result.Value(), BadUnexpectedError);
}

TEST_F(DataItemTest_t, ValuePrecisionSuitsOnlyFloatingAndTimeDataTypes)
{
  struct Case_t {
    const char* label;
    IntrusivePtr_t<NodeId_t> dataType;
    Status_t expected;
  };
  // The rows show that the id itself is judged. Int32 and Duration in namespace 0 are refused,
  // although Duration is a kind of Double in the standard. Number 11 in namespace 2 and a string
  // id are accepted, so ids outside the standard namespace aren't held to the list.
  const Case_t kCases[] = {
      {"Int32", NumericId(6, 0), BadNotSupported},     {"Float", NumericId(10, 0), Good},
      {"Double", NumericId(11, 0), Good},              {"DateTime", NumericId(13, 0), Good},
      {"Duration", NumericId(290, 0), BadNotSupported}, {"Double in namespace 2", NumericId(11, 2), Good},
      {"a string DataType", StringId("MyType", 2), Good},
  };
  // The cases share one address space, so each needs a NodeId of its own.
  uint32_t next = 10;
  for (const Case_t& c : kCases) {
    SCOPED_TRACE(c.label);
    IntrusivePtr_t<DataItem_t> item = Item(StringId(("Precise" + std::to_string(next++)).c_str()));
    // The item is made with the default data type 11 and changed afterwards, so the check has to
    // read the node's type at the time the property is created.
    ASSERT_TRUE(item->VariableNode()->DataType(c.dataType).IsGood());
    EXPECT_EQ(item->CreateValuePrecisionProperty(0.25).Value(), c.expected.Value());
    EXPECT_EQ(item->ValuePrecision().is_set(), c.expected.IsGood());
    // A marker value: when the read fails, the output must be left as it was. 0.25 is exact in
    // binary, so plain equality is enough for the good cases.
    double precision = -1.0;
    EXPECT_EQ(item->GetValuePrecisionValue(precision).IsGood(), c.expected.IsGood());
    EXPECT_EQ(precision, c.expected.IsGood() ? 0.25 : -1.0);
  }
  // This builder was never initialised and has no node to ask. The check must answer false for it.
  IntrusivePtr_t<DataItem_t> noType = Make<DataItem_t>();
  EXPECT_FALSE(DataItem_t::IsValuePrecisionDataType(noType->VariableNode()));
}

TEST_F(DataItemTest_t, ValuePrecisionOfAnotherTypeIsUnexpected)
{
  IntrusivePtr_t<DataItem_t> item = Item(StringId("Level"));
  double precision = 0.0;
  EXPECT_EQ(item->GetValuePrecisionValue(precision).Value(), BadNoData);
  // Setting creates the property when it is missing, as the BadNoData just before shows that it
  // was.
  ASSERT_TRUE(item->SetValuePrecision(0.5).IsGood());
  // The text "0.5" must not be parsed as a number: the getter reports the wrong type and leaves
  // precision at 0.0.
  Store(*item->ValuePrecision(), DataValueOf(*Text("0.5")));
  EXPECT_EQ(item->GetValuePrecisionValue(precision).Value(), BadUnexpectedError);
  EXPECT_EQ(precision, 0.0);
}

// A property id can't be derived from a numeric NodeId, so the caller has to supply one, and a
// refused call must leave no property behind.
TEST_F(DataItemTest_t, NumericItemsNeedPropertyIdentifiers)
{
  IntrusivePtr_t<DataItem_t> item = Item(NumericId(300));
  EXPECT_EQ(item->CreateDefinitionProperty(*Text("x")).Value(), BadNotSupported);
  EXPECT_FALSE(item->Definition().is_set());
  ASSERT_TRUE(item->CreateDefinitionProperty(900, *Text("x")).IsGood());
  EXPECT_EQ(IdText(item->Definition()->NodeId()), "ns=1;i=900");
  ASSERT_TRUE(item->CreateValuePrecisionProperty(901, 2.0).IsGood());
  EXPECT_EQ(IdText(item->ValuePrecision()->NodeId()), "ns=1;i=901");
  // Once it exists, the identifier is not needed again.
  EXPECT_TRUE(item->SetDefinition(*Text("y")).IsGood());
}

// Get tells two failures apart: a variable of another type (311, AnalogItemType) is a type
// mismatch, while an object (312) and an id with no node (313) are both invalid arguments.
TEST_F(DataItemTest_t, GetAcceptsExactlyDataItemType)
{
  Variable(NumericId(310), 2365);
  Variable(NumericId(311), 2368);
  Object(NumericId(312), 58);
  struct Case_t {
    uint32_t id;
    Status_t expected;
  };
  const Case_t kCases[] = {{310, Good}, {311, BadTypeMismatch}, {312, BadInvalidArgument}, {313, BadInvalidArgument}};
  for (const Case_t& c : kCases) {
    SCOPED_TRACE(c.id);
    Status_t result;
    EXPECT_EQ(DataItem_t::Get(*NumericId(c.id), space, result).is_set(), c.expected.IsGood());
    EXPECT_EQ(result.Value(), c.expected.Value());
  }
  // Attach reads result as well as writing it. With a bad status coming in, it returns nothing and
  // puts BadInvalidArgument in place of BadNotFound.
  Status_t result = BadNotFound;
  Status_t lookup;
  EXPECT_FALSE(DataItem_t::Attach(space->FindVariableNode(*NumericId(311), lookup), space, result).is_set());
  EXPECT_EQ(result.Value(), BadInvalidArgument);
  result = Good;
  // With a good status the same node is accepted, although its type is 2368. Attach, unlike Get,
  // does not insist on DataItemType.
  EXPECT_TRUE(DataItem_t::Attach(space->FindVariableNode(*NumericId(311), lookup), space, result).is_set());
}

// Covers the whole life of the check: taking over the stored value, refusing values beyond either
// bound, accepting one inside, and following a change of the bounds.
TEST_F(DataItemTest_t, InstrumentRangeTakesOverTheStoredValue)
{
  IntrusivePtr_t<DataItem_t> item = Item(StringId("Pressure"));
  IntrusivePtr_t<IVariableNode_t> variable = item->VariableNode();
  // The unusual stamp 4444 lets the test see that the timestamp moves along with the value and
  // isn't made anew.
  Store(*variable, NumberValue<Double_t>(12.5, 4444));
  IntrusivePtr_t<IVariableNode_t> property;
  ASSERT_TRUE(DataItem_t::CreatePropertyAndAssignValue(*item, 0, "InstrumentRange", 884, Make<Range_t>(),
                                                       Range_t(0.0, 100.0), property)
                  .IsGood());
  // The value moved into the check; reads still give it.
  EXPECT_FALSE(variable->Value().is_set());
  EXPECT_TRUE(variable->ValueAttributeReaderWriter().is_set());
  IntrusivePtr_t<DataValue_t> read;
  // As the node no longer stores a value, ClientRead passes on to ReadValue and so reaches the
  // installed reader/writer.
  ASSERT_TRUE(ClientRead(*variable, read).IsGood());
  EXPECT_TRUE(*read->Value() == Double_t(12.5));
  EXPECT_EQ(read->SourceTimestamp()->Value(), 4444);

  // Clients and the builder's own setter are held to the range alike.
  EXPECT_EQ(ClientWrite(*variable, NumberValue<Double_t>(150.0)).Value(), BadOutOfRange);
  // Tests the lower bound through the builder: -0.5 is below 0.0, just as 150.0 was above 100.0
  // for the client.
  EXPECT_EQ(item->SetValue(-0.5).Value(), BadOutOfRange);
  // The two refused writes must have left the old value untouched.
  ASSERT_TRUE(ClientRead(*variable, read).IsGood());
  EXPECT_TRUE(*read->Value() == Double_t(12.5));
  ASSERT_TRUE(item->SetValue(99.0).IsGood());
  double value = 0.0;
  ASSERT_TRUE(item->GetValue(value).IsGood());
  EXPECT_EQ(value, 99.0);

  // A second InstrumentRange keeps the check in place and its new bounds apply.
  ASSERT_TRUE(DataItem_t::CreatePropertyAndAssignValue(*item, 0, "InstrumentRange", 884, Make<Range_t>(),
                                                       Range_t(0.0, 10.0), property)
                  .IsGood());
  // 50.0 would pass the first range of 0 to 100 but not the second of 0 to 10, so a refusal shows
  // that the new bounds are in use. The single HasProperty reference shows that the property was
  // reused.
  EXPECT_EQ(ClientWrite(*variable, NumberValue<Double_t>(50.0)).Value(), BadOutOfRange);
  EXPECT_EQ(TargetsOf(*variable, 46).size(), 1u);
}

TEST_F(DataItemTest_t, InstrumentRangeWithoutAValueChecksTheFirstWrite)
{
  IntrusivePtr_t<DataItem_t> item = Item(StringId("Empty"));
  IntrusivePtr_t<IVariableNode_t> property;
  ASSERT_TRUE(DataItem_t::CreatePropertyAndAssignValue(*item, 0, "InstrumentRange", 884, Make<Range_t>(),
                                                       Range_t(-1.0, 1.0), property)
                  .IsGood());
  IntrusivePtr_t<DataValue_t> read;
  // With no earlier value to take over, a read reports that there is no data.
  EXPECT_EQ(ClientRead(*item->VariableNode(), read).Value(), BadNoData);
  EXPECT_EQ(ClientWrite(*item->VariableNode(), NumberValue<Double_t>(2.0)).Value(), BadOutOfRange);
  // The refused 2.0 must not have been kept as the first value.
  EXPECT_EQ(ClientRead(*item->VariableNode(), read).Value(), BadNoData);
  // 1.0 equals the upper bound, so this also shows that the bound itself is within the range.
  EXPECT_TRUE(ClientWrite(*item->VariableNode(), NumberValue<Double_t>(1.0)).IsGood());
}

// When the variable already has a reader/writer, creating the InstrumentRange property succeeds
// but must not replace or wrap it.
TEST_F(DataItemTest_t, ApplicationsReaderWriterStaysWithoutACheck)
{
  IntrusivePtr_t<DataItem_t> item = Item(StringId("Served"));
  IntrusivePtr_t<RecordingReaderWriter_t> own = Make<RecordingReaderWriter_t>();
  ASSERT_TRUE(item->VariableNode()->ValueAttributeReaderWriter(own).IsGood());
  IntrusivePtr_t<IVariableNode_t> property;
  ASSERT_TRUE(DataItem_t::CreatePropertyAndAssignValue(*item, 0, "InstrumentRange", 884, Make<Range_t>(),
                                                       Range_t(0.0, 1.0), property)
                  .IsGood());
  // The cast selects the interface part of an object with two base classes, so that both sides are
  // compared as the same pointer type.
  EXPECT_EQ(item->VariableNode()->ValueAttributeReaderWriter().get(),
            static_cast<INodeValueAttributeReaderWriter_t*>(own.get()));
  // 5.0 lies outside 0 to 1 and still goes through, exactly once, to the application's own object.
  EXPECT_TRUE(ClientWrite(*item->VariableNode(), NumberValue<Double_t>(5.0)).IsGood());
  EXPECT_EQ(own->writes, 1);
}

TEST_F(DataItemTest_t, OnlyTheExactNameInstallsTheCheck)
{
  uint32_t next = 0;
  // The names differ in case, by an extra letter, by being cut short, and altogether, which rules
  // out case-blind and prefix matching.
  for (const char* name : {"instrumentRange", "InstrumentRangeX", "Instrument", "EURange"}) {
    SCOPED_TRACE(name);
    IntrusivePtr_t<DataItem_t> item = Item(StringId(("Named" + std::to_string(next++)).c_str()));
    // 5.0 is outside the range given below, yet it must stay stored in the node, since these names
    // make an ordinary property.
    Store(*item->VariableNode(), NumberValue<Double_t>(5.0));
    IntrusivePtr_t<IVariableNode_t> property;
    ASSERT_TRUE(DataItem_t::CreatePropertyAndAssignValue(*item, 0, name, 884, Make<Range_t>(), Range_t(0.0, 1.0),
                                                         property)
                    .IsGood());
    EXPECT_TRUE(item->VariableNode()->Value().is_set());
    EXPECT_FALSE(item->VariableNode()->ValueAttributeReaderWriter().is_set());
  }
}

TEST_F(DataItemTest_t, CheckNeedsAVariableNode)
{
  // A builder over an object (wrapped without a look at its class) has no value to
  // guard: the property is made, the check is refused.
  IntrusivePtr_t<IObjectNode_t> object = Object(StringId("NotAVariable"), 58);
  IntrusivePtr_t<DataItem_t> item = Make<DataItem_t>();
  // Initialise takes any node, which is how an object ends up in a data item here; Get would have
  // refused it.
  item->Initialise(IntrusivePtr_t<INode_t>(object), space);
  IntrusivePtr_t<IVariableNode_t> property;
  // Has to exist before the call, so that the report made during it is counted.
  travo_test::TraceRecorder_t recorder;
  EXPECT_EQ(DataItem_t::CreatePropertyAndAssignValue(*item, 0, "InstrumentRange", 884, Make<Range_t>(),
                                                     Range_t(0.0, 1.0), property)
                .Value(),
            BadUnexpectedError);
  // The failure comes after the property is made, so the output is set even though the call
  // returns a bad status.
  EXPECT_TRUE(property.is_set());
  EXPECT_EQ(recorder.CountReports(BadUnexpectedError), 1u);
  // The same call with an unset pointer for the value object is refused as an invalid argument.
  EXPECT_EQ(DataItem_t::CreatePropertyAndAssignValue(*item, 0, "X", 884, IntrusivePtr_t<BaseDataType_t>(),
                                                     Range_t(0.0, 1.0), property)
                .Value(),
            BadInvalidArgument);
}

// Runs the same steps with removal off and on, so the first pass proves that the nodes vanish
// because of the flag and not merely because the builder is destroyed.
TEST_F(DataItemTest_t, RemovalTakesThePropertiesWithTheItem)
{
  for (bool remove : {false, true}) {
    SCOPED_TRACE(remove);
    std::string name = remove ? "Gone" : "Kept";
    IntrusivePtr_t<DataItem_t> item = Item(StringId(name.c_str()));
    ASSERT_TRUE(item->CreateDefinitionProperty(*Text("d")).IsGood());
    ASSERT_TRUE(item->CreateValuePrecisionProperty(1.0).IsGood());
    // Must be set before the reset below, as the flag takes effect when the builder is destroyed.
    item->SetRemoveNodeOnDestruction(remove);
    // Releases the test's reference to the builder. The nodes are then looked up in the address
    // space by id, since there is no builder left to ask.
    item.reset();
    EXPECT_EQ(Find(StringId(name.c_str())).is_set(), !remove);
    EXPECT_EQ(Find(StringId((name + "/Definition").c_str())).is_set(), !remove);
    EXPECT_EQ(Find(StringId((name + "/ValuePrecision").c_str())).is_set(), !remove);
  }
}

}  // namespace
}  // namespace builders_test
