/*
 * Checks StdFile_t, which opens C streams on one path and keeps account of the ones it handed out.
 * A test builds the object with MakeFile, opens a FILE* through it and passes that pointer back to
 * the same object to read, write, position and close. The tests pin down who may hold a handle at
 * the same time, which arguments are refused with which status, and what is left after a failure.
 * LastError gives the system's reason where there is one, and the recorder shows whether a failure
 * was also reported.
 */
#include "platform/std_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "runtime/safe_ref_count.h"
#include "tests/platform/support/temp_dir.h"
#include "tests/platform/support/threads.h"
#include "tests/support/trace_recorder.h"
#include "types/byte_string.h"
#include "types/string.h"

using travo::ByteString_t;
using travo::IntrusivePtr_t;
using travo::StdFile_t;
using travo::String_t;

namespace {

// The path need not exist: tests pass names of missing files too. The status of Initialise is not
// looked at here, so a failure would first show in the caller's own checks.
IntrusivePtr_t<StdFile_t> MakeFile(bool writable, const std::string& path)
{
  IntrusivePtr_t<StdFile_t> file(new travo::SafeRefCount_t<StdFile_t>(), true);
  IntrusivePtr_t<String_t> name(new travo::SafeRefCount_t<String_t>(), true);
  name->CopyFrom(path.c_str());
  file->Initialise(writable, name);
  return file;
}

// A byte string of the text's bytes; byte strings do not copy, so it is built in place.
struct Bytes {
  // In a call such as Write(writer, Bytes("x").value) the temporary lives until the full
  // expression ends, which is long enough for the call.
  explicit Bytes(const std::string& text)
  {
    value.CopyFrom(reinterpret_cast<const uint8_t*>(text.data()), static_cast<int32_t>(text.size()));
  }
  ByteString_t value;
};

// Byte strings carry no terminator to stop at, so the caller gives the count, which must not
// exceed the bytes held.
std::string Text(const ByteString_t& bytes, int32_t count)
{
  return std::string(reinterpret_cast<const char*>(bytes.Data()), static_cast<size_t>(count));
}

// The letter tells the offset within a run of 26: offset 25 is 'Z', 26 is 'A' again, and 40 is
// 'O', since 40 % 26 is 14.
std::string HundredBytes()
{
  std::string bytes;
  for (int i = 0; i < 100; ++i) bytes.push_back(static_cast<char>('A' + i % 26));
  return bytes;
}

// The descriptors this process has open.
// (The listing itself holds one more while it reads, the same every time.)
int CountOpenDescriptors() { return travo_test::CountEntries("/proc/self/fd"); }

// gtest builds a new fixture for each test, so neither files nor recorded reports carry over from
// one to the next.
class StdFileTest : public ::testing::Test {
protected:
  travo_test::TempDir_t dir_;
  travo_test::TraceRecorder_t recorder_;
};

TEST_F(StdFileTest, ReadersCountAsHandlesUntilClosed)
{
  IntrusivePtr_t<StdFile_t> file = MakeFile(false, dir_.Write("data", HundredBytes()));
  EXPECT_EQ(0u, file->GetOpenHandleCount());
  FILE* first = nullptr;
  FILE* second = nullptr;
  ASSERT_EQ(travo::Good, file->OpenForReading(first).Value());
  ASSERT_EQ(travo::Good, file->OpenForReading(second).Value());
  EXPECT_EQ(2u, file->GetOpenHandleCount());
  EXPECT_EQ(travo::Good, file->Close(first).Value());
  EXPECT_EQ(1u, file->GetOpenHandleCount());
  // The stream behind this pointer is gone, so Close has to refuse it by looking among its open
  // handles, without using the stream.
  EXPECT_EQ(travo::BadInvalidArgument, file->Close(first).Value());  // closed already
  EXPECT_EQ(travo::Good, file->Close(second).Value());
  EXPECT_EQ(0u, file->GetOpenHandleCount());
}

TEST_F(StdFileTest, HandlesOfOthersAreRefusedEverywhere)
{
  std::string path = dir_.Write("data", HundredBytes());
  // The file is writable so that the refused Write below is due to the handle and not to the flag.
  IntrusivePtr_t<StdFile_t> file = MakeFile(true, path);
  // The foreign stream is open on the very same path; what counts is which object opened it.
  FILE* foreign = std::fopen(path.c_str(), "rb");
  ASSERT_NE(nullptr, foreign);
  ByteString_t buffer;
  int64_t position = 0;
  for (FILE* handle : {static_cast<FILE*>(nullptr), foreign}) {
    SCOPED_TRACE(handle == nullptr ? "null" : "foreign");
    EXPECT_EQ(travo::BadInvalidArgument, file->Close(handle).Value());
    EXPECT_EQ(travo::BadInvalidArgument, file->Read(handle, 4, buffer).Value());
    EXPECT_EQ(travo::BadInvalidArgument, file->Write(handle, Bytes("x").value).Value());
    EXPECT_EQ(travo::BadInvalidArgument, file->GetPosition(handle, position).Value());
    EXPECT_EQ(travo::BadInvalidArgument, file->SetPosition(handle, 0).Value());
  }
  // The refused Close must have left this stream open, so it is closed here by its owner.
  std::fclose(foreign);
}

TEST_F(StdFileTest, OpenModesFollowTheFlags)
{
  std::string path = dir_.Write("data", HundredBytes());
  struct Case {
    const char* what;
    bool writable, read, write, erase, append;
    uint32_t expected;
  };
  const Case kCases[] = {
      {"read and write opens for reading", true, true, true, false, false, travo::Good},
      {"erase on a file that is not writable", false, false, false, true, false, travo::BadInvalidArgument},
      {"write on a file that is not writable", false, false, true, false, false, travo::BadInvalidArgument},
      {"append on a file that is not writable", false, false, false, false, true, travo::BadInvalidArgument},
      {"no flag at all", true, false, false, false, false, travo::BadInvalidArgument},
      {"write", true, false, true, false, false, travo::Good},
      {"append", true, false, false, false, true, travo::Good},
      {"erase", true, false, false, true, false, travo::Good},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    // Written anew in each pass, because the erase row empties the file.
    dir_.Write("data", HundredBytes());
    IntrusivePtr_t<StdFile_t> file = MakeFile(c.writable, path);
    FILE* handle = nullptr;
    EXPECT_EQ(c.expected, file->Open(c.read, c.write, c.erase, c.append, handle).Value());
    if (c.expected == travo::Good) {
      EXPECT_EQ(travo::Good, file->Close(handle).Value());
    }
  }
  // Opening with no flag is the one refusal that is not reported.
  recorder_.Clear();
  IntrusivePtr_t<StdFile_t> file = MakeFile(true, path);
  FILE* handle = nullptr;
  file->Open(false, false, false, false, handle);
  EXPECT_EQ(0u, recorder_.Reports().size());
}

TEST_F(StdFileTest, AWriterIsTheOnlyHandleOfItsFile)
{
  IntrusivePtr_t<StdFile_t> file = MakeFile(true, dir_.Write("data", HundredBytes()));
  FILE* reader = nullptr;
  FILE* writer = nullptr;
  ASSERT_EQ(travo::Good, file->OpenForReading(reader).Value());
  // An open reader keeps a writer out with BadNotWritable; further down an open writer keeps a
  // reader out with BadNotReadable.
  EXPECT_EQ(travo::BadNotWritable, file->Open(false, true, false, false, writer).Value());
  EXPECT_EQ(travo::Good, file->Close(reader).Value());
  // The same call that was refused above succeeds once the reader is closed, so a refusal leaves
  // nothing behind.
  ASSERT_EQ(travo::Good, file->Open(false, true, false, false, writer).Value());
  EXPECT_EQ(travo::BadNotReadable, file->OpenForReading(reader).Value());
  EXPECT_EQ(1u, recorder_.CountReports(travo::BadNotReadable));
  EXPECT_EQ(travo::Good, file->Close(writer).Value());
}

// Once its writer is closed, a file that was written can be read back.
TEST_F(StdFileTest, WrittenAndClosedFileReadsBack)
{
  IntrusivePtr_t<StdFile_t> file = MakeFile(true, dir_.File("new"));
  FILE* writer = nullptr;
  // The flags come in the order read, write, erase, append. Erase also creates the file, which
  // does not exist yet.
  ASSERT_EQ(travo::Good, file->Open(false, false, true, false, writer).Value());
  ASSERT_EQ(travo::Good, file->Write(writer, Bytes("hello").value).Value());
  ASSERT_EQ(travo::Good, file->Close(writer).Value());
  // The size is asked after closing, since a C stream may hold written bytes in its buffer until
  // then.
  EXPECT_EQ(5, file->GetSize());
  FILE* reader = nullptr;
  ASSERT_EQ(travo::Good, file->OpenForReading(reader).Value());
  ByteString_t buffer;
  ASSERT_EQ(travo::Good, file->Read(reader, 5, buffer).Value());
  EXPECT_EQ("hello", Text(buffer, 5));
  file->Close(reader);
}

TEST_F(StdFileTest, WriteAndAppendAddAtTheEndEraseStartsAfresh)
{
  std::string path = dir_.Write("data", "abc");
  IntrusivePtr_t<StdFile_t> file = MakeFile(true, path);
  FILE* handle = nullptr;
  ASSERT_EQ(travo::Good, file->Open(false, false, false, true, handle).Value());
  int64_t position = -1;
  ASSERT_EQ(travo::Good, file->GetPosition(handle, position).Value());
  EXPECT_EQ(3, position);  // append starts at the end
  // Moving to 0 succeeds but does not change where an appending stream writes. "abc" becomes
  // "abcde" and then "abcdef", 6 bytes; had "de" overwritten the start, the size would end at 4.
  ASSERT_EQ(travo::Good, file->SetPosition(handle, 0).Value());
  ASSERT_EQ(travo::Good, file->Write(handle, Bytes("de").value).Value());  // still at the end
  file->Close(handle);
  ASSERT_EQ(travo::Good, file->Open(false, true, false, false, handle).Value());
  ASSERT_EQ(travo::Good, file->Write(handle, Bytes("f").value).Value());
  file->Close(handle);
  EXPECT_EQ(6, file->GetSize());
  // Opening for erase is enough to empty the file, without a write.
  ASSERT_EQ(travo::Good, file->Open(false, false, true, false, handle).Value());
  file->Close(handle);
  EXPECT_EQ(0, file->GetSize());
}

TEST_F(StdFileTest, ReadSizesANullBufferAndRefusesAShortOne)
{
  IntrusivePtr_t<StdFile_t> file = MakeFile(false, dir_.Write("data", HundredBytes()));
  FILE* handle = nullptr;
  ASSERT_EQ(travo::Good, file->OpenForReading(handle).Value());
  ByteString_t sized;
  // A null byte string is given the length asked for, so the caller need not size it first.
  ASSERT_EQ(travo::Good, file->Read(handle, 10, sized).Value());
  EXPECT_EQ(10, sized.Length());
  EXPECT_EQ(HundredBytes().substr(0, 10), Text(sized, 10));

  Bytes shortBytes("1234");
  ByteString_t& shortBuffer = shortBytes.value;
  // The buffer holds 4 bytes and 10 are asked for. The call is refused rather than reading less or
  // enlarging the buffer.
  EXPECT_EQ(travo::BadInvalidArgument, file->Read(handle, 10, shortBuffer).Value());
  EXPECT_EQ(travo::BadInvalidArgument, file->Read(handle, 0, sized).Value());
  EXPECT_EQ(travo::BadInvalidArgument, file->Read(handle, -1, sized).Value());

  // A longer buffer keeps its length; the bytes after count stay as they were.
  Bytes longerBytes("xxxxxxxx");
  ByteString_t& longer = longerBytes.value;
  ASSERT_EQ(travo::Good, file->Read(handle, 3, longer).Value());
  EXPECT_EQ(8, longer.Length());
  // The refused reads did not move the position, so this one starts at offset 10 and gives "KLM",
  // followed by the five old bytes.
  EXPECT_EQ(HundredBytes().substr(10, 3) + "xxxxx", Text(longer, 8));

  ASSERT_EQ(travo::Good, file->SetPosition(handle, 95).Value());
  ByteString_t tail;
  // Offsets 95 to 99 remain. A read that cannot deliver the full count fails instead of returning
  // fewer bytes.
  EXPECT_EQ(travo::BadInternalError, file->Read(handle, 10, tail).Value());  // only 5 are left
  // The file ended: no error of the system's.
  EXPECT_EQ(0, file->LastError());
  file->Close(handle);
}

TEST_F(StdFileTest, PositionsBeyondTheEndStopAtTheEnd)
{
  IntrusivePtr_t<StdFile_t> file = MakeFile(false, dir_.Write("data", HundredBytes()));
  FILE* handle = nullptr;
  ASSERT_EQ(travo::Good, file->OpenForReading(handle).Value());
  int64_t position = -1;
  struct Case {
    uint64_t set;
    int64_t expected;
  };
  // UINT64_MAX would turn into -1 as a signed offset, so it has to be held at 100 before seeking.
  // The last row shows that a smaller position still works after that.
  const Case kCases[] = {{40, 40}, {0, 0}, {100, 100}, {101, 100}, {UINT64_MAX, 100}, {99, 99}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.set);
    ASSERT_EQ(travo::Good, file->SetPosition(handle, c.set).Value());
    ASSERT_EQ(travo::Good, file->GetPosition(handle, position).Value());
    EXPECT_EQ(c.expected, position);
  }
  ASSERT_EQ(travo::Good, file->SetPosition(handle, 40).Value());
  ByteString_t one;
  ASSERT_EQ(travo::Good, file->Read(handle, 1, one).Value());
  EXPECT_EQ(HundredBytes().substr(40, 1), Text(one, 1));
  file->Close(handle);
}

