#include "services/discovery_service_director.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/security_policy.h"
#include "core/security_policy_table.h"
#include "services/find_servers_request_event.h"
#include "services/get_endpoints_request_event.h"
#include "tests/services/support/services_fixture.h"
#include "types/endpoint_structures.h"
#include "types/server_status_structures.h"
#include "types/service_fault.h"

namespace services_test {

namespace {

std::string TextOf(const String_t& text)
{
  StringView_t view = text.View();
  return view.length <= 0 ? std::string() : std::string(reinterpret_cast<const char*>(view.data), size_t(view.length));
}

IntrusivePtr_t<String_t> Text(const char* text)
{
  IntrusivePtr_t<String_t> value = Make<String_t>();
  EXPECT_TRUE(value->CopyFrom(text).IsGood());
  return value;
}

void Fill(ArrayUA_t<String_t>& array, const std::vector<const char*>& texts)
{
  EXPECT_TRUE(array.Initialise(static_cast<int32_t>(texts.size())).IsGood());
  for (size_t i = 0; i < texts.size(); ++i) array[uint32_t(i)] = Text(texts[i]);
}

class DiscoveryServiceDirectorTest : public ServicesTest_t {
protected:
  void SetUp() override
  {
    ServicesTest_t::SetUp();
    configuration->SetApplicationUri(IntrusivePtr_t<const String_t>(Text("urn:travo:test")));
    IntrusivePtr_t<BuildInfo_t> buildInfo = Make<BuildInfo_t>();
    ASSERT_TRUE(buildInfo->ProductUri().CopyFrom("urn:travo:product").IsGood());
    ASSERT_TRUE(buildInfo->ProductName().CopyFrom("Travo Test Server").IsGood());
    configuration->SetBuildInfo(IntrusivePtr_t<const BuildInfo_t>(buildInfo));
    ASSERT_EQ(Good, configuration->AddEndpointUserTokenPolicy(SecurityPolicyNone, security_mode::None,
                                                             user_token_type::Anonymous, SecurityPolicyNone)
                        .Value());
    discovery = Make<DiscoveryServiceDirector_t>();
    ASSERT_TRUE(discovery->Initialise(configuration).IsGood());
    jobs.push_back(IntrusivePtr_t<IActiveObject_t>(discovery));
  }

  template <typename E>
  ResponseMessage_t* Ask(const IntrusivePtr_t<typename E::Request_t>& request)
  {
    session = Make<Recorder_t>();
    ScopedPtr_t<E> event(new E());
    event->ReplyTo() = session;
    event->Request() = request;
    PostEvent(discovery.get(), event);
    pool->RunAll();
    std::vector<ResponseMessage_t*> responses = session->Responses();
    return responses.size() == 1 ? responses[0] : nullptr;
  }
  IntrusivePtr_t<FindServersRequest_t> FindServersOf(const char* url, std::vector<const char*> serverUris)
  {
    IntrusivePtr_t<FindServersRequest_t> request = Request<FindServersRequest_t>();
    request->GetSessionId().reset();
    if (url != nullptr) {
      EXPECT_TRUE(request->EndpointUrl().CopyFrom(url).IsGood());
    }
    Fill(request->ServerUris(), serverUris);
    Fill(request->LocaleIds(), {"de-DE"});
    return request;
  }
  IntrusivePtr_t<GetEndpointsRequest_t> GetEndpointsOf(std::vector<const char*> profileUris)
  {
    IntrusivePtr_t<GetEndpointsRequest_t> request = Request<GetEndpointsRequest_t>();
    request->GetSessionId().reset();
    EXPECT_TRUE(request->EndpointUrl().CopyFrom("opc.tcp://plant:4840").IsGood());
    Fill(request->ProfileUris(), profileUris);
    return request;
  }
  static uint32_t TypeOf(const ResponseMessage_t& response)
  {
    uint16_t namespaceIndex = 0;
    return response.TypeId(namespaceIndex);
  }

