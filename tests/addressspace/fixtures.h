/*
 * Gives the address space tests short builders for ids, names and texts, and doubles for the
 * interfaces that nodes call out to. A test makes a double, sets its public answer or mask fields,
 * hands it over, and afterwards reads back what was recorded. The listener doubles funnel their
 * typed overloads into one private Record, so the recorded string shows which overload was chosen.
 * Their call lists are guarded by a mutex, whereas the reader/writer and the completion use plain
 * fields. Permissions_t has its own counting methods that do nothing and can sit on the stack,
 * while the listeners are created through Make.
 */
#ifndef TRAVO_TESTS_ADDRESSSPACE_FIXTURES_H
#define TRAVO_TESTS_ADDRESSSPACE_FIXTURES_H

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "addressspace/i_address_space_listener.h"
#include "addressspace/i_callback_node_value_attribute_access_completed.h"
#include "addressspace/i_node_attribute_about_to_be_read_listener.h"
#include "addressspace/i_node_attribute_changed_listener.h"
#include "addressspace/i_node_references_changed_listener.h"
#include "addressspace/i_node_value_attribute_reader_writer.h"
#include "core/i_user_permissions.h"
#include "runtime/allocatable.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/safe_ref_count.h"
#include "types/access_level.h"
#include "types/array_ua.h"
#include "types/attribute_id_mask.h"
#include "types/data_value.h"
#include "types/localizable_text_stored.h"
#include "types/localized_text.h"
#include "types/node_id_numeric.h"
#include "types/node_id_string.h"
#include "types/node_type_mask.h"
#include "types/qualified_name.h"
#include "types/string.h"
#include "types/write_mask.h"

namespace as_test {

using namespace travo;

// SafeRefCount_t<T> supplies the counting that T leaves out, and the new object goes straight into
// a counted pointer. No arguments are passed on, so T must be default constructible; the listeners
// therefore need a default for their mask.
template <typename T>
IntrusivePtr_t<T> Make()
{
  return IntrusivePtr_t<T>(new SafeRefCount_t<T>());
}

// The namespace defaults to 1, so an id in namespace 0 has to say so, as in Id(47, 0).
IntrusivePtr_t<const NodeId_t> Id(uint32_t identifier, uint16_t namespaceIndex = 1);
IntrusivePtr_t<const NodeId_t> TextId(const char* identifier, uint16_t namespaceIndex = 1);
IntrusivePtr_t<String_t> Text(const std::string& text);
// Turns a String_t back into a std::string so that a test can compare it with a literal.
std::string TextOf(const String_t& text);
IntrusivePtr_t<const QualifiedName_t> Name(const char* name, uint16_t namespaceIndex = 1);
IntrusivePtr_t<LocalizableTextStored_t> Texts(const std::vector<std::pair<std::string, std::string>>& localeAndText);
IntrusivePtr_t<ArrayUA_t<String_t>> Locales(const std::vector<std::string>& locales);
// The pointer becomes a std::string on its way to Text, so it must not be null; an empty string is
// fine.
IntrusivePtr_t<const DataValue_t> StringValue(const char* text);

// Permissions whose answers a test sets; every query is counted.
// A plain object on the test's stack: counting it changes nothing.
class Permissions_t : public IUserPermissions_t, public Allocatable_t {
public:
  // The count never reaches zero, so no holder deletes the object through Release. In return the
  // test must keep it in scope for as long as anything points at it.
  int32_t RefCount() const override { return 1; }
  void AddRef() const override {}
  void Release() const override {}
  // Equality is identity: two doubles with the same settings still compare unequal.
  bool operator==(const IUserPermissions_t& other) const override { return &other == this; }
  bool operator!=(const IUserPermissions_t& other) const override { return &other != this; }
  Status_t GetVariableNodeUserAccessLevel(const IVariableNode_t&, AccessLevel_t& level) const override;
  Status_t SetVariableNodeUserAccessLevel(const IVariableNode_t&, const AccessLevel_t& level) const override;
  Status_t GetNodeUserWriteMask(const INode_t&, WriteMask_t& mask) const override;
  Status_t SetNodeUserWriteMask(const INode_t&, const WriteMask_t& mask) const override;
  // The parameter has the same name as the field below. The definition calls it answer instead, so
  // that visible there means the field; the executable query does the same.
  Status_t GetNodeUserVisibility(const INode_t&, bool& visible) const override;
  Status_t SetNodeUserVisibility(const INode_t&, bool visible) const override;
  Status_t GetMethodNodeUserExecutable(const IMethodNode_t&, bool& executable) const override;
  Status_t SetMethodNodeUserExecutable(const IMethodNode_t&, bool executable) const override;

