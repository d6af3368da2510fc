#ifndef TRAVO_TYPES_FIELD_TABLE_H
#define TRAVO_TYPES_FIELD_TABLE_H

#include <tuple>

#include "runtime/status.h"

namespace travo {

class IBuffer_t;
class ICodec_t;

// The operations that every structure, header and message runs over its fields in
// wire order. A class X lists its fields once, as a tuple of field descriptors
// returned by `static constexpr auto Fields()` (see types/field_descriptors.h); the
// functions here walk that tuple, so comparison, copy, encoding and decoding can never
// disagree about the order or miss a field.
namespace field_table {

// Every field equal; the first unequal one ends the walk.
template <typename X>
bool Equal(const X& self, const X& other)
{
  return std::apply([&](const auto&... field) { return (field.Equal(self, other) && ...); }, X::Fields());
}

// Every field greater: a test that all members moved up, not an order.
template <typename X>
bool Greater(const X& self, const X& other)
{
  return std::apply([&](const auto&... field) { return (field.Greater(self, other) && ...); }, X::Fields());
}

// Member by member; the first bad status ends the copy and earlier members stay copied.
template <typename X>
Status_t Copy(X& self, const X& source)
{
  Status_t status;
  auto each = [&](const auto&... field) { (void)(((status = field.Copy(self, source)), status.IsGood()) && ...); };
  std::apply(each, X::Fields());
  return status.IsBad() ? status : Status_t();
}

// The body only: no length, type id or mask; the bytes of earlier fields stay in the
// buffer when a later one fails.
template <typename X>
Status_t Encode(const X& self, ICodec_t& codec, IBuffer_t& buffer)
{
  Status_t status;
  auto each = [&](const auto&... field) {
    (void)(((status = field.Encode(self, codec, buffer)), status.IsGood()) && ...);
  };
  std::apply(each, X::Fields());
  return status.IsBad() ? status : Status_t();
}

// In wire order; the first bad status ends the decode and later members keep what
// they held.
template <typename X>
Status_t Decode(X& self, IBuffer_t& buffer, ICodec_t& codec)
{
  Status_t status;
  auto each = [&](const auto&... field) {
    (void)(((status = field.Decode(self, buffer, codec)), status.IsGood()) && ...);
  };
  std::apply(each, X::Fields());
  return status.IsBad() ? status : Status_t();
}

}  // namespace field_table
}  // namespace travo

// The operation names a class's own reports carry (field descriptors raise them), e.g. "travo::Range_t::CopyFrom".
#define TRAVO_STRUCTURE_NAMES(Class)                                              \
  static constexpr const char* kCopyFromName = "travo::" #Class "::CopyFrom"; \
  static constexpr const char* kEncodeName = "travo::" #Class "::Encode";     \
  static constexpr const char* kDecodeName = "travo::" #Class "::Decode";

#endif
