#ifndef TRAVO_TESTS_CORE_SERVER_SERVER_CORE_FIXTURE_H
#define TRAVO_TESTS_CORE_SERVER_SERVER_CORE_FIXTURE_H

#include <gtest/gtest.h>

#include "addressspace/address_space.h"
#include "core/server_configuration.h"
#include "core/server_core_factories.h"
#include "tests/core/server/server_core_fakes.h"
#include "tests/core/support/fakes.h"
#include "types/server_status_structures.h"
#include "types/string.h"

namespace travo_test {

// A core over fake parts and a real configuration that has everything Initialise
// checks for; a test takes away what it needs missing. The pool only queues, so the
// test runs the actors' events itself.
class ServerCoreTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    parts = MakeObject<FakeParts_t>();
    travo::Status_t result;
    core = travo::CreateServerCore(travo::IntrusivePtr_t<travo::IServerCoreParts_t>(parts), result);
    ASSERT_TRUE(result.IsGood());
    configurationInterface = travo::CreateServerConfiguration(result);
    ASSERT_TRUE(result.IsGood());
    configuration = static_cast<travo::ServerConfiguration_t*>(configurationInterface.get());

    travo::IntrusivePtr_t<travo::AddressSpace_t> addressSpace = MakeObject<travo::AddressSpace_t>();
    ASSERT_TRUE(addressSpace->Initialise().IsGood());
    configuration->SetAddressSpace(travo::IntrusivePtr_t<travo::IAddressSpace_t>(addressSpace));
    configuration->SetBuildInfo(travo::IntrusivePtr_t<const travo::BuildInfo_t>(MakeObject<travo::BuildInfo_t>()));
    travo::IntrusivePtr_t<travo::String_t> uri = MakeObject<travo::String_t>();
    ASSERT_TRUE(uri->CopyFrom("urn:travo:test").IsGood());
    configuration->SetApplicationUri(travo::IntrusivePtr_t<const travo::String_t>(uri));
    configuration->SetUserPermissionsProvider(
        travo::IntrusivePtr_t<travo::IUserPermissionsProvider_t>(MakeObject<AdmitEveryone_t>()));
    states = MakeObject<StateRecorder_t>();
    configuration->SetServerStateListener(travo::IntrusivePtr_t<travo::IServerStateListener_t>(states));

    pool = MakeObject<ManualPool_t>();
    timers = MakeObject<IdleTimerProvider_t>();
    completion = MakeObject<RecordingCompletion_t>();
  }
  void TearDown() override
  {
    // As the host does: no actor runs any more, then the core ends, which breaks the
    // cycles between the configuration and the directors whatever Initialise did.
    pool->Terminate();
    core->Terminate();
  }

  travo::Status_t Initialise()
  {
    return core->Initialise(configurationInterface, travo::IntrusivePtr_t<travo::IThreadPool_t>(pool),
                            travo::IntrusivePtr_t<travo::ITimerProvider_t>(timers),
                            travo::IntrusivePtr_t<travo::IOperationCompleteListener_t>(completion));
  }
  travo::IntrusivePtr_t<travo::IOperationCompleteListener_t> Completion()
  {
    return travo::IntrusivePtr_t<travo::IOperationCompleteListener_t>(completion);
  }

  travo::IntrusivePtr_t<FakeParts_t> parts;
  travo::IntrusivePtr_t<travo::IServerCore_t> core;
  travo::IntrusivePtr_t<travo::IServerConfiguration_t> configurationInterface;
  travo::ServerConfiguration_t* configuration = nullptr;
  travo::IntrusivePtr_t<StateRecorder_t> states;
  travo::IntrusivePtr_t<ManualPool_t> pool;
  travo::IntrusivePtr_t<IdleTimerProvider_t> timers;
  travo::IntrusivePtr_t<RecordingCompletion_t> completion;
};

}  // namespace travo_test

#endif
