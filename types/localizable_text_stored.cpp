#include "types/localizable_text_stored.h"

#include <new>

#include "runtime/safe_ref_count.h"
#include "runtime/trace.h"
#include "types/array_ua.h"
#include "types/localized_text.h"
#include "types/string.h"

namespace travo {

Status_t LocalizableTextStored_t::AddText(IntrusivePtr_t<const LocalizedText_t> text)
{
  if (!text.is_set()) return BadInvalidArgument;
  IntrusivePtr_t<const LocalizedText_t> first = texts_.GetFirst();
  if (!first.is_set()) return texts_.AddToTail(text);

  // The new text goes in before the old one comes out, so a failed insertion loses
  // nothing.
  if (first->Locale() == text->Locale()) {
    Status_t status = texts_.AddToHead(text);
    if (status.IsBad()) return status;
    texts_.Remove(first.get());
    return status;
  }
  IntrusivePtr_t<const LocalizedText_t> replaced;
  for (IntrusivePtr_t<const LocalizedText_t> held = texts_.GetFirst(); held.is_set(); held = texts_.GetNext()) {
    if (held->Locale() == text->Locale()) {
      replaced = held;
      break;
    }
  }
  Status_t status = texts_.AddToTail(text);
  if (status.IsBad()) return status;
  if (replaced.is_set()) texts_.Remove(replaced.get());
  return status;
}

IntrusivePtr_t<const LocalizedText_t> LocalizableTextStored_t::GetText(Status_t& status) const
{
  ArrayUA_t<String_t> noPreference;
  return GetText(noPreference, status);
}

IntrusivePtr_t<const LocalizedText_t> LocalizableTextStored_t::GetText(const ArrayUA_t<String_t>& localeIds,
                                                                       Status_t& status) const
{
  IntrusivePtr_t<const LocalizedText_t> text;
  if (texts_.Count() > 1 && localeIds.Count() > 0) {
    status = GetPreferredText(localeIds, text);
    return text;
  }
  text = texts_.GetFirst();
  status = text.is_set() ? Status_t() : Status_t(BadNoData);
  return text;
}

Status_t LocalizableTextStored_t::GetPreferredText(const ArrayUA_t<String_t>& localeIds,
                                                   IntrusivePtr_t<const LocalizedText_t>& text) const
{
  uint32_t count = localeIds.Count();
  for (uint32_t i = 0; i < count; ++i) {
    const IntrusivePtr_t<String_t>& localeId = localeIds[i];
    if (!localeId.is_set()) {
      text.reset();
      return TRAVO_REPORT("travo::LocalizableTextStored_t::GetPreferredText", BadUnexpectedError);
    }
    for (IntrusivePtr_t<const LocalizedText_t> held = texts_.GetFirst(); held.is_set();
         held = texts_.GetNext()) {
      if (*localeId == held->Locale()) {
        text = held;
        return Status_t();
      }
    }
  }
  text = texts_.GetFirst();
  return Status_t();
}

Status_t LocalizableTextStored_t::CopyTo(IntrusivePtr_t<ILocalizableText_t>& destination) const
{
  IntrusivePtr_t<LocalizableTextStored_t> copy(new (std::nothrow) SafeRefCount_t<LocalizableTextStored_t>(), true);
  if (!copy.is_set()) return TRAVO_REPORT("travo::LocalizableTextStored_t::CopyTo", BadOutOfMemory);
  for (IntrusivePtr_t<const LocalizedText_t> held = texts_.GetFirst(); held.is_set(); held = texts_.GetNext()) {
    Status_t status = copy->texts_.AddToTail(held);
    if (status.IsBad()) return status;
  }
  destination = copy;
  return Status_t();
}

}  // namespace travo
