/*
 * Checks how the example server gets its configuration and how that configuration takes a server
 * from start to shutdown. BuildServerConfiguration runs on the real standard-nodes file and on
 * small documents in temporary files; it reports through a StartUpResult_t and returns an unset
 * pointer on failure. ReadApplicationUri, which takes the URI from element 0 of the ServerArray
 * variable, is also tested alone on an address space filled by hand, which allows values such as
 * an array whose element 0 is missing. The last test joins configuration, server, example nodes
 * and data source and follows the server state and the number of running workers.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/endpoint_table.h"
#include "core/i_user_permissions.h"
#include "core/i_user_permissions_provider.h"
#include "core/server_configuration.h"
#include "core/server_state.h"
#include "examples/server/configuration_builder.h"
#include "examples/server/data_source.h"
#include "examples/server/example_nodes.h"
#include "examples/server/server_state_listener.h"
#include "tests/examples/server/example_test_support.h"
#include "types/anonymous_identity_token.h"
#include "types/array_ua.h"
#include "types/localized_text.h"
#include "types/node_id_numeric.h"
#include "types/numbers.h"

namespace {

using example_test::Make;
using example_test::Text;
using travo::IntrusivePtr_t;
using travo::IServerConfiguration_t;
using travo::Status_t;

// A NodeSet of the standard model alone, with the NamespaceArray the import fills: with
// no namespace of its own the import leaves the ServerArray as the document has it.
std::string Document(const std::string& nodes)
{
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
         "<UANodeSet xmlns=\"http://opcfoundation.org/UA/2011/03/UANodeSet.xsd\">\n"
         "<Models><Model ModelUri=\"http://opcfoundation.org/UA/\" Version=\"1.05\" "
         "PublicationDate=\"2026-05-01T00:00:00Z\"/></Models>\n"
         "<UAVariable NodeId=\"i=2255\" BrowseName=\"NamespaceArray\" DataType=\"i=12\" ValueRank=\"1\"/>\n" +
         nodes + "</UANodeSet>\n";
}

// Both arguments go into the XML as they are, so the caller supplies well-formed attributes and a
// complete Value element. An empty value gives a variable without a Value element.
std::string ServerArray(const std::string& attributes, const std::string& value)
{
  return "<UAVariable NodeId=\"i=2254\" BrowseName=\"ServerArray\" DataType=\"i=12\" " + attributes + ">" + value +
         "</UAVariable>\n";
}

// The list comes in two halves so that a case can put String elements between them. Joined
// directly they make an empty list, which is a different case from a missing Value element.
const char kListOpen[] = "<Value><ListOfString xmlns=\"http://opcfoundation.org/UA/2008/02/Types.xsd\">";
const char kListClose[] = "</ListOfString></Value>";

TEST(ExampleConfigurationBuilder, BuildsTheExamplesSettingsFromTheStandardNodes)
{
  StartUpResult_t result;
  IntrusivePtr_t<IServerConfiguration_t> configuration = BuildServerConfiguration(TRAVO_STANDARD_NODES_FILE, result);
  // Streaming What() shows the cause when the import fails, and the assertion ends the test before
  // the configuration is dereferenced.
  ASSERT_FALSE(result.IsBad()) << result.What();
  EXPECT_STREQ(result.What(), "");
  ASSERT_TRUE(configuration.is_set());
  EXPECT_EQ(configuration->GetTcpPort(), 55000u);
  EXPECT_EQ(configuration->GetTimerResolution(), 100u);
  EXPECT_EQ(configuration->GetMaxMonitoredItems(), 10000u);
  EXPECT_EQ(configuration->GetMaxReferencesPerBrowseNode(), 1000u);

  // Element 0 of the file's ServerArray.
  ASSERT_TRUE(configuration->GetApplicationUri().is_set());
  EXPECT_EQ(Text(*configuration->GetApplicationUri()), "urn:travo:example-server");

  IntrusivePtr_t<const travo::BuildInfo_t> buildInfo = configuration->GetBuildInfo();
  ASSERT_TRUE(buildInfo.is_set());
  EXPECT_EQ(Text(buildInfo->ProductName()), "Selvanto OPC UA SDK Example Server");
  std::string productUri = Text(buildInfo->ProductUri());
  // On a shorter text, size() - 6 would wrap round to a huge position and substr would throw, so
  // the length is settled first.
  ASSERT_GE(productUri.size(), 6u);
  EXPECT_EQ(productUri.substr(productUri.size() - 6), "/TRAVO");
  EXPECT_EQ(productUri.compare(0, 7, "http://"), 0);
  // These fields must be null, which is not the same as holding an empty text.
  EXPECT_TRUE(buildInfo->ManufacturerName().IsNull());
  EXPECT_TRUE(buildInfo->SoftwareVersion().IsNull());
  EXPECT_TRUE(buildInfo->BuildNumber().IsNull());
  EXPECT_EQ(buildInfo->BuildDate().Value(), 0);

  // One endpoint: security None, anonymous users only.
  travo::EndpointTable_t expected;
  // The expected table is built with this single entry so that the check below compares the tables
  // as a whole instead of looking up one policy.
  ASSERT_TRUE(expected
                  .AddUserTokenPolicy(travo::SecurityPolicyNone, travo::security_mode::None,
                                      travo::user_token_type::Anonymous, travo::SecurityPolicyNone)
                  .IsGood());
  // The static_cast is not checked at run time: it relies on BuildServerConfiguration creating a
  // ServerConfiguration_t behind the interface.
  EXPECT_TRUE(static_cast<travo::ServerConfiguration_t&>(*configuration).GetEndpointTable() == expected);

  // The example's hooks, and the standard nodes in the address space.
  IntrusivePtr_t<travo::IUserPermissionsProvider_t> provider = configuration->GetUserPermissionsProvider();
  ASSERT_TRUE(provider.is_set());
  travo::AnonymousIdentityToken_t anonymous;
  IntrusivePtr_t<travo::IUserPermissions_t> permissions;
  // The provider has to answer for an anonymous user even when the node id is null, and must hand
  // out a permissions object along with the good status.
  EXPECT_TRUE(provider->GetUserPermissions(IntrusivePtr_t<const travo::NodeId_t>(), anonymous, permissions).IsGood());
  EXPECT_TRUE(permissions.is_set());
  EXPECT_TRUE(configuration->GetServerStateListener().is_set());
  ASSERT_TRUE(configuration->GetAddressSpace().is_set());
  Status_t lookup;
  // Node i=85 is the standard Objects folder; finding it shows that the import went into this
  // configuration's own address space.
  EXPECT_TRUE(configuration->GetAddressSpace()->FindObjectNode(travo::NodeIdNumeric_t(0, 85), lookup).is_set());
}

// The user learns which file could not be read, relative to the folder the server was
// started from, and what to fix in it.
TEST(ExampleConfigurationBuilder, AFileThatCannotBeImportedGivesNoConfigurationAndNamesTheFileAndTheCause)
{
  // UAObject is opened but not closed, so the end tag of UANodeSet meets the wrong element. The
  // temporary file has to outlive the loop below, which opens it by its path.
  example_test::TemporaryFile_t broken("<UANodeSet><UAObject></UANodeSet>");
  struct Case {
    std::string file;
    std::string cause;
  };
  // The causes are compared word for word with the texts of the system and the XML parser, so new
  // wording in either needs a change here.
  const Case kCases[] = {
      {"./NoSuchFolder/EmbeddedProfile_StandardNodes.xml", "No such file or directory"},
      {broken.Path(),
       "no well-formed XML: Error=XML_ERROR_MISMATCHED_ELEMENT ErrorID=14 (0xe) Line number=1: XMLElement "
       "name=UAObject"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.file);
    StartUpResult_t result;
    EXPECT_FALSE(BuildServerConfiguration(c.file.c_str(), result).is_set());
    EXPECT_TRUE(result.IsBad());
    // The path must appear in the message just as it was passed in, not turned into an absolute
    // one.
    EXPECT_EQ(result.What(), "cannot load the standard nodes from " + c.file + ": " + c.cause);
  }
}

// The application URI must come from the document: every form of ServerArray that
// does not give one is a configuration error.
TEST(ExampleConfigurationBuilder, ADocumentWithoutAUsableServerArrayIsAConfigurationError)
{
  struct Case {
    const char* what;
    std::string nodes;
    uint32_t expected;
  };
  // The cases run from a missing node, over a node of the wrong class and a variable without a
  // value, to values of the wrong shape. The scalar holds a usable URI and is still refused,
  // because the URI is taken from an array. The last case is the counterpart: it shows that the
  // surrounding document can be imported, so the failures before it come from the ServerArray
  // alone.
  const Case kCases[] = {
      {"no ServerArray", "<UAObject NodeId=\"i=85\" BrowseName=\"Objects\"/>\n", travo::BadConfigurationError},
      {"an object instead", "<UAObject NodeId=\"i=2254\" BrowseName=\"ServerArray\"/>\n", travo::BadConfigurationError},
      {"no value", ServerArray("ValueRank=\"1\"", ""), travo::BadConfigurationError},
      {"a scalar String",
       ServerArray("ValueRank=\"-1\"",
                   "<Value><String xmlns=\"http://opcfoundation.org/UA/2008/02/Types.xsd\">urn:one</String></Value>"),
       travo::BadConfigurationError},
      {"an empty list", ServerArray("ValueRank=\"1\"", std::string(kListOpen) + kListClose),
       travo::BadConfigurationError},
      {"a list", ServerArray("ValueRank=\"1\"", std::string(kListOpen) + "<String>urn:one</String>" + kListClose),
       travo::Good},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    // Declared inside the loop so that each case has its own file, which stays in place until the
    // message with its path has been compared.
    example_test::TemporaryFile_t file(Document(c.nodes));
    StartUpResult_t result;
    IntrusivePtr_t<IServerConfiguration_t> configuration = BuildServerConfiguration(file.Path(), result);
    EXPECT_EQ(result.Status().Value(), c.expected);
    // Success must leave the message empty; a failure names both the node and the file that was
    // read.
    EXPECT_EQ(result.What(), c.expected == travo::Good
                                 ? std::string()
                                 : "no application URI in ServerArray (ns=0;i=2254) of " + std::string(file.Path()));
    EXPECT_EQ(configuration.is_set(), c.expected == travo::Good);
    if (configuration.is_set()) {
      EXPECT_EQ(Text(*configuration->GetApplicationUri()), "urn:one");
    }
  }
}

// Gives ReadApplicationUri an address space to search. The tests add the node with the ServerArray
// id themselves, so they can also leave it out or create it as another node class.
class ExampleApplicationUri : public ::testing::Test {
protected:
  // Besides the framework, the table test calls this for each case to replace the space with a new
  // one.
  void SetUp() override
  {
    space = example_test::NewAddressSpace();
    ASSERT_TRUE(space.is_set());
  }
  // Creates the variable under kServerArrayId in namespace 0 and gives it no value; a test that
  // needs one sets it afterwards.
  IntrusivePtr_t<travo::IVariableNode_t> ServerArrayVariable()
  {
    Status_t status;
    IntrusivePtr_t<travo::NodeIdNumeric_t> id = Make<travo::NodeIdNumeric_t>();
    id->Initialise(0, kServerArrayId);
    return space->CreateVariableNode(IntrusivePtr_t<const travo::NodeId_t>(id), status);
  }
  // A nullptr leaves its element unset, while "" gives an element that is set and empty, and
  // ReadApplicationUri must tell the two apart. The checks are EXPECT because ASSERT cannot be
  // used in a function that returns a value.
  static IntrusivePtr_t<travo::ArrayUA_t<travo::String_t>> Strings(const std::vector<const char*>& texts)
  {
    IntrusivePtr_t<travo::ArrayUA_t<travo::String_t>> array = Make<travo::ArrayUA_t<travo::String_t>>();
    EXPECT_TRUE(array->Initialise(int32_t(texts.size())).IsGood());
    for (size_t i = 0; i < texts.size(); ++i) {
      if (texts[i] == nullptr) continue;
      (*array)[uint32_t(i)] = Make<travo::String_t>();
      EXPECT_TRUE((*array)[uint32_t(i)]->CopyFrom(texts[i]).IsGood());
    }
    return array;
  }
  // An unset value is passed on as it is, which yields a data value that exists but contains
  // nothing.
  static IntrusivePtr_t<const travo::DataValue_t> DataValueOf(const IntrusivePtr_t<travo::BaseDataType_t>& value)
  {
    IntrusivePtr_t<travo::DataValue_t> dataValue = Make<travo::DataValue_t>();
    dataValue->Value() = value;
    return dataValue;
  }

  IntrusivePtr_t<travo::IAddressSpace_t> space;
};

TEST_F(ExampleApplicationUri, ComesFromElementZeroOfAStringArray)
{
  IntrusivePtr_t<travo::String_t> scalar = Make<travo::String_t>();
  ASSERT_TRUE(scalar->CopyFrom("urn:one").IsGood());
  // The array gets one filled element, so that it is refused for its element type and not for
  // being empty.
  IntrusivePtr_t<travo::ArrayUA_t<travo::LocalizedText_t>> texts = Make<travo::ArrayUA_t<travo::LocalizedText_t>>();
  ASSERT_TRUE(texts->Initialise(1).IsGood());
  (*texts)[0] = Make<travo::LocalizedText_t>();
  struct Case {
    const char* what;
    // Separates a node that was given no data value from one whose data value is empty; both cases
    // have an unset value below.
    bool hasValue;
    IntrusivePtr_t<travo::BaseDataType_t> value;
    uint32_t expected;
    const char* uri;
  };
  const Case kCases[] = {
      {"no data value", false, IntrusivePtr_t<travo::BaseDataType_t>(), travo::BadConfigurationError, ""},
      {"a data value without value", true, IntrusivePtr_t<travo::BaseDataType_t>(), travo::BadConfigurationError, ""},
      {"a scalar String", true, scalar, travo::BadConfigurationError, ""},
      {"an array of another type", true, texts, travo::BadConfigurationError, ""},
      {"an empty array", true, Strings({}), travo::BadConfigurationError, ""},
      {"element 0 missing", true, Strings({nullptr, "urn:two"}), travo::BadConfigurationError, ""},
      // An empty text is a text: the server then has an empty application URI.
      {"element 0 empty", true, Strings({""}), travo::Good, ""},
      {"two servers", true, Strings({"urn:one", "urn:two"}), travo::Good, "urn:one"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    // A new address space for the case, so the ServerArray id is free again and no value is left
    // from the case before.
    SetUp();
    IntrusivePtr_t<travo::IVariableNode_t> variable = ServerArrayVariable();
    ASSERT_TRUE(variable.is_set());
    if (c.hasValue) {
      ASSERT_TRUE(variable->Value(DataValueOf(c.value)).IsGood());
    }
    IntrusivePtr_t<travo::String_t> uri;
    EXPECT_EQ(ReadApplicationUri(*space, uri).Value(), c.expected);
    // The output pointer must be set exactly when the status is good, so a caller can rely on
    // either.
    EXPECT_EQ(uri.is_set(), c.expected == travo::Good);
    if (uri.is_set()) {
      EXPECT_EQ(Text(*uri), c.uri);
    }
  }
}

TEST_F(ExampleApplicationUri, IsACopyNotTheNodesOwnString)
{
  IntrusivePtr_t<travo::ArrayUA_t<travo::String_t>> servers = Strings({"urn:one"});
  IntrusivePtr_t<travo::IVariableNode_t> variable = ServerArrayVariable();
  // The test keeps its own pointer to the array, so it can change element 0 after the read. The
  // URI must be another object and still say "urn:one" once the element says "urn:changed".
  ASSERT_TRUE(variable->Value(DataValueOf(servers)).IsGood());
  IntrusivePtr_t<travo::String_t> uri;
  ASSERT_TRUE(ReadApplicationUri(*space, uri).IsGood());
  EXPECT_NE(uri.get(), (*servers)[0].get());
  ASSERT_TRUE((*servers)[0]->CopyFrom("urn:changed").IsGood());
  EXPECT_EQ(Text(*uri), "urn:one");
}

TEST_F(ExampleApplicationUri, NeedsAVariableWithThatNodeId)
{
  IntrusivePtr_t<travo::String_t> uri;
  // First the id is unknown in the space; then it belongs to an object node, which has no value to
  // read. Both give the same error and leave uri unset.
  EXPECT_EQ(ReadApplicationUri(*space, uri).Value(), travo::BadConfigurationError);
  Status_t status;
  IntrusivePtr_t<travo::NodeIdNumeric_t> id = Make<travo::NodeIdNumeric_t>();
  id->Initialise(0, kServerArrayId);
  ASSERT_TRUE(space->CreateObjectNode(IntrusivePtr_t<const travo::NodeId_t>(id), status).is_set());
  EXPECT_EQ(ReadApplicationUri(*space, uri).Value(), travo::BadConfigurationError);
  EXPECT_FALSE(uri.is_set());
}

// The example as main runs it, on a port of the system's choosing so that the test
// does not depend on 55000 being free.
TEST(ExampleServer, StartsServesAndShutsDownCleanly)
{
  // The count is shared by all data sources of the process, so the test compares with the number
  // found here and not with zero.
  int32_t workersBefore = DataSource_t::RunningWorkers();
  {
    StartUpResult_t startUp;
    IntrusivePtr_t<IServerConfiguration_t> configuration = BuildServerConfiguration(TRAVO_STANDARD_NODES_FILE, startUp);
    ASSERT_TRUE(configuration.is_set());
    // Replaces the port 55000 set by the builder, and does so before the server is given the
    // configuration.
    configuration->SetTcpPort(0);
    IntrusivePtr_t<travo::UAServer_t> server = Make<travo::UAServer_t>();
    ASSERT_TRUE(server->Initialise(configuration, kThreadPoolWorkers).IsGood());
    Status_t result;
    IntrusivePtr_t<IServerConfiguration_t> held = server->GetConfiguration(result);
    EXPECT_TRUE(result.IsGood());
    // The server must hold this very object, not a copy: the state checks below read it through
    // the test's pointer.
    EXPECT_EQ(held.get(), configuration.get());

    IntrusivePtr_t<travo::IObjectNode_t> folder;
    IntrusivePtr_t<DataSource_t> device;
    ASSERT_TRUE(CreateExampleNodes(configuration->GetAddressSpace(), folder, device).IsGood());
    // Creating the nodes also starts the device's worker, before the server itself has been
    // started.
    EXPECT_EQ(DataSource_t::RunningWorkers(), workersBefore + 1);
    travo::String_t text;
    EXPECT_TRUE(server->Start(text).IsGood());
    EXPECT_EQ(configuration->GetServerState(), travo::ServerState::Running);
    // The order is Stop, Terminate, then the device. The state already reads Shutdown after Stop,
    // before Terminate is called.
    EXPECT_TRUE(server->Stop().IsGood());
    EXPECT_EQ(configuration->GetServerState(), travo::ServerState::Shutdown);
    EXPECT_TRUE(server->Terminate().IsGood());
    // The worker belongs to the device and not to the server, so it has to be stopped separately
    // before the count returns to its starting value.
    device->Stop();
    EXPECT_EQ(DataSource_t::RunningWorkers(), workersBefore);
  }
}

}  // namespace
