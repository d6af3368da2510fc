/*
 * Checks the four kinds of NodeId (numeric, string, GUID and opaque), mostly through the shared
 * NodeId_t interface. Equality and Hash are tested separately and then together in a small hash
 * table, where equality has to tell colliding keys apart. The copy tests follow a NodeId through
 * Duplicate, CopyTo and CopyFrom and require that a refused or failed copy leaves the destination
 * as it was. Memory failures come from two sides, a failing new and refused memory hooks, each
 * confined to its own block. The last test covers which NodeIds count as numeric data types.
 */
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/status.h"
#include "tests/support/test_memory.h"
#include "tests/support/trace_recorder.h"
#include "tests/support/failing_new.h"
#include "tests/types/identifiers/identifier_fixtures.h"
#include "types/byte_sum.h"
#include "types/node_id.h"
#include "types/node_id_guid.h"
#include "types/node_id_numeric.h"
#include "types/node_id_opaque.h"
#include "types/node_id_string.h"
#include "types/numbers.h"

namespace {

using travo::IntrusivePtr_t;
using travo::NodeId_t;
using namespace identifier_fixtures;

// The two GUIDs differ in their first and last bytes, 01 against 02 and 10 against 11, with B the
// higher in both.
const std::vector<uint8_t> kGuidA = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08,
                                     0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x10};
const std::vector<uint8_t> kGuidB = {0x02, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08,
                                     0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x11};

// Holds a factory and not a finished NodeId, so each comparison gets two separate objects even
// when a row meets itself. Equality by address alone would then fail.
struct Named_t {
  const char* name;
  std::function<IntrusivePtr_t<NodeId_t>()> make;
};

// Pairs that must compare unequal and where neither is greater: NodeIds of different
// kinds are different NodeIds whatever their parts look like.
TEST(NodeIdComparison, KindsNeverCompareEqualOrGreater)
{
  // The first four rows share namespace 1 and have similar identifiers across the kinds; the last
  // four share namespace 0 and have null identifiers. Eight rows give 64 ordered pairs, of which
  // the 8 pairs of a row with itself are equal.
  const Named_t kIds[] = {
      {"ns=1;i=5", [] { return IntrusivePtr_t<NodeId_t>(Numeric(1, 5)); }},
      {"ns=1;s=5", [] { return IntrusivePtr_t<NodeId_t>(Text(1, "5")); }},
      {"ns=1;g=A", [] { return IntrusivePtr_t<NodeId_t>(Guid(1, kGuidA)); }},
      {"ns=1;b=05", [] { return IntrusivePtr_t<NodeId_t>(Opaque(1, {0x05})); }},
      {"ns=0;i=0", [] { return IntrusivePtr_t<NodeId_t>(Numeric(0, 0)); }},
      {"ns=0;s=null", [] { return IntrusivePtr_t<NodeId_t>(Text(0, "")); }},
      {"ns=0;g=0", [] { return IntrusivePtr_t<NodeId_t>(Guid(0, {})); }},
      {"ns=0;b=null", [] { return IntrusivePtr_t<NodeId_t>(Opaque(0, {})); }},
  };
  for (const Named_t& a : kIds) {
    for (const Named_t& b : kIds) {
      SCOPED_TRACE(std::string(a.name) + " vs " + b.name);
      IntrusivePtr_t<NodeId_t> left = a.make();
      IntrusivePtr_t<NodeId_t> right = b.make();
      // The names are unique, so equal names mean the same row. Making one side a std::string
      // compares the characters and not the pointers.
      bool sameKindAndValue = std::string(a.name) == b.name;
      EXPECT_EQ(*left == *right, sameKindAndValue);
      EXPECT_EQ(*left != *right, !sameKindAndValue);
      // Within one kind a pair may well be greater: ns=1;i=5 is greater than ns=0;i=0. The check
      // therefore applies to differing kinds alone.
      if (left->IdentifierType() != right->IdentifierType()) {
        EXPECT_FALSE(*left > *right);
      }
    }
  }
}

