/*
 * Implements the builders and recording doubles shared by the address space tests. The builders
 * wrap new counted objects in intrusive pointers and check their copies and list operations with
 * EXPECT_TRUE, which reports a failure in the calling test but still lets the builder return. The
 * permissions double writes a preset answer and returns a preset status independently of each
 * other. The listeners append to vectors under a mutex and hand out copies, while the
 * reader/writer overwrites one set of last-call fields and leaves the completion it is given
 * alone.
 */
#include "tests/addressspace/fixtures.h"

#include <gtest/gtest.h>

#include "addressspace/i_node.h"
#include "addressspace/i_variable_node.h"
#include "addressspace/i_iterator.h"
#include "addressspace/i_reference.h"

namespace as_test {

IntrusivePtr_t<const NodeId_t> Id(uint32_t identifier, uint16_t namespaceIndex)
{
  IntrusivePtr_t<NodeIdNumeric_t> id = Make<NodeIdNumeric_t>();
  // Initialise takes the namespace first, the reverse of this helper's own order: Id(47, 0)
  // becomes Initialise(0, 47). Both are integers, so a swap would still compile.
  id->Initialise(namespaceIndex, identifier);
  return id;
}

IntrusivePtr_t<String_t> Text(const std::string& text)
{
  IntrusivePtr_t<String_t> value = Make<String_t>();
  // An empty text skips CopyFrom, so the String_t stays as its constructor left it.
  if (!text.empty()) {
    EXPECT_TRUE(value->CopyFrom(text.c_str()).IsGood());
  }
  return value;
}

std::string TextOf(const String_t& text)
{
  StringView_t view = text.View();
  // The check comes before the cast to size_t, where a length of -1 would turn into a huge count,
  // and before data is touched.
  if (view.length <= 0) return std::string();
  // The view carries its own length, so the copy does not depend on a terminating NUL.
  return std::string(reinterpret_cast<const char*>(view.data), size_t(view.length));
}

IntrusivePtr_t<const NodeId_t> TextId(const char* identifier, uint16_t namespaceIndex)
{
  IntrusivePtr_t<NodeIdString_t> id = Make<NodeIdString_t>();
  id->NamespaceIndex() = namespaceIndex;
  EXPECT_TRUE(id->Identifier().CopyFrom(identifier).IsGood());
  return id;
}

IntrusivePtr_t<const QualifiedName_t> Name(const char* name, uint16_t namespaceIndex)
{
  IntrusivePtr_t<QualifiedName_t> value = Make<QualifiedName_t>();
  value->NamespaceIndex() = namespaceIndex;
  EXPECT_TRUE(value->Name().CopyFrom(name).IsGood());
  return value;
}

// Each pair is locale first, then text, and entries are added in the given order.
IntrusivePtr_t<LocalizableTextStored_t> Texts(const std::vector<std::pair<std::string, std::string>>& localeAndText)
{
  IntrusivePtr_t<LocalizableTextStored_t> stored = Make<LocalizableTextStored_t>();
  for (const auto& entry : localeAndText) {
    IntrusivePtr_t<LocalizedText_t> text = Make<LocalizedText_t>();
    // An empty locale leaves Locale() untouched, while the text is copied even when it is empty.
    if (!entry.first.empty()) {
      EXPECT_TRUE(text->Locale().CopyFrom(entry.first.c_str()).IsGood());
    }
    EXPECT_TRUE(text->Text().CopyFrom(entry.second.c_str()).IsGood());
    EXPECT_TRUE(stored->AddText(text).IsGood());
  }
  return stored;
}

IntrusivePtr_t<ArrayUA_t<String_t>> Locales(const std::vector<std::string>& locales)
{
  IntrusivePtr_t<ArrayUA_t<String_t>> array = Make<ArrayUA_t<String_t>>();
  // The array gets its size before the loop fills it by index. An empty list gives Initialise(0)
  // and no loop pass, so callers still receive an array object rather than a null pointer.
  EXPECT_TRUE(array->Initialise(int32_t(locales.size())).IsGood());
  for (size_t i = 0; i < locales.size(); ++i) (*array)[uint32_t(i)] = Text(locales[i]);
  return array;
}

IntrusivePtr_t<const DataValue_t> StringValue(const char* text)
{
  IntrusivePtr_t<DataValue_t> value = Make<DataValue_t>();
  // Only the value is set; the other parts of the DataValue_t stay as constructed.
  value->Value() = Text(text);
  return value;
}

IntrusivePtr_t<AttributeListener_t> AttributeListenerFor(uint32_t mask)
{
  IntrusivePtr_t<AttributeListener_t> listener = Make<AttributeListener_t>();
  // Make passes no constructor arguments, so the mask is narrowed afterwards, before anyone else
  // can see the listener.
  listener->mask = mask;
  return listener;
}

IntrusivePtr_t<AddressSpaceListener_t> AddressSpaceListenerFor(uint32_t mask)
{
  IntrusivePtr_t<AddressSpaceListener_t> listener = Make<AddressSpaceListener_t>();
  listener->mask = mask;
  return listener;
}

// The node argument is ignored: one preset answer serves every node that is asked about.
Status_t Permissions_t::GetVariableNodeUserAccessLevel(const IVariableNode_t&, AccessLevel_t& level) const
{
  ++queries;
  level = accessLevel;
  return getStatus;
}

// The requested level is dropped. The call is counted, and later queries still answer from
// accessLevel.
Status_t Permissions_t::SetVariableNodeUserAccessLevel(const IVariableNode_t&, const AccessLevel_t&) const
{
  ++changes;
  return setStatus;
}

Status_t Permissions_t::GetNodeUserWriteMask(const INode_t&, WriteMask_t& mask) const
{
  ++queries;
  mask = writeMask;
  return getStatus;
}

Status_t Permissions_t::SetNodeUserWriteMask(const INode_t&, const WriteMask_t&) const
{
  ++changes;
  return setStatus;
}

Status_t Permissions_t::GetNodeUserVisibility(const INode_t&, bool& answer) const
{
  ++queries;
  answer = visible;
  return getStatus;
}

Status_t Permissions_t::SetNodeUserVisibility(const INode_t&, bool) const
{
  ++changes;
  return setStatus;
}

Status_t Permissions_t::GetMethodNodeUserExecutable(const IMethodNode_t&, bool& answer) const
{
  ++queries;
  // The answer is written even when getStatus is bad. With executable = true and getStatus =
  // BadInternalError the caller receives true plus a failure, which shows whether it honours the
  // status.
  answer = executable;
  return getStatus;
}

Status_t Permissions_t::SetMethodNodeUserExecutable(const IMethodNode_t&, bool) const
{
  ++changes;
  return setStatus;
}

// Changes and reads produce the same text, so setting and then reading attribute 3 of an object
// gives "Object:3" twice.
void AttributeListener_t::Record(const char* nodeClass, uint32_t attributeId)
{
  std::lock_guard<std::mutex> guard(mutex_);
  calls_.push_back(std::string(nodeClass) + ":" + std::to_string(attributeId));
}

std::vector<std::string> AttributeListener_t::Calls() const
{
  std::lock_guard<std::mutex> guard(mutex_);
  // The copy is made before the guard is released, so the caller can compare it without holding
  // the mutex.
  return calls_;
}

void AttributeListener_t::Clear()
{
  std::lock_guard<std::mutex> guard(mutex_);
  calls_.clear();
}

// Both vectors grow under one lock, so entry i of calls_ and entry i of references_ belong to the
// same notification.
void ReferencesListener_t::Record(const char* call, const IntrusivePtr_t<IReference_t>& reference)
{
  std::lock_guard<std::mutex> guard(mutex_);
  calls_.push_back(call);
  // A raw pointer is enough for identity checks but holds no count, so the test must keep the
  // reference alive itself if it wants to look inside.
  references_.push_back(reference.get());
}

std::vector<std::string> ReferencesListener_t::Calls() const
{
  std::lock_guard<std::mutex> guard(mutex_);
  return calls_;
}

std::vector<const IReference_t*> ReferencesListener_t::References() const
{
  std::lock_guard<std::mutex> guard(mutex_);
  return references_;
}

void AddressSpaceListener_t::NodeRemoved(const IntrusivePtr_t<INode_t>& node)
{
  Status_t status;
  IntrusivePtr_t<const IIterator_t<IReference_t>> iterator = node->ReferencesIterator(status);
  int32_t count = 0;
  // An unset iterator counts as no references. Otherwise the walk ends when Next() returns an
  // unset pointer.
  if (iterator.is_set()) {
    while (iterator->Next().is_set()) ++count;
  }
  // Holds the latest removal only; a second one overwrites it.
  referencesAtRemoval = count;
  Record("removed");
}

void AddressSpaceListener_t::Record(const std::string& call)
{
  std::lock_guard<std::mutex> guard(mutex_);
  calls_.push_back(call);
}

std::vector<std::string> AddressSpaceListener_t::Calls() const
{
  std::lock_guard<std::mutex> guard(mutex_);
  return calls_;
}

// Nothing completes by itself here: the callback is ignored, so a test that wants a completion has
// to deliver it.
Status_t ReaderWriter_t::ReadValueAttributeBegin(const IntrusivePtr_t<IVariableNode_t>& node, uint32_t maxAge,
                                                 bool setSourceTimestamp,
                                                 const IntrusivePtr_t<const ArrayUA_t<String_t>>&,
                                                 const IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>&,
                                                 uint32_t jobId, uint32_t timeoutHint,
                                                 const IntrusivePtr_t<ICallbackNodeValueAttributeAccessCompleted_t>&)
{
  lastCall = "ReadValueAttributeBegin";
  lastNode = node.get();
  lastMaxAge = maxAge;
  lastSourceTimestamp = setSourceTimestamp;
  lastJobId = jobId;
  lastTimeoutHint = timeoutHint;
  return answer;
}

// The result and diagnostic parameters are left untouched, so even a Good answer returns the
// caller's own pointers unchanged.
Status_t ReaderWriter_t::ReadValueAttribute(const IVariableNode_t& node, uint32_t maxAge, bool setSourceTimestamp,
                                            const IntrusivePtr_t<const ArrayUA_t<String_t>>&,
                                            const IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>&, uint32_t jobId,
                                            uint32_t timeoutHint, IntrusivePtr_t<DataValue_t>&,
                                            IntrusivePtr_t<DiagnosticInfo_t>&)
{
  lastCall = "ReadValueAttribute";
  lastNode = &node;
  lastMaxAge = maxAge;
  lastSourceTimestamp = setSourceTimestamp;
  lastJobId = jobId;
  lastTimeoutHint = timeoutHint;
  return answer;
}

// A write carries no maximum age or timestamp flag, so those two fields keep the values of an
// earlier read.
Status_t ReaderWriter_t::WriteValueAttributeBegin(const IntrusivePtr_t<IVariableNode_t>& node,
                                                  const IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>&,
                                                  const IntrusivePtr_t<const DataValue_t>& value, uint32_t jobId,
                                                  uint32_t timeoutHint,
                                                  const IntrusivePtr_t<ICallbackNodeValueAttributeAccessCompleted_t>&)
{
  lastCall = "WriteValueAttributeBegin";
  lastNode = node.get();
  lastValue = value.get();
  lastJobId = jobId;
  lastTimeoutHint = timeoutHint;
  return answer;
}

Status_t ReaderWriter_t::WriteValueAttribute(IVariableNode_t& node, const IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>&,
                                             const IntrusivePtr_t<const DataValue_t>& value, uint32_t jobId,
                                             uint32_t timeoutHint, IntrusivePtr_t<DiagnosticInfo_t>&)
{
  lastCall = "WriteValueAttribute";
  lastNode = &node;
  // Kept for comparing addresses; it does not keep the value alive, and nothing is written to the
  // node.
  lastValue = value.get();
  lastJobId = jobId;
  lastTimeoutHint = timeoutHint;
  return answer;
}

}  // namespace as_test
