// Every builder's work with its allocations refused one after another: each attempt
// ends with a status, never a crash, and the sanitizer build sees nothing leak.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "helpers/analog_item.h"
#include "helpers/localisation_reader_writer.h"
#include "helpers/method.h"
#include "helpers/multi_state_discrete.h"
#include "helpers/multi_state_value_discrete.h"
#include "helpers/two_state_discrete.h"
#include "tests/helpers/builders/builders_fixture.h"
#include "tests/platform/support/refusing_new.h"
#include "types/argument.h"
#include "types/engineering_unit_structures.h"

namespace builders_test {
namespace {

// Runs the work of several builders with a limited number of allocations and raises the limit by
// one until the work succeeds. A case comes in two stages: prepare makes nodes and values with
// memory freely available, then returns a step that runs while allocations are refused. The step
// reports through its status, which the loop uses to decide whether to try again. A new node name
// for each attempt keeps apart whatever earlier attempts left in the shared address space.
class RefusedAllocationTest_t : public BuildersTest_t {};

TEST_F(RefusedAllocationTest_t, EveryStepFailsWithAStatusUntilOneSucceeds)
{
  // These inputs are shared by the cases and built before any refusal, so a failure in a step
  // belongs to the step.
  IntrusivePtr_t<LocalizedText_t> on = Localized("en", "On");
  IntrusivePtr_t<LocalizedText_t> off = Localized("en", "Off");
  IntrusivePtr_t<ArrayUA_t<LocalizedText_t>> texts = Make<ArrayUA_t<LocalizedText_t>>();
  ASSERT_TRUE(texts->Initialise(1).IsGood());
  (*texts)[0] = Localized("en", "Only");
  IntrusivePtr_t<ArrayUA_t<EnumValueType_t>> enumValues = Make<ArrayUA_t<EnumValueType_t>>();
  ASSERT_TRUE(enumValues->Initialise(1).IsGood());
  (*enumValues)[0] = Make<EnumValueType_t>();
  ASSERT_TRUE((*enumValues)[0]->DisplayName().CopyFrom(*Localized("en", "Zero")).IsGood());

  struct Case_t {
    const char* label;
    // Prepares outside the refusal, then runs the step under it.
    std::function<std::function<Status_t()>(const std::string& name)> prepare;
  };
  // The outer lambdas may capture by reference because the table is used within this test. The
  // inner ones capture by value, as they run after prepare has returned and its locals are gone.
  const Case_t kCases[] = {
      {"analog item with its three properties",
       [&](const std::string& name) {
         IntrusivePtr_t<IVariableNode_t> variable = Variable(StringId(name.c_str()), 2368);
         Store(*variable, NumberValue<Double_t>(1.0));
         return std::function<Status_t()>([this, variable]() {
           Status_t result;
           IntrusivePtr_t<AnalogItem_t> item = AnalogItem_t::Create(variable, space, 0, Range_t(0.0, 2.0), result);
           // A failed creation must end the step here, before the item is used.
           if (result.IsBad()) return result;
           result = item->CreateEngineeringUnitsProperty(EUInformation_t());
           if (result.IsBad()) return result;
           return item->CreateInstrumentRangeProperty(Range_t(0.0, 2.0));
         });
       }},
      {"two-state item",
       [&](const std::string& name) {
         // The name is copied into the step: the caller's string is a temporary that ends before
         // the step runs.
         return std::function<Status_t()>([this, name, on, off]() {
           Status_t result;
           TwoStateDiscrete_t::CreateWithStringNodeId(1, *Text(name.c_str()), space, *Text("S"),
                                                      TwoStateDiscrete_t::StateTexts_t{*on, *off}, result);
           return result;
         });
       }},
      {"multi-state item",
       [&](const std::string& name) {
         IntrusivePtr_t<IVariableNode_t> variable = Variable(StringId(name.c_str()), 2376, 7);
         return std::function<Status_t()>([this, variable, texts]() {
           Status_t result;
           MultiStateDiscrete_t::Create(variable, space, 0, *texts, result);
           return result;
         });
       }},
      {"multi-state value item and a read of its text",
       [&](const std::string& name) {
         IntrusivePtr_t<IVariableNode_t> variable = Variable(StringId(name.c_str()), 11238, 6);
         // The stored 0 has to match the one element of enumValues, whose number is left at its
         // default. Otherwise the read would fail at any limit and the case could not finish.
         Store(*variable, NumberValue<Int32_t>(0));
         return std::function<Status_t()>([this, variable, enumValues]() {
           Status_t result;
           IntrusivePtr_t<MultiStateValueDiscrete_t> item = MultiStateValueDiscrete_t::Create(
               variable, space, MultiStateValueDiscrete_t::PropertyIds_t{0, 0}, *enumValues, result);
           if (result.IsBad()) return result;
           // The lookup itself needs memory: without it there is no property to read.
           IntrusivePtr_t<IVariableNode_t> valueAsText = item->ValueAsText();
           if (!valueAsText.is_set()) return Status_t(BadOutOfMemory);
           IntrusivePtr_t<DataValue_t> read;
           return ClientRead(*valueAsText, read);
         });
       }},
      {"method with its arguments",
       [&](const std::string& name) {
         return std::function<Status_t()>([this, name]() {
           Status_t result;
           IntrusivePtr_t<Method_t> method =
               Method_t::CreateWithStringNodeId(1, *Text(name.c_str()), space, *Text("M"), true, result);
           if (result.IsBad()) return result;
           ArrayUA_t<Argument_t> arguments;
           result = arguments.Initialise(1);
           if (result.IsBad()) return result;
           result = method->CreateArgument("a", 6, -1, arguments[0]);
           if (result.IsBad()) return result;
           result = method->CreateInputArguments(arguments);
           if (result.IsBad()) return result;
           // One list serves both properties, since each stores copies of its own.
           return method->CreateOutputArguments(arguments);
         });
       }},
      {"localised texts read and written",
       [&](const std::string& name) {
         IntrusivePtr_t<IVariableNode_t> variable = Variable(StringId(name.c_str()), 63, 21);
         IntrusivePtr_t<LocalizedText_t> first = Localized("en", "a");
         IntrusivePtr_t<DataValue_t> written = DataValueOf(*Localized("de", "b"));
         return std::function<Status_t()>([variable, first, written]() {
           // The nothrow form turns a refused allocation into a null holder, which the next line
           // reports as a status instead of an exception.
           IntrusivePtr_t<LocalisationValueAttributeReaderWriter_t> texts(
               new (std::nothrow) SafeRefCount_t<LocalisationValueAttributeReaderWriter_t>(), true);
           if (!texts.is_set()) return Status_t(BadOutOfMemory);
           Status_t result = texts->Initialize(first);
           if (result.IsBad()) return result;
           result = variable->ValueAttributeReaderWriter(texts);
           if (result.IsBad()) return result;
           result = ClientWrite(*variable, written);
           if (result.IsBad()) return result;
           IntrusivePtr_t<DataValue_t> read;
           // The read asks for "de", the locale just written, so the step covers the text added by
           // the write as well as the first one in "en".
           return ClientRead(*variable, read, true, {"de"});
         });
       }},
  };
  for (const Case_t& c : kCases) {
    SCOPED_TRACE(c.label);
    bool done = false;
    int32_t allowed = 0;
    // The bound of 1000 ends the loop for a step that cannot succeed; done then stays false and
    // the check below fails.
    for (; allowed < 1000 && !done; ++allowed) {
      std::function<Status_t()> step = c.prepare(std::string(c.label) + std::to_string(allowed));
      // The status lives outside the inner block because it is read after the refusal has ended.
      Status_t status;
      {
        // The block limits the refusal to the step. Preparing the next attempt and reporting by
        // the test framework need memory again.
        travo_test::RefusingNew_t refusing(allowed);
        status = step();
      }
      done = status.IsGood();
    }
    EXPECT_TRUE(done);
    // The counter also goes up after the successful attempt. Success at limit 0 would leave it at
    // 1, so a value above 1 proves that at least one attempt was refused first.
    EXPECT_GT(allowed, 1);
  }
}

}  // namespace
}  // namespace builders_test
