// The rights of anonymous users as the helpers grant them: what each node allows
// everyone, never more, and no other identity admitted.
#include <gtest/gtest.h>

#include "helpers/anonymous_user_permissions.h"
#include "helpers/anonymous_user_permissions_provider.h"
#include "tests/helpers/helpers_fixture.h"
#include "tests/platform/support/refusing_new.h"
#include "tests/support/trace_recorder.h"
#include "types/access_level.h"
#include "types/anonymous_identity_token.h"
#include "types/identity_tokens.h"
#include "types/write_mask.h"

namespace {

using namespace helpers_test;

// Tests the rights handed to anonymous users by asking a provider for them and comparing their
// answers with the attributes of nodes in the fixture's address space. Anonymous fetches the
// rights from the provider held in users, and the tests then question the rights directly, through
// a node, or through the space. gtest builds a new fixture for each test, so a test never meets a
// provider used by another one. Refusals are checked twice over: by the status returned and by the
// number of reports a recorder collects, so a recorder has to exist before the calls it counts.
class AnonymousUserPermissionsTest_t : public SpaceTest_t {
protected:
  // Uses EXPECT because gtest's fatal ASSERT macros need a function returning void. A failed
  // request therefore still returns, possibly with a null pointer, which is why callers assert
  // is_set before they dereference the result.
  IntrusivePtr_t<IUserPermissions_t> Anonymous(AnonymousUserPermissionsProvider_t& users)
  {
    IntrusivePtr_t<IUserPermissions_t> permissions;
    EXPECT_TRUE(users.GetUserPermissions(Id(1), AnonymousIdentityToken_t(), permissions).IsGood());
    EXPECT_TRUE(permissions.is_set());
    return permissions;
  }

