#ifndef TRAVO_TYPES_BYTE_TEXT_H
#define TRAVO_TYPES_BYTE_TEXT_H

#include <cstdint>
#include <new>

#include "platform/memory_ops.h"
#include "runtime/array.h"
#include "runtime/safe_ref_count.h"
#include "runtime/scoped_ptr.h"
#include "runtime/trace.h"
#include "runtime/utilities.h"
#include "types/byte_string.h"
#include "types/value.h"

namespace travo {

// The bytes of a text without owning them; data is null for a null text.
struct StringView_t {
  int32_t length;
  const uint8_t* data;
};

// What String_t and XmlElement_t share: a byte string payload that does the work.
// Lengths and ranges count bytes, not characters. X provides the report names
// kCopyFromName, kWriteSubsetToName, kWriteSubsetFromName and kToStringName.
template <typename X>
class ByteText_t : public Value_t<X, BaseDataType_t> {
public:
  typedef Value_t<X, BaseDataType_t> ValueBase_t;
  TRAVO_VALUE_OPERATIONS(ValueBase_t)

  ByteText_t() {}
  ~ByteText_t() override {}

  int32_t Length() const { return payload_.Length(); }
  bool IsNull() const { return payload_.IsNull(); }
  ByteString_t& Payload() { return payload_; }
  const ByteString_t& Payload() const { return payload_; }
  StringView_t View() const
  {
    StringView_t view;
    view.length = payload_.Length();
    view.data = payload_.Data();
    return view;
  }

  bool operator==(const X& other) const { return payload_ == other.Payload(); }
  bool operator>(const X& other) const { return payload_ > other.Payload(); }

  Status_t CopyFrom(const X& source) { return payload_.CopyFrom(source.Payload()); }

  // The bytes before the terminator, which must lie within the first maxLength bytes;
  // an empty text makes the value null. On failure the value is unchanged.
  Status_t CopyFrom(const char* text, int32_t maxLength)
  {
    if (text == nullptr) return TRAVO_REPORT(X::kCopyFromName, BadInvalidArgument);
    int32_t length = maxLength < 0 ? 0 : Utilities_t::BoundedStringLength(text, uint32_t(maxLength));
    if (length == maxLength) return TRAVO_REPORT(X::kCopyFromName, BadInvalidArgument);
    return payload_.CopyFrom(reinterpret_cast<const uint8_t*>(text), length);
  }

  // A NUL-terminated copy; a null value gives an array without storage.
  Status_t ToString(ScopedPtr_t<Array_t<char>>& text) const
  {
    Array_t<char>* copy = new (std::nothrow) Array_t<char>();
    text.reset(copy);
    if (copy == nullptr) return TRAVO_REPORT(X::kToStringName, BadOutOfMemory);
    int32_t size = Length() + 1;
    if (size <= 0) return Status_t();
    Status_t status = copy->Initialise(size);
    if (status.IsBad()) return status;
    PlatformMemCopy(copy->Value(), payload_.Data(), uint32_t(size - 1));
    (*copy)[uint32_t(size - 1)] = '\0';
    return Status_t();
  }

  // The selected bytes as a new value of this class, also when no range is given.
  Status_t WriteSubsetTo(const Array_t<IndexRange_t>& indexRange,
                         IntrusivePtr_t<BaseDataType_t>& destination) const override
  {
    IntrusivePtr_t<BaseDataType_t> bytes;
    Status_t status = payload_.WriteSubsetTo(indexRange, bytes);
    if (status.IsBad() || !bytes.is_set()) return status;
    IntrusivePtr_t<X> subset(new (std::nothrow) SafeRefCount_t<X>(), true);
    if (!subset.is_set()) return TRAVO_REPORT(X::kWriteSubsetToName, BadOutOfMemory);
    status = subset->Payload().CopyFrom(*bytes);
    if (status.IsBad()) return status;
    destination = subset;
    return status;
  }

  // Only a value of this class is a source: an array of Bytes is no text.
  Status_t WriteSubsetFrom(const Array_t<IndexRange_t>& indexRange, const BaseDataType_t& source) override
  {
    const X* text = ::travo::RuntimeCast<const X*>(&source);
    if (text == nullptr) return TRAVO_REPORT(X::kWriteSubsetFromName, BadTypeMismatch);
    return payload_.WriteSubsetFrom(indexRange, text->Payload());
  }

private:
  ByteString_t payload_;
};

}  // namespace travo

#endif
