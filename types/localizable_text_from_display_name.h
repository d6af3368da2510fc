#ifndef TRAVO_TYPES_LOCALIZABLE_TEXT_FROM_DISPLAY_NAME_H
#define TRAVO_TYPES_LOCALIZABLE_TEXT_FROM_DISPLAY_NAME_H

#include "runtime/allocatable.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/status.h"
#include "types/i_localizable_text.h"

namespace travo {

class INode_t;

// A text that is always the current DisplayName of a node. It holds the node: a node
// must not hold, directly or through its attributes, a text made from itself, or
// neither would ever be released.
class LocalizableTextFromDisplayName_t : public ILocalizableText_t, public Allocatable_t {
public:
  LocalizableTextFromDisplayName_t() {}
  ~LocalizableTextFromDisplayName_t() override {}

  Status_t Initialise(IntrusivePtr_t<INode_t> node);

  IntrusivePtr_t<const LocalizedText_t> GetText(Status_t& status) const override;
  IntrusivePtr_t<const LocalizedText_t> GetText(const ArrayUA_t<String_t>& localeIds,
                                                Status_t& status) const override;
  // A stored snapshot of the display name as it is now; later changes of the node's
  // name do not reach it.
  Status_t CopyTo(IntrusivePtr_t<ILocalizableText_t>& destination) const override;

private:
  IntrusivePtr_t<INode_t> node_;
};

}  // namespace travo

#endif
