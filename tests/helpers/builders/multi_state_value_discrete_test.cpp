// Multi-state value discrete items: EnumValues, and the ValueAsText that is looked up
// from the item's value at every read.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "helpers/multi_state_value_discrete.h"
#include "helpers/value_as_text_reader_writer.h"
#include "platform/clock.h"
#include "tests/helpers/builders/builders_fixture.h"
#include "tests/support/trace_recorder.h"
#include "types/array_ua.h"
#include "types/boolean.h"
#include "types/engineering_unit_structures.h"
#include "types/numbers.h"
#include "types/timestamps_to_return.h"

namespace builders_test {
namespace {

// Exercises a multi-state item whose ValueAsText is worked out by a reader from two stored things:
// the item's number and its list of EnumValues. Tests describe a list as pairs of number and text,
// turn it into an array, build an item over a string-identified variable and then read the text as
// a client would. The result is folded into one string, so a good text and a bad status can be
// compared alike. Further cases cover refused writes, asynchronous reads, identifiers, type checks
// and how long the reader lives compared with its builder.
struct Entry_t {
  int64_t value;
  const char* text;
};

// Order and duplicates are kept as given, which the tests on first match and on null elements rely
// on.
IntrusivePtr_t<ArrayUA_t<EnumValueType_t>> EnumValues(std::initializer_list<Entry_t> entries)
{
  IntrusivePtr_t<ArrayUA_t<EnumValueType_t>> array = Make<ArrayUA_t<EnumValueType_t>>();
  EXPECT_TRUE(array->Initialise(int32_t(entries.size())).IsGood());
  uint32_t i = 0;
  for (const Entry_t& entry : entries) {
    IntrusivePtr_t<EnumValueType_t> element = Make<EnumValueType_t>();
    element->Value().Value(entry.value);
    EXPECT_TRUE(element->DisplayName().CopyFrom(*Localized("en", entry.text)).IsGood());
    // The description differs from the display name, so a lookup that took the wrong field would
    // answer "described" and fail the comparison.
    EXPECT_TRUE(element->Description().Text().CopyFrom("described").IsGood());
    (*array)[i++] = element;
  }
  return array;
}

class MultiStateValueDiscreteTest_t : public BuildersTest_t {
protected:
  // Property identifiers of 0 are enough here because the variable has a string id, from which
  // "Valve/EnumValues" and "Valve/ValueAsText" are derived. The new item has no value yet, so a
  // test has to set one before it can expect a text.
  IntrusivePtr_t<MultiStateValueDiscrete_t> Item(const char* name, std::initializer_list<Entry_t> entries)
  {
    Status_t result;
    IntrusivePtr_t<MultiStateValueDiscrete_t> item = MultiStateValueDiscrete_t::Create(
        Variable(StringId(name), 11238, 6), space, MultiStateValueDiscrete_t::PropertyIds_t{0, 0},
        *EnumValues(entries), result);
    EXPECT_TRUE(result.IsGood());
    return item;
  }

  // A client's read of the item's ValueAsText; "status:locale|text".
  std::string ValueAsTextOf(MultiStateValueDiscrete_t& item)
  {
    IntrusivePtr_t<DataValue_t> read;
    Status_t status = ClientRead(*item.ValueAsText(), read);
    // A failed read returns before the holder is looked at. The number is written in decimal, in
    // the same form as Bad() gives, so the two strings can be compared.
    if (status.IsBad()) return "bad " + std::to_string(status.Value());
    if (!read.is_set() || !read->Value().is_set()) return "no value";
    const LocalizedText_t* text = RuntimeCast<const LocalizedText_t*>(read->Value().get());
    if (text == nullptr) return "not a text";
    // A missing status code becomes 0xFFFFFFFF, so it cannot pass for Good, which is 0. An
    // expected "0:en|Open" therefore also proves that a status was delivered.
    uint32_t code = read->StatusCode().is_set() ? read->StatusCode()->Value().Value() : 0xFFFFFFFFu;
    return std::to_string(code) + ":" + TextOf(*text);
  }