TEST_F(StdFileTest, WriteNeedsAWritableFileAWriterAndBytes)
{
  IntrusivePtr_t<StdFile_t> file = MakeFile(true, dir_.Write("data", "abc"));
  FILE* reader = nullptr;
  ASSERT_EQ(travo::Good, file->OpenForReading(reader).Value());
  // The object is writable but this stream was opened for reading, so the write itself fails: an
  // internal error, not an invalid argument.
  EXPECT_EQ(travo::BadInternalError, file->Write(reader, Bytes("x").value).Value());  // a reading stream
  // A null byte string is refused as an argument, whatever the handle.
  EXPECT_EQ(travo::BadInvalidArgument, file->Write(reader, ByteString_t()).Value());
  file->Close(reader);
  IntrusivePtr_t<StdFile_t> readOnly = MakeFile(false, dir_.File("data"));
  ASSERT_EQ(travo::Good, readOnly->OpenForReading(reader).Value());
  // Here the object itself is not writable, which is answered as an invalid argument, unlike the
  // reading stream above.
  EXPECT_EQ(travo::BadInvalidArgument, readOnly->Write(reader, Bytes("x").value).Value());
  readOnly->Close(reader);
}

// The error number is what tells a missing file from an empty one to the user.
TEST_F(StdFileTest, SizeIsZeroWhenItCannotBeFoundOutAndTheErrorSaysWhy)
{
  struct Case {
    const char* what;
    std::string path;
    int64_t size;
    int32_t error;
  };
  // Size 0 has several meanings here: an empty file leaves the error at 0, while a missing path, a
  // directory and a device each set their own.
  const Case kCases[] = {
      {"missing", dir_.File("missing"), 0, ENOENT},
      {"empty", dir_.Write("empty", ""), 0, 0},
      {"hundred bytes", dir_.Write("hundred", HundredBytes()), 100, 0},
      {"a directory", dir_.Path(), 0, EISDIR},
      {"no regular file", "/dev/null", 0, EINVAL},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    IntrusivePtr_t<StdFile_t> file = MakeFile(false, c.path);
    // The size has to be asked first, because that call is what sets the error checked next.
    EXPECT_EQ(c.size, file->GetSize());
    EXPECT_EQ(c.error, file->LastError());
  }
}

