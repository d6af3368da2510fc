/*
 * Checks what the eight node classes have in common and where they differ: the reported class,
 * defaults, notifications, inverse names, user rights, method calls and casts. Each test builds
 * its own address space and creates its nodes through it, so ids can start from 1 again without
 * clashing. Listener tests compare the whole recorded list, so an extra notification fails a test
 * just as a lost one does. User rights and method calls are checked against doubles that return a
 * chosen status, which shows what a node passes on and what it decides for itself.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "addressspace/address_space.h"
#include "addressspace/attribute_ids.h"
#include "addressspace/data_type_node.h"
#include "addressspace/i_callback_call_method_completed.h"
#include "addressspace/method_node.h"
#include "addressspace/object_node.h"
#include "addressspace/object_type_node.h"
#include "addressspace/reference_type_node.h"
#include "addressspace/variable_node.h"
#include "addressspace/variable_type_node.h"
#include "addressspace/view_node.h"
#include "tests/addressspace/fixtures.h"
#include "tests/support/trace_recorder.h"
#include "types/method_structures.h"

namespace {

using namespace as_test;

IntrusivePtr_t<AddressSpace_t> NewAddressSpace()
{
  IntrusivePtr_t<AddressSpace_t> addressSpace = Make<AddressSpace_t>();
  // EXPECT is used because the fatal ASSERT macros work only in functions that return void.
  EXPECT_TRUE(addressSpace->Initialise(97).IsGood());
  return addressSpace;
}

// Makes one node of each class in the address space, by class name.
IntrusivePtr_t<INode_t> Create(IAddressSpace_t& addressSpace, const std::string& nodeClass, uint32_t id)
{
  Status_t status;
  IntrusivePtr_t<INode_t> node;
  // At most one comparison matches. An unknown name matches none and returns an unset pointer, so
  // a new entry in kClasses needs its own branch here.
  if (nodeClass == "Object") node = addressSpace.CreateObjectNode(Id(id), status);
  if (nodeClass == "Variable") node = addressSpace.CreateVariableNode(Id(id), status);
  if (nodeClass == "Method") node = addressSpace.CreateMethodNode(Id(id), status);
  if (nodeClass == "ObjectType") node = addressSpace.CreateObjectTypeNode(Id(id), status);
  if (nodeClass == "VariableType") node = addressSpace.CreateVariableTypeNode(Id(id), status);
  if (nodeClass == "ReferenceType") node = addressSpace.CreateReferenceTypeNode(Id(id), status);
  if (nodeClass == "DataType") node = addressSpace.CreateDataTypeNode(Id(id), status);
  if (nodeClass == "View") node = addressSpace.CreateViewNode(Id(id), status);
  EXPECT_TRUE(status.IsGood());
  return node;
}

// The name selects the branch in Create and is also the prefix expected in recorded strings, so it
// must match the listeners' literals exactly. The number is what NodeClass() should report.
struct ClassCase {
  const char* name;
  int32_t nodeClass;
};
// Each value is a bit of its own, from 1 up to 128, so the classes can be combined in a mask.
const ClassCase kClasses[] = {{"Object", 1},       {"Variable", 2},      {"Method", 4},   {"ObjectType", 8},
                              {"VariableType", 16}, {"ReferenceType", 32}, {"DataType", 64}, {"View", 128}};

// All eight classes are expected to start from the same base state: hidden, not tied to a secure
// transport and with no write bits set.
TEST(NodeClasses, EveryClassAnswersItsNodeClassAndStartsHidden)
{
  IntrusivePtr_t<AddressSpace_t> addressSpace = NewAddressSpace();
  // The ids count up because all the nodes of the loop live in one address space.
  uint32_t id = 1;
  for (const ClassCase& c : kClasses) {
    SCOPED_TRACE(c.name);
    IntrusivePtr_t<INode_t> node = Create(*addressSpace, c.name, id++);
    ASSERT_TRUE(node.is_set());
    EXPECT_EQ(c.nodeClass, node->NodeClass().Value());
    EXPECT_TRUE(node->Hide());
    EXPECT_FALSE(node->RequiresSecureTransportLayer());
    EXPECT_EQ(0u, node->WriteMask().Value());
    // Besides its own interface, each class must be castable to the common implementation type.
    EXPECT_NE(nullptr, RuntimeCast<Node_t*>(node.get()));
  }
}

// Runs one change and one read of an attribute, then adds and removes one reference, on each class
// in turn. A class that told its listener through another class's overload would fail here, since
// the prefix would differ.
TEST(NodeClasses, ListenersAreToldThroughTheOperationOfTheNodesClass)
{
  IntrusivePtr_t<AddressSpace_t> addressSpace = NewAddressSpace();
  uint32_t id = 1;
  for (const ClassCase& c : kClasses) {
    SCOPED_TRACE(c.name);
    IntrusivePtr_t<INode_t> node = Create(*addressSpace, c.name, id++);
    // New listeners for each class, so the recorded lists start empty.
    IntrusivePtr_t<AttributeListener_t> attributes = Make<AttributeListener_t>();
    IntrusivePtr_t<ReferencesListener_t> references = Make<ReferencesListener_t>();
    ASSERT_TRUE(node->AttributeChangedListenerAdd(attributes).IsGood());
    // The same listener serves as change listener and as read hook, so both kinds of call end up
    // in one list.
    ASSERT_TRUE(node->SetAttributeAboutToBeReadListener(attributes).IsGood());
    ASSERT_TRUE(node->ReferencesChangedListenerAdd(references).IsGood());

    ASSERT_TRUE(node->BrowseName(Name("x")).IsGood());
    // The result is dropped on purpose: the read is made only to trigger the hook.
    node->BrowseName();
    Status_t status;
    // The target 999 is never created in this address space, where the ids run from 1 to 8; the
    // reference is added all the same.
    IntrusivePtr_t<IReference_t> reference = node->ReferencesAddReference(Id(47, 0), Id(999), false, status);
    ASSERT_TRUE(node->ReferencesRemoveReference(reference).IsGood());

    std::string name = c.name;
    // The first entry comes from the change and the second from the read, both for attribute 3,
    // the browse name. Registering the listeners and changing references must add nothing to this
    // list.
    EXPECT_EQ((std::vector<std::string>{name + ":3", name + ":3"}), attributes->Calls());
    EXPECT_EQ((std::vector<std::string>{"added:" + name, "removed:" + name}), references->Calls());
  }
}

// Reads the defaults first, then sets each attribute and reads it back. The defaults have to be
// checked before the setters run, since both halves use the same nodes.
TEST(NodeClasses, ObjectObjectTypeAndViewDefaultsAndAttributes)
{
  IntrusivePtr_t<AddressSpace_t> addressSpace = NewAddressSpace();
  Status_t status;
  IntrusivePtr_t<IObjectNode_t> object = addressSpace->CreateObjectNode(Id(1), status);
  IntrusivePtr_t<IObjectTypeNode_t> objectType = addressSpace->CreateObjectTypeNode(Id(2), status);
  IntrusivePtr_t<IViewNode_t> view = addressSpace->CreateViewNode(Id(3), status);
  EXPECT_EQ(0, object->EventNotifier().Value());
  EXPECT_FALSE(objectType->IsAbstract());
  EXPECT_FALSE(view->ContainsNoLoops());
  EXPECT_EQ(0, view->EventNotifier().Value());

  // The byte is stored as given, unchecked.
  ASSERT_TRUE(object->EventNotifier(EventNotifier_t(0xF5)).IsGood());
  // Setter and getter share a name: the call with an argument stores and returns a status, the
  // call without one reads the value.
  ASSERT_TRUE(objectType->IsAbstract(true).IsGood());
  ASSERT_TRUE(view->ContainsNoLoops(true).IsGood());
  ASSERT_TRUE(view->EventNotifier(EventNotifier_t(1)).IsGood());
  EXPECT_EQ(0xF5, object->EventNotifier().Value());
  EXPECT_TRUE(objectType->IsAbstract());
  EXPECT_TRUE(view->ContainsNoLoops());
  EXPECT_EQ(1, view->EventNotifier().Value());
}

// Runs one setter and one getter per attribute and expects the same "class:id" entry from each.
TEST(NodeClasses, ClassAttributesNotifyAndHookTheirIds)
{
  IntrusivePtr_t<AddressSpace_t> addressSpace = NewAddressSpace();
  Status_t status;
  IntrusivePtr_t<IObjectNode_t> object = addressSpace->CreateObjectNode(Id(1), status);
  IntrusivePtr_t<IObjectTypeNode_t> objectType = addressSpace->CreateObjectTypeNode(Id(2), status);
  IntrusivePtr_t<IViewNode_t> view = addressSpace->CreateViewNode(Id(3), status);
  IntrusivePtr_t<IDataTypeNode_t> dataType = addressSpace->CreateDataTypeNode(Id(4), status);
  IntrusivePtr_t<IReferenceTypeNode_t> referenceType = addressSpace->CreateReferenceTypeNode(Id(5), status);
  IntrusivePtr_t<IMethodNode_t> method = addressSpace->CreateMethodNode(Id(6), status);
  IntrusivePtr_t<IVariableTypeNode_t> variableType = addressSpace->CreateVariableTypeNode(Id(7), status);
  // The listener calls go through the plain INode_t pointer, while set and get are closures
  // because the operations exist only on the typed interfaces.
  struct Case {
    const char* name;
    INode_t* node;
    std::function<void()> set;
    std::function<void()> get;
    const char* expected;
  };
  // The closures capture the node pointers above by reference, so those must stay in scope while
  // the rows run. Rows may share a node: all five VariableType rows use the same one.
  const Case kCases[] = {
      {"Object EventNotifier", object.get(), [&] { object->EventNotifier(EventNotifier_t(1)); },
       [&] { object->EventNotifier(); }, "Object:12"},
      {"ObjectType IsAbstract", objectType.get(), [&] { objectType->IsAbstract(true); },
       [&] { objectType->IsAbstract(); }, "ObjectType:8"},
      {"View ContainsNoLoops", view.get(), [&] { view->ContainsNoLoops(true); }, [&] { view->ContainsNoLoops(); },
       "View:11"},
      {"View EventNotifier", view.get(), [&] { view->EventNotifier(EventNotifier_t(1)); },
       [&] { view->EventNotifier(); }, "View:12"},
      {"DataType IsAbstract", dataType.get(), [&] { dataType->IsAbstract(true); }, [&] { dataType->IsAbstract(); },
       "DataType:8"},
      {"ReferenceType IsAbstract", referenceType.get(), [&] { referenceType->IsAbstract(true); },
       [&] { referenceType->IsAbstract(); }, "ReferenceType:8"},
      {"ReferenceType Symmetric", referenceType.get(), [&] { referenceType->Symmetric(true); },
       [&] { referenceType->Symmetric(); }, "ReferenceType:9"},
      {"ReferenceType InverseName", referenceType.get(), [&] { referenceType->InverseName(Texts({{"en", "x"}})); },
       [&] {
         // This getter needs locales and a status, unlike the others. An empty list will do, since
         // only the hook call matters and the result and status are ignored.
         Status_t s;
         referenceType->InverseName(ArrayUA_t<String_t>(), s);
       },
       "ReferenceType:10"},
      {"Method Executable", method.get(), [&] { method->Executable(true); }, [&] { method->Executable(); },
       "Method:21"},
      {"VariableType Value", variableType.get(), [&] { variableType->Value(StringValue("x")); },
       [&] { variableType->Value(); }, "VariableType:13"},
      {"VariableType DataType", variableType.get(), [&] { variableType->DataType(Id(12, 0)); },
       [&] { variableType->DataType(); }, "VariableType:14"},
      {"VariableType ValueRank", variableType.get(), [&] { variableType->ValueRank(1); },
       [&] { variableType->ValueRank(); }, "VariableType:15"},
      {"VariableType ArrayDimensions", variableType.get(),
       [&] { variableType->ArrayDimensions(Make<ArrayUA_t<UInt32_t>>()); }, [&] { variableType->ArrayDimensions(); },
       "VariableType:16"},
      {"VariableType IsAbstract", variableType.get(), [&] { variableType->IsAbstract(true); },
       [&] { variableType->IsAbstract(); }, "VariableType:8"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Each row gets its own listener, so entries from an earlier row on the same node cannot leak
    // into the comparison.
    IntrusivePtr_t<AttributeListener_t> listener = Make<AttributeListener_t>();
    ASSERT_TRUE(c.node->AttributeChangedListenerAdd(listener).IsGood());
    ASSERT_TRUE(c.node->SetAttributeAboutToBeReadListener(listener).IsGood());
    c.set();
    c.get();
    // One entry for the change and one for the read. Had either call stayed silent, or told the
    // listener twice, the lengths would differ.
    EXPECT_EQ((std::vector<std::string>{c.expected, c.expected}), listener->Calls());
    // Without this the change listener would stay on a node that later rows use again. The read
    // hook is not taken off; a later row on that node sets its own and looks only at that one.
    ASSERT_TRUE(c.node->AttributeChangedListenerRemove(listener).IsGood());
  }
}

TEST(NodeClasses, AboutToBeReadListenerIsAskedOnlyForItsBits)
{
  IntrusivePtr_t<AddressSpace_t> addressSpace = NewAddressSpace();
  Status_t status;
  IntrusivePtr_t<IObjectNode_t> object = addressSpace->CreateObjectNode(Id(1), status);
  IntrusivePtr_t<IObjectTypeNode_t> objectType = addressSpace->CreateObjectTypeNode(Id(2), status);
  // The event notifier is attribute 12, so the mask is 1u << 12 = 0x1000. IsAbstract is attribute
  // 8, whose bit 0x100 is not in it.
  IntrusivePtr_t<AttributeListener_t> hook = AttributeListenerFor(1u << kAttributeEventNotifier);
  ASSERT_TRUE(object->SetAttributeAboutToBeReadListener(hook).IsGood());
  ASSERT_TRUE(objectType->SetAttributeAboutToBeReadListener(hook).IsGood());
  object->EventNotifier();
  // This read must leave no entry, although the hook is set on this node as well.
  objectType->IsAbstract();
  EXPECT_EQ((std::vector<std::string>{"Object:12"}), hook->Calls());
}

TEST(NodeClasses, ViewChangeIsToldThroughTheViewOperation)
{
  IntrusivePtr_t<AddressSpace_t> addressSpace = NewAddressSpace();
  Status_t status;
  IntrusivePtr_t<IViewNode_t> view = addressSpace->CreateViewNode(Id(1), status);
  // The mask holds only bit 11, so it lets "View:11" through but not a change of attribute 12.
  IntrusivePtr_t<AttributeListener_t> listener = AttributeListenerFor(1u << kAttributeContainsNoLoops);
  ASSERT_TRUE(view->AttributeChangedListenerAdd(listener).IsGood());
  ASSERT_TRUE(view->ContainsNoLoops(true).IsGood());
  // The change itself succeeds; it is only the listener that must not hear of it.
  ASSERT_TRUE(view->EventNotifier(EventNotifier_t(1)).IsGood());
  EXPECT_EQ((std::vector<std::string>{"View:11"}), listener->Calls());
}

// Pins the starting values that code may rely on before anything is configured. Then it checks
// which setters take a null pointer and which refuse it.
TEST(NodeClasses, TypeNodeDefaults)
{
  IntrusivePtr_t<AddressSpace_t> addressSpace = NewAddressSpace();
  Status_t status;
  IntrusivePtr_t<IVariableTypeNode_t> variableType = addressSpace->CreateVariableTypeNode(Id(1), status);
  EXPECT_EQ(0, variableType->ValueRank());
  // Value, data type and dimensions start as unset pointers, so a reader has to check is_set()
  // before using them.
  EXPECT_FALSE(variableType->Value().is_set());
  EXPECT_FALSE(variableType->DataType().is_set());
  EXPECT_FALSE(variableType->ArrayDimensions().is_set());
  EXPECT_FALSE(variableType->IsAbstract());
  IntrusivePtr_t<IDataTypeNode_t> dataType = addressSpace->CreateDataTypeNode(Id(2), status);
  EXPECT_FALSE(dataType->IsAbstract());
  IntrusivePtr_t<IReferenceTypeNode_t> referenceType = addressSpace->CreateReferenceTypeNode(Id(3), status);
  EXPECT_FALSE(referenceType->IsAbstract());
  EXPECT_FALSE(referenceType->Symmetric());
  IntrusivePtr_t<IMethodNode_t> method = addressSpace->CreateMethodNode(Id(4), status);
  EXPECT_FALSE(method->Executable());

  // The value may be cleared; data type and dimensions may not.
  ASSERT_TRUE(variableType->Value(StringValue("x")).IsGood());
  // The empty pointer is written with its full type, so that the call clearly picks the setter for
  // that attribute.
  EXPECT_TRUE(variableType->Value(IntrusivePtr_t<const DataValue_t>()).IsGood());
  // In scope while the refused calls below run; the test asserts nothing about what it collects.
  travo_test::TraceRecorder_t recorder;
  EXPECT_EQ(BadUnexpectedError, variableType->DataType(IntrusivePtr_t<const NodeId_t>()).Value());
  EXPECT_EQ(BadUnexpectedError, variableType->ArrayDimensions(IntrusivePtr_t<const ArrayUA_t<UInt32_t>>()).Value());
  // The inverse name follows the same rule as data type and dimensions: a null argument is refused
  // with an error status.
  EXPECT_EQ(BadUnexpectedError, referenceType->InverseName(IntrusivePtr_t<const ILocalizableText_t>()).Value());
}

TEST(NodeClasses, InverseNameFollowsThePreferredLocales)
{
  IntrusivePtr_t<AddressSpace_t> addressSpace = NewAddressSpace();
  Status_t status;
  IntrusivePtr_t<IReferenceTypeNode_t> referenceType = addressSpace->CreateReferenceTypeNode(Id(1), status);
  // Before any inverse name is stored the getter returns an unset pointer and says why through the
  // status, so callers must not use the result unchecked.
  EXPECT_FALSE(referenceType->InverseName(*Locales({"de"}), status).is_set());
  EXPECT_EQ(BadNoData, status.Value());

  ASSERT_TRUE(referenceType->InverseName(Texts({{"en", "ComponentOf"}, {"de", "KomponenteVon"}})).IsGood());
  struct Case {
    std::vector<std::string> locales;
    const char* expected;
  };
  // With {"de", "en"} the first preference is available and wins. With {"fr"} nothing matches, and
  // with an empty list nothing is asked for; both fall back to the English text, which was also
  // added first.
  const Case kCases[] = {{{"de", "en"}, "KomponenteVon"}, {{"fr"}, "ComponentOf"}, {{}, "ComponentOf"}};
  for (const Case& c : kCases) {
    // On the first row status still holds BadNoData from above, so the IsGood() check below also
    // proves that a successful lookup overwrites it.
    IntrusivePtr_t<const LocalizedText_t> text = referenceType->InverseName(*Locales(c.locales), status);
    ASSERT_TRUE(text.is_set());
    EXPECT_TRUE(status.IsGood());
    EXPECT_EQ(c.expected, TextOf(text->Text()));
  }
}

// A method is executable for a user only if the node allows it, the permissions call succeeds and
// its answer is true. A failure at any of these steps must give false.
TEST(NodeClasses, UserExecutableNeedsExecutableAndFailsClosed)
{
  struct Case {
    const char* name;
    bool executable;
    Status_t permissionsStatus;
    bool userExecutable;
    bool expected;
    // How often the permissions may be asked. Zero means the node has to decide without them.
    int32_t queries;
  };
  // In the first row the permissions would say yes, but they must not be consulted. In the last
  // row they write true and return BadInternalError, so the node must go by the status and not by
  // the answer.
  const Case kCases[] = {
      {"not executable, permissions not asked", false, Good, true, false, 0},
      {"executable and allowed", true, Good, true, true, 1},
      {"executable, user refused", true, Good, false, false, 1},
      {"executable, permissions fail", true, BadInternalError, true, false, 1},
  };
  IntrusivePtr_t<AddressSpace_t> addressSpace = NewAddressSpace();
  uint32_t id = 1;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Status_t status;
    IntrusivePtr_t<IMethodNode_t> method = addressSpace->CreateMethodNode(Id(id++), status);
    ASSERT_TRUE(method->Executable(c.executable).IsGood());
    // A new object per row, so the query counter starts at 0 each time.
    Permissions_t permissions;
    permissions.getStatus = c.permissionsStatus;
    permissions.executable = c.userExecutable;
    EXPECT_EQ(c.expected, method->UserExecutable(permissions));
    EXPECT_EQ(c.queries, permissions.queries.load());
  }
}

// Changing the user's right is passed on to the permissions, and the listener hears of it only
// when they accept.
TEST(NodeClasses, UserExecutableChangeGoesToThePermissions)
{
  IntrusivePtr_t<AddressSpace_t> addressSpace = NewAddressSpace();
  Status_t status;
  IntrusivePtr_t<IMethodNode_t> method = addressSpace->CreateMethodNode(Id(1), status);
  IntrusivePtr_t<AttributeListener_t> listener = Make<AttributeListener_t>();
  ASSERT_TRUE(method->AttributeChangedListenerAdd(listener).IsGood());
  Permissions_t permissions;
  permissions.setStatus = BadNotWritable;
  // The status of the permissions must come back unchanged, not replaced by a general error.
  EXPECT_EQ(BadNotWritable, method->UserExecutable(true, permissions).Value());
  permissions.setStatus = Good;
  EXPECT_TRUE(method->UserExecutable(true, permissions).IsGood());
  // Two calls but one entry: the refused change must stay silent. Attribute 22 is the user's
  // right, separate from 21, the node's own Executable.
  EXPECT_EQ((std::vector<std::string>{"Method:22"}), listener->Calls());
  // The node's own flag stays false, because the user's right is kept by the permissions and not
  // in the node.
  EXPECT_FALSE(method->Executable());
}

// Records who called and with what, returns a preset status and never uses the completion
// callback. Permissions, request and result are ignored, so a test cannot check here that they
// were handed over.
class Handler_t : public INodeMethodHandler_t, public Allocatable_t {
public:
  Status_t CallMethodBegin(const IntrusivePtr_t<const NodeId_t>& sessionId, uint32_t jobId, const IUserPermissions_t&,
                           uint32_t timeoutHint, const IntrusivePtr_t<IObjectNode_t>& objectNode,
                           const IntrusivePtr_t<IMethodNode_t>& methodNode,
                           const IntrusivePtr_t<const CallMethodRequest_t>&, const IntrusivePtr_t<CallMethodResult_t>&,
                           const IntrusivePtr_t<ICallbackCallMethodCompleted_t>&) override
  {
    session = sessionId.get();
    job = jobId;
    timeout = timeoutHint;
    object = objectNode.get();
    method = methodNode.get();
    return answer;
  }
  // Set by the test before the call to choose what the node gets back.
  Status_t answer = Good;
  // The pointers are for comparing addresses only and hold no count, so the test keeps the objects
  // alive.
  const NodeId_t* session = nullptr;
  uint32_t job = 0;
  uint32_t timeout = 0;
  const IObjectNode_t* object = nullptr;
  const IMethodNode_t* method = nullptr;
};

// Walks one method node through three states: no handler, a handler set, and the handler taken
// away again.
TEST(NodeClasses, MethodCallsGoToTheHandler)
{
  IntrusivePtr_t<AddressSpace_t> addressSpace = NewAddressSpace();
  Status_t status;
  IntrusivePtr_t<IMethodNode_t> method = addressSpace->CreateMethodNode(Id(1), status);
  IntrusivePtr_t<IObjectNode_t> object = addressSpace->CreateObjectNode(Id(2), status);
  Permissions_t permissions;
  IntrusivePtr_t<const NodeId_t> session = Id(77);
  IntrusivePtr_t<CallMethodRequest_t> request = Make<CallMethodRequest_t>();
  IntrusivePtr_t<CallMethodResult_t> result = Make<CallMethodResult_t>();
  // Left unset: neither the refusal nor Handler_t makes use of it.
  IntrusivePtr_t<ICallbackCallMethodCompleted_t> completion;

  travo_test::TraceRecorder_t recorder;
  EXPECT_EQ(BadNotImplemented,
            method->BeginMethodCall(session, 5, permissions, 100, object, request, result, completion).Value());
  // Counted before the last call of this test, which provokes the same status again and could
  // raise the number.
  EXPECT_EQ(1u, recorder.CountReports(BadNotImplemented));

  IntrusivePtr_t<Handler_t> handler = Make<Handler_t>();
  // A failure that differs from BadNotImplemented shows that the handler's own status is passed
  // through and that the handler was really reached.
  handler->answer = BadUserAccessDenied;
  ASSERT_TRUE(method->SetMethodHandler(handler).IsGood());
  EXPECT_EQ(BadUserAccessDenied,
            method->BeginMethodCall(session, 5, permissions, 100, object, request, result, completion).Value());
  EXPECT_EQ(session.get(), handler->session);
  // Job id and timeout differ, 5 and 100, so swapping the two on the way would be noticed.
  EXPECT_EQ(5u, handler->job);
  EXPECT_EQ(100u, handler->timeout);
  EXPECT_EQ(object.get(), handler->object);
  EXPECT_EQ(method.get(), handler->method);

  // An unset pointer is accepted and takes the handler off, after which calls are refused as at
  // the start.
  ASSERT_TRUE(method->SetMethodHandler(IntrusivePtr_t<INodeMethodHandler_t>()).IsGood());
  EXPECT_EQ(BadNotImplemented,
            method->BeginMethodCall(session, 5, permissions, 100, object, request, result, completion).Value());
}

// Casts every node to all eight typed interfaces, to make sure that code choosing its path by cast
// cannot take a node for two classes.
TEST(NodeClasses, TypedCastsMatchOnlyTheirOwnClass)
{
  IntrusivePtr_t<AddressSpace_t> addressSpace = NewAddressSpace();
  uint32_t id = 1;
  for (const ClassCase& c : kClasses) {
    SCOPED_TRACE(c.name);
    IntrusivePtr_t<INode_t> node = Create(*addressSpace, c.name, id++);
    // Each comparison adds 0 or 1. A sum of 1 shows that a single interface matched, though not
    // which one; 2 would mean that two interfaces claim the node, and 0 that none does.
    int32_t matches = (RuntimeCast<IObjectNode_t*>(node.get()) != nullptr) +
                      (RuntimeCast<IVariableNode_t*>(node.get()) != nullptr) +
                      (RuntimeCast<IMethodNode_t*>(node.get()) != nullptr) +
                      (RuntimeCast<IObjectTypeNode_t*>(node.get()) != nullptr) +
                      (RuntimeCast<IVariableTypeNode_t*>(node.get()) != nullptr) +
                      (RuntimeCast<IReferenceTypeNode_t*>(node.get()) != nullptr) +
                      (RuntimeCast<IDataTypeNode_t*>(node.get()) != nullptr) +
                      (RuntimeCast<IViewNode_t*>(node.get()) != nullptr);
    EXPECT_EQ(1, matches);
  }
}

}  // namespace
