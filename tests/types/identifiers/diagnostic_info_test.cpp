#include <pthread.h>

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/status.h"
#include "tests/support/recording_codec.h"
#include "tests/support/test_memory.h"
#include "tests/support/trace_recorder.h"
#include "tests/support/vector_buffer.h"
#include "tests/support/failing_new.h"
#include "tests/types/identifiers/identifier_fixtures.h"
#include "types/data_value.h"
#include "types/diagnostic_info.h"
#include "types/numbers.h"
#include "types/status_code.h"
#include "types/string.h"

namespace {

using travo::BaseDataType_t;
using travo::DiagnosticInfo_t;
using travo::IntrusivePtr_t;
using travo::Status_t;
using namespace identifier_fixtures;

// One level's fields; -1 (or "~" for the text) leaves a field absent.
struct Level_t {
  int32_t symbolicId = -1;
  int32_t namespaceUri = -1;
  int32_t localizedText = -1;
  int32_t locale = -1;
  std::string additionalInfo = "~";
  int64_t innerStatus = -1;
};

IntrusivePtr_t<travo::Int32_t> Int32(int32_t v)
{
  IntrusivePtr_t<travo::Int32_t> value = Make<travo::Int32_t>();
  *value = v;
  return value;
}

void Fill(DiagnosticInfo_t& info, const Level_t& level)
{
  if (level.symbolicId >= 0) info.SymbolicId() = Int32(level.symbolicId);
  if (level.namespaceUri >= 0) info.NamespaceUri() = Int32(level.namespaceUri);
  if (level.localizedText >= 0) info.LocalizedText() = Int32(level.localizedText);
  if (level.locale >= 0) info.Locale() = Int32(level.locale);
  if (level.additionalInfo != "~") info.AdditionalInfo() = MakeString(level.additionalInfo);
  if (level.innerStatus >= 0) {
    info.InnerStatusCode() = Make<travo::StatusCode_t>();
    *info.InnerStatusCode() = uint32_t(level.innerStatus);
  }
}

// A chain whose head is levels[0].
IntrusivePtr_t<DiagnosticInfo_t> Chain(const std::vector<Level_t>& levels)
{
  IntrusivePtr_t<DiagnosticInfo_t> head;
  for (size_t i = levels.size(); i-- > 0;) {
    IntrusivePtr_t<DiagnosticInfo_t> level = Make<DiagnosticInfo_t>();
    Fill(*level, levels[i]);
    level->InnerDiagnosticInfo() = head;
    head = level;
  }
  return head;
}

Level_t Full(int32_t base)
{
  Level_t level;
  level.symbolicId = base;
  level.namespaceUri = base + 1;
  level.localizedText = base + 2;
  level.locale = base + 3;
  level.additionalInfo = "info " + std::to_string(base);
  level.innerStatus = 0x80000000u + uint32_t(base);
  return level;
}

// A chain of `length` levels built without recursion, each with a symbolic id.
IntrusivePtr_t<DiagnosticInfo_t> LongChain(uint32_t length, int32_t lastSymbolicId)
{
  IntrusivePtr_t<DiagnosticInfo_t> head;
  for (uint32_t i = 0; i < length; ++i) {
    IntrusivePtr_t<DiagnosticInfo_t> level = Make<DiagnosticInfo_t>();
    level->SymbolicId() = Int32(i == 0 ? lastSymbolicId : 1);
    level->InnerDiagnosticInfo() = head;
    head = level;
  }
  return head;
}

TEST(DiagnosticInfo, NewDiagnosticInfoHasNoFields)
{
  DiagnosticInfo_t info;
  const DiagnosticInfo_t& c = info;
  EXPECT_FALSE(c.SymbolicId().is_set());
  EXPECT_FALSE(c.NamespaceUri().is_set());
  EXPECT_FALSE(c.LocalizedText().is_set());
  EXPECT_FALSE(c.Locale().is_set());
  EXPECT_FALSE(c.AdditionalInfo().is_set());
  EXPECT_FALSE(c.InnerStatusCode().is_set());
  EXPECT_FALSE(c.InnerDiagnosticInfo().is_set());
  uint16_t ns = 1;
  EXPECT_EQ(info.TypeId(ns), 25u);
  EXPECT_EQ(ns, 0);
  EXPECT_FALSE(info.IsArray());
  EXPECT_FALSE(info.IsNumber());
}

TEST(DiagnosticInfo, ComparisonCoversEveryLevel)
{
  Level_t symbolic;
  symbolic.symbolicId = 1;
  Level_t otherSymbolic;
  otherSymbolic.symbolicId = 2;
  Level_t text;
  text.additionalInfo = "x";
  Level_t none;
  struct Case {
    const char* name;
    IntrusivePtr_t<DiagnosticInfo_t> left;
    IntrusivePtr_t<DiagnosticInfo_t> right;
    bool equal;
    bool leftGreater;
  };
  const Case kCases[] = {
      {"two new ones", Chain({none}), Chain({none}), true, true},
      {"same full level", Chain({Full(1)}), Chain({Full(1)}), true, false},
      {"same chains", Chain({Full(1), Full(5), symbolic}), Chain({Full(1), Full(5), symbolic}), true, false},
      {"inner symbolic ids differ", Chain({Full(1), symbolic}), Chain({Full(1), otherSymbolic}), false, false},
      {"inner vs none", Chain({Full(1), symbolic}), Chain({Full(1)}), false, false},
      {"none vs inner", Chain({Full(1)}), Chain({Full(1), symbolic}), false, false},
      {"longer chain", Chain({none, none, none}), Chain({none, none}), false, false},
      {"text vs none", Chain({text}), Chain({none}), false, false},
      {"every level greater", Chain({Full(5), otherSymbolic}), Chain({Full(1), symbolic}), false, true},
      {"inner level not greater", Chain({Full(5), symbolic}), Chain({Full(1), otherSymbolic}), false, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(*c.left == *c.right, c.equal);
    EXPECT_EQ(*c.right == *c.left, c.equal);
    EXPECT_EQ(*c.left > *c.right, c.leftGreater);
  }
  EXPECT_FALSE(*Chain({none}) == travo::DataValue_t());
}

TEST(DiagnosticInfo, ChainsThatShareTheirTailCompareByContent)
{
  IntrusivePtr_t<DiagnosticInfo_t> tail = Chain({Full(7), Full(8)});
  IntrusivePtr_t<DiagnosticInfo_t> a = Chain({Full(1)});
  IntrusivePtr_t<DiagnosticInfo_t> b = Chain({Full(1)});
  a->InnerDiagnosticInfo() = tail;
  b->InnerDiagnosticInfo() = tail;
  EXPECT_TRUE(*a == *b);
  EXPECT_TRUE(*a == *a);
  b->InnerDiagnosticInfo() = Chain({Full(7), Full(8)});
  EXPECT_TRUE(*a == *b);
  b->InnerDiagnosticInfo()->InnerDiagnosticInfo()->SymbolicId() = Int32(99);
  EXPECT_FALSE(*a == *b);
}

TEST(DiagnosticInfoCopy, CopyIsDeepAlongTheWholeChain)
{
  IntrusivePtr_t<DiagnosticInfo_t> source = Chain({Full(1), Full(10), Full(20)});
  IntrusivePtr_t<BaseDataType_t> copy;
  ASSERT_TRUE(source->CopyTo(copy).IsGood());
  ASSERT_TRUE(*copy == *source);
  DiagnosticInfo_t* typed = travo::RuntimeCast<DiagnosticInfo_t*>(copy.get());
  ASSERT_NE(typed, nullptr);
  // No level and no field object is shared with the source.
  const DiagnosticInfo_t* s = source.get();
  const DiagnosticInfo_t* t = typed;
  while (s != nullptr && t != nullptr) {
    EXPECT_NE(s, t);
    EXPECT_NE(s->SymbolicId().get(), t->SymbolicId().get());
    EXPECT_NE(s->AdditionalInfo().get(), t->AdditionalInfo().get());
    EXPECT_NE(s->InnerStatusCode().get(), t->InnerStatusCode().get());
    s = s->InnerDiagnosticInfo().get();
    t = t->InnerDiagnosticInfo().get();
  }
  EXPECT_EQ(s, nullptr);
  EXPECT_EQ(t, nullptr);

  // Changing the copy's inner level leaves the source as it was.
  *typed->InnerDiagnosticInfo()->SymbolicId() = 500;
  typed->InnerDiagnosticInfo()->InnerDiagnosticInfo().reset();
  EXPECT_TRUE(*source == *Chain({Full(1), Full(10), Full(20)}));
}

TEST(DiagnosticInfoCopy, AbsentSourceFieldsBecomeAbsent)
{
  Level_t onlyLocale;
  onlyLocale.locale = 4;
  IntrusivePtr_t<DiagnosticInfo_t> target = Chain({Full(1), Full(2)});
  ASSERT_TRUE(target->CopyFrom(*Chain({onlyLocale})).IsGood());
  EXPECT_TRUE(*target == *Chain({onlyLocale}));
  EXPECT_FALSE(target->AdditionalInfo().is_set());
  EXPECT_FALSE(target->InnerDiagnosticInfo().is_set());
}

TEST(DiagnosticInfoCopy, SourceMayBeItselfOrPartOfItsOwnChain)
{
  IntrusivePtr_t<DiagnosticInfo_t> value = Chain({Full(1), Full(2), Full(3)});
  ASSERT_TRUE(value->CopyFrom(*value).IsGood());
  EXPECT_TRUE(*value == *Chain({Full(1), Full(2), Full(3)}));

  // Copying from its own inner level: the source is released by the copy it feeds.
  IntrusivePtr_t<DiagnosticInfo_t> inner = value->InnerDiagnosticInfo();
  DiagnosticInfo_t& innerRef = *inner;
  inner.reset();
  ASSERT_TRUE(value->CopyFrom(innerRef).IsGood());
  EXPECT_TRUE(*value == *Chain({Full(2), Full(3)}));

  // Two values sharing one inner chain.
  IntrusivePtr_t<DiagnosticInfo_t> shared = Chain({Full(8), Full(9)});
  IntrusivePtr_t<DiagnosticInfo_t> a = Chain({Full(1)});
  a->InnerDiagnosticInfo() = shared;
  IntrusivePtr_t<DiagnosticInfo_t> b = Chain({Full(2)});
  b->InnerDiagnosticInfo() = shared;
  ASSERT_TRUE(b->CopyFrom(*a).IsGood());
  EXPECT_TRUE(*b == *a);
  EXPECT_NE(b->InnerDiagnosticInfo().get(), shared.get());
  EXPECT_TRUE(*shared == *Chain({Full(8), Full(9)}));
}

TEST(DiagnosticInfoCopy, FailureAnywhereInTheChainLeavesTheTargetUnchanged)
{
  IntrusivePtr_t<DiagnosticInfo_t> source = Chain({Full(1), Full(2), Full(3)});
  IntrusivePtr_t<DiagnosticInfo_t> target = Chain({Full(7)});
  uint32_t failures = 0;
  for (uint32_t n = 1;; ++n) {
    SCOPED_TRACE(n);
    failing_new::FailingNew_t failing(n);
    Status_t status = target->CopyFrom(*source);
    if (!failing.Failed()) {
      ASSERT_TRUE(status.IsGood());
      break;
    }
    ++failures;
    EXPECT_EQ(status, travo::BadOutOfMemory);
    EXPECT_TRUE(*target == *Chain({Full(7)}));
  }
  EXPECT_EQ(failures, 3u * 6u + 2u);  // six fields per level and two inner levels
  EXPECT_TRUE(*target == *source);

  // A text that cannot get its bytes fails the copy the same way.
  travo_test::RefusingMemory_t refusing;
  IntrusivePtr_t<DiagnosticInfo_t> other = Make<DiagnosticInfo_t>();
  EXPECT_EQ(other->CopyFrom(*source), travo::BadOutOfMemory);
  EXPECT_FALSE(other->SymbolicId().is_set());
}

TEST(DiagnosticInfoCopy, OtherClassesAreRefused)
{
  travo_test::TraceRecorder_t recorder;
  IntrusivePtr_t<DiagnosticInfo_t> target = Chain({Full(1)});
  travo::DataValue_t dataValue;
  EXPECT_EQ(target->CopyFrom(static_cast<const BaseDataType_t&>(dataValue)), travo::BadTypeMismatch);
  EXPECT_TRUE(*target == *Chain({Full(1)}));
  EXPECT_EQ(recorder.CountReports(travo::BadTypeMismatch), 1u);
}

// Runs work on a thread with a small stack, so that anything that needs stack in
// proportion to a chain's length overflows it instead of passing by luck.
void RunOnSmallStack(void (*work)(void*), void* context)
{
  struct Call_t {
    void (*work)(void*);
    void* context;
  } call{work, context};
  pthread_attr_t attributes;
  ASSERT_EQ(pthread_attr_init(&attributes), 0);
  ASSERT_EQ(pthread_attr_setstacksize(&attributes, 256 * 1024), 0);
  pthread_t thread;
  auto entry = [](void* argument) -> void* {
    Call_t* c = static_cast<Call_t*>(argument);
    c->work(c->context);
    return nullptr;
  };
  ASSERT_EQ(pthread_create(&thread, &attributes, entry, &call), 0);
  ASSERT_EQ(pthread_join(thread, nullptr), 0);
  pthread_attr_destroy(&attributes);
}

// Chains far longer than any decoder would accept can still be built in code; none of
// the operations may need stack in proportion to the length.
TEST(DiagnosticInfoChain, LongChainsAreComparedCopiedAndReleasedWithoutRecursion)
{
  struct Results_t {
    bool copied = false;
    bool equalToCopy = false;
    bool greaterThanCopy = true;
    bool equalToDifferent = true;
    bool equalSeparateChains = false;
  } results;
  RunOnSmallStack(
      [](void* context) {
        Results_t& r = *static_cast<Results_t*>(context);
        const uint32_t kLength = 50000;
        IntrusivePtr_t<DiagnosticInfo_t> source = LongChain(kLength, 5);
        IntrusivePtr_t<BaseDataType_t> copy;
        r.copied = source->CopyTo(copy).IsGood();
        if (!r.copied) return;
        r.equalToCopy = *copy == *source;
        r.greaterThanCopy = *copy > *source;
        r.equalToDifferent = *LongChain(kLength, 6) == *source;
        r.equalSeparateChains = *LongChain(kLength, 1) == *LongChain(kLength, 1);
        copy.reset();
        source.reset();
      },
      &results);
  EXPECT_TRUE(results.copied);
  EXPECT_TRUE(results.equalToCopy);
  EXPECT_FALSE(results.greaterThanCopy);
  EXPECT_FALSE(results.equalToDifferent);
  EXPECT_TRUE(results.equalSeparateChains);
}

// A level that someone else still holds outlives the chain it was part of.
TEST(DiagnosticInfoChain, ReleasingAChainKeepsLevelsHeldElsewhere)
{
  IntrusivePtr_t<DiagnosticInfo_t> chain = Chain({Full(1), Full(2), Full(3), Full(4)});
  IntrusivePtr_t<DiagnosticInfo_t> third = chain->InnerDiagnosticInfo()->InnerDiagnosticInfo();
  chain.reset();
  ASSERT_EQ(third->RefCount(), 1);
  EXPECT_TRUE(*third == *Chain({Full(3), Full(4)}));
}

TEST(DiagnosticInfoCoding, HandsItselfToTheCodec)
{
  travo_test::RecordingCodec_t codec;
  travo_test::VectorBuffer_t buffer;
  DiagnosticInfo_t info;
  EXPECT_EQ(info.Encode(codec, buffer), travo::BadNotImplemented);
  EXPECT_EQ(DiagnosticInfo_t::Decode(buffer, codec, info), travo::BadNotImplemented);
  EXPECT_EQ(codec.calls, (std::vector<std::string>{"Encode(DiagnosticInfo)", "Decode(DiagnosticInfo)"}));
}

}  // namespace
