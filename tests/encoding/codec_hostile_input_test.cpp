#include <gtest/gtest.h>

#include <string>

#include "tests/encoding/codec_test_support.h"
#include "tests/support/test_memory.h"
#include "tests/support/trace_recorder.h"
#include "types/array_ua.h"
#include "types/byte_string.h"
#include "types/data_value.h"
#include "types/diagnostic_info.h"
#include "types/localized_text.h"
#include "types/qualified_name.h"
#include "types/request_message.h"
#include "types/string.h"
#include "types/structure.h"

namespace {

using namespace travo;
using travo_test::Bytes_t;
using travo_test::FromHex;
using travo_test::InputBuffer_t;

enum class Kind_t { Variant, DataValue, DiagnosticInfo, ExtensionObject, LocalizedText, QualifiedName, Request };

Status_t DecodeAs(Kind_t kind, const Bytes_t& bytes)
{
  InputBuffer_t input(bytes);
  UABinaryCodec_t codec;
  Status_t status;
  switch (kind) {
    case Kind_t::Variant: {
      IntrusivePtr_t<BaseDataType_t> value;
      status = codec.Decode(input.Buffer(), value);
      break;
    }
    case Kind_t::DataValue: {
      DataValue_t value;
      status = codec.Decode(input.Buffer(), value);
      break;
    }
    case Kind_t::DiagnosticInfo: {
      DiagnosticInfo_t value;
      status = codec.Decode(input.Buffer(), value);
      break;
    }
    case Kind_t::ExtensionObject: {
      IntrusivePtr_t<Structure_t> value;
      status = codec.Decode(input.Buffer(), value);
      break;
    }
    case Kind_t::LocalizedText: {
      LocalizedText_t value;
      status = codec.Decode(input.Buffer(), value);
      break;
    }
    case Kind_t::QualifiedName: {
      QualifiedName_t value;
      status = codec.Decode(input.Buffer(), value);
      break;
    }
    case Kind_t::Request: {
      IntrusivePtr_t<RequestMessage_t> value;
      status = codec.Decode(input.Buffer(), value);
      break;
    }
  }
  EXPECT_EQ(codec.Depth(), 0u);
  return status;
}

// Every length and count on the wire is held against the bytes that are left before
// anything is allocated for it: a claim of 0x7FFFFFFF items with nothing behind it
// fails, and no allocation larger than the message reaches the memory hooks.
TEST(CodecHostileInput, HugeCountsWithoutDataAllocateNothingLarge)
{
  struct Case {
    const char* name;
    Kind_t kind;
    const char* wire;
    uint32_t bytesPerWireByte;  // what a count the data backs may cost: a holder per element
  };
  const Case kCases[] = {
    {"string in a variant", Kind_t::Variant, "0C FF FF FF 7F", 1},
    {"byte string in a variant", Kind_t::Variant, "0F FF FF FF 7F 00", 1},
    {"xml in a variant", Kind_t::Variant, "10 FF FF FF 7F", 1},
    {"array of Int32", Kind_t::Variant, "86 FF FF FF 7F", 1},
    {"array of Boolean", Kind_t::Variant, "81 FF FF FF 7F 01", 1},
    {"array of strings", Kind_t::Variant, "8C FF FF FF 7F", 1},
    {"array of variants", Kind_t::Variant, "98 FF FF FF 7F 00", 1},
    {"array of extension objects", Kind_t::Variant, "96 FF FF FF 7F", 1},
    {"array of NodeIds", Kind_t::Variant, "91 FF FF FF 7F", 1},
    {"array with a string count inside", Kind_t::Variant, "8C 02 00 00 00 FF FF FF 7F", 8},
    {"dimensions", Kind_t::Variant, "C6 01 00 00 00 07 00 00 00 FF FF FF 7F", 1},
    {"string NodeId", Kind_t::Variant, "11 03 00 00 FF FF FF 7F", 1},
    {"opaque NodeId", Kind_t::Variant, "11 05 00 00 FF FF FF 7F", 1},
    {"extension object body", Kind_t::ExtensionObject, "01 00 76 03 01 FF FF FF 7F", 1},
    {"xml body", Kind_t::ExtensionObject, "01 00 76 03 02 FF FF FF 7F", 1},
    {"data value's variant", Kind_t::DataValue, "01 8C FF FF FF 7F", 1},
    {"additional info", Kind_t::DiagnosticInfo, "10 FF FF FF 7F", 1},
    {"inner additional info", Kind_t::DiagnosticInfo, "40 40 10 FF FF FF 7F", 1},
    {"locale", Kind_t::LocalizedText, "01 FF FF FF 7F", 1},
    {"name", Kind_t::QualifiedName, "00 00 FF FF FF 7F", 1},
    {"request encoding id URI", Kind_t::Request, "81 00 77 02 FF FF FF 7F", 1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Bytes_t bytes = FromHex(c.wire);
    travo_test::TraceRecorder_t recorder;
    travo_test::ResetMemoryStats();
    EXPECT_TRUE(DecodeAs(c.kind, bytes).IsBad());
    EXPECT_LE(travo_test::MemoryStats().largestRequest, bytes.size() * c.bytesPerWireByte);
  }
}

// 101 arrays of variants, one inside the other, each announcing one element.
TEST(CodecHostileInput, DeepNestingEndsAtTheLimitNotTheStack)
{
  std::string wire;
  for (int i = 0; i < 101; ++i) wire += "98 01 00 00 00 ";
  wire += "06 01 00 00 00";
  travo_test::TraceRecorder_t recorder;
  EXPECT_EQ(DecodeAs(Kind_t::Variant, FromHex(wire)), BadDecodingError);
  EXPECT_GE(recorder.CountReports(BadDecodingError), 1u);

  // A long nesting costs no more than the limit: a hostile input of 100000 levels is
  // refused the same way, in the same bounded stack.
  Bytes_t hostile;
  for (int i = 0; i < 100000; ++i) {
    for (uint8_t byte : {0x98, 0x01, 0x00, 0x00, 0x00}) hostile.push_back(byte);
  }
  EXPECT_EQ(DecodeAs(Kind_t::Variant, hostile), BadDecodingError);

  // The same below a data value: its variant counts against the same limit.
  Bytes_t mixed;
  mixed.push_back(0x01);
  for (uint8_t byte : hostile) mixed.push_back(byte);
  EXPECT_EQ(DecodeAs(Kind_t::DataValue, mixed), BadDecodingError);
}

// Every prefix of a valid message is a message cut short: each one must end in a status,
// never in a read past its end (which the sanitizer build would catch).
TEST(CodecHostileInput, EveryTruncationFailsCleanly)
{
  struct Case {
    const char* name;
    Kind_t kind;
    const char* wire;
  };
  const Case kCases[] = {
    {"matrix", Kind_t::Variant,
     "C6 04 00 00 00 01 00 00 00 02 00 00 00 03 00 00 00 04 00 00 00 02 00 00 00 02 00 00 00 02 00 00 00"},
    {"array of variants", Kind_t::Variant,
     "98 02 00 00 00 0C 02 00 00 00 48 69 15 03 02 00 00 00 65 6E 01 00 00 00 78"},
    {"data value", Kind_t::DataValue,
     "3F 03 09 00 00 3C 80 01 00 00 00 00 00 00 00 0A 00 02 00 00 00 00 00 00 00 14 00"},
    {"diagnostic info", Kind_t::DiagnosticInfo,
     "7F 01 00 00 00 02 00 00 00 04 00 00 00 03 00 00 00 01 00 00 00 78 00 00 07 80 01 05 00 00 00"},
    {"extension object", Kind_t::ExtensionObject,
     "01 00 76 03 01 10 00 00 00 00 00 00 00 00 00 F0 3F 00 00 00 00 00 00 00 40"},
    {"expanded NodeId in a variant", Kind_t::Variant, "12 C1 00 CD 08 01 00 00 00 75 03 00 00 00"},
    {"guid NodeId in a variant", Kind_t::Variant, "11 04 02 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10"},
    {"read request", Kind_t::Request,
     "01 00 77 02 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 FF FF FF FF 00 00 00 00 00 00 00 "
     "00 00 00 00 00 00 00 00 02 00 00 00 01 00 00 00 00 55 0D 00 00 00 FF FF FF FF 00 00 FF FF FF FF"},
  };
  travo_test::TraceRecorder_t recorder;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Bytes_t bytes = FromHex(c.wire);
    EXPECT_TRUE(DecodeAs(c.kind, bytes).IsGood());
    for (size_t length = 0; length < bytes.size(); ++length) {
      SCOPED_TRACE(length);
      EXPECT_TRUE(DecodeAs(c.kind, Bytes_t(bytes.begin(), bytes.begin() + length)).IsBad());
    }
  }
}

}  // namespace
