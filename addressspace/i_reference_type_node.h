#ifndef TRAVO_ADDRESSSPACE_I_REFERENCE_TYPE_NODE_H
#define TRAVO_ADDRESSSPACE_I_REFERENCE_TYPE_NODE_H

#include <cstdint>

#include "addressspace/i_node.h"

namespace travo {

// A node of NodeClass ReferenceType.
class IReferenceTypeNode_t : public virtual INode_t {
public:
  static constexpr uint32_t kNodeClass = 32;
  static const void* TypeTag()
  {
    static const char tag = 0;
    return &tag;
  }
  ~IReferenceTypeNode_t() override {}

  virtual Status_t IsAbstract(bool isAbstract) = 0;
  virtual bool IsAbstract() const = 0;
  virtual Status_t Symmetric(bool symmetric) = 0;
  virtual bool Symmetric() const = 0;
  virtual Status_t InverseName(const IntrusivePtr_t<const ILocalizableText_t>& inverseName) = 0;
  // BadNoData and an empty text when the type has no inverse name.
  virtual IntrusivePtr_t<const LocalizedText_t> InverseName(const ArrayUA_t<String_t>& localeIds,
                                                            Status_t& status) const = 0;
};

}  // namespace travo

#endif
