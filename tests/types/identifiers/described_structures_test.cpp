#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/status.h"
#include "tests/support/recording_codec.h"
#include "tests/support/trace_recorder.h"
#include "tests/support/vector_buffer.h"
#include "tests/types/identifiers/identifier_fixtures.h"
#include "types/anonymous_identity_token.h"
#include "types/app_description.h"
#include "types/argument.h"
#include "types/array_ua.h"
#include "types/localized_text.h"
#include "types/node_id_numeric.h"
#include "types/node_id_string.h"
#include "types/structure.h"

namespace {

using travo::AnonymousIdentityToken_t;
using travo::AppDescription_t;
using travo::Argument_t;
using travo::ArrayUA_t;
using travo::BaseDataType_t;
using travo::IBuffer_t;
using travo::IntrusivePtr_t;
using travo::NodeId_t;
using travo::Status_t;
using travo::String_t;
using namespace identifier_fixtures;

// The recording codec with the composite forms these structures need: a localized
// text as its two strings, a NodeId as a kind byte, its namespace and its identifier
// (numeric and string kinds).
class StructureCodec_t : public travo_test::RecordingCodec_t {
public:
  using RecordingCodec_t::Decode;
  using RecordingCodec_t::Encode;

  Status_t Encode(const travo::LocalizedText_t& value, IBuffer_t& buffer) override
  {
    if (!Begin("Encode(LocalizedText)")) return travo::BadInternalError;
    Status_t status = Encode(value.Locale(), buffer);
    if (status.IsBad()) return status;
    return Encode(value.Text(), buffer);
  }
  Status_t Decode(IBuffer_t& buffer, travo::LocalizedText_t& value) override
  {
    if (!Begin("Decode(LocalizedText)")) return travo::BadInternalError;
    Status_t status = Decode(buffer, value.Locale());
    if (status.IsBad()) return status;
    return Decode(buffer, value.Text());
  }
  // Arrays write their count as a UInt32 and read it back as an Int32: four bytes on
  // the wire either way, so either tag is taken here.
  Status_t Decode(IBuffer_t& buffer, travo::Int32_t& value) override
  {
    if (!Begin("Decode(Int32)")) return travo::BadInternalError;
    uint8_t tag = 0;
    int32_t number = 0;
    Status_t status = buffer.Read(tag);
    if (status.IsBad()) return status;
    if (tag != 6 && tag != 7) return travo::BadDecodingError;
    status = buffer.Read(number);
    if (status.IsGood()) value = number;
    return status;
  }
  Status_t Encode(const NodeId_t* value, IBuffer_t& buffer) override
  {
    if (!Begin("Encode(NodeId)")) return travo::BadInternalError;
    if (value == nullptr) return buffer.Write(uint8_t(0xFF));
    Status_t status = buffer.Write(uint8_t(value->IdentifierType()));
    if (status.IsBad()) return status;
    status = buffer.Write(value->NamespaceIndex().Value());
    if (status.IsBad()) return status;
    return value->IdentifierBase().Encode(*this, buffer);
  }
  Status_t Decode(IBuffer_t& buffer, IntrusivePtr_t<NodeId_t>& nodeId) override
  {
    if (!Begin("Decode(NodeId)")) return travo::BadInternalError;
    uint8_t kind = 0;
    uint16_t ns = 0;
    Status_t status = buffer.Read(kind);
    if (status.IsBad()) return status;
    if (kind == 0xFF) return Status_t();
    status = buffer.Read(ns);
    if (status.IsBad()) return status;
    IntrusivePtr_t<NodeId_t> made;
    if (kind == 0) {
      IntrusivePtr_t<travo::NodeIdNumeric_t> numeric = Make<travo::NodeIdNumeric_t>();
      status = Decode(buffer, numeric->Identifier());
      made = numeric;
    } else if (kind == 1) {
      IntrusivePtr_t<travo::NodeIdString_t> text = Make<travo::NodeIdString_t>();
      status = Decode(buffer, text->Identifier());
      made = text;
    } else {
      return travo::BadDecodingError;
    }
    if (status.IsBad()) return status;
    made->NamespaceIndex() = ns;
    nodeId = made;
    return status;
  }
};

void SetLocalized(travo::LocalizedText_t& target, const std::string& locale, const std::string& text)
{
  SetText(target.Locale(), locale);
  SetText(target.Text(), text);
}

void FillUrls(ArrayUA_t<String_t>& urls, const std::vector<std::string>& texts)
{
  ASSERT_TRUE(urls.Initialise(int32_t(texts.size())).IsGood());
  for (size_t i = 0; i < texts.size(); ++i) urls[uint32_t(i)] = MakeString(texts[i]);
}

void FillDimensions(ArrayUA_t<travo::UInt32_t>& dimensions, const std::vector<uint32_t>& lengths)
{
  ASSERT_TRUE(dimensions.Initialise(int32_t(lengths.size())).IsGood());
  for (size_t i = 0; i < lengths.size(); ++i) {
    IntrusivePtr_t<travo::UInt32_t> length = Make<travo::UInt32_t>();
    *length = lengths[i];
    dimensions[uint32_t(i)] = length;
  }
}

IntrusivePtr_t<AppDescription_t> Description(const std::string& uri, const std::vector<std::string>& urls)
{
  IntrusivePtr_t<AppDescription_t> value = Make<AppDescription_t>();
  SetText(value->ApplicationUri(), uri);
  SetText(value->ProductUri(), "urn:product");
  SetLocalized(value->ApplicationName(), "en", "Example Server");
  value->ApplicationType() = travo::ApplicationType_t(travo::ApplicationType_t::ClientAndServer);
  SetText(value->DiscoveryProfileUri(), "http://profile");
  FillUrls(value->DiscoveryUrls(), urls);
  return value;
}

IntrusivePtr_t<Argument_t> MakeArgument(const std::string& name, IntrusivePtr_t<NodeId_t> dataType,
                                        const std::vector<uint32_t>& dimensions)
{
  IntrusivePtr_t<Argument_t> value = Make<Argument_t>();
  SetText(value->Name(), name);
  value->DataType() = dataType;
  value->ValueRank() = dimensions.empty() ? -1 : int32_t(dimensions.size());
  FillDimensions(value->ArrayDimensions(), dimensions);
  SetLocalized(value->Description(), "en", "the " + name);
  return value;
}

TEST(DescribedStructures, IdsAndDefaults)
{
  AnonymousIdentityToken_t token;
  AppDescription_t description;
  Argument_t argument;
  struct Case {
    const char* name;
    const travo::Structure_t* structure;
    uint32_t typeId;
    uint32_t encodingId;
  };
  const Case kCases[] = {{"token", &token, 319, 321}, {"description", &description, 308, 310},
                         {"argument", &argument, 296, 298}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    uint16_t ns = 8;
    EXPECT_EQ(c.structure->TypeId(ns), c.typeId);
    EXPECT_EQ(ns, 0);
    ns = 8;
    EXPECT_EQ(c.structure->EncodingId(ns), c.encodingId);
    EXPECT_EQ(ns, 0);
    EXPECT_EQ(c.structure->EncodingId(), c.encodingId);
    EXPECT_FALSE(c.structure->IsArray());
    EXPECT_FALSE(c.structure->IsNumber());
    EXPECT_NE(travo::RuntimeCast<const travo::Structure_t*>(c.structure), nullptr);
  }
  // Strings default to null, not to empty texts.
  EXPECT_TRUE(token.PolicyId().IsNull());
  EXPECT_TRUE(description.ApplicationUri().IsNull());
  EXPECT_TRUE(description.ProductUri().IsNull());
  EXPECT_TRUE(description.GatewayServerUri().IsNull());
  EXPECT_TRUE(description.DiscoveryProfileUri().IsNull());
  EXPECT_TRUE(description.ApplicationName().Text().IsNull());
  EXPECT_EQ(description.ApplicationType().Value(), travo::ApplicationType_t::Server);
  EXPECT_EQ(description.DiscoveryUrls().Count(), 0u);
  EXPECT_TRUE(argument.Name().IsNull());
  EXPECT_FALSE(argument.DataType().is_set());
  EXPECT_EQ(argument.ValueRank().Value(), 0);
  EXPECT_EQ(argument.ArrayDimensions().Count(), 0u);
  EXPECT_TRUE(argument.Description().Locale().IsNull());
}

TEST(DescribedStructures, Comparison)
{
  IntrusivePtr_t<AnonymousIdentityToken_t> anonymous = Make<AnonymousIdentityToken_t>();
  SetText(anonymous->PolicyId(), "anonymous");
  IntrusivePtr_t<AnonymousIdentityToken_t> other = Make<AnonymousIdentityToken_t>();
  SetText(other->PolicyId(), "anonymous");
  EXPECT_TRUE(*anonymous == *other);
  SetText(other->PolicyId(), "open");
  EXPECT_FALSE(*anonymous == *other);
  EXPECT_TRUE(*other > *anonymous);

  EXPECT_TRUE(*Make<AppDescription_t>() == *Make<AppDescription_t>());
  EXPECT_TRUE(*Description("urn:a", {"x"}) == *Description("urn:a", {"x"}));
  EXPECT_FALSE(*Description("urn:a", {"x"}) > *Description("urn:a", {"x"}));
  EXPECT_FALSE(*Description("urn:a", {"x"}) == *Description("urn:a", {"x", "y"}));
  EXPECT_FALSE(*Description("urn:a", {"x"}) == *Description("urn:b", {"x"}));

  struct Case {
    const char* name;
    IntrusivePtr_t<Argument_t> left;
    IntrusivePtr_t<Argument_t> right;
    bool equal;
  };
  const Case kCases[] = {
      {"same", MakeArgument("a", Numeric(0, 6), {2}), MakeArgument("a", Numeric(0, 6), {2}), true},
      {"dimensions differ", MakeArgument("a", Numeric(0, 6), {2}), MakeArgument("a", Numeric(0, 6), {3}), false},
      {"no dimensions vs some", MakeArgument("a", Numeric(0, 6), {}), MakeArgument("a", Numeric(0, 6), {3}), false},
      {"both data types null", MakeArgument("a", nullptr, {}), MakeArgument("a", nullptr, {}), true},
      {"one data type null", MakeArgument("a", Numeric(0, 6), {}), MakeArgument("a", nullptr, {}), false},
      {"data type kinds differ", MakeArgument("a", Numeric(0, 6), {}), MakeArgument("a", Text(0, "6"), {}), false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(*c.left == *c.right, c.equal);
    EXPECT_EQ(*c.right == *c.left, c.equal);
  }

  // The dimensions field compares its numbers, not the dimensions that array carries.
  IntrusivePtr_t<Argument_t> shaped = MakeArgument("a", Numeric(0, 6), {2, 3});
  shaped->ArrayDimensions().ArrayDimensions() = Make<ArrayUA_t<travo::Int32_t>>();
  ASSERT_TRUE(shaped->ArrayDimensions().ArrayDimensions()->Initialise(1).IsGood());
  shaped->ArrayDimensions().ArrayDimensions()->operator[](0) = Make<travo::Int32_t>();
  *shaped->ArrayDimensions().ArrayDimensions()->operator[](0) = 2;
  EXPECT_TRUE(*shaped == *MakeArgument("a", Numeric(0, 6), {2, 3}));
}

TEST(DescribedStructures, ArgumentCopyNeedsADataType)
{
  travo_test::TraceRecorder_t recorder;
  IntrusivePtr_t<Argument_t> source = MakeArgument("speed", nullptr, {4});
  IntrusivePtr_t<Argument_t> target = MakeArgument("old", Numeric(0, 11), {});
  EXPECT_EQ(target->CopyFrom(*source), travo::BadUnexpectedError);
  EXPECT_EQ(TextOf(target->Name()), "speed");  // copied before the data type was looked at
  EXPECT_EQ(recorder.CountReports(travo::BadUnexpectedError), 1u);

  IntrusivePtr_t<BaseDataType_t> destination = Make<travo::Int32_t>();
  BaseDataType_t* held = destination.get();
  EXPECT_EQ(source->CopyTo(destination), travo::BadUnexpectedError);
  EXPECT_EQ(destination.get(), held);
}

TEST(DescribedStructures, CopiedArgumentOwnsItsDataType)
{
  IntrusivePtr_t<travo::NodeIdString_t> dataType = Text(2, "Speed");
  IntrusivePtr_t<Argument_t> source = MakeArgument("speed", dataType, {4, 5});
  IntrusivePtr_t<BaseDataType_t> copy;
  ASSERT_TRUE(source->CopyTo(copy).IsGood());
  Argument_t* typed = travo::RuntimeCast<Argument_t*>(copy.get());
  ASSERT_NE(typed, nullptr);
  EXPECT_TRUE(*typed == *source);
  EXPECT_NE(typed->DataType().get(), source->DataType().get());
  EXPECT_NE(travo::RuntimeCast<const travo::NodeIdString_t*>(typed->DataType().get()), nullptr);

  SetText(travo::RuntimeCast<travo::NodeIdString_t*>(typed->DataType().get())->Identifier(), "Torque");
  *typed->ArrayDimensions()[0] = 40u;
  EXPECT_EQ(TextOf(dataType->Identifier()), "Speed");
  EXPECT_TRUE(*source == *MakeArgument("speed", Text(2, "Speed"), {4, 5}));
}

TEST(DescribedStructures, CopyFromAnotherClassIsRefused)
{
  travo_test::TraceRecorder_t recorder;
  IntrusivePtr_t<AppDescription_t> description = Description("urn:keep", {"opc.tcp://a"});
  EXPECT_EQ(description->CopyFrom(static_cast<const BaseDataType_t&>(*MakeArgument("a", Numeric(0, 6), {}))),
            travo::BadTypeMismatch);
  EXPECT_TRUE(*description == *Description("urn:keep", {"opc.tcp://a"}));
  IntrusivePtr_t<AnonymousIdentityToken_t> token = Make<AnonymousIdentityToken_t>();
  EXPECT_EQ(token->CopyFrom(static_cast<const BaseDataType_t&>(*description)), travo::BadTypeMismatch);
  EXPECT_EQ(recorder.CountReports(travo::BadTypeMismatch), 2u);

  IntrusivePtr_t<AppDescription_t> copy = Make<AppDescription_t>();
  ASSERT_TRUE(copy->CopyFrom(static_cast<const BaseDataType_t&>(*description)).IsGood());
  EXPECT_TRUE(*copy == *description);
  EXPECT_NE(copy->DiscoveryUrls()[0].get(), description->DiscoveryUrls()[0].get());
}

TEST(DescribedStructures, ApplicationDescriptionSurvivesEncoding)
{
  StructureCodec_t codec;
  travo_test::VectorBuffer_t buffer;
  IntrusivePtr_t<AppDescription_t> source =
      Description("urn:plant:server", {"opc.tcp://a:4840", "opc.tcp://b:4840", "http://c"});
  ASSERT_TRUE(source->Encode(codec, buffer).IsGood());
  // The body is the fields in order with nothing around them (the localized text's
  // two strings and the array's count show up as the codec's own calls).
  const std::vector<std::string> kBody = {
      "Encode(String)", "Encode(String)", "Encode(LocalizedText)", "Encode(String)", "Encode(String)",
      "Encode(Int32)",  "Encode(String)", "Encode(String)",        "Encode(UInt32)", "Encode(String)",
      "Encode(String)", "Encode(String)"};
  EXPECT_EQ(codec.calls, kBody);

  AppDescription_t decoded;
  ASSERT_TRUE(AppDescription_t::Decode(buffer, codec, decoded).IsGood());
  EXPECT_TRUE(decoded == *source);
  EXPECT_EQ(decoded.DiscoveryUrls().Count(), 3u);
  EXPECT_EQ(buffer.UnreadCount(), 0u);
}

TEST(DescribedStructures, ArgumentSurvivesEncoding)
{
  StructureCodec_t codec;
  travo_test::VectorBuffer_t buffer;
  IntrusivePtr_t<Argument_t> source = MakeArgument("setpoint", Numeric(0, 11), {3});
  ASSERT_TRUE(source->Encode(codec, buffer).IsGood());
  Argument_t decoded;
  ASSERT_TRUE(Argument_t::Decode(buffer, codec, decoded).IsGood());
  EXPECT_TRUE(decoded == *source);
  EXPECT_NE(travo::RuntimeCast<const travo::NodeIdNumeric_t*>(decoded.DataType().get()), nullptr);
}

TEST(DescribedStructures, ArgumentWithoutDataTypeCannotBeEncoded)
{
  travo_test::TraceRecorder_t recorder;
  StructureCodec_t codec;
  travo_test::VectorBuffer_t buffer;
  IntrusivePtr_t<Argument_t> argument = MakeArgument("speed", nullptr, {});
  EXPECT_EQ(argument->Encode(codec, buffer), travo::BadEncodingError);
  EXPECT_EQ(codec.calls, std::vector<std::string>{"Encode(String)"});  // the name went out first
  EXPECT_GT(buffer.Bytes().size(), 0u);
  EXPECT_EQ(recorder.CountReports(travo::BadEncodingError), 1u);
}

// A NodeId decoder that answers Good without a NodeId must not let the next field read
// on from the wrong place.
TEST(DescribedStructures, ArgumentDecodingNeedsADataType)
{
  travo_test::TraceRecorder_t recorder;
  StructureCodec_t codec;
  travo_test::VectorBuffer_t buffer;
  IntrusivePtr_t<String_t> name = MakeString("speed");
  ASSERT_TRUE(codec.Encode(*name, buffer).IsGood());
  ASSERT_TRUE(buffer.Write(uint8_t(0xFF)).IsGood());  // "no NodeId" to this codec
  ASSERT_TRUE(codec.Encode(travo::Int32_t(-1), buffer).IsGood());
  Argument_t decoded;
  EXPECT_EQ(Argument_t::Decode(buffer, codec, decoded), travo::BadDecodingError);
  EXPECT_EQ(TextOf(decoded.Name()), "speed");
  EXPECT_FALSE(decoded.DataType().is_set());
  EXPECT_EQ(decoded.ValueRank().Value(), 0);
  EXPECT_EQ(recorder.CountReports(travo::BadDecodingError), 1u);
}

TEST(DescribedStructures, DecodingStopsAtTheFirstBadField)
{
  StructureCodec_t codec;
  travo_test::VectorBuffer_t buffer;
  IntrusivePtr_t<AppDescription_t> source = Description("urn:x", {"u"});
  ASSERT_TRUE(source->Encode(codec, buffer).IsGood());
  // Cut the bytes inside the application name.
  std::vector<uint8_t> bytes = buffer.Bytes();
  travo_test::VectorBuffer_t shortBuffer;
  shortBuffer.SetBytes(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 20));
  AppDescription_t decoded;
  EXPECT_TRUE(AppDescription_t::Decode(shortBuffer, codec, decoded).IsBad());
  EXPECT_EQ(TextOf(decoded.ApplicationUri()), "urn:x");
  EXPECT_TRUE(decoded.GatewayServerUri().IsNull());
  EXPECT_EQ(decoded.DiscoveryUrls().Count(), 0u);
}

TEST(DescribedStructures, AnonymousTokenCarriesItsPolicy)
{
  StructureCodec_t codec;
  travo_test::VectorBuffer_t buffer;
  IntrusivePtr_t<AnonymousIdentityToken_t> token = Make<AnonymousIdentityToken_t>();
  SetText(token->PolicyId(), "anonymous_policy");
  ASSERT_TRUE(token->Encode(codec, buffer).IsGood());
  AnonymousIdentityToken_t decoded;
  ASSERT_TRUE(AnonymousIdentityToken_t::Decode(buffer, codec, decoded).IsGood());
  EXPECT_EQ(TextOf(decoded.PolicyId()), "anonymous_policy");

  // The typed copy is reached through a base of the class as well.
  IntrusivePtr_t<travo::Structure_t> asStructure;
  ASSERT_TRUE(token->CopyTo(asStructure).IsGood());
  EXPECT_TRUE(*asStructure == *token);
  EXPECT_NE(asStructure.get(), static_cast<travo::Structure_t*>(token.get()));
}

}  // namespace