TEST(NodeIdComparison, EqualityNeedsNamespaceAndIdentifier)
{
  struct Case {
    const char* name;
    IntrusivePtr_t<NodeId_t> left;
    IntrusivePtr_t<NodeId_t> right;
    bool equal;
  };
  // In the last row both values consist of zero bytes and differ in length alone, 1 against 2, so
  // comparing the common bytes is not enough. The prefix row "Pump" against "Pum" asks the same of
  // strings.
  const Case kCases[] = {
      {"numeric same", Numeric(3, 77), Numeric(3, 77), true},
      {"numeric other namespace", Numeric(3, 77), Numeric(4, 77), false},
      {"numeric other id", Numeric(3, 77), Numeric(3, 78), false},
      {"string same", Text(2, "Pump"), Text(2, "Pump"), true},
      {"string case differs", Text(2, "Pump"), Text(2, "pump"), false},
      {"string prefix", Text(2, "Pump"), Text(2, "Pum"), false},
      {"string other namespace", Text(2, "Pump"), Text(1, "Pump"), false},
      {"string both null", Text(2, ""), Text(2, ""), true},
      {"string null vs text", Text(2, ""), Text(2, "x"), false},
      {"guid same", Guid(0, kGuidA), Guid(0, kGuidA), true},
      {"guid other", Guid(0, kGuidA), Guid(0, kGuidB), false},
      {"opaque same", Opaque(5, {0, 1, 2}), Opaque(5, {0, 1, 2}), true},
      {"opaque other byte", Opaque(5, {0, 1, 2}), Opaque(5, {0, 1, 3}), false},
      {"opaque embedded zero length", Opaque(5, {0}), Opaque(5, {0, 0}), false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(*c.left == *c.right, c.equal);
    EXPECT_EQ(*c.right == *c.left, c.equal);
  }
}

// Greater means both parts greater: it is a test, not a lexicographic order.
TEST(NodeIdComparison, GreaterNeedsBothPartsGreater)
{
  struct Case {
    const char* name;
    IntrusivePtr_t<NodeId_t> left;
    IntrusivePtr_t<NodeId_t> right;
    bool greater;
  };
  // ns=2;i=1 and ns=1;i=3 are not greater in either direction, so this operator cannot serve as a
  // sort order. The id 0xFFFFFFFF and the byte 0xFF would be negative if read as signed and would
  // then lose to 1. For strings with a common start the longer one is greater, so "a" against "ab"
  // fails even with the higher namespace.
  const Case kCases[] = {
      {"ns=2;i=7 > ns=1;i=3", Numeric(2, 7), Numeric(1, 3), true},
      {"ns=2;i=1 > ns=1;i=3", Numeric(2, 1), Numeric(1, 3), false},
      {"ns=1;i=3 > ns=2;i=1", Numeric(1, 3), Numeric(2, 1), false},
      {"ns=1;i=5 > ns=1;i=3 (same namespace)", Numeric(1, 5), Numeric(1, 3), false},
      {"equal", Numeric(1, 3), Numeric(1, 3), false},
      {"unsigned ids", Numeric(2, 0xFFFFFFFFu), Numeric(1, 1), true},
      {"strings", Text(2, "b"), Text(1, "a"), true},
      {"string longer", Text(2, "ab"), Text(1, "a"), true},
      {"string prefix first", Text(2, "a"), Text(1, "ab"), false},
      {"string above null", Text(2, "a"), Text(1, ""), true},
      {"opaque unsigned bytes", Opaque(2, {0xFF}), Opaque(1, {0x01}), true},
      {"guid by stored bytes", Guid(2, kGuidB), Guid(1, kGuidA), true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(*c.left > *c.right, c.greater);
  }
}

TEST(NodeIdValue, EveryKindReportsNodeIdTypeAndIsNoArrayOrNumber)
{
  const IntrusivePtr_t<NodeId_t> kIds[] = {Numeric(1, 2), Text(1, "x"), Guid(1, kGuidA), Opaque(1, {1})};
  // The expected kind of each NodeId in kIds, position by position; the two arrays must stay in
  // the same order.
  const int32_t kKinds[] = {0, 1, 2, 3};
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    // A start value other than 0 shows that TypeId sets the namespace itself.
    uint16_t ns = 99;
    EXPECT_EQ(kIds[i]->TypeId(ns), 17u);
    EXPECT_EQ(ns, 0);
    EXPECT_FALSE(kIds[i]->IsArray());
    EXPECT_FALSE(kIds[i]->IsNumber());
    EXPECT_EQ(kIds[i]->IdentifierType(), kKinds[i]);
    EXPECT_NE(travo::RuntimeCast<const NodeId_t*>(kIds[i].get()), nullptr);
  }
  // A cast to one kind fails for the other three.
  EXPECT_NE(travo::RuntimeCast<const travo::NodeIdNumeric_t*>(kIds[0].get()), nullptr);
  EXPECT_EQ(travo::RuntimeCast<const travo::NodeIdNumeric_t*>(kIds[1].get()), nullptr);
  EXPECT_EQ(travo::RuntimeCast<const travo::NodeIdString_t*>(kIds[2].get()), nullptr);
  EXPECT_EQ(travo::RuntimeCast<const travo::NodeIdGuid_t*>(kIds[3].get()), nullptr);
  EXPECT_EQ(travo::RuntimeCast<const travo::NodeIdOpaque_t*>(kIds[0].get()), nullptr);
}

TEST(NodeIdValue, IdentifierBaseIsTheIdentifierMember)
{
  IntrusivePtr_t<travo::NodeIdNumeric_t> numeric = Numeric(4, 42);
  const NodeId_t& asBase = *numeric;
  // The comparison with a plain UInt32_t holds although the namespace is 4: the base accessor
  // yields the identifier without its namespace.
  EXPECT_TRUE(asBase.IdentifierBase() == travo::UInt32_t(42));
  IntrusivePtr_t<travo::NodeIdString_t> text = Text(4, "abc");
  // Comparing addresses shows that the accessor returns the member itself and not a copy of it.
  EXPECT_EQ(&text->IdentifierBase(), static_cast<travo::BaseDataType_t*>(&text->Identifier()));
}

TEST(NodeIdValue, NullLooksAtTheIdentifierOnly)
{
  struct Case {
    const char* name;
    IntrusivePtr_t<NodeId_t> id;
    bool null;
  };
  // The namespace plays no part: ns=7;i=0 is null while ns=0;i=1 is not. A GUID is null when its
  // 16 bytes are zero, so a single set byte at the end is enough to change the answer. An opaque
  // identifier holding one zero byte has a length of 1 and is not null.
  const Case kCases[] = {
      {"ns=0;i=0", Numeric(0, 0), true},
      {"ns=7;i=0", Numeric(7, 0), true},
      {"ns=0;i=1", Numeric(0, 1), false},
      {"null string", Text(3, ""), true},
      {"string", Text(0, "a"), false},
      {"zero guid", Guid(2, {}), true},
      {"guid with one byte set", Guid(0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}), false},
      {"null opaque", Opaque(1, {}), true},
      {"opaque zero byte", Opaque(0, {0}), false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.id->IsNull(), c.null);
  }
}

