/*
 * Holds a ReferenceType node's two flags and its inverse name. The flags pass straight through the
 * attribute helpers, while the name is stored as a localizable text and resolved to one
 * LocalizedText_t per request from the caller's locale ids.
 */
#include "addressspace/reference_type_node.h"

#include "addressspace/attribute_ids.h"
#include "types/i_localizable_text.h"
#include "types/localized_text.h"

namespace travo {

Status_t ReferenceTypeNode_t::IsAbstract(bool isAbstract)
{
  return WriteAttribute(isAbstract_, isAbstract, kAttributeIsAbstract);
}

bool ReferenceTypeNode_t::IsAbstract() const { return ReadAttribute(isAbstract_, kAttributeIsAbstract); }

Status_t ReferenceTypeNode_t::Symmetric(bool symmetric)
{
  return WriteAttribute(symmetric_, symmetric, kAttributeSymmetric);
}

bool ReferenceTypeNode_t::Symmetric() const { return ReadAttribute(symmetric_, kAttributeSymmetric); }

Status_t ReferenceTypeNode_t::InverseName(const IntrusivePtr_t<const ILocalizableText_t>& inverseName)
{
  return WriteRequiredAttribute(inverseName_, inverseName, kAttributeInverseName,
                                "travo::ReferenceTypeNode_t::InverseName");
}

IntrusivePtr_t<const LocalizedText_t> ReferenceTypeNode_t::InverseName(const ArrayUA_t<String_t>& localeIds,
                                                                       Status_t& status) const
{
  // This counted pointer keeps the text alive if the setter replaces the name before the lock
  // below is taken.
  IntrusivePtr_t<const ILocalizableText_t> inverseName = ReadAttribute(inverseName_, kAttributeInverseName);
  if (!inverseName.is_set()) {
    // Without a name the caller gets BadNoData and an empty pointer; otherwise the status is left
    // to GetText.
    status = BadNoData;
    return IntrusivePtr_t<const LocalizedText_t>();
  }
  // The text object is read under the node's lock, as every other field of the node.
  ScopedLock_t lock(NodeLock());
  return inverseName->GetText(localeIds, status);
}

}  // namespace travo
