#ifndef TRAVO_TYPES_GUID_H
#define TRAVO_TYPES_GUID_H

#include <cstdint>

#include "runtime/array.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/safe_ref_count.h"
#include "types/base_data_type.h"
#include "types/value.h"

namespace travo {

// 16 bytes in wire order: Data1 (4 bytes) and Data2, Data3 (2 bytes each) least
// significant byte first, then the 8 bytes of Data4. All zero is the null Guid.
class Guid_t : public Value_t<Guid_t, BaseDataType_t> {
public:
  typedef Value_t<Guid_t, BaseDataType_t> ValueBase_t;
  TRAVO_VALUE_OPERATIONS(ValueBase_t)

  static constexpr uint32_t kTypeId = 14;
  static constexpr const char* kCopyFromName = "travo::Guid_t::CopyFrom";
  static constexpr uint32_t kSize = 16;
  // 36 characters and the terminator.
  static constexpr int32_t kTextSize = 37;

  Guid_t();
  explicit Guid_t(const uint8_t* bytes);
  Guid_t(const Guid_t& other);
  ~Guid_t() override {}
  Guid_t& operator=(const Guid_t& other);

  uint8_t* Value() { return bytes_; }
  const uint8_t* Value() const { return bytes_; }
  bool IsNull() const;

  Status_t CopyFrom(const Guid_t& source);
  Status_t CopyFrom(const uint8_t* bytes);
  Status_t CopyToBytes(uint8_t* destination) const;

  bool operator==(const Guid_t& other) const;
  // By the stored bytes, first byte first: the wire order, not that of the text form.
  bool operator>(const Guid_t& other) const;

  // A random (version 4) Guid from the kernel's generator, fit for identifiers that
  // authorise. The value is unchanged when no random bytes could be had.
  Status_t Generate();

  // The text form 8-4-4-4-12 in upper-case hexadecimal, Data1..Data3 most significant
  // digit first, with its terminator.
  Status_t ToString(IntrusivePtr_t<SafeRefCount_t<Array_t<unsigned char>>>& text) const;

private:
  uint8_t bytes_[kSize];
};

}  // namespace travo

#endif
