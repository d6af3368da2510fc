#include "services/service_actor.h"

#include <new>

#include "runtime/trace.h"
#include "types/date_time.h"

namespace travo {

Status_t ServiceActor_t::Bind(const IntrusivePtr_t<ServerConfiguration_t>& configuration)
{
  serverConfiguration_ = configuration;
  return Actor_t::Initialise(IntrusivePtr_t<IActorRegistry_t>(configuration));
}

void ServiceActor_t::AddressResponse(const RequestMessage_t& request, ResponseMessage_t& response)
{
  response.GetRequestId() = request.GetRequestId();
  response.GetSessionId() = request.GetSessionId();
  response.GetResponseHeader().GetTimestamp() = ServerConfiguration_t::Now();
  response.GetResponseHeader().GetRequestHandle() = request.GetRequestHeader().RequestHandle();
}

Status_t ServiceActor_t::WrapResponse(IntrusivePtr_t<ResponseMessage_t> response, ScopedPtr_t<ResponseEvent_t>& holder,
                                      const char* functionName)
{
  holder.reset(new (std::nothrow) ResponseEvent_t());
  if (!holder.is_set()) return TRAVO_REPORT(functionName, BadOutOfMemory);
  holder->GetResponse() = static_cast<IntrusivePtr_t<ResponseMessage_t>&&>(response);
  return Status_t();
}

}  // namespace travo
