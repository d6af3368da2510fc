/*
 * Checks the example server's access policy: a provider that admits anonymous users and refuses
 * user names and certificates, and the permissions object it hands out. That object stores no
 * rights of its own but answers from the node it is asked about, so the tests set attributes on
 * real nodes and compare the answers with them. Output arguments start with a value that differs
 * from the expected one, so an answer that was not written is noticed. A trace recorder shows
 * which function reported each refusal.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "examples/server/user_permissions.h"
#include "examples/server/user_permissions_provider.h"
#include "tests/examples/server/example_test_support.h"
#include "tests/platform/support/refusing_new.h"
#include "tests/support/trace_recorder.h"
#include "types/access_level.h"
#include "types/anonymous_identity_token.h"
#include "types/identity_tokens.h"
#include "types/node_id_numeric.h"
#include "types/string.h"
#include "types/write_mask.h"

namespace {

using example_test::Make;
using travo::IntrusivePtr_t;
using travo::Status_t;

// Makes an identifier in namespace 1, used both as a session identifier for the provider and as a
// NodeId for new nodes.
IntrusivePtr_t<const travo::NodeId_t> Numeric(uint32_t identifier)
{
  IntrusivePtr_t<travo::NodeIdNumeric_t> nodeId = Make<travo::NodeIdNumeric_t>();
  nodeId->Initialise(1, identifier);
  return nodeId;
}

TEST(ExampleUserPermissionsProvider, AdmitsAnonymousUsersEachWithTheirOwnPermissions)
{
  IntrusivePtr_t<UserPermissionsProvider_t> provider = Make<UserPermissionsProvider_t>();
  travo::AnonymousIdentityToken_t token;
  IntrusivePtr_t<travo::IUserPermissions_t> first;
  IntrusivePtr_t<travo::IUserPermissions_t> second;
  EXPECT_TRUE(provider->GetUserPermissions(Numeric(1), token, first).IsGood());
  // The session identifier may be null: the anonymous token alone decides that the user is
  // admitted.
  EXPECT_TRUE(provider->GetUserPermissions(IntrusivePtr_t<const travo::NodeId_t>(), token, second).IsGood());
  ASSERT_TRUE(first.is_set());
  ASSERT_TRUE(second.is_set());
  // Two separate objects that still compare equal, so operator== must compare what they stand for
  // and not their addresses.
  EXPECT_NE(first.get(), second.get());
  // Two anonymous sessions are the same identity: re-activation is no identity change.
  EXPECT_TRUE(*first == *second);
  EXPECT_FALSE(*first != *second);
}

TEST(ExampleUserPermissionsProvider, RefusesUserNamesAndCertificatesWithoutTouchingTheResult)
{
  IntrusivePtr_t<UserPermissionsProvider_t> provider = Make<UserPermissionsProvider_t>();
  IntrusivePtr_t<travo::IUserPermissions_t> earlier = Make<UserPermissions_t>();
  travo::String_t user;
  travo::String_t password;
  ASSERT_TRUE(user.CopyFrom("operator").IsGood());
  ASSERT_TRUE(password.CopyFrom("secret").IsGood());
  travo::X509IdentityToken_t certificate;

  travo_test::TraceRecorder_t recorder;
  // Starts with an existing object instead of null, so that a refusal which cleared or replaced
  // the result would show in the pointer comparisons.
  IntrusivePtr_t<travo::IUserPermissions_t> result = earlier;
  EXPECT_EQ(provider->GetUserPermissions(Numeric(1), user, password, result).Value(), travo::BadNotSupported);
  EXPECT_EQ(result.get(), earlier.get());
  EXPECT_EQ(provider->GetUserPermissions(Numeric(1), certificate, result).Value(), travo::BadNotSupported);
  EXPECT_EQ(result.get(), earlier.get());
  // One report for each of the two refused calls.
  EXPECT_EQ(recorder.CountReports(travo::BadNotSupported), 2u);
  // The refusal names the provider and never the password.
  for (const travo_test::TraceRecorder_t::Report_t& report : recorder.Reports()) {
    // Both overloads share this name, so the same text fits the user name and the certificate
    // refusal.
    EXPECT_EQ(report.function, "UserPermissionsProvider_t::GetUserPermissions");
    EXPECT_EQ(report.text.find("secret"), std::string::npos);
  }
}

TEST(ExampleUserPermissionsProvider, NoMemoryForThePermissionsIsReported)
{
  IntrusivePtr_t<UserPermissionsProvider_t> provider = Make<UserPermissionsProvider_t>();
  travo::AnonymousIdentityToken_t token;
  IntrusivePtr_t<travo::IUserPermissions_t> result;
  // Built ahead of the block below, because making a NodeId needs memory too and would fail once
  // allocation is refused.
  IntrusivePtr_t<const travo::NodeId_t> session = Numeric(1);
  travo_test::TraceRecorder_t recorder;
  {
    // Lives just for the one call under test; the block ends the refusal before the remaining
    // checks run.
    travo_test::RefusingNew_t refusing;
    EXPECT_EQ(provider->GetUserPermissions(session, token, result).Value(), travo::BadOutOfMemory);
  }
  EXPECT_FALSE(result.is_set());
  EXPECT_EQ(recorder.CountReports(travo::BadOutOfMemory), 1u);
}

// Creates the permissions object directly, without the provider, next to an address space in which
// the tests create their nodes.
class ExampleUserPermissions : public ::testing::Test {
protected:
  void SetUp() override
  {
    space = example_test::NewAddressSpace();
    ASSERT_TRUE(space.is_set());
    permissions = Make<UserPermissions_t>();
  }
  IntrusivePtr_t<travo::IAddressSpace_t> space;
  IntrusivePtr_t<UserPermissions_t> permissions;
};

// The user gets exactly the node's own rights, so a read-only node stays read-only.
TEST_F(ExampleUserPermissions, UserRightsAreTheNodesOwn)
{
  const uint8_t kLevels[] = {0, 1, 2, 3, 0x7F};
  // Incremented before each use, so the five variables get 101 to 105 and the two methods 106 and
  // 107. NodeIds must not repeat within the one address space.
  uint32_t id = 100;
  for (uint8_t bits : kLevels) {
    SCOPED_TRACE(int(bits));
    Status_t status;
    IntrusivePtr_t<travo::IVariableNode_t> variable = space->CreateVariableNode(Numeric(++id), status);
    ASSERT_TRUE(variable.is_set());
    ASSERT_TRUE(variable->AccessLevel(travo::AccessLevel_t(bits)).IsGood());
    // The shift gives the write mask another value than the access level for all but 0: 3 becomes
    // 24 and 0x7F becomes 0x3F8. An answer taken from the wrong attribute would therefore not
    // match.
    ASSERT_TRUE(variable->WriteMask(travo::WriteMask_t(uint32_t(bits) << 3)).IsGood());
    // 0xEE is not among the tested levels, so a call that returned Good without setting the level
    // would fail the comparison.
    travo::AccessLevel_t level(0xEE);
    EXPECT_TRUE(permissions->GetVariableNodeUserAccessLevel(*variable, level).IsGood());
    EXPECT_EQ(level.Value(), bits);
    travo::WriteMask_t mask(0xFFFFFFFFu);
    EXPECT_TRUE(permissions->GetNodeUserWriteMask(*variable, mask).IsGood());
    EXPECT_EQ(mask.Value(), uint32_t(bits) << 3);
    // What a client reads as UserAccessLevel comes from here.
    EXPECT_EQ(variable->UserAccessLevel(*permissions).Value(), bits);
  }
  for (bool executable : {false, true}) {
    Status_t status;
    IntrusivePtr_t<travo::IMethodNode_t> method = space->CreateMethodNode(Numeric(++id), status);
    ASSERT_TRUE(method.is_set());
    ASSERT_TRUE(method->Executable(executable).IsGood());
    // Starts as the opposite of the expected answer, so both the false and the true case need a
    // real assignment to pass.
    bool answer = !executable;
    EXPECT_TRUE(permissions->GetMethodNodeUserExecutable(*method, answer).IsGood());
    EXPECT_EQ(answer, executable);
    // The node answers for a user by asking the permissions object it is given, so this must agree
    // with the direct question above.
    EXPECT_EQ(method->UserExecutable(*permissions), executable);
  }
}

TEST_F(ExampleUserPermissions, EveryNodeIsVisible)
{
  Status_t status;
  IntrusivePtr_t<travo::IObjectNode_t> object = space->CreateObjectNode(Numeric(7), status);
  ASSERT_TRUE(object.is_set());
  for (bool hidden : {true, false}) {
    // Hiding the node makes no difference to the answer: visible is reset to false in each round
    // and must come back true for a hidden node as well.
    ASSERT_TRUE(object->Hide(hidden).IsGood());
    bool visible = false;
    EXPECT_TRUE(permissions->GetNodeUserVisibility(*object, visible).IsGood());
    EXPECT_TRUE(visible);
  }
}

// Nothing is kept per user, so every attempt to change a user's rights is refused and
// the node's own attributes stay as they were.
TEST_F(ExampleUserPermissions, UserRightsCannotBeChanged)
{
  Status_t status;
  IntrusivePtr_t<travo::IVariableNode_t> variable = space->CreateVariableNode(Numeric(1), status);
  IntrusivePtr_t<travo::IMethodNode_t> method = space->CreateMethodNode(Numeric(2), status);
  ASSERT_TRUE(variable.is_set() && method.is_set());
  // The starting values differ from what is attempted below, level 1 against 3 and not executable
  // against executable, so a change that slipped through would be seen at the end.
  ASSERT_TRUE(variable->AccessLevel(travo::AccessLevel_t(1)).IsGood());
  ASSERT_TRUE(method->Executable(false).IsGood());

  travo_test::TraceRecorder_t recorder;
  EXPECT_EQ(permissions->SetVariableNodeUserAccessLevel(*variable, travo::AccessLevel_t(3)).Value(),
            travo::BadNotWritable);
  EXPECT_EQ(permissions->SetNodeUserWriteMask(*variable, travo::WriteMask_t(0xFF)).Value(), travo::BadNotWritable);
  EXPECT_EQ(permissions->SetNodeUserVisibility(*variable, false).Value(), travo::BadNotWritable);
  EXPECT_EQ(permissions->SetMethodNodeUserExecutable(*method, true).Value(), travo::BadNotWritable);
  std::vector<std::string> names;
  for (const travo_test::TraceRecorder_t::Report_t& report : recorder.Reports()) names.push_back(report.function);
  // Comparing the whole list checks the order and the number of reports as well as the names: one
  // for each refused call, under the name of the function that refused it.
  EXPECT_EQ(names, std::vector<std::string>(
                       {"UserPermissions_t::SetVariableNodeUserAccessLevel", "UserPermissions_t::SetNodeUserWriteMask",
                        "UserPermissions_t::SetNodeUserVisibility", "UserPermissions_t::SetMethodNodeUserExecutable"}));
  // Looks at the node's own attribute first and then at the user's view of it, since a setter
  // could have changed either one.
  EXPECT_EQ(variable->AccessLevel().Value(), 1);
  EXPECT_EQ(variable->UserAccessLevel(*permissions).Value(), 1);
  EXPECT_FALSE(method->UserExecutable(*permissions));
}

}  // namespace