  static std::string Bad(uint32_t code) { return "bad " + std::to_string(code); }
};

TEST_F(MultiStateValueDiscreteTest_t, ValueAsTextIsTheMatchingDisplayName)
{
  IntrusivePtr_t<MultiStateValueDiscrete_t> item = Item("Valve", {{1, "Closed"}, {3, "Open"}});
  IntrusivePtr_t<IVariableNode_t> valueAsText = item->ValueAsText();
  ASSERT_TRUE(valueAsText.is_set());
  EXPECT_EQ(IdText(valueAsText->NodeId()), "ns=1;s=Valve/ValueAsText");
  EXPECT_EQ(IdText(valueAsText->DataType()), "ns=0;i=21");
  EXPECT_EQ(IdText(item->EnumValues()->DataType()), "ns=0;i=7594");
  // The node stores no text of its own, even after creation; the reader produces it when a read
  // arrives.
  EXPECT_FALSE(valueAsText->Value().is_set());
  EXPECT_EQ(TargetsOf(*item->Node(), 46),
            (std::vector<std::string>{"ns=1;s=Valve/EnumValues", "ns=1;s=Valve/ValueAsText"}));

  ASSERT_TRUE(item->SetValue(int32_t(3)).IsGood());
  EXPECT_EQ(ValueAsTextOf(*item), "0:en|Open");
  Status_t result;
  // The builder's getter goes through the same lookup but hands back the text itself instead of a
  // data value.
  IntrusivePtr_t<const LocalizedText_t> text = item->GetValueAsTextValue(result);
  ASSERT_TRUE(result.IsGood());
  EXPECT_EQ(TextOf(*text), "en|Open");
  // Nothing is kept between reads: a new value or new EnumValues show at once.
  ASSERT_TRUE(item->SetValue(int32_t(1)).IsGood());
  EXPECT_EQ(ValueAsTextOf(*item), "0:en|Closed");
  ASSERT_TRUE(item->SetEnumValues(*EnumValues({{1, "Shut"}})).IsGood());
  EXPECT_EQ(ValueAsTextOf(*item), "0:en|Shut");
  // The new list replaces the old one in the existing property, so the count drops from 2 to 1
  // while the item still has two properties.
  EXPECT_EQ(item->GetEnumValuesValue(result)->Count(), 1u);
  EXPECT_EQ(TargetsOf(*item->Node(), 46).size(), 2u);
}

// The stored number is widened to a signed 64-bit number by the rules of its own type and then
// compared with the elements in order.
TEST_F(MultiStateValueDiscreteTest_t, IntegersCompareAsSixtyFourBitNumbers)
{
  struct Case_t {
    const char* label;
    IntrusivePtr_t<DataValue_t> value;
    std::string expected;
  };
  // SByte -1 widens to -1 and finds "minus1", while UInt32 0xFFFFFFFF widens to 4294967295 and
  // finds "u32". UInt64 with all bits set has no positive signed counterpart, so its bits read as
  // -1 and it finds "minus1" as well. Non-integer types are refused as a type mismatch, not
  // reported as unmatched numbers.
  const Case_t kCases[] = {
      {"Byte 255, zero-extended", NumberValue<Byte_t>(uint8_t(255)), "0:en|byte255"},
      {"SByte -1, sign-extended", NumberValue<SByte_t>(int8_t(-1)), "0:en|minus1"},
      {"Int16 -2", NumberValue<Int16_t>(int16_t(-2)), "0:en|minus2"},
      {"UInt16 65535", NumberValue<UInt16_t>(uint16_t(65535)), "0:en|u16"},
      {"UInt32 all ones is no -1", NumberValue<UInt32_t>(uint32_t(0xFFFFFFFFu)), "0:en|u32"},
      {"UInt64 all ones is -1", NumberValue<UInt64_t>(std::numeric_limits<uint64_t>::max()), "0:en|minus1"},
      {"Int64 of a duplicated value, first wins", NumberValue<Int64_t>(int64_t(7)), "0:en|first7"},
      {"no element has it", NumberValue<Int32_t>(100), Bad(BadNoData)},
      {"Double", NumberValue<Double_t>(7.0), Bad(BadTypeMismatch)},
      {"Boolean", DataValueOf(Boolean_t(true)), Bad(BadTypeMismatch)},
      {"String", DataValueOf(*Text("7")), Bad(BadTypeMismatch)},
      {"no value", Make<DataValue_t>(), Bad(BadUnexpectedError)},
  };
  // The list holds both -1 and 4294967295, so a wrong sign extension would give the wrong text
  // instead of a mere miss. The number 7 appears twice to show that the earlier element wins.
  IntrusivePtr_t<MultiStateValueDiscrete_t> item = Item("Widths", {{255, "byte255"},
                                                                   {-1, "minus1"},
                                                                   {-2, "minus2"},
                                                                   {65535, "u16"},
                                                                   {4294967295, "u32"},
                                                                   {7, "first7"},
                                                                   {7, "second7"}});
  for (const Case_t& c : kCases) {
    SCOPED_TRACE(c.label);
    // The item is declared as Int32, yet each case stores a type of its own: the lookup goes by
    // the type of the stored value, not by the declared data type.
    Store(*item->VariableNode(), c.value);
    EXPECT_EQ(ValueAsTextOf(*item), c.expected);
  }
}

TEST_F(MultiStateValueDiscreteTest_t, EnumValuesThatCannotAnswer)
{
  // An empty list is accepted at creation; a read then ends like any other number without a match.
  IntrusivePtr_t<MultiStateValueDiscrete_t> item = Item("Empty", {});
  Store(*item->VariableNode(), NumberValue<Int32_t>(0));
  EXPECT_EQ(ValueAsTextOf(*item), Bad(BadNoData));
  // The builder's own getter does not pass the reader's status on.
  Status_t result;
  EXPECT_FALSE(item->GetValueAsTextValue(result).is_set());
  EXPECT_EQ(result.Value(), BadUnexpectedError);

  // A null element met before any match ends the lookup; one after a match does not.
  IntrusivePtr_t<ArrayUA_t<EnumValueType_t>> holes = EnumValues({{0, "zero"}, {1, "one"}});
  // Element 1 is now null while element 0 still answers for the number 0.
  holes->operator[](1).reset();
  IntrusivePtr_t<DataValue_t> stored = Make<DataValue_t>();
  stored->Value() = holes;
  // Storing straight into the property puts a list with a hole there without going through
  // SetEnumValues.
  Store(*item->EnumValues(), stored);
  EXPECT_EQ(ValueAsTextOf(*item), "0:en|zero");
  Store(*item->VariableNode(), NumberValue<Int32_t>(1));
  // The number 1 has to pass element 0 and runs into the null element, so the status differs from
  // the BadNoData of a completed search.
  EXPECT_EQ(ValueAsTextOf(*item), Bad(BadUnexpectedError));

  // With a value of the wrong type the client sees BadNoData, while the builder's getter reports
  // BadUnexpectedError. Without any value the getter reports BadInvalidArgument instead.
  Store(*item->EnumValues(), DataValueOf(*Text("no list")));
  EXPECT_EQ(ValueAsTextOf(*item), Bad(BadNoData));
  EXPECT_FALSE(item->GetEnumValuesValue(result).is_set());
  EXPECT_EQ(result.Value(), BadUnexpectedError);
  Store(*item->EnumValues(), Make<DataValue_t>());
  EXPECT_FALSE(item->GetEnumValuesValue(result).is_set());
  EXPECT_EQ(result.Value(), BadInvalidArgument);
}

TEST_F(MultiStateValueDiscreteTest_t, ReadsAreStampedOnlyWhenAsked)
{
  IntrusivePtr_t<MultiStateValueDiscrete_t> item = Item("Stamp", {{2, "two"}});
  ASSERT_TRUE(item->SetValue(int32_t(2)).IsGood());
  // The clock is read on both sides of the call, so the stamp is checked against a range and not
  // against an exact time.
  int64_t before = PlatformGetSystemTime();
  IntrusivePtr_t<DataValue_t> read;
  ASSERT_TRUE(ClientRead(*item->ValueAsText(), read, true).IsGood());
  int64_t after = PlatformGetSystemTime();
  ASSERT_TRUE(read->SourceTimestamp().is_set());
  EXPECT_GE(read->SourceTimestamp()->Value(), before);
  EXPECT_LE(read->SourceTimestamp()->Value(), after);
  EXPECT_FALSE(read->ServerTimestamp().is_set());
  // The same holder is used again, so this also shows that the earlier stamp does not survive into
  // a read that asks for none.
  ASSERT_TRUE(ClientRead(*item->ValueAsText(), read, false).IsGood());
  EXPECT_FALSE(read->SourceTimestamp().is_set());
}

TEST_F(MultiStateValueDiscreteTest_t, ValueAsTextRefusesEveryWrite)
{
  IntrusivePtr_t<MultiStateValueDiscrete_t> item = Item("Fixed", {{2, "two"}});
  ASSERT_TRUE(item->SetValue(int32_t(2)).IsGood());
  IntrusivePtr_t<IVariableNode_t> valueAsText = item->ValueAsText();
  // The recorder starts after the setup and counts the reports of the two refused writes that
  // follow, one direct and one asynchronous.
  travo_test::TraceRecorder_t recorder;
  EXPECT_EQ(ClientWrite(*valueAsText, DataValueOf(*Localized("en", "hacked"))).Value(), BadNotWritable);
  IntrusivePtr_t<Completion_t> completion = Make<Completion_t>();
  EXPECT_EQ(valueAsText->BeginWriteValue(Ranges({}), DataValueOf(*Localized("en", "hacked")), 0, 0, completion).Value(),
            BadNotWritable);
  // The asynchronous write is refused by the begin call itself, so the completion is not called
  // for it.
  EXPECT_EQ(completion->writes, 0);
  EXPECT_EQ(recorder.CountReports(BadNotWritable), 2u);
  EXPECT_EQ(ValueAsTextOf(*item), "0:en|two");
  int32_t value = 0;
  // The refused writes must not reach the item's number either.
  ASSERT_TRUE(item->GetValue(value).IsGood());
  EXPECT_EQ(value, 2);
}

TEST_F(MultiStateValueDiscreteTest_t, AsynchronousReadCompletesBeforeItReturns)
{
  IntrusivePtr_t<MultiStateValueDiscrete_t> item = Item("Async", {{2, "two"}});
  ASSERT_TRUE(item->SetValue(int32_t(2)).IsGood());
  IntrusivePtr_t<Completion_t> completion = Make<Completion_t>();
  ASSERT_TRUE(item->ValueAsText()
                  ->BeginReadValue(0, TimestampsToReturn_t(3), Locales({}), Ranges({}), 0, 0, completion)
                  .IsGood());
  // The count is already 1 when the begin call has returned, so a caller must be ready for its
  // callback to run inside that call.
  EXPECT_EQ(completion->reads, 1);
  ASSERT_TRUE(completion->read.is_set());
  EXPECT_EQ(TextOf(*RuntimeCast<const LocalizedText_t*>(completion->read->Value().get())), "en|two");

  // A second reader on the same item is called directly, which lets the test pass a null callback
  // and a null node.
  IntrusivePtr_t<ValueAsTextValueAttributeReaderWriter_t> reader = Make<ValueAsTextValueAttributeReaderWriter_t>();
  ASSERT_TRUE(reader->Initialize(item).IsGood());
  travo_test::TraceRecorder_t recorder;
  EXPECT_EQ(reader->ReadDataValueBegin(IntrusivePtr_t<const IVariableNode_t>(item->ValueAsText()), true,
                                       IntrusivePtr_t<ICallbackNodeValueAttributeAccessCompleted_t>())
                .Value(),
            BadInvalidArgument);
  EXPECT_EQ(reader->ReadDataValueBegin(IntrusivePtr_t<const IVariableNode_t>(), true, completion).Value(),
            BadInvalidArgument);
  EXPECT_EQ(recorder.CountReports(BadInvalidArgument), 2u);
  // The count still stands at 1 from the first read: a begin call that returns a bad status does
  // not also call back.
  EXPECT_EQ(completion->reads, 1);
  // A failed lookup leaves the caller's holder and the callback alone.
  ASSERT_TRUE(item->SetValue(int32_t(9)).IsGood());
  EXPECT_EQ(reader->ReadDataValueBegin(IntrusivePtr_t<const IVariableNode_t>(item->ValueAsText()), true, completion)
                .Value(),
            BadNoData);
  EXPECT_EQ(completion->reads, 1);
  IntrusivePtr_t<DataValue_t> holder = Make<DataValue_t>();
  // The raw pointer is kept to check for the same object afterwards, not merely for an equal one.
  DataValue_t* before = holder.get();
  EXPECT_EQ(reader->ReadDataValue(*item->ValueAsText(), false, holder).Value(), BadNoData);
  EXPECT_EQ(holder.get(), before);
  // Without a builder there is nothing to read.
  IntrusivePtr_t<ValueAsTextValueAttributeReaderWriter_t> orphan = Make<ValueAsTextValueAttributeReaderWriter_t>();
  // Initialize accepts a null builder; the failure comes later, when a text is asked for.
  ASSERT_TRUE(orphan->Initialize(IntrusivePtr_t<MultiStateValueDiscrete_t>()).IsGood());
  Status_t result;
  EXPECT_FALSE(orphan->ComputeValueAsText(result).is_set());
  EXPECT_EQ(result.Value(), BadUnexpectedError);
}

TEST_F(MultiStateValueDiscreteTest_t, NumericItemNeedsBothIdentifiers)
{
  IntrusivePtr_t<IVariableNode_t> variable = Variable(NumericId(500), 11238, 6);
  Status_t result;
  EXPECT_FALSE(MultiStateValueDiscrete_t::Create(variable, space, MultiStateValueDiscrete_t::PropertyIds_t{0, 0},
                                                 *EnumValues({{1, "a"}}), result)
                   .is_set());
  EXPECT_EQ(result.Value(), BadNotSupported);
  // The refusal comes before any property is attached, so the variable is left as it was and can
  // be used for the second attempt.
  EXPECT_TRUE(TargetsOf(*variable, 46).empty());
  // The refused call left a bad status behind, so it is cleared before the variable is used again.
  result = Good;
  IntrusivePtr_t<MultiStateValueDiscrete_t> item = MultiStateValueDiscrete_t::Create(
      variable, space, MultiStateValueDiscrete_t::PropertyIds_t{501, 502}, *EnumValues({{1, "a"}}), result);
  ASSERT_TRUE(result.IsGood());
  EXPECT_EQ(IdText(item->EnumValues()->NodeId()), "ns=1;i=501");
  EXPECT_EQ(IdText(item->ValueAsText()->NodeId()), "ns=1;i=502");
}

TEST_F(MultiStateValueDiscreteTest_t, ValueAsTextAgainKeepsTheNodeWithAFreshReader)
{
  IntrusivePtr_t<MultiStateValueDiscrete_t> item = Item("Again", {{1, "one"}});
  IntrusivePtr_t<IVariableNode_t> property = item->ValueAsText();
  IntrusivePtr_t<INodeValueAttributeReaderWriter_t> first = property->ValueAttributeReaderWriter();
  // A repeated call keeps the property node and its one reference but puts a new reader on it.
  ASSERT_TRUE(MultiStateValueDiscrete_t::CreateValueAsTextProperty(item, 0).IsGood());
  EXPECT_EQ(item->ValueAsText().get(), property.get());
  EXPECT_NE(property->ValueAttributeReaderWriter().get(), first.get());
  EXPECT_EQ(TargetsOf(*item->Node(), 46).size(), 2u);
  IntrusivePtr_t<MultiStateValueDiscrete_t> none;
  EXPECT_EQ(MultiStateValueDiscrete_t::CreateValueAsTextProperty(none, 0).Value(), BadInvalidArgument);
  // A numeric item without an identifier cannot have the property made.
  Status_t result;
  // Attach wraps the variable without making properties, so the missing identifier shows up only
  // in the call below.
  IntrusivePtr_t<MultiStateValueDiscrete_t> numeric =
      MultiStateValueDiscrete_t::Attach(Variable(NumericId(510), 11238, 6), space, result);
  ASSERT_TRUE(result.IsGood());
  EXPECT_EQ(MultiStateValueDiscrete_t::CreateValueAsTextProperty(numeric, 0).Value(), BadUnexpectedError);
}

TEST_F(MultiStateValueDiscreteTest_t, GetWantsMultiStateValueDiscreteType)
{
  // Type 2376 is MultiStateDiscreteType and 63 is BaseDataVariableType; both are variables, but
  // neither is the 11238 that Get asks for.
  IntrusivePtr_t<IVariableNode_t> multiState = Variable(NumericId(520), 2376, 7);
  IntrusivePtr_t<IVariableNode_t> plain = Variable(NumericId(521), 63, 7);
  Object(NumericId(522), 58);
  Variable(NumericId(523), 11238, 7);
  Status_t result;
  EXPECT_FALSE(MultiStateValueDiscrete_t::Get(multiState, space, result).is_set());
  EXPECT_EQ(result.Value(), BadTypeMismatch);
  EXPECT_FALSE(MultiStateValueDiscrete_t::Get(plain, space, result).is_set());
  EXPECT_EQ(result.Value(), BadTypeMismatch);
  result = Good;
  // Attach does not look at the type definition, so the variable that Get has just refused is
  // accepted here.
  EXPECT_TRUE(MultiStateValueDiscrete_t::Attach(plain, space, result).is_set());
  // Node 522 is an object and 524 does not exist; Get by identifier reports both with the same
  // status.
  for (uint32_t id : {522u, 524u}) {
    EXPECT_FALSE(MultiStateValueDiscrete_t::Get(*NumericId(id), space, result).is_set());
    EXPECT_EQ(result.Value(), BadInvalidArgument);
  }
  // The status is still bad from the loop, so this also shows that Get by identifier does not
  // depend on the status it is given.
  EXPECT_TRUE(MultiStateValueDiscrete_t::Get(*NumericId(523), space, result).is_set());
  // Identifiers 2 to 9 are SByte to UInt64; the range tried also takes in Boolean at 1 and Float
  // and Double at 10 and 11.
  for (uint32_t typeId = 0; typeId <= 11; ++typeId) {
    SCOPED_TRACE(typeId);
    EXPECT_EQ(MultiStateValueDiscrete_t::IsIntegerTypeId(typeId), typeId >= 2 && typeId <= 9);
  }
}

TEST_F(MultiStateValueDiscreteTest_t, BuilderIsReleasedAlthoughItsReaderLives)
{
  // The reader on ValueAsText keeps no hold on the builder (and through it on the
  // address space): releasing the builder ends it, and a removal it was asked for runs.
  for (bool remove : {false, true}) {
    SCOPED_TRACE(remove);
    std::string id = remove ? "Gone" : "Kept";
    IntrusivePtr_t<MultiStateValueDiscrete_t> item = Item(id.c_str(), {{1, "one"}});
    ASSERT_TRUE(item->SetValue(int32_t(1)).IsGood());
    item->SetRemoveNodeOnDestruction(remove);
    // This has to be the last reference to the builder. If the reader held another, the nodes
    // would still be found in the round that asks for removal.
    item.reset();
    for (const char* suffix : {"", "/EnumValues", "/ValueAsText"}) {
      SCOPED_TRACE(suffix);
      EXPECT_EQ(Find(StringId((id + suffix).c_str())).is_set(), !remove);
    }
    if (!remove) {
      // The reader still answers without its builder.
      Status_t lookup;
      // The builder is gone, so the property is looked up in the address space. The reader then
      // works from the nodes' stored values, here 1 and its text "one".
      IntrusivePtr_t<IVariableNode_t> valueAsText = space->FindVariableNode(*StringId("Kept/ValueAsText"), lookup);
      IntrusivePtr_t<DataValue_t> read;
      ASSERT_TRUE(ClientRead(*valueAsText, read).IsGood());
      EXPECT_EQ(TextOf(*RuntimeCast<const LocalizedText_t*>(read->Value().get())), "en|one");
    }
  }
}

}  // namespace
}  // namespace builders_test