TEST_F(StdFileTest, WhatCannotBeOpenedIsReported)
{
  struct Case {
    const char* what;
    std::string path;
    int32_t error;
  };
  // On Linux a plain fopen for reading succeeds on a directory and the failure comes with the
  // first read, so refusing it at opening takes a separate check.
  const Case kCases[] = {{"missing", dir_.File("missing"), ENOENT}, {"a directory", dir_.Path(), EISDIR}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    // Cleared in each pass so that the single report counted below belongs to this row.
    recorder_.Clear();
    IntrusivePtr_t<StdFile_t> file = MakeFile(false, c.path);
    FILE* handle = nullptr;
    EXPECT_EQ(travo::BadInternalError, file->OpenForReading(handle).Value());
    EXPECT_EQ(c.error, file->LastError());
    EXPECT_EQ(nullptr, handle);
    EXPECT_EQ(0u, file->GetOpenHandleCount());
    EXPECT_EQ(1u, recorder_.CountReports(travo::BadInternalError));
  }
  // With a null name there is no path to try, so opening is refused as an invalid argument and the
  // size is 0.
  IntrusivePtr_t<StdFile_t> nameless(new travo::SafeRefCount_t<StdFile_t>(), true);
  nameless->Initialise(false, IntrusivePtr_t<String_t>());
  FILE* handle = nullptr;
  EXPECT_EQ(travo::BadInvalidArgument, nameless->OpenForReading(handle).Value());
  EXPECT_EQ(0, nameless->GetSize());
}