TEST(NodeIdHash, SumsTheIdentifierAndIgnoresTheNamespace)
{
  struct Case {
    const char* name;
    IntrusivePtr_t<NodeId_t> id;
    uint32_t hash;
  };
  // A numeric identifier is its own hash. The other kinds add up their bytes as unsigned numbers:
  // "AB" gives 65 + 66 = 131 in namespace 0 and in namespace 9, sixteen bytes of FF give 16 * 255
  // = 4080, and FF with 01 gives 256, so the sum does not wrap at a byte.
  const Case kCases[] = {
      {"ns=4;i=1234", Numeric(4, 1234), 1234},
      {"ns=0;i=max", Numeric(0, 0xFFFFFFFFu), 0xFFFFFFFFu},
      {"s=AB", Text(0, "AB"), 131},
      {"ns=9;s=AB", Text(9, "AB"), 131},
      {"s=high bytes", Text(0, "\xC3\xA9"), 0xC3 + 0xA9},
      {"null string", Text(0, ""), 0},
      {"guid all FF", Guid(0, std::vector<uint8_t>(16, 0xFF)), 4080},
      {"zero guid", Guid(0, {}), 0},
      {"opaque", Opaque(0, {0xFF, 0x01}), 256},
      {"null opaque", Opaque(0, {}), 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.id->Hash(), c.hash);
  }
}

