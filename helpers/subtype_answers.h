#ifndef TRAVO_HELPERS_SUBTYPE_ANSWERS_H
#define TRAVO_HELPERS_SUBTYPE_ANSWERS_H

#include <cstdint>

#include "addressspace/i_address_space.h"
#include "addressspace/type_tree.h"
#include "helpers/address_space_utilities.h"
#include "types/node_id.h"

namespace travo {

// Whether reference types are subtypes of one wanted type, remembered for the length of
// one walk over references (a Browse of one node, a step of a browse path). A node's
// references use a few types, and each answer is a climb up the type tree; the climb
// need not be repeated for every reference of the same type. Types are remembered by
// the tree's key of their NodeId, so nothing shared is counted; a type of a kind the
// tree does not key is asked every time.
class SubtypeAnswers_t {
public:
  SubtypeAnswers_t(const NodeId_t& wanted, const IAddressSpace_t& addressSpace)
    : wanted_(wanted), addressSpace_(addressSpace), count_(0)
  {
  }
  SubtypeAnswers_t(const SubtypeAnswers_t&) = delete;
  SubtypeAnswers_t& operator=(const SubtypeAnswers_t&) = delete;

  bool IsSubtype(const NodeId_t& type)
  {
    const uint64_t key = TypeTree_t::Key(type);
    for (uint32_t i = 0; key != 0 && i < count_; ++i) {
      if (keys_[i] == key) return answers_[i];
    }
    const bool answer = AddressSpaceUtilities_t::IsSubtypeOf(type, wanted_, addressSpace_);
    if (key != 0 && count_ < kKept) {
      keys_[count_] = key;
      answers_[count_] = answer;
      ++count_;
    }
    return answer;
  }

private:
  static constexpr uint32_t kKept = 8;

  const NodeId_t& wanted_;
  const IAddressSpace_t& addressSpace_;
  uint64_t keys_[kKept];
  bool answers_[kKept];
  uint32_t count_;
};

}  // namespace travo

#endif
