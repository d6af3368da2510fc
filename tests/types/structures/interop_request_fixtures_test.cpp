#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/types/structures/structure_samples.h"
#include "types/anonymous_identity_token.h"
#include "types/browse_messages.h"
#include "types/call_messages.h"
#include "types/discovery_messages.h"
#include "types/monitored_item_messages.h"
#include "types/publish_messages.h"
#include "types/read_messages.h"
#include "types/register_nodes_messages.h"
#include "types/secure_channel_messages.h"
#include "types/session_messages.h"
#include "types/subscription_messages.h"
#include "types/translate_browse_paths_messages.h"
#include "types/write_messages.h"

using namespace travo;
using namespace structures_test;

// Requests recorded from another stack's client, decoded the way the secure channel
// decodes them: by the codec, from the encoding id on. Each must be read to its last
// byte, and the values checked here were set by that client in that order.
namespace {

template <typename X>
const X& As(const RequestMessage_t& request)
{
  uint16_t namespaceIndex = 0;
  EXPECT_EQ(request.TypeId(namespaceIndex), X::kTypeId);
  return static_cast<const X&>(request);
}

std::string Text(const String_t& text) { return AsText(text); }

uint32_t NumericId(const IntrusivePtr_t<const NodeId_t>& id)
{
  const NodeIdNumeric_t* numeric = RuntimeCast<const NodeIdNumeric_t*>(id.get());
  EXPECT_NE(numeric, nullptr);
  return numeric == nullptr ? 0 : numeric->Identifier().Value();
}

std::string StringId(const IntrusivePtr_t<const NodeId_t>& id)
{
  const NodeIdString_t* text = RuntimeCast<const NodeIdString_t*>(id.get());
  EXPECT_NE(text, nullptr);
  return text == nullptr ? std::string() : AsText(text->Identifier());
}

struct Case {
  const char* fixture;
  uint32_t requestHandle;
  std::function<void(const RequestMessage_t&)> check;
};

}  // namespace