// The sum is taken a word at a time: every length, alignment and byte value must give
// the byte-by-byte sum, past the point where the word lanes are folded too.
TEST(NodeIdHash, WordSumIsTheByteSum)
{
  std::vector<uint8_t> bytes(3000);
  // A fixed seed gives the same bytes on each run, so a failure can be repeated.
  uint32_t seed = 12345;
  for (uint8_t& byte : bytes) {
    seed = seed * 1103515245u + 12345u;
    // The byte is taken from bits 16 to 23 because the lowest bits of such a generator repeat
    // after a short cycle.
    byte = static_cast<uint8_t>(seed >> 16);
  }
  // Bytes of 255 fill the word lanes fastest, so a lane folded too late would overflow here first.
  std::vector<uint8_t> high(3000, 0xFF);
  for (const std::vector<uint8_t>* source : {&bytes, &high}) {
    // Eight neighbouring start addresses cover each alignment within an 8-byte word.
    for (int32_t offset = 0; offset < 8; ++offset) {
      // Lengths up to 40 are tried one by one to catch every leftover after whole words. Beyond
      // that the step of 37 is odd, so the leftovers keep changing while the lengths grow to about
      // 2200.
      for (int32_t length = 0; length + offset <= 2200; length += (length < 40 ? 1 : 37)) {
        uint32_t expected = 0;
        for (int32_t i = 0; i < length; ++i) expected += (*source)[offset + i];
        ASSERT_EQ(travo::SumOfBytes(source->data() + offset, length), expected)
            << "offset " << offset << " length " << length;
      }
    }
  }
  EXPECT_EQ(travo::SumOfBytes(high.data(), 0), 0u);
  // A negative length and a null pointer both count as no bytes and give 0.
  EXPECT_EQ(travo::SumOfBytes(high.data(), -1), 0u);
  EXPECT_EQ(travo::SumOfBytes(nullptr, 8), 0u);
}

// The node table hashes on insert and on lookup; a hash that needed memory would give
// 0 on one of them when memory is short and the node would be lost.
TEST(NodeIdHash, StringHashNeedsNoMemory)
{
  IntrusivePtr_t<travo::NodeIdString_t> id = Text(2, "Objects/Server/Status");
  uint32_t expected = id->Hash();
  // A hash that gave up for lack of memory would return 0, so an expected value of 0 would hide
  // the failure.
  EXPECT_NE(expected, 0u);
  // The reset comes after the string was built, so the count below covers the second Hash call and
  // not the setup.
  travo_test::ResetMemoryStats();
  {
    travo_test::RefusingMemory_t refusing;
    EXPECT_EQ(id->Hash(), expected);
  }
  EXPECT_EQ(travo_test::MemoryStats().allocations, 0u);
}

// A small stand-in for the node table: buckets by Hash modulo the table size, lookup
// by virtual equality. Colliding keys of different kinds stay apart.
TEST(NodeIdHash, ColliderOfAnotherKindIsFoundByItsOwnKey)
{
  const uint32_t kTableSize = 9973;
  std::map<uint32_t, std::vector<IntrusivePtr_t<NodeId_t>>> table;
  // The three identifiers collide on purpose: 131 is the sum of 65 and 66, the bytes of "AB". With
  // 9973 buckets they all land in bucket 131.
  IntrusivePtr_t<NodeId_t> numeric = Numeric(0, 131);
  IntrusivePtr_t<NodeId_t> text = Text(0, "AB");
  IntrusivePtr_t<NodeId_t> opaque = Opaque(0, {65, 66});
  ASSERT_EQ(numeric->Hash(), text->Hash());
  ASSERT_EQ(text->Hash(), opaque->Hash());
  for (const IntrusivePtr_t<NodeId_t>& id : {numeric, text, opaque}) table[id->Hash() % kTableSize].push_back(id);

  // Mirrors a table lookup: the hash picks the bucket, then equality picks the entry. The result
  // is the stored object, not the key, so the checks below can compare addresses.
  auto find = [&](const NodeId_t& key) -> const NodeId_t* {
    for (const IntrusivePtr_t<NodeId_t>& held : table[key.Hash() % kTableSize]) {
      if (*held == key) return held.get();
    }
    return nullptr;
  };
  // Fresh keys, equal to but not the same objects as those stored.
  EXPECT_EQ(find(*Numeric(0, 131)), numeric.get());
  EXPECT_EQ(find(*Text(0, "AB")), text.get());
  EXPECT_EQ(find(*Opaque(0, {65, 66})), opaque.get());
  // "BA" adds up to 131 as well and reaches the same bucket, where equality turns it down. The
  // next key differs in namespace alone, which the hash ignores, so there too equality has to
  // decide.
  EXPECT_EQ(find(*Text(0, "BA")), nullptr);
  EXPECT_EQ(find(*Numeric(1, 131)), nullptr);
}

