#ifndef TRAVO_CORE_I_SERVER_CORE_H
#define TRAVO_CORE_I_SERVER_CORE_H

#include <cstdint>

#include "core/i_operation_complete_listener.h"
#include "core/i_server_configuration.h"
#include "platform/i_tcp_connection_platform.h"
#include "platform/i_thread_pool.h"
#include "platform/i_timer_provider.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/ref_count.h"
#include "runtime/status.h"

namespace travo {

class IAddressSpace_t;
class IXmlNodesetIO_t;

// The whole OPC UA stack as its host sees it. The host creates it, hands it the
// configuration, the thread pool and the timer provider, switches the server state,
// feeds it every accepted TCP connection and finally terminates it.
//
// Operations that take a listener either fail at once (and never call it) or return
// Good and call it exactly once; this core always calls it before it returns.
class IServerCore_t : public IRefCount_t {
public:
  ~IServerCore_t() override {}

  // The configuration must come from CreateConfiguration: the core reaches its registry.
  // The listener may be empty.
  virtual Status_t Initialise(IntrusivePtr_t<IServerConfiguration_t> configuration,
                              IntrusivePtr_t<IThreadPool_t> threadPool, IntrusivePtr_t<ITimerProvider_t> timerProvider,
                              IntrusivePtr_t<IOperationCompleteListener_t> listener) = 0;
  // The server state becomes Running: new connections are served from now on.
  virtual Status_t Start(IntrusivePtr_t<IOperationCompleteListener_t> listener) = 0;
  // The server state becomes Shutdown: new connections are closed, existing ones go on.
  virtual Status_t Stop(IntrusivePtr_t<IOperationCompleteListener_t> listener) = 0;
  // After the thread pool has stopped: every director ends and the registry empties.
  virtual Status_t Terminate() = 0;
  // The configuration given to Initialise; BadConfigurationError and empty before it.
  virtual IntrusivePtr_t<IServerConfiguration_t> GetConfiguration(Status_t& result) = 0;

  // Kept for the stability of the interface; they do nothing.
  virtual uint32_t ReservedOperation1(uint32_t argument) = 0;
  virtual uint32_t ReservedOperation2(uint32_t argument) = 0;
  virtual uint32_t ReservedOperation3(uint32_t first, uint32_t second) = 0;
  virtual void ReservedOperation4(uint32_t argument) = 0;

  // The server has no certificate handling: validation is BadNotSupported, and the
  // other three fail with BadUnexpectedError since no certificate actor exists.
  virtual Status_t SecurityValidateApplicationInstanceCertificate(IntrusivePtr_t<IRefCount_t> certificate) = 0;
  virtual Status_t SecurityCreateSelfSignedApplicationInstanceCertificate(
      IntrusivePtr_t<IRefCount_t> request, IntrusivePtr_t<IOperationCompleteListener_t> listener) = 0;
  virtual Status_t SecurityRefreshCertificateDirectoryStores(uint32_t storeKind,
                                                             IntrusivePtr_t<IOperationCompleteListener_t> listener) = 0;
  virtual Status_t SecurityCreateCertificateDirectoryStores(IntrusivePtr_t<IOperationCompleteListener_t> listener) = 0;

  // From the network thread: the connection director takes the connection later, on a
  // worker. BadUnexpectedError before Initialise and after Terminate.
  virtual Status_t TCPNewConnectionReceived(IntrusivePtr_t<ITcpConnectionPlatform_t> connection) = 0;

  // The ways to the implementation classes. Each sets the result on every path and
  // answers an empty pointer with BadOutOfMemory when the object cannot be made.
  // They build on every layer of the server, so they are defined where the whole server
  // is assembled (the host library).
  static IntrusivePtr_t<IServerCore_t> Create(Status_t& result);
  // Every setting at its default.
  static IntrusivePtr_t<IServerConfiguration_t> CreateConfiguration(Status_t& result);
  // checkExisting: imports refuse a node whose NodeId the address space already holds.
  static IntrusivePtr_t<IXmlNodesetIO_t> CreateXmlNodesetIO(bool checkExisting, Status_t& result);
  // Empty when the address space cannot be initialised with that many buckets.
  static IntrusivePtr_t<IAddressSpace_t> CreateAddressSpace(uint32_t hashTableSize, Status_t& result);
  // 997 buckets. On a failed initialisation the object comes back with the bad result
  // and must not be used.
  static IntrusivePtr_t<IAddressSpace_t> CreateAddressSpace(Status_t& result);
  // Always BadNotSupported.
  static Status_t CreateAllocator(IntrusivePtr_t<IRefCount_t> first, uint32_t second, uint32_t third);
};

}  // namespace travo

#endif
