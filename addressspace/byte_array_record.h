#ifndef TRAVO_ADDRESSSPACE_BYTE_ARRAY_RECORD_H
#define TRAVO_ADDRESSSPACE_BYTE_ARRAY_RECORD_H

#include <cstdint>

#include "runtime/intrusive_ptr.h"
#include "runtime/status.h"

namespace travo {

class WrapBuffer_t;

// One node's record inside an imported byte array, read in place. A record starts with
// a table of UInt16 entries, one per attribute slot; an entry that is not 0 says how
// many bytes after the entry itself the attribute's UA binary value starts, 0 marks an
// absent attribute. The slots are the common attributes, three per reference (type,
// target, IsForward) and then a fixed number per node class:
//
//   0 NodeId  1 BrowseName  2 DisplayName  3 Description  4 NodeClass
//   5 RequiresSecureTransportLayer  6 reference count r
//   7 + 3i .. 9 + 3i  reference i      7 + 3r + k  class entry k
//
// The bytes come from outside the process, so every read is bounded by the record's
// end: an entry or a value that would lie beyond it is BadDecodingError, never a read
// past the array. A NodeId entry is not tested for 0: it decodes from the entry's own
// two zero bytes, the null NodeId.
class ByteArrayRecord_t {
public:
  static constexpr uint32_t kNodeIdEntry = 0;
  static constexpr uint32_t kBrowseNameEntry = 1;
  static constexpr uint32_t kDisplayNameEntry = 2;
  static constexpr uint32_t kDescriptionEntry = 3;
  static constexpr uint32_t kNodeClassEntry = 4;
  static constexpr uint32_t kRequiresSecureTransportLayerEntry = 5;
  static constexpr uint32_t kReferenceCountEntry = 6;
  static constexpr uint32_t kCommonEntryCount = 7;
  static constexpr uint32_t kEntriesPerReference = 3;
  static constexpr uint32_t kEntrySize = 2;
  // An entry is a UInt16, so no value may start further than this after its entry;
  // since the first value follows the table, the table is no longer either.
  static constexpr uint32_t kMaxEntryOffset = 65535;

  ByteArrayRecord_t() : start_(nullptr), length_(0) {}
  ByteArrayRecord_t(const uint8_t* start, uint32_t length) : start_(start), length_(length) {}

  const uint8_t* Start() const { return start_; }
  uint32_t Length() const { return length_; }

  // Bytes of the table of a record with r references and a class entries.
  static uint32_t TableSize(uint32_t referenceCount, uint32_t classEntryCount)
  {
    return kEntrySize * (kCommonEntryCount + kEntriesPerReference * referenceCount + classEntryCount);
  }
  // Where the three entries of reference i start.
  static uint32_t ReferencePosition(uint32_t index)
  {
    return kEntrySize * (kCommonEntryCount + kEntriesPerReference * index);
  }

  // The value of entry `index` of the table part that starts at byte `tablePosition`,
  // as a new object: BadNotFound for an absent entry (except NodeIds), the codec's
  // status for a value that does not decode, BadDecodingError for one outside the
  // record. Defined for the attribute value classes a record holds.
  template <typename T>
  IntrusivePtr_t<T> Decode(uint32_t tablePosition, uint32_t index, Status_t& status) const;

  // Entry 6.
  Status_t ReferenceCount(uint32_t& count) const;
  // Where class entry 0 lies: after the common entries and those of the references.
  Status_t ClassEntriesPosition(uint32_t& position) const;
  // The NodeClass entry as a number; 0 when it cannot be decoded.
  int32_t NodeClass(Status_t& status) const;

  // Whether the record can stand for a node of a class with this many class entries:
  // the table fits, every entry points inside the record, and every common attribute
  // and every reference decodes. Done once, when a node is made over the record, so
  // that damage is refused at the import rather than met by a later read.
  Status_t Validate(uint32_t classEntryCount) const;

  // Whether entries 0, 1, ... of the part at tablePosition are each absent or decode
  // as the class given for them, in order: the class entries' check.
  template <typename... T>
  Status_t CheckEntries(uint32_t tablePosition) const
  {
    uint32_t index = 0;
    Status_t status;
    // Stops at the first entry that fails; the rest are not decoded.
    bool good = ((status = CheckEntry<T>(tablePosition, index++), status.IsGood()) && ...);
    (void)good;
    return status;
  }
  template <typename T>
  Status_t CheckEntry(uint32_t tablePosition, uint32_t index) const
  {
    Status_t status;
    IntrusivePtr_t<T> value = Decode<T>(tablePosition, index, status);
    if (value.is_set() || status == BadNotFound) return Status_t();
    return status;
  }

private:
  Status_t ReadEntry(uint32_t position, uint16_t& entry) const;
  // A read-only window from where the entry points to the end of the record.
  Status_t ValueWindow(uint32_t entryPosition, uint16_t entry, WrapBuffer_t& window) const;

  const uint8_t* start_;
  uint32_t length_;
};

}  // namespace travo

#endif
