// Analog items: EURange, EngineeringUnits and InstrumentRange, their values, and the
// range check on the item's value once InstrumentRange exists.
#include <gtest/gtest.h>

#include <string>

#include "helpers/analog_item.h"
#include "tests/helpers/builders/builders_fixture.h"
#include "tests/support/trace_recorder.h"
#include "types/engineering_unit_structures.h"
#include "types/numbers.h"

namespace builders_test {
namespace {

// Tests AnalogItem_t, a helper wrapped around a variable node that adds ranges and units to it as
// property nodes. Item makes a variable in the fixture's space and wraps it, and the tests then
// compare what the helper answers with what the nodes themselves hold. Several calls take a status
// by reference and Create also reads it on entry, so the state a previous call left in it matters.
// Writes go either through the helper or through ClientWrite, which is how the range check is
// exercised.
class AnalogItemTest_t : public BuildersTest_t {
protected:
  // A string identifier lets Create derive the property's identifier itself, so 0 can be passed
  // for it: "Temperature" leads to "Temperature/EURange". A failed creation is recorded but still
  // returns, so the pointer may be null.
  IntrusivePtr_t<AnalogItem_t> Item(const char* name, double low = 0.0, double high = 100.0)
  {
    Status_t result;
    IntrusivePtr_t<AnalogItem_t> item =
        AnalogItem_t::Create(Variable(StringId(name), 2368), space, 0, Range_t(low, high), result);
    EXPECT_TRUE(result.IsGood());
    return item;
  }