TEST(NodeIdCopy, DuplicateKeepsTheKindAndReplacesTheHeldNodeId)
{
  const IntrusivePtr_t<NodeId_t> kSources[] = {Numeric(3, 9), Text(3, "Pump"), Guid(3, kGuidA), Opaque(3, {9, 8})};
  for (const IntrusivePtr_t<NodeId_t>& source : kSources) {
    SCOPED_TRACE(source->IdentifierType());
    // The held NodeId is numeric whatever the source is, so for three of the four sources
    // Duplicate must put an object of another kind in its place.
    IntrusivePtr_t<NodeId_t> held = Numeric(0, 1);
    IntrusivePtr_t<NodeId_t> observer = held;  // keeps the old NodeId to see it released by `held`
    ASSERT_TRUE(source->Duplicate(held).IsGood());
    EXPECT_NE(held.get(), source.get());
    // The observer keeps the old object alive, so the copy cannot have reused its address and the
    // comparison means something.
    EXPECT_NE(held.get(), observer.get());
    EXPECT_EQ(held->IdentifierType(), source->IdentifierType());
    EXPECT_TRUE(*held == *source);
    // A count of 1 leaves the observer as the sole owner: held released the old NodeId.
    EXPECT_EQ(observer->RefCount(), 1);
  }
}

TEST(NodeIdCopy, NoMemoryLeavesTheDestinationAsItWas)
{
  travo_test::TraceRecorder_t recorder;
  IntrusivePtr_t<NodeId_t> source = Text(1, "Valve");
  IntrusivePtr_t<NodeId_t> held = Numeric(0, 1);
  NodeId_t* before = held.get();
  {
    failing_new::FailingNew_t failing(1);
    EXPECT_EQ(source->Duplicate(held), travo::BadOutOfMemory);
  }
  EXPECT_EQ(held.get(), before);
  // The destination shares the object in held, so the same address serves as the expected value
  // after the failed CopyTo.
  IntrusivePtr_t<travo::BaseDataType_t> destination = held;
  {
    failing_new::FailingNew_t failing(1);
    EXPECT_EQ(source->CopyTo(destination), travo::BadOutOfMemory);
  }
  EXPECT_EQ(destination.get(), static_cast<travo::BaseDataType_t*>(before));
  // The string's bytes come through the memory hooks.
  {
    // Here the string's bytes are what cannot be had. The held pointer must still not change, so a
    // copy may replace it only once it is complete.
    travo_test::RefusingMemory_t refusing;
    EXPECT_EQ(source->Duplicate(held), travo::BadOutOfMemory);
  }
  EXPECT_EQ(held.get(), before);
  // Each of the three failed copies reports once, whether new or the memory hooks caused the
  // failure.
  EXPECT_EQ(recorder.CountReports(travo::BadOutOfMemory), 3u);
}

TEST(NodeIdCopy, CopyIsIndependentOfItsSource)
{
  IntrusivePtr_t<travo::NodeIdString_t> source = Text(1, "Motor");
  IntrusivePtr_t<travo::BaseDataType_t> copy;
  ASSERT_TRUE(source->CopyTo(copy).IsGood());
  // This pointer is borrowed from copy and stays valid only while copy holds the object.
  const travo::NodeIdString_t* typed = travo::RuntimeCast<const travo::NodeIdString_t*>(copy.get());
  ASSERT_NE(typed, nullptr);
  // Different addresses show that the copy has its own bytes. Changing the source below then
  // confirms it by value.
  EXPECT_NE(typed->Identifier().Payload().Data(), source->Identifier().Payload().Data());
  SetText(source->Identifier(), "Valve");
  EXPECT_EQ(TextOf(typed->Identifier()), "Motor");
}

