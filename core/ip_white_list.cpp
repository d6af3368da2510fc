/*
 * Parses, stores and looks up the peer addresses that may connect, each kept as its own counted
 * byte string. Remove and Contains rewind and advance the list's one cursor, so their walks must
 * not overlap.
 */
#include "core/ip_white_list.h"

#include <new>

#include "runtime/safe_ref_count.h"
#include "runtime/trace.h"
#include "types/ipv4_text.h"
#include "types/string.h"

namespace travo {

Status_t IPWhiteList_t::ParseAddress(const String_t& text, ByteString_t& bytes)
{
  StringView_t view = text.View();
  uint8_t address[4] = {0, 0, 0, 0};
  if (ParseIPv4Text(&view, address) != 0) return BadInvalidArgument;
  return bytes.CopyFrom(address, 4);
}

Status_t IPWhiteList_t::Add(const ByteString_t& address)
{
  IntrusivePtr_t<ByteString_t> entry(new (std::nothrow) SafeRefCount_t<ByteString_t>(), true);
  if (!entry.is_set()) return TRAVO_REPORT("travo::IPWhiteList_t::Add", BadOutOfMemory);
  // Filled before it is linked, so a failed copy leaves no half-made entry behind.
  Status_t status = entry->CopyFrom(address);
  if (status.IsBad()) return status;
  return addresses_.AddToTail(IntrusivePtr_t<const ByteString_t>(entry));
}

Status_t IPWhiteList_t::Remove(const ByteString_t& address)
{
  addresses_.ResetCurrent();
  for (IntrusivePtr_t<const ByteString_t> entry = addresses_.GetNext(); entry.is_set(); entry = addresses_.GetNext()) {
    if (*entry == address) {
      addresses_.DeleteCurrent();
      // Stops at once, so an address listed twice stays listed once.
      return Good;
    }
  }
  return BadNotFound;
}

bool IPWhiteList_t::Contains(const ByteString_t& address)
{
  addresses_.ResetCurrent();
  for (IntrusivePtr_t<const ByteString_t> entry = addresses_.GetNext(); entry.is_set(); entry = addresses_.GetNext()) {
    if (*entry == address) return true;
  }
  return false;
}

}  // namespace travo
