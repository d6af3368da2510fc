// Method nodes and their argument properties, which the Call checks read.
#include <gtest/gtest.h>

#include <string>

#include "helpers/address_space_utilities.h"
#include "helpers/method.h"
#include "tests/helpers/builders/builders_fixture.h"
#include "types/argument.h"
#include "types/array_ua.h"
#include "types/node_id_numeric.h"
#include "types/numbers.h"
#include "types/status_code.h"

namespace builders_test {
namespace {

// Exercises the Method_t builder from the creation of a method node to its removal. A test makes a
// method in the fixture's space, fills argument arrays through the builder's CreateArgument and
// hands them to CreateInputArguments or CreateOutputArguments. The builder stores such a list as
// the value of a property variable under the method, and the tests read it back from there through
// ArgumentsOf. Other cases cover refused lists, numeric identifiers, wrapping of existing nodes
// and removal when the builder is destroyed.
class MethodTest_t : public BuildersTest_t {
protected:
  // The identifier becomes a string node id in namespace 1, while the browse name is AddTwoNumbers
  // for whatever identifier is passed. A failed creation is recorded with EXPECT, since ASSERT
  // cannot be used in a function that returns a value, so the test goes on with the returned
  // holder.
  IntrusivePtr_t<Method_t> NewMethod(const char* identifier, bool executable = true)
  {
    Status_t result;
    IntrusivePtr_t<Method_t> method =
        Method_t::CreateWithStringNodeId(1, *Text(identifier), space, *Text("AddTwoNumbers"), executable, result);
    EXPECT_TRUE(result.IsGood());
    return method;
  }

  // Two Int32 arguments a and b, as the arguments of an adding method.
  IntrusivePtr_t<ArrayUA_t<Argument_t>> Arguments(Method_t& method, std::initializer_list<const char*> names)
  {
    IntrusivePtr_t<ArrayUA_t<Argument_t>> arguments = Make<ArrayUA_t<Argument_t>>();
    // The array gets its size first, because CreateArgument writes into an existing slot: {"a",
    // "b"} fills slots 0 and 1 in that order.
    EXPECT_TRUE(arguments->Initialise(int32_t(names.size())).IsGood());
    uint32_t i = 0;
    // Type 6 is Int32 in namespace 0 and value rank -1 means a scalar.
    for (const char* name : names) EXPECT_TRUE(method.CreateArgument(name, 6, -1, (*arguments)[i++]).IsGood());
    return arguments;
  }