  IntrusivePtr_t<DiscoveryServiceDirector_t> discovery;
};

TEST_F(DiscoveryServiceDirectorTest, FindServersDescribesThisServerWithTheUrlAsSent)
{
  struct Case {
    const char* url;
    std::vector<const char*> serverUris;
    bool found;
  };
  const Case kCases[] = {
      {"opc.tcp://Plant:4840/x", {}, true},
      {nullptr, {}, true},
      {"opc.tcp://plant:4840", {"urn:other"}, false},
      {"opc.tcp://plant:4840", {"urn:other", "urn:travo:test"}, true},
      {"opc.tcp://plant:4840", {"urn:travo:tes"}, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.url == nullptr ? "(null)" : c.url);
    ResponseMessage_t* answer = Ask<FindServersRequestEvent_t>(FindServersOf(c.url, c.serverUris));
    ASSERT_NE(nullptr, answer);
    ASSERT_EQ(FindServersResponse_t::kTypeId, TypeOf(*answer));
    FindServersResponse_t& response = static_cast<FindServersResponse_t&>(*answer);
    EXPECT_EQ(77u, response.GetRequestId());
    EXPECT_FALSE(response.GetSessionId().is_set());
    EXPECT_EQ(4242u, response.GetResponseHeader().GetRequestHandle().Value());
    EXPECT_EQ(Good, response.GetResponseHeader().GetServiceResult().Value().Value());
    ASSERT_EQ(c.found ? 1u : 0u, response.Servers().Count());
    if (!c.found) continue;
    const AppDescription_t& server = *response.Servers()[0];
    EXPECT_EQ("urn:travo:test", TextOf(server.ApplicationUri()));
    EXPECT_EQ("urn:travo:product", TextOf(server.ProductUri()));
    EXPECT_EQ("Travo Test Server", TextOf(server.ApplicationName().Text()));
    EXPECT_TRUE(server.ApplicationName().Locale().IsNull());
    EXPECT_EQ(0, server.ApplicationType().Value());
    EXPECT_TRUE(server.GatewayServerUri().IsNull());
    ASSERT_EQ(1u, server.DiscoveryUrls().Count());
    EXPECT_EQ(c.url == nullptr ? std::string() : std::string(c.url), TextOf(*server.DiscoveryUrls()[0]));
  }
}

TEST_F(DiscoveryServiceDirectorTest, GetEndpointsOffersTheNoneEndpointForTheBinaryTcpProfile)
{
  struct Case {
    std::vector<const char*> profileUris;
    size_t endpoints;
  };
  const Case kCases[] = {
      {{}, 1},
      {{"http://opcfoundation.org/UA-Profile/Transport/https-uabinary"}, 0},
      {{"urn:other", SecurityPolicyTable_t::kTransportProfileUri}, 1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.profileUris.size());
    ResponseMessage_t* answer = Ask<GetEndpointsRequestEvent_t>(GetEndpointsOf(c.profileUris));
    ASSERT_NE(nullptr, answer);
    ASSERT_EQ(GetEndpointsResponse_t::kTypeId, TypeOf(*answer));
    GetEndpointsResponse_t& response = static_cast<GetEndpointsResponse_t&>(*answer);
    EXPECT_EQ(Good, response.GetResponseHeader().GetServiceResult().Value().Value());
    ASSERT_EQ(c.endpoints, response.Endpoints().Count());
    if (c.endpoints == 0) continue;
    const EndpointDescription_t& endpoint = *response.Endpoints()[0];
    EXPECT_EQ("opc.tcp://plant:4840", TextOf(endpoint.EndpointUrl()));
    EXPECT_EQ("urn:travo:test", TextOf(endpoint.Server().ApplicationUri()));
    EXPECT_EQ(security_mode::None, uint32_t(endpoint.SecurityMode().Value()));
    EXPECT_EQ(0, endpoint.SecurityLevel().Value());
    EXPECT_TRUE(endpoint.ServerCertificate().IsNull());
  }
}

TEST_F(DiscoveryServiceDirectorTest, AnEndpointWithoutUserTokensIsNotOffered)
{
  configuration->CloseAllEndpoints();
  ResponseMessage_t* answer = Ask<GetEndpointsRequestEvent_t>(GetEndpointsOf({}));
  ASSERT_NE(nullptr, answer);
  EXPECT_EQ(0u, static_cast<GetEndpointsResponse_t&>(*answer).Endpoints().Count());
}

TEST_F(DiscoveryServiceDirectorTest, MissingConfigurationIsAnsweredWithAFault)
{
  struct Case {
    const char* name;
    bool applicationUri;
    bool buildInfo;
  };
  const Case kCases[] = {{"no application URI", false, true}, {"no build information", true, false}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    if (!c.applicationUri) configuration->SetApplicationUri(IntrusivePtr_t<const String_t>());
    if (!c.buildInfo) configuration->SetBuildInfo(IntrusivePtr_t<const BuildInfo_t>());
    if (c.applicationUri) configuration->SetApplicationUri(IntrusivePtr_t<const String_t>(Text("urn:travo:test")));
    ResponseMessage_t* answer = Ask<FindServersRequestEvent_t>(FindServersOf("opc.tcp://plant:4840", {}));
    ASSERT_NE(nullptr, answer);
    ASSERT_EQ(ServiceFault_t::kTypeId, TypeOf(*answer));
    EXPECT_EQ(77u, answer->GetRequestId());
    EXPECT_EQ(4242u, answer->GetResponseHeader().GetRequestHandle().Value());
    EXPECT_EQ(BadUnexpectedError, answer->GetResponseHeader().GetServiceResult().Value().Value());
  }
}

TEST_F(DiscoveryServiceDirectorTest, AnEmptyFilterEntryIsAFault)
{
  IntrusivePtr_t<FindServersRequest_t> request = FindServersOf("opc.tcp://plant:4840", {"urn:other", "x"});
  request->ServerUris()[1].reset();
  ResponseMessage_t* answer = Ask<FindServersRequestEvent_t>(request);
  ASSERT_NE(nullptr, answer);
  EXPECT_EQ(ServiceFault_t::kTypeId, TypeOf(*answer));
  EXPECT_EQ(BadUnexpectedError, answer->GetResponseHeader().GetServiceResult().Value().Value());
}

}  // namespace

}  // namespace services_test
