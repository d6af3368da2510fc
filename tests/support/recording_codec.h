/*
 * Turns built-in scalar values into tagged bytes in a buffer and back, and keeps a list of the
 * calls made, so a test can check both. Scalar overloads other than the Guid ones pass their name
 * and tag number to a shared protected helper, which logs the name through Begin, stops if a
 * failure is set, and then uses the buffer. A variant adds an outer byte and hands over to the
 * value's own class. An encode and its matching decode must agree on tag number and number width,
 * since the two are written out separately.
 */
#ifndef TRAVO_TESTS_SUPPORT_RECORDING_CODEC_H
#define TRAVO_TESTS_SUPPORT_RECORDING_CODEC_H

#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include "encoding/i_buffer.h"
#include "encoding/i_codec.h"
#include "runtime/safe_ref_count.h"
#include "types/byte_string.h"
#include "types/date_time.h"
#include "types/guid.h"
#include "types/numbers.h"
#include "types/status_code.h"
#include "types/string.h"
#include "types/xml_element.h"

namespace travo_test {

// A stand-in codec for value tests. Every call is recorded by name ("Encode(Int32)",
// "Decode(String)", "EncodeVariant" ...). The built-in scalars are written as one tag
// byte (their TypeId) and their bytes: numbers least significant byte first, byte
// texts as an Int32 length (-1 for null) and the bytes, a Guid as its 16 bytes. A
// variant is one byte of its built-in type (0: the null variant; enumerations are
// Int32s) followed by the value's own Encode, so a variant decode makes the value the
// byte names. The classes it does not know give BadNotImplemented;
// tests of those classes derive from it and override what they need.
// FailWith makes every later call return the given status without touching anything.
class RecordingCodec_t : public travo::ICodec_t {
public:
  RecordingCodec_t() {}
  ~RecordingCodec_t() override {}

  // Oldest call first. The codec never empties the list, so a test that reuses one codec clears it
  // between steps. A call refused through FailWith is listed too, because Begin adds the name
  // before it looks at failure_.
  std::vector<std::string> calls;

  // The status stays in force until the next FailWith, so passing a good status ends the refusals.
  // A bad one is returned before the buffer or the output value is used.
  void FailWith(travo::Status_t status) { failure_ = status; }

