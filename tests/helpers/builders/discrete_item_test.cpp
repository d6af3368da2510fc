// Two-state and multi-state discrete items: their texts as properties.
#include <gtest/gtest.h>

#include <string>

#include "helpers/multi_state_discrete.h"
#include "helpers/two_state_discrete.h"
#include "tests/helpers/builders/builders_fixture.h"
#include "types/array_ua.h"
#include "types/boolean.h"
#include "types/guid.h"

namespace builders_test {
namespace {

// Checks the two discrete item builders through the nodes they leave in the address space and
// through their own getters. Each test makes or finds a variable, wraps it with Create, Get or
// Attach, and reads back the property nodes, the references of the variable and the status. Texts
// builds the input arrays, and TextsOf turns a stored array into plain strings, so that a whole
// list is compared in one expectation. Most calls report through a Status_t passed by reference,
// so a test that expects a failure sets it back to Good where the next status has to stand on its
// own.
IntrusivePtr_t<ArrayUA_t<LocalizedText_t>> Texts(std::initializer_list<const char*> texts)
{
  IntrusivePtr_t<ArrayUA_t<LocalizedText_t>> array = Make<ArrayUA_t<LocalizedText_t>>();
  // The array gets its full size first, because the loop below assigns by index and does not
  // append. EXPECT is used since the ASSERT macros return without a value and do not compile in a
  // function that returns one.
  EXPECT_TRUE(array->Initialise(int32_t(texts.size())).IsGood());
  uint32_t i = 0;
  for (const char* text : texts) (*array)[i++] = Localized("en", text);
  return array;
}

// Gives one string per element, in array order and in the "locale|text" form of TextOf, such as
// "en|Off".
std::vector<std::string> TextsOf(const ArrayUA_t<LocalizedText_t>& array)
{
  std::vector<std::string> texts;
  // An unset slot becomes "(null)" and is not dereferenced, so a lost element shows up as a
  // readable difference at its own index.
  for (uint32_t i = 0; i < array.Count(); ++i) texts.push_back(array[i].is_set() ? TextOf(*array[i]) : "(null)");
  return texts;
}

class MultiStateDiscreteTest_t : public BuildersTest_t {};

// The caller's array is changed after Create to prove that the builder stored a copy. The second
// half replaces the list and expects the same property node to carry the new one.
TEST_F(MultiStateDiscreteTest_t, EnumStringsAreTheItemsOwnCopy)
{
  // The string NodeId lets the property's NodeId be derived as "Mode" + "/" + "EnumStrings", which
  // is why Create below can be given 0 as the property identifier.
  IntrusivePtr_t<IVariableNode_t> variable = Variable(StringId("Mode"), 2376, 7);
  IntrusivePtr_t<ArrayUA_t<LocalizedText_t>> texts = Texts({"Off", "Low", "High"});
  Status_t result;
  IntrusivePtr_t<MultiStateDiscrete_t> item = MultiStateDiscrete_t::Create(variable, space, 0, *texts, result);
  ASSERT_TRUE(result.IsGood());
  ASSERT_TRUE(item.is_set());
  IntrusivePtr_t<IVariableNode_t> property = item->EnumStrings();
  ASSERT_TRUE(property.is_set());
  // The property's NodeId stays in the variable's namespace 1, while its browse name, checked
  // next, is in namespace 0.
  EXPECT_EQ(IdText(property->NodeId()), "ns=1;s=Mode/EnumStrings");
  EXPECT_EQ(BrowseNameOf(*property), "0:EnumStrings");
  EXPECT_EQ(IdText(property->DataType()), "ns=0;i=21");
  EXPECT_EQ(TargetsOf(*variable, 46), std::vector<std::string>{"ns=1;s=Mode/EnumStrings"});
  // Changes the text inside the first element and leaves the slot alone. A copy that took over
  // only the element pointers would now read "en|Changed".
  ASSERT_TRUE((*texts)[0]->Text().CopyFrom("Changed").IsGood());
  IntrusivePtr_t<const ArrayUA_t<LocalizedText_t>> stored = item->GetEnumStringsValue(result);
  ASSERT_TRUE(result.IsGood());
  EXPECT_EQ(TextsOf(*stored), (std::vector<std::string>{"en|Off", "en|Low", "en|High"}));

  // Two texts follow three, so the list has to shrink as well. Overwriting slot by slot would
  // leave "en|High" at the end.
  ASSERT_TRUE(item->SetEnumStrings(*Texts({"Closed", "Open"})).IsGood());
  // The setter keeps the node, so a pointer to the property taken earlier stays valid and the
  // variable still has one reference to it.
  EXPECT_EQ(item->EnumStrings().get(), property.get());
  EXPECT_EQ(TargetsOf(*variable, 46).size(), 1u);
  EXPECT_EQ(TextsOf(*item->GetEnumStringsValue(result)), (std::vector<std::string>{"en|Closed", "en|Open"}));
}

// A numeric NodeId has no text to extend, so the property's identifier must come from the caller:
// 0 is refused with BadNotSupported, while 81 is taken as it is and gives "ns=1;i=81".
TEST_F(MultiStateDiscreteTest_t, NumericItemNeedsAPropertyIdentifier)
{
  IntrusivePtr_t<IVariableNode_t> variable = Variable(NumericId(80), 2376, 7);
  Status_t result;
  EXPECT_FALSE(MultiStateDiscrete_t::Create(variable, space, 0, *Texts({"a"}), result).is_set());
  EXPECT_EQ(result.Value(), BadNotSupported);
  // Clears the BadNotSupported of the refused call, so that the status checked next belongs to the
  // second Create. The same variable is used again: the refusal did not spoil it.
  result = Good;
  IntrusivePtr_t<MultiStateDiscrete_t> item = MultiStateDiscrete_t::Create(variable, space, 81, *Texts({"a"}), result);
  ASSERT_TRUE(result.IsGood());
  EXPECT_EQ(IdText(item->EnumStrings()->NodeId()), "ns=1;i=81");

  // Without the property the setter must make one, which a numeric item cannot.
  IntrusivePtr_t<MultiStateDiscrete_t> bare = MultiStateDiscrete_t::Attach(Variable(NumericId(82), 2376, 7), space,
                                                                           result);
  ASSERT_TRUE(result.IsGood());
  EXPECT_EQ(bare->SetEnumStrings(*Texts({"a"})).Value(), BadNotSupported);
  // With no property to read, this getter answers BadUnexpectedError. The two-state getters answer
  // BadInvalidArgument in the same situation, so callers cannot treat both builders alike.
  EXPECT_FALSE(bare->GetEnumStringsValue(result).is_set());
  EXPECT_EQ(result.Value(), BadUnexpectedError);
}

// Get refuses a variable of another type, Attach wraps it unchecked, and a NodeId without a node
// is a different error from a node of the wrong type.
TEST_F(MultiStateDiscreteTest_t, GetWantsMultiStateDiscreteType)
{
  IntrusivePtr_t<IVariableNode_t> twoState = Variable(NumericId(90), 2373, 1);
  // The returned pointer is dropped on purpose: the address space keeps the node, and Get finds it
  // below by its NodeId.
  Variable(NumericId(91), 2376, 7);
  Status_t result;
  EXPECT_FALSE(MultiStateDiscrete_t::Get(twoState, space, result).is_set());
  EXPECT_EQ(result.Value(), BadTypeMismatch);
  result = Good;
  EXPECT_TRUE(MultiStateDiscrete_t::Attach(twoState, space, result).is_set());
  EXPECT_TRUE(MultiStateDiscrete_t::Get(*NumericId(91), space, result).is_set());
  EXPECT_FALSE(MultiStateDiscrete_t::Get(*NumericId(92), space, result).is_set());
  EXPECT_EQ(result.Value(), BadInvalidArgument);
  // A value that is not a text array is no answer.
  result = Good;
  IntrusivePtr_t<MultiStateDiscrete_t> item =
      MultiStateDiscrete_t::Create(Variable(StringId("Texts"), 2376, 7), space, 0, *Texts({"a"}), result);
  ASSERT_TRUE(result.IsGood());
  // Writes a single text straight into the property, past SetEnumStrings, so the getter meets a
  // value that exists but has the wrong class.
  Store(*item->EnumStrings(), DataValueOf(*Localized("en", "single")));
  EXPECT_FALSE(item->GetEnumStringsValue(result).is_set());
  EXPECT_EQ(result.Value(), BadUnexpectedError);
}

TEST_F(MultiStateDiscreteTest_t, UnsignedIntegerTypesAreByteToUInt64)
{
  // The range runs from a negative id to a few past the last accepted one. It covers both
  // neighbours of each accepted id, so 4, 6 and 8 must be refused between 3, 5, 7 and 9.
  for (int32_t typeId = -1; typeId <= 12; ++typeId) {
    SCOPED_TRACE(typeId);
    bool unsignedType = typeId == 3 || typeId == 5 || typeId == 7 || typeId == 9;
    EXPECT_EQ(MultiStateDiscrete_t::IsUnsignedIntegerTypeId(typeId), unsignedType);
  }
}

TEST_F(MultiStateDiscreteTest_t, RemovalTakesEnumStringsAndTheVariable)
{
  // Each round uses its own NodeId, because the nodes of the first round are meant to stay in the
  // address space.
  for (bool remove : {false, true}) {
    std::string id = remove ? "Gone" : "Kept";
    Status_t result;
    IntrusivePtr_t<MultiStateDiscrete_t> item =
        MultiStateDiscrete_t::Create(Variable(StringId(id.c_str()), 2376, 7), space, 0, *Texts({"a"}), result);
    ASSERT_TRUE(result.IsGood());
    // The flag is read when the builder is destroyed, so it has to be set before the reset.
    item->SetRemoveNodeOnDestruction(remove);
    // Drops the test's only pointer to the builder, so that destruction has run before the lookups
    // below.
    item.reset();
    EXPECT_EQ(Find(StringId(id.c_str())).is_set(), !remove);
    // The property is looked up on its own, since removing just the variable would leave it behind
    // in the address space.
    EXPECT_EQ(Find(StringId((id + "/EnumStrings").c_str())).is_set(), !remove);
  }
}

class TwoStateDiscreteTest_t : public BuildersTest_t {
protected:
  // The true text comes first, then the false one. Both have the same type, so swapping them would
  // still compile and exchange the two states.
  TwoStateDiscrete_t::StateTexts_t States() { return TwoStateDiscrete_t::StateTexts_t{*onText, *offText}; }