TEST(InteropRequestFixturesTest, EveryRecordedRequestDecodes)
{
  const Case kCases[] = {
      {"request_opensecurechannel_issue_none", 1,
       [](const RequestMessage_t& r) {
         const OpenSecureChannelRequest_t& o = As<OpenSecureChannelRequest_t>(r);
         EXPECT_EQ(o.RequestType().Value(), 0);
         EXPECT_EQ(o.SecurityMode().Value(), MessageSecurityMode_t::None);
         EXPECT_TRUE(o.ClientNonce().IsNull());
         EXPECT_EQ(o.RequestedLifetime().Value(), 3600000);
       }},
      {"request_opensecurechannel_renew_sign_encrypt", 57,
       [](const RequestMessage_t& r) {
         const OpenSecureChannelRequest_t& o = As<OpenSecureChannelRequest_t>(r);
         EXPECT_EQ(o.RequestType().Value(), SecurityTokenRequestType_t::Renew);
         EXPECT_EQ(o.SecurityMode().Value(), MessageSecurityMode_t::SignAndEncrypt);
         EXPECT_EQ(o.ClientNonce().Length(), 32);
         EXPECT_EQ(o.RequestedLifetime().Value(), 600000);
       }},
      {"request_createsession", 2,
       [](const RequestMessage_t& r) {
         const CreateSessionRequest_t& c = As<CreateSessionRequest_t>(r);
         EXPECT_EQ(Text(c.ClientDescription().ApplicationUri()), "urn:travo:interop:client");
         EXPECT_EQ(c.ClientDescription().ApplicationType().Value(), ApplicationType_t::Client);
         EXPECT_EQ(Text(c.ServerUri()), "urn:travo:interop:server");
         EXPECT_EQ(Text(c.EndpointUrl()), "opc.tcp://localhost:4840/travo");
         EXPECT_EQ(Text(c.SessionName()), "travo interop session 1");
         EXPECT_EQ(c.ClientNonce().Length(), 32);
         EXPECT_EQ(c.ClientCertificate().Data()[0], 0x30);
         EXPECT_EQ(c.RequestedSessionTimeout().Value(), 1200000.0);
         EXPECT_EQ(c.MaxResponseMessageSize().Value(), 0u);
       }},
      {"request_activatesession_anonymous", 3,
       [](const RequestMessage_t& r) {
         const ActivateSessionRequest_t& a = As<ActivateSessionRequest_t>(r);
         ASSERT_EQ(a.LocaleIds().Count(), 2u);
         EXPECT_EQ(Text(*a.LocaleIds()[0]), "en-US");
         const AnonymousIdentityToken_t* token =
             RuntimeCast<const AnonymousIdentityToken_t*>(a.UserIdentityToken().Payload().get());
         ASSERT_NE(token, nullptr);
         EXPECT_EQ(Text(token->PolicyId()), "anonymous");
         EXPECT_TRUE(a.UserTokenSignature().Algorithm().IsNull());
       }},
      {"request_activatesession_username", 4,
       [](const RequestMessage_t& r) {
         const ActivateSessionRequest_t& a = As<ActivateSessionRequest_t>(r);
         EXPECT_EQ(Text(a.ClientSignature().Algorithm()), "http://www.w3.org/2001/04/xmldsig-more#rsa-sha256");
         EXPECT_EQ(a.ClientSignature().Signature().Length(), 32);
         const UsernameIdentityToken_t* token =
             RuntimeCast<const UsernameIdentityToken_t*>(a.UserIdentityToken().Payload().get());
         ASSERT_NE(token, nullptr);
         EXPECT_EQ(Text(token->PolicyId()), "username_basic256sha256");
         EXPECT_EQ(Text(token->UserName()), "operator");
         EXPECT_EQ(token->Password().Length(), 20);
         EXPECT_EQ(Text(token->EncryptionAlgorithm()), "http://www.w3.org/2001/04/xmlenc#rsa-oaep");
       }},
      {"request_activatesession_x509", 5,
       [](const RequestMessage_t& r) {
         const ActivateSessionRequest_t& a = As<ActivateSessionRequest_t>(r);
         const X509IdentityToken_t* token =
             RuntimeCast<const X509IdentityToken_t*>(a.UserIdentityToken().Payload().get());
         ASSERT_NE(token, nullptr);
         EXPECT_EQ(Text(token->PolicyId()), "certificate");
         EXPECT_EQ(token->CertificateData().Length(), 32);
         EXPECT_EQ(a.UserTokenSignature().Signature().Length(), 24);
       }},
      {"request_findservers", 6,
       [](const RequestMessage_t& r) {
         const FindServersRequest_t& f = As<FindServersRequest_t>(r);
         EXPECT_EQ(Text(f.EndpointUrl()), "opc.tcp://localhost:4840/travo");
         EXPECT_EQ(f.LocaleIds().Count(), 0u);
         ASSERT_EQ(f.ServerUris().Count(), 1u);
         EXPECT_EQ(Text(*f.ServerUris()[0]), "urn:travo:interop:server");
       }},
      {"request_getendpoints", 7,
       [](const RequestMessage_t& r) {
         const GetEndpointsRequest_t& g = As<GetEndpointsRequest_t>(r);
         ASSERT_EQ(g.LocaleIds().Count(), 1u);
         ASSERT_EQ(g.ProfileUris().Count(), 1u);
         EXPECT_EQ(Text(*g.ProfileUris()[0]), "http://opcfoundation.org/UA-Profile/Transport/uatcp-uasc-uabinary");
       }},
      {"request_read", 10,
       [](const RequestMessage_t& r) {
         const ReadRequest_t& read = As<ReadRequest_t>(r);
         EXPECT_EQ(read.GetRequestHeader().TimeoutHint().Value(), 5000u);
         EXPECT_EQ(read.GetRequestHeader().AuthenticationToken()->IdentifierType(), NodeId_t::kOpaqueIdentifier);
         EXPECT_EQ(read.MaxAge().Value(), 0.0);
         EXPECT_EQ(read.TimestampsToReturn().Value(), TimestampsToReturn_t::Both);
         ASSERT_EQ(read.NodesToRead().Count(), 4u);
         EXPECT_EQ(StringId(read.NodesToRead()[0]->NodeId()), "Demo.Static.Scalar.Double");
         EXPECT_EQ(Text(read.NodesToRead()[1]->IndexRange()), "1:3");
         EXPECT_EQ(Text(read.NodesToRead()[1]->DataEncoding().Name()), "Default Binary");
         EXPECT_EQ(read.NodesToRead()[2]->AttributeId().Value(), 4u);
         EXPECT_EQ(read.NodesToRead()[3]->NodeId()->IdentifierType(), NodeId_t::kGuidIdentifier);
         EXPECT_EQ(read.NodesToRead()[3]->AttributeId().Value(), 3u);
       }},
      {"request_read_maxage", 11,
       [](const RequestMessage_t& r) {
         const ReadRequest_t& read = As<ReadRequest_t>(r);
         EXPECT_EQ(read.MaxAge().Value(), 2500.5);
         EXPECT_EQ(read.TimestampsToReturn().Value(), TimestampsToReturn_t::Source);
         ASSERT_EQ(read.NodesToRead().Count(), 1u);
         EXPECT_EQ(Text(read.NodesToRead()[0]->IndexRange()), "0:1,2:3");
       }},
      {"request_write", 12,
       [](const RequestMessage_t& r) {
         const WriteRequest_t& w = As<WriteRequest_t>(r);
         ASSERT_GE(w.NodesToWrite().Count(), 3u);
         const WriteValue_t& first = *w.NodesToWrite()[0];
         EXPECT_EQ(first.AttributeId().Value(), 13u);
         ASSERT_TRUE(first.Value().is_set());
         ASSERT_TRUE(first.Value()->SourceTimestamp().is_set());
         EXPECT_EQ(first.Value()->SourceTimestamp()->Value(), 133604118149870000);
         EXPECT_EQ(Text(w.NodesToWrite()[1]->IndexRange()), "2:3");
         EXPECT_TRUE(w.NodesToWrite()[1]->Value()->Value()->IsArray());
       }},
      {"request_browse", 20,
       [](const RequestMessage_t& r) {
         const BrowseRequest_t& b = As<BrowseRequest_t>(r);
         EXPECT_TRUE(b.View().ViewId()->IsNull());
         EXPECT_EQ(b.RequestedMaxReferencesPerNode().Value(), 100u);
         ASSERT_GE(b.NodesToBrowse().Count(), 3u);
         EXPECT_EQ(NumericId(b.NodesToBrowse()[0]->NodeId()), 85u);
         EXPECT_EQ(NumericId(b.NodesToBrowse()[0]->ReferenceTypeId()), 33u);
         EXPECT_TRUE(b.NodesToBrowse()[0]->IncludeSubtypes().Value());
         EXPECT_EQ(b.NodesToBrowse()[0]->ResultMask().Value(), 63u);
         EXPECT_EQ(b.NodesToBrowse()[1]->BrowseDirection().Value(), BrowseDirection_t::Both);
         EXPECT_EQ(b.NodesToBrowse()[1]->NodeClassMask().Value(), 3u);
         EXPECT_EQ(b.NodesToBrowse()[2]->BrowseDirection().Value(), BrowseDirection_t::Inverse);
       }},
      {"request_browsenext", 21,
       [](const RequestMessage_t& r) {
         const BrowseNextRequest_t& b = As<BrowseNextRequest_t>(r);
         EXPECT_FALSE(b.ReleaseContinuationPoints().Value());
         ASSERT_EQ(b.ContinuationPoints().Count(), 2u);
         EXPECT_EQ(b.ContinuationPoints()[1]->Data()[0], 0x03);
       }},
      {"request_browsenext_release", 22,
       [](const RequestMessage_t& r) {
         EXPECT_TRUE(As<BrowseNextRequest_t>(r).ReleaseContinuationPoints().Value());
       }},
      {"request_translatebrowsepaths", 23,
       [](const RequestMessage_t& r) {
         const TranslateBrowsePathsRequest_t& t = As<TranslateBrowsePathsRequest_t>(r);
         ASSERT_EQ(t.BrowsePaths().Count(), 2u);
         EXPECT_EQ(NumericId(t.BrowsePaths()[0]->StartingNode()), 84u);
         ASSERT_EQ(t.BrowsePaths()[0]->RelativePath().Count(), 2u);
         EXPECT_EQ(Text(t.BrowsePaths()[0]->RelativePath()[1]->TargetName().Name()), "Server");
         const RelativePathElement_t& step = *t.BrowsePaths()[1]->RelativePath()[0];
         EXPECT_TRUE(step.IsInverse().Value());
         EXPECT_EQ(step.TargetName().NamespaceIndex().Value(), 2u);
         EXPECT_EQ(Text(step.TargetName().Name()), "Boiler #1");
       }},
      {"request_registernodes", 24,
       [](const RequestMessage_t& r) {
         const RegisterNodesRequest_t& n = As<RegisterNodesRequest_t>(r);
         ASSERT_EQ(n.NodesToRegister().Count(), 3u);
         EXPECT_EQ(n.NodesToRegister()[2]->IdentifierType(), NodeId_t::kNumericIdentifier);
       }},
      {"request_unregisternodes", 25,
       [](const RequestMessage_t& r) {
         EXPECT_EQ(As<UnregisterNodesRequest_t>(r).NodesToUnregister().Count(), 2u);
       }},
      {"request_call", 26,
       [](const RequestMessage_t& r) {
         const CallRequest_t& c = As<CallRequest_t>(r);
         ASSERT_EQ(c.MethodsToCall().Count(), 3u);
         EXPECT_EQ(StringId(c.MethodsToCall()[0]->ObjectId()), "Pump");
         EXPECT_EQ(StringId(c.MethodsToCall()[0]->MethodId()), "Pump.Start");
         EXPECT_EQ(c.MethodsToCall()[0]->InputArguments().Count(), 2u);
         EXPECT_EQ(NumericId(c.MethodsToCall()[1]->MethodId()), 11492u);
         EXPECT_EQ(c.MethodsToCall()[2]->InputArguments().Count(), 0u);
       }},
      {"request_createsubscription", 30,
       [](const RequestMessage_t& r) {
         const CreateSubscriptionRequest_t& c = As<CreateSubscriptionRequest_t>(r);
         EXPECT_EQ(c.RequestedPublishingInterval().Value(), 500.0);
         EXPECT_EQ(c.RequestedLifetimeCount().Value(), 2400u);
         EXPECT_EQ(c.RequestedMaxKeepAliveCount().Value(), 10u);
         EXPECT_EQ(c.MaxNotificationsPerPublish().Value(), 1000u);
         EXPECT_TRUE(c.PublishingEnabled().Value());
         EXPECT_EQ(c.Priority().Value(), 5u);
       }},
      {"request_modifysubscription", 31,
       [](const RequestMessage_t& r) {
         const ModifySubscriptionRequest_t& m = As<ModifySubscriptionRequest_t>(r);
         EXPECT_EQ(m.SubscriptionId().Value(), 17u);
         EXPECT_EQ(m.RequestedPublishingInterval().Value(), 1000.25);
         EXPECT_EQ(m.RequestedLifetimeCount().Value(), 60u);
         EXPECT_EQ(m.RequestedMaxKeepAliveCount().Value(), 20u);
       }},
      {"request_setpublishingmode", 32,
       [](const RequestMessage_t& r) {
         const SetPublishingModeRequest_t& s = As<SetPublishingModeRequest_t>(r);
         EXPECT_FALSE(s.PublishingEnabled().Value());
         ASSERT_EQ(s.SubscriptionIds().Count(), 2u);
         EXPECT_EQ(s.SubscriptionIds()[1]->Value(), 18u);
       }},
      {"request_publish", 33,
       [](const RequestMessage_t& r) {
         const PublishRequest_t& p = As<PublishRequest_t>(r);
         ASSERT_EQ(p.SubscriptionAcknowledgements().Count(), 3u);
         EXPECT_EQ(p.SubscriptionAcknowledgements()[1]->SequenceNumber().Value(), 4u);
         EXPECT_EQ(p.SubscriptionAcknowledgements()[2]->SubscriptionId().Value(), 18u);
       }},
      {"request_publish_no_ack", 34,
       [](const RequestMessage_t& r) {
         EXPECT_EQ(As<PublishRequest_t>(r).SubscriptionAcknowledgements().Count(), 0u);
       }},
      {"request_republish", 35,
       [](const RequestMessage_t& r) {
         const RepublishRequest_t& p = As<RepublishRequest_t>(r);
         EXPECT_EQ(p.SubscriptionId().Value(), 17u);
         EXPECT_EQ(p.RetransmitSequenceNumber().Value(), 3u);
       }},
      {"request_deletesubscriptions", 36,
       [](const RequestMessage_t& r) {
         const DeleteSubscriptionsRequest_t& d = As<DeleteSubscriptionsRequest_t>(r);
         ASSERT_EQ(d.SubscriptionIds().Count(), 3u);
         EXPECT_EQ(d.SubscriptionIds()[2]->Value(), 4294967295u);
       }},
      {"request_createmonitoreditems", 37,
       [](const RequestMessage_t& r) {
         const CreateMonitoredItemsRequest_t& c = As<CreateMonitoredItemsRequest_t>(r);
         EXPECT_EQ(c.SubscriptionId().Value(), 17u);
         EXPECT_EQ(c.TimestampsToReturn().Value(), TimestampsToReturn_t::Both);
         ASSERT_EQ(c.ItemsToCreate().Count(), 2u);
         const MonItemCreateRequest_t& first = *c.ItemsToCreate()[0];
         EXPECT_EQ(StringId(first.ItemToMonitor().NodeId()), "Demo.Dynamic.Scalar.Double");
         EXPECT_EQ(first.MonitoringMode().Value(), MonitoringMode_t::Reporting);
         EXPECT_EQ(first.RequestedParameters().ClientHandle().Value(), 1u);
         EXPECT_EQ(first.RequestedParameters().SamplingInterval().Value(), 250.0);
         EXPECT_EQ(first.RequestedParameters().QueueSize().Value(), 1u);
         EXPECT_TRUE(first.RequestedParameters().DiscardOldest().Value());
         EXPECT_EQ(c.ItemsToCreate()[1]->MonitoringMode().Value(), MonitoringMode_t::Sampling);
       }},
      {"request_createmonitoreditems_filter", 38,
       [](const RequestMessage_t& r) {
         const CreateMonitoredItemsRequest_t& c = As<CreateMonitoredItemsRequest_t>(r);
         const MonParameters_t& parameters = c.ItemsToCreate()[0]->RequestedParameters();
         EXPECT_EQ(parameters.SamplingInterval().Value(), -1.0);
         const DataChangeFilter_t* filter = RuntimeCast<const DataChangeFilter_t*>(parameters.Filter().Payload().get());
         ASSERT_NE(filter, nullptr);
         EXPECT_EQ(filter->Trigger(), 1);
         EXPECT_EQ(filter->DeadbandType().Value(), 1u);
         EXPECT_EQ(filter->DeadbandValue().Value(), 0.5);
         EXPECT_EQ(parameters.QueueSize().Value(), 10u);
       }},
      {"request_modifymonitoreditems", 39,
       [](const RequestMessage_t& r) {
         const ModifyMonitoredItemsRequest_t& m = As<ModifyMonitoredItemsRequest_t>(r);
         ASSERT_EQ(m.ItemsToModify().Count(), 2u);
         EXPECT_EQ(m.ItemsToModify()[0]->MonitoredItemId().Value(), 101u);
         const DataChangeFilter_t* filter = RuntimeCast<const DataChangeFilter_t*>(
             m.ItemsToModify()[0]->RequestedParameters().Filter().Payload().get());
         ASSERT_NE(filter, nullptr);
         EXPECT_EQ(filter->Trigger(), 2);
         EXPECT_EQ(filter->DeadbandValue().Value(), 5.0);
         EXPECT_EQ(m.ItemsToModify()[1]->RequestedParameters().QueueSize().Value(), 1u);
       }},
      {"request_setmonitoringmode", 40,
       [](const RequestMessage_t& r) {
         const SetMonitoringModeRequest_t& s = As<SetMonitoringModeRequest_t>(r);
         EXPECT_EQ(s.MonitoringMode().Value(), MonitoringMode_t::Sampling);
         EXPECT_EQ(s.MonitoredItemIds().Count(), 2u);
       }},
      {"request_settriggering", 41,
       [](const RequestMessage_t& r) {
         const SetTriggeringRequest_t& s = As<SetTriggeringRequest_t>(r);
         EXPECT_EQ(s.TriggeringItemId().Value(), 101u);
         EXPECT_EQ(s.LinksToAdd().Count(), 2u);
         ASSERT_EQ(s.LinksToRemove().Count(), 1u);
         EXPECT_EQ(s.LinksToRemove()[0]->Value(), 104u);
       }},
      {"request_deletemonitoreditems", 42,
       [](const RequestMessage_t& r) {
         const DeleteMonitoredItemsRequest_t& d = As<DeleteMonitoredItemsRequest_t>(r);
         EXPECT_EQ(d.SubscriptionId().Value(), 17u);
         EXPECT_EQ(d.MonitoredItemIds().Count(), 3u);
       }},
      {"request_cancel", 97,
       [](const RequestMessage_t& r) { EXPECT_EQ(As<CancelRequest_t>(r).RequestHandle().Value(), 42u); }},
      {"request_closesession", 98,
       [](const RequestMessage_t& r) { EXPECT_TRUE(As<CloseSessionRequest_t>(r).DeleteSubscriptions().Value()); }},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.fixture);
    Bytes_t bytes = Fixture(c.fixture);
    ASSERT_FALSE(bytes.empty());
    travo_test::VectorBuffer_t buffer;
    buffer.SetBytes(bytes);
    UABinaryCodec_t codec;
    IntrusivePtr_t<RequestMessage_t> request;
    ASSERT_TRUE(codec.Decode(buffer, request).IsGood());
    ASSERT_TRUE(request.is_set());
    EXPECT_EQ(buffer.UnreadCount(), 0u);
    EXPECT_EQ(request->GetRequestHeader().RequestHandle().Value(), c.requestHandle);
    c.check(*request);
  }
}

