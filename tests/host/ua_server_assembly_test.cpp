/*
 * Runs the assembled server over real TCP sockets. The fixture loads the standard nodes into an
 * address space, fills a configuration and creates the server; each test may still change settings
 * before it calls Initialise. The tests then connect as plain clients, send a Hello and expect
 * either an acknowledge or the end of the stream. They cover the span between Start and Stop,
 * malformed input, the connection limit and failed starts. Initialise must come before Start, and
 * TearDown terminates the server whatever the test did.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addressspace/i_address_space.h"
#include "core/i_user_permissions_provider.h"
#include "core/server_configuration.h"
#include "core/server_state.h"
#include "host/ua_server.h"
#include "nodeset/i_xml_nodeset_io.h"
#include "platform/std_file.h"
#include "platform/tcp_socket.h"
#include "tests/core/server/server_core_fakes.h"
#include "tests/platform/net/net_test_support.h"
#include "tests/support/trace_recorder.h"
#include "types/server_status_structures.h"
#include "types/string.h"

namespace {

using travo::IntrusivePtr_t;
using travo::Status_t;
using travo::UAServer_t;

// A UA TCP Hello for the endpoint URL, little-endian as on the wire.
std::string Hello(const std::string& url)
{
  // The fixed part is 32 bytes: 4 for the type, 4 for the size, 20 for five numbers and 4 for the
  // URL length. The size field counts the whole message, so a 24-byte URL gives 56.
  std::string message = "HELF";
  auto put = [&message](uint32_t value) {
    // The lowest byte goes first whatever the host's own byte order: 65536 becomes 00 00 01 00.
    for (int i = 0; i < 4; ++i) message.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
  };
  put(static_cast<uint32_t>(32 + url.size()));
  put(0);      // protocol version
  put(65536);  // receive buffer size
  put(65536);  // send buffer size
  put(0);      // max message size: no limit
  put(0);      // max chunk count: no limit
  put(static_cast<uint32_t>(url.size()));
  message += url;
  return message;
}

// The whole server as an application builds it: the standard nodes, the settings the
// core checks, the real directors.
class UAServerAssemblyTest : public ::testing::Test {
protected:
  // Everything the configuration needs is set here, but Initialise is left to each test so that it
  // can change a setting first.
  void SetUp() override
  {
    Status_t result;
    IntrusivePtr_t<travo::IAddressSpace_t> addressSpace = UAServer_t::CreateAddressSpace(9973, result);
    ASSERT_TRUE(result.IsGood());
    IntrusivePtr_t<travo::String_t> path = travo_test::MakeObject<travo::String_t>();
    ASSERT_TRUE(path->CopyFrom(TRAVO_STANDARD_NODES_FILE).IsGood());
    IntrusivePtr_t<travo::StdFile_t> file = travo_test::MakeObject<travo::StdFile_t>();
    ASSERT_TRUE(file->Initialise(false, path).IsGood());
    IntrusivePtr_t<travo::IXmlNodesetIO_t> importer = UAServer_t::CreateXmlNodesetIO(true, result);
    ASSERT_TRUE(result.IsGood());
    // The nodes are imported before the address space goes into the configuration, so the server
    // never sees it half filled.
    ASSERT_TRUE(importer->Import(*file, *addressSpace).IsGood());

    configuration = UAServer_t::CreateConfiguration(result);
    ASSERT_TRUE(result.IsGood());
    configuration->SetAddressSpace(addressSpace);
    IntrusivePtr_t<travo::BuildInfo_t> buildInfo = travo_test::MakeObject<travo::BuildInfo_t>();
    ASSERT_TRUE(buildInfo->ProductName().CopyFrom("travo test server").IsGood());
    configuration->SetBuildInfo(IntrusivePtr_t<const travo::BuildInfo_t>(buildInfo));
    IntrusivePtr_t<travo::String_t> uri = travo_test::MakeObject<travo::String_t>();
    ASSERT_TRUE(uri->CopyFrom("urn:travo:test:server").IsGood());
    configuration->SetApplicationUri(IntrusivePtr_t<const travo::String_t>(uri));
    // Admits every user, so no test fails over permissions.
    configuration->SetUserPermissionsProvider(
        IntrusivePtr_t<travo::IUserPermissionsProvider_t>(travo_test::MakeObject<travo_test::AdmitEveryone_t>()));
    states = travo_test::MakeObject<travo_test::StateRecorder_t>();
    configuration->SetServerStateListener(IntrusivePtr_t<travo::IServerStateListener_t>(states));
    // With port 0 the system picks a free port; tests learn it from ListeningPort().
    configuration->SetTcpPort(0);
    configuration->SetTimerResolution(10);
    server = travo_test::MakeObject<UAServer_t>();
  }
  void TearDown() override
  {
    // Some tests have already terminated the server, so this may be a repeated call. The client
    // sockets are closed only after the server is down.
    server->Terminate();
    for (int client : clients) close(client);
  }
  // Keeps each connected socket for TearDown to close, so tests must not close it themselves. A
  // failed connection returns a negative value and is not kept.
  int Connect()
  {
    int client = travo_test::ConnectClient(server->ListeningPort());
    if (client >= 0) clients.push_back(client);
    return client;
  }
  // Gives access to the director getters of the concrete class; valid because the fixture's
  // configuration comes from CreateConfiguration.
  travo::ServerConfiguration_t& Registry() { return static_cast<travo::ServerConfiguration_t&>(*configuration); }

  IntrusivePtr_t<travo::IServerConfiguration_t> configuration;
  IntrusivePtr_t<travo_test::StateRecorder_t> states;
  IntrusivePtr_t<UAServer_t> server;
  std::vector<int> clients;
};

TEST_F(UAServerAssemblyTest, ServesClientsOnlyBetweenStartAndStop)
{
  ASSERT_TRUE(server->Initialise(configuration, 4).IsGood());
  // Initialise, not Start, puts the directors into the configuration, so all of them must be there
  // already.
  EXPECT_TRUE(Registry().GetSessionDirector().is_set());
  EXPECT_TRUE(Registry().GetChannelDirector().is_set());
  EXPECT_TRUE(Registry().GetConnectionDirector().is_set());
  EXPECT_TRUE(Registry().GetDiscoveryServiceDirector().is_set());
  EXPECT_TRUE(Registry().GetAttributeServiceDirector().is_set());
  EXPECT_TRUE(Registry().GetViewServiceDirector().is_set());
  EXPECT_TRUE(Registry().GetMethodServiceDirector().is_set());
  // The port reads 0 until the server listens, so the test polls for it before building the URL.
  ASSERT_TRUE(travo_test::WaitUntil([&] { return server->ListeningPort() != 0; }));
  const std::string url = "opc.tcp://localhost:" + std::to_string(server->ListeningPort());

  // Accepted before Start, then closed by the connection director.
  int early = Connect();
  ASSERT_GE(early, 0);
  EXPECT_TRUE(travo_test::SeesEndOfStream(early));

  travo::String_t text;
  ASSERT_TRUE(server->Start(text).IsGood());
  EXPECT_EQ(configuration->GetServerState(), travo::ServerState::Running);
  int served = Connect();
  ASSERT_GE(served, 0);
  ASSERT_TRUE(travo_test::SendText(served, Hello(url)));
  // An acknowledge is 28 bytes: an 8-byte header and five 4-byte numbers. Asking for exactly that
  // many avoids waiting for data that will not come.
  std::string acknowledge = travo_test::ReceiveExactly(served, 28);
  ASSERT_EQ(acknowledge.size(), 28u);
  EXPECT_EQ(acknowledge.substr(0, 3), "ACK");

  ASSERT_TRUE(server->Stop().IsGood());
  EXPECT_EQ(configuration->GetServerState(), travo::ServerState::Shutdown);
  // The listening socket outlives Stop, so connecting still succeeds; the refusal shows only as
  // the end of the stream.
  int late = Connect();
  ASSERT_GE(late, 0);
  EXPECT_TRUE(travo_test::SeesEndOfStream(late));
  // Exactly two state changes are expected by now, in this order; an extra or repeated
  // notification would fail the comparison.
  EXPECT_EQ(states->States(), std::vector<int32_t>({travo::ServerState::Running, travo::ServerState::Shutdown}));

  // The connection served before Stop stays open until the end.
  uint32_t port = server->ListeningPort();
  EXPECT_TRUE(server->Terminate().IsGood());
  EXPECT_TRUE(travo_test::SeesEndOfStream(served));
  EXPECT_EQ(travo_test::ConnectClient(port), -1);
  // Terminate also takes the connection director out of the configuration, which outlives the
  // server here.
  EXPECT_FALSE(Registry().GetConnectionDirector().is_set());
}

TEST_F(UAServerAssemblyTest, HostileBytesEndOneConnectionAndTheServerGoesOn)
{
  ASSERT_TRUE(server->Initialise(configuration, 4).IsGood());
  travo::String_t text;
  ASSERT_TRUE(server->Start(text).IsGood());
  ASSERT_TRUE(travo_test::WaitUntil([&] { return server->ListeningPort() != 0; }));
  const std::string url = "opc.tcp://localhost:" + std::to_string(server->ListeningPort());

  // The binary entries pass an explicit length because they contain or may contain zero bytes, and
  // a string built from a bare literal ends at the first one. The second entry announces 8 bytes,
  // just its header; the last announces 16, which matches what is sent, so only its place before a
  // Hello is wrong.
  const std::vector<std::string> kHostile = {
      std::string("GET / HTTP/1.1\r\nHost: x\r\n\r\n"),
      std::string("HELF\x08\x00\x00\x00", 8),          // a Hello with no body
      std::string("HELF\xff\xff\xff\xff", 8) + std::string(64, 'A'),  // announces 4 GiB
      std::string("MSGF\x10\x00\x00\x00\x01\x02\x03\x04\x05\x06\x07\x08", 16),  // before any Hello
  };
  // Each entry gets a connection of its own, and the server must end it without the client closing
  // first.
  for (const std::string& bytes : kHostile) {
    SCOPED_TRACE(testing::PrintToString(bytes));
    int client = Connect();
    ASSERT_GE(client, 0);
    ASSERT_TRUE(travo_test::SendText(client, bytes));
    EXPECT_TRUE(travo_test::SeesEndOfStream(client));
  }
  // Still serving.
  int client = Connect();
  ASSERT_GE(client, 0);
  ASSERT_TRUE(travo_test::SendText(client, Hello(url)));
  EXPECT_EQ(travo_test::ReceiveExactly(client, 28).substr(0, 3), "ACK");
}

// The network thread watches what the configuration admits, not a fixed set of 64.
TEST_F(UAServerAssemblyTest, EveryConnectionTheLimitAdmitsIsServedBeyondSixtyThree)
{
  const uint32_t kLimit = 80;
  // The limit is set before Initialise, so the server is built with it.
  configuration->SetMaxTcpConnections(kLimit);
  ASSERT_TRUE(server->Initialise(configuration, 4).IsGood());
  travo::String_t text;
  ASSERT_TRUE(server->Start(text).IsGood());
  ASSERT_TRUE(travo_test::WaitUntil([&] { return server->ListeningPort() != 0; }));
  const std::string url = "opc.tcp://localhost:" + std::to_string(server->ListeningPort());
  // All 80 Hellos are sent before any answer is read, and no client is closed, so all the
  // connections are open together. Reading each answer in turn would not show an unserved
  // connection so late in the set any differently, but the limit needs them all open.
  for (uint32_t i = 0; i < kLimit; ++i) {
    ASSERT_GE(Connect(), 0);
    ASSERT_TRUE(travo_test::SendText(clients.back(), Hello(url)));
  }
  for (uint32_t i = 0; i < kLimit; ++i) {
    EXPECT_EQ(travo_test::ReceiveExactly(clients[i], 28).substr(0, 3), "ACK") << i;
  }
  // One more is refused by the server, and told so by the end of the stream.
  int beyond = Connect();
  ASSERT_GE(beyond, 0);
  ASSERT_TRUE(travo_test::SendText(beyond, Hello(url)));
  EXPECT_TRUE(travo_test::SeesEndOfStream(beyond));
}

TEST_F(UAServerAssemblyTest, ConfigurationWithoutAnApplicationUriIsRefused)
{
  // An unset pointer replaces the URI from SetUp; every other setting stays valid, so the refusal
  // can only come from this one.
  configuration->SetApplicationUri(IntrusivePtr_t<const travo::String_t>());
  travo_test::TraceRecorder_t recorder;
  EXPECT_EQ(server->Initialise(configuration, 2).Value(), travo::BadConfigurationError);
  EXPECT_EQ(server->ListeningPort(), 0u);
  // Terminate must succeed after a failed Initialise too, since an application may call it in its
  // cleanup.
  EXPECT_TRUE(server->Terminate().IsGood());
}

}  // namespace

namespace {

// Another process holding the port must fail the start: a server that printed its
// banner without listening would look up and serve nobody.
TEST_F(UAServerAssemblyTest, PortHeldElsewhereFailsInitialise)
{
  // The holder listens on a port chosen by the system, and the server is then told to use that
  // same port, so the conflict is certain.
  travo::SocketHandle_t holder = travo::SocketCreateListener(0);
  ASSERT_NE(holder, travo::kInvalidSocket);
  configuration->SetTcpPort(travo::SocketLocalPort(holder));
  travo_test::TraceRecorder_t recorder;
  EXPECT_EQ(server->Initialise(configuration, 2).Value(), travo::BadResourceUnavailable);
  // One failure gives one report, not one for each layer it passes through.
  EXPECT_EQ(recorder.CountReports(travo::BadResourceUnavailable), 1u);
  EXPECT_EQ(server->ListeningPort(), 0u);
  EXPECT_TRUE(server->Terminate().IsGood());
  // Closed last, so the port stays taken through both Initialise and Terminate.
  travo::SocketClose(holder);
}

}  // namespace
