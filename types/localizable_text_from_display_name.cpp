#include "types/localizable_text_from_display_name.h"

#include <new>

#include "addressspace/i_node.h"
#include "runtime/safe_ref_count.h"
#include "runtime/trace.h"
#include "types/array_ua.h"
#include "types/localizable_text_stored.h"
#include "types/localized_text.h"
#include "types/string.h"

namespace travo {

Status_t LocalizableTextFromDisplayName_t::Initialise(IntrusivePtr_t<INode_t> node)
{
  if (!node.is_set()) return BadInvalidArgument;
  node_ = node;
  return Status_t();
}

IntrusivePtr_t<const LocalizedText_t> LocalizableTextFromDisplayName_t::GetText(Status_t& status) const
{
  ArrayUA_t<String_t> noPreference;
  return GetText(noPreference, status);
}

IntrusivePtr_t<const LocalizedText_t> LocalizableTextFromDisplayName_t::GetText(const ArrayUA_t<String_t>& localeIds,
                                                                                Status_t& status) const
{
  if (!node_.is_set()) {
    status = BadUnexpectedError;
    return IntrusivePtr_t<const LocalizedText_t>();
  }
  return node_->DisplayName(localeIds, status);
}

Status_t LocalizableTextFromDisplayName_t::CopyTo(IntrusivePtr_t<ILocalizableText_t>& destination) const
{
  const char* name = "travo::LocalizableTextFromDisplayName_t::CopyTo";
  IntrusivePtr_t<LocalizableTextStored_t> copy(new (std::nothrow) SafeRefCount_t<LocalizableTextStored_t>(), true);
  if (!copy.is_set()) return TRAVO_REPORT(name, BadOutOfMemory);
  Status_t status;
  IntrusivePtr_t<const LocalizedText_t> text = GetText(status);
  if (!text.is_set()) return TRAVO_REPORT(name, BadInvalidArgument);
  status = copy->AddText(text);
  if (status.IsBad()) return status;
  destination = copy;
  return Status_t();
}

}  // namespace travo
