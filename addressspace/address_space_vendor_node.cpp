// The vendor-information variable: a node that names the SDK, answered for one fixed
// NodeId and never stored.
#include <new>

#include "addressspace/address_space.h"
#include "addressspace/variable_node.h"
#include "runtime/safe_ref_count.h"
#include "runtime/trace.h"
#include "types/data_value.h"
#include "types/localizable_text_stored.h"
#include "types/localized_text.h"
#include "types/qualified_name.h"
#include "types/string.h"

namespace travo {

namespace {
const char kVendorBrowseName[] = "travo";
const char kVendorDisplayLocale[] = "en";
const char kVendorDisplayName[] = "travo";
const char kVendorValue[] = "travo OPC UA server SDK";
// The standard String data type.
constexpr uint32_t kStringDataType = 12;

Status_t SetVendorTexts(VariableNode_t& node)
{
  IntrusivePtr_t<QualifiedName_t> browseName(new (std::nothrow) SafeRefCount_t<QualifiedName_t>());
  IntrusivePtr_t<LocalizedText_t> text(new (std::nothrow) SafeRefCount_t<LocalizedText_t>());
  IntrusivePtr_t<LocalizableTextStored_t> displayName(new (std::nothrow) SafeRefCount_t<LocalizableTextStored_t>());
  IntrusivePtr_t<NodeIdNumeric_t> dataType(new (std::nothrow) SafeRefCount_t<NodeIdNumeric_t>());
  IntrusivePtr_t<String_t> value(new (std::nothrow) SafeRefCount_t<String_t>());
  IntrusivePtr_t<DataValue_t> dataValue(new (std::nothrow) SafeRefCount_t<DataValue_t>());
  if (!browseName.is_set() || !text.is_set() || !displayName.is_set() || !dataType.is_set() || !value.is_set() ||
      !dataValue.is_set()) {
    return TRAVO_REPORT("travo::AddressSpace_t::MakeVendorNode", BadOutOfMemory);
  }
  browseName->NamespaceIndex() = 1;
  Status_t status = browseName->Name().CopyFrom(kVendorBrowseName);
  if (status.IsGood()) status = text->Locale().CopyFrom(kVendorDisplayLocale);
  if (status.IsGood()) status = text->Text().CopyFrom(kVendorDisplayName);
  if (status.IsGood()) status = displayName->AddText(text);
  if (status.IsGood()) status = value->CopyFrom(kVendorValue);
  if (status.IsBad()) return status;
  dataType->Initialise(0, kStringDataType);
  dataValue->Value() = value;
  status = node.BrowseName(browseName);
  if (status.IsGood()) status = node.DisplayName(displayName);
  if (status.IsGood()) status = node.DataType(dataType);
  if (status.IsGood()) status = node.Hide(false);
  if (status.IsGood()) status = node.Value(dataValue);
  return status;
}
}  // namespace

IntrusivePtr_t<NodeBase_t> AddressSpace_t::MakeVendorNode(Status_t& status) const
{
  IntrusivePtr_t<VariableNode_t> node(new (std::nothrow) SafeRefCount_t<VariableNode_t>());
  if (!node.is_set()) {
    status = TRAVO_REPORT("travo::AddressSpace_t::MakeVendorNode", BadOutOfMemory);
    return IntrusivePtr_t<NodeBase_t>();
  }
  IntrusivePtr_t<NodeId_t> nodeId;
  status = vendorNodeId_.Duplicate(nodeId);
  if (status.IsGood()) status = node->Initialise(nodeId);
  if (status.IsGood()) status = SetVendorTexts(*node);
  if (status.IsBad()) return IntrusivePtr_t<NodeBase_t>();
  return node;
}

}  // namespace travo
