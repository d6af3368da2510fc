/*
 * Feeds recorded extension objects to the structure classes and checks them in two ways. The first
 * test strips the id, encoding byte and length from a recording, lets the named class decode the
 * bare body, compares the re-encoded body with the recorded one and then runs a per-fixture lambda
 * over the decoded fields. The second test sends whole objects, header included, through the
 * polymorphic ExtensibleParameter_t, where the codec itself has to pick the class from the
 * encoding id. Byte equality alone would not notice two fields of the same width swapped in both
 * directions, which is why the field lambdas exist.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/types/structures/structure_samples.h"
#include "types/anonymous_identity_token.h"

using namespace travo;
using namespace structures_test;

// Extension objects recorded from another stack: each body is read by its class's
// own Decode to the last byte and written back byte for byte, and the values it
// carries land in the fields that stack meant.
namespace {

// The body of a recorded extension object, after its encoding id, byte and length.
Bytes_t BodyOf(const Bytes_t& object, uint32_t& encodingId)
{
  travo_test::VectorBuffer_t buffer;
  buffer.SetBytes(object);
  UABinaryCodec_t codec;
  IntrusivePtr_t<NodeId_t> id;
  // The id has no fixed width on the wire, so it has to be decoded to find where the encoding byte
  // starts; the reads below depend on the position this leaves.
  EXPECT_TRUE(NodeId_t::Decode(buffer, codec, id).IsGood());
  const NodeIdNumeric_t* numeric = RuntimeCast<const NodeIdNumeric_t*>(id.get());
  // An id that is not numeric gives 0, so the caller's comparison with the class's encoding id
  // reports it instead of a null pointer being followed here.
  encodingId = numeric == nullptr ? 0 : numeric->Identifier().Value();
  uint8_t encoding = 0;
  int32_t length = 0;
  EXPECT_TRUE(buffer.Read(encoding).IsGood());
  // Encoding 1 marks a binary body, and only then does a length follow.
  EXPECT_EQ(encoding, 1u);
  EXPECT_TRUE(buffer.Read(length).IsGood());
  // The recording must hold exactly one object: a length shorter or longer than the rest would
  // mean trailing or lost bytes. A null length of -1 turns into 4294967295 by the cast and fails
  // here too.
  EXPECT_EQ(uint32_t(length), buffer.UnreadCount());
  // The body is the unread tail, copied out of the original bytes by counting back from their end,
  // so the header's size is never needed.
  return Bytes_t(object.end() - buffer.UnreadCount(), object.end());
}

// Builds a deferred check for one fixture. The result has the same type whatever X is, which lets
// checks for different classes share one array.
template <typename X>
std::function<void()> Check(const char* fixture, std::function<void(const X&)> values)
{
  // Captures by copy, because the closure runs after Check has returned; the fixture name is kept
  // as a pointer, so it must outlive the closure, as a string literal does.
  return [=] {
    SCOPED_TRACE(fixture);
    uint32_t encodingId = 0;
    Bytes_t body = BodyOf(Fixture(fixture), encodingId);
    // Confirms that the recording belongs to X before its body is read as X; a body carries no
    // type of its own, so a wrong pairing might otherwise decode into nonsense.
    EXPECT_EQ(encodingId, X::kEncodingId);
    X decoded;
    // Starts at a value other than the expected 0, so a count that was not filled in cannot pass
    // as a fully read body.
    uint32_t unread = 99;
    // A fatal failure returns from this closure only: the field checks are skipped for a body that
    // did not decode, while the remaining fixtures still run.
    ASSERT_TRUE(DecodeFrom(body, decoded, &unread).IsGood());
    EXPECT_EQ(unread, 0u);
    // Compared as hex text so that a mismatch prints readable bytes.
    EXPECT_EQ(Hex(Body(decoded)), Hex(body));
    values(decoded);
  };
}

}  // namespace

TEST(InteropStructureFixturesTest, RecordedBodiesReadAndWriteBack)
{
  // The closures are only built here; nothing is decoded until the loop at the end of the test. A
  // new fixture needs one more entry with its class and the values expected in it.
  const std::function<void()> kChecks[] = {
      Check<AnonymousIdentityToken_t>("extobj_anonymous_token",
                                      [](const AnonymousIdentityToken_t& x) {
                                        EXPECT_EQ(AsText(x.PolicyId()), "anonymous");
                                      }),
      Check<AnonymousIdentityToken_t>("extobj_anonymous_token_null_policy",
                                      [](const AnonymousIdentityToken_t& x) { EXPECT_TRUE(x.PolicyId().IsNull()); }),
      Check<BuildInfo_t>("extobj_buildinfo",
                         [](const BuildInfo_t& x) {
                           EXPECT_EQ(AsText(x.ProductUri()), "urn:travo:product");
                           EXPECT_EQ(AsText(x.ManufacturerName()), "travo");
                           EXPECT_EQ(AsText(x.ProductName()), "travo OPC UA server");
                           EXPECT_EQ(AsText(x.SoftwareVersion()), "1.2.3");
                           EXPECT_EQ(AsText(x.BuildNumber()), "4567");
                           EXPECT_EQ(x.BuildDate().Value(), 133537680000000000);
                         }),
      Check<DataChangeFilter_t>("extobj_datachangefilter_absolute",
                                [](const DataChangeFilter_t& x) {
                                  EXPECT_EQ(x.Trigger(), 1);
                                  EXPECT_EQ(x.DeadbandType().Value(), 1u);
                                  // The deadbands 0.5 and 10.0 have exact binary forms, so plain
                                  // equality on doubles is sound here, as it is for the range
                                  // limits further down.
                                  EXPECT_EQ(x.DeadbandValue().Value(), 0.5);
                                }),
      Check<DataChangeFilter_t>("extobj_datachangefilter_percent",
                                [](const DataChangeFilter_t& x) {
                                  EXPECT_EQ(x.Trigger(), 2);
                                  EXPECT_EQ(x.DeadbandType().Value(), 2u);
                                  EXPECT_EQ(x.DeadbandValue().Value(), 10.0);
                                }),
      Check<DataChangeFilter_t>("extobj_datachangefilter_status",
                                [](const DataChangeFilter_t& x) { EXPECT_EQ(x.Trigger(), 0); }),
      Check<DataChangeNotification_t>("extobj_datachangenotification",
                                      [](const DataChangeNotification_t& x) {
                                        // Fatal, because the lines below index up to element 2 and
                                        // would reach past a shorter array.
                                        ASSERT_EQ(x.MonitoredItems().Count(), 3u);
                                        EXPECT_EQ(x.MonitoredItems()[0]->ClientHandle().Value(), 1u);
                                        // 4294967294 is 0xFFFFFFFE, above the largest signed
                                        // 32-bit number, so a handle treated as signed somewhere
                                        // on the way would show.
                                        EXPECT_EQ(x.MonitoredItems()[2]->ClientHandle().Value(), 4294967294u);
                                        // The status inside a data value is optional, so its
                                        // presence has to be settled before it is dereferenced.
                                        // The top two bits of 0x40900000 are 01, the severity
                                        // Uncertain, so neither a good nor a bad code is standing
                                        // in for it.
                                        ASSERT_TRUE(x.MonitoredItems()[1]->Value()->StatusCode().is_set());
                                        EXPECT_EQ(x.MonitoredItems()[1]->Value()->StatusCode()->Value().Value(),
                                                  0x40900000u);
                                      }),
      Check<EnumValueType_t>("extobj_enumvaluetype",
                             [](const EnumValueType_t& x) {
                               // The value is signed; the next entry repeats the class with -1 to
                               // cover the sign.
                               EXPECT_EQ(x.Value().Value(), 2);
                               EXPECT_EQ(AsText(x.DisplayName().Text()), "Running");
                               EXPECT_EQ(AsText(x.Description().Text()), "the pump runs");
                             }),
      Check<EnumValueType_t>("extobj_enumvaluetype_negative",
                             [](const EnumValueType_t& x) { EXPECT_EQ(x.Value().Value(), -1); }),
      Check<EUInformation_t>("extobj_euinformation",
                             [](const EUInformation_t& x) {
                               EXPECT_EQ(AsText(x.NamespaceUri()), "http://www.opcfoundation.org/UA/units/un/cefact");
                               EXPECT_EQ(x.UnitId().Value(), 4408652);
                               EXPECT_EQ(AsText(x.Description().Text()), "degree Celsius");
                             }),
      // Read as what it is, so that a session refuses it as such and never takes it for
      // no token at all.
      Check<IssuedIdentityToken_t>("extobj_issued_token",
                                   [](const IssuedIdentityToken_t& x) {
                                     EXPECT_EQ(AsText(x.PolicyId()), "jwt");
                                     // Only the length of the opaque bytes is tested here, since
                                     // the byte comparison in Check already covers their content.
                                     // The algorithm has to be null, which is not the same as an
                                     // empty string.
                                     EXPECT_EQ(x.TokenData().Length(), 10);
                                     EXPECT_TRUE(x.EncryptionAlgorithm().IsNull());
                                   }),
      Check<Range_t>("extobj_range",
                     [](const Range_t& x) {
                       EXPECT_EQ(x.Low().Value(), -10.5);
                       EXPECT_EQ(x.High().Value(), 110.25);
                     }),
      Check<Range_t>("extobj_range_zero", [](const Range_t& x) { EXPECT_TRUE(x == Range_t()); }),
      Check<ReadValueId_t>("extobj_readvalueid",
                           [](const ReadValueId_t& x) {
                             // Both sides are dereferenced to compare the ids themselves;
                             // comparing the pointers would fail for two equal ids held in
                             // separate objects.
                             EXPECT_TRUE(*x.NodeId() == *Text(2, "Demo.Static"));
                             EXPECT_EQ(x.AttributeId().Value(), 13u);
                             EXPECT_EQ(AsText(x.IndexRange()), "0:4");
                           }),
      Check<ServerStatus_t>("extobj_serverstatus_running",
                            [](const ServerStatus_t& x) {
                              EXPECT_EQ(x.StartTime().Value(), 133603992000000000);
                              // The two times lie 126151250000 ticks apart, 12615.125 seconds at
                              // 100 ns a tick, so swapped fields or a lost fraction of a second
                              // would both be noticed.
                              EXPECT_EQ(x.CurrentTime().Value(), 133604118151250000);
                              EXPECT_EQ(x.State().Value(), ServerState_t::Running);
                              // The build info sits inline in the middle of the status, without an
                              // extension-object header of its own; a wrong size for it would
                              // shift the fields that follow.
                              EXPECT_EQ(AsText(x.BuildInfo().BuildNumber()), "4567");
                            }),
      Check<ServerStatus_t>("extobj_serverstatus_shutdown",
                            [](const ServerStatus_t& x) {
                              EXPECT_EQ(x.State().Value(), ServerState_t::Shutdown);
                              EXPECT_EQ(x.SecondsTillShutdown().Value(), 30u);
                              EXPECT_EQ(AsText(x.ShutdownReason().Text()), "maintenance");
                            }),
      Check<ServiceCounterDataType_t>("extobj_servicecounter",
                                      [](const ServiceCounterDataType_t& x) {
                                        EXPECT_EQ(x.TotalCount().Value(), 1234u);
                                        EXPECT_EQ(x.ErrorCount().Value(), 5u);
                                      }),
      Check<StatusChangeNotification_t>("extobj_statuschangenotification",
                                        [](const StatusChangeNotification_t& x) {
                                          EXPECT_EQ(x.Status().Value().Value(), 0x800A0000u);
                                        }),
      Check<StatusChangeNotification_t>("extobj_statuschangenotification_diag",
                                        [](const StatusChangeNotification_t& x) {
                                          // Unlike the 0x800A0000 above, whose top bit marks it as
                                          // bad, this code has severity bits 00, so a notification
                                          // with a good status has to survive as well.
                                          EXPECT_EQ(x.Status().Value().Value(), 0x002D0000u);
                                          ASSERT_TRUE(x.DiagnosticInfo().AdditionalInfo().is_set());
                                          EXPECT_EQ(AsText(*x.DiagnosticInfo().AdditionalInfo()), "moved");
                                        }),
      Check<TimeZoneDataType_t>("extobj_timezone",
                                [](const TimeZoneDataType_t& x) {
                                  // The offset is signed and counts minutes: -300 is five hours
                                  // behind UTC.
                                  EXPECT_EQ(x.Offset().Value(), -300);
                                  EXPECT_TRUE(x.DaylightSavingInOffset().Value());
                                }),
      Check<UsernameIdentityToken_t>("extobj_username_token_encrypted",
                                     [](const UsernameIdentityToken_t& x) {
                                       EXPECT_EQ(AsText(x.PolicyId()), "username_rsa_oaep");
                                       EXPECT_EQ(x.Password().Length(), 36);
                                       EXPECT_EQ(AsText(x.EncryptionAlgorithm()),
                                                 "http://www.w3.org/2001/04/xmlenc#rsa-oaep");
                                     }),
      Check<UsernameIdentityToken_t>("extobj_username_token_plain",
                                     [](const UsernameIdentityToken_t& x) {
                                       EXPECT_EQ(AsText(x.UserName()), "operator");
                                       EXPECT_EQ(x.Password().Length(), 7);
                                       EXPECT_TRUE(x.EncryptionAlgorithm().IsNull());
                                     }),
      Check<X509IdentityToken_t>("extobj_x509_token",
                                 [](const X509IdentityToken_t& x) {
                                   EXPECT_EQ(AsText(x.PolicyId()), "certificate");
                                   EXPECT_EQ(x.CertificateData().Length(), 32);
                                 }),
  };
  // Runs the checks in list order; the trace set inside each closure names the fixture when one of
  // them fails.
  for (const std::function<void()>& check : kChecks) check();
}

// Through the extension-object field: a class the codec knows arrives as itself and
// is written back as recorded; one it does not know is skipped.
TEST(InteropStructureFixturesTest, ExtensionObjectFieldsRoundTrip)
{
  const char* kKnown[] = {"extobj_range", "extobj_euinformation", "extobj_enumvaluetype",
                          "extobj_datachangefilter_percent", "extobj_username_token_plain", "extobj_x509_token",
                          "extobj_issued_token", "extobj_statuschangenotification",
                          "extobj_datachangenotification", "extobj_null"};
  for (const char* name : kKnown) {
    SCOPED_TRACE(name);
    Bytes_t object = Fixture(name);
    ExtensibleParameter_t parameter;
    uint32_t unread = 99;
    // Here a fatal failure ends the whole test, so the names after the failing one are not tried.
    ASSERT_TRUE(DecodeFrom(object, parameter, &unread).IsGood());
    EXPECT_EQ(unread, 0u);
    // Compares the whole object, so the encoding id, encoding byte and length must be reproduced
    // as well as the body. That includes extobj_null, which has to come back as the same bytes.
    EXPECT_EQ(Hex(Body(parameter)), Hex(object));
  }
  ExtensibleParameter_t unknown;
  // TimeZoneDataType_t has a working Decode, as the first test shows, yet the codec does not
  // create it for an extension-object field. Decoding must still succeed, leaving the payload
  // unset.
  ASSERT_TRUE(DecodeFrom(Fixture("extobj_timezone"), unknown).IsGood());
  EXPECT_FALSE(unknown.Payload().is_set());
}
