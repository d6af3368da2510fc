/*
 * Checks the two functions that make a server core and a server configuration. Both answer through
 * a status argument and return a pointer that holds the one reference to the new object, or an
 * empty pointer if memory runs out.
 */
#include "core/server_core_factories.h"

#include <gtest/gtest.h>

#include "core/server_configuration.h"
#include "core/server_state.h"
#include "tests/core/server/server_core_fakes.h"
#include "tests/platform/support/refusing_new.h"
#include "tests/support/trace_recorder.h"

namespace {

using travo::IntrusivePtr_t;

TEST(ServerCoreFactoriesTest, NewCoreKnowsNoConfigurationYet)
{
  // Starts out bad, so a good value afterwards must have been written by the factory.
  travo::Status_t result = travo::BadInternalError;
  IntrusivePtr_t<travo::IServerCore_t> core = travo::CreateServerCore(
      IntrusivePtr_t<travo::IServerCoreParts_t>(travo_test::MakeObject<travo_test::FakeParts_t>()), result);
  ASSERT_TRUE(core.is_set());
  EXPECT_TRUE(result.IsGood());
  EXPECT_EQ(core->RefCount(), 1);
  travo::Status_t answer;
  EXPECT_FALSE(core->GetConfiguration(answer).is_set());
  EXPECT_EQ(answer.Value(), travo::BadConfigurationError);
}

TEST(ServerCoreFactoriesTest, NewConfigurationHoldsTheDefaultsAndAnEmptyRegistry)
{
  travo::Status_t result = travo::BadInternalError;
  IntrusivePtr_t<travo::IServerConfiguration_t> configuration = travo::CreateServerConfiguration(result);
  ASSERT_TRUE(configuration.is_set());
  EXPECT_TRUE(result.IsGood());
  EXPECT_EQ(configuration->RefCount(), 1);
  EXPECT_EQ(configuration->GetServerState(), travo::ServerState::Shutdown);
  EXPECT_EQ(configuration->GetTcpPort(), 4840u);
  // The pool and director entries are read through the concrete class; the cast relies on the
  // factory making a ServerConfiguration_t.
  travo::ServerConfiguration_t& concrete = static_cast<travo::ServerConfiguration_t&>(*configuration);
  EXPECT_FALSE(concrete.GetThreadPool().is_set());
  EXPECT_FALSE(concrete.GetConnectionDirector().is_set());
}

TEST(ServerCoreFactoriesTest, RefusedAllocationsGiveOutOfMemoryUnreported)
{
  travo_test::TraceRecorder_t recorder;
  // In force until the test ends, so both factory calls below meet it. The recorder comes first
  // and is already set up by then.
  travo_test::RefusingNew_t refusing;
  travo::Status_t result;
  EXPECT_FALSE(travo::CreateServerCore(IntrusivePtr_t<travo::IServerCoreParts_t>(), result).is_set());
  EXPECT_EQ(result.Value(), travo::BadOutOfMemory);
  // Set back to good, because the value left by the first call would otherwise satisfy the check
  // of the second.
  result = travo::Good;
  EXPECT_FALSE(travo::CreateServerConfiguration(result).is_set());
  EXPECT_EQ(result.Value(), travo::BadOutOfMemory);
  EXPECT_TRUE(recorder.Reports().empty());
}

}  // namespace
