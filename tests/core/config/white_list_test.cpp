/*
 * Checks the address white list of the server configuration through its public calls: add, remove,
 * clear, and the two questions whether the list is on and whether an address is in it. Addresses
 * go in as dotted text or as raw bytes in network order, and both forms must meet in the same
 * entry. No call here switches the list on: the first entry does, and losing the last one switches
 * it off. The tests build their own configuration, so no entry passes from one to the next. Some
 * also record traces, to tell refusals that must stay silent from allocation failures that must be
 * reported.
 */
#include <gtest/gtest.h>

#include "tests/core/config/config_test_support.h"
#include "tests/platform/support/refusing_new.h"
#include "tests/support/test_memory.h"
#include "tests/support/trace_recorder.h"

namespace config_test {
namespace {

// The first byte is the first group, so {10, 0, 0, 7} stands for 10.0.0.7. The length is not
// checked, which lets a test ask with three or five bytes.
IntrusivePtr_t<ByteString_t> MakeBytes(std::initializer_list<uint8_t> bytes)
{
  IntrusivePtr_t<ByteString_t> value = Make<ByteString_t>();
  std::vector<uint8_t> copy(bytes);
  value->CopyFrom(copy.data(), static_cast<int32_t>(copy.size()));
  return value;
}


// With nothing added the answer is no for bytes, for text and for a byte string without content,
// so a caller need not ask first whether the list is on.
TEST(IPWhiteList, FreshListIsOffAndListsNothing)
{
  IntrusivePtr_t<ServerConfiguration_t> configuration = NewConfiguration();
  EXPECT_FALSE(configuration->IsIPWhiteListEnabled());
  EXPECT_FALSE(configuration->IsIPAddressWhiteListed(*MakeBytes({10, 0, 0, 7})));
  EXPECT_FALSE(configuration->IsIPAddressWhiteListed(*MakeText("10.0.0.7")));
  EXPECT_FALSE(configuration->IsIPAddressWhiteListed(ByteString_t()));
}

// Adds in one form and asks or removes in the other, in both directions, so text and bytes have to
// be reduced to one stored value.
TEST(IPWhiteList, TextAndBytesNameTheSameAddress)
{
  IntrusivePtr_t<ServerConfiguration_t> configuration = NewConfiguration();
  ASSERT_EQ(configuration->AddIPAddressToWhiteList(*MakeText("10.0.0.7")), Good);
  EXPECT_TRUE(configuration->IsIPWhiteListEnabled());
  EXPECT_TRUE(configuration->IsIPAddressWhiteListed(*MakeBytes({10, 0, 0, 7})));
  EXPECT_TRUE(configuration->IsIPAddressWhiteListed(*MakeText("10.0.0.7")));
  EXPECT_FALSE(configuration->IsIPAddressWhiteListed(*MakeBytes({7, 0, 0, 10})));  // network byte order
  // A match needs the full length: the first three bytes of the listed address, and its four bytes
  // with one more behind them, both count as other addresses.
  EXPECT_FALSE(configuration->IsIPAddressWhiteListed(*MakeBytes({10, 0, 0})));
  EXPECT_FALSE(configuration->IsIPAddressWhiteListed(*MakeBytes({10, 0, 0, 7, 0})));

  // The entry came in as text and leaves as bytes. It was the only one, so the list is off again.
  EXPECT_EQ(configuration->RemoveIPAddressFromWhiteList(*MakeBytes({10, 0, 0, 7})), Good);
  EXPECT_FALSE(configuration->IsIPWhiteListEnabled());
  EXPECT_FALSE(configuration->IsIPAddressWhiteListed(*MakeText("10.0.0.7")));

  ASSERT_EQ(configuration->AddIPAddressToWhiteList(*MakeBytes({192, 168, 0, 1})), Good);
  EXPECT_TRUE(configuration->IsIPAddressWhiteListed(*MakeText("192.168.0.1")));
  EXPECT_EQ(configuration->RemoveIPAddressFromWhiteList(*MakeText("192.168.0.1")), Good);
  EXPECT_FALSE(configuration->IsIPWhiteListEnabled());
}

TEST(IPWhiteList, OnlyFourDecimalGroupsOfAByteAreAddresses)
{
  struct Case_t {
    const char* text;
    bool accepted;
    // Network order; stays empty in the refused rows, where it is not read.
    std::vector<uint8_t> bytes;
  };
  const Case_t kCases[] = {
      {"10.0.0.7", true, {10, 0, 0, 7}},
      {"0.0.0.0", true, {0, 0, 0, 0}},
      {"255.255.255.255", true, {255, 255, 255, 255}},
      {"001.002.003.004", true, {1, 2, 3, 4}},
      {"10.0.0", false, {}},
      {"10.0.0.7.1", false, {}},
      {"10.0.0.256", false, {}},
      {"10.0.a.7", false, {}},
      {"10.0.0.7 ", false, {}},
      {" 10.0.0.7", false, {}},
      {"10..0.7", false, {}},
      {"10.0.0.", false, {}},
      {".10.0.0", false, {}},
      {"10.0.0.0007", false, {}},
      {"-1.0.0.0", false, {}},
      {"+1.0.0.0", false, {}},
      {"1e1.0.0.0", false, {}},
      {"::1", false, {}},
      {"", false, {}},
  };
  for (const Case_t& c : kCases) {
    SCOPED_TRACE(c.text);
    travo_test::TraceRecorder_t recorder;
    // A configuration shared by the rows would still hold the accepted addresses, and the check
    // below that the list is off after a refusal would fail.
    IntrusivePtr_t<ServerConfiguration_t> configuration = NewConfiguration();
    Status_t added = configuration->AddIPAddressToWhiteList(*MakeText(c.text));
    if (c.accepted) {
      EXPECT_EQ(added, Good);
      ByteString_t expected;
      // The length is fixed, so an accepted row must give four bytes.
      expected.CopyFrom(c.bytes.data(), 4);
      // Asking with the same text alone would prove little, as a wrongly read address would still
      // match itself. The bytes show which value was stored.
      EXPECT_TRUE(configuration->IsIPAddressWhiteListed(expected));
      EXPECT_TRUE(configuration->IsIPAddressWhiteListed(*MakeText(c.text)));
    } else {
      EXPECT_EQ(added, BadInvalidArgument);
      EXPECT_FALSE(configuration->IsIPWhiteListEnabled());
      EXPECT_FALSE(configuration->IsIPAddressWhiteListed(*MakeText(c.text)));
      // Removal reads its text by the same rules, so a malformed address gives BadInvalidArgument
      // and not the BadNotFound of a well-formed one that is not listed.
      EXPECT_EQ(configuration->RemoveIPAddressFromWhiteList(*MakeText(c.text)), BadInvalidArgument);
      // A refused text is an answer to the caller, not a fault of the server.
      EXPECT_TRUE(recorder.Reports().empty());
    }
  }
}

TEST(IPWhiteList, DuplicatesAreListedAndRemovedOneAtATime)
{
  IntrusivePtr_t<ServerConfiguration_t> configuration = NewConfiguration();
  ASSERT_EQ(configuration->AddIPAddressToWhiteList(*MakeText("10.0.0.7")), Good);
  ASSERT_EQ(configuration->AddIPAddressToWhiteList(*MakeText("10.0.0.7")), Good);
  ASSERT_EQ(configuration->AddIPAddressToWhiteList(*MakeText("10.0.0.8")), Good);
  EXPECT_EQ(configuration->RemoveIPAddressFromWhiteList(*MakeText("10.0.0.7")), Good);
  EXPECT_TRUE(configuration->IsIPAddressWhiteListed(*MakeText("10.0.0.7")));
  EXPECT_EQ(configuration->RemoveIPAddressFromWhiteList(*MakeText("10.0.0.7")), Good);
  EXPECT_FALSE(configuration->IsIPAddressWhiteListed(*MakeText("10.0.0.7")));
  EXPECT_TRUE(configuration->IsIPAddressWhiteListed(*MakeText("10.0.0.8")));
  EXPECT_TRUE(configuration->IsIPWhiteListEnabled());
}

// A miss gives BadNotFound both on an empty list and on one that holds another address, and that
// other entry stays.
TEST(IPWhiteList, RemovingAnUnlistedAddressIsNotFoundAndQuiet)
{
  travo_test::TraceRecorder_t recorder;
  IntrusivePtr_t<ServerConfiguration_t> configuration = NewConfiguration();
  EXPECT_EQ(configuration->RemoveIPAddressFromWhiteList(*MakeText("10.0.0.7")), BadNotFound);
  ASSERT_EQ(configuration->AddIPAddressToWhiteList(*MakeText("10.0.0.8")), Good);
  EXPECT_EQ(configuration->RemoveIPAddressFromWhiteList(*MakeBytes({10, 0, 0, 7})), BadNotFound);
  EXPECT_TRUE(configuration->IsIPAddressWhiteListed(*MakeText("10.0.0.8")));
  EXPECT_TRUE(recorder.Reports().empty());
}

TEST(IPWhiteList, ClearSwitchesTheListOff)
{
  IntrusivePtr_t<ServerConfiguration_t> configuration = NewConfiguration();
  ASSERT_EQ(configuration->AddIPAddressToWhiteList(*MakeText("10.0.0.7")), Good);
  ASSERT_EQ(configuration->AddIPAddressToWhiteList(*MakeText("10.0.0.8")), Good);
  // Drops both entries in one call. The list stays usable: the single add below turns it on again.
  configuration->ClearIPWhiteList();
  EXPECT_FALSE(configuration->IsIPWhiteListEnabled());
  EXPECT_FALSE(configuration->IsIPAddressWhiteListed(*MakeText("10.0.0.8")));
  ASSERT_EQ(configuration->AddIPAddressToWhiteList(*MakeText("10.0.0.9")), Good);
  EXPECT_TRUE(configuration->IsIPWhiteListEnabled());
}

TEST(IPWhiteList, AFailedAllocationLeavesTheListUnchanged)
{
  IntrusivePtr_t<ServerConfiguration_t> configuration = NewConfiguration();
  ASSERT_EQ(configuration->AddIPAddressToWhiteList(*MakeText("10.0.0.8")), Good);
  // Made before allocations are refused, so that the failure can come from the add alone.
  IntrusivePtr_t<String_t> address = MakeText("10.0.0.7");
  // The entry object, then its list element; the bytes go through the memory hooks.
  for (int32_t allowed : {0, 1}) {
    SCOPED_TRACE(allowed);
    travo_test::TraceRecorder_t recorder;
    Status_t status;
    {
      // The number is how many allocations still succeed: 0 stops the entry object, 1 lets it
      // through and stops the list element. The refusal ends with this block because the checks
      // after it allocate too.
      travo_test::RefusingNew_t refusing(allowed);
      status = configuration->AddIPAddressToWhiteList(*address);
    }
    EXPECT_EQ(status, BadOutOfMemory);
    EXPECT_EQ(recorder.CountReports(BadOutOfMemory), 1u);
    EXPECT_FALSE(configuration->IsIPAddressWhiteListed(*address));
    EXPECT_TRUE(configuration->IsIPAddressWhiteListed(*MakeText("10.0.0.8")));
  }
  IntrusivePtr_t<ByteString_t> nine = MakeBytes({10, 0, 0, 9});
  {
    // Refuses the memory hooks instead of operator new, which reaches the copy of the address
    // bytes that the loop above does not make fail.
    travo_test::RefusingMemory_t refusing;
    EXPECT_EQ(configuration->AddIPAddressToWhiteList(*nine), BadOutOfMemory);
  }
  EXPECT_FALSE(configuration->IsIPAddressWhiteListed(*MakeText("10.0.0.9")));
}

}  // namespace
}  // namespace config_test
