// A text served in the reader's locale, and written under the writer's.
#include <gtest/gtest.h>

#include <string>

#include "helpers/localisation_reader_writer.h"
#include "platform/clock.h"
#include "tests/helpers/builders/builders_fixture.h"
#include "tests/support/trace_recorder.h"
#include "types/numbers.h"
#include "types/timestamps_to_return.h"

namespace builders_test {
namespace {

// Fixture with a variable whose value is served by `texts`, holding "Hello" under en and "Hallo"
// under de. Most tests go through the variable, as a client would, and compare the result as a
// "locale|text" string. The text given to Initialize comes first and doubles as the fallback for
// readers whose locales are not held.
class LocalisationTest_t : public BuildersTest_t {
protected:
  void SetUp() override
  {
    BuildersTest_t::SetUp();
    variable = Variable(StringId("Greeting"), 63, 21);
    texts = Make<LocalisationValueAttributeReaderWriter_t>();
    // Initialize has to precede AddText, which ends the process on an object that has no first
    // text.
    ASSERT_TRUE(texts->Initialize(Localized("en", "Hello")).IsGood());
    ASSERT_TRUE(texts->AddText(Localized("de", "Hallo")).IsGood());
    ASSERT_TRUE(variable->ValueAttributeReaderWriter(texts).IsGood());
  }

  // What a client with these locales reads: "locale|text", or the bad code.
  std::string ReadFor(std::initializer_list<const char*> localeIds)
  {
    IntrusivePtr_t<DataValue_t> read;
    Status_t status = ClientRead(*variable, read, false, localeIds);
    if (status.IsBad()) return "bad " + std::to_string(status.Value());
    const LocalizedText_t* text = RuntimeCast<const LocalizedText_t*>(read->Value().get());
    // The locale is part of the string, so a test sees which text was chosen as well as what it
    // says.
    return text == nullptr ? "not a text" : TextOf(*text);
  }