// The channel ends itself on this one; the frame decodes it all the same.
TEST(InteropRequestFixturesTest, CloseSecureChannelHasOnlyAHeader)
{
  Bytes_t bytes = Fixture("request_closesecurechannel");
  ASSERT_GT(bytes.size(), 4u);
  IntrusivePtr_t<CloseSecureChannelRequest_t> request = New<CloseSecureChannelRequest_t>();
  uint32_t unread = 99;
  ASSERT_TRUE(DecodeFrom(Bytes_t(bytes.begin() + 4, bytes.end()), *request, &unread).IsGood());
  EXPECT_EQ(unread, 0u);
  EXPECT_EQ(request->GetRequestHeader().RequestHandle().Value(), 99u);
}

// A recorded request cut anywhere fails, and never leaves a request behind.
TEST(InteropRequestFixturesTest, TruncatedRecordedRequestsFail)
{
  const char* kFixtures[] = {"request_read", "request_activatesession_username", "request_createmonitoreditems_filter",
                             "request_call", "request_translatebrowsepaths", "request_write", "request_createsession"};
  for (const char* name : kFixtures) {
    SCOPED_TRACE(name);
    Bytes_t bytes = Fixture(name);
    for (size_t length = 0; length < bytes.size(); ++length) {
      travo_test::VectorBuffer_t buffer;
      buffer.SetBytes(Bytes_t(bytes.begin(), bytes.begin() + length));
      UABinaryCodec_t codec;
      IntrusivePtr_t<RequestMessage_t> request;
      Status_t status = codec.Decode(buffer, request);
      EXPECT_TRUE(status.IsBad()) << length;
      EXPECT_FALSE(request.is_set()) << length;
    }
  }
}

// Hostile bytes: every byte of a recorded request replaced by a few telling values
// (zero, all ones, a sign bit) must decode or fail cleanly, never crash or run away.
TEST(InteropRequestFixturesTest, CorruptedRecordedRequestsNeverCrash)
{
  const char* kFixtures[] = {"request_read", "request_activatesession_username", "request_createmonitoreditems_filter",
                             "request_call", "request_translatebrowsepaths", "request_write", "request_createsession",
                             "request_browse", "request_publish", "request_modifymonitoreditems"};
  const uint8_t kValues[] = {0x00, 0xFF, 0x7F, 0x80};
  for (const char* name : kFixtures) {
    SCOPED_TRACE(name);
    const Bytes_t recorded = Fixture(name);
    for (size_t at = 0; at < recorded.size(); ++at) {
      for (uint8_t value : kValues) {
        Bytes_t bytes = recorded;
        bytes[at] = value;
        travo_test::VectorBuffer_t buffer;
        buffer.SetBytes(bytes);
        UABinaryCodec_t codec;
        IntrusivePtr_t<RequestMessage_t> request;
        Status_t status = codec.Decode(buffer, request);
        EXPECT_EQ(request.is_set(), status.IsGood()) << at;
      }
    }
  }
}