  static IntrusivePtr_t<EUInformation_t> Units(const char* name, int32_t unitId)
  {
    IntrusivePtr_t<EUInformation_t> units = Make<EUInformation_t>();
    EXPECT_TRUE(units->DisplayName().Text().CopyFrom(name).IsGood());
    units->UnitId().Value(unitId);
    return units;
  }
};

TEST_F(AnalogItemTest_t, CreateGivesTheMandatoryEURange)
{
  IntrusivePtr_t<AnalogItem_t> item = Item("Temperature", -40.0, 125.0);
  ASSERT_TRUE(item.is_set());
  IntrusivePtr_t<IVariableNode_t> euRange = item->EURangeProperty();
  ASSERT_TRUE(euRange.is_set());
  EXPECT_EQ(IdText(euRange->NodeId()), "ns=1;s=Temperature/EURange");
  EXPECT_EQ(BrowseNameOf(*euRange), "0:EURange");
  EXPECT_EQ(IdText(euRange->DataType()), "ns=0;i=884");
  EXPECT_EQ(TargetsOf(*euRange, 40), std::vector<std::string>{"ns=0;i=68"});
  Status_t result;
  IntrusivePtr_t<const Range_t> range = item->GetEURangeValue(result);
  ASSERT_TRUE(result.IsGood());
  EXPECT_EQ(range->Low().Value(), -40.0);
  EXPECT_EQ(range->High().Value(), 125.0);
  // Shared with the property, not copied.
  EXPECT_EQ(static_cast<const BaseDataType_t*>(range.get()), euRange->Value()->Value().get());
  // EURange alone does not check the item's value.
  EXPECT_FALSE(item->VariableNode()->ValueAttributeReaderWriter().is_set());
  EXPECT_FALSE(item->InstrumentRangeProperty().is_set());
}

TEST_F(AnalogItemTest_t, CreateFailsWithoutTheIdentifierANumericItemNeeds)
{
  IntrusivePtr_t<IVariableNode_t> variable = Variable(NumericId(40), 2368);
  Status_t result;
  // No property identifier can be derived from the number 40, and 0 supplies none, so creation
  // fails. The variable must be left without a property, which allows the same node to be used for
  // the successful attempt below.
  EXPECT_FALSE(AnalogItem_t::Create(variable, space, 0, Range_t(0.0, 1.0), result).is_set());
  EXPECT_EQ(result.Value(), BadNotSupported);
  EXPECT_TRUE(TargetsOf(*variable, 46).empty());
  // A result that is bad on entry is refused as such: the caller starts afresh.
  EXPECT_FALSE(AnalogItem_t::Create(variable, space, 41, Range_t(0.0, 1.0), result).is_set());
  EXPECT_EQ(result.Value(), BadInvalidArgument);
  // The status is read as well as written, so it must be good again before Create will do any
  // work. The 41 passed next becomes the property's identifier as it stands.
  result = Good;
  IntrusivePtr_t<AnalogItem_t> item = AnalogItem_t::Create(variable, space, 41, Range_t(0.0, 1.0), result);
  ASSERT_TRUE(result.IsGood());
  EXPECT_EQ(IdText(item->EURangeProperty()->NodeId()), "ns=1;i=41");
}

TEST_F(AnalogItemTest_t, UnitsAndRangesAreReadBackAndReplacedInPlace)
{
  IntrusivePtr_t<AnalogItem_t> item = Item("Flow");
  Status_t result;
  // A property that was never created answers BadInvalidArgument, which differs from the
  // BadUnexpectedError given further down for a property holding the wrong kind of value.
  EXPECT_FALSE(item->GetEngineeringUnitsValue(result).is_set());
  EXPECT_EQ(result.Value(), BadInvalidArgument);
  EXPECT_FALSE(item->GetInstrumentRangeValue(result).is_set());
  EXPECT_EQ(result.Value(), BadInvalidArgument);

  ASSERT_TRUE(item->CreateEngineeringUnitsProperty(*Units("m3/h", 4666419)).IsGood());
  // The status still holds BadInvalidArgument from the getter above and must come back good:
  // unlike Create, this getter does not refuse a status that is bad on entry.
  IntrusivePtr_t<const EUInformation_t> units = item->GetEngineeringUnitsValue(result);
  ASSERT_TRUE(result.IsGood());
  EXPECT_EQ(TextOf(units->DisplayName().Text()), "m3/h");
  EXPECT_EQ(units->UnitId().Value(), 4666419);
  EXPECT_EQ(IdText(item->EngineeringUnitsProperty()->DataType()), "ns=0;i=887");

  IntrusivePtr_t<IVariableNode_t> euRange = item->EURangeProperty();
  // Creating a property that exists replaces its value and keeps its node. The pointer stays the
  // same, the upper bound goes from the default 100 to 6, and the item still has two properties,
  // EURange and EngineeringUnits.
  ASSERT_TRUE(item->CreateEURangeProperty(Range_t(5.0, 6.0)).IsGood());
  EXPECT_EQ(item->EURangeProperty().get(), euRange.get());
  EXPECT_EQ(item->GetEURangeValue(result)->High().Value(), 6.0);
  EXPECT_EQ(TargetsOf(*item->Node(), 46).size(), 2u);

  // A property whose value is of another structure is no answer.
  Store(*item->EngineeringUnitsProperty(), DataValueOf(Range_t(1.0, 2.0)));
  EXPECT_FALSE(item->GetEngineeringUnitsValue(result).is_set());
  EXPECT_EQ(result.Value(), BadUnexpectedError);
  // Selects the const accessor, which must still return the property node although its value can
  // no longer be read as units.
  const AnalogItem_t& constItem = *item;
  EXPECT_TRUE(constItem.EngineeringUnitsProperty().is_set());
}

TEST_F(AnalogItemTest_t, PropertiesAreRangeOrUnitsOnly)
{
  IntrusivePtr_t<AnalogItem_t> item = Item("Odd");
  IntrusivePtr_t<IVariableNode_t> property;
  travo_test::TraceRecorder_t recorder;
  // The value suits data type 11, so the refusal concerns the data type itself and not a mismatch
  // between the two.
  EXPECT_EQ(AnalogItem_t::CreateProperty(*item, 0, "Other", 11, Double_t(1.0), property).Value(), BadNotSupported);
  EXPECT_EQ(recorder.CountReports(BadNotSupported), 1u);
  EXPECT_FALSE(property.is_set());
  // The value must be of the class the data type names.
  EXPECT_EQ(AnalogItem_t::CreateProperty(*item, 0, "Limits", 884, *Units("x", 1), property).Value(), BadTypeMismatch);
}

TEST_F(AnalogItemTest_t, InstrumentRangeGuardsTheItemsValue)
{
  IntrusivePtr_t<AnalogItem_t> item = Item("Speed");
  // Gives the item a known value before any limit exists, so the refused write below can be shown
  // to have left 10 in place.
  ASSERT_TRUE(item->SetValue(10.0).IsGood());
  ASSERT_TRUE(item->CreateInstrumentRangeProperty(Range_t(0.0, 100.0)).IsGood());
  IntrusivePtr_t<IVariableNode_t> variable = item->VariableNode();

  // 150 lies above the upper bound of 100, so the write is refused, while 50 below lies inside and
  // is stored.
  EXPECT_EQ(ClientWrite(*variable, NumberValue<Double_t>(150.0)).Value(), BadOutOfRange);
  double value = 0.0;
  ASSERT_TRUE(item->GetValue(value).IsGood());
  EXPECT_EQ(value, 10.0);
  ASSERT_TRUE(ClientWrite(*variable, NumberValue<Double_t>(50.0)).IsGood());
  ASSERT_TRUE(item->GetValue(value).IsGood());
  EXPECT_EQ(value, 50.0);

  // Narrowed bounds apply from the next write; the EURange plays no part.
  ASSERT_TRUE(item->CreateInstrumentRangeProperty(Range_t(0.0, 10.0)).IsGood());
  ASSERT_TRUE(item->CreateEURangeProperty(Range_t(0.0, 1000.0)).IsGood());
  // The same 50 that was accepted before now exceeds the bound of 10, although the EURange would
  // allow up to 1000.
  EXPECT_EQ(ClientWrite(*variable, NumberValue<Double_t>(50.0)).Value(), BadOutOfRange);
  Status_t result;
  EXPECT_EQ(item->GetInstrumentRangeValue(result)->High().Value(), 10.0);
  ASSERT_TRUE(item->GetValue(value).IsGood());
  // The stored 50 is outside the narrowed range and stays readable: the check acts on writes and
  // does not touch a value already held.
  EXPECT_EQ(value, 50.0);
}

TEST_F(AnalogItemTest_t, GetAcceptsExactlyAnalogItemType)
{
  Variable(NumericId(60), 2368);
  Variable(NumericId(61), 2365);
  Status_t result;
  // Three outcomes are told apart: 60 has the expected type, 61 exists with another type and gives
  // BadTypeMismatch, and 62 was never made and gives BadInvalidArgument.
  EXPECT_TRUE(AnalogItem_t::Get(*NumericId(60), space, result).is_set());
  EXPECT_FALSE(AnalogItem_t::Get(*NumericId(61), space, result).is_set());
  EXPECT_EQ(result.Value(), BadTypeMismatch);
  EXPECT_FALSE(AnalogItem_t::Get(*NumericId(62), space, result).is_set());
  EXPECT_EQ(result.Value(), BadInvalidArgument);
  result = BadOutOfRange;
  // A separate status keeps the successful lookup from overwriting the bad one. Node 60 is
  // acceptable, so only the status on entry can cause the refusal, and BadInvalidArgument replaces
  // the BadOutOfRange passed in.
  Status_t lookup;
  EXPECT_FALSE(AnalogItem_t::Create(space->FindVariableNode(*NumericId(60), lookup), space, result).is_set());
  EXPECT_EQ(result.Value(), BadInvalidArgument);
}

TEST_F(AnalogItemTest_t, RemovalTakesEveryPropertyBeforeTheItem)
{
  for (bool remove : {false, true}) {
    SCOPED_TRACE(remove);
    // Both rounds share one space and the first leaves its nodes behind, so the second needs
    // another name.
    std::string name = remove ? "Gone" : "Kept";
    IntrusivePtr_t<AnalogItem_t> item = Item(name.c_str());
    ASSERT_TRUE(item->CreateEngineeringUnitsProperty(*Units("K", 1)).IsGood());
    ASSERT_TRUE(item->CreateInstrumentRangeProperty(Range_t(0.0, 1.0)).IsGood());
    ASSERT_TRUE(item->CreateDefinitionProperty(*Text("d")).IsGood());
    item->SetRemoveNodeOnDestruction(remove);
    // Drops the test's reference, after which the item's destruction either removes its nodes or
    // leaves them, as the flag says. The lookups below therefore go to the space, by identifiers
    // such as "Gone/EURange".
    item.reset();
    for (const char* suffix : {"", "/EURange", "/EngineeringUnits", "/InstrumentRange", "/Definition"}) {
      SCOPED_TRACE(suffix);
      EXPECT_EQ(Find(StringId((name + suffix).c_str())).is_set(), !remove);
    }
  }
}

TEST_F(AnalogItemTest_t, NumericTypesAreSByteThroughDouble)
{
  // Runs past both ends of the range, so the nearest outsiders, 1 and 12, are checked as well as
  // the limits 2 and 11.
  for (uint32_t typeId = 0; typeId <= 13; ++typeId) {
    SCOPED_TRACE(typeId);
    EXPECT_EQ(AnalogItem_t::IsNumericType(typeId), typeId >= 2 && typeId <= 11);
  }
}

}  // namespace
}  // namespace builders_test
