#include "host/ua_server.h"

#include <new>

#include "addressspace/i_address_space.h"
#include "host/core_network_side.h"
#include "host/operation_complete_listener.h"
#include "nodeset/i_xml_nodeset_io.h"
#include "platform/thread_pool.h"
#include "platform/timer_provider.h"
#include "runtime/safe_ref_count.h"
#include "runtime/trace.h"

namespace travo {
namespace {

// The certificate stores a refresh reads again.
constexpr uint32_t kApplicationCertificateStores = 1;
constexpr uint32_t kUserCertificateStores = 3;

}  // namespace

UAServer_t::UAServer_t() : stop_(false), coreFactory_(&IServerCore_t::Create) {}

UAServer_t::~UAServer_t()
{
  stop_.store(true);
  loop_.Wake();
  networkThread_.Join();
  timerProvider_.reset();
  threadPool_.reset();
  core_.reset();
}

Status_t UAServer_t::Initialise(IntrusivePtr_t<IServerConfiguration_t> configuration, uint32_t threadCount)
{
  if (core_.is_set()) return TRAVO_REPORT("travo::UAServer_t::Initialise", BadInvalidState);
  if (!configuration.is_set()) return TRAVO_REPORT("travo::UAServer_t::Initialise", BadInvalidArgument);
  stop_.store(false);

  Status_t result;
  core_ = coreFactory_(result);
  if (!core_.is_set()) return TRAVO_REPORT("travo::UAServer_t::Initialise", BadOutOfMemory);

  IntrusivePtr_t<ThreadPool_t> pool(new (std::nothrow) SafeRefCount_t<ThreadPool_t>(), true);
  if (!pool.is_set()) return TRAVO_REPORT("travo::UAServer_t::Initialise", BadOutOfMemory);
  Status_t status = pool->Initialise(threadCount);
  if (status.IsBad()) return status;
  threadPool_ = pool;
  loop_.SpinBeside(pool);

  IntrusivePtr_t<TimerProvider_t> timers(new (std::nothrow) SafeRefCount_t<TimerProvider_t>(), true);
  if (!timers.is_set()) return TRAVO_REPORT("travo::UAServer_t::Initialise", BadOutOfMemory);
  status = timers->Initialise(configuration->GetTimerResolution());
  if (status.IsBad()) return status;
  timerProvider_ = timers;

  IntrusivePtr_t<OperationCompleteListener_t> listener(new (std::nothrow) SafeRefCount_t<OperationCompleteListener_t>(),
                                                      true);
  if (!listener.is_set()) return TRAVO_REPORT("travo::UAServer_t::Initialise", BadOutOfMemory);
  status = core_->Initialise(configuration, threadPool_, timerProvider_, listener);
  if (status.IsBad()) return status;
  status = listener->WaitForCompletion();
  if (status.IsBad()) return status;

  // Only now: a client that arrives must find a core that can take it.
  status = networkThread_.Start(&UAServer_t::NetworkThreadMain, this);
  if (status.IsBad()) return status;
  // A port that another process holds must fail the start, not leave a server that
  // runs without listening.
  status = loop_.WaitUntilStarted();
  if (status.IsBad()) networkThread_.Join();
  return status;
}

void UAServer_t::NetworkThreadMain(void* host)
{
  UAServer_t* server = static_cast<UAServer_t*>(host);
  server->NetworkThread(server->core_, server->timerProvider_);
}

void UAServer_t::NetworkThread(IntrusivePtr_t<IServerCore_t> core, IntrusivePtr_t<ITimerProvider_t> timerProvider)
{
  if (!core.is_set() || !timerProvider.is_set()) {
    loop_.Run(nullptr, nullptr, stop_);  // announces the failed start
    return;
  }
  CoreNetworkSide_t side(core);
  loop_.Run(&side, timerProvider.get(), stop_);
}

IntrusivePtr_t<IServerConfiguration_t> UAServer_t::GetConfiguration(Status_t& result)
{
  if (!core_.is_set()) {
    result = BadConfigurationError;
    return IntrusivePtr_t<IServerConfiguration_t>();
  }
  return core_->GetConfiguration(result);
}

template <typename Call>
Status_t UAServer_t::CallAndWait(Call call)
{
  IntrusivePtr_t<OperationCompleteListener_t> listener(new (std::nothrow) SafeRefCount_t<OperationCompleteListener_t>(),
                                                      true);
  if (!listener.is_set()) return TRAVO_REPORT("travo::UAServer_t::CallAndWait", BadOutOfMemory);
  Status_t status = call(IntrusivePtr_t<IOperationCompleteListener_t>(listener));
  if (status.IsBad()) return status;
  return listener->WaitForCompletion();
}

Status_t UAServer_t::Start(String_t&)
{
  if (!core_.is_set()) return TRAVO_REPORT("travo::UAServer_t::Start", BadInvalidState);
  return CallAndWait([this](IntrusivePtr_t<IOperationCompleteListener_t> listener) { return core_->Start(listener); });
}

Status_t UAServer_t::Stop()
{
  if (!core_.is_set()) return TRAVO_REPORT("travo::UAServer_t::Stop", BadInvalidState);
  return CallAndWait([this](IntrusivePtr_t<IOperationCompleteListener_t> listener) { return core_->Stop(listener); });
}

Status_t UAServer_t::Terminate()
{
  // No actor runs after this, so none races the network thread closing its sockets.
  if (threadPool_.is_set()) threadPool_->Terminate();
  stop_.store(true);
  loop_.Wake();
  networkThread_.Join();
  // After the network thread, which drives the provider's Operate.
  if (timerProvider_.is_set()) timerProvider_->Terminate();
  if (!core_.is_set()) return Status_t();
  return core_->Terminate();
}

Status_t UAServer_t::SecurityValidateApplicationInstanceCertificate(IntrusivePtr_t<IRefCount_t> certificate)
{
  if (!core_.is_set()) {
    return TRAVO_REPORT("travo::UAServer_t::SecurityValidateApplicationInstanceCertificate", BadUnexpectedError);
  }
  return core_->SecurityValidateApplicationInstanceCertificate(certificate);
}

Status_t UAServer_t::SecurityCreateSelfSignedApplicationInstanceCertificate(IntrusivePtr_t<IRefCount_t> request)
{
  if (!core_.is_set()) {
    return TRAVO_REPORT("travo::UAServer_t::SecurityCreateSelfSignedApplicationInstanceCertificate",
                        BadUnexpectedError);
  }
  return CallAndWait([this, &request](IntrusivePtr_t<IOperationCompleteListener_t> listener) {
    return core_->SecurityCreateSelfSignedApplicationInstanceCertificate(request, listener);
  });
}

Status_t UAServer_t::SecurityCreateCertificateDirectoryStores()
{
  if (!core_.is_set()) {
    return TRAVO_REPORT("travo::UAServer_t::SecurityCreateCertificateDirectoryStores", BadUnexpectedError);
  }
  return CallAndWait([this](IntrusivePtr_t<IOperationCompleteListener_t> listener) {
    return core_->SecurityCreateCertificateDirectoryStores(listener);
  });
}

Status_t UAServer_t::RefreshCertificateStores(uint32_t storeKind, const char* functionName)
{
  if (!core_.is_set()) return TRAVO_REPORT(functionName, BadUnexpectedError);
  return CallAndWait([this, storeKind](IntrusivePtr_t<IOperationCompleteListener_t> listener) {
    return core_->SecurityRefreshCertificateDirectoryStores(storeKind, listener);
  });
}

Status_t UAServer_t::SecurityRefreshApplicationCertificateDirectoryStores()
{
  return RefreshCertificateStores(kApplicationCertificateStores,
                                  "travo::UAServer_t::SecurityRefreshApplicationCertificateDirectoryStores");
}

Status_t UAServer_t::SecurityRefreshUserCertificateDirectoryStores()
{
  return RefreshCertificateStores(kUserCertificateStores,
                                  "travo::UAServer_t::SecurityRefreshUserCertificateDirectoryStores");
}

IntrusivePtr_t<IServerConfiguration_t> UAServer_t::CreateConfiguration(Status_t& result)
{
  return IServerCore_t::CreateConfiguration(result);
}

IntrusivePtr_t<IAddressSpace_t> UAServer_t::CreateAddressSpace(Status_t& result)
{
  return IServerCore_t::CreateAddressSpace(result);
}

IntrusivePtr_t<IAddressSpace_t> UAServer_t::CreateAddressSpace(uint32_t hashTableSize, Status_t& result)
{
  return IServerCore_t::CreateAddressSpace(hashTableSize, result);
}

IntrusivePtr_t<IXmlNodesetIO_t> UAServer_t::CreateXmlNodesetIO(bool checkExisting, Status_t& result)
{
  return IServerCore_t::CreateXmlNodesetIO(checkExisting, result);
}

Status_t UAServer_t::CreateAllocator(IntrusivePtr_t<IRefCount_t> first, uint32_t second, uint32_t third)
{
  return IServerCore_t::CreateAllocator(first, second, third);
}

SocketHandle_t UAServer_t::CreateServerSocket(uint32_t port) { return SocketCreateListener(port); }

}  // namespace travo
