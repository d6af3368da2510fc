#ifndef TRAVO_TYPES_BYTE_STRING_H
#define TRAVO_TYPES_BYTE_STRING_H

#include <cstdint>

#include "runtime/array.h"
#include "types/base_data_type.h"
#include "types/value.h"

namespace travo {

// The bytes of a byte string without owning them.
struct ByteStringView_t {
  int32_t length;
  int32_t size;
  const uint8_t* data;
};

// A counted sequence of bytes, any byte value included. There is no empty state:
// zero bytes make it null (Length -1, Data null).
class ByteString_t : public Value_t<ByteString_t, BaseDataType_t> {
public:
  typedef Value_t<ByteString_t, BaseDataType_t> ValueBase_t;
  TRAVO_VALUE_OPERATIONS(ValueBase_t)

  static constexpr uint32_t kTypeId = 15;
  static constexpr const char* kCopyFromName = "travo::ByteString_t::CopyFrom";

  ByteString_t() {}
  ~ByteString_t() override {}

  int32_t Length() const { return bytes_.Value() == nullptr ? -1 : bytes_.Size(); }
  bool IsNull() const { return Length() == -1; }
  uint8_t* Data() { return bytes_.Value(); }
  const uint8_t* Data() const { return bytes_.Value(); }
  ByteStringView_t View() const
  {
    ByteStringView_t view;
    view.length = Length();
    view.size = view.length;
    view.data = Data();
    return view;
  }

  // Room for length bytes of undefined content; 0 or less makes the value null.
  Status_t Initialise(int32_t length);

  // Every byte copy into a byte string passes here. The copy is built before the old
  // bytes go, so a failure leaves the value as it was and a value may copy from itself.
  virtual Status_t CopyFrom(const uint8_t* data, int32_t length);
  Status_t CopyFrom(const ByteString_t& source) { return CopyFrom(source.Data(), source.Length()); }
  // Takes a byte string (or a derived class) and an array of Bytes.
  Status_t CopyFrom(const BaseDataType_t& source) override;

  // The elements of an array of Bytes as bytes.
  Status_t CopyFromByteArray(const BaseDataType_t& source);
  // Bytes start..end from the first elements of an array of Bytes; the rest is kept.
  Status_t CopyFromByteArray(const BaseDataType_t& source, uint32_t start, uint32_t end);

  bool operator==(const ByteString_t& other) const;
  // Lexicographic by unsigned byte, a prefix first; null orders as empty.
  bool operator>(const ByteString_t& other) const;

  // One range of bytes; a range running past the end is cut to the end.
  Status_t WriteSubsetTo(const Array_t<IndexRange_t>& indexRange,
                         IntrusivePtr_t<BaseDataType_t>& destination) const override;
  // Overwrites one range of bytes in place; the length never changes.
  Status_t WriteSubsetFrom(const Array_t<IndexRange_t>& indexRange, const BaseDataType_t& source) override;

  // The one range of a byte subset: inclusive bounds within a value of length bytes, the
  // end cut to the last byte. Bad when the ranges are not one dimension with start <= end
  // (BadIndexRangeInvalid) or start lies past the bytes (BadIndexRangeNoData).
  static Status_t ByteRange(const Array_t<IndexRange_t>& indexRange, int32_t length, const char* reporter,
                            uint32_t& start, uint32_t& end);

private:
  Array_t<uint8_t> bytes_;
};

}  // namespace travo

#endif
