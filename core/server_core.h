#ifndef TRAVO_CORE_SERVER_CORE_H
#define TRAVO_CORE_SERVER_CORE_H

#include <cstdint>

#include "core/i_server_core.h"
#include "core/i_server_core_parts.h"
#include "core/server_configuration.h"
#include "runtime/allocatable.h"
#include "runtime/intrusive_ptr.h"

namespace travo {

// The core behind IServerCore_t. It keeps almost nothing itself: Initialise checks the
// configuration, has the standard Server object built, and fills the configuration's
// registry with the pool, the timer provider and the seven directors, which from then
// on find one another there. The core only posts events to them and ends them.
//
// No lock: the configuration is written only by Initialise, before the network thread
// can reach the core, and every registry access takes the configuration's own lock.
class ServerCore_t : public IServerCore_t, public Allocatable_t {
public:
  ServerCore_t() {}
  ~ServerCore_t() override {}
  ServerCore_t(const ServerCore_t&) = delete;
  ServerCore_t& operator=(const ServerCore_t&) = delete;

  // Where the Server object and the directors come from; set once, before Initialise.
  void SetParts(IntrusivePtr_t<IServerCoreParts_t> parts) { parts_ = parts; }

  Status_t Initialise(IntrusivePtr_t<IServerConfiguration_t> configuration, IntrusivePtr_t<IThreadPool_t> threadPool,
                      IntrusivePtr_t<ITimerProvider_t> timerProvider,
                      IntrusivePtr_t<IOperationCompleteListener_t> listener) override;
  Status_t Start(IntrusivePtr_t<IOperationCompleteListener_t> listener) override;
  Status_t Stop(IntrusivePtr_t<IOperationCompleteListener_t> listener) override;
  Status_t Terminate() override;
  IntrusivePtr_t<IServerConfiguration_t> GetConfiguration(Status_t& result) override;

  uint32_t ReservedOperation1(uint32_t) override { return 0; }
  uint32_t ReservedOperation2(uint32_t) override { return 0; }
  uint32_t ReservedOperation3(uint32_t, uint32_t) override { return 0; }
  void ReservedOperation4(uint32_t) override {}

  Status_t SecurityValidateApplicationInstanceCertificate(IntrusivePtr_t<IRefCount_t> certificate) override;
  Status_t SecurityCreateSelfSignedApplicationInstanceCertificate(
      IntrusivePtr_t<IRefCount_t> request, IntrusivePtr_t<IOperationCompleteListener_t> listener) override;
  Status_t SecurityRefreshCertificateDirectoryStores(uint32_t storeKind,
                                                     IntrusivePtr_t<IOperationCompleteListener_t> listener) override;
  Status_t SecurityCreateCertificateDirectoryStores(IntrusivePtr_t<IOperationCompleteListener_t> listener) override;

  Status_t TCPNewConnectionReceived(IntrusivePtr_t<ITcpConnectionPlatform_t> connection) override;

  // Traced at level 0 when the core initialises.
  static const char* ProductBanner();

private:
  Status_t CheckConfiguration();
  Status_t CreateDirectors(CoreDirector_t (&directors)[kDirectorCount]);
  Status_t SetServerState(int32_t state, IntrusivePtr_t<IOperationCompleteListener_t>& listener,
                          const char* functionName);
  template <typename E>
  Status_t PostToCertificateActor(ScopedPtr_t<E>& event, const char* functionName);

  IntrusivePtr_t<ServerConfiguration_t> configuration_;
  IntrusivePtr_t<IServerCoreParts_t> parts_;
};

}  // namespace travo

#endif
