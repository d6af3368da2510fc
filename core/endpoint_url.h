#ifndef TRAVO_CORE_ENDPOINT_URL_H
#define TRAVO_CORE_ENDPOINT_URL_H

#include <cstdint>

#include "runtime/intrusive_list.h"
#include "runtime/status.h"

namespace travo {

class String_t;

// The endpoint URL the server answers a client with. A client that reached the server
// under one of its configured host names gets its own URL back, exactly as it sent it;
// otherwise the URL is made from the first configured host name and the TCP port. With
// no host names configured the client's URL is answered as it came.
class EndpointUrl_t {
public:
  // "opc.tcp://", the host, ":" and the port in decimal.
  static Status_t Build(const String_t& host, uint32_t port, String_t& url);

  // Leaves url null when the requested URL names none of the hosts. A requested URL is
  // matched on what follows its first ten characters, the length of "opc.tcp://", and
  // a host matches a host part that begins with it.
  static Status_t Match(IntrusiveList_t<String_t>& hosts, const String_t& requested, uint32_t port, String_t& url);

  // The full choice: the primary names first, then the secondary ones, then the first
  // name of either list, then the requested URL itself. Every step runs; the status of
  // the last one decides.
  static Status_t Choose(IntrusiveList_t<String_t>* primary, IntrusiveList_t<String_t>* secondary,
                         const String_t& requested, uint32_t port, String_t& url);

private:
  static Status_t BuildFromFirst(IntrusiveList_t<String_t>& hosts, uint32_t port, String_t& url);
};

}  // namespace travo

#endif