  // Gives null for a missing property, a property without a value and a value of another type, so
  // a test can tell these from an empty list. The pointer is borrowed and holds no reference to
  // the array.
  static const ArrayUA_t<Argument_t>* ArgumentsOf(const IntrusivePtr_t<IVariableNode_t>& property)
  {
    if (!property.is_set() || !property->Value().is_set()) return nullptr;
    return RuntimeCast<const ArrayUA_t<Argument_t>*>(property->Value()->Value().get());
  }
};

TEST_F(MethodTest_t, MethodWithArgumentsAsAnApplicationBuildsIt)
{
  IntrusivePtr_t<Method_t> method = NewMethod("/ObjectsFolder/MyFolder/Add");
  method->Hide(false);
  IntrusivePtr_t<ArrayUA_t<Argument_t>> inputs = Arguments(*method, {"a", "b"});
  IntrusivePtr_t<ArrayUA_t<Argument_t>> outputs = Arguments(*method, {"sum"});
  ASSERT_TRUE(method->CreateInputArguments(*inputs).IsGood());
  ASSERT_TRUE(method->CreateOutputArguments(*outputs).IsGood());

  IntrusivePtr_t<IMethodNode_t> node = method->MethodNode();
  ASSERT_TRUE(node.is_set());
  EXPECT_TRUE(node->Executable());
  EXPECT_FALSE(node->Hide());
  EXPECT_EQ(BrowseNameOf(*node), "1:AddTwoNumbers");
  // Reference type 40 is HasTypeDefinition, which a method does not carry; 46 below is
  // HasProperty.
  EXPECT_TRUE(TargetsOf(*node, 40).empty());
  EXPECT_EQ(TargetsOf(*node, 46), (std::vector<std::string>{"ns=1;s=/ObjectsFolder/MyFolder/Add/InputArguments",
                                                            "ns=1;s=/ObjectsFolder/MyFolder/Add/OutputArguments"}));

  IntrusivePtr_t<IVariableNode_t> input = method->InputArguments();
  ASSERT_TRUE(input.is_set());
  EXPECT_EQ(IdText(input->DataType()), "ns=0;i=296");
  // The name is in namespace 0 because the standard defines it, although the node id is in
  // namespace 1.
  EXPECT_EQ(BrowseNameOf(*input), "0:InputArguments");
  const ArrayUA_t<Argument_t>* stored = ArgumentsOf(input);
  ASSERT_NE(stored, nullptr);
  ASSERT_EQ(stored->Count(), 2u);
  EXPECT_EQ(TextOf((*stored)[1]->Name()), "b");
  EXPECT_EQ(IdText(static_cast<const Argument_t&>(*(*stored)[1]).DataType()), "ns=0;i=6");
  EXPECT_EQ((*stored)[1]->ValueRank().Value(), -1);
  // Every argument is the property's own: the caller's may change afterwards.
  EXPECT_NE((*stored)[0].get(), (*inputs)[0].get());
  // Renaming the caller's first argument reaches only the caller's object; the stored one still
  // says "a", so the copy goes down to the name.
  ASSERT_TRUE((*inputs)[0]->Name().CopyFrom("changed").IsGood());
  EXPECT_EQ(TextOf((*stored)[0]->Name()), "a");
  EXPECT_EQ(ArgumentsOf(method->OutputArguments())->Count(), 1u);

  // The Call checks read the same property.
  ArrayUA_t<BaseDataType_t> call;
  // Two Int32 values fit the stored arguments a and b. Swapping the second for a Double keeps the
  // count right, so the later refusal comes from the type alone.
  ASSERT_TRUE(call.Initialise(2).IsGood());
  call[0] = Make<Int32_t>();
  call[1] = Make<Int32_t>();
  ArrayUA_t<StatusCode_t> results;
  EXPECT_TRUE(AddressSpaceUtilities_t::ValidateInputArguments(call, node.get(), *space, results).IsGood());
  call[1] = Make<Double_t>();
  EXPECT_EQ(AddressSpaceUtilities_t::ValidateInputArguments(call, node.get(), *space, results).Value(),
            BadInvalidArgument);
}

TEST_F(MethodTest_t, ArgumentsAgainReplaceTheValueOfTheOneProperty)
{
  IntrusivePtr_t<Method_t> method = NewMethod("Twice");
  // The argument list is a temporary that is gone after this statement, so the property has to
  // keep its own copies.
  ASSERT_TRUE(method->CreateInputArguments(*Arguments(*method, {"a", "b"})).IsGood());
  IntrusivePtr_t<IVariableNode_t> first = method->InputArguments();
  ASSERT_TRUE(method->CreateInputArguments(*Arguments(*method, {"x"})).IsGood());
  // The same node object is reused, which is why the holder taken before the second call shows the
  // new list, "x" alone, further down.
  EXPECT_EQ(method->InputArguments().get(), first.get());
  EXPECT_EQ(TargetsOf(*method->Node(), 46).size(), 1u);
  ASSERT_EQ(ArgumentsOf(first)->Count(), 1u);
  EXPECT_EQ(TextOf((*ArgumentsOf(first))[0]->Name()), "x");
  // An empty list is a value too.
  ASSERT_TRUE(method->CreateOutputArguments(ArrayUA_t<Argument_t>()).IsGood());
  // A non-null result with a count of 0 separates a stored empty array from a property without a
  // value.
  ASSERT_NE(ArgumentsOf(method->OutputArguments()), nullptr);
  EXPECT_EQ(ArgumentsOf(method->OutputArguments())->Count(), 0u);
}

TEST_F(MethodTest_t, ListWithAHoleIsRefusedAndTheNewPropertyStaysEmpty)
{
  IntrusivePtr_t<Method_t> method = NewMethod("Holes");
  ArrayUA_t<Argument_t> arguments;
  ASSERT_TRUE(arguments.Initialise(2).IsGood());
  // Slot 1 is left null on purpose.
  ASSERT_TRUE(method->CreateArgument("a", 6, -1, arguments[0]).IsGood());
  EXPECT_EQ(method->CreateInputArguments(arguments).Value(), BadUnexpectedError);
  // The property node is made before the hole is met, so a refused call still leaves the node
  // behind, without a value.
  ASSERT_TRUE(method->InputArguments().is_set());
  EXPECT_FALSE(method->InputArguments()->Value().is_set());
}

TEST_F(MethodTest_t, NumericMethodNeedsPropertyIdentifiers)
{
  Status_t result;
  IntrusivePtr_t<Method_t> method = Method_t::CreateWithNumericNodeId(1, 400, space, *Text("Run"), false, result);
  ASSERT_TRUE(result.IsGood());
  EXPECT_FALSE(method->MethodNode()->Executable());
  IntrusivePtr_t<ArrayUA_t<Argument_t>> arguments = Arguments(*method, {"a"});
  // A string id such as "Twice" yields "Twice/InputArguments" for the property, but a number
  // offers nothing to derive from. The call is refused before a property appears.
  EXPECT_EQ(method->CreateInputArguments(*arguments).Value(), BadNotSupported);
  EXPECT_FALSE(method->InputArguments().is_set());
  ASSERT_TRUE(method->CreateInputArguments(401, *arguments).IsGood());
  ASSERT_TRUE(method->CreateOutputArguments(402, *arguments).IsGood());
  EXPECT_EQ(IdText(method->InputArguments()->NodeId()), "ns=1;i=401");
  EXPECT_EQ(IdText(method->OutputArguments()->NodeId()), "ns=1;i=402");
  // The identifier is not used once the property exists.
  EXPECT_TRUE(method->CreateInputArguments(*arguments).IsGood());
}

TEST_F(MethodTest_t, ArgumentsAreBuiltAsAsked)
{
  // This builder has no node and no address space; making and editing arguments needs neither.
  IntrusivePtr_t<Method_t> method = Make<Method_t>();
  IntrusivePtr_t<Argument_t> argument;
  ASSERT_TRUE(method->CreateArgument("count", 7, -1, argument).IsGood());
  EXPECT_EQ(TextOf(argument->Name()), "count");
  EXPECT_EQ(IdText(static_cast<const Argument_t&>(*argument).DataType()), "ns=0;i=7");
  EXPECT_EQ(argument->ValueRank().Value(), -1);
  EXPECT_EQ(argument->ArrayDimensions().Count(), 0u);
  // An argument without a description has a null text, not an empty one.
  EXPECT_TRUE(argument->Description().Text().IsNull());

  IntrusivePtr_t<ArrayUA_t<UInt32_t>> dimensions = ArrayOf<UInt32_t>({3u, 4u});
  ASSERT_TRUE(method->SetArgumentArrayDimensions(*dimensions, argument).IsGood());
  EXPECT_TRUE(argument->ArrayDimensions() == *dimensions);
  ASSERT_TRUE(method->SetArgumentDescription(*Localized("en", "how many"), argument).IsGood());
  EXPECT_EQ(TextOf(argument->Description()), "en|how many");

  // Failures leave the holder as it was.
  IntrusivePtr_t<Argument_t> kept = argument;
  EXPECT_EQ(method->CreateArgument(nullptr, 7, -1, argument).Value(), BadInvalidArgument);
  // A name of 4096 characters is refused in the same way as a null name.
  std::string endless(4096, 'x');
  EXPECT_EQ(method->CreateArgument(endless.c_str(), 7, -1, argument).Value(), BadInvalidArgument);
  EXPECT_EQ(argument.get(), kept.get());
  IntrusivePtr_t<Argument_t> none;
  EXPECT_EQ(method->SetArgumentArrayDimensions(*dimensions, none).Value(), BadInvalidArgument);
  EXPECT_EQ(method->SetArgumentDescription(*Localized("en", "x"), none).Value(), BadInvalidArgument);
}

TEST_F(MethodTest_t, BuildersWrapMethodsOnly)
{
  IntrusivePtr_t<IMethodNode_t> node = MethodNodeAt(NumericId(410));
  Object(NumericId(411), 58);
  Status_t result;
  EXPECT_TRUE(Method_t::Get(*NumericId(410), space, result).is_set());
  EXPECT_TRUE(result.IsGood());
  EXPECT_FALSE(Method_t::Get(*NumericId(411), space, result).is_set());
  EXPECT_EQ(result.Value(), BadInvalidArgument);
  EXPECT_FALSE(Method_t::Get(node, IntrusivePtr_t<IAddressSpace_t>(), result).is_set());
  EXPECT_EQ(result.Value(), BadInvalidArgument);
  // A status that is already bad on entry stops Attach, even with a valid node and space, and is
  // replaced by BadInvalidArgument. Callers have to pass in a good status.
  result = BadTimeout;
  EXPECT_FALSE(Method_t::Attach(node, space, result).is_set());
  EXPECT_EQ(result.Value(), BadInvalidArgument);

  IntrusivePtr_t<Method_t> overObject = Make<Method_t>();
  // Initialise takes the object node without complaint; the wrong node class shows only when
  // MethodNode returns null.
  overObject->Initialise(Find(NumericId(411)), space);
  EXPECT_FALSE(overObject->MethodNode().is_set());
  EXPECT_FALSE(Make<Method_t>()->InputArguments().is_set());
}

TEST_F(MethodTest_t, RemovalTakesBothArgumentPropertiesAndTheMethod)
{
  for (bool remove : {false, true}) {
    SCOPED_TRACE(remove);
    std::string id = remove ? "Gone" : "Kept";
    IntrusivePtr_t<Method_t> method = NewMethod(id.c_str());
    ASSERT_TRUE(method->CreateInputArguments(*Arguments(*method, {"a"})).IsGood());
    ASSERT_TRUE(method->CreateOutputArguments(*Arguments(*method, {"b"})).IsGood());
    method->SetRemoveNodeOnDestruction(remove);
    // Dropping the test's holder destroys the builder, and that is the moment the removal flag
    // takes effect.
    method.reset();
    // The empty suffix stands for the method node itself, so the method and both properties must
    // share one fate.
    for (const char* suffix : {"", "/InputArguments", "/OutputArguments"}) {
      SCOPED_TRACE(suffix);
      EXPECT_EQ(Find(StringId((id + suffix).c_str())).is_set(), !remove);
    }
  }
}

}  // namespace
}  // namespace builders_test
