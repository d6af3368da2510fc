#include "core/server_core.h"

#include <new>

#include "addressspace/i_address_space.h"
#include "core/create_certificate_stores_event.h"
#include "core/create_self_signed_certificate_event.h"
#include "core/i_user_permissions_provider.h"
#include "core/new_tcp_connection_event.h"
#include "core/post_event.h"
#include "core/refresh_certificate_stores_event.h"
#include "core/server_state.h"
#include "runtime/scoped_ptr.h"
#include "runtime/trace.h"
#include "types/server_status_structures.h"
#include "types/string.h"

namespace travo {
namespace {

// The registry entry of each director kind.
void RegisterDirector(ServerConfiguration_t& configuration, DirectorKind_t kind, IntrusivePtr_t<IActiveObject_t> director)
{
  switch (kind) {
    case DirectorKind_t::Session:
      return configuration.SetSessionDirector(director);
    case DirectorKind_t::Channel:
      return configuration.SetChannelDirector(director);
    case DirectorKind_t::Connection:
      return configuration.SetConnectionDirector(director);
    case DirectorKind_t::Discovery:
      return configuration.SetDiscoveryServiceDirector(director);
    case DirectorKind_t::Attribute:
      return configuration.SetAttributeServiceDirector(director);
    case DirectorKind_t::View:
      return configuration.SetViewServiceDirector(director);
    case DirectorKind_t::Method:
      return configuration.SetMethodServiceDirector(director);
  }
}

IntrusivePtr_t<IActiveObject_t> RegisteredDirector(ServerConfiguration_t& configuration, DirectorKind_t kind)
{
  switch (kind) {
    case DirectorKind_t::Session:
      return configuration.GetSessionDirector();
    case DirectorKind_t::Channel:
      return configuration.GetChannelDirector();
    case DirectorKind_t::Connection:
      return configuration.GetConnectionDirector();
    case DirectorKind_t::Discovery:
      return configuration.GetDiscoveryServiceDirector();
    case DirectorKind_t::Attribute:
      return configuration.GetAttributeServiceDirector();
    case DirectorKind_t::View:
      return configuration.GetViewServiceDirector();
    case DirectorKind_t::Method:
      return configuration.GetMethodServiceDirector();
  }
  return IntrusivePtr_t<IActiveObject_t>();
}

}  // namespace

const char* ServerCore_t::ProductBanner() { return "travo OPC UA Server SDK 0.1.0"; }

Status_t ServerCore_t::Initialise(IntrusivePtr_t<IServerConfiguration_t> configuration,
                                  IntrusivePtr_t<IThreadPool_t> threadPool,
                                  IntrusivePtr_t<ITimerProvider_t> timerProvider,
                                  IntrusivePtr_t<IOperationCompleteListener_t> listener)
{
  Trace(0, "%s", ProductBanner());
  if (configuration_.is_set()) return TRAVO_REPORT("travo::ServerCore_t::Initialise", BadInvalidState);
  if (!parts_.is_set()) return TRAVO_REPORT("travo::ServerCore_t::Initialise", BadInvalidState);
  // Only configurations made by the core's factory are supported: the core uses the
  // registry and the counters of their class. Any other is refused, never cast blindly.
  configuration_ = RuntimeCast<ServerConfiguration_t>(configuration.get());
  if (!configuration_.is_set()) return TRAVO_REPORT("travo::ServerCore_t::Initialise", BadConfigurationError);

  Status_t status = CheckConfiguration();
  if (status.IsBad()) return status;

  // Binding a director reads the pool and the timer provider from the registry.
  configuration_->SetThreadPool(threadPool);
  configuration_->SetTimerProvider(timerProvider);

  CoreDirector_t directors[kDirectorCount];
  status = CreateDirectors(directors);
  if (status.IsBad()) return status;
  for (uint32_t i = 0; i < kDirectorCount; ++i) {
    status = directors[i].initialise(*directors[i].actor, configuration_);
    if (status.IsBad()) return status;
  }

  if (listener.is_set()) listener->OperationComplete(Status_t());
  return Status_t();
}

Status_t ServerCore_t::CheckConfiguration()
{
  if (!configuration_->GetAddressSpace().is_set()) {
    return TRAVO_REPORT("travo::ServerCore_t::Initialise", BadConfigurationError);
  }
  // Before the checks below, so that a failing one leaves the Server object built.
  Status_t status = parts_->BuildServerObject(configuration_);
  if (status.IsBad()) return status;
  if (!configuration_->GetBuildInfo().is_set()) {
    return TRAVO_REPORT("travo::ServerCore_t::Initialise", BadConfigurationError);
  }
  if (!configuration_->GetApplicationUri().is_set()) {
    return TRAVO_REPORT("travo::ServerCore_t::Initialise", BadConfigurationError);
  }
  if (!configuration_->GetUserPermissionsProvider().is_set()) {
    return TRAVO_REPORT("travo::ServerCore_t::Initialise", BadConfigurationError);
  }
  return Status_t();
}

Status_t ServerCore_t::CreateDirectors(CoreDirector_t (&directors)[kDirectorCount])
{
  // Each director is in the registry before the next is made, so a failure leaves the
  // ones made so far where Terminate finds them.
  for (uint32_t i = 0; i < kDirectorCount; ++i) {
    Status_t status = parts_->CreateDirector(static_cast<DirectorKind_t>(i), directors[i]);
    if (status.IsBad()) return status;
    if (!directors[i].actor.is_set() || directors[i].initialise == nullptr) {
      return TRAVO_REPORT("travo::ServerCore_t::Initialise", BadInternalError);
    }
    RegisterDirector(*configuration_, static_cast<DirectorKind_t>(i), directors[i].actor);
  }
  return Status_t();
}

Status_t ServerCore_t::Start(IntrusivePtr_t<IOperationCompleteListener_t> listener)
{
  return SetServerState(ServerState::Running, listener, "travo::ServerCore_t::Start");
}

Status_t ServerCore_t::Stop(IntrusivePtr_t<IOperationCompleteListener_t> listener)
{
  return SetServerState(ServerState::Shutdown, listener, "travo::ServerCore_t::Stop");
}

Status_t ServerCore_t::SetServerState(int32_t state, IntrusivePtr_t<IOperationCompleteListener_t>& listener,
                                      const char* functionName)
{
  if (!configuration_.is_set()) return TRAVO_REPORT(functionName, BadUnexpectedError);
  configuration_->SetServerState(state);
  if (listener.is_set()) listener->OperationComplete(Status_t());
  return Status_t();
}

Status_t ServerCore_t::Terminate()
{
  if (!configuration_.is_set()) return Status_t();
  for (uint32_t i = 0; i < kDirectorCount; ++i) {
    IntrusivePtr_t<IActiveObject_t> director = RegisteredDirector(*configuration_, static_cast<DirectorKind_t>(i));
    if (director.is_set()) director->Terminate();
  }
  // Breaks the cycles between the configuration, which holds the directors, and the
  // directors, which hold the configuration.
  configuration_->ReleaseAllReferences();
  return Status_t();
}

IntrusivePtr_t<IServerConfiguration_t> ServerCore_t::GetConfiguration(Status_t& result)
{
  if (!configuration_.is_set()) {
    result = BadConfigurationError;
    return IntrusivePtr_t<IServerConfiguration_t>();
  }
  result = Good;
  return IntrusivePtr_t<IServerConfiguration_t>(configuration_);
}

Status_t ServerCore_t::SecurityValidateApplicationInstanceCertificate(IntrusivePtr_t<IRefCount_t>)
{
  return TRAVO_REPORT("travo::ServerCore_t::SecurityValidateApplicationInstanceCertificate", BadNotSupported);
}

template <typename E>
Status_t ServerCore_t::PostToCertificateActor(ScopedPtr_t<E>& event, const char* functionName)
{
  if (!configuration_.is_set()) return TRAVO_REPORT(functionName, BadUnexpectedError);
  IntrusivePtr_t<IActiveObject_t> actor = configuration_->GetCertificateActor();
  if (!actor.is_set()) return TRAVO_REPORT(functionName, BadUnexpectedError);
  PostEvent(actor.get(), event);
  return Status_t();
}

Status_t ServerCore_t::SecurityCreateSelfSignedApplicationInstanceCertificate(
    IntrusivePtr_t<IRefCount_t> request, IntrusivePtr_t<IOperationCompleteListener_t> listener)
{
  const char* name = "travo::ServerCore_t::SecurityCreateSelfSignedApplicationInstanceCertificate";
  ScopedPtr_t<CreateSelfSignedCertificateEvent_t> event(new (std::nothrow) CreateSelfSignedCertificateEvent_t());
  if (!event.is_set()) return TRAVO_REPORT(name, BadOutOfMemory);
  event->Request() = request;
  event->Listener() = listener;
  return PostToCertificateActor(event, name);
}

Status_t ServerCore_t::SecurityRefreshCertificateDirectoryStores(uint32_t,
                                                                 IntrusivePtr_t<IOperationCompleteListener_t> listener)
{
  const char* name = "travo::ServerCore_t::SecurityRefreshCertificateDirectoryStores";
  ScopedPtr_t<RefreshCertificateStoresEvent_t> event(new (std::nothrow) RefreshCertificateStoresEvent_t());
  if (!event.is_set()) return TRAVO_REPORT(name, BadOutOfMemory);
  event->Listener() = listener;
  return PostToCertificateActor(event, name);
}

Status_t ServerCore_t::SecurityCreateCertificateDirectoryStores(IntrusivePtr_t<IOperationCompleteListener_t> listener)
{
  const char* name = "travo::ServerCore_t::SecurityCreateCertificateDirectoryStores";
  ScopedPtr_t<CreateCertificateStoresEvent_t> event(new (std::nothrow) CreateCertificateStoresEvent_t());
  if (!event.is_set()) return TRAVO_REPORT(name, BadOutOfMemory);
  event->Listener() = listener;
  return PostToCertificateActor(event, name);
}

Status_t ServerCore_t::TCPNewConnectionReceived(IntrusivePtr_t<ITcpConnectionPlatform_t> connection)
{
  const char* name = "travo::ServerCore_t::TCPNewConnectionReceived";
  ScopedPtr_t<NewTcpConnectionEvent_t> event(new (std::nothrow) NewTcpConnectionEvent_t(connection));
  if (!event.is_set()) return TRAVO_REPORT(name, BadOutOfMemory);
  if (!configuration_.is_set()) return TRAVO_REPORT(name, BadUnexpectedError);
  IntrusivePtr_t<IActiveObject_t> director = configuration_->GetConnectionDirector();
  if (!director.is_set()) return TRAVO_REPORT(name, BadUnexpectedError);
  PostEvent(director.get(), event);
  return Status_t();
}

}  // namespace travo
