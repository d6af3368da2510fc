/*
 * Declares a node that adds three attributes of its own, two flags and a localizable inverse name,
 * each with a setter that returns a status and a getter of the same name.
 */
#ifndef TRAVO_ADDRESSSPACE_REFERENCE_TYPE_NODE_H
#define TRAVO_ADDRESSSPACE_REFERENCE_TYPE_NODE_H

#include "addressspace/i_reference_type_node.h"
#include "addressspace/node_of_class.h"
#include "types/i_localizable_text.h"
#include "types/localized_text.h"

namespace travo {

// The in-memory ReferenceType node.
class ReferenceTypeNode_t : public NodeOfClass_t<ReferenceTypeNode_t, IReferenceTypeNode_t> {
public:
  // The inverse name starts out null; only the flags need explicit starting values.
  ReferenceTypeNode_t() : isAbstract_(false), symmetric_(false) {}
  ~ReferenceTypeNode_t() override {}

  Status_t IsAbstract(bool isAbstract) override;
  bool IsAbstract() const override;
  Status_t Symmetric(bool symmetric) override;
  bool Symmetric() const override;
  Status_t InverseName(const IntrusivePtr_t<const ILocalizableText_t>& inverseName) override;
  // The return value carries the text, so a failure is told through status.
  IntrusivePtr_t<const LocalizedText_t> InverseName(const ArrayUA_t<String_t>& localeIds,
                                                    Status_t& status) const override;

private:
  IntrusivePtr_t<const ILocalizableText_t> inverseName_;
  bool isAbstract_;
  bool symmetric_;
};

}  // namespace travo

#endif
