/*
 * Checks decoding of the built-in types that have child elements or a special text form, such as
 * node ids, names, byte strings, data values and diagnostic infos, and then the codec's general
 * buffer interface. The fixture supplies a namespace map that turns index 1 into 3, so a test can
 * see whether an index went through it. Most tests decode from an already parsed element; the last
 * ones go through ICodec_t, where encoding is refused and decoding starts from the unread bytes of
 * a buffer. Failure cases also look at the target, because some types keep the parts decoded
 * before the error.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "nodeset/ua_xml_codec.h"
#include "tests/nodeset/nodeset_test_support.h"
#include "tests/support/trace_recorder.h"
#include "tests/support/vector_buffer.h"
#include "types/array_ua.h"
#include "types/byte_string.h"
#include "types/data_value.h"
#include "types/date_time.h"
#include "types/diagnostic_info.h"
#include "types/expanded_node_id.h"
#include "types/guid.h"
#include "types/localized_text.h"
#include "types/node_id_numeric.h"
#include "types/node_id_opaque.h"
#include "types/qualified_name.h"
#include "types/request_message.h"
#include "types/status_code.h"
#include "types/xml_element.h"

namespace {

using namespace travo;
using nodeset_test::ParsedXml_t;
using nodeset_test::SetMap;
using nodeset_test::TextOf;

class UAXmlCodecStructured : public ::testing::Test {
protected:
  // The single entry belongs to namespace index 1. An index without an entry, such as 7 in the
  // qualified name table, passes through unchanged.
  void SetUp() override { SetMap(map, {3}); }
  Array_t<uint32_t> map;
};

TEST_F(UAXmlCodecStructured, NodeIdsTakeTheirIdentifierThroughTheMap)
{
  UAXmlCodec_t codec(map);
  ParsedXml_t mapped("<NodeId><Identifier>ns=1;i=5</Identifier></NodeId>");
  IntrusivePtr_t<NodeId_t> nodeId;
  ASSERT_EQ(codec.DecodeElement(mapped.root, nodeId).Value(), Good);
  // The holder is typed as the base NodeId_t; the identifier text decides the concrete class, here
  // the numeric one for "i=5".
  const NodeIdNumeric_t* numeric = RuntimeCast<const NodeIdNumeric_t*>(nodeId.get());
  ASSERT_NE(numeric, nullptr);
  EXPECT_EQ(numeric->NamespaceIndex().Value(), 3);
  EXPECT_EQ(numeric->Identifier().Value(), 5u);

  // An empty identifier stands for a placeholder opaque NodeId in namespace 2.
  ParsedXml_t empty("<NodeId><Identifier/></NodeId>");
  // The holder still has the numeric id from the first decode, so this also shows that a
  // successful decode replaces what was there.
  ASSERT_EQ(codec.DecodeElement(empty.root, nodeId).Value(), Good);
  const NodeIdOpaque_t* opaque = RuntimeCast<const NodeIdOpaque_t*>(nodeId.get());
  ASSERT_NE(opaque, nullptr);
  EXPECT_EQ(opaque->NamespaceIndex().Value(), 2);
  ASSERT_EQ(opaque->Identifier().Length(), 11);
  EXPECT_EQ(std::memcmp(opaque->Identifier().Data(), "DummyNodeId", 11), 0);

  // "q" is not one of the identifier kinds i, s, g and b, so the text is refused and the holder
  // stays unset.
  ParsedXml_t broken("<NodeId><Identifier>q=1</Identifier></NodeId>");
  IntrusivePtr_t<NodeId_t> untouched;
  EXPECT_EQ(codec.DecodeElement(broken.root, untouched).Value(), BadDecodingError);
  EXPECT_FALSE(untouched.is_set());

  // As a value, a NodeId element without an identifier empties the variant.
  ParsedXml_t value("<Value><Int32>1</Int32><NodeId/></Value>");
  IntrusivePtr_t<BaseDataType_t> variant;
  EXPECT_EQ(codec.DecodeElement(value.root, variant).Value(), Good);
  EXPECT_FALSE(variant.is_set());
}

TEST_F(UAXmlCodecStructured, NodeIdListsKeepOneSlotPerChild)
{
  UAXmlCodec_t codec(map);
  // The middle NodeId has no Identifier child at all, which leaves its slot unset. That differs
  // from an empty Identifier element, which produces the placeholder id.
  ParsedXml_t list(
      "<Value><ListOfNodeId><NodeId><Identifier>i=1</Identifier></NodeId><NodeId/>"
      "<NodeId><Identifier>ns=1;s=x</Identifier></NodeId></ListOfNodeId></Value>");
  IntrusivePtr_t<BaseDataType_t> variant;
  ASSERT_EQ(codec.DecodeElement(list.root, variant).Value(), Good);
  const ArrayUA_t<NodeId_t>* array = RuntimeCast<const ArrayUA_t<NodeId_t>*>(variant.get());
  ASSERT_NE(array, nullptr);
  ASSERT_EQ(array->Count(), 3u);
  EXPECT_TRUE((*array)[0].is_set());
  EXPECT_FALSE((*array)[1].is_set());
  // The map applies inside lists too: ns=1 becomes 3.
  EXPECT_EQ((*array)[2]->NamespaceIndex().Value(), 3);
}

TEST_F(UAXmlCodecStructured, QualifiedNamesMapTheirNamespaceIndex)
{
  struct Case {
    const char* xml;
    uint32_t expected;
    uint16_t namespaceIndex;
    const char* name;
  };
  // Index 1 maps to 3, and an empty index reads as 0. Text that is no number and a number past
  // 65535 give two different errors. An unknown child is refused if it holds text and skipped if
  // it is empty; in the refused row the name "a", decoded earlier, stays. The leading space of "
  // Temp" is dropped, unlike the one in a number leaf, which refuses the number.
  const Case cases[] = {
      {"<QualifiedName><NamespaceIndex>1</NamespaceIndex><Name>Temp</Name></QualifiedName>", Good, 3, "Temp"},
      {"<QualifiedName><NamespaceIndex>7</NamespaceIndex><Name>Temp</Name></QualifiedName>", Good, 7, "Temp"},
      {"<QualifiedName><NamespaceIndex/><Name> Temp</Name></QualifiedName>", Good, 0, "Temp"},
      {"<QualifiedName><NamespaceIndex>x</NamespaceIndex></QualifiedName>", BadInvalidArgument, 0, ""},
      {"<QualifiedName><NamespaceIndex>70000</NamespaceIndex></QualifiedName>", BadOutOfRange, 0, ""},
      {"<QualifiedName><Name>a</Name><Note>n</Note></QualifiedName>", BadDecodingError, 0, "a"},
      {"<QualifiedName><Note/></QualifiedName>", Good, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xml);
    ParsedXml_t xml(c.xml);
    UAXmlCodec_t codec(map);
    QualifiedName_t name;
    EXPECT_EQ(codec.DecodeElement(xml.root, name).Value(), c.expected);
    EXPECT_EQ(name.NamespaceIndex().Value(), c.namespaceIndex);
    EXPECT_EQ(TextOf(name.Name()), c.name);
  }
}

TEST_F(UAXmlCodecStructured, LocalizedTextsReadLocaleAndText)
{
  struct Case {
    const char* xml;
    uint32_t expected;
    const char* locale;
    const char* text;
  };
  // Unknown children follow the same rule as in qualified names: with text they are refused, empty
  // they are skipped and the decode goes on to the next child. A missing Locale and an empty Text
  // both compare as an empty string here.
  const Case cases[] = {
      {"<LocalizedText><Locale>en</Locale><Text>Hello</Text></LocalizedText>", Good, "en", "Hello"},
      {"<LocalizedText><Locale>en</Locale><Text/></LocalizedText>", Good, "en", ""},
      {"<LocalizedText><Note>n</Note></LocalizedText>", BadDecodingError, "", ""},
      {"<LocalizedText><Note/><Text>t</Text></LocalizedText>", Good, "", "t"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xml);
    ParsedXml_t xml(c.xml);
    UAXmlCodec_t codec(map);
    LocalizedText_t text;
    EXPECT_EQ(codec.DecodeElement(xml.root, text).Value(), c.expected);
    EXPECT_EQ(TextOf(text.Locale()), c.locale);
    EXPECT_EQ(TextOf(text.Text()), c.text);
  }
}

TEST_F(UAXmlCodecStructured, ByteStringsAreBase64)
{
  struct Case {
    const char* xml;
    uint32_t expected;
    std::string bytes;
  };
  // Line breaks and spaces inside the text are skipped. The refused rows are a length that is no
  // multiple of four, data after padding, a character outside the alphabet, and padding alone. In
  // "AAEC/w==" the first four characters give 00 01 02 and the rest gives ff; the expected string
  // needs its explicit length 4 because it begins with a zero byte.
  const Case cases[] = {
      {"<ByteString>YWJj</ByteString>", Good, "abc"},
      {"<ByteString>YW\n  Jj\r\n</ByteString>", Good, "abc"},
      {"<ByteString>YQ==</ByteString>", Good, "a"},
      {"<ByteString>AAEC/w==</ByteString>", Good, std::string("\x00\x01\x02\xff", 4)},
      {"<ByteString/>", Good, ""},
      {"<ByteString>abc</ByteString>", BadDecodingError, ""},
      {"<ByteString>YQ=a</ByteString>", BadDecodingError, ""},
      {"<ByteString>Y*Jj</ByteString>", BadDecodingError, ""},
      {"<ByteString>====</ByteString>", BadDecodingError, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xml);
    ParsedXml_t xml(c.xml);
    UAXmlCodec_t codec(map);
    ByteString_t bytes;
    EXPECT_EQ(codec.DecodeElement(xml.root, bytes).Value(), c.expected);
    // A length of zero or less must not reach the size_t conversion, where a negative one would
    // become huge; such a value is compared as an empty string.
    std::string held = bytes.Length() > 0 ? std::string(reinterpret_cast<const char*>(bytes.Data()),
                                                        size_t(bytes.Length()))
                                          : std::string();
    EXPECT_EQ(held, c.bytes);
  }
}

TEST_F(UAXmlCodecStructured, GuidsNeedTheirStringChild)
{
  UAXmlCodec_t codec(map);
  ParsedXml_t good("<Guid><String>72962b91-fa75-4ae6-8d28-b404dc7daf63</String></Guid>");
  Guid_t guid;
  ASSERT_EQ(codec.DecodeElement(good.root, guid).Value(), Good);
  // The first group of a Guid is stored with its low byte first, so 72962b91 puts 0x91 at index 0.
  // The last group keeps its text order, so its final byte 0x63 is at index 15.
  EXPECT_EQ(guid.Value()[0], 0x91);
  EXPECT_EQ(guid.Value()[15], 0x63);
  // The bare text is a well-formed Guid and is refused purely because the String child is missing;
  // the second row has the child but too few digits.
  const char* const refused[] = {
      "<Guid>72962b91-fa75-4ae6-8d28-b404dc7daf63</Guid>",
      "<Guid><String>72962b91-fa75</String></Guid>",
  };
  for (const char* text : refused) {
    SCOPED_TRACE(text);
    ParsedXml_t xml(text);
    Guid_t value;
    EXPECT_EQ(codec.DecodeElement(xml.root, value).Value(), BadDecodingError);
    EXPECT_TRUE(value.IsNull());
  }
  ParsedXml_t empty("<Guid/>");
  // An empty Guid element is accepted, unlike one that holds text without a String child.
  EXPECT_EQ(codec.DecodeElement(empty.root, guid).Value(), Good);
}

TEST_F(UAXmlCodecStructured, XmlElementsHoldTheirChildrenPrinted)
{
  UAXmlCodec_t codec(map);
  ParsedXml_t xml("<XmlElement><a x=\"1\">t<b y=\"2\"/></a>ignored<c/></XmlElement>");
  XmlElement_t value;
  ASSERT_EQ(codec.DecodeElement(xml.root, value).Value(), Good);
  // The string is built from pointer and length, so it does not depend on a terminating zero.
  std::string printed(reinterpret_cast<const char*>(value.Payload().Data()), size_t(value.Length()));
  EXPECT_EQ(printed.find("XmlElement"), std::string::npos);
  EXPECT_NE(printed.find("<a x=\"1\">t"), std::string::npos);
  EXPECT_NE(printed.find("<b y=\"2\"/>"), std::string::npos);
  EXPECT_LT(printed.find("<a"), printed.find("<c/>"));
  // Text directly under the wrapper is dropped, while text inside a child element, the "t" in a,
  // is printed with that child.
  EXPECT_EQ(printed.find("ignored"), std::string::npos);
  ParsedXml_t empty("<XmlElement/>");
  XmlElement_t untouched;
  EXPECT_EQ(codec.DecodeElement(empty.root, untouched).Value(), Good);
  EXPECT_TRUE(untouched.IsNull());
}

TEST_F(UAXmlCodecStructured, StatusCodesAndExpandedNodeIdsReadTheirChild)
{
  UAXmlCodec_t codec(map);
  // 2147483648 is 2 to the power 31, which fits an unsigned 32-bit number but not a signed one, so
  // the code must be read as unsigned.
  ParsedXml_t code("<StatusCode><Code>2147483648</Code></StatusCode>");
  StatusCode_t status;
  ASSERT_EQ(codec.DecodeElement(code.root, status).Value(), Good);
  EXPECT_EQ(status.Value().Value(), 0x80000000u);
  ParsedXml_t refused("<StatusCode><Code>-1</Code></StatusCode>");
  EXPECT_EQ(codec.DecodeElement(refused.root, status).Value(), BadDecodingError);

  ParsedXml_t expanded("<ExpandedNodeId><Identifier>svr=2;ns=1;i=9</Identifier></ExpandedNodeId>");
  ExpandedNodeId_t nodeId;
  ASSERT_EQ(codec.DecodeElement(expanded.root, nodeId).Value(), Good);
  // The server index is taken as written; the namespace map applies to the ns part alone, where 1
  // becomes 3.
  EXPECT_EQ(nodeId.ServerIndex().Value(), 2u);
  EXPECT_EQ(nodeId.NodeId()->NamespaceIndex().Value(), 3);
}

TEST_F(UAXmlCodecStructured, DataValuesKeepWhatWasDecodedBeforeAFailure)
{
  UAXmlCodec_t codec(map);
  ParsedXml_t xml(
      "<DataValue><Value><Int32>5</Int32></Value><StatusCode><Code>1073741824</Code></StatusCode>"
      "<SourceTimestamp>2000-01-01T00:00:00Z</SourceTimestamp><SourcePicoseconds>10</SourcePicoseconds>"
      "<ServerPicoseconds>20</ServerPicoseconds></DataValue>");
  DataValue_t value;
  ASSERT_EQ(codec.DecodeElement(xml.root, value).Value(), Good);
  ASSERT_TRUE(value.Value().is_set());
  EXPECT_EQ(RuntimeCast<const Int32_t*>(value.Value().get())->Value(), 5);
  EXPECT_EQ(value.StatusCode()->Value().Value(), 0x40000000u);
  // The timestamp counts 100-nanosecond steps from 1601-01-01. From there to 2000-01-01 are 145731
  // days, or 12591158400 seconds, and multiplying by 10000000 gives this number.
  EXPECT_EQ(value.SourceTimestamp()->Value(), 125911584000000000);
  EXPECT_EQ(value.SourcePicoseconds()->Value(), 10);
  EXPECT_EQ(value.ServerPicoseconds()->Value(), 20);
  // A field with no element in the document stays unset, so absent and zero can be told apart.
  EXPECT_FALSE(value.ServerTimestamp().is_set());

  // Fields are decoded in document order and the first failure ends the work: Value is kept, the
  // bad SourceTimestamp is not set, and ServerPicoseconds behind it is not reached although it is
  // well-formed.
  ParsedXml_t broken(
      "<DataValue><Value><Int32>5</Int32></Value><SourceTimestamp>yesterday</SourceTimestamp>"
      "<ServerPicoseconds>20</ServerPicoseconds></DataValue>");
  DataValue_t partial;
  EXPECT_EQ(codec.DecodeElement(broken.root, partial).Value(), BadDecodingError);
  EXPECT_TRUE(partial.Value().is_set());
  EXPECT_FALSE(partial.SourceTimestamp().is_set());
  EXPECT_FALSE(partial.ServerPicoseconds().is_set());

  ParsedXml_t unknown("<DataValue><Comment>text</Comment></DataValue>");
  DataValue_t other;
  EXPECT_EQ(codec.DecodeElement(unknown.root, other).Value(), BadDecodingError);
}

TEST_F(UAXmlCodecStructured, DiagnosticInfosNestTheirInnerInfo)
{
  UAXmlCodec_t codec(map);
  ParsedXml_t xml(
      "<DiagnosticInfo><SymbolicId>1</SymbolicId><AdditionalInfo>more</AdditionalInfo>"
      "<InnerStatusCode><Code>5</Code></InnerStatusCode>"
      "<InnerDiagnosticInfo><Locale>3</Locale></InnerDiagnosticInfo></DiagnosticInfo>");
  DiagnosticInfo_t info;
  ASSERT_EQ(codec.DecodeElement(xml.root, info).Value(), Good);
  EXPECT_EQ(info.SymbolicId()->Value(), 1);
  EXPECT_EQ(TextOf(*info.AdditionalInfo()), "more");
  EXPECT_EQ(info.InnerStatusCode()->Value().Value(), 5u);
  ASSERT_TRUE(info.InnerDiagnosticInfo().is_set());
  // The inner info is decoded by the same rules as the outer one, which is what makes the nesting
  // guard matter for this type.
  EXPECT_EQ(info.InnerDiagnosticInfo()->Locale()->Value(), 3);

  ParsedXml_t broken("<DiagnosticInfo><InnerDiagnosticInfo><Locale>x</Locale></InnerDiagnosticInfo></DiagnosticInfo>");
  DiagnosticInfo_t partial;
  EXPECT_EQ(codec.DecodeElement(broken.root, partial).Value(), BadDecodingError);
  // The inner info is attached to its parent even though its own Locale failed, so a caller must
  // go by the status and not by whether the field is set.
  EXPECT_TRUE(partial.InnerDiagnosticInfo().is_set());
  // The failure happened below the outer info, so the depth returns to zero only if the levels are
  // released on the error path too.
  EXPECT_EQ(codec.NestingDepth(), 0u);
}

TEST_F(UAXmlCodecStructured, EncodingIsRefusedWithoutTouchingTheBuffer)
{
  UAXmlCodec_t codec(map);
  travo_test::VectorBuffer_t buffer;
  // The calls go through the interface, as they would for a caller that does not know which codec
  // it holds.
  ICodec_t& face = codec;
  Int32_t number(1);
  String_t text;
  DataValue_t value;
  EXPECT_EQ(face.Encode(number, buffer).Value(), BadNotSupported);
  EXPECT_EQ(face.Encode(text, buffer).Value(), BadNotSupported);
  EXPECT_EQ(face.Encode(value, buffer).Value(), BadNotSupported);
  EXPECT_EQ(face.EncodeVariant(number, buffer).Value(), BadNotSupported);
  // The casts give the null pointers a type, which the compiler needs to pick the overload. The
  // refusal comes back without a complaint about the null argument.
  EXPECT_EQ(face.Encode(static_cast<const NodeId_t*>(nullptr), buffer).Value(), BadNotSupported);
  EXPECT_EQ(face.EncodeExtensionObject(static_cast<const Structure_t*>(nullptr), buffer).Value(), BadNotImplemented);
  IntrusivePtr_t<RequestMessage_t> request;
  EXPECT_EQ(face.Decode(buffer, request).Value(), BadNotImplemented);
  // Checked once at the end: had one of the refused calls above written a byte, the index would
  // have moved.
  EXPECT_EQ(buffer.WriteIndex(), 0u);
}

TEST_F(UAXmlCodecStructured, BuffersAreDecodedFromTheirTypeElement)
{
  UAXmlCodec_t codec(map);
  ICodec_t& face = codec;
  const std::string text = "<Int32>7</Int32>";
  travo_test::VectorBuffer_t buffer;
  buffer.SetBytes(std::vector<uint8_t>(text.begin(), text.end()));
  Int32_t number;
  EXPECT_EQ(face.Decode(buffer, number).Value(), Good);
  EXPECT_EQ(number.Value(), 7);

  // The prefix is not declared in this text, and the buffer is refused. A prefixed child whose
  // prefix is declared is accepted by the variant tests.
  const std::string prefixed = "<uax:Int32>7</uax:Int32>";
  travo_test::VectorBuffer_t other;
  other.SetBytes(std::vector<uint8_t>(prefixed.begin(), prefixed.end()));
  Int32_t untouched;
  EXPECT_EQ(face.Decode(other, untouched).Value(), BadUnexpectedError);

  travo_test::VectorBuffer_t empty(0);
  // A buffer made with size 0 is reported as a bad argument, which is a different status from a
  // buffer whose bytes were all read already.
  EXPECT_EQ(face.Decode(empty, number).Value(), BadInvalidArgument);

  // A variant in a buffer needs its Variant element around the Value, whereas the element decoder
  // is given the Value element itself.
  const std::string variant = "<Variant><Value><String>v</String></Value></Variant>";
  travo_test::VectorBuffer_t holder;
  holder.SetBytes(std::vector<uint8_t>(variant.begin(), variant.end()));
  IntrusivePtr_t<BaseDataType_t> decoded;
  EXPECT_EQ(face.Decode(holder, decoded).Value(), Good);
  ASSERT_TRUE(decoded.is_set());
  EXPECT_EQ(TextOf(*RuntimeCast<const String_t*>(decoded.get())), "v");

  // Only the unread bytes are text: a buffer read to its end holds none.
  travo_test::VectorBuffer_t consumed;
  consumed.SetBytes(std::vector<uint8_t>(text.begin(), text.end()));
  // Moving the read index to the end leaves the bytes in place but nothing unread, so the same
  // text that decoded above is refused.
  consumed.ReadIndex(uint32_t(text.size()));
  EXPECT_EQ(face.Decode(consumed, number).Value(), BadUnexpectedError);

  IntrusivePtr_t<Structure_t> structure;
  const std::string extension = "<ExtensionObject/>";
  travo_test::VectorBuffer_t extensionBuffer;
  extensionBuffer.SetBytes(std::vector<uint8_t>(extension.begin(), extension.end()));
  // Decoding a structure is reported as not implemented, although an ExtensionObject inside a
  // Value is accepted and yields no value.
  EXPECT_EQ(face.Decode(extensionBuffer, structure).Value(), BadNotImplemented);
}

}  // namespace
