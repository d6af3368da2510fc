#ifndef TRAVO_ADDRESSSPACE_BYTE_ARRAY_RECORD_WRITER_H
#define TRAVO_ADDRESSSPACE_BYTE_ARRAY_RECORD_WRITER_H

#include <cstdint>

#include "encoding/wrap_buffer.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/status.h"

namespace travo {

class BaseDataType_t;
class IBuffer_t;
class INode_t;
class IReference_t;

// Writes one node's record (see ByteArrayRecord_t) at the write position of an export
// buffer. The entry table is reserved first and filled as the values are appended
// behind it, so each entry is known when its value is written: the common attributes
// and the references first, then the class's own entries in their fixed order.
//
// The table must be contiguous in the buffer (it is filled in place); a buffer
// without that much contiguous room ends the record with BadOutOfRange.
class ByteArrayRecordWriter_t {
public:
  explicit ByteArrayRecordWriter_t(IBuffer_t& values);
  ByteArrayRecordWriter_t(const ByteArrayRecordWriter_t&) = delete;
  ByteArrayRecordWriter_t& operator=(const ByteArrayRecordWriter_t&) = delete;

  // Reserves the table for the node's references and classEntryCount class entries and
  // writes the common and the reference entries. Without storeDisplayNames the
  // DisplayName entry is 0, and readers fall back on the BrowseName.
  Status_t EncodeCommonAttributes(const INode_t& node, uint32_t classEntryCount, bool storeDisplayNames);

  // The next entry and its value.
  Status_t EncodeAttribute(const BaseDataType_t& value);
  // An empty holder writes an absent entry.
  template <typename T>
  Status_t EncodeAttribute(const IntrusivePtr_t<T>& value)
  {
    if (!value.is_set()) return EncodeAbsent();
    return EncodeAttribute(static_cast<const BaseDataType_t&>(*value));
  }
  Status_t EncodeAbsent();
  // Type, target and IsForward of one reference.
  Status_t EncodeReference(const IReference_t& reference);

  // After the class entries: every reserved entry must have been written, or the
  // record would carry whatever bytes the buffer held there.
  Status_t Finish() const;

private:
  Status_t WriteEntry(uint16_t entry);
  Status_t ReserveTable(uint32_t tableSize);

  IBuffer_t& values_;
  WrapBuffer_t table_;
  uint32_t recordStart_;
};

}  // namespace travo

#endif
