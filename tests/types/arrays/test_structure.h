#ifndef TRAVO_TESTS_TYPES_ARRAYS_TEST_STRUCTURE_H
#define TRAVO_TESTS_TYPES_ARRAYS_TEST_STRUCTURE_H

#include <cstdint>

#include "encoding/i_codec.h"
#include "types/numbers.h"
#include "types/structure.h"
#include "types/value.h"

namespace arrays_test {

// A structure of one Int32 field, so that structure arrays can be tested apart from
// the service structures.
class TestStructure_t : public travo::Value_t<TestStructure_t, travo::Structure_t> {
public:
  typedef travo::Value_t<TestStructure_t, travo::Structure_t> ValueBase_t;
  TRAVO_VALUE_OPERATIONS(ValueBase_t)

  static constexpr uint32_t kTypeId = 60001;
  static constexpr uint32_t kEncodingId = 60003;
  static constexpr const char* kCopyFromName = "arrays_test::TestStructure_t::CopyFrom";

  TestStructure_t() {}
  ~TestStructure_t() override {}

  travo::Int32_t& Field() { return field_; }
  const travo::Int32_t& Field() const { return field_; }

  uint32_t EncodingId(uint16_t& namespaceIndex) const override
  {
    namespaceIndex = 0;
    return kEncodingId;
  }
  using travo::Structure_t::EncodingId;
  using travo::Structure_t::CopyTo;

  bool operator==(const TestStructure_t& other) const { return field_ == other.field_; }
  bool operator>(const TestStructure_t& other) const { return field_ > other.field_; }
  travo::Status_t CopyFrom(const TestStructure_t& source) { return field_.CopyFrom(source.field_); }

  travo::Status_t Encode(travo::ICodec_t& encoder, travo::IBuffer_t& buffer) const override
  {
    return field_.Encode(encoder, buffer);
  }
  static travo::Status_t Decode(travo::IBuffer_t& buffer, travo::ICodec_t& decoder, TestStructure_t& result)
  {
    return travo::Int32_t::Decode(buffer, decoder, result.field_);
  }

private:
  travo::Int32_t field_;
};

}  // namespace arrays_test

#endif
