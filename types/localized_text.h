#ifndef TRAVO_TYPES_LOCALIZED_TEXT_H
#define TRAVO_TYPES_LOCALIZED_TEXT_H

#include <cstdint>

#include "types/string.h"
#include "types/value.h"

namespace travo {

// A text with its locale. Locales compare exactly: en is not en-US.
class LocalizedText_t : public Value_t<LocalizedText_t, BaseDataType_t> {
public:
  typedef Value_t<LocalizedText_t, BaseDataType_t> ValueBase_t;
  TRAVO_VALUE_OPERATIONS(ValueBase_t)

  static constexpr uint32_t kTypeId = 21;
  static constexpr const char* kCopyFromName = "travo::LocalizedText_t::CopyFrom";

  LocalizedText_t() {}
  ~LocalizedText_t() override {}

  String_t& Locale() { return locale_; }
  const String_t& Locale() const { return locale_; }
  String_t& Text() { return text_; }
  const String_t& Text() const { return text_; }

  bool operator==(const LocalizedText_t& other) const { return locale_ == other.locale_ && text_ == other.text_; }
  bool operator>(const LocalizedText_t& other) const { return locale_ > other.locale_ && text_ > other.text_; }
  Status_t CopyFrom(const LocalizedText_t& source);

private:
  String_t locale_;
  String_t text_;
};

}  // namespace travo

#endif
