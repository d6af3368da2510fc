/*
 * Checks how texts from a nodeset document become NodeIds, names, array dimensions, strings and
 * localized texts, and which status a malformed one gets. Most tests run a table of rows through
 * one overload of XmlValueText_t::Parse and compare the status, whether the result pointer was
 * set, and the value. Where namespace indexes matter, a map filled by SetMap() translates the
 * document's index into the address space's, and Describe() turns a parsed NodeId into text that a
 * row can spell out. The rows also fix the order of checks, because different faults give
 * different status codes.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "types/localizable_text_stored.h"
#include "nodeset/xml_alias.h"
#include "nodeset/xml_value_text.h"
#include "runtime/safe_ref_count.h"
#include "tests/nodeset/nodeset_test_support.h"
#include "tests/support/trace_recorder.h"
#include "types/array_ua.h"
#include "types/expanded_node_id.h"
#include "types/node_id_guid.h"
#include "types/node_id_numeric.h"
#include "types/node_id_opaque.h"
#include "types/node_id_string.h"
#include "types/qualified_name.h"

namespace {

using namespace travo;
using nodeset_test::SetMap;
using nodeset_test::TextOf;

// A readable form of a parsed NodeId: ns|kind|identifier.
std::string Describe(const NodeId_t& nodeId)
{
  std::string text = std::to_string(nodeId.NamespaceIndex().Value()) + "|";
  // The concrete type is found by trying one cast after another; each gives null when the object
  // is of another kind.
  if (const NodeIdNumeric_t* numeric = RuntimeCast<const NodeIdNumeric_t*>(&nodeId)) {
    return text + "i|" + std::to_string(numeric->Identifier().Value());
  }
  if (const NodeIdString_t* string = RuntimeCast<const NodeIdString_t*>(&nodeId)) {
    return text + "s|" + TextOf(string->Identifier());
  }
  if (const NodeIdGuid_t* guid = RuntimeCast<const NodeIdGuid_t*>(&nodeId)) {
    char digits[8];
    // The first and last bytes are enough to show the byte order. For 72962b91-...-dc7daf63 they
    // give 9163: the first group is stored with its lowest byte first, the last group as written.
    // Four digits and the terminator fit the buffer.
    std::snprintf(digits, sizeof(digits), "%02x%02x", guid->Identifier().Value()[0], guid->Identifier().Value()[15]);
    return text + "g|" + digits;
  }
  if (const NodeIdOpaque_t* opaque = RuntimeCast<const NodeIdOpaque_t*>(&nodeId)) {
    const ByteString_t& bytes = opaque->Identifier();
    // An empty identifier takes the other branch, so its data pointer is never used to build a
    // string.
    return text + "b|" + (bytes.Length() > 0 ? std::string(reinterpret_cast<const char*>(bytes.Data()),
                                                            size_t(bytes.Length()))
                                             : std::string());
  }
  // Matches no expected text, so an unforeseen kind fails the comparison.
  return text + "?";
}

TEST(XmlValueTextNodeId, ParsesEveryKindAndMapsTheNamespace)
{
  Array_t<uint32_t> map;
  SetMap(map, {3});  // document namespace 1 is the address space's 3
  struct Case {
    const char* text;
    uint32_t expected;
    const char* described;
  };
  // Only index 1 is in the map: ns=1 becomes 3, while 0 and the unmapped 2 stay as they are.
  // Blanks are skipped at the very start and after s=, but not after i=. A number that is no plain
  // decimal gives BadInvalidArgument, one too large gives BadOutOfRange, such as 4294967296 for 32
  // bits or 65536 for a namespace index, and a broken structure gives BadDecodingError. Base64
  // must come in groups of four with padding only at the end, so abc and YW=j are refused.
  const Case cases[] = {
      {"i=85", Good, "0|i|85"},
      {"  i=85", Good, "0|i|85"},
      {"ns=0;i=85", Good, "0|i|85"},
      {"ns=1;i=5", Good, "3|i|5"},
      {"ns=2;i=5", Good, "2|i|5"},
      {"ns=2;s=MyVariable", Good, "2|s|MyVariable"},
      {"ns=2;s=", Good, "2|s|"},
      {"s=  padded", Good, "0|s|padded"},
      {"ns=1;g=72962b91-fa75-4ae6-8d28-b404dc7daf63", Good, "3|g|9163"},
      {"ns=3;b=YWJj", Good, "3|b|abc"},
      {"b=", Good, "0|b|"},
      {"i=4294967295", Good, "0|i|4294967295"},
      {"i=4294967296", BadOutOfRange, ""},
      {"ns=65536;i=1", BadOutOfRange, ""},
      {"i= 85", BadInvalidArgument, ""},
      {"i=-1", BadInvalidArgument, ""},
      {"ns=-1;i=1", BadInvalidArgument, ""},
      {"ns=x;i=1", BadInvalidArgument, ""},
      {"x=85", BadDecodingError, ""},
      {"", BadDecodingError, ""},
      {"i85", BadDecodingError, ""},
      {"ns=1i=5", BadDecodingError, ""},
      {"ns1;i=5", BadDecodingError, ""},
      {"ns=1;g=72962b91", BadDecodingError, ""},
      {"ns=3;b=abc", BadDecodingError, ""},
      {"b=YW=j", BadDecodingError, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    IntrusivePtr_t<NodeId_t> nodeId;
    EXPECT_EQ(XmlValueText_t::Parse(c.text, map, nodeId).Value(), c.expected);
    // The pointer is set exactly when the status is Good, so a caller may test either one.
    ASSERT_EQ(nodeId.is_set(), c.expected == Good);
    if (nodeId.is_set()) {
      EXPECT_EQ(Describe(*nodeId), c.described);
    }
  }
}

TEST(XmlValueTextNodeId, OverlongIdentifiersAreRefused)
{
  Array_t<uint32_t> map;
  // The digits alone already reach the limit. The status is BadInternalError and not
  // BadOutOfRange, so length is judged before the number's value.
  std::string digits = "i=" + std::string(size_t(XmlValueText_t::GetMaxTextLength()), '1');
  IntrusivePtr_t<NodeId_t> nodeId;
  EXPECT_EQ(XmlValueText_t::Parse(digits.c_str(), map, nodeId).Value(), BadInternalError);
  std::string text = "s=" + std::string(size_t(XmlValueText_t::GetMaxTextLength()), 'a');
  EXPECT_EQ(XmlValueText_t::Parse(text.c_str(), map, nodeId).Value(), BadInvalidArgument);
  std::string opaque = "b=" + std::string(size_t(XmlValueText_t::GetMaxTextLength()), 'A');
  EXPECT_EQ(XmlValueText_t::Parse(opaque.c_str(), map, nodeId).Value(), BadInternalError);
  // All three calls share this pointer, and it must still be empty after the last.
  EXPECT_FALSE(nodeId.is_set());
}

TEST(XmlValueTextNodeId, AliasesAreSharedAndMatchedExactly)
{
  // Left empty, as the NodeIds used here are all in namespace 0 and need no mapping.
  Array_t<uint32_t> map;
  IntrusiveList_t<XmlAlias_t> aliases;
  IntrusivePtr_t<const NodeId_t> alias;
  // An alias name looked up in an empty list.
  EXPECT_EQ(XmlValueText_t::ParseNodeIdOrAlias("HasComponent", aliases, map, alias).Value(), BadInvalidArgument);

  IntrusivePtr_t<XmlAlias_t> record(new SafeRefCount_t<XmlAlias_t>());
  IntrusivePtr_t<NodeIdNumeric_t> target(new SafeRefCount_t<NodeIdNumeric_t>());
  target->Initialise(0, 47);
  record->NodeId() = target;
  // The false argument turns off the check for symbolic names, so the alias is stored as given.
  ASSERT_EQ(XmlValueText_t::Parse("HasComponent", false, record->Alias()).Value(), Good);
  ASSERT_EQ(aliases.AddToTail(record).Value(), Good);

  EXPECT_EQ(XmlValueText_t::ParseNodeIdOrAlias("HasComponent", aliases, map, alias).Value(), Good);
  // Compares addresses: the lookup hands out the record's own NodeId, not a copy.
  EXPECT_EQ(alias.get(), target.get());
  // Differences in case, a trailing blank, a shorter and a longer name must all miss. With entries
  // in the list the status is BadDecodingError, while the empty list above gave
  // BadInvalidArgument.
  const char* const unknown[] = {"hascomponent", "HasComponent ", "HasComp", "HasComponents", ""};
  for (const char* text : unknown) {
    SCOPED_TRACE(text);
    IntrusivePtr_t<const NodeId_t> missing;
    EXPECT_EQ(XmlValueText_t::ParseNodeIdOrAlias(text, aliases, map, missing).Value(), BadDecodingError);
    EXPECT_FALSE(missing.is_set());
  }
  // A text with '=' is a NodeId, never an alias.
  IntrusivePtr_t<const NodeId_t> parsed;
  EXPECT_EQ(XmlValueText_t::ParseNodeIdOrAlias("i=47", aliases, map, parsed).Value(), Good);
  // A written NodeId is built anew, so it equals the alias target in value but is another object.
  EXPECT_NE(parsed.get(), target.get());
  EXPECT_TRUE(*parsed == *target);
  // An alias record without its name is a broken list.
  IntrusivePtr_t<XmlAlias_t> nameless(new SafeRefCount_t<XmlAlias_t>());
  // Kept apart from the good list, so that the nameless record is the first and only one the
  // search meets.
  IntrusiveList_t<XmlAlias_t> broken;
  broken.AddToTail(nameless);
  EXPECT_EQ(XmlValueText_t::ParseNodeIdOrAlias("X", broken, map, parsed).Value(), BadInternalError);
}

TEST(XmlValueTextExpandedNodeId, ReadsServerIndexAndEscapedNamespaceUri)
{
  Array_t<uint32_t> map;
  SetMap(map, {3});
  struct Case {
    const char* text;
    uint32_t expected;
    uint32_t serverIndex;
    const char* uri;
    const char* nodeId;
  };
  // Just two escapes are accepted, %3B in either case for a semicolon and %25 for the percent
  // sign; %41 is refused even though it would name a letter. A namespace given by URI leaves the
  // NodeId's index at 0. The URI must be closed by a semicolon, so nsu=urn:x fails.
  const Case cases[] = {
      {"svr=1;nsu=urn:a%3Bb;i=5", Good, 1, "urn:a;b", "0|i|5"},
      {"nsu=a%25b;i=1", Good, 0, "a%b", "0|i|1"},
      {"nsu=a%3bb;s=x", Good, 0, "a;b", "0|s|x"},
      {"nsu=;i=1", Good, 0, "", "0|i|1"},
      {"ns=1;i=7", Good, 0, "", "3|i|7"},
      {"svr=4294967295;i=7", Good, 4294967295u, "", "0|i|7"},
      {"nsu=a%41;i=1", BadDecodingError, 0, "", ""},
      {"nsu=a%%;i=1", BadDecodingError, 0, "", ""},
      {"nsu=a%2", BadDecodingError, 0, "", ""},
      {"nsu=urn:x", BadDecodingError, 0, "", ""},
      {"svr=x;i=1", BadInvalidArgument, 0, "", ""},
      {"svr=4294967296;i=1", BadOutOfRange, 0, "", ""},
      {"svr=1;", BadDecodingError, 1, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Made anew for each row, so that fields the parser does not reach show their defaults.
    ExpandedNodeId_t value;
    EXPECT_EQ(XmlValueText_t::Parse(c.text, map, value).Value(), c.expected);
    // Checked for failing rows as well: svr=1; has no identifier and fails, yet the server index 1
    // read before that stays in the value.
    EXPECT_EQ(value.ServerIndex().Value(), c.serverIndex);
    EXPECT_EQ(TextOf(value.NamespaceUri()), c.uri);
    if (c.expected == Good) {
      ASSERT_TRUE(value.NodeId().is_set());
      EXPECT_EQ(Describe(*value.NodeId()), c.nodeId);
    } else {
      EXPECT_FALSE(value.NodeId().is_set());
    }
  }
}

TEST(XmlValueTextQualifiedName, PrefixIsADecimalNamespaceIndex)
{
  Array_t<uint32_t> map;
  SetMap(map, {3});
  struct Case {
    const char* text;
    uint32_t expected;
    uint16_t namespaceIndex;
    const char* name;
  };
  // The first colon ends the prefix, so 0:a:b has the name a:b, while in a:b the prefix is no
  // number and the text is refused. An empty prefix means index 0, an empty name is allowed, and a
  // mapped index 1 becomes 3.
  const Case cases[] = {
      {"2:Name", Good, 2, "Name"},        {"1:Temperature", Good, 3, "Temperature"}, {"Temperature", Good, 0, "Temperature"},
      {":Name", Good, 0, "Name"},         {"0:a:b", Good, 0, "a:b"},                 {"  1:x", Good, 3, "x"},
      {"1:", Good, 3, ""},                {"a:b", BadInvalidArgument, 0, ""},        {"Unit:Temperature", BadInvalidArgument, 0, ""},
      {"-1:x", BadInvalidArgument, 0, ""}, {"65536:x", BadOutOfRange, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    IntrusivePtr_t<QualifiedName_t> name;
    EXPECT_EQ(XmlValueText_t::Parse(c.text, map, name).Value(), c.expected);
    ASSERT_EQ(name.is_set(), c.expected == Good);
    // Refused texts have no name object to look into.
    if (!name.is_set()) continue;
    EXPECT_EQ(name->NamespaceIndex().Value(), c.namespaceIndex);
    EXPECT_EQ(TextOf(name->Name()), c.name);
  }
}

TEST(XmlValueTextArrayDimensions, ReadsCommaSeparatedCounts)
{
  struct Case {
    const char* text;
    uint32_t expected;
    std::vector<uint32_t> dimensions;
  };
  // A blank may follow a comma but not stand before one. An empty place, whether in the middle, at
  // the end or as the whole text, is an error; 0 is a valid dimension.
  const Case cases[] = {
      {"3", Good, {3}},
      {"2,3", Good, {2, 3}},
      {"2, 3", Good, {2, 3}},
      {"0", Good, {0}},
      {"4294967295", Good, {4294967295u}},
      {"2,3,", BadDecodingError, {}},
      {"2,,3", BadDecodingError, {}},
      {"", BadDecodingError, {}},
      {"-1", BadInvalidArgument, {}},
      {"2 ,3", BadInvalidArgument, {}},
      {"4294967296", BadOutOfRange, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    IntrusivePtr_t<ArrayUA_t<UInt32_t>> dimensions;
    EXPECT_EQ(XmlValueText_t::Parse(c.text, dimensions).Value(), c.expected);
    ASSERT_EQ(dimensions.is_set(), c.expected == Good);
    if (!dimensions.is_set()) continue;
    // Stops on a wrong count, as the loop would otherwise index past the end of the expected
    // values.
    ASSERT_EQ(dimensions->Count(), c.dimensions.size());
    for (uint32_t i = 0; i < dimensions->Count(); ++i) EXPECT_EQ((*dimensions)[i]->Value(), c.dimensions[i]);
  }
}

TEST(XmlValueTextStrings, SymbolicNamesAllowLettersDigitsAndUnderscoreOnly)
{
  struct Case {
    const char* text;
    bool check;
    uint32_t expected;
    const char* value;
  };
  // The same dotted name passes or fails by the check flag alone. Leading blanks are dropped in
  // both modes, and a text of blanks only gives an empty string object, not an unset pointer.
  const Case cases[] = {
      {"  Server_Status2", true, Good, "Server_Status2"}, {"Server.Status", true, BadDecodingError, ""},
      {"Server.Status", false, Good, "Server.Status"},    {"a b", true, BadDecodingError, ""},
      {"   ", false, Good, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    IntrusivePtr_t<String_t> value;
    EXPECT_EQ(XmlValueText_t::Parse(c.text, c.check, value).Value(), c.expected);
    ASSERT_EQ(value.is_set(), c.expected == Good);
    if (value.is_set()) {
      EXPECT_EQ(TextOf(*value), c.value);
    }
  }
  // The longest text passes; one more character is too long.
  std::string longest(size_t(XmlValueText_t::GetMaxTextLength() - 1), 'a');
  String_t text;
  EXPECT_EQ(XmlValueText_t::Parse(longest.c_str(), text).Value(), Good);
  // The limit is exclusive: the longest text that fits is one character shorter than
  // GetMaxTextLength().
  EXPECT_EQ(text.Length(), XmlValueText_t::GetMaxTextLength() - 1);
  std::string tooLong = longest + "a";
  EXPECT_EQ(XmlValueText_t::Parse(tooLong.c_str(), text).Value(), BadInvalidArgument);
  IntrusivePtr_t<String_t> symbol;
  // The same overlong text gives another status through this overload than through the plain one,
  // so callers cannot rely on one code for excess length.
  EXPECT_EQ(XmlValueText_t::Parse(tooLong.c_str(), true, symbol).Value(), BadInternalError);
}

TEST(XmlValueTextLocalizedText, AddsOneTextPerLocaleToOneList)
{
  IntrusivePtr_t<LocalizableTextStored_t> texts;
  ASSERT_EQ(XmlValueText_t::Parse("Hello", "en", texts).Value(), Good);
  ASSERT_TRUE(texts.is_set());
  // Remembered to show below that later texts go into the same list and do not replace it with a
  // new one.
  LocalizableTextStored_t* first = texts.get();
  ASSERT_EQ(XmlValueText_t::Parse("Hallo", "de", texts).Value(), Good);
  ASSERT_EQ(XmlValueText_t::Parse("Hi", "en", texts).Value(), Good);
  EXPECT_EQ(texts.get(), first);
  // Three texts were added, but the second English one took the place of the first, which leaves
  // one per locale.
  EXPECT_EQ(texts->Count(), 2u);
  Status_t status;
  // Asked without a locale, the list answers with the English text, the locale that was added
  // first.
  IntrusivePtr_t<const LocalizedText_t> text = texts->GetText(status);
  ASSERT_TRUE(text.is_set());
  EXPECT_EQ(TextOf(text->Text()), "Hi");
  // Texts are kept as they stand, spaces included.
  IntrusivePtr_t<LocalizableTextStored_t> plain;
  // This overload takes no locale, and the stored text then has a null one.
  ASSERT_EQ(XmlValueText_t::Parse("  spaced ", plain).Value(), Good);
  text = plain->GetText(status);
  EXPECT_EQ(TextOf(text->Text()), "  spaced ");
  EXPECT_TRUE(text->Locale().IsNull());
  // A null text is refused even though the list already exists.
  EXPECT_EQ(XmlValueText_t::Parse(nullptr, "en", plain).Value(), BadInvalidArgument);
}

TEST(XmlValueTextTables, LookupsMatchWholeNamesFromEntryOne)
{
  // Entry 0 is a placeholder, because index 0 is the answer for a name that is not found. The
  // empty name at 3 is there to end a search early.
  const XmlNameEntry_t table[] = {{0, nullptr}, {1, "Alpha"}, {2, "Beta"}, {3, ""}, {4, "Gamma"}};
  EXPECT_EQ(XmlValueText_t::GetIndex(table, 5, "Beta"), 2u);
  EXPECT_EQ(XmlValueText_t::GetIndex(table, 5, "Bet"), 0u);
  EXPECT_EQ(XmlValueText_t::GetIndex(table, 5, ""), 0u);
  // The search ends at the first entry without a name.
  EXPECT_EQ(XmlValueText_t::GetIndex(table, 5, "Gamma"), 0u);
  // The count bounds the search: with 2, only entry 1 is looked at and Beta at index 2 stays out
  // of reach.
  EXPECT_EQ(XmlValueText_t::GetIndex(table, 2, "Beta"), 0u);
  // Goes straight to the index, so the empty entry before it does not matter here as it does for a
  // search.
  EXPECT_STREQ(XmlValueText_t::GetName(table, 5, 4), "Gamma");
  EXPECT_EQ(XmlValueText_t::GetName(table, 5, 9), nullptr);
  travo_test::TraceRecorder_t recorder;
  // A null table returns the status code itself as the index, which is not 0, so a caller testing
  // only for 0 would take it for a hit.
  EXPECT_EQ(XmlValueText_t::GetIndex(nullptr, 5, "Beta"), uint32_t(BadInvalidArgument));
  EXPECT_EQ(recorder.CountReports(BadInvalidArgument), 1u);
  EXPECT_EQ(XmlValueText_t::GetAliasElementIndex("Alias"), 1u);
  EXPECT_STREQ(XmlValueText_t::GetAliasElementName(1), "Alias");
}

}  // namespace