TEST_F(StdFileTest, SecondInitialiseIsRefusedWithoutAReport)
{
  IntrusivePtr_t<StdFile_t> file = MakeFile(false, dir_.File("x"));
  recorder_.Clear();
  // The second call asks for a writable file; IsWritable staying false shows that none of it took
  // effect.
  EXPECT_EQ(travo::BadInternalError, file->Initialise(true, IntrusivePtr_t<String_t>()).Value());
  EXPECT_FALSE(file->IsWritable());
  EXPECT_EQ(0u, recorder_.Reports().size());
}

TEST_F(StdFileTest, DestructionClosesWhatIsStillOpen)
{
  std::string path = dir_.Write("data", HundredBytes());
  // Counted before the object exists, so the difference covers whatever the object holds open.
  int before = CountOpenDescriptors();
  {
    IntrusivePtr_t<StdFile_t> file = MakeFile(false, path);
    FILE* handle = nullptr;
    ASSERT_EQ(travo::Good, file->OpenForReading(handle).Value());
    // Reusing the variable drops the first pointer, so from here just the object can close that
    // stream. Both descriptors must be gone when the last reference ends with the block.
    ASSERT_EQ(travo::Good, file->OpenForReading(handle).Value());
    EXPECT_EQ(before + 2, CountOpenDescriptors());
  }
  EXPECT_EQ(before, CountOpenDescriptors());
}

}  // namespace
