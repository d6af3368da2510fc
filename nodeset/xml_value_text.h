#ifndef TRAVO_NODESET_XML_VALUE_TEXT_H
#define TRAVO_NODESET_XML_VALUE_TEXT_H

#include <cstdint>

#include "nodeset/xml_name_entry.h"
#include "runtime/array.h"
#include "runtime/intrusive_list.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/status.h"

namespace travo {

template <typename T>
class ArrayUA_t;
class DateTime_t;
class ExpandedNodeId_t;
class Guid_t;
class Int32_t;
class LocalizableTextStored_t;
class NodeId_t;
class QualifiedName_t;
class String_t;
class UInt32_t;
class XmlAlias_t;

// Turns the texts of NodeSet attributes and of XML value elements into values. Texts
// come from a file and are hostile: every parse bounds the length it reads, refuses a
// number that does not fit its target, and leaves the output as it was on failure.
// A number that is not plain decimal is BadInvalidArgument, a number out of its
// type's range BadOutOfRange, any other syntax error BadDecodingError. The only blank
// skipped is the space character.
//
// Namespace map: indexed by the namespace index written in the file, its entry is the
// index in the address space. An index is replaced only when it is not 0 and lies
// below the map's size; others are kept as written.
class XmlValueText_t {
public:
  typedef Array_t<uint32_t> NamespaceMap_t;

  XmlValueText_t() = delete;

  // Texts of this length or longer are too long.
  static int32_t GetMaxTextLength();
  static void SetMaxTextLength(int32_t length);

  // YYYY-MM-DDThh:mm:ss, an optional fraction of which milliseconds count, then Z or an
  // offset +hh:mm / -hh:mm, which is taken off to give UTC.
  static Status_t Parse(const char* text, DateTime_t& value);
  // 32 hexadecimal digits, dashes allowed between pairs; the first three groups are
  // written most significant byte first.
  static Status_t Parse(const char* text, Guid_t& value);
  // ns=<index>; then i=, s=, g= or b= (base64) and the identifier.
  static Status_t Parse(const char* text, const NamespaceMap_t& namespaceMap, IntrusivePtr_t<NodeId_t>& value);
  // svr=<index>; and nsu=<uri>; (with %25 and %3b escapes) before a NodeId text.
  static Status_t Parse(const char* text, const NamespaceMap_t& namespaceMap, ExpandedNodeId_t& value);
  // One more (locale, text) pair; the list is made when the holder is empty.
  static Status_t Parse(const char* text, const char* locale, IntrusivePtr_t<LocalizableTextStored_t>& texts);
  static Status_t Parse(const char* text, IntrusivePtr_t<LocalizableTextStored_t>& texts);
  // <index>:<name>, or a name in namespace 0.
  static Status_t Parse(const char* text, const NamespaceMap_t& namespaceMap, IntrusivePtr_t<QualifiedName_t>& value);
  // checkSymbolicName allows only '_', digits and ASCII letters.
  static Status_t Parse(const char* text, bool checkSymbolicName, IntrusivePtr_t<String_t>& value);
  static Status_t Parse(const char* text, String_t& value);
  // Array dimensions: a comma-separated list of UInt32.
  static Status_t Parse(const char* text, IntrusivePtr_t<ArrayUA_t<UInt32_t>>& value);
  static Status_t Parse(const char* text, Int32_t& value);
  // A text in which no number begins is refused.
  static Status_t Parse(const char* text, float& value);
  static Status_t Parse(const char* text, double& value);
  // Decimal digits, with a leading '-' for the signed types; the empty text is 0.
  static Status_t Parse(const char* text, int8_t& value);
  static Status_t Parse(const char* text, uint8_t& value);
  static Status_t Parse(const char* text, int16_t& value);
  static Status_t Parse(const char* text, uint16_t& value);
  static Status_t Parse(const char* text, int32_t& value);
  static Status_t Parse(const char* text, uint32_t& value);
  static Status_t Parse(const char* text, int64_t& value);
  static Status_t Parse(const char* text, uint64_t& value);
  // Exactly "true", "1", "false" or "0".
  static Status_t Parse(const char* text, bool& value);

  // A NodeId attribute of a NodeSet: a text without '=' names an alias, whose NodeId
  // object is shared; any other text is a NodeId text.
  static Status_t ParseNodeIdOrAlias(const char* text, IntrusiveList_t<XmlAlias_t>& aliases,
                                     const NamespaceMap_t& namespaceMap, IntrusivePtr_t<const NodeId_t>& value);

  // The value whose name equals the text, 0 when none does. A null table or text is
  // reported and answers the BadInvalidArgument code, which matches no entry.
  static uint32_t GetIndex(const XmlNameEntry_t* table, uint32_t count, const char* text);
  static const char* GetName(const XmlNameEntry_t* table, uint32_t count, uint32_t value);
  static uint32_t GetAliasElementIndex(const char* text);
  static const char* GetAliasElementName(uint32_t value);

  // The steps of the parses above.
  static Status_t ParseIdentifier(const char* text, uint16_t namespaceIndex, IntrusivePtr_t<NodeId_t>& value);
  static Status_t ParseNumericIdentifier(const char* text, uint16_t namespaceIndex, IntrusivePtr_t<NodeId_t>& value);
  static Status_t ParseStringIdentifier(const char* text, uint16_t namespaceIndex, IntrusivePtr_t<NodeId_t>& value);
  static Status_t ParseGuidIdentifier(const char* text, uint16_t namespaceIndex, IntrusivePtr_t<NodeId_t>& value);
  static Status_t ParseOpaqueIdentifier(const char* text, uint16_t namespaceIndex, IntrusivePtr_t<NodeId_t>& value);
  // The URI after "nsu=" up to its ';', unescaped; rest is set after the ';'.
  static Status_t ParseNamespaceUri(const char* text, String_t& uri, const char*& rest);
  // The digits between the first '=' and the ';' after it; rest is set after the ';'.
  static Status_t ParsePrefixedIndex(const char* text, uint16_t& index, const char*& rest);
  static Status_t ParsePrefixedIndex(const char* text, uint32_t& index, const char*& rest);
  // length decimal digits; 0 digits give 0.
  static Status_t ParseIndex(const char* text, int32_t length, uint16_t& value);
  static Status_t ParseIndex(const char* text, int32_t length, uint32_t& value);
  static Status_t CheckSymbolicName(const char* text);
  static Status_t CopyText(const char* text, String_t& value);
  static bool IsAliasName(const char* text);
  static Status_t FindAlias(const char* text, IntrusiveList_t<XmlAlias_t>& aliases,
                            IntrusivePtr_t<const NodeId_t>& value);
  static Status_t EnsureStoredText(IntrusivePtr_t<LocalizableTextStored_t>& texts);
  static uint16_t MapNamespaceIndex(uint16_t index, const NamespaceMap_t& namespaceMap);

  static const XmlNameEntry_t kAliasElementNames[2];
};

}  // namespace travo

#endif
