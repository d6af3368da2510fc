#include "encoding/buffer.h"

#include <cstring>

#include "runtime/trace.h"

namespace travo {

// The hosts are little-endian, so the wire order (least significant byte first) is the
// order of the value's bytes in memory.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the wire order is the memory order");

template <typename T>
Status_t Buffer_t::WriteValue(T value)
{
  uint8_t bytes[sizeof(T)];
  std::memcpy(bytes, &value, sizeof(T));
  return WriteBytes(bytes, sizeof(T));
}

template <typename T>
Status_t Buffer_t::ReadValue(T& value)
{
  uint8_t bytes[sizeof(T)];
  Status_t status = ReadBytes(bytes, sizeof(T), true);
  if (status.IsBad()) return status;
  std::memcpy(&value, bytes, sizeof(T));
  return status;
}

Status_t Buffer_t::Write(bool value) { return WriteValue<uint8_t>(value ? 1 : 0); }
Status_t Buffer_t::Write(int8_t value) { return WriteValue(value); }
Status_t Buffer_t::Write(uint8_t value) { return WriteValue(value); }
Status_t Buffer_t::Write(int16_t value) { return WriteValue(value); }
Status_t Buffer_t::Write(uint16_t value) { return WriteValue(value); }
Status_t Buffer_t::Write(int32_t value) { return WriteValue(value); }
Status_t Buffer_t::Write(uint32_t value) { return WriteValue(value); }
Status_t Buffer_t::Write(int64_t value) { return WriteValue(value); }
Status_t Buffer_t::Write(uint64_t value) { return WriteValue(value); }
Status_t Buffer_t::Write(float value) { return WriteValue(value); }
Status_t Buffer_t::Write(double value) { return WriteValue(value); }
Status_t Buffer_t::Write(const uint8_t* data, uint32_t length) { return WriteBytes(data, length); }

Status_t Buffer_t::Write(IBuffer_t& source, uint32_t length)
{
  // Nothing to take: a source without memory has no read address to ask for.
  if (length == 0) return WriteBytes(nullptr, 0);
  if (source.ContiguousUnreadCount() < length) return Status_t(BadOutOfRange);
  Status_t status = WriteBytes(source.ReadAddress(), length);
  if (status.IsBad()) return status;
  return source.IncrementReadIndex(length);
}

Status_t Buffer_t::Read(bool& value)
{
  uint8_t byte = 0;
  Status_t status = ReadBytes(&byte, 1, true);
  if (status.IsBad()) return status;
  value = (byte != 0);
  return status;
}

Status_t Buffer_t::Read(int8_t& value) { return ReadValue(value); }
Status_t Buffer_t::Read(uint8_t& value) { return ReadValue(value); }
Status_t Buffer_t::Read(int16_t& value) { return ReadValue(value); }
Status_t Buffer_t::Read(uint16_t& value) { return ReadValue(value); }
Status_t Buffer_t::Read(int32_t& value) { return ReadValue(value); }
Status_t Buffer_t::Read(uint32_t& value) { return ReadValue(value); }
Status_t Buffer_t::Read(int64_t& value) { return ReadValue(value); }
Status_t Buffer_t::Read(uint64_t& value) { return ReadValue(value); }
Status_t Buffer_t::Read(float& value) { return ReadValue(value); }
Status_t Buffer_t::Read(double& value) { return ReadValue(value); }

Status_t Buffer_t::Read(uint8_t* destination, uint32_t length, bool advance)
{
  return ReadBytes(destination, length, advance);
}

// Piece by piece, so that the copy crosses the breaks of a chunked source or destination.
Status_t Buffer_t::CopyFrom(IBuffer_t& source, uint32_t length)
{
  do {
    uint32_t room = ContiguousSpaceRemaining();
    uint32_t available = source.ContiguousUnreadCount();
    if (room == 0 || available == 0) return TRAVO_REPORT("travo::Buffer_t::CopyFrom", BadOutOfRange);
    uint32_t piece = length;
    if (available < piece) piece = available;
    if (room < piece) piece = room;
    Status_t status = Write(source.ReadAddress(), piece);
    if (status.IsBad()) return status;
    length -= piece;
    source.IncrementReadIndex(piece);
  } while (length > 0);
  return Status_t();
}

}  // namespace travo
