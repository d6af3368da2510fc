#ifndef TRAVO_CORE_IP_WHITE_LIST_H
#define TRAVO_CORE_IP_WHITE_LIST_H

#include <cstdint>

#include "runtime/intrusive_list.h"
#include "runtime/status.h"
#include "types/byte_string.h"

namespace travo {

class String_t;

// The peer addresses the network loop accepts while the list is not empty; adding the
// first address switches the check on and removing the last switches it off. An address
// is its bytes, normally the four of an IPv4 address in the order of its dotted text;
// the same address may be listed more than once.
//
// No lock of its own: the configuration serialises every use. Lookups are unreported:
// a refused text or a missing address is an answer, not a fault.
class IPWhiteList_t {
public:
  IPWhiteList_t() {}
  IPWhiteList_t(const IPWhiteList_t&) = delete;
  IPWhiteList_t& operator=(const IPWhiteList_t&) = delete;

  // The bytes of a dotted IPv4 text: exactly four decimal groups of 0..255. Anything
  // else is BadInvalidArgument and leaves bytes unchanged.
  static Status_t ParseAddress(const String_t& text, ByteString_t& bytes);

  // BadOutOfMemory (reported) leaves the list unchanged.
  Status_t Add(const ByteString_t& address);
  // Removes the first equal entry; BadNotFound when there is none.
  Status_t Remove(const ByteString_t& address);
  void Clear() { addresses_.DeleteAll(); }
  bool Contains(const ByteString_t& address);
  bool IsEnabled() const { return addresses_.Count() != 0; }
  uint32_t Count() const { return addresses_.Count(); }

private:
  IntrusiveList_t<const ByteString_t> addresses_;
};

}  // namespace travo

#endif
