#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "addressspace/i_iterator.h"
#include "addressspace/i_node.h"
#include "addressspace/i_node_attribute_about_to_be_read_listener.h"
#include "addressspace/i_node_attribute_changed_listener.h"
#include "addressspace/i_node_references_changed_listener.h"
#include "addressspace/i_reference.h"
#include "addressspace/i_reference_type_node.h"
#include "runtime/status.h"
#include "tests/support/trace_recorder.h"
#include "tests/support/failing_new.h"
#include "tests/types/identifiers/identifier_fixtures.h"
#include "types/array_ua.h"
#include "types/localizable_text_from_display_name.h"
#include "types/localizable_text_stored.h"
#include "types/localized_text.h"
#include "types/node_class.h"
#include "types/qualified_name.h"
#include "types/write_mask.h"

namespace {

using namespace travo;
using identifier_fixtures::Make;
using identifier_fixtures::SetText;
using identifier_fixtures::TextOf;

// A node that only has a display name: whatever it is asked for that, it answers
// from a stored text, and it remembers the preference list it was given.
class DisplayNameNode_t : public INode_t {
public:
  IntrusivePtr_t<LocalizableTextStored_t> names = Make<LocalizableTextStored_t>();
  uint32_t lastPreferenceCount = 0xFFFFFFFFu;

  IntrusivePtr_t<const LocalizedText_t> DisplayName(const ArrayUA_t<String_t>& localeIds,
                                                    Status_t& status) const override
  {
    const_cast<DisplayNameNode_t*>(this)->lastPreferenceCount = localeIds.Count();
    return names->GetText(localeIds, status);
  }

  const void* RuntimeCast(const void* typeTag) const override { return typeTag == TypeTag() ? this : nullptr; }
  void* RuntimeCast(const void* typeTag) override { return typeTag == TypeTag() ? this : nullptr; }