  // Overloads that end in Unknown leave the buffer alone. A subclass that overrides one Encode
  // hides the others by name for calls made on the subclass type, so it needs a using declaration
  // to reach them there; calls through ICodec_t are not affected.
  travo::Status_t Encode(const travo::MessageUA_t&, travo::IBuffer_t&) override { return Unknown("Encode(Message)"); }
  travo::Status_t Encode(const travo::DiagnosticInfo_t&, travo::IBuffer_t&) override
  {
    return Unknown("Encode(DiagnosticInfo)");
  }
  travo::Status_t Encode(const travo::DataValue_t&, travo::IBuffer_t&) override { return Unknown("Encode(DataValue)"); }
  travo::Status_t Encode(const travo::LocalizedText_t&, travo::IBuffer_t&) override
  {
    return Unknown("Encode(LocalizedText)");
  }
  travo::Status_t Encode(const travo::QualifiedName_t&, travo::IBuffer_t&) override
  {
    return Unknown("Encode(QualifiedName)");
  }
  // The two Value() calls unwrap the status code to its raw number. Decode reads that number as a
  // uint32_t, so it has to go out as four bytes after the tag.
  travo::Status_t Encode(const travo::StatusCode_t& value, travo::IBuffer_t& buffer) override
  {
    return Tagged("Encode(StatusCode)", 19, buffer, value.Value().Value());
  }
  travo::Status_t Encode(const travo::ExpandedNodeId_t&, travo::IBuffer_t&) override
  {
    return Unknown("Encode(ExpandedNodeId)");
  }
  travo::Status_t Encode(const travo::NodeIdNumeric_t&, travo::IBuffer_t&) override
  {
    return Unknown("Encode(NodeIdNumeric)");
  }
  travo::Status_t Encode(const travo::NodeIdGuid_t&, travo::IBuffer_t&) override
  {
    return Unknown("Encode(NodeIdGuid)");
  }
  travo::Status_t Encode(const travo::NodeIdOpaque_t&, travo::IBuffer_t&) override
  {
    return Unknown("Encode(NodeIdOpaque)");
  }
  travo::Status_t Encode(const travo::NodeIdString_t&, travo::IBuffer_t&) override
  {
    return Unknown("Encode(NodeIdString)");
  }
  // The pointer is not followed, so null gives the same result as any other node id.
  travo::Status_t Encode(const travo::NodeId_t*, travo::IBuffer_t&) override
  {
    return Unknown("Encode(NodeId)");
  }
  // The element is written from its Payload(), so it shares the layout of ByteString and String
  // and differs from them by the tag alone: 16 here, 15 and 12 there.
  travo::Status_t Encode(const travo::XmlElement_t& value, travo::IBuffer_t& buffer) override
  {
    return EncodeBytes("Encode(XmlElement)", 16, value.Payload(), buffer);
  }
  travo::Status_t Encode(const travo::ByteString_t& value, travo::IBuffer_t& buffer) override
  {
    return EncodeBytes("Encode(ByteString)", 15, value, buffer);
  }
  // A Guid has a fixed size, so no length is written: one tag byte and kSize bytes, 17 in all. The
  // bytes go out by pointer and count, which Tagged, made for a single number, does not take.
  travo::Status_t Encode(const travo::Guid_t& value, travo::IBuffer_t& buffer) override
  {
    if (!Begin("Encode(Guid)")) return failure_;
    travo::Status_t status = buffer.Write(uint8_t(14));
    if (status.IsBad()) return status;
    return buffer.Write(value.Value(), travo::Guid_t::kSize);
  }
  travo::Status_t Encode(const travo::DateTime_t& value, travo::IBuffer_t& buffer) override
  {
    return Tagged("Encode(DateTime)", 13, buffer, value.Value());
  }
  travo::Status_t Encode(const travo::String_t& value, travo::IBuffer_t& buffer) override
  {
    return EncodeBytes("Encode(String)", 12, value.Payload(), buffer);
  }
  // Here and in the numeric overloads below, the type returned by Value() picks the Write overload
  // and so the width on the wire. Decode reads an X::NumberType_t, which must have the same size:
  // an Int16 takes 1 + 2 bytes, a Double 1 + 8.
  travo::Status_t Encode(const travo::Double_t& v, travo::IBuffer_t& b) override
  {
    return Tagged("Encode(Double)", 11, b, v.Value());
  }
  travo::Status_t Encode(const travo::Float_t& v, travo::IBuffer_t& b) override
  {
    return Tagged("Encode(Float)", 10, b, v.Value());
  }
  travo::Status_t Encode(const travo::UInt64_t& v, travo::IBuffer_t& b) override
  {
    return Tagged("Encode(UInt64)", 9, b, v.Value());
  }
  travo::Status_t Encode(const travo::Int64_t& v, travo::IBuffer_t& b) override
  {
    return Tagged("Encode(Int64)", 8, b, v.Value());
  }
  travo::Status_t Encode(const travo::UInt32_t& v, travo::IBuffer_t& b) override
  {
    return Tagged("Encode(UInt32)", 7, b, v.Value());
  }
  travo::Status_t Encode(const travo::Int32_t& v, travo::IBuffer_t& b) override
  {
    return Tagged("Encode(Int32)", 6, b, v.Value());
  }
  travo::Status_t Encode(const travo::UInt16_t& v, travo::IBuffer_t& b) override
  {
    return Tagged("Encode(UInt16)", 5, b, v.Value());
  }
  travo::Status_t Encode(const travo::Int16_t& v, travo::IBuffer_t& b) override
  {
    return Tagged("Encode(Int16)", 4, b, v.Value());
  }
  travo::Status_t Encode(const travo::Byte_t& v, travo::IBuffer_t& b) override
  {
    return Tagged("Encode(Byte)", 3, b, v.Value());
  }
  travo::Status_t Encode(const travo::SByte_t& v, travo::IBuffer_t& b) override
  {
    return Tagged("Encode(SByte)", 2, b, v.Value());
  }
  travo::Status_t Encode(const travo::Boolean_t& v, travo::IBuffer_t& b) override
  {
    return Tagged("Encode(Boolean)", 1, b, v.Value());
  }
  travo::Status_t EncodeExtensionObject(const travo::Structure_t&, travo::IBuffer_t&) override
  {
    return Unknown("EncodeExtensionObject");
  }
  travo::Status_t EncodeExtensionObject(const travo::Structure_t*, travo::IBuffer_t&) override
  {
    return Unknown("EncodeExtensionObject");
  }
  // Logs its own name first; the value's Encode then adds a second entry if it calls back into
  // this codec. In that case an Int32 of 5 gives the bytes 6, 6, 5, 0, 0, 0: the variant's type
  // byte, the tag from Encode(Int32), and the number.
  travo::Status_t EncodeVariant(const travo::BaseDataType_t& value, travo::IBuffer_t& buffer) override
  {
    if (!Begin("EncodeVariant")) return failure_;
    uint8_t builtIn = 0;
    // The type is settled before the first write, so a value that cannot be named by a built-in
    // type leaves the buffer as it was.
    if (!BuiltInType(value, builtIn)) return travo::Status_t(travo::BadNotImplemented);
    travo::Status_t status = buffer.Write(builtIn);
    if (status.IsBad()) return status;
    return value.Encode(*this, buffer);
  }
  travo::Status_t EncodeVariant(const travo::BaseDataType_t* value, travo::IBuffer_t& buffer) override
  {
    if (value == nullptr) {
      // Begin is called in the null branch alone, because the reference overload logs for itself.
      // Calling it ahead of the null test would list EncodeVariant twice for one call.
      if (!Begin("EncodeVariant")) return failure_;
      return buffer.Write(uint8_t(0));
    }
    return EncodeVariant(*value, buffer);
  }

