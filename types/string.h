#ifndef TRAVO_TYPES_STRING_H
#define TRAVO_TYPES_STRING_H

#include <cstdint>

#include "types/byte_text.h"

namespace travo {

// UTF-8 text without a terminator. Null and empty are one state (Length -1).
class String_t : public ByteText_t<String_t> {
public:
  static constexpr uint32_t kTypeId = 12;
  static constexpr const char* kCopyFromName = "travo::String_t::CopyFrom";
  static constexpr const char* kWriteSubsetToName = "travo::String_t::WriteSubsetTo";
  static constexpr const char* kWriteSubsetFromName = "travo::String_t::WriteSubsetFrom";
  static constexpr const char* kToStringName = "travo::String_t::ToString";
  // The longest C text a string takes without a given limit is one byte less.
  static constexpr int32_t kMaxTextLength = 4096;

  String_t() {}
  ~String_t() override {}

  using ByteText_t::CopyFrom;
  Status_t CopyFrom(const char* text) { return ByteText_t::CopyFrom(text, kMaxTextLength); }
};

// Constructs a null string in the given storage and copies other into it.
Status_t ConstructStringCopy(void* storage, const String_t& other);

}  // namespace travo

#endif