  // Returned by all four Get methods after they have filled in the answer.
  Status_t getStatus = Good;
  // Returned by all four Set methods, which store nothing: a Good set does not change what the
  // next query answers.
  Status_t setStatus = Good;
  // All bits are set by default, so a test clears the ones it wants refused; 0xFE, for example,
  // withholds only the lowest bit.
  uint8_t accessLevel = 0xFF;
  uint32_t writeMask = 0xFFFFFFFFu;
  bool visible = true;
  bool executable = true;
  // Mutable because the interface's methods are const, and atomic so that concurrent queries are
  // not lost. The four Get methods share it, so a test that triggers two kinds of query sees their
  // sum.
  mutable std::atomic<int32_t> queries{0};
  // Counts attempts, not successes: it goes up even when setStatus is bad.
  mutable std::atomic<int32_t> changes{0};
};

// Records every notification as "<class>:<attribute id>" in arrival order.
class AttributeListener_t : public INodeAttributeChangedListener_t,
                            public INodeAttributeAboutToBeReadListener_t,
                            public Allocatable_t {
public:
  // Bit n of the mask asks for attribute id n. For example, 1u << 12 = 0x1000 asks for the
  // attribute that is recorded as "Object:12" on an object. The default asks for ids 0 to 31.
  explicit AttributeListener_t(uint32_t mask = 0xFFFFFFFFu) : mask(mask) {}

  // The prefix comes from the overload that was called, not from asking the node. A node class
  // that notified through the wrong overload would therefore show up under the wrong name.
  void AttributeChanged(IReferenceTypeNode_t&, uint32_t id) override { Record("ReferenceType", id); }
  void AttributeChanged(IDataTypeNode_t&, uint32_t id) override { Record("DataType", id); }
  void AttributeChanged(IVariableTypeNode_t&, uint32_t id) override { Record("VariableType", id); }
  void AttributeChanged(IVariableNode_t&, uint32_t id) override { Record("Variable", id); }
  void AttributeChanged(IMethodNode_t&, uint32_t id) override { Record("Method", id); }
  void AttributeChanged(IViewNode_t&, uint32_t id) override { Record("View", id); }
  void AttributeChanged(IObjectTypeNode_t&, uint32_t id) override { Record("ObjectType", id); }
  void AttributeChanged(IObjectNode_t&, uint32_t id) override { Record("Object", id); }
  // These record the same strings as the change overloads. A test that must tell a read from a
  // change needs a separate listener for each.
  void AttributeAboutToBeRead(IReferenceTypeNode_t&, uint32_t id) override { Record("ReferenceType", id); }
  void AttributeAboutToBeRead(IDataTypeNode_t&, uint32_t id) override { Record("DataType", id); }
  void AttributeAboutToBeRead(IVariableTypeNode_t&, uint32_t id) override { Record("VariableType", id); }
  void AttributeAboutToBeRead(IVariableNode_t&, uint32_t id) override { Record("Variable", id); }
  void AttributeAboutToBeRead(IMethodNode_t&, uint32_t id) override { Record("Method", id); }
  void AttributeAboutToBeRead(IViewNode_t&, uint32_t id) override { Record("View", id); }
  void AttributeAboutToBeRead(IObjectTypeNode_t&, uint32_t id) override { Record("ObjectType", id); }
  void AttributeAboutToBeRead(IObjectNode_t&, uint32_t id) override { Record("Object", id); }
  // Every node gets the same mask. Record does no filtering of its own, so an unwanted call that
  // arrives anyway is recorded and can fail the test.
  AttributeIdMask_t AttributesOfInterest(const INode_t&) override { return AttributeIdMask_t(mask); }

  std::vector<std::string> Calls() const;
  // Lets a test drop the notifications caused by its own setup before the step it wants to check.
  void Clear();

  // Nothing here tells a node that the mask has changed, so set it before handing the listener
  // over.
  uint32_t mask;

private:
  void Record(const char* nodeClass, uint32_t attributeId);
  // Mutable so that the const Calls() can lock it.
  mutable std::mutex mutex_;
  std::vector<std::string> calls_;
};

// Records "added:<class>" and "removed:<class>" with the references told.
class ReferencesListener_t : public INodeReferencesChangedListener_t, public Allocatable_t {
public:
  // There is no mask in this double, so each reference change it is told about gets recorded. As
  // with attributes, the overload that was called decides the class in the string.
  void ReferenceAdded(IReferenceTypeNode_t&, const IntrusivePtr_t<IReference_t>& r) override { Record("added:ReferenceType", r); }
  void ReferenceAdded(IDataTypeNode_t&, const IntrusivePtr_t<IReference_t>& r) override { Record("added:DataType", r); }
  void ReferenceAdded(IVariableTypeNode_t&, const IntrusivePtr_t<IReference_t>& r) override { Record("added:VariableType", r); }
  void ReferenceAdded(IVariableNode_t&, const IntrusivePtr_t<IReference_t>& r) override { Record("added:Variable", r); }
  void ReferenceAdded(IMethodNode_t&, const IntrusivePtr_t<IReference_t>& r) override { Record("added:Method", r); }
  void ReferenceAdded(IViewNode_t&, const IntrusivePtr_t<IReference_t>& r) override { Record("added:View", r); }
  void ReferenceAdded(IObjectTypeNode_t&, const IntrusivePtr_t<IReference_t>& r) override { Record("added:ObjectType", r); }
  void ReferenceAdded(IObjectNode_t&, const IntrusivePtr_t<IReference_t>& r) override { Record("added:Object", r); }
  void ReferenceRemoved(IReferenceTypeNode_t&, const IntrusivePtr_t<IReference_t>& r) override { Record("removed:ReferenceType", r); }
  void ReferenceRemoved(IDataTypeNode_t&, const IntrusivePtr_t<IReference_t>& r) override { Record("removed:DataType", r); }
  void ReferenceRemoved(IVariableTypeNode_t&, const IntrusivePtr_t<IReference_t>& r) override { Record("removed:VariableType", r); }
  void ReferenceRemoved(IVariableNode_t&, const IntrusivePtr_t<IReference_t>& r) override { Record("removed:Variable", r); }
  void ReferenceRemoved(IMethodNode_t&, const IntrusivePtr_t<IReference_t>& r) override { Record("removed:Method", r); }
  void ReferenceRemoved(IViewNode_t&, const IntrusivePtr_t<IReference_t>& r) override { Record("removed:View", r); }
  void ReferenceRemoved(IObjectTypeNode_t&, const IntrusivePtr_t<IReference_t>& r) override { Record("removed:ObjectType", r); }
  void ReferenceRemoved(IObjectNode_t&, const IntrusivePtr_t<IReference_t>& r) override { Record("removed:Object", r); }

