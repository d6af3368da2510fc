#include <gtest/gtest.h>

#include "runtime/assert.h"

// Outside an anonymous namespace, so that the compiler cannot know every override and call
// the only one there is.
namespace assert_test {

// Calls its pure virtual function while its subclass is not built yet, through a pointer
// the compiler cannot see through, so that the call goes through the vtable built so far.
class Abstract_t {
public:
  Abstract_t()
  {
    Abstract_t* volatile self = this;
    self->Name();
  }
  virtual ~Abstract_t() = default;
  virtual const char* Name() const = 0;
};

class Concrete_t : public Abstract_t {
public:
  const char* Name() const override { return "concrete"; }
};

}  // namespace assert_test

namespace {

// Both kinds of programming error halt the program with the same kind of line, so a pure
// virtual call is the program's own halt and not the C++ library's terminate.
TEST(ProgrammingErrors, HaltWithALineThatNamesThem)
{
  EXPECT_DEATH(TRAVO_ASSERT(1 + 1 == 3), "travo: assertion failed: 1 \\+ 1 == 3");
  EXPECT_DEATH(assert_test::Concrete_t(), "travo: assertion failed: pure virtual function called");
}

}  // namespace
