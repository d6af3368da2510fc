#ifndef TRAVO_HOST_UA_SERVER_H
#define TRAVO_HOST_UA_SERVER_H

#include <atomic>
#include <cstdint>

#include "core/i_server_configuration.h"
#include "core/i_server_core.h"
#include "platform/i_thread_pool.h"
#include "platform/i_timer_provider.h"
#include "platform/network_loop.h"
#include "platform/platform_thread.h"
#include "platform/tcp_socket.h"
#include "runtime/allocatable.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/ref_count.h"
#include "runtime/status.h"

namespace travo {

class IAddressSpace_t;
class IXmlNodesetIO_t;
class String_t;

// What an application creates to run an OPC UA server: it owns the server core, the
// thread pool every actor runs on and the timer provider, runs the network thread,
// and makes every core operation synchronous for its caller by waiting for the core's
// completion.
//
// Order of use: the static factories at any time; Initialise once; then Start, Stop and
// the certificate operations as needed; Terminate before the last reference goes.
class UAServer_t : public Allocatable_t, public IRefCount_t {
public:
  typedef IntrusivePtr_t<IServerCore_t> (*CoreFactory_t)(Status_t& result);

  UAServer_t();
  // Stops and joins the network thread if Terminate did not.
  ~UAServer_t() override;
  UAServer_t(const UAServer_t&) = delete;
  UAServer_t& operator=(const UAServer_t&) = delete;

  // Creates the core, starts threadCount workers and the timer thread, initialises the
  // core and waits for it, and last starts the network thread, which accepts clients
  // from then on. A failure returns at once and leaves what was made so far in place,
  // for Terminate or the destructor. A second Initialise is BadInvalidState.
  Status_t Initialise(IntrusivePtr_t<IServerConfiguration_t> configuration, uint32_t threadCount);
  // The core's configuration; empty with BadConfigurationError before Initialise.
  IntrusivePtr_t<IServerConfiguration_t> GetConfiguration(Status_t& result);
  // Server state Running; the text is not used.
  Status_t Start(String_t& text);
  // Server state Shutdown.
  Status_t Stop();
  // Stops the workers, then the network thread (which closes every connection socket),
  // then the timer thread, and terminates the core; answers the core's status. May be
  // called again.
  Status_t Terminate();

  Status_t SecurityValidateApplicationInstanceCertificate(IntrusivePtr_t<IRefCount_t> certificate);
  Status_t SecurityCreateSelfSignedApplicationInstanceCertificate(IntrusivePtr_t<IRefCount_t> request);
  Status_t SecurityCreateCertificateDirectoryStores();
  Status_t SecurityRefreshApplicationCertificateDirectoryStores();
  Status_t SecurityRefreshUserCertificateDirectoryStores();

  static IntrusivePtr_t<IServerConfiguration_t> CreateConfiguration(Status_t& result);
  static IntrusivePtr_t<IAddressSpace_t> CreateAddressSpace(Status_t& result);
  static IntrusivePtr_t<IAddressSpace_t> CreateAddressSpace(uint32_t hashTableSize, Status_t& result);
  static IntrusivePtr_t<IXmlNodesetIO_t> CreateXmlNodesetIO(bool checkExisting, Status_t& result);
  static Status_t CreateAllocator(IntrusivePtr_t<IRefCount_t> first, uint32_t second, uint32_t third);

  // A listener on the port, as the network thread makes it; kInvalidSocket on failure.
  static SocketHandle_t CreateServerSocket(uint32_t port);
  // The network thread's body.
  void NetworkThread(IntrusivePtr_t<IServerCore_t> core, IntrusivePtr_t<ITimerProvider_t> timerProvider);

  // Where Initialise gets its core: IServerCore_t::Create unless replaced before it.
  void SetCoreFactory(CoreFactory_t factory) { coreFactory_ = factory; }
  // The port the network thread listens on; 0 while it does not (yet).
  uint32_t ListeningPort() const { return loop_.ListeningPort(); }

private:
  static void NetworkThreadMain(void* host);
  template <typename Call>
  Status_t CallAndWait(Call call);
  Status_t RefreshCertificateStores(uint32_t storeKind, const char* functionName);

  IntrusivePtr_t<IServerCore_t> core_;
  IntrusivePtr_t<IThreadPool_t> threadPool_;
  IntrusivePtr_t<ITimerProvider_t> timerProvider_;
  PlatformThread_t networkThread_;
  std::atomic<bool> stop_;
  NetworkLoop_t loop_;
  CoreFactory_t coreFactory_;
};

}  // namespace travo

#endif
