// Arbitrary bytes as each of the four self-describing values: a Variant, a DataValue,
// a DiagnosticInfo and an ExtensionObject. Whatever decodes is written again, read back
// and compared, written short of room, and copied; its copy must equal it.
#include <cstddef>
#include <cstdint>

#include "encoding/ua_binary_codec.h"
#include "runtime/intrusive_ptr.h"
#include "tests/fuzz/fuzz_support.h"
#include "types/base_data_type.h"
#include "types/data_value.h"
#include "types/diagnostic_info.h"
#include "types/structure.h"

using travo::IBuffer_t;
using travo::IntrusivePtr_t;
using travo::Status_t;
using travo::UABinaryCodec_t;
using travo_fuzz::Bytes_t;
using travo_fuzz::Require;
using travo_fuzz::RequireGood;
using travo_fuzz::RequireOutOfRoom;
using travo_fuzz::RequireSame;

namespace {

// Each kind says how the codec reads and writes it, how it is copied and compared, and
// whether a decode left anything to write (an empty variant or an unknown extension
// object does not; writing those is left to the codec tests).
struct VariantKind_t {
  typedef IntrusivePtr_t<travo::BaseDataType_t> Value_t;
  static Status_t Decode(UABinaryCodec_t& codec, IBuffer_t& buffer, Value_t& value)
  {
    return codec.Decode(buffer, value);
  }
  static Status_t Encode(UABinaryCodec_t& codec, const Value_t& value, IBuffer_t& buffer)
  {
    return codec.EncodeVariant(static_cast<const travo::BaseDataType_t*>(value.get()), buffer);
  }
  static Status_t Copy(const Value_t& source, Value_t& copy) { return source->CopyTo(copy); }
  static bool Holds(const Value_t& value) { return value.is_set(); }
  static bool Same(const Value_t& a, const Value_t& b) { return a.is_set() && b.is_set() && *a == *b; }
};

struct ExtensionObjectKind_t {
  typedef IntrusivePtr_t<travo::Structure_t> Value_t;
  static Status_t Decode(UABinaryCodec_t& codec, IBuffer_t& buffer, Value_t& value)
  {
    return codec.Decode(buffer, value);
  }
  static Status_t Encode(UABinaryCodec_t& codec, const Value_t& value, IBuffer_t& buffer)
  {
    return codec.EncodeExtensionObject(static_cast<const travo::Structure_t*>(value.get()), buffer);
  }
  static Status_t Copy(const Value_t& source, Value_t& copy) { return source->CopyTo(copy); }
  static bool Holds(const Value_t& value) { return value.is_set(); }
  static bool Same(const Value_t& a, const Value_t& b) { return a.is_set() && b.is_set() && *a == *b; }
};

// DataValue and DiagnosticInfo live in place and copy themselves.
template <typename V>
struct InPlaceKind_t {
  typedef V Value_t;
  static Status_t Decode(UABinaryCodec_t& codec, IBuffer_t& buffer, V& value) { return codec.Decode(buffer, value); }
  static Status_t Encode(UABinaryCodec_t& codec, const V& value, IBuffer_t& buffer)
  {
    return codec.Encode(value, buffer);
  }
  static Status_t Copy(const V& source, V& copy) { return copy.CopyFrom(source); }
  static bool Holds(const V&) { return true; }
  static bool Same(const V& a, const V& b) { return a == b; }
};

template <typename K>
Status_t DecodeChecked(IBuffer_t& buffer, typename K::Value_t& value)
{
  travo_test::TraceRecorder_t recorder;
  UABinaryCodec_t codec;
  Status_t status = K::Decode(codec, buffer, value);
  travo_fuzz::CheckOutcome(status, codec, recorder);
  return status;
}

// false when the output has no room for the value.
template <typename K>
bool EncodeBytes(const typename K::Value_t& value, size_t inputSize, Bytes_t& bytes, const char* what)
{
  travo_fuzz::Output_t output(travo_fuzz::RoomFor(inputSize));
  UABinaryCodec_t codec;
  Status_t status = K::Encode(codec, value, output.Buffer());
  Require(codec.Depth() == 0, "the codec's depth is back to 0 after an encode");
  if (travo_fuzz::IsOutOfRoom(status)) return false;
  RequireGood(status, what);
  bytes = output.Bytes();
  return true;
}

template <typename K>
void Check(const uint8_t* data, size_t size)
{
  typename K::Value_t value;
  Status_t status;
  {
    travo_fuzz::WrappedInput_t input(data, size);
    travo_test::ResetMemoryStats();
    status = DecodeChecked<K>(input.Buffer(), value);
    travo_fuzz::CheckAllocationsBounded(size);
  }
  typename K::Value_t chunked;
  {
    travo_fuzz::ChunkedInput_t input(data, size);
    Require(DecodeChecked<K>(input.Buffer(), chunked).Value() == status.Value(),
            "chunked bytes decode to the same status");
  }
  if (status.IsBad()) return;
  Require(K::Holds(chunked) == K::Holds(value), "chunked bytes decode to a value alike");
  if (!K::Holds(value)) return;

  Bytes_t first;
  if (!EncodeBytes<K>(value, size, first, "a decoded value encodes")) return;
  Bytes_t fromChunks;
  Require(EncodeBytes<K>(chunked, size, fromChunks, "a value read from chunks encodes"),
          "a value read from chunks fits as the other");
  RequireSame(first, fromChunks, "a value read from chunks encodes as the other");
  uint32_t shortRoom = travo_fuzz::ShortRoom(first.size(), size);
  if (shortRoom != 0) {
    travo_fuzz::Output_t cramped(shortRoom);
    UABinaryCodec_t codec;
    RequireOutOfRoom(K::Encode(codec, value, cramped.Buffer()), "a value without room fails for room");
    Require(codec.Depth() == 0, "the codec's depth is back to 0 after a failed encode");
  }

  typename K::Value_t again;
  {
    travo_fuzz::WrappedInput_t input(first.data(), first.size());
    RequireGood(DecodeChecked<K>(input.Buffer(), again), "an encoded value decodes");
    Require(input.Buffer().UnreadCount() == 0, "an encoded value is read to its end");
  }
  Require(K::Holds(again), "an encoded value decodes to a value");
  Bytes_t second;
  Require(EncodeBytes<K>(again, first.size(), second, "a value decoded again encodes"),
          "a value decoded again fits where it came from");
  RequireSame(first, second, "a value encodes alike after a round trip");

  typename K::Value_t copy;
  Status_t copyStatus = K::Copy(value, copy);
  if (travo_fuzz::IsRefusedCopy(copyStatus)) return;
  RequireGood(copyStatus, "a decoded value copies");
  // Only now is equality meaningful: a null array element equals nothing, not even
  // itself, and a value holding one refuses to copy.
  Require(K::Same(value, copy), "a copy equals the original");
  Require(K::Same(value, again), "a value equals itself after a round trip");
  Bytes_t copied;
  Require(EncodeBytes<K>(copy, size, copied, "a copied value encodes"), "a copy fits as the original");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  Check<VariantKind_t>(data, size);
  Check<InPlaceKind_t<travo::DataValue_t>>(data, size);
  Check<InPlaceKind_t<travo::DiagnosticInfo_t>>(data, size);
  Check<ExtensionObjectKind_t>(data, size);
  return 0;
}
