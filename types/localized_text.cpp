#include "types/localized_text.h"

namespace travo {

Status_t LocalizedText_t::CopyFrom(const LocalizedText_t& source)
{
  if (&source == this) return Status_t();
  Status_t status = locale_.CopyFrom(source.locale_);
  if (status.IsBad()) return status;
  return text_.CopyFrom(source.text_);
}

}  // namespace travo