TEST(NodeIdCopy, CopyFromAnotherKindIsRefusedAndChangesNothing)
{
  travo_test::TraceRecorder_t recorder;
  IntrusivePtr_t<travo::NodeIdNumeric_t> target = Numeric(2, 44);
  EXPECT_EQ(target->CopyFrom(static_cast<const travo::BaseDataType_t&>(*Guid(1, kGuidA))), travo::BadTypeMismatch);
  // A bare UInt32_t is refused too, although it is the type of the identifier: a copy needs a
  // whole NodeId of the same kind.
  EXPECT_EQ(target->CopyFrom(static_cast<const travo::BaseDataType_t&>(travo::UInt32_t(5))), travo::BadTypeMismatch);
  EXPECT_TRUE(*target == *Numeric(2, 44));
  // Counted here, before the string case below adds another refusal.
  EXPECT_EQ(recorder.CountReports(travo::BadTypeMismatch), 2u);

  IntrusivePtr_t<travo::NodeIdString_t> text = Text(0, "old");
  // The opaque bytes spell a usable text, but the kind decides and not the content.
  EXPECT_EQ(text->CopyFrom(static_cast<const travo::BaseDataType_t&>(*Opaque(0, {'n', 'e', 'w'}))),
            travo::BadTypeMismatch);
  EXPECT_EQ(TextOf(text->Identifier()), "old");
}

TEST(NodeIdCopy, SameKindCopiesNamespaceAndIdentifier)
{
  IntrusivePtr_t<travo::NodeIdOpaque_t> target = Opaque(1, {1});
  // Identifier and namespace are both replaced, and the identifier grows from one byte to three.
  ASSERT_TRUE(target->CopyFrom(static_cast<const travo::BaseDataType_t&>(*Opaque(6, {7, 7, 7}))).IsGood());
  EXPECT_TRUE(*target == *Opaque(6, {7, 7, 7}));
  // CopyFromKind is called with a source already known to be opaque. This time the identifier
  // shrinks from three bytes to one, and no old bytes may remain.
  ASSERT_TRUE(target->CopyFromKind(*Opaque(2, {3}), nullptr).IsGood());
  EXPECT_TRUE(*target == *Opaque(2, {3}));
  // Copying from itself keeps the value.
  ASSERT_TRUE(target->CopyFrom(*target).IsGood());
  EXPECT_TRUE(*target == *Opaque(2, {3}));
}

TEST(NodeIdNumeric, ConstructorsAndInitialise)
{
  travo::NodeIdNumeric_t byDefault;
  EXPECT_EQ(byDefault.NamespaceIndex().Value(), 0);
  EXPECT_EQ(byDefault.Identifier().Value(), 0u);
  // The namespace comes first and the identifier second.
  travo::NodeIdNumeric_t made(7, 2253);
  EXPECT_EQ(made.NamespaceIndex().Value(), 7);
  EXPECT_EQ(made.Identifier().Value(), 2253u);
  // Initialise also resets the namespace: it goes from 7 to 0 here, so the call gives a NodeId in
  // namespace 0 whatever was there before.
  made.Initialise(85);
  EXPECT_EQ(made.NamespaceIndex().Value(), 0);
  EXPECT_EQ(made.Identifier().Value(), 85u);
}

TEST(NodeIdNumeric, NumericDataTypes)
{
  struct Case {
    const char* name;
    // Declared as the base type so that a row can hold a value that is no NodeId at all.
    IntrusivePtr_t<travo::BaseDataType_t> dataType;
    bool numeric;
  };
  // The accepted ids are 2 to 11 and 27; their neighbours 1, 12, 26 and 28 are not. The namespace
  // must be 0 and the NodeId numeric, so id 6 in namespace 1 and the string "6" are both turned
  // down.
  const Case kCases[] = {
      {"Integer", Numeric(0, 27), true},   {"SByte", Numeric(0, 2), true},    {"Byte", Numeric(0, 3), true},
      {"Int16", Numeric(0, 4), true},      {"UInt16", Numeric(0, 5), true},   {"Int32", Numeric(0, 6), true},
      {"UInt32", Numeric(0, 7), true},     {"Int64", Numeric(0, 8), true},    {"UInt64", Numeric(0, 9), true},
      {"Float", Numeric(0, 10), true},     {"Double", Numeric(0, 11), true},  {"Boolean", Numeric(0, 1), false},
      {"Number", Numeric(0, 26), false},   {"UInteger", Numeric(0, 28), false}, {"String", Numeric(0, 12), false},
      {"Int32 in ns 1", Numeric(1, 6), false}, {"string NodeId", Text(0, "6"), false},
      {"not a NodeId", IntrusivePtr_t<travo::BaseDataType_t>(new travo::SafeRefCount_t<travo::UInt32_t>()), false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(travo::IsNumericDataType(c.dataType.get()), c.numeric);
  }
  // A null pointer is a valid argument and simply counts as not numeric.
  EXPECT_FALSE(travo::IsNumericDataType(nullptr));
}

}  // namespace
