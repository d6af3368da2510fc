/*
 * Checks three values built from smaller parts: an expanded NodeId, a qualified name and a
 * localized text. The helpers build filled values, and the tests compare them, copy them through
 * CopyFrom and CopyTo, then change the source to see whether the copy stays as it was. Equality
 * needs the parts to match, while greater needs them to be greater together, so two values can be
 * unequal with neither one greater. Failed copies are judged by the status and, in two tests, by
 * what the destination still holds and how many reports a TraceRecorder_t counted.
 */
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "runtime/status.h"
#include "tests/support/test_memory.h"
#include "tests/support/trace_recorder.h"
#include "tests/types/identifiers/identifier_fixtures.h"
#include "types/expanded_node_id.h"
#include "types/localized_text.h"
#include "types/qualified_name.h"

namespace {

using travo::BaseDataType_t;
using travo::ExpandedNodeId_t;
using travo::IntrusivePtr_t;
using travo::LocalizedText_t;
using travo::NodeId_t;
using travo::QualifiedName_t;
using namespace identifier_fixtures;

// The NodeId is stored by pointer, not cloned, so the caller and the value share one object.
// CopyOwnsItsNodeId depends on this when it changes the NodeId after building the source. Passing
// nullptr leaves the value without a NodeId, and such a value is refused as the source of a copy.
IntrusivePtr_t<ExpandedNodeId_t> Expanded(IntrusivePtr_t<NodeId_t> nodeId, const std::string& uri, uint32_t server)
{
  IntrusivePtr_t<ExpandedNodeId_t> value = Make<ExpandedNodeId_t>();
  value->NodeId() = nodeId;
  SetText(value->NamespaceUri(), uri);
  value->ServerIndex() = server;
  return value;
}

IntrusivePtr_t<QualifiedName_t> Qualified(uint16_t ns, const std::string& name)
{
  IntrusivePtr_t<QualifiedName_t> value = Make<QualifiedName_t>();
  value->NamespaceIndex() = ns;
  SetText(value->Name(), name);
  return value;
}

// "~" stands for a null string.
IntrusivePtr_t<LocalizedText_t> Localized(const std::string& locale, const std::string& text)
{
  IntrusivePtr_t<LocalizedText_t> value = Make<LocalizedText_t>();
  // Skipping SetText leaves the member null, as it is in a new value, so either part can be null
  // on its own.
  if (locale != "~") SetText(value->Locale(), locale);
  if (text != "~") SetText(value->Text(), text);
  return value;
}

TEST(CompositeNames, TypeIdsAndDefaults)
{
  ExpandedNodeId_t expanded;
  QualifiedName_t qualified;
  LocalizedText_t localized;
  // Starting from 5 shows that TypeId really writes its argument. Without the reset before each
  // call, a TypeId that left ns alone would pass on the 0 of the call before.
  uint16_t ns = 5;
  EXPECT_EQ(expanded.TypeId(ns), 18u);
  EXPECT_EQ(ns, 0);
  ns = 5;
  EXPECT_EQ(qualified.TypeId(ns), 20u);
  EXPECT_EQ(ns, 0);
  ns = 5;
  EXPECT_EQ(localized.TypeId(ns), 21u);
  EXPECT_EQ(ns, 0);
  EXPECT_FALSE(expanded.NodeId().is_set());
  EXPECT_TRUE(expanded.NamespaceUri().IsNull());
  EXPECT_EQ(expanded.ServerIndex().Value(), 0u);
  EXPECT_EQ(qualified.NamespaceIndex().Value(), 0);
  EXPECT_TRUE(qualified.Name().IsNull());
  EXPECT_TRUE(localized.Locale().IsNull());
  EXPECT_TRUE(localized.Text().IsNull());
  for (const BaseDataType_t* value : {static_cast<const BaseDataType_t*>(&expanded),
                                      static_cast<const BaseDataType_t*>(&qualified),
                                      static_cast<const BaseDataType_t*>(&localized)}) {
    EXPECT_FALSE(value->IsArray());
    EXPECT_FALSE(value->IsNumber());
  }
}

TEST(ExpandedNodeIdComparison, EqualityAndGreater)
{
  struct Case {
    const char* name;
    IntrusivePtr_t<ExpandedNodeId_t> left;
    IntrusivePtr_t<ExpandedNodeId_t> right;
    bool equal;
    // Expected result of left > right. False covers a smaller left side as well as pairs where
    // neither side is greater.
    bool leftGreater;
  };
  // Greater needs the NodeId, the URI and the server index all to be greater. In "server not
  // greater" ns=2;i=9 beats ns=1;i=5 and urn:b beats urn:a, but server 2 against 2 makes the
  // answer false. Two empty NodeIds do not block the result; the other two members then decide.
  const Case kCases[] = {
      {"two defaults", Make<ExpandedNodeId_t>(), Make<ExpandedNodeId_t>(), true, false},
      {"same parts", Expanded(Numeric(0, 85), "urn:a", 1), Expanded(Numeric(0, 85), "urn:a", 1), true, false},
      {"empty NodeId vs set", Expanded(nullptr, "urn:a", 1), Expanded(Numeric(0, 85), "urn:a", 1), false, false},
      {"set NodeId vs empty", Expanded(Numeric(0, 85), "urn:a", 1), Expanded(nullptr, "urn:a", 1), false, false},
      {"numeric 85 vs string \"85\"", Expanded(Numeric(0, 85), "u", 0), Expanded(Text(0, "85"), "u", 0), false,
       false},
      {"other uri", Expanded(Numeric(0, 85), "urn:a", 1), Expanded(Numeric(0, 85), "urn:b", 1), false, false},
      {"null uri vs uri", Expanded(Numeric(0, 85), "", 1), Expanded(Numeric(0, 85), "urn:a", 1), false, false},
      {"other server", Expanded(Numeric(0, 85), "urn:a", 1), Expanded(Numeric(0, 85), "urn:a", 2), false, false},
      {"every member greater", Expanded(Numeric(2, 9), "urn:b", 3), Expanded(Numeric(1, 5), "urn:a", 2), false,
       true},
      {"both NodeIds empty, rest greater", Expanded(nullptr, "urn:b", 3), Expanded(nullptr, "urn:a", 2), false,
       true},
      {"server not greater", Expanded(Numeric(2, 9), "urn:b", 2), Expanded(Numeric(1, 5), "urn:a", 2), false,
       false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(*c.left == *c.right, c.equal);
    // Equality must give the same answer from either side, which matters most where one NodeId is
    // empty.
    EXPECT_EQ(*c.right == *c.left, c.equal);
    EXPECT_EQ(*c.left > *c.right, c.leftGreater);
    if (c.leftGreater) {
      EXPECT_FALSE(*c.right > *c.left);
    }
  }
}

TEST(ExpandedNodeIdCopy, CopyOwnsItsNodeId)
{
  // The typed pointer is kept because it refers to the very NodeId inside source, which is changed
  // further down.
  IntrusivePtr_t<travo::NodeIdString_t> nodeId = Text(3, "Boiler");
  IntrusivePtr_t<ExpandedNodeId_t> source = Expanded(nodeId, "urn:plant", 4);
  IntrusivePtr_t<ExpandedNodeId_t> target = Expanded(Numeric(1, 1), "urn:old", 9);
  // A second reference keeps the old NodeId alive after the copy replaces it, so its count can
  // still be read.
  IntrusivePtr_t<NodeId_t> previous = target->NodeId();

  ASSERT_TRUE(target->CopyFrom(*source).IsGood());
  EXPECT_TRUE(*target == *source);
  EXPECT_NE(target->NodeId().get(), source->NodeId().get());
  // The copy is made through a NodeId_t pointer, yet it must still be a string NodeId and not lose
  // its kind.
  EXPECT_NE(travo::RuntimeCast<const travo::NodeIdString_t*>(target->NodeId().get()), nullptr);
  EXPECT_EQ(previous->RefCount(), 1);  // the old NodeId was let go

  // The source's NodeId changes in place; the copy keeps what it had.
  SetText(nodeId->Identifier(), "Turbine");
  // Changing nodeId changes source too, since they share it, so the two values now differ.
  EXPECT_FALSE(*target == *source);
  EXPECT_EQ(TextOf(travo::RuntimeCast<const travo::NodeIdString_t*>(target->NodeId().get())->Identifier()), "Boiler");

  // The clone starts empty, so CopyTo has to create the object as well as fill it.
  IntrusivePtr_t<BaseDataType_t> clone;
  ASSERT_TRUE(source->CopyTo(clone).IsGood());
  EXPECT_TRUE(*clone == *source);
  EXPECT_NE(travo::RuntimeCast<const ExpandedNodeId_t*>(clone.get())->NodeId().get(), nodeId.get());
}

TEST(ExpandedNodeIdCopy, ConstAccessSharesTheNodeId)
{
  IntrusivePtr_t<ExpandedNodeId_t> value = Expanded(Numeric(0, 2253), "", 0);
  const ExpandedNodeId_t& constant = *value;
  IntrusivePtr_t<const NodeId_t> shared = constant.NodeId();
  EXPECT_EQ(shared.get(), value->NodeId().get());
  // One reference belongs to value and one to shared: const access hands out the held object and
  // makes no copy.
  EXPECT_EQ(shared->RefCount(), 2);
  // Reading the member of a new value must not create a NodeId on demand.
  EXPECT_FALSE(Make<ExpandedNodeId_t>()->NodeId().is_set());
}

TEST(ExpandedNodeIdCopy, WithoutNodeIdNothingIsCopied)
{
  // The recorder exists before the first failing call, so it counts the report from CopyFrom and
  // the one from CopyTo, two in all.
  travo_test::TraceRecorder_t recorder;
  IntrusivePtr_t<ExpandedNodeId_t> empty = Expanded(nullptr, "urn:x", 7);
  IntrusivePtr_t<ExpandedNodeId_t> target = Expanded(Numeric(1, 2), "urn:keep", 3);
  EXPECT_EQ(target->CopyFrom(*empty), travo::BadUnexpectedError);
  // The URI and server index of the source were usable, but none of it may reach the target: the
  // refusal comes before any member changes.
  EXPECT_TRUE(*target == *Expanded(Numeric(1, 2), "urn:keep", 3));

  // The destination holds an unrelated value, so the test can tell that a failed CopyTo neither
  // clears nor replaces it.
  IntrusivePtr_t<BaseDataType_t> destination = Make<travo::UInt32_t>();
  BaseDataType_t* before = destination.get();
  EXPECT_EQ(empty->CopyTo(destination), travo::BadUnexpectedError);
  EXPECT_EQ(destination.get(), before);
  EXPECT_EQ(recorder.CountReports(travo::BadUnexpectedError), 2u);
}

TEST(ExpandedNodeIdCopy, CopyFromItselfKeepsTheValue)
{
  // Source and target are one object here, so a copy that cleared its target before reading would
  // lose the string and the URI.
  IntrusivePtr_t<ExpandedNodeId_t> value = Expanded(Text(2, "Tank"), "urn:tank", 5);
  ASSERT_TRUE(value->CopyFrom(*value).IsGood());
  EXPECT_TRUE(*value == *Expanded(Text(2, "Tank"), "urn:tank", 5));
}

TEST(QualifiedNameComparison, EqualityAndGreater)
{
  struct Case {
    const char* name;
    IntrusivePtr_t<QualifiedName_t> left;
    IntrusivePtr_t<QualifiedName_t> right;
    bool equal;
    bool leftGreater;
  };
  // Both namespace and name must be greater. 2:A against 1:B fails because A is below B, and 1:B
  // against 2:A fails because 1 is below 2, so neither of the two is greater. In the last row a
  // name counts as greater than a null name.
  const Case kCases[] = {
      {"same", Qualified(1, "A"), Qualified(1, "A"), true, false},
      {"2:B vs 1:A", Qualified(2, "B"), Qualified(1, "A"), false, true},
      {"2:A vs 1:B", Qualified(2, "A"), Qualified(1, "B"), false, false},
      {"1:B vs 2:A", Qualified(1, "B"), Qualified(2, "A"), false, false},
      {"other namespace", Qualified(1, "A"), Qualified(2, "A"), false, false},
      {"null name vs name", Qualified(0, ""), Qualified(0, "A"), false, false},
      {"both null names", Qualified(0, ""), Qualified(0, ""), true, false},
      {"name vs null name, namespace greater", Qualified(1, "A"), Qualified(0, ""), false, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(*c.left == *c.right, c.equal);
    EXPECT_EQ(*c.left > *c.right, c.leftGreater);
  }
}

TEST(LocalizedTextComparison, LocalesCompareExactly)
{
  struct Case {
    const char* name;
    IntrusivePtr_t<LocalizedText_t> left;
    IntrusivePtr_t<LocalizedText_t> right;
    bool equal;
  };
  // The locale is matched as a plain string: "en" does not stand for "en-US", and letter case
  // counts. A null locale equals another null locale but not "en".
  const Case kCases[] = {
      {"same", Localized("en", "Hello"), Localized("en", "Hello"), true},
      {"en vs en-US", Localized("en", "Hello"), Localized("en-US", "Hello"), false},
      {"case of locale", Localized("en", "Hello"), Localized("EN", "Hello"), false},
      {"null locale vs en", Localized("~", "Hello"), Localized("en", "Hello"), false},
      {"both locales null", Localized("~", "Hello"), Localized("~", "Hello"), true},
      {"other text", Localized("en", "Hello"), Localized("en", "Hallo"), false},
      {"text vs null text", Localized("en", "Hello"), Localized("en", "~"), false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(*c.left == *c.right, c.equal);
    EXPECT_EQ(*c.right == *c.left, c.equal);
  }
  EXPECT_TRUE(*Localized("fr", "b") > *Localized("de", "a"));
  // The locale fr is above de, but text a is below b, and one greater part is not enough.
  EXPECT_FALSE(*Localized("fr", "a") > *Localized("de", "b"));
}

TEST(CompositeNamesCopy, CopiesAreEqualAndIndependent)
{
  IntrusivePtr_t<QualifiedName_t> name = Qualified(3, "Temperature");
  IntrusivePtr_t<BaseDataType_t> nameCopy;
  ASSERT_TRUE(name->CopyTo(nameCopy).IsGood());
  EXPECT_TRUE(*nameCopy == *name);
  // The source changes after the copy was taken, so a copy sharing the string would change with
  // it. The fresh value below shows that the copy kept its old name.
  SetText(name->Name(), "Pressure");
  EXPECT_FALSE(*nameCopy == *name);
  EXPECT_TRUE(*nameCopy == *Qualified(3, "Temperature"));

  IntrusivePtr_t<LocalizedText_t> text = Localized("de", "Pumpe");
  IntrusivePtr_t<LocalizedText_t> target = Localized("en", "Pump");
  // The cast picks the overload that takes any BaseDataType_t, where the class of the source is
  // found at run time.
  ASSERT_TRUE(target->CopyFrom(static_cast<const BaseDataType_t&>(*text)).IsGood());
  EXPECT_TRUE(*target == *text);
  SetText(text->Text(), "Ventil");
  EXPECT_TRUE(*target == *Localized("de", "Pumpe"));

  // A copy from a value with null members makes them null.
  ASSERT_TRUE(target->CopyFrom(*Localized("~", "~")).IsGood());
  // The target held "de" and "Pumpe" before, so null members must overwrite old text and not be
  // skipped.
  EXPECT_TRUE(target->Locale().IsNull());
  EXPECT_TRUE(target->Text().IsNull());
}

TEST(CompositeNamesCopy, OtherClassesAreRefused)
{
  travo_test::TraceRecorder_t recorder;
  IntrusivePtr_t<QualifiedName_t> name = Qualified(1, "Keep");
  IntrusivePtr_t<LocalizedText_t> text = Localized("en", "Keep");
  IntrusivePtr_t<ExpandedNodeId_t> expanded = Expanded(Numeric(1, 1), "urn:keep", 1);
  EXPECT_EQ(name->CopyFrom(static_cast<const BaseDataType_t&>(*text)), travo::BadTypeMismatch);
  EXPECT_EQ(text->CopyFrom(static_cast<const BaseDataType_t&>(*name)), travo::BadTypeMismatch);
  // A bare NodeId is refused as well, although an expanded NodeId has a NodeId as one of its
  // members.
  EXPECT_EQ(expanded->CopyFrom(static_cast<const BaseDataType_t&>(*Numeric(1, 1))), travo::BadTypeMismatch);
  // After the three refusals each target must still equal a freshly built value with its old
  // parts.
  EXPECT_TRUE(*name == *Qualified(1, "Keep"));
  EXPECT_TRUE(*text == *Localized("en", "Keep"));
  EXPECT_TRUE(*expanded == *Expanded(Numeric(1, 1), "urn:keep", 1));
  EXPECT_EQ(recorder.CountReports(travo::BadTypeMismatch), 3u);
  // Values of different classes never compare equal, even with look-alike members.
  EXPECT_FALSE(*name == *text);
  EXPECT_FALSE(*text > *name);
}

TEST(CompositeNamesCopy, StringFailureIsPassedOn)
{
  // Both values are built before the memory is refused, because filling the name needs memory
  // itself. Copying the string "Level" is then the step that fails, and its status must come back
  // from CopyFrom unchanged.
  IntrusivePtr_t<QualifiedName_t> source = Qualified(4, "Level");
  IntrusivePtr_t<QualifiedName_t> target = Make<QualifiedName_t>();
  travo_test::RefusingMemory_t refusing;
  EXPECT_EQ(target->CopyFrom(*source), travo::BadOutOfMemory);
}

}  // namespace
