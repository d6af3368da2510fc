/*
 * Builds sample structures with known contents for the structure tests. Small helpers make
 * numbers, strings, statuses and data values, and the Fill overloads put them into a structure,
 * the larger ones calling the Fill of the parts they contain. Such a part's overload has to be
 * declared above its caller, because the structures live in another namespace and argument lookup
 * would not find it here. Several tests spell out the resulting bytes or build on single contents,
 * so a changed sample means changed expectations there.
 */
#ifndef TRAVO_TESTS_TYPES_STRUCTURES_STRUCTURE_SAMPLES_H
#define TRAVO_TESTS_TYPES_STRUCTURES_STRUCTURE_SAMPLES_H

#include <initializer_list>

#include "tests/types/structures/structure_test_support.h"
#include "types/array_ua.h"
#include "types/attribute_structures.h"
#include "types/browse_path_structures.h"
#include "types/browse_structures.h"
#include "types/channel_security_token.h"
#include "types/data_change_filter.h"
#include "types/endpoint_structures.h"
#include "types/engineering_unit_structures.h"
#include "types/identity_tokens.h"
#include "types/method_structures.h"
#include "types/monitored_item_structures.h"
#include "types/notification_structures.h"
#include "types/server_status_structures.h"
#include "types/signature_structures.h"