  travo::Status_t Decode(travo::IBuffer_t&, travo::IntrusivePtr_t<travo::MessageUA_t>&) override
  {
    return Unknown("Decode(Message)");
  }
  travo::Status_t Decode(travo::IBuffer_t&, travo::IntrusivePtr_t<travo::RequestMessage_t>&) override
  {
    return Unknown("Decode(Request)");
  }
  travo::Status_t Decode(travo::IBuffer_t&, travo::DiagnosticInfo_t&) override
  {
    return Unknown("Decode(DiagnosticInfo)");
  }
  // Reads the outer type byte, then lets DecodeNew create the object that the byte names. The
  // value's own tag is still in the buffer at that point and is checked by the matching Decode.
  // The call is logged as "DecodeVariant", unlike the other overloads, whose names have the type
  // in parentheses.
  travo::Status_t Decode(travo::IBuffer_t& buffer, travo::IntrusivePtr_t<travo::BaseDataType_t>& variant) override
  {
    if (!Begin("DecodeVariant")) return failure_;
    uint8_t tag = 0;
    travo::Status_t status = buffer.Read(tag);
    if (status.IsBad()) return status;
    switch (tag) {
      // The null variant is a success that drops whatever object the caller's pointer held.
      case 0: variant.reset(); return travo::Status_t();
      case 1: return DecodeNew<travo::Boolean_t>(buffer, variant);
      case 2: return DecodeNew<travo::SByte_t>(buffer, variant);
      case 3: return DecodeNew<travo::Byte_t>(buffer, variant);
      case 4: return DecodeNew<travo::Int16_t>(buffer, variant);
      case 5: return DecodeNew<travo::UInt16_t>(buffer, variant);
      case 6: return DecodeNew<travo::Int32_t>(buffer, variant);
      case 7: return DecodeNew<travo::UInt32_t>(buffer, variant);
      case 8: return DecodeNew<travo::Int64_t>(buffer, variant);
      case 9: return DecodeNew<travo::UInt64_t>(buffer, variant);
      case 10: return DecodeNew<travo::Float_t>(buffer, variant);
      case 11: return DecodeNew<travo::Double_t>(buffer, variant);
      case 12: return DecodeNew<travo::String_t>(buffer, variant);
      case 13: return DecodeNew<travo::DateTime_t>(buffer, variant);
      case 14: return DecodeNew<travo::Guid_t>(buffer, variant);
      case 15: return DecodeNew<travo::ByteString_t>(buffer, variant);
      case 16: return DecodeNew<travo::XmlElement_t>(buffer, variant);
      case 19: return DecodeNew<travo::StatusCode_t>(buffer, variant);
      // BuiltInType accepts numbers up to 25, but 17, 18 and 20 to 25 have no case here and end as
      // BadDecodingError. A subclass that supports one of them overrides this overload as well as
      // the value's own Encode and Decode.
      default: return travo::Status_t(travo::BadDecodingError);
    }
  }
  travo::Status_t Decode(travo::IBuffer_t&, travo::DataValue_t&) override { return Unknown("Decode(DataValue)"); }
  travo::Status_t Decode(travo::IBuffer_t&, travo::IntrusivePtr_t<travo::Structure_t>&) override
  {
    return Unknown("Decode(ExtensionObject)");
  }
  travo::Status_t Decode(travo::IBuffer_t&, travo::LocalizedText_t&) override
  {
    return Unknown("Decode(LocalizedText)");
  }
  travo::Status_t Decode(travo::IBuffer_t&, travo::QualifiedName_t&) override
  {
    return Unknown("Decode(QualifiedName)");
  }
  travo::Status_t Decode(travo::IBuffer_t& buffer, travo::StatusCode_t& value) override
  {
    // Read into a local so that the caller's value changes only when both the tag and the number
    // were read.
    uint32_t code = 0;
    travo::Status_t status = Untagged("Decode(StatusCode)", 19, buffer, code);
    if (status.IsGood()) value = code;
    return status;
  }
  travo::Status_t Decode(travo::IBuffer_t&, travo::ExpandedNodeId_t&) override
  {
    return Unknown("Decode(ExpandedNodeId)");
  }
  travo::Status_t Decode(travo::IBuffer_t&, travo::IntrusivePtr_t<travo::NodeId_t>&) override
  {
    return Unknown("Decode(NodeId)");
  }
  travo::Status_t Decode(travo::IBuffer_t& buffer, travo::XmlElement_t& value) override
  {
    return DecodeBytes("Decode(XmlElement)", 16, buffer, value.Payload());
  }
  travo::Status_t Decode(travo::IBuffer_t& buffer, travo::ByteString_t& value) override
  {
    return DecodeBytes("Decode(ByteString)", 15, buffer, value);
  }
  travo::Status_t Decode(travo::IBuffer_t& buffer, travo::Guid_t& value) override
  {
    if (!Begin("Decode(Guid)")) return failure_;
    travo::Status_t status = ReadTag(buffer, 14);
    if (status.IsBad()) return status;
    // The bytes land in a local array first, so a buffer that ends too early leaves the caller's
    // Guid as it was.
    uint8_t bytes[travo::Guid_t::kSize];
    status = buffer.Read(bytes, travo::Guid_t::kSize, true);
    if (status.IsBad()) return status;
    return value.CopyFrom(bytes);
  }
  travo::Status_t Decode(travo::IBuffer_t& buffer, travo::DateTime_t& value) override
  {
    // The local's type selects the 64-bit Read overload; changing it would change how many bytes
    // are consumed.
    int64_t ticks = 0;
    travo::Status_t status = Untagged("Decode(DateTime)", 13, buffer, ticks);
    if (status.IsGood()) value.Value(ticks);
    return status;
  }
  travo::Status_t Decode(travo::IBuffer_t& buffer, travo::String_t& value) override
  {
    return DecodeBytes("Decode(String)", 12, buffer, value.Payload());
  }
  travo::Status_t Decode(travo::IBuffer_t& b, travo::Double_t& v) override
  {
    return Number("Decode(Double)", 11, b, v);
  }
  travo::Status_t Decode(travo::IBuffer_t& b, travo::Float_t& v) override { return Number("Decode(Float)", 10, b, v); }
  travo::Status_t Decode(travo::IBuffer_t& b, travo::UInt64_t& v) override { return Number("Decode(UInt64)", 9, b, v); }
  travo::Status_t Decode(travo::IBuffer_t& b, travo::Int64_t& v) override { return Number("Decode(Int64)", 8, b, v); }
  travo::Status_t Decode(travo::IBuffer_t& b, travo::UInt32_t& v) override { return Number("Decode(UInt32)", 7, b, v); }
  travo::Status_t Decode(travo::IBuffer_t& b, travo::Int32_t& v) override { return Number("Decode(Int32)", 6, b, v); }
  travo::Status_t Decode(travo::IBuffer_t& b, travo::UInt16_t& v) override { return Number("Decode(UInt16)", 5, b, v); }
  travo::Status_t Decode(travo::IBuffer_t& b, travo::Int16_t& v) override { return Number("Decode(Int16)", 4, b, v); }
  travo::Status_t Decode(travo::IBuffer_t& b, travo::Byte_t& v) override { return Number("Decode(Byte)", 3, b, v); }
  travo::Status_t Decode(travo::IBuffer_t& b, travo::SByte_t& v) override { return Number("Decode(SByte)", 2, b, v); }
  travo::Status_t Decode(travo::IBuffer_t& buffer, travo::Boolean_t& value) override
  {
    // Booleans bypass Number and are stored through the Value setter, after a read through the
    // buffer's bool overload.
    bool flag = false;
    travo::Status_t status = Untagged("Decode(Boolean)", 1, buffer, flag);
    if (status.IsGood()) value.Value(flag);
    return status;
  }

protected:
  // The built-in type a variant names: the value's TypeId, an enumeration's is Int32's
  // and a Duration's is Double's.
  static bool BuiltInType(const travo::BaseDataType_t& value, uint8_t& builtIn)
  {
    // Type ids that are carried as Int32. An enumeration used in a variant test has to be listed
    // here, or its id, being above 25, is refused below.
    static const uint32_t kEnumerations[] = {257, 302, 307, 315, 316, 510, 625, 716, 851, 852};
    uint16_t namespaceIndex = 0;
    uint32_t typeId = value.TypeId(namespaceIndex);
    // Replaces a listed id by 6, the tag of Int32: 302 becomes 6. None of the listed ids is 6, so
    // the remaining rounds of the loop change nothing.
    for (uint32_t id : kEnumerations)
      if (typeId == id) typeId = 6;
    if (typeId == 290) typeId = 11;
    // The ids have this meaning in namespace 0 alone, so 6 in namespace 1 is refused. The upper
    // bound also keeps the number within the one byte it is written as. On false, builtIn is left
    // unset.
    if (namespaceIndex != 0 || typeId == 0 || typeId > 25) return false;
    builtIn = uint8_t(typeId);
    return true;
  }

