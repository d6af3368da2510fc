#ifndef TRAVO_ENCODING_SERVICE_REQUEST_TABLE_H
#define TRAVO_ENCODING_SERVICE_REQUEST_TABLE_H

#include <cstdint>
#include <new>

#include "runtime/intrusive_ptr.h"
#include "runtime/safe_ref_count.h"
#include "runtime/status.h"
#include "runtime/trace.h"

namespace travo {

class IBuffer_t;
class ICodec_t;
class RequestMessage_t;

// Makes the request of one class and decodes its header and body; request changes only
// when both decode, so a half-read request never outlives the call.
typedef Status_t (*RequestDecoder_t)(IBuffer_t& buffer, ICodec_t& codec, IntrusivePtr_t<RequestMessage_t>& request);

// One service request the server takes: the DefaultBinary encoding id of the request
// (namespace 0) and how to decode it.
struct ServiceRequest_t {
  uint32_t encodingId;
  RequestDecoder_t decode;
};

// The entry of a request encoding id, or null for a service the server does not offer.
const ServiceRequest_t* FindServiceRequest(uint32_t encodingId);

// The decoder of every table line: a new T, filled by T's own static Decode.
template <typename T>
Status_t DecodeRequestAs(IBuffer_t& buffer, ICodec_t& codec, IntrusivePtr_t<RequestMessage_t>& request)
{
  IntrusivePtr_t<T> decoded(new (std::nothrow) SafeRefCount_t<T>(), true);
  if (!decoded.is_set()) return TRAVO_REPORT("travo::UABinaryCodec_t::Decode", BadOutOfMemory);
  Status_t status = T::Decode(buffer, codec, *decoded);
  if (status.IsBad()) return status;
  request = static_cast<IntrusivePtr_t<T>&&>(decoded);
  return status;
}

}  // namespace travo

#endif