// Structures with every field away from its default, for the tests that need a body
// in which each field has bytes of its own.
namespace structures_test {

// Sizes the array to the list and stores the pointers in order. The elements are shared with the
// caller, not copied. A failed ASSERT leaves only this function, which is also why it returns
// void; the calling test runs on.
template <typename T>
void FillArray(travo::ArrayUA_t<T>& array, std::initializer_list<travo::IntrusivePtr_t<T>> elements)
{
  ASSERT_TRUE(array.Initialise(int32_t(elements.size())).IsGood());
  uint32_t i = 0;
  for (const travo::IntrusivePtr_t<T>& element : elements) array[i++] = element;
}

// The compiler cannot deduce N from a nested type, so callers name it, as in
// NewNumber<Double_t>(2.5).
template <typename N>
travo::IntrusivePtr_t<N> NewNumber(typename N::NumberType_t value)
{
  travo::IntrusivePtr_t<N> number = New<N>();
  *number = value;
  return number;
}

inline travo::IntrusivePtr_t<travo::String_t> NewString(const char* text)
{
  travo::IntrusivePtr_t<travo::String_t> string = New<travo::String_t>();
  // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a function
  // that returns one.
  EXPECT_TRUE(string->CopyFrom(text).IsGood());
  return string;
}

inline travo::IntrusivePtr_t<travo::StatusCode_t> NewStatus(uint32_t code)
{
  travo::IntrusivePtr_t<travo::StatusCode_t> status = New<travo::StatusCode_t>();
  *status = code;
  return status;
}

inline void SetLocalized(travo::LocalizedText_t& target, const char* locale, const char* text)
{
  SetText(target.Locale(), locale);
  SetText(target.Text(), text);
}

// Makes a new object on every call, so two calls with the same arguments give equal contents at
// different addresses, which the comparison and copy tests need. The status is set even when it is
// 0, so a good value carries a status object too.
inline travo::IntrusivePtr_t<travo::DataValue_t> NewDataValue(double value, uint32_t status)
{
  travo::IntrusivePtr_t<travo::DataValue_t> dataValue = New<travo::DataValue_t>();
  dataValue->Value() = travo::IntrusivePtr_t<travo::BaseDataType_t>(NewNumber<travo::Double_t>(value));
  dataValue->StatusCode() = NewStatus(status);
  return dataValue;
}

// Sets only the inner node id; the other parts of the expanded id stay as they are.
inline void SetExpanded(travo::ExpandedNodeId_t& target, uint16_t namespaceIndex, uint32_t identifier)
{
  target.NodeId() = Numeric(namespaceIndex, identifier);
}

// Both bounds are exact in binary, so they can be compared for equality without rounding.
inline void Fill(travo::Range_t& x)
{
  x.Low() = -1.5;
  x.High() = 99.25;
}
inline void Fill(travo::EUInformation_t& x)
{
  SetText(x.NamespaceUri(), "http://www.opcfoundation.org/UA/units/un/cefact");
  x.UnitId() = 4408652;
  SetLocalized(x.DisplayName(), "en", "degC");
  SetLocalized(x.Description(), "en", "degree Celsius");
}
inline void Fill(travo::EnumValueType_t& x)
{
  // A negative value fills the upper bytes with FF, which would reveal a decode that reads too few
  // bytes or loses the sign.
  x.Value() = int64_t(-7);
  SetLocalized(x.DisplayName(), "en", "Low");
  SetLocalized(x.Description(), "", "below range");
}
inline void Fill(travo::ChannelSecurityToken_t& x)
{
  x.ChannelId() = 5u;
  x.TokenId() = 6u;
  x.CreatedAt() = int64_t(133604118151330000);
  // The lifetime is a signed field, and -1 is the value that tells it from an unsigned one.
  x.RevisedLifetime() = -1;
}
inline void Fill(travo::SignatureData_t& x)
{
  SetText(x.Algorithm(), "http://www.w3.org/2000/09/xmldsig#rsa-sha1");
  // The length is passed by hand, so the zero that ends the literal does not become part of the
  // signature.
  ASSERT_TRUE(x.Signature().CopyFrom(reinterpret_cast<const uint8_t*>("\x01\x02\x03"), 3).IsGood());
}
// The two byte strings differ in length and content, so swapping them would be noticed.
inline void Fill(travo::SignedSoftwareCertificate_t& x)
{
  ASSERT_TRUE(x.CertificateData().CopyFrom(reinterpret_cast<const uint8_t*>("\xAA\xBB"), 2).IsGood());
  ASSERT_TRUE(x.Signature().CopyFrom(reinterpret_cast<const uint8_t*>("\xCC"), 1).IsGood());
}
inline void Fill(travo::UsernameIdentityToken_t& x)
{
  SetText(x.PolicyId(), "username");
  SetText(x.UserName(), "operator");
  ASSERT_TRUE(x.Password().CopyFrom(reinterpret_cast<const uint8_t*>("secret"), 6).IsGood());
  SetText(x.EncryptionAlgorithm(), "none");
}
inline void Fill(travo::X509IdentityToken_t& x)
{
  SetText(x.PolicyId(), "certificate");
  ASSERT_TRUE(x.CertificateData().CopyFrom(reinterpret_cast<const uint8_t*>("\x30\x82"), 2).IsGood());
}
inline void Fill(travo::IssuedIdentityToken_t& x)
{
  SetText(x.PolicyId(), "issued");
  ASSERT_TRUE(x.TokenData().CopyFrom(reinterpret_cast<const uint8_t*>("eyJ"), 3).IsGood());
  SetText(x.EncryptionAlgorithm(), "none");
}
inline void Fill(travo::UserTokenPolicy_t& x)
{
  SetText(x.PolicyId(), "anonymous");
  x.TokenType().Value() = travo::UserIdentityTokenType_t::IssuedToken;
  SetText(x.IssuedTokenType(), "urn:token");
  SetText(x.IssuerEndpointUrl(), "opc.tcp://issuer");
  SetText(x.SecurityPolicyUri(), "http://opcfoundation.org/UA/SecurityPolicy#None");
}
inline void Fill(travo::AppDescription_t& x)
{
  SetText(x.ApplicationUri(), "urn:travo:server");
  SetText(x.ProductUri(), "urn:travo");
  SetLocalized(x.ApplicationName(), "en", "travo");
  x.ApplicationType().Value() = travo::ApplicationType_t::ClientAndServer;
  SetText(x.GatewayServerUri(), "urn:gateway");
  SetText(x.DiscoveryProfileUri(), "urn:profile");
  // Two different addresses, so that the order of the elements matters as well as their number.
  FillArray(x.DiscoveryUrls(), {NewString("opc.tcp://a:4840"), NewString("opc.tcp://b:4840")});
}
// Nests the application description and a token policy, so a body of this structure also covers an
// embedded structure and an array of structures.
inline void Fill(travo::EndpointDescription_t& x)
{
  SetText(x.EndpointUrl(), "opc.tcp://localhost:55000");
  Fill(x.Server());
  ASSERT_TRUE(x.ServerCertificate().CopyFrom(reinterpret_cast<const uint8_t*>("\x30"), 1).IsGood());
  x.SecurityMode().Value() = travo::MessageSecurityMode_t::SignAndEncrypt;
  SetText(x.SecurityPolicyUri(), "http://opcfoundation.org/UA/SecurityPolicy#None");
  travo::IntrusivePtr_t<travo::UserTokenPolicy_t> policy = New<travo::UserTokenPolicy_t>();
  Fill(*policy);
  FillArray(x.UserIdentityTokens(), {policy});
  SetText(x.TransportProfileUri(), "http://opcfoundation.org/UA-Profile/Transport/uatcp-uasc-uabinary");
  // 255 is the largest value of the field's single byte and would turn negative if it were read as
  // signed.
  x.SecurityLevel() = uint8_t(255);
}
// The greater-than test of the server status raises the last character of these texts, for example
// "42" to "43". Changing a text here can turn that order round.
inline void Fill(travo::BuildInfo_t& x)
{
  SetText(x.ProductUri(), "urn:travo");
  SetText(x.ManufacturerName(), "travo");
  SetText(x.ProductName(), "travo server");
  SetText(x.SoftwareVersion(), "0.1.0");
  SetText(x.BuildNumber(), "42");
  x.BuildDate() = int64_t(133604118151330000);
}
inline void Fill(travo::ServerStatus_t& x)
{
  x.StartTime() = int64_t(133604118151330000);
  // Ten seconds after the start time, in ticks of 100 ns. The body test of the server status holds
  // both times as literal bytes.
  x.CurrentTime() = int64_t(133604118251330000);
  x.State().Value() = travo::ServerState_t::Shutdown;
  Fill(x.BuildInfo());
  x.SecondsTillShutdown() = 30u;
  SetLocalized(x.ShutdownReason(), "en", "maintenance");
}
inline void Fill(travo::ServiceCounterDataType_t& x)
{
  x.TotalCount() = 10u;
  x.ErrorCount() = 2u;
}
inline void Fill(travo::TimeZoneDataType_t& x)
{
  x.Offset() = int16_t(-60);
  x.DaylightSavingInOffset().Value(true);
}
inline void Fill(travo::ReadValueId_t& x)
{
  x.NodeId() = Text(2, "Demo.Static.Scalar.Double");
  x.AttributeId() = 13u;
  SetText(x.IndexRange(), "1:3");
  x.DataEncoding().NamespaceIndex() = uint16_t(0);
  SetText(x.DataEncoding().Name(), "Default Binary");
}
inline void Fill(travo::WriteValue_t& x)
{
  x.NodeId() = Numeric(2, 5001);
  x.AttributeId() = 13u;
  SetText(x.IndexRange(), "0");
  x.Value() = NewDataValue(21.5, 0);
}
inline void Fill(travo::CallMethodRequest_t& x)
{
  x.ObjectId() = Numeric(2, 100);
  x.MethodId() = Numeric(2, 101);
  // An Int32 and a String share one array through pointers to their common base, so the elements
  // differ in class.
  FillArray<travo::BaseDataType_t>(
      x.InputArguments(), {travo::IntrusivePtr_t<travo::BaseDataType_t>(NewNumber<travo::Int32_t>(3)),
                           travo::IntrusivePtr_t<travo::BaseDataType_t>(NewString("three"))});
}
inline void Fill(travo::CallMethodResult_t& x)
{
  // The top bits 10 make this a bad status. The argument results below mix a good and a bad one,
  // so their order can be seen.
  x.StatusCode() = 0x80AB0000u;
  FillArray(x.InputArgumentResults(), {NewStatus(0), NewStatus(0x80740000u)});
  FillArray(x.InputArgumentDiagnosticInfos(), {New<travo::DiagnosticInfo_t>()});
  FillArray<travo::BaseDataType_t>(x.OutputArguments(),
                                   {travo::IntrusivePtr_t<travo::BaseDataType_t>(NewNumber<travo::Double_t>(2.5))});
}
inline void Fill(travo::DataChangeFilter_t& x)
{
  x.Trigger() = travo::DataChangeFilter_t::kTriggerStatusValueTimestamp;
  x.DeadbandType() = travo::DataChangeFilter_t::kDeadbandPercent;
  x.DeadbandValue() = 10.0;
}
inline void Fill(travo::MonParameters_t& x)
{
  x.ClientHandle() = 77u;
  x.SamplingInterval() = 250.0;
  travo::IntrusivePtr_t<travo::DataChangeFilter_t> filter = New<travo::DataChangeFilter_t>();
  Fill(*filter);
  // The parameter holds its filter as a pointer to the base structure; the filter's own class is
  // known only at run time.
  x.Filter().Payload() = travo::IntrusivePtr_t<travo::Structure_t>(filter);
  x.QueueSize() = 10u;
  x.DiscardOldest().Value(true);
}
inline void Fill(travo::MonItemCreateRequest_t& x)
{
  Fill(x.ItemToMonitor());
  x.MonitoringMode().Value() = travo::MonitoringMode_t::Reporting;
  Fill(x.RequestedParameters());
}
inline void Fill(travo::MonItemCreateResult_t& x)
{
  // The top bits 01 mean uncertain, which is neither good nor bad.
  x.StatusCode() = 0x40000000u;
  x.MonitoredItemId() = 9u;
  x.RevisedSamplingInterval() = 500.0;
  x.RevisedQueueSize() = 1u;
  // A Range_t with default fields is enough here: it gives the payload a class and a body.
  x.FilterResult().Payload() = travo::IntrusivePtr_t<travo::Structure_t>(New<travo::Range_t>());
}
inline void Fill(travo::MonItemModifyRequest_t& x)
{
  x.MonitoredItemId() = 9u;
  Fill(x.RequestedParameters());
}
inline void Fill(travo::MonItemModifyResult_t& x)
{
  x.StatusCode() = 0x80420000u;
  x.RevisedSamplingInterval() = 1000.0;
  x.RevisedQueueSize() = 5u;
  x.FilterResult().Payload() = travo::IntrusivePtr_t<travo::Structure_t>(New<travo::Range_t>());
}
// The copy test that runs out of memory expects the handle 77. The status has the top bits 00, so
// it is good without being 0.
inline void Fill(travo::MonItemNotification_t& x)
{
  x.ClientHandle() = 77u;
  x.Value() = NewDataValue(21.5, 0x00A80000u);
}
inline void Fill(travo::DataChangeNotification_t& x)
{
  travo::IntrusivePtr_t<travo::MonItemNotification_t> item = New<travo::MonItemNotification_t>();
  Fill(*item);
  FillArray(x.MonitoredItems(), {item});
  FillArray(x.DiagnosticInfos(), {New<travo::DiagnosticInfo_t>()});
}
// The round trip test of the notification message lists these contents byte by byte. Setting
// another diagnostic field would also change the length of 9 it expects.
inline void Fill(travo::StatusChangeNotification_t& x)
{
  x.Status() = 0x800A0000u;
  x.DiagnosticInfo().SymbolicId() = NewNumber<travo::Int32_t>(3);
}
inline void Fill(travo::NotificationMessage_t& x)
{
  x.SequenceNumber() = 12u;
  x.PublishTime() = int64_t(133604118151330000);
  travo::IntrusivePtr_t<travo::StatusChangeNotification_t> change = New<travo::StatusChangeNotification_t>();
  Fill(*change);
  travo::IntrusivePtr_t<travo::ExtensibleParameter_t> element = New<travo::ExtensibleParameter_t>();
  // The element shares the change object, and the array in turn shares the element. The local
  // pointers let go at the end, leaving the message as the owner.
  element->Payload() = travo::IntrusivePtr_t<travo::Structure_t>(change);
  FillArray(x.NotificationData(), {element});
}
// Different numbers in two fields of the same type, so a swap would show in the wire form 05 00 00
// 00 09 00 00 00.
inline void Fill(travo::SubscriptionAcknowledgment_t& x)
{
  x.SubscriptionId() = 5u;
  x.SequenceNumber() = 9u;
}
inline void Fill(travo::ViewDescription_t& x)
{
  x.ViewId() = Numeric(1, 300);
  x.Timestamp() = int64_t(133604118151330000);
  x.ViewVersion() = 3u;
}
inline void Fill(travo::BrowseDescription_t& x)
{
  x.NodeId() = Numeric(0, 85);
  x.BrowseDirection().Value() = travo::BrowseDirection_t::Both;
  x.ReferenceTypeId() = Numeric(0, 33);
  x.IncludeSubtypes().Value(true);
  x.NodeClassMask() = 3u;
  x.ResultMask() = 63u;
}
inline void Fill(travo::ReferenceDescription_t& x)
{
  x.ReferenceTypeId() = Numeric(0, 35);
  x.IsForward().Value(true);
  // The target is an expanded node id held in place, while the reference type above is a pointer
  // that is simply replaced.
  SetExpanded(x.NodeId(), 2, 5001);
  x.BrowseName().NamespaceIndex() = uint16_t(2);
  SetText(x.BrowseName().Name(), "Temperature");
  SetLocalized(x.DisplayName(), "en", "Temperature");
  x.NodeClass().Value() = travo::NodeClass_t::Variable;
  SetExpanded(x.TypeDefinition(), 0, 63);
}
inline void Fill(travo::BrowseResult_t& x)
{
  x.StatusCode() = 0x00000000u;
  // The continuation point is held by pointer, so the byte string has to be made before anything
  // can be copied into it.
  x.ContinuationPoint() = New<travo::ByteString_t>();
  ASSERT_TRUE(x.ContinuationPoint()->CopyFrom(reinterpret_cast<const uint8_t*>("\x01\x02"), 2).IsGood());
  travo::IntrusivePtr_t<travo::ReferenceDescription_t> reference = New<travo::ReferenceDescription_t>();
  Fill(*reference);
  FillArray(x.References(), {reference});
}
inline void Fill(travo::RelativePathElement_t& x)
{
  x.ReferenceTypeId() = Numeric(0, 47);
  x.IsInverse().Value(true);
  x.IncludeSubtypes().Value(true);
  x.TargetName().NamespaceIndex() = uint16_t(0);
  SetText(x.TargetName().Name(), "Server");
}
// The path has a single step, filled by the overload above; its array keeps the step alive after
// the local pointer is gone.
inline void Fill(travo::BrowsePath_t& x)
{
  x.StartingNode() = Numeric(0, 84);
  travo::IntrusivePtr_t<travo::RelativePathElement_t> step = New<travo::RelativePathElement_t>();
  Fill(*step);
  FillArray(x.RelativePath(), {step});
}
inline void Fill(travo::BrowsePathTarget_t& x)
{
  SetExpanded(x.TargetId(), 0, 2253);
  // The largest 32-bit value, which OPC UA uses for a path that was followed to its end.
  x.RemainingPathIndex() = 0xFFFFFFFFu;
}
inline void Fill(travo::BrowsePathResult_t& x)
{
  // A bad status together with a target, so that both fields have contents of their own.
  x.StatusCode() = 0x806F0000u;
  travo::IntrusivePtr_t<travo::BrowsePathTarget_t> target = New<travo::BrowsePathTarget_t>();
  Fill(*target);
  FillArray(x.Targets(), {target});
}

}  // namespace structures_test

#endif
