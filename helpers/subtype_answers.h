#ifndef TRAVO_HELPERS_SUBTYPE_ANSWERS_H
#define TRAVO_HELPERS_SUBTYPE_ANSWERS_H

#include <cstdint>

#include "addressspace/i_address_space.h"
#include "helpers/address_space_utilities.h"
#include "runtime/intrusive_ptr.h"
#include "types/node_id.h"

namespace travo {

// Whether reference types are subtypes of one wanted type, remembered for the length of
// one walk over references (a Browse of one node, a step of a browse path). A node's
// references use a few types, and each answer is a walk up the type tree with a lookup
// at every step; the walk need not be repeated for every reference of the same type.
class SubtypeAnswers_t {
public:
  SubtypeAnswers_t(const NodeId_t& wanted, const IAddressSpace_t& addressSpace)
    : wanted_(wanted), addressSpace_(addressSpace), count_(0)
  {
  }
  SubtypeAnswers_t(const SubtypeAnswers_t&) = delete;
  SubtypeAnswers_t& operator=(const SubtypeAnswers_t&) = delete;

  // A type remembered is held, so that the answer stays tied to it.
  bool IsSubtype(const IntrusivePtr_t<const NodeId_t>& type)
  {
    for (uint32_t i = 0; i < count_; ++i) {
      if (types_[i].get() == type.get() || *types_[i] == *type) return answers_[i];
    }
    const bool answer = AddressSpaceUtilities_t::IsSubtypeOf(*type, wanted_, addressSpace_);
    if (count_ < kKept) {
      types_[count_] = type;
      answers_[count_] = answer;
      ++count_;
    }
    return answer;
  }

private:
  static constexpr uint32_t kKept = 8;

  const NodeId_t& wanted_;
  const IAddressSpace_t& addressSpace_;
  IntrusivePtr_t<const NodeId_t> types_[kKept];
  bool answers_[kKept];
  uint32_t count_;
};

}  // namespace travo

#endif
