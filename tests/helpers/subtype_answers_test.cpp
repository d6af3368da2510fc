#include "helpers/subtype_answers.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/helpers/helpers_fixture.h"

using namespace helpers_test;
using travo::AddressSpaceUtilities_t;
using travo::IntrusivePtr_t;
using travo::NodeId_t;
using travo::SubtypeAnswers_t;

namespace {

class SubtypeAnswersTest : public SpaceTest_t {};

// A remembered answer is given for the same type only, whichever object holds it: a
// walk's answers for a node's references, in their order, are the walks' own. More
// types than are remembered still get their own answers.
TEST_F(SubtypeAnswersTest, EachTypeGetsTheAnswerOfItsOwnWalk)
{
  struct Case_t {
    uint32_t type;
    uint16_t namespaceIndex;
  };
  std::vector<Case_t> types = {
      {47, 0}, {47, 0}, {40, 0}, {45, 0}, {40, 0},  // HasComponent, HasTypeDefinition, HasSubtype
      {33, 0}, {31, 0}, {47, 1},                     // the wanted type itself, References, a lookalike
  };
  for (uint32_t unknown = 5000; unknown < 5012; ++unknown) types.push_back({unknown, 1});
  types.push_back({45, 0});
  types.push_back({40, 0});
  const IntrusivePtr_t<const NodeId_t> hierarchical = Id(33, 0);
  SubtypeAnswers_t answers(*hierarchical, *space);
  for (size_t i = 0; i < types.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "reference " << i << ", type " << types[i].type);
    // A new object each time, as each reference holds its own.
    const IntrusivePtr_t<const NodeId_t> type = Id(types[i].type, types[i].namespaceIndex);
    EXPECT_EQ(AddressSpaceUtilities_t::IsSubtypeOf(*type, *hierarchical, *space), answers.IsSubtype(*type));
  }
}

}  // namespace
