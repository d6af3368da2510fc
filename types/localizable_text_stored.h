#ifndef TRAVO_TYPES_LOCALIZABLE_TEXT_STORED_H
#define TRAVO_TYPES_LOCALIZABLE_TEXT_STORED_H

#include "runtime/allocatable.h"
#include "runtime/intrusive_list.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/status.h"
#include "types/i_localizable_text.h"
#include "types/localized_text.h"

namespace travo {

// One text per locale, the first being the default that a client gets when none of
// its locales is held. Texts are shared, never copied, and not changed once added;
// no two have equal locales (a null locale is a locale of its own).
// Reading moves the list's cursor: one object is not read on two threads at once, and
// texts are added while it is being built, before it is shared.
class LocalizableTextStored_t : public ILocalizableText_t, public Allocatable_t {
public:
  LocalizableTextStored_t() {}
  ~LocalizableTextStored_t() override {}

  // A text for a locale already held replaces the old one; the default stays first and
  // any other replaced text moves to the end. A failure leaves the texts as they were.
  Status_t AddText(IntrusivePtr_t<const LocalizedText_t> text);

  IntrusivePtr_t<const LocalizedText_t> GetText(Status_t& status) const override;
  IntrusivePtr_t<const LocalizedText_t> GetText(const ArrayUA_t<String_t>& localeIds,
                                                Status_t& status) const override;
  Status_t CopyTo(IntrusivePtr_t<ILocalizableText_t>& destination) const override;

  // The first preferred locale that is held wins, matched exactly (en is not en-US);
  // without a match the default text.
  Status_t GetPreferredText(const ArrayUA_t<String_t>& localeIds, IntrusivePtr_t<const LocalizedText_t>& text) const;

  uint32_t Count() const { return texts_.Count(); }

private:
  mutable IntrusiveList_t<const LocalizedText_t> texts_;
};

}  // namespace travo

#endif
