/*
 * Checks what the example server tells its user when start-up fails or a nodeset has references
 * that lead nowhere, and the object that carries a failed step's status and text. The writers
 * print to a FILE*, so small helpers run them against a file and hand its content back as a
 * string. Tables compare whole lines, newline included, while oversized inputs check that a text
 * is cut yet still ends in one newline.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "examples/server/start_up_result.h"
#include "nodeset/nodeset_import_report.h"
#include "tests/examples/server/example_test_support.h"

namespace {

std::string Written(const char* what, travo::Status_t status)
{
  return example_test::WrittenToFile([&](std::FILE* out) { WriteStartUpFailure(out, what, status); });
}

TEST(ExampleStartUpFailure, OneLineNamesWhatFailedAndItsStatus)
{
  struct Case {
    const char* what;
    uint32_t code;
    const char* line;
  };
  const Case kCases[] = {
      {"cannot start the server on port 55000", travo::BadResourceUnavailable,
       "travo: cannot start the server on port 55000: BadResourceUnavailable (0x80040000)\n"},
      {"cannot load the standard nodes from ./x.xml", travo::BadInvalidArgument,
       "travo: cannot load the standard nodes from ./x.xml: BadInvalidArgument (0x80AB0000)\n"},
      // What the import could not use comes before the status, which only classifies it.
      {"cannot load the standard nodes from ./x.xml: UAObject ns=1;i=1 at line 7: it has no BrowseName",
       travo::BadInvalidArgument,
       "travo: cannot load the standard nodes from ./x.xml: UAObject ns=1;i=1 at line 7: it has no BrowseName: "
       "BadInvalidArgument (0x80AB0000)\n"},
      // A code without a name still shows its number.
      {"cannot add the endpoint", 0x80FF0000u, "travo: cannot add the endpoint: unknown status (0x80FF0000)\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Written(c.what, travo::Status_t(c.code)), c.line);
  }
}

// The first newline found must also be the last character, which rules out both a missing line end
// and one in the middle.
TEST(ExampleStartUpFailure, ATextTooLongIsCutAndStillEndsItsLine)
{
  const std::string what(2000, 'x');
  std::string line = Written(what.c_str(), travo::Status_t(travo::BadOutOfMemory));
  // back() on an empty string is undefined, so an empty result has to stop the test here.
  ASSERT_FALSE(line.empty());
  EXPECT_LT(line.size(), what.size());
  EXPECT_EQ(line.compare(0, 10, "travo: xxx"), 0);
  EXPECT_EQ(line.back(), '\n');
  EXPECT_EQ(line.find('\n'), line.size() - 1);
}

std::string UnresolvedLine(uint32_t count, const std::string& target = "ns=1;i=1")
{
  travo::NodesetImportReport_t report;
  for (uint32_t i = 0; i < count; ++i) {
    report.AddUnresolvedReference(target.c_str(), "Organizes", ("ns=9;i=" + std::to_string(i)).c_str(), false,
                                  int32_t(7 + i));
  }
  return example_test::WrittenToFile([&](std::FILE* out) { WriteUnresolvedReferences(out, "./x.xml", report); });
}

// However many references a file has that lead nowhere, the user gets one line: how many,
// and the first few to look for.
TEST(ExampleStartUpUnresolvedReferences, OneLineCountsThemAndNamesTheFirstFew)
{
  const char* kStart = "travo: ./x.xml: ";
  struct Case {
    uint32_t count;
    std::string line;
  };
  // Three references are still listed in full, without a closing count; 5000 lists the first three
  // and leaves 5000 - 3 = 4997 for the ending. An empty report writes nothing, not even a newline.
  const Case kCases[] = {
      {0, ""},
      {1, std::string(kStart) +
              "1 reference names a node that is in neither the file nor the address space: "
              "ns=9;i=0 -Organizes-> ns=1;i=1 (line 7)\n"},
      {3, std::string(kStart) +
              "3 references name nodes that are in neither the file nor the address space: "
              "ns=9;i=0 -Organizes-> ns=1;i=1 (line 7), ns=9;i=1 -Organizes-> ns=1;i=1 (line 8), "
              "ns=9;i=2 -Organizes-> ns=1;i=1 (line 9)\n"},
      {5000, std::string(kStart) +
                 "5000 references name nodes that are in neither the file nor the address space: "
                 "ns=9;i=0 -Organizes-> ns=1;i=1 (line 7), ns=9;i=1 -Organizes-> ns=1;i=1 (line 8), "
                 "ns=9;i=2 -Organizes-> ns=1;i=1 (line 9) and 4997 more\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.count);
    EXPECT_EQ(UnresolvedLine(c.count), c.line);
  }
  // Long NodeIds are cut, and the line still ends once.
  std::string line = UnresolvedLine(4, std::string(5000, 'n'));
  // Three uncut targets alone would take 15000 characters.
  EXPECT_LT(line.size(), 1024u);
  EXPECT_EQ(line.find('\n'), line.size() - 1);
}

// Fail stores the status and the formatted text and also returns the status, so a failing step can
// record and return it in one expression.
TEST(ExampleStartUpResult, KeepsTheFailedStepsStatusAndWhatItWasDoing)
{
  StartUpResult_t result;
  EXPECT_FALSE(result.IsBad());
  EXPECT_STREQ(result.What(), "");
  EXPECT_EQ(result.Fail(travo::BadResourceUnavailable, "cannot start the server on port %u", 55000u).Value(),
            travo::BadResourceUnavailable);
  EXPECT_TRUE(result.IsBad());
  EXPECT_EQ(result.Status().Value(), travo::BadResourceUnavailable);
  EXPECT_STREQ(result.What(), "cannot start the server on port 55000");

  // A text longer than the room is cut, never written past it.
  const std::string path(1000, 'p');
  // A second Fail replaces the text: it now begins with the new message, not with the one about
  // the port.
  result.Fail(travo::BadNotFound, "cannot load %s", path.c_str());
  EXPECT_EQ(std::string(result.What()).compare(0, 12, "cannot load "), 0);
  EXPECT_LT(std::string(result.What()).size(), path.size());
}

}  // namespace
