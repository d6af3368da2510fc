/*
 * Turns the texts of NodeIds, expanded NodeIds, qualified names and alias references into objects.
 * A NodeId text is consumed from the left: an optional namespace prefix is read and mapped, then
 * ParseIdentifier picks a reader by the kind letter, and that reader builds the concrete node. The
 * expanded form strips its own server and URI prefixes before handing the rest to the same NodeId
 * parse. The alias route shares the NodeId object held by the alias instead of creating one. The
 * helpers that scan with strchr expect a non-null text, which the Parse overloads check before
 * calling them.
 */
#include <cstring>
#include <limits>
#include <new>

#include "nodeset/base64_text.h"
#include "nodeset/decimal_text.h"
#include "nodeset/xml_alias.h"
#include "nodeset/xml_value_text.h"
#include "runtime/safe_ref_count.h"
#include "runtime/trace.h"
#include "runtime/utilities.h"
#include "types/calendar_time.h"
#include "types/expanded_node_id.h"
#include "types/guid.h"
#include "types/node_id_guid.h"
#include "types/node_id_numeric.h"
#include "types/node_id_opaque.h"
#include "types/node_id_string.h"
#include "types/qualified_name.h"
#include "types/string.h"

namespace travo {

namespace {

const char* const kParseName = "travo::XmlValueText_t::Parse";

bool StartsWith(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

// The length of a text that must not reach the maximum; -1 when it does.
int32_t BoundedTextLength(const char* text)
{
  int32_t maximum = XmlValueText_t::GetMaxTextLength();
  int32_t length = Utilities_t::BoundedStringLength(text, uint32_t(maximum));
  // With the default maximum of 4097, a text of 4096 characters gives 4096 and anything longer
  // gives -1, so callers test for a negative result.
  return length >= maximum ? -1 : length;
}

template <typename X>
IntrusivePtr_t<X> NewNodeId(uint16_t namespaceIndex)
{
  IntrusivePtr_t<X> nodeId(new (std::nothrow) SafeRefCount_t<X>());
  if (nodeId.is_set()) nodeId->NamespaceIndex() = namespaceIndex;
  return nodeId;
}

// The text after the '=' that follows the kind letter.
const char* IdentifierText(const char* text)
{
  // Only the first '=' counts, so later ones stay part of the identifier: "s=a=b" yields "a=b".
  const char* equals = std::strchr(text, '=');
  return equals == nullptr ? nullptr : equals + 1;
}

}  // namespace

// With a map of size 3 whose entry 2 is 5, index 2 becomes 5, while 0 and 3 come back unchanged.
// The size test must precede the lookup, as the index comes straight from the text.
uint16_t XmlValueText_t::MapNamespaceIndex(uint16_t index, const NamespaceMap_t& namespaceMap)
{
  if (index == 0 || namespaceMap.IsEmpty() || int32_t(index) >= namespaceMap.Size()) return index;
  return uint16_t(namespaceMap[index]);
}

namespace {

// Decimal digits without a sign, up to the largest value of the index type.
template <typename T>
Status_t ParseUnsignedIndex(const char* text, int32_t length, T& value)
{
  // The length is tested before text[0] because a run of zero digits has no character of its own
  // to look at.
  if (text == nullptr || (length > 0 && text[0] == '-')) {
    return TRAVO_REPORT("travo::XmlValueText_t::ParseIndex", BadInvalidArgument);
  }
  uint64_t number = 0;
  // The limit follows the target type, so 65535 passes for uint16_t and 65536 does not, and the
  // cast below cannot lose anything.
  Status_t status =
      DecimalDigitsToNumber(text, length, std::numeric_limits<T>::max(), number, "travo::XmlValueText_t::ParseIndex");
  if (status.IsBad()) return status;
  value = T(number);
  return status;
}

}  // namespace

Status_t XmlValueText_t::ParseIndex(const char* text, int32_t length, uint32_t& value)
{
  return ParseUnsignedIndex(text, length, value);
}

Status_t XmlValueText_t::ParseIndex(const char* text, int32_t length, uint16_t& value)
{
  return ParseUnsignedIndex(text, length, value);
}

namespace {

// In "ns=2;i=85" the '=' is at offset 2 and the ';' at 4, so 4 - 2 - 1 = 1 digit is parsed, index
// becomes 2 and rest points at "i=85". The letters before the '=' are not checked here; the Parse
// overloads match them with StartsWith first.
template <typename T>
Status_t ParsePrefixed(const char* text, T& index, const char*& rest)
{
  if (text == nullptr) return TRAVO_REPORT("travo::XmlValueText_t::ParsePrefixedIndex", BadInvalidArgument);
  if (BoundedTextLength(text) < 0) return TRAVO_REPORT("travo::XmlValueText_t::ParsePrefixedIndex", BadDecodingError);
  const char* equals = std::strchr(text, '=');
  if (equals == nullptr) return TRAVO_REPORT("travo::XmlValueText_t::ParsePrefixedIndex", BadDecodingError);
  const char* semicolon = std::strchr(equals + 1, ';');
  if (semicolon == nullptr) return TRAVO_REPORT("travo::XmlValueText_t::ParsePrefixedIndex", BadDecodingError);
  T parsed = 0;
  Status_t status = XmlValueText_t::ParseIndex(equals + 1, int32_t(semicolon - equals - 1), parsed);
  if (status.IsBad()) return status;
  index = parsed;
  rest = semicolon + 1;
  return status;
}

}  // namespace

Status_t XmlValueText_t::ParsePrefixedIndex(const char* text, uint16_t& index, const char*& rest)
{
  return ParsePrefixed(text, index, rest);
}

Status_t XmlValueText_t::ParsePrefixedIndex(const char* text, uint32_t& index, const char*& rest)
{
  return ParsePrefixed(text, index, rest);
}

Status_t XmlValueText_t::ParseNumericIdentifier(const char* text, uint16_t namespaceIndex,
                                                IntrusivePtr_t<NodeId_t>& value)
{
  const char* identifier = IdentifierText(text);
  if (identifier == nullptr) return TRAVO_REPORT("travo::XmlValueText_t::ParseNumericIdentifier", BadDecodingError);
  int32_t length = BoundedTextLength(identifier);
  if (length < 0) return TRAVO_REPORT("travo::XmlValueText_t::ParseNumericIdentifier", BadInternalError);
  uint32_t number = 0;
  Status_t status = ParseIndex(identifier, length, number);
  if (status.IsBad()) return status;
  IntrusivePtr_t<NodeIdNumeric_t> nodeId = NewNodeId<NodeIdNumeric_t>(namespaceIndex);
  if (!nodeId.is_set()) return TRAVO_REPORT("travo::XmlValueText_t::ParseNumericIdentifier", BadOutOfMemory);
  nodeId->Identifier() = number;
  value = nodeId;
  return Status_t();
}

Status_t XmlValueText_t::ParseStringIdentifier(const char* text, uint16_t namespaceIndex,
                                               IntrusivePtr_t<NodeId_t>& value)
{
  const char* identifier = IdentifierText(text);
  if (identifier == nullptr) return BadDecodingError;
  IntrusivePtr_t<NodeIdString_t> nodeId = NewNodeId<NodeIdString_t>(namespaceIndex);
  if (!nodeId.is_set()) return TRAVO_REPORT("travo::XmlValueText_t::ParseStringIdentifier", BadOutOfMemory);
  Status_t status = CopyText(SkipSpaces(identifier), nodeId->Identifier());
  if (status.IsBad()) return status;
  value = nodeId;
  return Status_t();
}

Status_t XmlValueText_t::ParseGuidIdentifier(const char* text, uint16_t namespaceIndex, IntrusivePtr_t<NodeId_t>& value)
{
  const char* identifier = IdentifierText(text);
  if (identifier == nullptr) return TRAVO_REPORT("travo::XmlValueText_t::ParseGuidIdentifier", BadDecodingError);
  IntrusivePtr_t<NodeIdGuid_t> nodeId = NewNodeId<NodeIdGuid_t>(namespaceIndex);
  if (!nodeId.is_set()) return TRAVO_REPORT("travo::XmlValueText_t::ParseGuidIdentifier", BadOutOfMemory);
  Status_t status = Parse(SkipSpaces(identifier), nodeId->Identifier());
  // Whatever code the Guid parse fails with is replaced by BadDecodingError, so callers cannot
  // tell its causes apart.
  if (status.IsBad()) return TRAVO_REPORT("travo::XmlValueText_t::ParseGuidIdentifier", BadDecodingError);
  value = nodeId;
  return Status_t();
}

Status_t XmlValueText_t::ParseOpaqueIdentifier(const char* text, uint16_t namespaceIndex,
                                               IntrusivePtr_t<NodeId_t>& value)
{
  const char* identifier = IdentifierText(text);
  if (identifier == nullptr) return TRAVO_REPORT("travo::XmlValueText_t::ParseOpaqueIdentifier", BadDecodingError);
  identifier = SkipSpaces(identifier);
  // Measured after the leading spaces are gone; a length taken before that would run past the end
  // of the shortened text.
  int32_t length = BoundedTextLength(identifier);
  if (length < 0) return TRAVO_REPORT("travo::XmlValueText_t::ParseOpaqueIdentifier", BadInternalError);
  IntrusivePtr_t<NodeIdOpaque_t> nodeId = NewNodeId<NodeIdOpaque_t>(namespaceIndex);
  if (!nodeId.is_set()) return TRAVO_REPORT("travo::XmlValueText_t::ParseOpaqueIdentifier", BadOutOfMemory);
  Status_t status = DecodeBase64(identifier, length, nodeId->Identifier());
  if (status.IsBad()) return status;
  value = nodeId;
  return Status_t();
}

// Only the first character selects the reader, which then looks for the '=' itself. An empty text
// has '\0' there and falls to the default case. The text must not be null.
Status_t XmlValueText_t::ParseIdentifier(const char* text, uint16_t namespaceIndex, IntrusivePtr_t<NodeId_t>& value)
{
  text = SkipSpaces(text);
  switch (*text) {
    case 'i':
      return ParseNumericIdentifier(text, namespaceIndex, value);
    case 's':
      return ParseStringIdentifier(text, namespaceIndex, value);
    case 'g':
      return ParseGuidIdentifier(text, namespaceIndex, value);
    case 'b':
      return ParseOpaqueIdentifier(text, namespaceIndex, value);
    default:
      return BadDecodingError;
  }
}

// With a map whose entry 2 is 5, "ns=2;i=85" becomes the numeric identifier 85 in namespace 5;
// without the prefix the namespace is 0 and the map is not consulted.
Status_t XmlValueText_t::Parse(const char* text, const NamespaceMap_t& namespaceMap, IntrusivePtr_t<NodeId_t>& value)
{
  if (text == nullptr) return TRAVO_REPORT(kParseName, BadInvalidArgument);
  text = SkipSpaces(text);
  uint16_t namespaceIndex = 0;
  if (StartsWith(text, "ns")) {
    // The same variable is passed by value as the text and by reference as rest, so on success it
    // moves past the ';' to the identifier.
    Status_t status = ParsePrefixedIndex(text, namespaceIndex, text);
    if (status.IsBad()) return status;
    namespaceIndex = MapNamespaceIndex(namespaceIndex, namespaceMap);
  }
  IntrusivePtr_t<NodeId_t> parsed;
  Status_t status = ParseIdentifier(text, namespaceIndex, parsed);
  if (status.IsBad()) return status;
  if (!parsed.is_set()) return TRAVO_REPORT(kParseName, BadInternalError);
  value = parsed;
  return Status_t();
}

// A NodeId text needs an '=' after its kind letter, so "i=85" is not an alias name while
// "HasComponent" is. The empty text counts as a name and is then looked up like one.
bool XmlValueText_t::IsAliasName(const char* text)
{
  if (text == nullptr) return false;
  int32_t length = Utilities_t::BoundedStringLength(text, uint32_t(GetMaxTextLength()));
  return std::memchr(text, '=', size_t(length)) == nullptr;
}

// Moves the list's own cursor, so it must not be called from within another walk of the same list
// that uses it. The first matching alias wins when names repeat, and value then shares that
// alias's NodeId. An empty list is refused as a bad argument.
Status_t XmlValueText_t::FindAlias(const char* text, IntrusiveList_t<XmlAlias_t>& aliases,
                                   IntrusivePtr_t<const NodeId_t>& value)
{
  if (text == nullptr || aliases.Count() == 0) {
    return TRAVO_REPORT("travo::XmlValueText_t::FindAlias", BadInvalidArgument);
  }
  int32_t length = Utilities_t::BoundedStringLength(text, uint32_t(GetMaxTextLength()));
  // Walked by element: most NodeIds of a document are aliases, and a counted copy of
  // every alias passed on the way would cost more than the comparison.
  aliases.ResetCurrent();
  for (IntrusiveList_t<XmlAlias_t>::Element* element = aliases.AdvanceCurrent(); element != nullptr;
       element = aliases.AdvanceCurrent()) {
    const IntrusivePtr_t<XmlAlias_t>& alias = element->Item();
    if (!alias.is_set()) break;
    if (!alias->Alias().is_set()) return TRAVO_REPORT("travo::XmlValueText_t::FindAlias", BadInternalError);
    const String_t& name = *alias->Alias();
    if (name.Length() != length) continue;
    // Lengths are equal at this point, so memcmp stays within both texts; an empty name matches
    // without its payload being touched.
    if (length > 0 && std::memcmp(name.Payload().Data(), text, size_t(length)) != 0) continue;
    if (!alias->NodeId().is_set()) return TRAVO_REPORT("travo::XmlValueText_t::FindAlias", BadInternalError);
    value = alias->NodeId();
    return Status_t();
  }
  return TRAVO_REPORT("travo::XmlValueText_t::FindAlias", BadDecodingError);
}

Status_t XmlValueText_t::ParseNodeIdOrAlias(const char* text, IntrusiveList_t<XmlAlias_t>& aliases,
                                            const NamespaceMap_t& namespaceMap, IntrusivePtr_t<const NodeId_t>& value)
{
  if (text == nullptr) return TRAVO_REPORT("travo::XmlValueText_t::ParseNodeIdOrAlias", BadInvalidArgument);
  IntrusivePtr_t<const NodeId_t> parsed;
  Status_t status;
  if (IsAliasName(text)) {
    status = FindAlias(text, aliases, parsed);
  } else {
    IntrusivePtr_t<NodeId_t> nodeId;
    status = Parse(text, namespaceMap, nodeId);
    parsed = nodeId;
  }
  if (status.IsBad()) return status;
  if (!parsed.is_set()) return TRAVO_REPORT("travo::XmlValueText_t::ParseNodeIdOrAlias", BadDecodingError);
  value = parsed;
  return Status_t();
}

// For "nsu=a%3bb;i=1" the first raw ';' ends a URI of 5 characters, which unescapes to the 3
// characters "a;b", and rest points at "i=1". A ';' that belongs to the URI therefore has to be
// written as %3b, or it would cut the URI short.
Status_t XmlValueText_t::ParseNamespaceUri(const char* text, String_t& uri, const char*& rest)
{
  const char* equals = std::strchr(text, '=');
  if (equals == nullptr) return TRAVO_REPORT("travo::XmlValueText_t::ParseNamespaceUri", BadDecodingError);
  const char* start = SkipSpaces(equals + 1);
  const char* semicolon = std::strchr(start, ';');
  if (semicolon == nullptr) return TRAVO_REPORT("travo::XmlValueText_t::ParseNamespaceUri", BadDecodingError);
  int32_t length = int32_t(semicolon - start);
  if (length > 0) {
    // The unescaped text is never longer than the escaped one.
    Array_t<char> unescaped;
    if (unescaped.Initialise(length + 1).IsBad()) {
      return TRAVO_REPORT("travo::XmlValueText_t::ParseNamespaceUri", BadDecodingError);
    }
    int32_t written = 0;
    for (int32_t i = 0; i < length; ++i) {
      char c = start[i];
      if (c == '%') {
        // The bound i + 2 < length keeps an escape inside the URI: a '%' with fewer than two
        // characters after it is refused instead of taking in the ';' that ends the URI.
        if (i + 2 < length && start[i + 1] == '2' && start[i + 2] == '5') {
          c = '%';
        } else if (i + 2 < length && start[i + 1] == '3' && (start[i + 2] == 'b' || start[i + 2] == 'B')) {
          c = ';';
        } else {
          return TRAVO_REPORT("travo::XmlValueText_t::ParseNamespaceUri", BadDecodingError);
        }
        i += 2;
      }
      unescaped[uint32_t(written++)] = c;
    }
    // CopyText gets no length and needs a terminated text, which is what the extra element in
    // length + 1 is for.
    unescaped[uint32_t(written)] = '\0';
    Status_t status = CopyText(unescaped.Value(), uri);
    if (status.IsBad()) return status;
  }
  rest = SkipSpaces(semicolon + 1);
  return Status_t();
}

Status_t XmlValueText_t::Parse(const char* text, const NamespaceMap_t& namespaceMap, ExpandedNodeId_t& value)
{
  if (text == nullptr) return TRAVO_REPORT(kParseName, BadInvalidArgument);
  if (BoundedTextLength(text) < 0) return TRAVO_REPORT(kParseName, BadDecodingError);
  text = SkipSpaces(text);
  if (StartsWith(text, "svr")) {
    uint32_t serverIndex = 0;
    Status_t status = ParsePrefixedIndex(text, serverIndex, text);
    if (status.IsBad()) return status;
    text = SkipSpaces(text);
    value.ServerIndex() = serverIndex;
  }
  // Has to be tested before the NodeId parse, which takes a text starting with "ns" for an index
  // prefix and would try to read the URI as digits.
  if (StartsWith(text, "nsu")) {
    Status_t status = ParseNamespaceUri(text, value.NamespaceUri(), text);
    if (status.IsBad()) return status;
  }
  IntrusivePtr_t<NodeId_t> nodeId;
  Status_t status = Parse(text, namespaceMap, nodeId);
  if (status.IsBad() || !nodeId.is_set()) return TRAVO_REPORT(kParseName, BadDecodingError);
  IntrusivePtr_t<NodeId_t> copy;
  status = nodeId->Duplicate(copy);
  if (status.IsBad() || !copy.is_set()) return TRAVO_REPORT(kParseName, BadDecodingError);
  value.NodeId() = copy;
  return Status_t();
}

// In "2:Pump" the colon at offset 1 makes "2" the index and "Pump" the name. Only the first colon
// splits, so "0:a:b" gives the name "a:b" in namespace 0.
Status_t XmlValueText_t::Parse(const char* text, const NamespaceMap_t& namespaceMap,
                               IntrusivePtr_t<QualifiedName_t>& value)
{
  if (text == nullptr) return TRAVO_REPORT(kParseName, BadInvalidArgument);
  IntrusivePtr_t<QualifiedName_t> name(new (std::nothrow) SafeRefCount_t<QualifiedName_t>());
  if (!name.is_set()) return TRAVO_REPORT(kParseName, BadOutOfMemory);
  text = SkipSpaces(text);
  int32_t length = Utilities_t::BoundedStringLength(text, uint32_t(GetMaxTextLength()));
  const char* colon = static_cast<const char*>(std::memchr(text, ':', size_t(length)));
  uint16_t namespaceIndex = 0;
  if (colon != nullptr) {
    // A name that contains a colon needs an explicit index, since "a:b" fails here on the letter
    // before the colon; ":Pump" has zero digits and gets index 0.
    Status_t status = ParseIndex(text, int32_t(colon - text), namespaceIndex);
    if (status.IsBad()) return status;
    namespaceIndex = MapNamespaceIndex(namespaceIndex, namespaceMap);
    text = colon + 1;
  }
  Status_t status = CopyText(text, name->Name());
  if (status.IsBad()) return status;
  name->NamespaceIndex() = namespaceIndex;
  value = name;
  return Status_t();
}

}  // namespace travo
