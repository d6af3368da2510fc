#ifndef TRAVO_CORE_CREATE_CERTIFICATE_STORES_EVENT_H
#define TRAVO_CORE_CREATE_CERTIFICATE_STORES_EVENT_H

#include "core/actor_event.h"
#include "core/i_operation_complete_listener.h"
#include "runtime/intrusive_ptr.h"

namespace travo {

// For a certificate actor: create the certificate directory stores, then tell the
// listener. No actor of this server handles it.
class CreateCertificateStoresEvent_t
    : public ActorEventOf_t<CreateCertificateStoresEvent_t, ActorEventId_t::CreateCertificateStores,
                            &ActorEventHandler_t::OnCreateCertificateStores> {
public:
  CreateCertificateStoresEvent_t() {}
  ~CreateCertificateStoresEvent_t() override {}

  IntrusivePtr_t<IOperationCompleteListener_t>& Listener() { return listener_; }

private:
  IntrusivePtr_t<IOperationCompleteListener_t> listener_;
};

}  // namespace travo

#endif