  // Googletest builds a new fixture object for each test, so a test may change this text without
  // affecting the others.
  IntrusivePtr_t<LocalizedText_t> onText = Localized("en", "Running");
  IntrusivePtr_t<LocalizedText_t> offText = Localized("en", "Stopped");
};

TEST_F(TwoStateDiscreteTest_t, NewItemIsABooleanWithItsTwoTexts)
{
  Status_t result;
  IntrusivePtr_t<TwoStateDiscrete_t> item =
      TwoStateDiscrete_t::CreateWithStringNodeId(1, *Text("Motor"), space, *Text("Motor"), States(), result);
  ASSERT_TRUE(result.IsGood());
  ASSERT_TRUE(item.is_set());
  IntrusivePtr_t<IVariableNode_t> variable = item->VariableNode();
  EXPECT_EQ(IdText(variable->DataType()), "ns=0;i=1");
  EXPECT_EQ(variable->ValueRank(), -2);
  EXPECT_EQ(TargetsOf(*variable, 40), std::vector<std::string>{"ns=0;i=2373"});
  // The list is compared in order, which also fixes that the true state is created before the
  // false one.
  EXPECT_EQ(TargetsOf(*variable, 46),
            (std::vector<std::string>{"ns=1;s=Motor/TrueState", "ns=1;s=Motor/FalseState"}));
  EXPECT_EQ(IdText(item->TrueState()->DataType()), "ns=0;i=21");
  EXPECT_EQ(IdText(item->FalseState()->DataType()), "ns=0;i=21");

  // The texts are the item's own copies.
  ASSERT_TRUE(onText->Text().CopyFrom("Changed").IsGood());
  IntrusivePtr_t<const LocalizedText_t> trueText = item->GetTrueStateValue(result);
  ASSERT_TRUE(result.IsGood());
  EXPECT_EQ(TextOf(*trueText), "en|Running");
  EXPECT_EQ(TextOf(*item->GetFalseStateValue(result)), "en|Stopped");

  // The value is the variable's own business: writing it leaves the texts.
  ASSERT_TRUE(item->SetValue(true).IsGood());
  // Starts as the opposite of the value written, so a GetValue that succeeds without filling it in
  // is noticed.
  bool value = false;
  ASSERT_TRUE(item->GetValue(value).IsGood());
  EXPECT_TRUE(value);
  EXPECT_EQ(TextOf(*item->GetTrueStateValue(result)), "en|Running");
}

TEST_F(TwoStateDiscreteTest_t, EveryNodeIdKindMakesTheItem)
{
  // Only the first byte is given and the language sets the others to zero, so the two bytes copied
  // into the opaque identifier are aa 00.
  uint8_t bytes[16] = {0xAA};
  ByteString_t opaque;
  ASSERT_TRUE(opaque.CopyFrom(bytes, 2).IsGood());
  Status_t result;
  IntrusivePtr_t<TwoStateDiscrete_t> guid =
      TwoStateDiscrete_t::CreateWithGuidNodeId(1, Guid_t(bytes), space, *Text("G"), States(), result);
  ASSERT_TRUE(result.IsGood());
  EXPECT_EQ(TargetsOf(*guid->Node(), 46).size(), 2u);
  IntrusivePtr_t<TwoStateDiscrete_t> byOpaque =
      TwoStateDiscrete_t::CreateWithOpaqueNodeId(1, opaque, space, *Text("O"), States(), result);
  ASSERT_TRUE(result.IsGood());
  // The derived identifier is the parent's bytes aa00, then the separator 2f, then the name
  // TrueState as hex bytes.
  EXPECT_EQ(IdText(byOpaque->TrueState()->NodeId()), "ns=1;b=aa00" + std::string("2f") + "5472756553746174" + "65");
  // A numeric item takes one identifier per text, in the order true, false: 31 and 32 are used
  // unchanged for the two properties.
  IntrusivePtr_t<TwoStateDiscrete_t> numeric = TwoStateDiscrete_t::CreateWithNumericNodeId(
      1, 30, space, *Text("N"), TwoStateDiscrete_t::PropertyIds_t{31, 32}, States(), result);
  ASSERT_TRUE(result.IsGood());
  EXPECT_EQ(IdText(numeric->TrueState()->NodeId()), "ns=1;i=31");
  EXPECT_EQ(IdText(numeric->FalseState()->NodeId()), "ns=1;i=32");
}

// Creation is not rolled back. When a property cannot be made, the caller gets no builder, but the
// nodes made up to that point stay in the address space.
TEST_F(TwoStateDiscreteTest_t, NumericItemWithoutIdentifiersKeepsTheVariable)
{
  Status_t result;
  EXPECT_FALSE(TwoStateDiscrete_t::CreateWithNumericNodeId(1, 40, space, *Text("N"),
                                                           TwoStateDiscrete_t::PropertyIds_t{0, 0}, States(), result)
                   .is_set());
  EXPECT_EQ(result.Value(), BadNotSupported);
  IntrusivePtr_t<INode_t> variable = Find(NumericId(40));
  ASSERT_TRUE(variable.is_set());
  EXPECT_TRUE(TargetsOf(*variable, 46).empty());
  // The false state failing leaves the true state made before it.
  result = Good;
  // The lookup has a status of its own, so that what it writes cannot mix with the status of the
  // Create it is nested in.
  Status_t lookup;
  // Identifier 41 lets the true state succeed and 0 makes the false state fail, so the variable
  // ends with one property, "ns=1;i=41", and no builder is returned.
  EXPECT_FALSE(TwoStateDiscrete_t::Create(space->FindVariableNode(*NumericId(40), lookup), space,
                                          TwoStateDiscrete_t::PropertyIds_t{41, 0}, States(), result)
                   .is_set());
  EXPECT_EQ(result.Value(), BadNotSupported);
  EXPECT_EQ(TargetsOf(*variable, 46), std::vector<std::string>{"ns=1;i=41"});
}

TEST_F(TwoStateDiscreteTest_t, SettersReplaceTheTextsInPlace)
{
  Status_t result;
  IntrusivePtr_t<TwoStateDiscrete_t> item =
      TwoStateDiscrete_t::CreateWithStringNodeId(1, *Text("Pump"), space, *Text("Pump"), States(), result);
  // Held across the setters to show that they write into this node and do not replace it.
  IntrusivePtr_t<IVariableNode_t> trueState = item->TrueState();
  ASSERT_TRUE(item->SetTrueState(*Localized("de", "Läuft")).IsGood());
  ASSERT_TRUE(item->SetFalseState(*Localized("de", "Steht")).IsGood());
  EXPECT_EQ(item->TrueState().get(), trueState.get());
  EXPECT_EQ(TargetsOf(*item->Node(), 46).size(), 2u);
  EXPECT_EQ(TextOf(*item->GetTrueStateValue(result)), "de|Läuft");
  EXPECT_EQ(TextOf(*item->GetFalseStateValue(result)), "de|Steht");

  // The property still exists but holds a value that is not a localized text. That gives
  // BadUnexpectedError, unlike a property that does not exist.
  Store(*trueState, DataValueOf(*Text("plain")));
  EXPECT_FALSE(item->GetTrueStateValue(result).is_set());
  EXPECT_EQ(result.Value(), BadUnexpectedError);
  IntrusivePtr_t<LocalizedText_t> text = Make<LocalizedText_t>();
  // The null first argument is refused even though trueState already names a property, so the
  // existing property does not hide the bad argument.
  EXPECT_EQ(TwoStateDiscrete_t::CreateProperty(nullptr, 0, "TrueState", 21, *text, trueState).Value(),
            BadInvalidArgument);
}

TEST_F(TwoStateDiscreteTest_t, MissingTextsAndOtherTypes)
{
  Status_t result;
  // The variable has the type Get asks for but no properties. Get accepts it all the same, and the
  // lack shows only when a text is read.
  IntrusivePtr_t<IVariableNode_t> bare = Variable(StringId("Bare"), 2373, 1);
  IntrusivePtr_t<TwoStateDiscrete_t> item = TwoStateDiscrete_t::Get(bare, space, result);
  ASSERT_TRUE(result.IsGood());
  EXPECT_FALSE(item->GetFalseStateValue(result).is_set());
  EXPECT_EQ(result.Value(), BadInvalidArgument);
  // Texts are made on demand for string NodeIds.
  ASSERT_TRUE(item->SetFalseState(*offText).IsGood());
  // The getter is entered with the BadInvalidArgument of the failed read above and must still
  // deliver the text.
  EXPECT_TRUE(item->GetFalseStateValue(result).is_set());

  IntrusivePtr_t<IVariableNode_t> other = Variable(StringId("Other"), 2376, 7);
  EXPECT_FALSE(TwoStateDiscrete_t::Get(other, space, result).is_set());
  EXPECT_EQ(result.Value(), BadTypeMismatch);
  result = Good;
  EXPECT_TRUE(TwoStateDiscrete_t::Attach(other, space, result).is_set());
  EXPECT_FALSE(TwoStateDiscrete_t::Get(*StringId("None"), space, result).is_set());
  EXPECT_EQ(result.Value(), BadInvalidArgument);
}

// Same check as for the multi-state item, with two properties: the variable and both texts must
// stay together or go together.
TEST_F(TwoStateDiscreteTest_t, RemovalTakesBothTextsAndTheVariable)
{
  for (bool remove : {false, true}) {
    std::string id = remove ? "Gone" : "Kept";
    Status_t result;
    IntrusivePtr_t<TwoStateDiscrete_t> item =
        TwoStateDiscrete_t::CreateWithStringNodeId(1, *Text(id.c_str()), space, *Text("X"), States(), result);
    ASSERT_TRUE(result.IsGood());
    item->SetRemoveNodeOnDestruction(remove);
    item.reset();
    for (const char* suffix : {"", "/TrueState", "/FalseState"}) {
      SCOPED_TRACE(id + suffix);
      EXPECT_EQ(Find(StringId((id + suffix).c_str())).is_set(), !remove);
    }
  }
}

}  // namespace
}  // namespace builders_test
