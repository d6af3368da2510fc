#ifndef TRAVO_TESTS_TYPES_IDENTIFIERS_IDENTIFIER_FIXTURES_H
#define TRAVO_TESTS_TYPES_IDENTIFIERS_IDENTIFIER_FIXTURES_H

#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/intrusive_ptr.h"
#include "runtime/safe_ref_count.h"
#include "types/byte_string.h"
#include "types/guid.h"
#include "types/node_id_guid.h"
#include "types/node_id_numeric.h"
#include "types/node_id_opaque.h"
#include "types/node_id_string.h"
#include "types/numbers.h"
#include "types/string.h"

// Heap values for the identifier tests, built the way the rest of the system builds
// them (SafeRefCount_t held at once).
namespace identifier_fixtures {

template <typename T>
travo::IntrusivePtr_t<T> Make()
{
  travo::IntrusivePtr_t<T> value(new (std::nothrow) travo::SafeRefCount_t<T>(), true);
  EXPECT_TRUE(value.is_set());
  return value;
}

inline void SetText(travo::String_t& target, const std::string& text)
{
  ASSERT_TRUE(target.Payload().CopyFrom(reinterpret_cast<const uint8_t*>(text.data()), int32_t(text.size())).IsGood());
}

inline std::string TextOf(const travo::String_t& text)
{
  if (text.Length() <= 0) return std::string();
  return std::string(reinterpret_cast<const char*>(text.Payload().Data()), size_t(text.Length()));
}

inline travo::IntrusivePtr_t<travo::String_t> MakeString(const std::string& text)
{
  travo::IntrusivePtr_t<travo::String_t> value = Make<travo::String_t>();
  SetText(*value, text);
  return value;
}

inline travo::IntrusivePtr_t<travo::NodeIdNumeric_t> Numeric(uint16_t ns, uint32_t id)
{
  travo::IntrusivePtr_t<travo::NodeIdNumeric_t> value = Make<travo::NodeIdNumeric_t>();
  value->Initialise(ns, id);
  return value;
}

inline travo::IntrusivePtr_t<travo::NodeIdString_t> Text(uint16_t ns, const std::string& id)
{
  travo::IntrusivePtr_t<travo::NodeIdString_t> value = Make<travo::NodeIdString_t>();
  value->NamespaceIndex() = ns;
  SetText(value->Identifier(), id);
  return value;
}

inline travo::IntrusivePtr_t<travo::NodeIdGuid_t> Guid(uint16_t ns, const std::vector<uint8_t>& bytes)
{
  travo::IntrusivePtr_t<travo::NodeIdGuid_t> value = Make<travo::NodeIdGuid_t>();
  value->NamespaceIndex() = ns;
  uint8_t raw[16] = {};
  for (size_t i = 0; i < bytes.size() && i < 16; ++i) raw[i] = bytes[i];
  EXPECT_TRUE(value->Identifier().CopyFrom(raw).IsGood());
  return value;
}

inline travo::IntrusivePtr_t<travo::NodeIdOpaque_t> Opaque(uint16_t ns, const std::vector<uint8_t>& bytes)
{
  travo::IntrusivePtr_t<travo::NodeIdOpaque_t> value = Make<travo::NodeIdOpaque_t>();
  value->NamespaceIndex() = ns;
  EXPECT_TRUE(value->Identifier().CopyFrom(bytes.data(), int32_t(bytes.size())).IsGood());
  return value;
}

}  // namespace identifier_fixtures

#endif
