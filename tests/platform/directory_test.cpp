/*
 * Exercises the directory functions of namespace travo on temporary directories: opening, reading,
 * rewinding and closing. Failures show through the return value and errno, which is zeroed before
 * the calls whose error is checked so that an old value cannot pass for a new one.
 */
#include "platform/directory.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <set>
#include <string>
#include <vector>

#include "tests/platform/support/temp_dir.h"

namespace {

// Copies each name into a string, so the list does not depend on entry records after later reads.
// A null entry ends the loop, whether it means the end or an error.
std::vector<std::string> ReadAll(travo::DIR* dir)
{
  std::vector<std::string> names;
  for (travo::dirent* entry = travo::readdir(dir); entry != nullptr; entry = travo::readdir(dir))
    names.push_back(entry->d_name);
  return names;
}

TEST(DirectoryTest, PatternAddsTheWildcardAfterOneSeparator)
{
  travo_test::TempDir_t dir;
  struct Case {
    std::string name;
    std::string pattern;
  };
  // A separator already at the end is kept, slash or backslash, and not doubled; only a bare path
  // gets a slash added.
  const Case kCases[] = {
      {dir.Path(), dir.Path() + "/*"},
      {dir.Path() + "/", dir.Path() + "/*"},
      {dir.Path() + "\\", dir.Path() + "\\*"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    travo::DIR* opened = travo::opendir(c.name.c_str());
    ASSERT_NE(nullptr, opened);
    EXPECT_EQ(c.pattern, opened->pattern);
    EXPECT_EQ(0, travo::closedir(opened));
  }
}

TEST(DirectoryTest, NamesThatCannotBeSearchedSetErrno)
{
  travo_test::TempDir_t dir;
  struct Case {
    const char* what;
    const char* name;
    int error;
  };
  // Must outlive the table, which holds a pointer into this string.
  std::string missing = dir.File("missing");
  const Case kCases[] = {
      {"null", nullptr, EINVAL},
      {"empty", "", EINVAL},
      {"missing", missing.c_str(), ENOENT},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    errno = 0;
    EXPECT_EQ(nullptr, travo::opendir(c.name));
    EXPECT_EQ(c.error, errno);
  }
}

TEST(DirectoryTest, ReadsEveryEntryOnceAndAgainAfterRewind)
{
  travo_test::TempDir_t dir;
  dir.Write("a", "1");
  dir.Write("b", "2");
  travo::DIR* opened = travo::opendir(dir.Path().c_str());
  ASSERT_NE(nullptr, opened);
  std::vector<std::string> first = ReadAll(opened);
  // A multiset ignores order but, unlike a set, would reveal an entry delivered twice.
  EXPECT_EQ((std::multiset<std::string>{".", "..", "a", "b"}), std::multiset<std::string>(first.begin(), first.end()));
  EXPECT_EQ(nullptr, travo::readdir(opened));  // stays at the end
  travo::rewinddir(opened);
  // Compared as vectors, so the second pass must also repeat the order.
  EXPECT_EQ(first, ReadAll(opened));
  EXPECT_EQ(0, travo::closedir(opened));
}

TEST(DirectoryTest, MissingRecordsAreBadDescriptors)
{
  errno = 0;
  EXPECT_EQ(nullptr, travo::readdir(nullptr));
  EXPECT_EQ(EBADF, errno);
  errno = 0;
  travo::rewinddir(nullptr);
  EXPECT_EQ(EBADF, errno);
  errno = 0;
  EXPECT_EQ(-1, travo::closedir(nullptr));
  EXPECT_EQ(EBADF, errno);
}

// A directory that goes away between two searches: the rewind finds nothing, and
// later reads are refused instead of touching a closed search.
TEST(DirectoryTest, RewindOfAVanishedDirectoryLeavesNoSearch)
{
  std::string path;
  travo::DIR* opened = nullptr;
  {
    travo_test::TempDir_t dir;
    path = dir.Path();
    opened = travo::opendir(path.c_str());
    ASSERT_NE(nullptr, opened);
  }
  // The record itself outlives the failed rewind, so the read and the close below can still be
  // given it.
  travo::rewinddir(opened);
  errno = 0;
  EXPECT_EQ(nullptr, travo::readdir(opened));
  EXPECT_EQ(EBADF, errno);
  errno = 0;
  EXPECT_EQ(-1, travo::closedir(opened));
  EXPECT_EQ(EBADF, errno);
}

}  // namespace
