/*
 * Drives a StoredValueReaderWriter_t, mostly through a VariableNode_t it is installed in, to pin
 * down how fixed localizable texts are served as a node's value. Each test gives the reader/writer
 * one scalar text or one array of texts with Initialize, installs it with VariableWith, then reads
 * through the node and inspects the DataValue_t that comes back. The texts come first, because a
 * reader/writer without them answers BadNoDataAvailable. The cases also cover what is refused: a
 * second Initialize of the other shape, missing arguments and every write.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "addressspace/stored_value_reader_writer.h"
#include "addressspace/variable_node.h"
#include "runtime/array_ref.h"
#include "tests/addressspace/fixtures.h"
#include "tests/support/trace_recorder.h"
#include "types/date_time.h"
#include "types/status_code.h"
#include "types/timestamps_to_return.h"

namespace {

using namespace as_test;

// Wraps the reader/writer in a fresh node, so the tests go through the node's own checks and
// argument handling. EXPECT is used rather than ASSERT because a fatal assertion can only stand in
// a function that returns void.
IntrusivePtr_t<VariableNode_t> VariableWith(const IntrusivePtr_t<StoredValueReaderWriter_t>& readerWriter)
{
  IntrusivePtr_t<VariableNode_t> node = Make<VariableNode_t>();
  EXPECT_TRUE(node->Initialise(Id(30)).IsGood());
  EXPECT_TRUE(node->ValueAttributeReaderWriter(readerWriter).IsGood());
  return node;
}

// Synchronous read with the arguments most tests don't care about filled in. The default
// timestampsToReturn of 1 asks for no source timestamp, and the default range is a null pointer.
// Diagnostics are dropped, so callers judge a read by its status and result alone.
Status_t Read(IVariableNode_t& node, const std::vector<std::string>& locales, IntrusivePtr_t<DataValue_t>& result,
              int32_t timestampsToReturn = 1, const IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>& range =
                                                  IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>())
{
  IntrusivePtr_t<DiagnosticInfo_t> diagnostics;
  return node.ReadValue(0, TimestampsToReturn_t(timestampsToReturn), Locales(locales), range, 0, 0, result,
                        diagnostics);
}

// A value of another type gives a marker string instead of a null dereference, so a wrong type
// shows up as an ordinary mismatch in the caller's comparison.
std::string TextIn(const DataValue_t& value)
{
  const LocalizedText_t* text = RuntimeCast<const LocalizedText_t*>(value.Value().get());
  return text == nullptr ? std::string("<not a text>") : TextOf(text->Text());
}

TEST(StoredValueReaderWriter, WithoutTextsEveryReadIsNoDataAvailable)
{
  IntrusivePtr_t<StoredValueReaderWriter_t> readerWriter = Make<StoredValueReaderWriter_t>();
  IntrusivePtr_t<VariableNode_t> node = VariableWith(readerWriter);
  travo_test::TraceRecorder_t recorder;
  IntrusivePtr_t<DataValue_t> result;
  EXPECT_EQ(BadNoDataAvailable, Read(*node, {}, result).Value());
  // A failed read must leave the result pointer unset, not pointing at an empty value.
  EXPECT_FALSE(result.is_set());
  IntrusivePtr_t<Completion_t> completion = Make<Completion_t>();
  EXPECT_EQ(BadNoDataAvailable, node->BeginReadValue(0, TimestampsToReturn_t(1), Locales({}),
                                                     IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>(), 0, 0, completion)
                                    .Value());
  // When the begin call itself fails, the returned status is the only answer; the completion is
  // not called as well.
  EXPECT_EQ(0, completion->reads);
}

TEST(StoredValueReaderWriter, ScalarTextIsReadInThePreferredLocale)
{
  IntrusivePtr_t<StoredValueReaderWriter_t> readerWriter = Make<StoredValueReaderWriter_t>();
  ASSERT_TRUE(readerWriter->Initialize(Texts({{"en", "Running"}, {"de", "Laufend"}})).IsGood());
  IntrusivePtr_t<VariableNode_t> node = VariableWith(readerWriter);
  EXPECT_TRUE(node->CanReadValueSynchronously());
  struct Case {
    std::vector<std::string> locales;
    const char* expected;
  };
  // The first requested locale that has a text wins: with de before en the answer is "Laufend",
  // with en before de it is "Running". An empty list, or one naming only fr, which has no text,
  // falls back to "Running", the text listed first, and the read still succeeds.
  const Case kCases[] = {{{"de", "en"}, "Laufend"}, {{"en", "de"}, "Running"}, {{}, "Running"}, {{"fr"}, "Running"}};
  for (const Case& c : kCases) {
    IntrusivePtr_t<DataValue_t> result;
    ASSERT_TRUE(Read(*node, c.locales, result).IsGood());
    ASSERT_TRUE(result.is_set());
    EXPECT_EQ(c.expected, TextIn(*result));
  }
}

TEST(StoredValueReaderWriter, ArrayOfTextsIsReadElementByElement)
{
  IntrusivePtr_t<StoredValueReaderWriter_t> readerWriter = Make<StoredValueReaderWriter_t>();
  Array_t<IntrusivePtr_t<const ILocalizableText_t>> texts;
  ASSERT_TRUE(texts.Initialise(3).IsGood());
  texts[0] = Texts({{"en", "Off"}, {"de", "Aus"}});
  // This element has no German text on purpose of the lookup below: a read for de must fall back
  // for this element alone and still give "Aus" and "Fehler" for its neighbours.
  texts[1] = Texts({{"en", "On"}});
  texts[2] = Texts({{"en", "Fault"}, {"de", "Fehler"}});
  ASSERT_TRUE(readerWriter->Initialize(texts).IsGood());
  IntrusivePtr_t<VariableNode_t> node = VariableWith(readerWriter);
  IntrusivePtr_t<DataValue_t> result;
  ASSERT_TRUE(Read(*node, {"de"}, result).IsGood());
  // The stored localizable texts come out as an array of plain LocalizedText_t, one resolved text
  // for each element and in the same order.
  const ArrayUA_t<LocalizedText_t>* array = RuntimeCast<const ArrayUA_t<LocalizedText_t>*>(result->Value().get());
  ASSERT_NE(nullptr, array);
  ASSERT_EQ(3u, array->Count());
  EXPECT_EQ("Aus", TextOf((*array)[0]->Text()));
  EXPECT_EQ("On", TextOf((*array)[1]->Text()));
  EXPECT_EQ("Fehler", TextOf((*array)[2]->Text()));
}

// A reader/writer holds either a scalar or an array. Whichever is set first stays, and the attempt
// to set the other is refused without disturbing it; both orders are tried.
TEST(StoredValueReaderWriter, ScalarAndArrayExcludeEachOther)
{
  travo_test::TraceRecorder_t recorder;
  Array_t<IntrusivePtr_t<const ILocalizableText_t>> texts;
  ASSERT_TRUE(texts.Initialise(1).IsGood());
  texts[0] = Texts({{"en", "One"}});

  IntrusivePtr_t<StoredValueReaderWriter_t> scalarFirst = Make<StoredValueReaderWriter_t>();
  ASSERT_TRUE(scalarFirst->Initialize(Texts({{"en", "Scalar"}})).IsGood());
  EXPECT_EQ(BadNotSupported, scalarFirst->Initialize(texts).Value());
  IntrusivePtr_t<DataValue_t> result;
  // Reading after the refusal shows that the failed Initialize did not clear or replace the
  // scalar.
  ASSERT_TRUE(Read(*VariableWith(scalarFirst), {}, result).IsGood());
  EXPECT_EQ("Scalar", TextIn(*result));

  IntrusivePtr_t<StoredValueReaderWriter_t> arrayFirst = Make<StoredValueReaderWriter_t>();
  ASSERT_TRUE(arrayFirst->Initialize(texts).IsGood());
  EXPECT_EQ(BadNotSupported, arrayFirst->Initialize(Texts({{"en", "Scalar"}})).Value());
  ASSERT_TRUE(Read(*VariableWith(arrayFirst), {}, result).IsGood());
  EXPECT_NE(nullptr, RuntimeCast<const ArrayUA_t<LocalizedText_t>*>(result->Value().get()));
  // One report for each of the two refusals; the successful calls in between add none with this
  // status.
  EXPECT_EQ(2u, recorder.CountReports(BadNotSupported));
}

TEST(StoredValueReaderWriter, TimestampsAndStatus)
{
  IntrusivePtr_t<StoredValueReaderWriter_t> readerWriter = Make<StoredValueReaderWriter_t>();
  ASSERT_TRUE(readerWriter->Initialize(Texts({{"en", "Running"}})).IsGood());
  IntrusivePtr_t<VariableNode_t> node = VariableWith(readerWriter);
  struct Case {
    int32_t timestampsToReturn;
    bool source;
  };
  // Only 0 and 2 ask for a source timestamp. The server timestamp stays unset for all four values,
  // so this reader/writer leaves it out whatever the caller asks for.
  const Case kCases[] = {{0, true}, {1, false}, {2, true}, {3, false}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.timestampsToReturn);
    IntrusivePtr_t<DataValue_t> result;
    ASSERT_TRUE(Read(*node, {}, result, c.timestampsToReturn).IsGood());
    // Success is stated explicitly: the value carries a status code object holding Good, rather
    // than leaving the pointer unset.
    ASSERT_TRUE(result->StatusCode().is_set());
    EXPECT_EQ(Good, result->StatusCode()->Value().Value());
    EXPECT_EQ(c.source, result->SourceTimestamp().is_set());
    if (c.source) {
      EXPECT_GT(result->SourceTimestamp()->Value(), 0);
    }
    EXPECT_FALSE(result->ServerTimestamp().is_set());
  }
}

TEST(StoredValueReaderWriter, IndexRangeStillGivesTheWholeValue)
{
  IntrusivePtr_t<StoredValueReaderWriter_t> readerWriter = Make<StoredValueReaderWriter_t>();
  ASSERT_TRUE(readerWriter->Initialize(Texts({{"en", "Running"}})).IsGood());
  // The range is built as a reference-counted array because Read takes it through an
  // IntrusivePtr_t.
  IntrusivePtr_t<SafeRefCount_t<ArrayRef_t<IndexRange_t>>> range(new SafeRefCount_t<ArrayRef_t<IndexRange_t>>());
  ASSERT_TRUE(range->Initialise(1).IsGood());
  (*range)[0] = IndexRange_t(1, 2);
  IntrusivePtr_t<DataValue_t> result;
  // A range of 1 to 2 would select only a piece of "Running", yet the read succeeds and returns
  // the full text: the range is ignored, not rejected.
  ASSERT_TRUE(Read(*VariableWith(readerWriter), {}, result, 1, range).IsGood());
  EXPECT_EQ("Running", TextIn(*result));
}

TEST(StoredValueReaderWriter, AsynchronousReadCompletesBeforeReturning)
{
  IntrusivePtr_t<StoredValueReaderWriter_t> readerWriter = Make<StoredValueReaderWriter_t>();
  ASSERT_TRUE(readerWriter->Initialize(Texts({{"en", "Running"}, {"de", "Laufend"}})).IsGood());
  IntrusivePtr_t<VariableNode_t> node = VariableWith(readerWriter);
  IntrusivePtr_t<Completion_t> completion = Make<Completion_t>();
  ASSERT_TRUE(node->BeginReadValue(0, TimestampsToReturn_t(1), Locales({"de"}),
                                   IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>(), 1, 2, completion)
                  .IsGood());
  // Nothing runs between the begin call and this check, so the completion must have been called
  // before BeginReadValue returned.
  EXPECT_EQ(1, completion->reads);
  ASSERT_TRUE(completion->lastValue.is_set());
  EXPECT_EQ("Laufend", TextIn(*completion->lastValue));

  travo_test::TraceRecorder_t recorder;
  // These calls go straight to the reader/writer. Through the node they could not be made: the
  // node passes itself along, and it refuses a missing completion on its own with a different
  // status.
  EXPECT_EQ(BadInvalidArgument,
            readerWriter->ReadValueAttributeBegin(IntrusivePtr_t<IVariableNode_t>(), 0, false, Locales({}),
                                                  IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>(), 0, 0, completion)
                .Value());
  EXPECT_EQ(BadInvalidArgument,
            readerWriter->ReadValueAttributeBegin(node, 0, false, Locales({}),
                                                  IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>(), 0, 0,
                                                  IntrusivePtr_t<ICallbackNodeValueAttributeAccessCompleted_t>())
                .Value());
  // Still the single read from above. The call without a node did have a usable completion, and
  // that was not called for the refused request.
  EXPECT_EQ(1, completion->reads);
}

// Both write paths are refused with BadNotWritable even though a value is present, and the texts
// survive the attempts.
TEST(StoredValueReaderWriter, EveryWriteIsNotWritable)
{
  IntrusivePtr_t<StoredValueReaderWriter_t> readerWriter = Make<StoredValueReaderWriter_t>();
  ASSERT_TRUE(readerWriter->Initialize(Texts({{"en", "Running"}})).IsGood());
  IntrusivePtr_t<VariableNode_t> node = VariableWith(readerWriter);
  IntrusivePtr_t<Completion_t> completion = Make<Completion_t>();
  IntrusivePtr_t<DiagnosticInfo_t> diagnostics;
  travo_test::TraceRecorder_t recorder;
  EXPECT_EQ(BadNotWritable, node->WriteValue(IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>(), StringValue("x"), 0,
                                             0, diagnostics)
                                .Value());
  EXPECT_EQ(BadNotWritable, node->BeginWriteValue(IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>(),
                                                  StringValue("x"), 0, 0, completion)
                                .Value());
  // The refused asynchronous write is answered by its return status alone, so a caller must not
  // wait for a completion after a bad status.
  EXPECT_EQ(0, completion->writes);
  EXPECT_EQ(2u, recorder.CountReports(BadNotWritable));
  IntrusivePtr_t<DataValue_t> result;
  ASSERT_TRUE(Read(*node, {}, result).IsGood());
  EXPECT_EQ("Running", TextIn(*result));
}

}  // namespace
