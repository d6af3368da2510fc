#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/status.h"
#include "tests/support/trace_recorder.h"
#include "tests/support/failing_new.h"
#include "tests/types/identifiers/identifier_fixtures.h"
#include "types/array_ua.h"
#include "types/localizable_text_stored.h"
#include "types/localized_text.h"

namespace {

using travo::ArrayUA_t;
using travo::ILocalizableText_t;
using travo::IntrusivePtr_t;
using travo::LocalizableTextStored_t;
using travo::LocalizedText_t;
using travo::Status_t;
using travo::String_t;
using namespace identifier_fixtures;

IntrusivePtr_t<const LocalizedText_t> Text(const std::string& locale, const std::string& text)
{
  IntrusivePtr_t<LocalizedText_t> value = Make<LocalizedText_t>();
  SetText(value->Locale(), locale);
  SetText(value->Text(), text);
  return value;
}

// "<null>" stands for an empty element holder in the list.
void FillLocales(ArrayUA_t<String_t>& locales, const std::vector<std::string>& ids)
{
  ASSERT_TRUE(locales.Initialise(int32_t(ids.size())).IsGood());
  for (size_t i = 0; i < ids.size(); ++i) {
    if (ids[i] != "<null>") locales[uint32_t(i)] = MakeString(ids[i]);
  }
}

IntrusivePtr_t<LocalizableTextStored_t> Stored(const std::vector<IntrusivePtr_t<const LocalizedText_t>>& texts)
{
  IntrusivePtr_t<LocalizableTextStored_t> stored = Make<LocalizableTextStored_t>();
  for (const IntrusivePtr_t<const LocalizedText_t>& text : texts) EXPECT_TRUE(stored->AddText(text).IsGood());
  return stored;
}

TEST(LocalizableText, PreferredLocaleChoosesTheText)
{
  IntrusivePtr_t<LocalizableTextStored_t> stored = Stored({Text("en", "Pump"), Text("de", "Pumpe")});
  struct Case {
    std::vector<std::string> preferred;
    const char* expected;
  };
  const Case kCases[] = {
      {{"de", "en"}, "Pumpe"},
      {{"en", "de"}, "Pump"},
      {{"fr", "en"}, "Pump"},
      {{"fr", "de"}, "Pumpe"},  // the first preferred locale that is held wins
      {{"fr"}, "Pump"},         // nothing held: the default text
      {{"en-US"}, "Pump"},      // by the default, not by a language prefix
      {{"de-AT", "de"}, "Pumpe"},
      {{"DE"}, "Pump"},  // locales match case-sensitively
      {{}, "Pump"},
  };
  for (const Case& c : kCases) {
    std::string trace;
    for (const std::string& id : c.preferred) trace += id + " ";
    SCOPED_TRACE(trace);
    ArrayUA_t<String_t> locales;
    FillLocales(locales, c.preferred);
    Status_t status(travo::BadInternalError);
    IntrusivePtr_t<const LocalizedText_t> text = stored->GetText(locales, status);
    ASSERT_TRUE(status.IsGood());
    ASSERT_TRUE(text.is_set());
    EXPECT_EQ(TextOf(text->Text()), c.expected);
  }
}

TEST(LocalizableText, SingleTextIsGivenWhateverThePreference)
{
  IntrusivePtr_t<LocalizableTextStored_t> stored = Stored({Text("de", "Pumpe")});
  for (const std::vector<std::string>& preferred :
       {std::vector<std::string>{"en"}, std::vector<std::string>{"de"}, std::vector<std::string>{"<null>"},
        std::vector<std::string>{}}) {
    ArrayUA_t<String_t> locales;
    FillLocales(locales, preferred);
    Status_t status(travo::BadInternalError);
    IntrusivePtr_t<const LocalizedText_t> text = stored->GetText(locales, status);
    ASSERT_TRUE(status.IsGood());
    ASSERT_TRUE(text.is_set());
    EXPECT_EQ(TextOf(text->Text()), "Pumpe");
  }
}

TEST(LocalizableText, NoTextsIsNoData)
{
  travo_test::TraceRecorder_t recorder;
  IntrusivePtr_t<LocalizableTextStored_t> stored = Make<LocalizableTextStored_t>();
  Status_t status;
  EXPECT_FALSE(stored->GetText(status).is_set());
  EXPECT_EQ(status, travo::BadNoData);
  ArrayUA_t<String_t> locales;
  FillLocales(locales, {"en"});
  EXPECT_FALSE(stored->GetText(locales, status).is_set());
  EXPECT_EQ(status, travo::BadNoData);
  EXPECT_EQ(recorder.Reports().size(), 0u);
}

TEST(LocalizableText, EmptyPreferenceElementIsAnError)
{
  travo_test::TraceRecorder_t recorder;
  IntrusivePtr_t<LocalizableTextStored_t> stored = Stored({Text("en", "Pump"), Text("de", "Pumpe")});
  ArrayUA_t<String_t> locales;
  FillLocales(locales, {"<null>", "de"});
  Status_t status;
  EXPECT_FALSE(stored->GetText(locales, status).is_set());
  EXPECT_EQ(status, travo::BadUnexpectedError);
  EXPECT_EQ(recorder.CountReports(travo::BadUnexpectedError), 1u);

  // A match before the empty element ends the search first.
  FillLocales(locales, {"de", "<null>"});
  IntrusivePtr_t<const LocalizedText_t> text = stored->GetText(locales, status);
  ASSERT_TRUE(status.IsGood());
  EXPECT_EQ(TextOf(text->Text()), "Pumpe");
}

// The stored order is read back through the preference list: the default is what an
// unknown locale gets, and each locale finds its own text.
std::vector<std::string> Contents(const LocalizableTextStored_t& stored, const std::vector<std::string>& locales)
{
  std::vector<std::string> result;
  Status_t status;
  IntrusivePtr_t<const LocalizedText_t> first = stored.GetText(status);
  if (first.is_set()) result.push_back("default:" + TextOf(first->Text()));
  for (const std::string& locale : locales) {
    ArrayUA_t<String_t> preferred;
    FillLocales(preferred, {locale});
    IntrusivePtr_t<const LocalizedText_t> text = stored.GetText(preferred, status);
    result.push_back(locale + ":" + (text.is_set() ? TextOf(text->Text()) : "-"));
  }
  return result;
}

TEST(LocalizableText, AddTextReplacesTheTextOfAHeldLocale)
{
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> added;
    std::vector<std::string> expected;  // default, then en, de, fr
    uint32_t count;
  };
  const Case kCases[] = {
      {"two locales", {{"en", "Pump"}, {"de", "Pumpe"}}, {"default:Pump", "en:Pump", "de:Pumpe", "fr:Pump"}, 2},
      {"new default text stays first",
       {{"en", "Pump"}, {"de", "Pumpe"}, {"en", "Pump 2"}},
       {"default:Pump 2", "en:Pump 2", "de:Pumpe", "fr:Pump 2"},
       2},
      {"other locale replaced",
       {{"en", "Pump"}, {"de", "Pumpe"}, {"de", "Pumpe 2"}},
       {"default:Pump", "en:Pump", "de:Pumpe 2", "fr:Pump"},
       2},
      {"new locale appended",
       {{"en", "Pump"}, {"de", "Pumpe"}, {"fr", "Pompe"}},
       {"default:Pump", "en:Pump", "de:Pumpe", "fr:Pompe"},
       3},
      {"single locale replaced", {{"de", "Pumpe"}, {"de", "Pumpe 2"}}, {"default:Pumpe 2", "en:Pumpe 2",
                                                                          "de:Pumpe 2", "fr:Pumpe 2"},
       1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    IntrusivePtr_t<LocalizableTextStored_t> stored = Make<LocalizableTextStored_t>();
    for (const auto& added : c.added) ASSERT_TRUE(stored->AddText(Text(added.first, added.second)).IsGood());
    EXPECT_EQ(stored->Count(), c.count);
    EXPECT_EQ(Contents(*stored, {"en", "de", "fr"}), c.expected);
  }
}

// The new text goes in before the one it replaces comes out: when no list element can
// be had, the texts stay as they were, the replaced one included.
TEST(LocalizableText, FailedAddTextLosesNothing)
{
  struct Case {
    const char* name;
    std::string locale;
  };
  const Case kCases[] = {{"replacing the default", "en"}, {"replacing another", "de"}, {"new locale", "fr"}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    IntrusivePtr_t<LocalizableTextStored_t> stored = Stored({Text("en", "Pump"), Text("de", "Pumpe")});
    IntrusivePtr_t<const LocalizedText_t> added = Text(c.locale, "new");
    {
      failing_new::FailingNew_t failing(1);
      EXPECT_EQ(stored->AddText(added), travo::BadOutOfMemory);
      EXPECT_TRUE(failing.Failed());
    }
    EXPECT_EQ(stored->Count(), 2u);
    EXPECT_EQ(Contents(*stored, {"en", "de", "fr"}),
              (std::vector<std::string>{"default:Pump", "en:Pump", "de:Pumpe", "fr:Pump"}));
  }
}

TEST(LocalizableText, FailedCopyLeavesTheDestination)
{
  IntrusivePtr_t<LocalizableTextStored_t> stored = Stored({Text("en", "Pump"), Text("de", "Pumpe")});
  IntrusivePtr_t<ILocalizableText_t> destination = Stored({Text("fr", "Pompe")});
  ILocalizableText_t* held = destination.get();
  for (uint32_t n = 1; n <= 3; ++n) {
    SCOPED_TRACE(n);
    failing_new::FailingNew_t failing(n);  // the copy, then each of its list elements
    EXPECT_EQ(stored->CopyTo(destination), travo::BadOutOfMemory);
    EXPECT_EQ(destination.get(), held);
  }
}

TEST(LocalizableText, AddTextRefusesAnEmptyHolder)
{
  travo_test::TraceRecorder_t recorder;
  IntrusivePtr_t<LocalizableTextStored_t> stored = Make<LocalizableTextStored_t>();
  EXPECT_EQ(stored->AddText(IntrusivePtr_t<const LocalizedText_t>()), travo::BadInvalidArgument);
  EXPECT_EQ(stored->Count(), 0u);
  EXPECT_EQ(recorder.Reports().size(), 0u);
}

TEST(LocalizableText, TextsAreSharedNotCopied)
{
  IntrusivePtr_t<const LocalizedText_t> english = Text("en", "Pump");
  IntrusivePtr_t<LocalizableTextStored_t> stored = Stored({english});
  Status_t status;
  EXPECT_EQ(stored->GetText(status).get(), english.get());
}

TEST(LocalizableText, CopyHasTheSameTextsAndIsIndependent)
{
  IntrusivePtr_t<LocalizableTextStored_t> stored = Stored({Text("en", "Pump"), Text("de", "Pumpe")});
  IntrusivePtr_t<ILocalizableText_t> copy = Make<LocalizableTextStored_t>();  // replaced by the copy
  ASSERT_TRUE(stored->CopyTo(copy).IsGood());
  ASSERT_TRUE(copy.is_set());
  EXPECT_NE(copy.get(), static_cast<ILocalizableText_t*>(stored.get()));
  LocalizableTextStored_t& copied = static_cast<LocalizableTextStored_t&>(*copy);
  EXPECT_EQ(Contents(copied, {"en", "de"}), Contents(*stored, {"en", "de"}));

  ASSERT_TRUE(copied.AddText(Text("fr", "Pompe")).IsGood());
  EXPECT_EQ(copied.Count(), 3u);
  EXPECT_EQ(stored->Count(), 2u);
  EXPECT_EQ(Contents(*stored, {"fr"}), (std::vector<std::string>{"default:Pump", "fr:Pump"}));
}

TEST(LocalizableText, NullLocaleIsALocaleOfItsOwn)
{
  IntrusivePtr_t<LocalizedText_t> unnamed = Make<LocalizedText_t>();
  SetText(unnamed->Text(), "Plain");
  IntrusivePtr_t<LocalizableTextStored_t> stored = Stored({Text("en", "Pump"), unnamed});
  EXPECT_EQ(stored->Count(), 2u);
  IntrusivePtr_t<LocalizedText_t> unnamed2 = Make<LocalizedText_t>();
  SetText(unnamed2->Text(), "Plain 2");
  ASSERT_TRUE(stored->AddText(unnamed2).IsGood());
  EXPECT_EQ(stored->Count(), 2u);
  EXPECT_EQ(Contents(*stored, {"en"}), (std::vector<std::string>{"default:Pump", "en:Pump"}));
}

}  // namespace