  // Records the call; false when a failure was asked for.
  bool Begin(const char* call)
  {
    // The name is added before the failure check, so tests can count attempts that were refused.
    calls.push_back(call);
    return failure_.IsGood();
  }
  // A status set by FailWith wins over BadNotImplemented, so failure tests see the status they
  // asked for from these overloads too.
  travo::Status_t Unknown(const char* call)
  {
    if (!Begin(call)) return failure_;
    return travo::Status_t(travo::BadNotImplemented);
  }
  // Writes the tag and then the number, with T choosing the Write overload. A UInt16 of 258 gives
  // 5, 2, 1. If the second write fails, the tag byte stays in the buffer, so the write index alone
  // does not show that a value is complete.
  template <typename T>
  travo::Status_t Tagged(const char* call, uint8_t tag, travo::IBuffer_t& buffer, T value)
  {
    if (!Begin(call)) return failure_;
    travo::Status_t status = buffer.Write(tag);
    if (status.IsBad()) return status;
    return buffer.Write(value);
  }
  // The tag is consumed even when it does not match, so the read index is one further on after a
  // mismatch. A caller that wants to try another type must move it back.
  static travo::Status_t ReadTag(travo::IBuffer_t& buffer, uint8_t expected)
  {
    uint8_t tag = 0;
    travo::Status_t status = buffer.Read(tag);
    if (status.IsBad()) return status;
    return tag == expected ? travo::Status_t() : travo::Status_t(travo::BadDecodingError);
  }
  // The counterpart of Tagged: logs, checks the tag, then reads as many bytes as T needs. The
  // callers pass a local as value and copy it out only on success.
  template <typename T>
  travo::Status_t Untagged(const char* call, uint8_t tag, travo::IBuffer_t& buffer, T& value)
  {
    if (!Begin(call)) return failure_;
    travo::Status_t status = ReadTag(buffer, tag);
    if (status.IsBad()) return status;
    return buffer.Read(value);
  }
  // Decodes the numeric classes through the plain type each one names as NumberType_t. X must also
  // accept that type by assignment, which is why DateTime and Boolean, stored through a setter,
  // have their own bodies.
  template <typename X>
  travo::Status_t Number(const char* call, uint8_t tag, travo::IBuffer_t& buffer, X& value)
  {
    typename X::NumberType_t number = 0;
    travo::Status_t status = Untagged(call, tag, buffer, number);
    if (status.IsGood()) value = number;
    return status;
  }
  // Writes the tag, the length as four bytes, then the content. A ByteString of the two bytes 7
  // and 8 gives 15, 2, 0, 0, 0, 7, 8.
  travo::Status_t EncodeBytes(const char* call, uint8_t tag, const travo::ByteString_t& value, travo::IBuffer_t& buffer)
  {
    if (!Begin(call)) return failure_;
    travo::Status_t status = buffer.Write(tag);
    if (status.IsBad()) return status;
    status = buffer.Write(value.Length());
    // Null and empty values are complete once the length is written, as there is no content to
    // follow. The test also keeps a negative length from being cast to a huge unsigned count.
    if (status.IsBad() || value.Length() <= 0) return status;
    return buffer.Write(value.Data(), uint32_t(value.Length()));
  }
  // Reads what EncodeBytes wrote. Untagged logs the call, checks the tag and reads the length, so
  // Begin must not be called here again.
  travo::Status_t DecodeBytes(const char* call, uint8_t tag, travo::IBuffer_t& buffer, travo::ByteString_t& value)
  {
    int32_t length = 0;
    travo::Status_t status = Untagged(call, tag, buffer, length);
    if (status.IsBad()) return status;
    // Zero and negative lengths take the same path, so -1 and 0 on the wire lead to the same call
    // and the value's earlier content is replaced in both cases.
    if (length <= 0) return value.CopyFrom(nullptr, 0);
    // The length comes from the buffer, so it is compared with the bytes still unread before the
    // vector is created. A length of 2000000000 with 10 bytes left fails here and does not reserve
    // that much memory.
    if (uint32_t(length) > buffer.UnreadCount()) return travo::Status_t(travo::BadDecodingError);
    std::vector<uint8_t> bytes(static_cast<size_t>(length));
    status = buffer.Read(bytes.data(), uint32_t(length), true);
    if (status.IsBad()) return status;
    return value.CopyFrom(bytes.data(), length);
  }
  // Creates an empty X on the heap, decodes into it through X's own Decode, and hands it over at
  // the end. X must have a Decode that takes the buffer, this codec and the object.
  template <typename X>
  travo::Status_t DecodeNew(travo::IBuffer_t& buffer, travo::IntrusivePtr_t<travo::BaseDataType_t>& variant)
  {
    // The nothrow form gives a null pointer when memory runs out, which the next line turns into a
    // status rather than an exception.
    travo::IntrusivePtr_t<X> value(new (std::nothrow) travo::SafeRefCount_t<X>(), true);
    if (!value.is_set()) return travo::Status_t(travo::BadOutOfMemory);
    travo::Status_t status = X::Decode(buffer, *this, *value);
    if (status.IsBad()) return status;
    // Assigned last, so a failed decode leaves the caller's variant holding what it held before.
    variant = value;
    return status;
  }

private:
  // Starts as a default Status_t, the same value the methods return for success, so a new codec
  // refuses nothing.
  travo::Status_t failure_;
};

}  // namespace travo_test

#endif