  std::vector<std::string> Calls() const;
  // Runs parallel to Calls(): the same index means the same notification. Each accessor locks
  // separately, so read the two once the changes are over.
  std::vector<const IReference_t*> References() const;

private:
  void Record(const char* call, const IntrusivePtr_t<IReference_t>& reference);
  mutable std::mutex mutex_;
  std::vector<std::string> calls_;
  std::vector<const IReference_t*> references_;
};

// Records "added:<class>" and "removed" for the classes in its mask.
class AddressSpaceListener_t : public IAddressSpaceListener_t, public Allocatable_t {
public:
  // The default sets eight bits, as many as there are NodeAdded overloads. The node class values
  // 1, 2, 4 up to 128 add up to the same 255.
  explicit AddressSpaceListener_t(uint32_t mask = 0xFFu) : mask(mask) {}

  void NodeAdded(const IntrusivePtr_t<IReferenceTypeNode_t>&) override { Record("added:ReferenceType"); }
  void NodeAdded(const IntrusivePtr_t<IDataTypeNode_t>&) override { Record("added:DataType"); }
  void NodeAdded(const IntrusivePtr_t<IVariableTypeNode_t>&) override { Record("added:VariableType"); }
  void NodeAdded(const IntrusivePtr_t<IVariableNode_t>&) override { Record("added:Variable"); }
  void NodeAdded(const IntrusivePtr_t<IMethodNode_t>&) override { Record("added:Method"); }
  void NodeAdded(const IntrusivePtr_t<IViewNode_t>&) override { Record("added:View"); }
  void NodeAdded(const IntrusivePtr_t<IObjectTypeNode_t>&) override { Record("added:ObjectType"); }
  void NodeAdded(const IntrusivePtr_t<IObjectNode_t>&) override { Record("added:Object"); }
  // A removal arrives as a plain INode_t, so the recorded string has no class. The definition also
  // counts the node's remaining references during the call, because that state may be gone
  // afterwards.
  void NodeRemoved(const IntrusivePtr_t<INode_t>& node) override;
  // The answer depends neither on the node nor on the second argument, so one listener has the
  // same interest everywhere.
  NodeTypeMask_t NodeTypesOfInterest(const INode_t&, uint32_t) override { return NodeTypeMask_t(mask); }

  std::vector<std::string> Calls() const;

