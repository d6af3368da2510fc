#include "encoding/buffer.h"

#include "runtime/trace.h"

namespace travo {

// The hosts are little-endian, so the wire order (least significant byte first) is the
// order of the value's bytes in memory: the typed copies of BufferOf_t rest on it.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the wire order is the memory order");

Status_t Buffer_t::Write(IBuffer_t& source, uint32_t length)
{
  // Nothing to take: a source without memory has no read address to ask for.
  if (length == 0) return WriteBytes(nullptr, 0);
  if (source.ContiguousUnreadCount() < length) return Status_t(BadOutOfRange);
  Status_t status = WriteBytes(source.ReadAddress(), length);
  if (status.IsBad()) return status;
  return source.IncrementReadIndex(length);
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
