#include "types/ipv4_text.h"

namespace travo {

namespace {
constexpr int32_t kGroups = 4;
constexpr int32_t kMaxGroupDigits = 3;
}  // namespace

int32_t ParseIPv4Text(const StringView_t* text, uint8_t* bytes)
{
  if (text == nullptr || text->data == nullptr || bytes == nullptr || text->length <= 0) return -1;
  uint8_t parsed[kGroups] = {};
  int32_t group = 0;
  int32_t digits = 0;
  uint32_t value = 0;
  for (int32_t i = 0; i < text->length; ++i) {
    uint8_t c = text->data[i];
    if (c == '.') {
      // An empty group or a fifth one makes no address.
      if (digits == 0 || group == kGroups - 1) return -1;
      parsed[group++] = uint8_t(value);
      value = 0;
      digits = 0;
      continue;
    }
    if (c < '0' || c > '9' || ++digits > kMaxGroupDigits) return -1;
    value = value * 10 + uint32_t(c - '0');
    if (value > 255) return -1;
  }
  if (digits == 0 || group != kGroups - 1) return -1;
  parsed[group] = uint8_t(value);
  for (int32_t i = 0; i < kGroups; ++i) bytes[i] = parsed[i];
  return 0;
}

}  // namespace travo