  uint32_t mask;
  // How many references the removed node still had when the listener was told.
  int32_t referencesAtRemoval = -1;

private:
  void Record(const std::string& call);
  mutable std::mutex mutex_;
  std::vector<std::string> calls_;
};

// A reader/writer whose answers a test sets; it records what the node handed it.
class ReaderWriter_t : public INodeValueAttributeReaderWriter_t, public Allocatable_t {
public:
  // Only reports the flag. The read methods below do not consult it, so a synchronous read made in
  // spite of false is still recorded.
  bool CanReadSynchronously(const IVariableNode_t&) override { return canRead; }
  Status_t ReadValueAttributeBegin(const IntrusivePtr_t<IVariableNode_t>& node, uint32_t maxAge,
                                   bool setSourceTimestamp, const IntrusivePtr_t<const ArrayUA_t<String_t>>&,
                                   const IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>&, uint32_t jobId,
                                   uint32_t timeoutHint,
                                   const IntrusivePtr_t<ICallbackNodeValueAttributeAccessCompleted_t>&) override;
  Status_t ReadValueAttribute(const IVariableNode_t& node, uint32_t maxAge, bool setSourceTimestamp,
                              const IntrusivePtr_t<const ArrayUA_t<String_t>>&,
                              const IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>&, uint32_t jobId,
                              uint32_t timeoutHint, IntrusivePtr_t<DataValue_t>& result,
                              IntrusivePtr_t<DiagnosticInfo_t>&) override;
  bool CanWriteSynchronously(const IVariableNode_t&) override { return canWrite; }
  Status_t WriteValueAttributeBegin(const IntrusivePtr_t<IVariableNode_t>& node,
                                    const IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>&,
                                    const IntrusivePtr_t<const DataValue_t>& value, uint32_t jobId,
                                    uint32_t timeoutHint,
                                    const IntrusivePtr_t<ICallbackNodeValueAttributeAccessCompleted_t>&) override;
  Status_t WriteValueAttribute(IVariableNode_t& node, const IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>&,
                               const IntrusivePtr_t<const DataValue_t>& value, uint32_t jobId, uint32_t timeoutHint,
                               IntrusivePtr_t<DiagnosticInfo_t>&) override;

  // Both flags start false, so a test that wants the synchronous path has to opt in.
  bool canRead = false;
  bool canWrite = false;
  // One status shared by the two read and the two write methods.
  Status_t answer = Good;
  // What the last call received.
  std::string lastCall;
  // Null until the first call, so together with an empty lastCall it shows that the reader/writer
  // was not reached. It holds no count on the node.
  const INode_t* lastNode = nullptr;
  bool lastSourceTimestamp = false;
  // Zero is also a value a caller may pass, so a test proves more by using a nonzero number or by
  // checking lastCall as well.
  uint32_t lastMaxAge = 0;
  uint32_t lastJobId = 0;
  uint32_t lastTimeoutHint = 0;
  // Set by the write methods only; a later read leaves the pointer of the earlier write in place.
  const DataValue_t* lastValue = nullptr;
};

// Counts the completions it receives.
class Completion_t : public ICallbackNodeValueAttributeAccessCompleted_t, public Allocatable_t {
public:
  Status_t ReadValueAttributeCompleted(const IntrusivePtr_t<DataValue_t>& value,
                                       const IntrusivePtr_t<DiagnosticInfo_t>&) override
  {
    // Forwards to the shorter overload, so a completion with diagnostics is counted once and in
    // the same counter. The diagnostics are dropped.
    return ReadValueAttributeCompleted(value);
  }
  Status_t ReadValueAttributeCompleted(const IntrusivePtr_t<DataValue_t>& value) override
  {
    ++reads;
    // Holding a counted pointer lets the test inspect the value after the sender has let go of its
    // own.
    lastValue = value;
    return Good;
  }
  Status_t WriteValueAttributeCompleted(Status_t result, const IntrusivePtr_t<DiagnosticInfo_t>&) override
  {
    return WriteValueAttributeCompleted(result);
  }
  // The status is not kept, so a test can see that a write completed but not with what result.
  Status_t WriteValueAttributeCompleted(Status_t) override
  {
    ++writes;
    return Good;
  }

  // Plain integers, meant for completions that arrive on the test's own thread.
  int32_t reads = 0;
  int32_t writes = 0;
  IntrusivePtr_t<DataValue_t> lastValue;
};

IntrusivePtr_t<AttributeListener_t> AttributeListenerFor(uint32_t mask);
IntrusivePtr_t<AddressSpaceListener_t> AddressSpaceListenerFor(uint32_t mask);

}  // namespace as_test

#endif
