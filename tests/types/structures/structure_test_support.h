#ifndef TRAVO_TESTS_TYPES_STRUCTURES_STRUCTURE_TEST_SUPPORT_H
#define TRAVO_TESTS_TYPES_STRUCTURES_STRUCTURE_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <new>
#include <string>
#include <vector>

#include "encoding/ua_binary_codec.h"
#include "runtime/safe_ref_count.h"
#include "tests/support/vector_buffer.h"
#include "types/node_id_numeric.h"
#include "types/node_id_string.h"
#include "types/string.h"

// Structures are tested on the wire through the real binary codec, so that field
// order and widths are checked byte for byte.
namespace structures_test {

typedef std::vector<uint8_t> Bytes_t;

inline std::string Hex(const Bytes_t& bytes)
{
  std::string text;
  char piece[4];
  for (uint8_t byte : bytes) {
    std::snprintf(piece, sizeof(piece), "%02X ", byte);
    text += piece;
  }
  if (!text.empty()) text.pop_back();
  return text;
}

// Bytes from text such as "01 00 7A 02".
inline Bytes_t FromHex(const std::string& text)
{
  Bytes_t bytes;
  unsigned value = 0;
  int digits = 0;
  for (char c : text) {
    int nibble = -1;
    if (c >= '0' && c <= '9') nibble = c - '0';
    if (c >= 'A' && c <= 'F') nibble = c - 'A' + 10;
    if (c >= 'a' && c <= 'f') nibble = c - 'a' + 10;
    if (nibble < 0) continue;
    value = value * 16 + unsigned(nibble);
    if (++digits == 2) {
      bytes.push_back(uint8_t(value));
      value = 0;
      digits = 0;
    }
  }
  return bytes;
}

inline Bytes_t Concat(std::initializer_list<Bytes_t> parts)
{
  Bytes_t all;
  for (const Bytes_t& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// A wire fixture recorded from another OPC UA stack (tests/interop/fixtures/<name>.bin).
inline Bytes_t Fixture(const std::string& name)
{
  std::string path = __FILE__;
  path = path.substr(0, path.rfind('/')) + "/../../interop/fixtures/" + name + ".bin";
  std::ifstream file(path, std::ios::binary);
  EXPECT_TRUE(file.good()) << path;
  return Bytes_t(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The bytes an encoder writes, with its status.
template <typename Encoder>
Bytes_t EncodeWith(Encoder encode, travo::Status_t& status)
{
  travo_test::VectorBuffer_t buffer;
  travo::UABinaryCodec_t codec;
  status = encode(codec, buffer);
  return buffer.Bytes();
}

// A structure's body as its own Encode writes it.
template <typename X>
Bytes_t Body(const X& value, travo::Status_t& status)
{
  return EncodeWith([&](travo::ICodec_t& codec, travo::IBuffer_t& buffer) { return value.Encode(codec, buffer); },
                    status);
}

template <typename X>
Bytes_t Body(const X& value)
{
  travo::Status_t status;
  Bytes_t bytes = Body(value, status);
  EXPECT_TRUE(status.IsGood()) << std::hex << status.Value();
  return bytes;
}

// Decodes with a static Decode(buffer, codec, target) from the bytes; unread gives
// the bytes left over.
template <typename X>
travo::Status_t DecodeFrom(const Bytes_t& bytes, X& target, uint32_t* unread = nullptr)
{
  travo_test::VectorBuffer_t buffer;
  buffer.SetBytes(bytes);
  travo::UABinaryCodec_t codec;
  travo::Status_t status = X::Decode(buffer, codec, target);
  if (unread != nullptr) *unread = buffer.UnreadCount();
  return status;
}

template <typename X>
travo::IntrusivePtr_t<X> New()
{
  return travo::IntrusivePtr_t<X>(new (std::nothrow) travo::SafeRefCount_t<X>(), true);
}

inline travo::IntrusivePtr_t<travo::NodeId_t> Numeric(uint16_t namespaceIndex, uint32_t identifier)
{
  travo::IntrusivePtr_t<travo::NodeIdNumeric_t> id = New<travo::NodeIdNumeric_t>();
  id->Initialise(namespaceIndex, identifier);
  return travo::IntrusivePtr_t<travo::NodeId_t>(id);
}

inline travo::IntrusivePtr_t<travo::NodeId_t> Text(uint16_t namespaceIndex, const char* identifier)
{
  travo::IntrusivePtr_t<travo::NodeIdString_t> id = New<travo::NodeIdString_t>();
  id->NamespaceIndex() = namespaceIndex;
  EXPECT_TRUE(id->Identifier().CopyFrom(identifier).IsGood());
  return travo::IntrusivePtr_t<travo::NodeId_t>(id);
}

inline std::string AsText(const travo::String_t& text)
{
  if (text.Length() <= 0) return std::string();
  return std::string(reinterpret_cast<const char*>(text.Payload().Data()), size_t(text.Length()));
}

inline void SetText(travo::String_t& target, const char* text) { ASSERT_TRUE(target.CopyFrom(text).IsGood()); }

// The wire pieces tests assemble expected bodies from.
inline Bytes_t UInt32Bytes(uint32_t value)
{
  return Bytes_t{uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
}
inline Bytes_t StringBytes(const std::string& text)
{
  // Sized first: GCC 12 takes a range insert after the four bytes for a write past them.
  Bytes_t bytes(4 + text.size());
  const Bytes_t length = UInt32Bytes(uint32_t(text.size()));
  std::copy(length.begin(), length.end(), bytes.begin());
  std::copy(text.begin(), text.end(), bytes.begin() + 4);
  return bytes;
}
const Bytes_t kNullString = {0xFF, 0xFF, 0xFF, 0xFF};
const Bytes_t kEmptyArray = {0, 0, 0, 0};
const Bytes_t kNullNodeId = {0, 0};
const Bytes_t kEmptyExtensionObject = {0, 0, 0};

}  // namespace structures_test

#endif
