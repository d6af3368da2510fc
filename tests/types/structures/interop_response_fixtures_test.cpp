/*
 * Checks the encoding of service responses against stored fixtures. A table pairs each fixture
 * name with a lambda that fills one response object. The table entries are closures, so nothing is
 * built or encoded until the loop at the end of the test calls them one by one. Each call creates
 * a fresh response, lets the lambda fill it through the small builder helpers, encodes it and
 * compares the bytes as hex text. The helpers share the time, certificate and nonce constants, so
 * changing one of those affects several fixtures at once. Fields that a lambda leaves alone keep
 * the value they were constructed with, and they count in the comparison too.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/types/structures/structure_samples.h"
#include "types/browse_messages.h"
#include "types/call_messages.h"
#include "types/discovery_messages.h"
#include "types/node_id_opaque.h"
#include "types/monitored_item_messages.h"
#include "types/publish_messages.h"
#include "types/read_messages.h"
#include "types/register_nodes_messages.h"
#include "types/secure_channel_messages.h"
#include "types/service_fault.h"
#include "types/session_messages.h"
#include "types/subscription_messages.h"
#include "types/translate_browse_paths_messages.h"
#include "types/write_messages.h"

using namespace travo;
using namespace structures_test;

// Responses built here from the values of a recorded exchange must come out byte for
// byte as the other stack's server wrote them.
namespace {

// Times are counts of 100 ns, the unit of an OPC UA DateTime. This one is the publish time of the
// notification messages and also the CreatedAt of both security tokens, so a change breaks the
// secure channel fixtures as well as the publish ones.
const int64_t kPublishTime = 133604118151250000;
// Lies 1380000 ticks, or 138 ms, before kPublishTime. Both the read response and the data change
// samples use it.
const int64_t kSourceTime = 133604118149870000;
// Follows kSourceTime by 140000 ticks, or 14 ms. The two differ so that swapped source and server
// timestamps would show up in the bytes.
const int64_t kServerTime = 133604118150010000;
// Hex text that SetBytes turns into raw bytes. It fills the session's own certificate field and
// the certificate of both endpoints.
const char* kCertificate = "3082010A0282010100BEEF002222222222222222222222222222222222222222";
// 64 hex digits, so 32 bytes once converted. The renewed channel token and the created session
// both carry it.
const char* kNonce = "F0E1D2C3B4A5968778695A4B3C2D1E0FFFEEDDCCBBAA99887766554433221100";

// Writes the header fields that differ between responses through the references the getters
// return. In every call the ticks equal kPublishTime plus 10000 for each unit of the handle, which
// is 1 ms per handle: handle 10 gives 133604118151250000 + 100000 = 133604118151350000. Keep that
// relation in mind when comparing a header with its fixture. The result defaults to Good, and the
// two service faults are the callers that pass another code.
void Header(ResponseMessage_t& response, int64_t ticks, uint32_t handle, uint32_t result = Good)
{
  response.GetResponseHeader().GetTimestamp() = ticks;
  response.GetResponseHeader().GetRequestHandle() = handle;
  response.GetResponseHeader().GetServiceResult() = result;
}

// Decodes the hex text and copies it into the target, two digits to a byte, so "0100000002000000"
// becomes 8 bytes. The ASSERT macro needs a function returning void, and on failure it leaves this
// helper alone: the calling lambda carries on and the response is still encoded and compared.
void SetBytes(ByteString_t& target, const char* hex)
{
  Bytes_t bytes = FromHex(hex);
  ASSERT_TRUE(target.CopyFrom(bytes.data(), int32_t(bytes.size())).IsGood());
}


// Puts a tick count into its own heap object, because the optional timestamps of a DataValue_t are
// held by pointer and a null pointer stands for an absent one.
IntrusivePtr_t<DateTime_t> NewTime(int64_t ticks)
{
  IntrusivePtr_t<DateTime_t> time = New<DateTime_t>();
  *time = ticks;
  return time;
}

// The parameter type depends on N, so the compiler cannot deduce N from the argument and callers
// must spell it out, as in Value<Double_t>(21.5). That choice fixes the encoded type: the same
// number as another N would give different bytes. The result is converted to the base pointer that
// Sample takes.
template <typename N>
IntrusivePtr_t<BaseDataType_t> Value(typename N::NumberType_t number)
{
  return IntrusivePtr_t<BaseDataType_t>(NewNumber<N>(number));
}

// Booleans are set through Value(bool) instead of going through NewNumber, hence a helper beside
// Value<N>.
IntrusivePtr_t<BaseDataType_t> Flag(bool value)
{
  IntrusivePtr_t<Boolean_t> flag = New<Boolean_t>();
  flag->Value(value);
  return IntrusivePtr_t<BaseDataType_t>(flag);
}

// Builds an array value from a list, with N spelled out by the caller as for Value.
// Values<Int32_t>({2, 3, 4}) makes an array of three and stores 2, 3 and 4 at indexes 0, 1 and 2.
template <typename N>
IntrusivePtr_t<BaseDataType_t> Values(std::initializer_list<typename N::NumberType_t> numbers)
{
  IntrusivePtr_t<ArrayUA_t<N>> array = New<ArrayUA_t<N>>();
  // The array has to be sized before the loop assigns through its index operator. EXPECT is used
  // since ASSERT cannot appear in a function that returns a value.
  EXPECT_TRUE(array->Initialise(int32_t(numbers.size())).IsGood());
  uint32_t i = 0;
  for (typename N::NumberType_t number : numbers) (*array)[i++] = NewNumber<N>(number);
  return IntrusivePtr_t<BaseDataType_t>(array);
}

// Builds a DataValue_t in which absent parts stay unset, which matters because OPC UA binary marks
// the fields present in a mask ahead of them. A time of 0 means no timestamp. For the status,
// withStatus decides and not the code, so passing false with 0 leaves the status out instead of
// writing an explicit Good. A null value pointer gives a sample without a value.
IntrusivePtr_t<DataValue_t> Sample(IntrusivePtr_t<BaseDataType_t> value, bool withStatus, uint32_t status,
                                   int64_t sourceTime, int64_t serverTime)
{
  IntrusivePtr_t<DataValue_t> dataValue = New<DataValue_t>();
  dataValue->Value() = value;
  if (withStatus) dataValue->StatusCode() = NewStatus(status);
  if (sourceTime != 0) dataValue->SourceTimestamp() = NewTime(sourceTime);
  if (serverTime != 0) dataValue->ServerTimestamp() = NewTime(serverTime);
  return dataValue;
}

// The data changes of the recorded subscription's fifth message.
IntrusivePtr_t<DataChangeNotification_t> RecordedDataChange()
{
  // Each call builds a new tree, so the publish and the republish response that use it share no
  // objects. The three items cover different shapes: a value with both times, a value with a
  // status and no times, and a status with a server time but no value.
  IntrusivePtr_t<DataChangeNotification_t> change = New<DataChangeNotification_t>();
  IntrusivePtr_t<MonItemNotification_t> first = New<MonItemNotification_t>();
  first->ClientHandle() = 1u;
  first->Value() = Sample(Value<Double_t>(21.75), false, 0, kSourceTime, kServerTime);
  IntrusivePtr_t<MonItemNotification_t> second = New<MonItemNotification_t>();
  second->ClientHandle() = 2u;
  second->Value() = Sample(Flag(false), true, 0x40900000u, 0, 0);
  IntrusivePtr_t<MonItemNotification_t> third = New<MonItemNotification_t>();
  // One below the largest UInt32. It does not fit a signed 32-bit integer, so the handle has to be
  // handled as unsigned throughout.
  third->ClientHandle() = 4294967294u;
  third->Value() = Sample(IntrusivePtr_t<BaseDataType_t>(), true, 0x80340000u, 0, kServerTime);
  FillArray(change->MonitoredItems(), {first, second, third});
  return change;
}

// Fills a message in place. The data is wrapped in an ExtensibleParameter_t, since the
// notification array holds elements of that type and not bare structures. A null pointer leaves
// the array as constructed, which is how the keep-alive response is made.
void Notify(NotificationMessage_t& message, uint32_t sequenceNumber, IntrusivePtr_t<Structure_t> data)
{
  message.SequenceNumber() = sequenceNumber;
  message.PublishTime() = kPublishTime;
  if (data.is_set()) {
    IntrusivePtr_t<ExtensibleParameter_t> element = New<ExtensibleParameter_t>();
    element->Payload() = data;
    FillArray(message.NotificationData(), {element});
  }
}

// Builds one user token policy. The callers pair type 0 with the anonymous policy, 1 with the user
// name one and 2 with the certificate one. A null securityPolicy leaves the URI unset, which in
// OPC UA means the token falls under the security policy of its endpoint.
IntrusivePtr_t<UserTokenPolicy_t> Policy(const char* id, int32_t type, const char* securityPolicy)
{
  IntrusivePtr_t<UserTokenPolicy_t> policy = New<UserTokenPolicy_t>();
  SetText(policy->PolicyId(), id);
  policy->TokenType().Value() = type;
  if (securityPolicy != nullptr) SetText(policy->SecurityPolicyUri(), securityPolicy);
  return policy;
}

// Fills the server description shared by both endpoints and the find servers response, so an edit
// here touches the fixtures for create session, get endpoints and find servers.
void Describe(AppDescription_t& server)
{
  SetText(server.ApplicationUri(), "urn:travo:interop:server");
  SetText(server.ProductUri(), "urn:travo:product");
  SetLocalized(server.ApplicationName(), "en", "travo interop server");
  FillArray(server.DiscoveryUrls(), {NewString("opc.tcp://localhost:4840/travo")});
}

// The two recorded endpoints: None with per-token policies, and Basic256Sha256.
void RecordedEndpoints(ArrayUA_t<EndpointDescription_t>& endpoints)
{
  const char* kSha256 = "http://opcfoundation.org/UA/SecurityPolicy#Basic256Sha256";
  IntrusivePtr_t<EndpointDescription_t> none = New<EndpointDescription_t>();
  IntrusivePtr_t<EndpointDescription_t> secure = New<EndpointDescription_t>();
  // Sets what both endpoints have in common. The loop runs over raw pointers, which stay valid
  // because none and secure hold their objects until the function ends.
  for (EndpointDescription_t* endpoint : {none.get(), secure.get()}) {
    SetText(endpoint->EndpointUrl(), "opc.tcp://localhost:4840/travo");
    Describe(endpoint->Server());
    SetBytes(endpoint->ServerCertificate(), kCertificate);
    SetText(endpoint->TransportProfileUri(), "http://opcfoundation.org/UA-Profile/Transport/uatcp-uasc-uabinary");
  }
  none->SecurityMode().Value() = MessageSecurityMode_t::None;
  SetText(none->SecurityPolicyUri(), "http://opcfoundation.org/UA/SecurityPolicy#None");
  // This endpoint has no security of its own, so the user name and certificate policies name
  // Basic256Sha256 themselves. The anonymous one has no secret to protect and leaves the URI
  // unset.
  FillArray(none->UserIdentityTokens(), {Policy("anonymous", 0, nullptr), Policy("username_basic256sha256", 1, kSha256),
                                         Policy("certificate", 2, kSha256)});
  secure->SecurityMode().Value() = MessageSecurityMode_t::SignAndEncrypt;
  SetText(secure->SecurityPolicyUri(), kSha256);
  // Here the endpoint already uses Basic256Sha256, so all three policies leave their URI unset.
  // Naming it again would add bytes to the encoding.
  FillArray(secure->UserIdentityTokens(),
            {Policy("anonymous", 0, nullptr), Policy("username_basic256sha256", 1, nullptr),
             Policy("certificate", 2, nullptr)});
  // The level is set on the secure endpoint alone; the other keeps its constructed value.
  secure->SecurityLevel() = uint8_t(3);
  // Array order is encoding order, so none has to stay ahead of secure.
  FillArray(endpoints, {none, secure});
}

// Builds a forward reference. The reference type and the type definition are always put in
// namespace 0, while nameSpace applies to the browse name alone; the target node brings its own
// namespace through the node argument. A null locale leaves the display name's locale unset, as
// for the "Demo" folder.
IntrusivePtr_t<ReferenceDescription_t> Reference(uint32_t type, IntrusivePtr_t<NodeId_t> node, uint16_t nameSpace,
                                                 const char* name, const char* locale, const char* text,
                                                 int32_t nodeClass, uint32_t typeDefinition)
{
  IntrusivePtr_t<ReferenceDescription_t> reference = New<ReferenceDescription_t>();
  reference->ReferenceTypeId() = Numeric(0, type);
  reference->IsForward().Value(true);
  reference->NodeId().NodeId() = node;
  reference->BrowseName().NamespaceIndex() = nameSpace;
  SetText(reference->BrowseName().Name(), name);
  if (locale != nullptr) SetText(reference->DisplayName().Locale(), locale);
  SetText(reference->DisplayName().Text(), text);
  reference->NodeClass().Value() = nodeClass;
  SetExpanded(reference->TypeDefinition(), 0, typeDefinition);
  return reference;
}

// The last reference of the browse response and the one reference of the browse next response. Its
// browse name "Temperature" and its German display text "Temperatur" differ by one letter on
// purpose of the data, so mixing them up shows in the bytes.
IntrusivePtr_t<ReferenceDescription_t> Temperature()
{
  return Reference(47, Numeric(2, 5001), 2, "Temperature", "de", "Temperatur", 2, 63);
}

// Returns a check to run later. X is named by the caller, which lets a plain lambda convert to the
// std::function parameter. The closure copies the function and the fixture pointer but not the
// text behind it, so the name must outlive the table; string literals do.
template <typename X>
std::function<void()> Expect(const char* fixture, std::function<void(X&)> build)
{
  return [=] {
    // Adds the fixture name to every failure reported below, including those raised inside the
    // helpers that build calls. Without it, failures from the single test could not be told apart.
    SCOPED_TRACE(fixture);
    IntrusivePtr_t<X> response = New<X>();
    build(*response);
    Status_t status;
    Bytes_t bytes =
        EncodeWith([&](ICodec_t& codec, IBuffer_t& buffer) { return codec.Encode(*response, buffer); }, status);
    // Neither check is fatal, so the bytes are compared even after a bad status, which shows how
    // far the encoding got.
    EXPECT_TRUE(status.IsGood()) << std::hex << status.Value();
    // Both sides go through Hex, so a mismatch prints as readable text and letter case cannot
    // cause a difference.
    EXPECT_EQ(Hex(bytes), Hex(Fixture(fixture)));
  };
}

}  // namespace

// All fixtures run in one test. To add a response, add an entry with its type, fixture name and a
// lambda that sets every field differing from its constructed value.
TEST(InteropResponseFixturesTest, ResponsesMatchTheRecordedBytes)
{
  const std::function<void()> kResponses[] = {
      Expect<ServiceFault_t>("response_servicefault",
                             [](ServiceFault_t& r) { Header(r, 133604118151350000, 10, BadSessionIdInvalid); }),
      Expect<ServiceFault_t>("response_servicefault_diagnostics",
                             [](ServiceFault_t& r) {
                               Header(r, 133604118151360000, 11, BadTooManyOperations);
                               DiagnosticInfo_t& diagnostics = r.GetResponseHeader().GetServiceDiagnostics();
                               // Diagnostic texts are given as indexes into the header's string
                               // table: 0 selects "BadTooManyOperations" and 1 selects "too many
                               // operations in one request". Reordering the table below would
                               // change what these point to. AdditionalInfo differs in that it
                               // carries its text inline.
                               diagnostics.SymbolicId() = NewNumber<Int32_t>(0);
                               diagnostics.LocalizedText() = NewNumber<Int32_t>(1);
                               diagnostics.AdditionalInfo() = NewString("limit is 100 operations");
                               FillArray(r.GetResponseHeader().GetStringTable(),
                                         {NewString("BadTooManyOperations"),
                                          NewString("too many operations in one request")});
                             }),
      Expect<OpenSecureChannelResponse_t>("response_opensecurechannel",
                                          [](OpenSecureChannelResponse_t& r) {
                                            Header(r, 133604118151260000, 1);
                                            r.SecurityToken().ChannelId() = 5u;
                                            r.SecurityToken().TokenId() = 1u;
                                            r.SecurityToken().CreatedAt() = kPublishTime;
                                            // Lifetimes are in milliseconds, so this is one hour.
                                            // The server nonce is not set in this case.
                                            r.SecurityToken().RevisedLifetime() = 3600000;
                                          }),
      Expect<OpenSecureChannelResponse_t>("response_opensecurechannel_nonce",
                                          [](OpenSecureChannelResponse_t& r) {
                                            Header(r, 133604118151820000, 57);
                                            r.SecurityToken().ChannelId() = 5u;
                                            // A second token on the same channel 5, as a renewal
                                            // produces, with a lifetime of ten minutes and a
                                            // server nonce.
                                            r.SecurityToken().TokenId() = 2u;
                                            r.SecurityToken().CreatedAt() = kPublishTime;
                                            r.SecurityToken().RevisedLifetime() = 600000;
                                            SetBytes(r.ServerNonce(), kNonce);
                                          }),
      Expect<CreateSessionResponse_t>(
          "response_createsession",
          [](CreateSessionResponse_t& r) {
            Header(r, 133604118151270000, 2);
            r.SessionId() = IntrusivePtr_t<const NodeId_t>(Numeric(1, 1001));
            // The authentication token is an opaque node id of 16 bytes, unlike the numeric
            // session id above. It is built under its concrete type first, because the identifier
            // has to be filled before the pointer is converted to one to a const NodeId_t.
            IntrusivePtr_t<NodeIdOpaque_t> token = New<NodeIdOpaque_t>();
            SetBytes(token->Identifier(), "5AE1C3B7D9F0214365879ABCDEF01234");
            r.AuthenticationToken() = IntrusivePtr_t<const NodeId_t>(token);
            // Twenty minutes in milliseconds, held as a floating point number.
            r.RevisedSessionTimeout() = 1200000.0;
            SetBytes(r.ServerNonce(), kNonce);
            SetBytes(r.ServerCertificate(), kCertificate);
            RecordedEndpoints(r.ServerEndpoints());
            SetText(r.ServerSignature().Algorithm(), "http://www.w3.org/2001/04/xmldsig-more#rsa-sha256");
            SetBytes(r.ServerSignature().Signature(),
                     "E7E7E7E7E7E7E7E7E7E7E7E7E7E7E7E7E7E7E7E7E7E7E7E7E7E7E7E7E7E7E7E7");
          }),
      Expect<ActivateSessionResponse_t>("response_activatesession",
                                        [](ActivateSessionResponse_t& r) {
                                          Header(r, 133604118151280000, 3);
                                          SetBytes(r.ServerNonce(),
                                                   "000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F");
                                        }),
      Expect<CloseSessionResponse_t>("response_closesession",
                                     [](CloseSessionResponse_t& r) { Header(r, 133604118152230000, 98); }),
      Expect<CancelResponse_t>("response_cancel",
                               [](CancelResponse_t& r) {
                                 Header(r, 133604118152220000, 97);
                                 r.CancelCount() = 1u;
                               }),
      Expect<FindServersResponse_t>("response_findservers",
                                    [](FindServersResponse_t& r) {
                                      Header(r, 133604118151310000, 6);
                                      IntrusivePtr_t<AppDescription_t> server = New<AppDescription_t>();
                                      Describe(*server);
                                      FillArray(r.Servers(), {server});
                                    }),
      Expect<GetEndpointsResponse_t>("response_getendpoints",
                                     [](GetEndpointsResponse_t& r) {
                                       Header(r, 133604118151320000, 7);
                                       RecordedEndpoints(r.Endpoints());
                                     }),
      Expect<ReadResponse_t>(
          "response_read",
          [](ReadResponse_t& r) {
            Header(r, 133604118151350000, 10);
            IntrusivePtr_t<LocalizedText_t> name = New<LocalizedText_t>();
            SetLocalized(*name, "en", "Server");
            // Four shapes of result in turn: a scalar, an array, a built-in structure without
            // times, and a missing value explained by its status. The first three leave the status
            // out altogether.
            FillArray(r.Results(),
                      {Sample(Value<Double_t>(21.5), false, 0, kSourceTime, kServerTime),
                       Sample(Values<Int32_t>({2, 3, 4}), false, 0, kSourceTime, kServerTime),
                       Sample(IntrusivePtr_t<BaseDataType_t>(name), false, 0, 0, 0),
                       Sample(IntrusivePtr_t<BaseDataType_t>(), true, BadNodeIdUnknown, 0, 0)});
          }),
      Expect<WriteResponse_t>("response_write",
                              [](WriteResponse_t& r) {
                                Header(r, 133604118151370000, 12);
                                FillArray(r.Results(), {NewStatus(Good), NewStatus(BadTypeMismatch),
                                                        NewStatus(BadNotWritable)});
                              }),
      Expect<CallResponse_t>(
          "response_call",
          [](CallResponse_t& r) {
            Header(r, 133604118151510000, 26);
            IntrusivePtr_t<CallMethodResult_t> started = New<CallMethodResult_t>();
            // The successful call leaves its StatusCode as constructed and gives one result per
            // input argument, followed by two outputs, a scalar and an array.
            FillArray(started->InputArgumentResults(), {NewStatus(Good), NewStatus(Good)});
            FillArray(started->OutputArguments(), {Flag(true), Values<UInt32_t>({101, 102})});
            IntrusivePtr_t<CallMethodResult_t> unknown = New<CallMethodResult_t>();
            unknown->StatusCode() = uint32_t(BadMethodInvalid);
            IntrusivePtr_t<CallMethodResult_t> refused = New<CallMethodResult_t>();
            refused->StatusCode() = uint32_t(BadInvalidArgument);
            // The overall code says that an argument was bad, and this array says which and why.
            // The diagnostic entry below matches it by position, so the two arrays must keep the
            // same length and order.
            FillArray(refused->InputArgumentResults(), {NewStatus(BadTypeMismatch)});
            IntrusivePtr_t<DiagnosticInfo_t> why = New<DiagnosticInfo_t>();
            why->AdditionalInfo() = NewString("expected Double");
            FillArray(refused->InputArgumentDiagnosticInfos(), {why});
            FillArray(r.Results(), {started, unknown, refused});
          }),
      Expect<BrowseResponse_t>(
          "response_browse",
          [](BrowseResponse_t& r) {
            Header(r, 133604118151450000, 20);
            IntrusivePtr_t<BrowseResult_t> objects = New<BrowseResult_t>();
            // The continuation point is held by pointer and must be created before SetBytes can
            // dereference it. The second result and the browse next result leave it unset.
            objects->ContinuationPoint() = New<ByteString_t>();
            SetBytes(*objects->ContinuationPoint(), "0100000002000000");
            FillArray(objects->References(),
                      {Reference(35, Numeric(0, 2253), 0, "Server", "en", "Server", 1, 2004),
                       Reference(35, Text(2, "Demo"), 2, "Demo", nullptr, "Demo", 1, 61), Temperature()});
            IntrusivePtr_t<BrowseResult_t> unknown = New<BrowseResult_t>();
            unknown->StatusCode() = uint32_t(BadNodeIdUnknown);
            FillArray(r.Results(), {objects, unknown});
          }),
      Expect<BrowseNextResponse_t>("response_browsenext",
                                   [](BrowseNextResponse_t& r) {
                                     Header(r, 133604118151460000, 21);
                                     IntrusivePtr_t<BrowseResult_t> rest = New<BrowseResult_t>();
                                     FillArray(rest->References(), {Temperature()});
                                     FillArray(r.Results(), {rest});
                                   }),
      Expect<TranslateBrowsePathsResponse_t>("response_translatebrowsepaths",
                                             [](TranslateBrowsePathsResponse_t& r) {
                                               Header(r, 133604118151480000, 23);
                                               IntrusivePtr_t<BrowsePathResult_t> found = New<BrowsePathResult_t>();
                                               IntrusivePtr_t<BrowsePathTarget_t> target = New<BrowsePathTarget_t>();
                                               SetExpanded(target->TargetId(), 0, 2253);
                                               // The largest UInt32, 2 to the power 32 less 1, so
                                               // the index has to be written as unsigned.
                                               target->RemainingPathIndex() = 4294967295u;
                                               FillArray(found->Targets(), {target});
                                               IntrusivePtr_t<BrowsePathResult_t> none = New<BrowsePathResult_t>();
                                               none->StatusCode() = uint32_t(BadNoMatch);
                                               FillArray(r.Results(), {found, none});
                                             }),
      Expect<RegisterNodesResponse_t>("response_registernodes",
                                      [](RegisterNodesResponse_t& r) {
                                        Header(r, 133604118151490000, 24);
                                        FillArray(r.RegisteredNodeIds(),
                                                  {Numeric(1, 900001), Numeric(1, 900002), Numeric(0, 2258)});
                                      }),
      Expect<UnregisterNodesResponse_t>("response_unregisternodes",
                                        [](UnregisterNodesResponse_t& r) { Header(r, 133604118151500000, 25); }),
      Expect<CreateSubscriptionResponse_t>("response_createsubscription",
                                           [](CreateSubscriptionResponse_t& r) {
                                             Header(r, 133604118151550000, 30);
                                             r.SubscriptionId() = 17u;
                                             r.RevisedPublishingInterval() = 500.0;
                                             r.RevisedLifetimeCount() = 2400u;
                                             // With a 500 ms interval, 10 intervals make a
                                             // keep-alive every 5 seconds and a lifetime count of
                                             // 2400 makes 20 minutes. OPC UA asks for a lifetime
                                             // of at least three times the keep-alive count, which
                                             // holds here as 2400 against 30.
                                             r.RevisedMaxKeepAliveCount() = 10u;
                                           }),
      Expect<ModifySubscriptionResponse_t>("response_modifysubscription",
                                           [](ModifySubscriptionResponse_t& r) {
                                             Header(r, 133604118151560000, 31);
                                             // The fraction shows that the interval is not cut to
                                             // whole milliseconds; .25 is exact in binary, so
                                             // rounding plays no part. The counts below sit right
                                             // on the three to one limit, 60 against 20.
                                             r.RevisedPublishingInterval() = 1000.25;
                                             r.RevisedLifetimeCount() = 60u;
                                             r.RevisedMaxKeepAliveCount() = 20u;
                                           }),
      Expect<SetPublishingModeResponse_t>("response_setpublishingmode",
                                          [](SetPublishingModeResponse_t& r) {
                                            Header(r, 133604118151570000, 32);
                                            FillArray(r.Results(),
                                                      {NewStatus(Good), NewStatus(BadSubscriptionIdInvalid)});
                                          }),
      Expect<PublishResponse_t>("response_publish_datachange",
                                [](PublishResponse_t& r) {
                                  Header(r, 133604118151580000, 33);
                                  r.SubscriptionId() = 17u;
                                  // Sequence number 5 is that of the message in this very
                                  // response, and 4 is an earlier one still held for republishing.
                                  FillArray(r.AvailableSequenceNumbers(),
                                            {NewNumber<UInt32_t>(4), NewNumber<UInt32_t>(5)});
                                  Notify(r.NotificationMessage(), 5, IntrusivePtr_t<Structure_t>(RecordedDataChange()));
                                  // These answer the acknowledgements sent with the publish
                                  // request, one status each in the same order, and do not concern
                                  // the message above.
                                  FillArray(r.Results(), {NewStatus(Good), NewStatus(Good),
                                                          NewStatus(BadSequenceNumberUnknown)});
                                }),
      Expect<PublishResponse_t>("response_publish_keepalive",
                                [](PublishResponse_t& r) {
                                  Header(r, 133604118151590000, 34);
                                  r.SubscriptionId() = 17u;
                                  // An empty pointer means no notification data, which makes this
                                  // a keep-alive. It still carries a sequence number and a publish
                                  // time.
                                  Notify(r.NotificationMessage(), 6, IntrusivePtr_t<Structure_t>());
                                }),
      Expect<PublishResponse_t>("response_publish_statuschange",
                                [](PublishResponse_t& r) {
                                  Header(r, 133604118151600000, 35);
                                  r.SubscriptionId() = 18u;
                                  FillArray(r.AvailableSequenceNumbers(), {NewNumber<UInt32_t>(1)});
                                  // The one publish case that sets this flag; the other two keep
                                  // its constructed value.
                                  r.MoreNotifications().Value(true);
                                  IntrusivePtr_t<StatusChangeNotification_t> change = New<StatusChangeNotification_t>();
                                  change->Status() = uint32_t(BadTimeout);
                                  Notify(r.NotificationMessage(), 2, IntrusivePtr_t<Structure_t>(change));
                                }),
      Expect<RepublishResponse_t>("response_republish",
                                  [](RepublishResponse_t& r) {
                                    Header(r, 133604118151610000, 36);
                                    // The nested response is held by pointer and has to exist
                                    // before its fields are reached. Header above filled the outer
                                    // response, and the inner header is left as constructed.
                                    r.PublishResponse() = New<PublishResponse_t>();
                                    r.PublishResponse()->SubscriptionId() = 17u;
                                    // Reuses the data change content of the publish case under
                                    // sequence number 3, so an edit to RecordedDataChange affects
                                    // both fixtures.
                                    Notify(r.PublishResponse()->NotificationMessage(), 3,
                                           IntrusivePtr_t<Structure_t>(RecordedDataChange()));
                                  }),
      Expect<DeleteSubscriptionsResponse_t>("response_deletesubscriptions",
                                            [](DeleteSubscriptionsResponse_t& r) {
                                              Header(r, 133604118151620000, 37);
                                              FillArray(r.Results(),
                                                        {NewStatus(Good), NewStatus(BadSubscriptionIdInvalid)});
                                            }),
      Expect<CreateMonitoredItemsResponse_t>(
          "response_createmonitoreditems",
          [](CreateMonitoredItemsResponse_t& r) {
            Header(r, 133604118151630000, 38);
            IntrusivePtr_t<MonItemCreateResult_t> first = New<MonItemCreateResult_t>();
            first->MonitoredItemId() = 101u;
            first->RevisedSamplingInterval() = 250.0;
            first->RevisedQueueSize() = 1u;
            IntrusivePtr_t<MonItemCreateResult_t> second = New<MonItemCreateResult_t>();
            second->MonitoredItemId() = 102u;
            second->RevisedSamplingInterval() = 500.0;
            second->RevisedQueueSize() = 10u;
            IntrusivePtr_t<MonItemCreateResult_t> unknown = New<MonItemCreateResult_t>();
            // A failed item sets its status alone; the id, interval and queue size keep their
            // constructed values. Results are matched to the requested items by position, so it
            // must stay third.
            unknown->StatusCode() = uint32_t(BadNodeIdUnknown);
            FillArray(r.Results(), {first, second, unknown});
          }),
      Expect<ModifyMonitoredItemsResponse_t>("response_modifymonitoreditems",
                                             [](ModifyMonitoredItemsResponse_t& r) {
                                               Header(r, 133604118151640000, 39);
                                               IntrusivePtr_t<MonItemModifyResult_t> done =
                                                   New<MonItemModifyResult_t>();
                                               // Unlike a create result, this one sets no item id,
                                               // since the client already named the item in its
                                               // request.
                                               done->RevisedSamplingInterval() = 1000.0;
                                               done->RevisedQueueSize() = 5u;
                                               IntrusivePtr_t<MonItemModifyResult_t> unknown =
                                                   New<MonItemModifyResult_t>();
                                               unknown->StatusCode() = uint32_t(BadMonitoredItemIdInvalid);
                                               FillArray(r.Results(), {done, unknown});
                                             }),
      Expect<SetMonitoringModeResponse_t>("response_setmonitoringmode",
                                          [](SetMonitoringModeResponse_t& r) {
                                            Header(r, 133604118151650000, 40);
                                            FillArray(r.Results(),
                                                      {NewStatus(Good), NewStatus(BadMonitoredItemIdInvalid)});
                                          }),
      Expect<SetTriggeringResponse_t>("response_settriggering",
                                      [](SetTriggeringResponse_t& r) {
                                        Header(r, 133604118151660000, 41);
                                        // Added and removed links are reported in separate arrays.
                                        // They have different lengths here, two and one, so
                                        // swapping them would be noticed.
                                        FillArray(r.AddResults(),
                                                  {NewStatus(Good), NewStatus(BadMonitoredItemIdInvalid)});
                                        FillArray(r.RemoveResults(), {NewStatus(Good)});
                                      }),
      Expect<DeleteMonitoredItemsResponse_t>("response_deletemonitoreditems",
                                             [](DeleteMonitoredItemsResponse_t& r) {
                                               Header(r, 133604118151670000, 42);
                                               FillArray(r.Results(), {NewStatus(Good), NewStatus(Good),
                                                                       NewStatus(BadMonitoredItemIdInvalid)});
                                             }),
  };
  // A failed expectation does not end the loop, so one run reports every fixture that differs.
  for (const std::function<void()>& check : kResponses) check();
}