  IntrusivePtr_t<IVariableNode_t> variable;
  IntrusivePtr_t<LocalisationValueAttributeReaderWriter_t> texts;
};

// The order of the reader's list decides, not the order in which the texts were added: {fr, de,
// en} gives de because fr is not held, though en was added before de. A list without a match, or
// an empty one, gets the en text from Initialize.
TEST_F(LocalisationTest_t, ReaderGetsTheFirstLocaleItPrefersThatIsHeld)
{
  struct Case_t {
    std::initializer_list<const char*> localeIds;
    const char* expected;
  };
  const Case_t kCases[] = {
      {{"de"}, "de|Hallo"},
      {{"fr", "en"}, "en|Hello"},
      {{"fr", "de", "en"}, "de|Hallo"},
      {{"fr"}, "en|Hello"},
      {{}, "en|Hello"},
      {{"en-US"}, "en|Hello"},
  };
  for (const Case_t& c : kCases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(ReadFor(c.localeIds), c.expected);
  }
}

TEST_F(LocalisationTest_t, WritesReplaceTheirLocaleOrAddOne)
{
  // A text for a locale already held takes the place of the old one; the fr text below finds no
  // such entry and is added beside the others.
  ASSERT_TRUE(ClientWrite(*variable, DataValueOf(*Localized("de", "Guten Tag"))).IsGood());
  EXPECT_EQ(ReadFor({"de"}), "de|Guten Tag");
  ASSERT_TRUE(ClientWrite(*variable, DataValueOf(*Localized("fr", "Bonjour"))).IsGood());
  EXPECT_EQ(ReadFor({"fr"}), "fr|Bonjour");
  EXPECT_EQ(ReadFor({"en"}), "en|Hello");
  // Each reader gets its own copy.
  IntrusivePtr_t<DataValue_t> read;
  ASSERT_TRUE(ClientRead(*variable, read, false, {"fr"}).IsGood());
  // Changes the text inside the value just read. The next read must still give "Bonjour".
  ASSERT_TRUE(RuntimeCast<LocalizedText_t*>(read->Value().get())->Text().CopyFrom("changed").IsGood());
  EXPECT_EQ(ReadFor({"fr"}), "fr|Bonjour");
}

TEST_F(LocalisationTest_t, WritesThatAreNoTextChangeNothing)
{
  EXPECT_EQ(ClientWrite(*variable, NumberValue<Int32_t>(5)).Value(), BadTypeMismatch);
  // A data value without a value is accepted as good and ignored, unlike the number above, which
  // is refused. The reads that follow show that neither touched the texts.
  EXPECT_TRUE(ClientWrite(*variable, Make<DataValue_t>()).IsGood());
  EXPECT_EQ(ReadFor({"de"}), "de|Hallo");
  EXPECT_EQ(ReadFor({}), "en|Hello");
  // A text is one value: a range selects nothing of it.
  EXPECT_EQ(ClientWrite(*variable, DataValueOf(*Localized("de", "x")), {IndexRange_t(0, 1)}).Value(),
            BadIndexRangeInvalid);
  IntrusivePtr_t<DataValue_t> read;
  // Reads and writes answer a range with different codes: BadIndexRangeNoData here,
  // BadIndexRangeInvalid for the write.
  EXPECT_EQ(ClientRead(*variable, read, false, {"de"}, {IndexRange_t(0, 1)}).Value(), BadIndexRangeNoData);
  EXPECT_EQ(ReadFor({"de"}), "de|Hallo");
}

// Each new locale takes a place, and clients can make up as many as they like, so the number of
// texts held is bounded by kMaxTexts.
TEST_F(LocalisationTest_t, ClientsCannotGrowTheTextsWithoutEnd)
{
  uint32_t added = 0;
  Status_t status;
  // Runs past the limit by a few, so the loop ends even if no write is refused.
  for (uint32_t i = 0; i < LocalisationValueAttributeReaderWriter_t::kMaxTexts + 5; ++i) {
    std::string locale = "x" + std::to_string(i);
    status = ClientWrite(*variable, DataValueOf(*Localized(locale.c_str(), "t")));
    if (status.IsBad()) break;
    ++added;
  }
  EXPECT_EQ(status.Value(), BadResourceUnavailable);
  // The 2 stands for the en and de texts from SetUp, which count towards the limit.
  EXPECT_EQ(added + 2, LocalisationValueAttributeReaderWriter_t::kMaxTexts);
  // A locale that is held can still be rewritten.
  ASSERT_TRUE(ClientWrite(*variable, DataValueOf(*Localized("de", "Servus"))).IsGood());
  EXPECT_EQ(ReadFor({"de"}), "de|Servus");
}

TEST_F(LocalisationTest_t, SourceTimestampOnlyWhenAsked)
{
  // Taken before the read to bracket the timestamp: it must fall between this moment and the one
  // after the read, so it is the time of reading, not of the last write.
  int64_t before = PlatformGetSystemTime();
  IntrusivePtr_t<DataValue_t> read;
  ASSERT_TRUE(ClientRead(*variable, read, true, {"de"}).IsGood());
  ASSERT_TRUE(read->SourceTimestamp().is_set());
  EXPECT_GE(read->SourceTimestamp()->Value(), before);
  EXPECT_LE(read->SourceTimestamp()->Value(), PlatformGetSystemTime());
  ASSERT_TRUE(ClientRead(*variable, read, false, {"de"}).IsGood());
  EXPECT_FALSE(read->SourceTimestamp().is_set());
}

// A reader that asks for the value later gets it at once through its completion, in its
// own locale; only a write must come the synchronous way.
TEST_F(LocalisationTest_t, AnAsynchronousReadIsServedAtOnceAndAWriteIsRefused)
{
  IntrusivePtr_t<Completion_t> completion = Make<Completion_t>();
  TimestampsToReturn_t source(TimestampsToReturn_t::Source);
  // fr is not held, so the second choice, de, is served.
  ASSERT_TRUE(variable->BeginReadValue(0, source, Locales({"fr", "de"}), Ranges({}), 0, 0, completion).IsGood());
  ASSERT_EQ(completion->reads, 1);
  ASSERT_TRUE(completion->read.is_set());
  const LocalizedText_t* text = RuntimeCast<const LocalizedText_t*>(completion->read->Value().get());
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(TextOf(*text), "de|Hallo");
  EXPECT_TRUE(completion->read->SourceTimestamp().is_set());

  travo_test::TraceRecorder_t recorder;
  EXPECT_EQ(variable->BeginReadValue(0, source, Locales({}), Ranges({IndexRange_t(0, 1)}), 0, 0, completion).Value(),
            BadIndexRangeNoData);
  // Called on `texts` itself, not through the variable, so that the null callback reaches it
  // directly.
  EXPECT_EQ(texts->ReadValueAttributeBegin(variable, 0, false, Locales({}), Ranges({}), 0, 0,
                                           IntrusivePtr_t<ICallbackNodeValueAttributeAccessCompleted_t>())
                .Value(),
            BadInvalidArgument);
  EXPECT_EQ(variable->BeginWriteValue(Ranges({}), DataValueOf(*Localized("de", "x")), 0, 0, completion).Value(),
            BadNotWritable);
  // Still the one read from the start: the refused calls since then did not run the completion.
  EXPECT_EQ(completion->reads, 1);
  EXPECT_EQ(completion->writes, 0);
  EXPECT_EQ(recorder.CountReports(BadNotWritable), 1u);
  EXPECT_EQ(ReadFor({"de"}), "de|Hallo");
  EXPECT_TRUE(variable->CanReadValueSynchronously());
  EXPECT_TRUE(variable->CanWriteValueSynchronously());
}

TEST_F(LocalisationTest_t, NothingBeforeInitialize)
{
  IntrusivePtr_t<LocalisationValueAttributeReaderWriter_t> fresh = Make<LocalisationValueAttributeReaderWriter_t>();
  ArrayUA_t<String_t> noLocales;
  IntrusivePtr_t<DataValue_t> read;
  // With no text there is no fallback either, so even a reader without locales gets a bad status
  // and `read` stays unset.
  EXPECT_EQ(fresh->ReadValue(false, noLocales, read).Value(), BadInvalidArgument);
  EXPECT_EQ(fresh->WriteValue(DataValueOf(*Localized("de", "x"))).Value(), BadInvalidArgument);
  EXPECT_FALSE(read.is_set());
  // Made only now, so the two calls above are not counted. The three null arguments below all
  // return BadInvalidArgument, but just two of them leave a report.
  travo_test::TraceRecorder_t recorder;
  EXPECT_EQ(fresh->Initialize(IntrusivePtr_t<LocalizedText_t>()).Value(), BadInvalidArgument);
  EXPECT_EQ(texts->AddText(IntrusivePtr_t<LocalizedText_t>()).Value(), BadInvalidArgument);
  EXPECT_EQ(texts->WriteValue(IntrusivePtr_t<const DataValue_t>()).Value(), BadInvalidArgument);
  EXPECT_EQ(recorder.CountReports(BadInvalidArgument), 2u);
}

// The text passed is a proper one, so the missing Initialize is what ends the process.
// EXPECT_DEATH runs the call in a child process, and its empty pattern accepts any output.
TEST_F(LocalisationTest_t, AddTextBeforeInitializeIsAProgrammingError)
{
  IntrusivePtr_t<LocalisationValueAttributeReaderWriter_t> fresh = Make<LocalisationValueAttributeReaderWriter_t>();
  EXPECT_DEATH(fresh->AddText(Localized("en", "x")), "");
}

}  // namespace
}  // namespace builders_test
