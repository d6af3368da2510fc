#ifndef TRAVO_CORE_REFRESH_CERTIFICATE_STORES_EVENT_H
#define TRAVO_CORE_REFRESH_CERTIFICATE_STORES_EVENT_H

#include "core/actor_event.h"
#include "core/i_operation_complete_listener.h"
#include "runtime/intrusive_ptr.h"

namespace travo {

// For a certificate actor: read the certificate directory stores again, then tell the
// listener. No actor of this server handles it.
class RefreshCertificateStoresEvent_t
    : public ActorEventOf_t<RefreshCertificateStoresEvent_t, ActorEventId_t::RefreshCertificateStores,
                            &ActorEventHandler_t::OnRefreshCertificateStores> {
public:
  RefreshCertificateStoresEvent_t() {}
  ~RefreshCertificateStoresEvent_t() override {}

  IntrusivePtr_t<IOperationCompleteListener_t>& Listener() { return listener_; }

private:
  IntrusivePtr_t<IOperationCompleteListener_t> listener_;
};

}  // namespace travo

#endif
