/*
 * Works out the endpoint URL to answer a client with, from configured host names, the port and the
 * URL the client asked for. Choose tries Match on the two host lists in turn and falls back to
 * BuildFromFirst, which uses Build to assemble the text. A null url is the sign between these
 * steps that nothing has been found yet, so it must be null when Choose is called.
 */
#include "core/endpoint_url.h"

#include "platform/memory_ops.h"
#include "runtime/trace.h"
#include "types/string.h"

namespace travo {

namespace {
const char kScheme[] = "opc.tcp://";
// Leaves out the terminating zero, which gives 10.
constexpr uint32_t kSchemeLength = sizeof kScheme - 1;
}  // namespace

Status_t EndpointUrl_t::Build(const String_t& host, uint32_t port, String_t& url)
{
  // Ten digits hold the largest 32-bit value, 4294967295. They are produced lowest first, so 4840
  // is stored as 0, 4, 8, 4 and written out from the back. Port 0 still yields one digit, as the
  // loop tests at its end.
  char digits[10];
  uint32_t digitCount = 0;
  do {
    digits[digitCount++] = static_cast<char>('0' + port % 10);
    port /= 10;
  } while (port != 0);

  uint32_t hostLength = host.Length() < 0 ? 0 : static_cast<uint32_t>(host.Length());
  // Added in 64 bits so that the sum cannot wrap before it is compared with the signed 32-bit
  // limit. Host "plc1" and port 4840 need 10 + 4 + 1 + 4 = 19 bytes.
  uint64_t total = uint64_t(kSchemeLength) + hostLength + 1 + digitCount;
  if (total > uint64_t(INT32_MAX)) return TRAVO_REPORT("travo::EndpointUrl_t::Build", BadOutOfMemory);
  String_t built;
  Status_t status = built.Payload().Initialise(static_cast<int32_t>(total));
  if (status.IsBad()) return status;
  uint8_t* out = built.Payload().Data();
  PlatformMemCopy(out, kScheme, kSchemeLength);
  out += kSchemeLength;
  // A null or empty host has no bytes, and its data pointer is not passed on.
  if (hostLength != 0) PlatformMemCopy(out, host.View().data, hostLength);
  out += hostLength;
  *out++ = ':';
  while (digitCount != 0) *out++ = static_cast<uint8_t>(digits[--digitCount]);
  return url.CopyFrom(built);
}

Status_t EndpointUrl_t::BuildFromFirst(IntrusiveList_t<String_t>& hosts, uint32_t port, String_t& url)
{
  // An empty result means an empty list or an empty first holder; both are reported as errors.
  IntrusivePtr_t<String_t> first = hosts.GetAt(0);
  if (!first.is_set()) return TRAVO_REPORT("travo::EndpointUrl_t::BuildFromFirst", BadUnexpectedError);
  return Build(*first, port, url);
}

Status_t EndpointUrl_t::Match(IntrusiveList_t<String_t>& hosts, const String_t& requested, uint32_t port,
                              String_t& url)
{
  // Without a requested URL there is nothing to compare, so the first host is used.
  if (requested.IsNull()) return BuildFromFirst(hosts, port, url);
  StringView_t text = requested.View();
  // Too short to hold a host name: Good is returned with url untouched, and the caller must look
  // at url to see that nothing matched.
  if (text.length <= static_cast<int32_t>(kSchemeLength)) return Good;
  const uint8_t* hostPart = text.data + kSchemeLength;
  uint32_t remaining = static_cast<uint32_t>(text.length) - kSchemeLength;
  // By index: an empty holder among the names must be told from the end of the list.
  for (uint32_t i = 0; i < hosts.Count(); ++i) {
    IntrusivePtr_t<String_t> host = hosts.GetAt(i);
    if (!host.is_set()) return TRAVO_REPORT("travo::EndpointUrl_t::Match", BadUnexpectedError);
    uint32_t hostLength = host->Length() < 0 ? 0 : static_cast<uint32_t>(host->Length());
    // The remainder also covers the port and path, so a longer host name cannot match.
    if (hostLength > remaining) continue;
    if (hostLength == 0 || PlatformMemCompare(hostPart, host->View().data, hostLength) == 0) {
      return url.CopyFrom(requested);
    }
  }
  return Good;
}

Status_t EndpointUrl_t::Choose(IntrusiveList_t<String_t>* primary, IntrusiveList_t<String_t>* secondary,
                               const String_t& requested, uint32_t port, String_t& url)
{
  Status_t status = Good;
  if (primary != nullptr) status = Match(*primary, requested, port, url);
  // Also runs when the primary list failed with an error, whose status is then replaced.
  if (url.IsNull() && secondary != nullptr) status = Match(*secondary, requested, port, url);
  if (url.IsNull()) {
    // Testing the count keeps BuildFromFirst from being called on an empty list.
    if (primary != nullptr && primary->Count() != 0) {
      status = BuildFromFirst(*primary, port, url);
    } else if (secondary != nullptr && secondary->Count() != 0) {
      status = BuildFromFirst(*secondary, port, url);
    } else {
      // Neither list has a name to offer. If the requested URL is null as well, there is no text
      // to answer with.
      status = url.CopyFrom(requested);
    }
  }
  return status;
}

}  // namespace travo
