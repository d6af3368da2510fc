#ifndef TRAVO_CORE_CREATE_SELF_SIGNED_CERTIFICATE_EVENT_H
#define TRAVO_CORE_CREATE_SELF_SIGNED_CERTIFICATE_EVENT_H

#include "core/actor_event.h"
#include "core/i_operation_complete_listener.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/ref_count.h"

namespace travo {

// For a certificate actor: make a self-signed application instance certificate as the
// request says, then tell the listener. No actor of this server handles it.
class CreateSelfSignedCertificateEvent_t
    : public ActorEventOf_t<CreateSelfSignedCertificateEvent_t, ActorEventId_t::CreateSelfSignedCertificate,
                            &ActorEventHandler_t::OnCreateSelfSignedCertificate> {
public:
  CreateSelfSignedCertificateEvent_t() {}
  ~CreateSelfSignedCertificateEvent_t() override {}

  IntrusivePtr_t<IRefCount_t>& Request() { return request_; }
  IntrusivePtr_t<IOperationCompleteListener_t>& Listener() { return listener_; }

private:
  IntrusivePtr_t<IRefCount_t> request_;
  IntrusivePtr_t<IOperationCompleteListener_t> listener_;
};

}  // namespace travo

#endif