  IntrusivePtr_t<const NodeId_t> NodeId() const override { return IntrusivePtr_t<const NodeId_t>(); }
  NodeClass_t NodeClass() const override { return NodeClass_t(); }
  Status_t BrowseName(const IntrusivePtr_t<const QualifiedName_t>&) override { return BadNotSupported; }
  IntrusivePtr_t<const QualifiedName_t> BrowseName() const override { return IntrusivePtr_t<const QualifiedName_t>(); }
  Status_t DisplayName(const IntrusivePtr_t<ILocalizableText_t>&) override { return BadNotSupported; }
  Status_t Description(const IntrusivePtr_t<ILocalizableText_t>&) override { return BadNotSupported; }
  IntrusivePtr_t<const LocalizedText_t> Description(const ArrayUA_t<String_t>&, Status_t& status) const override
  {
    status = BadNotSupported;
    return IntrusivePtr_t<const LocalizedText_t>();
  }
  Status_t WriteMask(const WriteMask_t&) override { return BadNotSupported; }
  WriteMask_t WriteMask() const override { return WriteMask_t(); }
  Status_t UserWriteMask(const WriteMask_t&, const IUserPermissions_t&) override { return BadNotSupported; }
  WriteMask_t UserWriteMask(const IUserPermissions_t&) const override { return WriteMask_t(); }
  Status_t Alias(const IntrusivePtr_t<const NodeId_t>&) override { return BadNotSupported; }
  IntrusivePtr_t<const NodeId_t> Alias() const override { return IntrusivePtr_t<const NodeId_t>(); }
  Status_t Hide(bool) override { return BadNotSupported; }
  bool Hide() const override { return false; }
  Status_t RequiresSecureTransportLayer(bool) override { return BadNotSupported; }
  bool RequiresSecureTransportLayer() const override { return false; }
  Status_t ApplicationContextHandle(const IntrusivePtr_t<IRefCount_t>&) override { return BadNotSupported; }
  IntrusivePtr_t<IRefCount_t> ApplicationContextHandle() const override { return IntrusivePtr_t<IRefCount_t>(); }
  bool UserVisibility(const IUserPermissions_t&) const override { return true; }
  bool IsRemoved() const override { return false; }
  Status_t SetAttributeAboutToBeReadListener(const IntrusivePtr_t<INodeAttributeAboutToBeReadListener_t>&) override
  {
    return BadNotSupported;
  }
  Status_t AttributeChangedListenerAdd(const IntrusivePtr_t<INodeAttributeChangedListener_t>&) override
  {
    return BadNotSupported;
  }
  Status_t AttributeChangedListenerRemove(const IntrusivePtr_t<INodeAttributeChangedListener_t>&) override
  {
    return BadNotSupported;
  }
  IntrusivePtr_t<const IIterator_t<IReference_t>> ReferencesIterator(Status_t& status) const override
  {
    status = BadNotSupported;
    return IntrusivePtr_t<const IIterator_t<IReference_t>>();
  }
  IntrusivePtr_t<IIterator_t<IReference_t>> ReferencesMutableIterator(Status_t& status) override
  {
    status = BadNotSupported;
    return IntrusivePtr_t<IIterator_t<IReference_t>>();
  }
  Status_t ReferencesRemoveAllReferences() override { return BadNotSupported; }
  Status_t ReferencesRemoveReference(const IntrusivePtr_t<IReference_t>&) override { return BadNotSupported; }
  Status_t ReferencesChangedListenerAdd(const IntrusivePtr_t<INodeReferencesChangedListener_t>&) override
  {
    return BadNotSupported;
  }
  Status_t ReferencesChangedListenerRemove(const IntrusivePtr_t<INodeReferencesChangedListener_t>&) override
  {
    return BadNotSupported;
  }
  IntrusivePtr_t<IReference_t> ReferencesAddReference(const IntrusivePtr_t<const NodeId_t>&,
                                                      const IntrusivePtr_t<const NodeId_t>&, bool,
                                                      Status_t& status) override
  {
    status = BadNotSupported;
    return IntrusivePtr_t<IReference_t>();
  }
  IntrusivePtr_t<IReference_t> ReferencesAddReference(const IntrusivePtr_t<IReferenceTypeNode_t>&,
                                                      const IntrusivePtr_t<INode_t>&, bool, Status_t& status) override
  {
    status = BadNotSupported;
    return IntrusivePtr_t<IReference_t>();
  }
  IntrusivePtr_t<IReference_t> ReferencesFindReference(const NodeId_t&, const NodeId_t&, bool,
                                                       Status_t& status) const override
  {
    status = BadNotSupported;
    return IntrusivePtr_t<IReference_t>();
  }
};

IntrusivePtr_t<const LocalizedText_t> Text(const std::string& locale, const std::string& text)
{
  IntrusivePtr_t<LocalizedText_t> value = Make<LocalizedText_t>();
  SetText(value->Locale(), locale);
  SetText(value->Text(), text);
  return value;
}

TEST(DisplayNameText, FollowsTheNodesDisplayName)
{
  IntrusivePtr_t<DisplayNameNode_t> node = Make<DisplayNameNode_t>();
  ASSERT_TRUE(node->names->AddText(Text("en", "Pump")).IsGood());
  ASSERT_TRUE(node->names->AddText(Text("de", "Pumpe")).IsGood());
  IntrusivePtr_t<LocalizableTextFromDisplayName_t> text = Make<LocalizableTextFromDisplayName_t>();
  ASSERT_TRUE(text->Initialise(node).IsGood());

  ArrayUA_t<String_t> preferred;
  ASSERT_TRUE(preferred.Initialise(1).IsGood());
  preferred[0] = identifier_fixtures::MakeString("de");
  Status_t status;
  IntrusivePtr_t<const LocalizedText_t> german = text->GetText(preferred, status);
  ASSERT_TRUE(status.IsGood());
  EXPECT_EQ(TextOf(german->Text()), "Pumpe");
  EXPECT_EQ(node->lastPreferenceCount, 1u);

  // Without a preference the node is asked with an empty list.
  IntrusivePtr_t<const LocalizedText_t> plain = text->GetText(status);
  ASSERT_TRUE(status.IsGood());
  EXPECT_EQ(TextOf(plain->Text()), "Pump");
  EXPECT_EQ(node->lastPreferenceCount, 0u);

  // A renamed node is seen at once.
  ASSERT_TRUE(node->names->AddText(Text("en", "Main pump")).IsGood());
  EXPECT_EQ(TextOf(text->GetText(status)->Text()), "Main pump");
}

TEST(DisplayNameText, WithoutANodeThereIsNoText)
{
  travo_test::TraceRecorder_t recorder;
  IntrusivePtr_t<LocalizableTextFromDisplayName_t> text = Make<LocalizableTextFromDisplayName_t>();
  EXPECT_EQ(text->Initialise(IntrusivePtr_t<INode_t>()), BadInvalidArgument);
  Status_t status;
  EXPECT_FALSE(text->GetText(status).is_set());
  EXPECT_EQ(status, BadUnexpectedError);
  EXPECT_EQ(recorder.Reports().size(), 0u);

  IntrusivePtr_t<ILocalizableText_t> destination;
  EXPECT_EQ(text->CopyTo(destination), BadInvalidArgument);
  EXPECT_FALSE(destination.is_set());
}

TEST(DisplayNameText, CopyIsASnapshot)
{
  IntrusivePtr_t<DisplayNameNode_t> node = Make<DisplayNameNode_t>();
  ASSERT_TRUE(node->names->AddText(Text("en", "Pump")).IsGood());
  IntrusivePtr_t<LocalizableTextFromDisplayName_t> text = Make<LocalizableTextFromDisplayName_t>();
  ASSERT_TRUE(text->Initialise(node).IsGood());
  IntrusivePtr_t<ILocalizableText_t> copy;
  ASSERT_TRUE(text->CopyTo(copy).IsGood());
  ASSERT_TRUE(node->names->AddText(Text("en", "Renamed")).IsGood());
  Status_t status;
  EXPECT_EQ(TextOf(copy->GetText(status)->Text()), "Pump");
  EXPECT_EQ(TextOf(text->GetText(status)->Text()), "Renamed");

  // A node without a display name gives nothing to copy; the destination is kept.
  IntrusivePtr_t<DisplayNameNode_t> unnamed = Make<DisplayNameNode_t>();
  ASSERT_TRUE(text->Initialise(unnamed).IsGood());
  ILocalizableText_t* held = copy.get();
  EXPECT_EQ(text->CopyTo(copy), BadInvalidArgument);
  EXPECT_EQ(copy.get(), held);
  {
    failing_new::FailingNew_t failing(1);
    ASSERT_TRUE(text->Initialise(node).IsGood());
    EXPECT_EQ(text->CopyTo(copy), BadOutOfMemory);
  }
  EXPECT_EQ(copy.get(), held);
}

}  // namespace
