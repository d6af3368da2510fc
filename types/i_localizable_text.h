#ifndef TRAVO_TYPES_I_LOCALIZABLE_TEXT_H
#define TRAVO_TYPES_I_LOCALIZABLE_TEXT_H

#include "runtime/intrusive_ptr.h"
#include "runtime/ref_count.h"
#include "runtime/status.h"

namespace travo {

class LocalizedText_t;
class String_t;
template <typename T>
class ArrayUA_t;

// A text that may exist in several locales (display names, descriptions). The text
// holder is empty whenever the status is bad.
class ILocalizableText_t : public IRefCount_t {
public:
  ~ILocalizableText_t() override {}

  // The text without a locale preference.
  virtual IntrusivePtr_t<const LocalizedText_t> GetText(Status_t& status) const = 0;
  // The text for a client's preferred locales, the most preferred first.
  virtual IntrusivePtr_t<const LocalizedText_t> GetText(const ArrayUA_t<String_t>& localeIds,
                                                        Status_t& status) const = 0;
  // An independent stored copy with the same texts.
  virtual Status_t CopyTo(IntrusivePtr_t<ILocalizableText_t>& destination) const = 0;
};

}  // namespace travo

#endif