  IntrusivePtr_t<AnonymousUserPermissionsProvider_t> users = Make<AnonymousUserPermissionsProvider_t>();
};

// The user's own answer is exactly the node's attribute, not just something the node
// narrows to it: the node ANDs an access level or mask with its own, so an answer that
// grants more would pass unseen through the node alone.
TEST_F(AnonymousUserPermissionsTest_t, GrantsEachNodeExactlyWhatTheNodeAllows)
{
  IntrusivePtr_t<IUserPermissions_t> user = Anonymous(*users);
  ASSERT_TRUE(user.is_set());
  const uint8_t kLevels[] = {0x00, 0x01, 0x02, 0x03, 0x7F};
  const uint32_t kMasks[] = {0x0u, 0x5u, 0x3FFFFFu};
  uint32_t id = 100;
  for (uint8_t level : kLevels) {
    for (uint32_t mask : kMasks) {
      SCOPED_TRACE(testing::Message() << "AccessLevel " << int(level) << ", WriteMask " << mask);
      // The identifier is raised before use and never reset, so the nodes stay distinct within one
      // space: five levels times three masks take 101 to 115, and the two methods below take 116
      // and 117.
      IntrusivePtr_t<IVariableNode_t> variable = Variable(++id);
      ASSERT_TRUE(variable->AccessLevel(AccessLevel_t(level)).IsGood());
      ASSERT_TRUE(variable->WriteMask(WriteMask_t(mask)).IsGood());
      // Both holders start with all bits set, a value in neither table, so a call that reports
      // success without writing its answer fails the comparison below.
      AccessLevel_t granted(0xFF);
      WriteMask_t grantedMask(0xFFFFFFFFu);
      ASSERT_TRUE(user->GetVariableNodeUserAccessLevel(*variable, granted).IsGood());
      ASSERT_TRUE(user->GetNodeUserWriteMask(*variable, grantedMask).IsGood());
      EXPECT_EQ(granted.Value(), level);
      EXPECT_EQ(grantedMask.Value(), mask);
      EXPECT_EQ(variable->UserAccessLevel(*user).Value(), level);
      EXPECT_EQ(variable->UserWriteMask(*user).Value(), mask);
    }
  }
  for (bool executable : {false, true}) {
    IntrusivePtr_t<IMethodNode_t> method = Method(++id);
    ASSERT_TRUE(method->Executable(executable).IsGood());
    // Starts as the opposite of the expected answer, so an untouched holder cannot pass for a
    // correct one.
    bool granted = !executable;
    ASSERT_TRUE(user->GetMethodNodeUserExecutable(*method, granted).IsGood());
    EXPECT_EQ(granted, executable);
    EXPECT_EQ(method->UserExecutable(*user), executable);
  }
}

TEST_F(AnonymousUserPermissionsTest_t, SeesEveryNodeThatIsNotHidden)
{
  IntrusivePtr_t<IUserPermissions_t> user = Anonymous(*users);
  ASSERT_TRUE(user.is_set());
  IntrusivePtr_t<IObjectNode_t> object = Object(10);
  IntrusivePtr_t<IVariableNode_t> closed = Variable(11);
  // A node that allows no access at all must still be found: visibility does not follow from the
  // access level.
  ASSERT_TRUE(closed->AccessLevel(AccessLevel_t(0)).IsGood());
  IntrusivePtr_t<IVariableNode_t> hidden = Variable(12);
  hidden->Hide(true);
  Status_t status;
  EXPECT_TRUE(space->FindNodeForUser(*Id(10), *user, false, status).is_set());
  EXPECT_TRUE(space->FindNodeForUser(*Id(11), *user, false, status).is_set());
  // Hiding is the node's own say, which the user's rights do not override.
  EXPECT_FALSE(space->FindNodeForUser(*Id(12), *user, false, status).is_set());
}

// Changing an anonymous user's rights would change them for everyone: refused, reported
// once, and the node keeps what it allows.
TEST_F(AnonymousUserPermissionsTest_t, RefusesEveryChangeOfTheRights)
{
  IntrusivePtr_t<IUserPermissions_t> user = Anonymous(*users);
  ASSERT_TRUE(user.is_set());
  IntrusivePtr_t<IVariableNode_t> variable = Variable(20);
  IntrusivePtr_t<IMethodNode_t> method = Method(21);
  // The starting values differ from those requested below (level 1 against 3, false against true),
  // so a change that slipped through would show in the last two checks.
  ASSERT_TRUE(variable->AccessLevel(AccessLevel_t(1)).IsGood());
  ASSERT_TRUE(method->Executable(false).IsGood());
  travo_test::TraceRecorder_t trace;
  EXPECT_EQ(user->SetVariableNodeUserAccessLevel(*variable, AccessLevel_t(3)), BadNotWritable);
  EXPECT_EQ(user->SetNodeUserWriteMask(*variable, WriteMask_t(0xFFu)), BadNotWritable);
  EXPECT_EQ(user->SetNodeUserVisibility(*variable, false), BadNotWritable);
  EXPECT_EQ(user->SetMethodNodeUserExecutable(*method, true), BadNotWritable);
  // The node's own setters take the user as well and must hand back the same refusal. Four direct
  // calls and these two make the six reports counted below, so the node may not report a refusal a
  // second time.
  EXPECT_EQ(variable->UserAccessLevel(AccessLevel_t(3), *user), BadNotWritable);
  EXPECT_EQ(method->UserExecutable(true, *user), BadNotWritable);
  EXPECT_EQ(trace.CountReports(BadNotWritable), 6u);
  EXPECT_EQ(variable->UserAccessLevel(*user).Value(), 1);
  EXPECT_FALSE(method->UserExecutable(*user));
}

TEST_F(AnonymousUserPermissionsTest_t, AdmitsAnonymousUsersAsOneUserAndNoOtherRightsAsTheSame)
{
  IntrusivePtr_t<IUserPermissions_t> first = Anonymous(*users);
  IntrusivePtr_t<IUserPermissions_t> second = Anonymous(*users);
  ASSERT_TRUE(first.is_set() && second.is_set());
  EXPECT_TRUE(*first == *second);
  EXPECT_FALSE(*first != *second);
  // Anonymous rights made elsewhere, and rights of another kind, are another user: a
  // session re-activated with them must not keep its anonymous identity unnoticed.
  IntrusivePtr_t<IUserPermissions_t> elsewhere = Anonymous(*Make<AnonymousUserPermissionsProvider_t>());
  // The second provider was held only by a temporary in the statement above, so these rights are
  // used after that pointer is gone.
  ASSERT_TRUE(elsewhere.is_set());
  AllowAll_t other;
  EXPECT_FALSE(*first == *elsewhere);
  EXPECT_TRUE(*first != *elsewhere);
  EXPECT_FALSE(*first == other);
  EXPECT_TRUE(*first != other);
}

TEST_F(AnonymousUserPermissionsTest_t, RejectsUserNamesAndCertificatesAndLeavesTheHolder)
{
  // Declared before the pointer that refers to it, so it is destroyed after that pointer. Filling
  // the holder in advance lets the test see that a rejected token neither clears nor replaces what
  // the caller had.
  AllowAll_t kept;
  IntrusivePtr_t<IUserPermissions_t> permissions(&kept);
  IntrusivePtr_t<String_t> name = Text("operator");
  IntrusivePtr_t<String_t> password = Text("secret");
  travo_test::TraceRecorder_t trace;
  EXPECT_EQ(users->GetUserPermissions(Id(1), *name, *password, permissions), BadIdentityTokenRejected);
  EXPECT_EQ(users->GetUserPermissions(Id(1), X509IdentityToken_t(), permissions), BadIdentityTokenRejected);
  EXPECT_EQ(permissions.get(), &kept);
  EXPECT_EQ(trace.CountReports(BadIdentityTokenRejected), 2u);
}

TEST_F(AnonymousUserPermissionsTest_t, AdmitsNobodyWhenItsRightsCouldNotBeMade)
{
  IntrusivePtr_t<AnonymousUserPermissionsProvider_t> starved;
  {
    // Refusal has to strike after the provider's own allocation, since the provider is asserted to
    // exist below, yet before its rights are made. The inner block ends the refusal before the
    // provider is questioned.
    travo_test::RefusingNew_t refusing(1);
    starved = IntrusivePtr_t<AnonymousUserPermissionsProvider_t>(
        new (std::nothrow) SafeRefCount_t<AnonymousUserPermissionsProvider_t>(), true);
  }
  ASSERT_TRUE(starved.is_set());
  IntrusivePtr_t<IUserPermissions_t> permissions;
  travo_test::TraceRecorder_t trace;
  // Allocation works again here and the answer is still BadOutOfMemory: rights that failed during
  // construction are not made later on demand.
  EXPECT_EQ(starved->GetUserPermissions(Id(1), AnonymousIdentityToken_t(), permissions), BadOutOfMemory);
  EXPECT_FALSE(permissions.is_set());
  EXPECT_EQ(trace.CountReports(BadOutOfMemory), 1u);
}

}  // namespace
