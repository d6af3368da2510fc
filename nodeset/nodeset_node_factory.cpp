#include "nodeset/nodeset_node_factory.h"

#include <new>
#include <type_traits>

#include "addressspace/i_address_space.h"
#include "addressspace/stored_value_reader_writer.h"
#include "types/localizable_text_stored.h"
#include "nodeset/xml_text.h"
#include "nodeset/xml_ua_data_type.h"
#include "nodeset/xml_ua_method.h"
#include "nodeset/xml_ua_object.h"
#include "nodeset/xml_ua_object_type.h"
#include "nodeset/xml_ua_reference_type.h"
#include "nodeset/xml_ua_variable.h"
#include "nodeset/xml_ua_variable_type.h"
#include "nodeset/xml_ua_view.h"
#include "nodeset/xml_value_text.h"
#include "platform/clock.h"
#include "runtime/safe_ref_count.h"
#include "runtime/trace.h"
#include "types/access_level.h"
#include "types/array_ua.h"
#include "types/data_value.h"
#include "types/date_time.h"
#include "types/duration.h"
#include "types/event_notifier.h"
#include "types/node_id_numeric.h"
#include "types/status_code.h"
#include "types/write_mask.h"

namespace travo {

const char* const NodesetNodeFactory_t::kStandardNamespaceUri = "http://opcfoundation.org/UA/";

NodesetNodeFactory_t::NodesetNodeFactory_t(IAddressSpace_t* addressSpace, bool checkExisting)
  : addressSpace_(addressSpace), checkExisting_(checkExisting)
{
}

NodesetNodeFactory_t::~NodesetNodeFactory_t() {}

Status_t NodesetNodeFactory_t::GetDefaultDataType(IntrusivePtr_t<const NodeId_t>& dataType)
{
  IntrusivePtr_t<NodeIdNumeric_t> baseDataType(new (std::nothrow) SafeRefCount_t<NodeIdNumeric_t>());
  if (!baseDataType.is_set()) return TRAVO_REPORT("travo::NodesetNodeFactory_t::GetDefaultDataType", BadOutOfMemory);
  baseDataType->Initialise(0, kBaseDataTypeId);
  dataType = baseDataType;
  return Status_t();
}

Status_t NodesetNodeFactory_t::ApplyNodeAttributes(INode_t& node, const XmlUANode_t& record)
{
  IntrusivePtr_t<QualifiedName_t> browseName = record.BrowseName();
  if (!browseName.is_set()) return TRAVO_REPORT("travo::NodesetNodeFactory_t::ApplyNodeAttributes", BadInvalidArgument);
  Status_t status = node.BrowseName(browseName);
  if (status.IsBad()) return status;
  IntrusivePtr_t<LocalizableTextStored_t> displayName = record.DisplayName();
  if (!displayName.is_set()) {
    // A node without a display name shows its browse name.
    displayName = new (std::nothrow) SafeRefCount_t<LocalizableTextStored_t>();
    IntrusivePtr_t<LocalizedText_t> text(new (std::nothrow) SafeRefCount_t<LocalizedText_t>());
    if (!displayName.is_set() || !text.is_set()) {
      return TRAVO_REPORT("travo::NodesetNodeFactory_t::ApplyNodeAttributes", BadOutOfMemory);
    }
    status = text->Locale().CopyFrom("en");
    if (status.IsGood()) status = text->Text().CopyFrom(browseName->Name());
    if (status.IsGood()) status = displayName->AddText(text);
    if (status.IsBad()) return status;
  }
  status = node.DisplayName(displayName);
  if (status.IsBad()) return status;
  IntrusivePtr_t<LocalizableTextStored_t> description = record.Description();
  if (description.is_set()) {
    status = node.Description(description);
    if (status.IsBad()) return status;
  }
  return node.WriteMask(WriteMask_t(record.WriteMask()));
}

template <typename I>
Status_t NodesetNodeFactory_t::BeginCreate(const XmlUANode_t& record, CreateOperation_t<I> create,
                                           IntrusivePtr_t<I>& created, const char* name)
{
  if (addressSpace_ == nullptr) return TRAVO_REPORT(name, BadUnexpectedError);
  IntrusivePtr_t<const NodeId_t> nodeId = record.NodeId();
  if (!nodeId.is_set()) return TRAVO_REPORT(name, BadInvalidArgument);
  if (checkExisting_) {
    Status_t found;
    IntrusivePtr_t<INode_t> existing = addressSpace_->FindNode(*nodeId, found);
    if (existing.is_set() && found.IsGood()) return TRAVO_REPORT(name, BadNodeIdExists);
  }
  if constexpr (std::is_same<I, IReferenceTypeNode_t>::value) {
    // Reference types are told apart by their browse names, whatever their NodeIds.
    IntrusivePtr_t<QualifiedName_t> browseName = record.BrowseName();
    if (browseName.is_set()) {
      referenceTypeNames_.ResetCurrent();
      for (IntrusivePtr_t<const QualifiedName_t> known = referenceTypeNames_.GetNext(); known.is_set();
           known = referenceTypeNames_.GetNext()) {
        if (*known == *browseName) return TRAVO_REPORT(name, BadBrowseNameDuplicated);
      }
      if (referenceTypeNames_.AddToTail(IntrusivePtr_t<const QualifiedName_t>(browseName)).IsBad()) {
        return TRAVO_REPORT(name, BadInternalError);
      }
    }
  }
  Status_t status;
  created = (addressSpace_->*create)(nodeId, status);
  if (status.IsBad()) return status;
  if (!created.is_set()) return TRAVO_REPORT(name, BadUnexpectedError);
  return ApplyNodeAttributes(*created, record);
}

template <typename I, typename R, typename Apply>
Status_t NodesetNodeFactory_t::CreateNode(const IntrusivePtr_t<R>& record, CreateOperation_t<I> create,
                                          const char* name, IntrusivePtr_t<INode_t>& node, Apply apply)
{
  if (!record.is_set()) return TRAVO_REPORT(name, BadInvalidArgument);
  IntrusivePtr_t<I> created;
  Status_t status = BeginCreate(*record, create, created, name);
  if (status.IsGood()) status = apply(*created, *record);
  if (status.IsBad()) return status;
  node = created;
  if (!node.is_set()) return TRAVO_REPORT(name, BadInternalError);
  return node->Hide(false);
}

template <typename N, typename R>
Status_t NodesetNodeFactory_t::ApplyValueShape(N& node, const R& record)
{
  Status_t status;
  if (record.DataType().is_set()) {
    IntrusivePtr_t<const NodeId_t> dataType;
    ResolveDataType(record.DataType(), dataType);
    status = node.DataType(dataType);
  }
  if (status.IsGood()) status = node.ValueRank(record.ValueRank());
  if (status.IsGood() && record.ArrayDimensions().is_set()) {
    status = node.ArrayDimensions(IntrusivePtr_t<const ArrayUA_t<UInt32_t>>(record.ArrayDimensions()));
  }
  return status;
}

Status_t NodesetNodeFactory_t::CreateObject(const IntrusivePtr_t<XmlUAObject_t>& record, IntrusivePtr_t<INode_t>& node)
{
  const char* name = "travo::NodesetNodeFactory_t::CreateObject";
  auto apply = [](IObjectNode_t& created, XmlUAObject_t& object) {
    return created.EventNotifier(EventNotifier_t(object.EventNotifier()));
  };
  return CreateNode(record, &IAddressSpace_t::CreateObjectNode, name, node, apply);
}

Status_t NodesetNodeFactory_t::ResolveDataType(const IntrusivePtr_t<const NodeId_t>& dataType,
                                               IntrusivePtr_t<const NodeId_t>& resolved)
{
  resolved = dataType;
  if (!dataType.is_set() || addressSpace_ == nullptr) return Status_t();
  // The data type node's own NodeId, when it exists, so that equal types share one object.
  Status_t found;
  IntrusivePtr_t<const INode_t> node = static_cast<const IAddressSpace_t*>(addressSpace_)->FindNode(*dataType, found);
  if (found.IsGood() && node.is_set() && node->NodeId().is_set()) resolved = node->NodeId();
  return Status_t();
}

Status_t NodesetNodeFactory_t::ApplyVariableValue(IVariableNode_t& node, XmlUAVariable_t& record)
{
  const char* name = "travo::NodesetNodeFactory_t::CreateVariable";
  uint32_t translations = record.Translations().Count();
  if (translations == 0) return node.Value(IntrusivePtr_t<const DataValue_t>(record.Value()));
  // A translated value is served by a reader/writer that picks the client's locale.
  IntrusivePtr_t<StoredValueReaderWriter_t> readerWriter(
      new (std::nothrow) SafeRefCount_t<StoredValueReaderWriter_t>());
  if (!readerWriter.is_set()) return TRAVO_REPORT(name, BadOutOfMemory);
  // The value's shape decides: a text array is served as an array of as many texts as
  // it has translations, a single text as one text.
  Status_t status;
  const ArrayUA_t<LocalizedText_t>* texts =
      RuntimeCast<const ArrayUA_t<LocalizedText_t>*>(record.Value()->Value().get());
  if (texts == nullptr) {
    if (translations != 1 || RuntimeCast<const LocalizedText_t*>(record.Value()->Value().get()) == nullptr) {
      return TRAVO_REPORT(name, BadTypeMismatch);
    }
    IntrusivePtr_t<const XmlText_t> translation = record.Translations().GetFirst();
    if (!translation.is_set() || !translation->Texts().is_set()) return TRAVO_REPORT(name, BadUnexpectedError);
    status = readerWriter->Initialize(IntrusivePtr_t<const ILocalizableText_t>(translation->Texts()));
  } else {
    if (texts->Count() != translations) return TRAVO_REPORT(name, BadUnexpectedError);
    Array_t<IntrusivePtr_t<const ILocalizableText_t>> localizable;
    status = localizable.Initialise(int32_t(translations));
    if (status.IsBad()) return status;
    record.Translations().ResetCurrent();
    for (uint32_t i = 0; i < translations; ++i) {
      IntrusivePtr_t<const XmlText_t> translation = record.Translations().GetNext();
      if (!translation.is_set() || !translation->Texts().is_set()) return TRAVO_REPORT(name, BadUnexpectedError);
      localizable[i] = IntrusivePtr_t<const ILocalizableText_t>(translation->Texts());
    }
    status = readerWriter->Initialize(localizable);
  }
  if (status.IsBad()) return status;
  return node.ValueAttributeReaderWriter(readerWriter);
}

Status_t NodesetNodeFactory_t::CreateVariable(const IntrusivePtr_t<XmlUAVariable_t>& record,
                                              IntrusivePtr_t<INode_t>& node)
{
  const char* name = "travo::NodesetNodeFactory_t::CreateVariable";
  if (!record.is_set()) return TRAVO_REPORT(name, BadInvalidArgument);
  if (addressSpace_ == nullptr) return TRAVO_REPORT(name, BadUnexpectedError);
  // The URI tables belong to the address space once they exist: the import writes
  // them at its end and never replaces their nodes.
  if (record->NodeId().is_set() && IsKnownUriArrayVariable(*record->NodeId()).IsGood()) return Status_t();
  auto apply = [this](IVariableNode_t& created, XmlUAVariable_t& variable) {
    Status_t status;
    if (variable.Value().is_set()) status = ApplyVariableValue(created, variable);
    if (status.IsGood()) status = ApplyValueShape(created, variable);
    if (status.IsGood()) status = created.AccessLevel(AccessLevel_t(variable.AccessLevel()));
    if (status.IsGood()) status = created.MinimumSamplingInterval(Duration_t(variable.MinimumSamplingInterval()));
    if (status.IsGood()) status = created.Historizing(variable.Historizing());
    return status;
  };
  return CreateNode(record, &IAddressSpace_t::CreateVariableNode, name, node, apply);
}

Status_t NodesetNodeFactory_t::CreateMethod(const IntrusivePtr_t<XmlUAMethod_t>& record, IntrusivePtr_t<INode_t>& node)
{
  const char* name = "travo::NodesetNodeFactory_t::CreateMethod";
  auto apply = [](IMethodNode_t& created, XmlUAMethod_t& method) { return created.Executable(method.Executable()); };
  return CreateNode(record, &IAddressSpace_t::CreateMethodNode, name, node, apply);
}

Status_t NodesetNodeFactory_t::CreateView(const IntrusivePtr_t<XmlUAView_t>& record, IntrusivePtr_t<INode_t>& node)
{
  const char* name = "travo::NodesetNodeFactory_t::CreateView";
  auto apply = [](IViewNode_t& created, XmlUAView_t& view) {
    Status_t status = created.ContainsNoLoops(view.ContainsNoLoops());
    if (status.IsGood()) status = created.EventNotifier(EventNotifier_t(view.EventNotifier()));
    return status;
  };
  return CreateNode(record, &IAddressSpace_t::CreateViewNode, name, node, apply);
}

Status_t NodesetNodeFactory_t::CreateObjectType(const IntrusivePtr_t<XmlUAObjectType_t>& record,
                                                IntrusivePtr_t<INode_t>& node)
{
  const char* name = "travo::NodesetNodeFactory_t::CreateObjectType";
  auto apply = [](IObjectTypeNode_t& created, XmlUAObjectType_t& type) {
    return created.IsAbstract(type.IsAbstract());
  };
  return CreateNode(record, &IAddressSpace_t::CreateObjectTypeNode, name, node, apply);
}

Status_t NodesetNodeFactory_t::CreateVariableType(const IntrusivePtr_t<XmlUAVariableType_t>& record,
                                                  IntrusivePtr_t<INode_t>& node)
{
  const char* name = "travo::NodesetNodeFactory_t::CreateVariableType";
  auto apply = [this](IVariableTypeNode_t& created, XmlUAVariableType_t& type) {
    Status_t status;
    if (type.Value().is_set()) status = created.Value(IntrusivePtr_t<const DataValue_t>(type.Value()));
    if (status.IsGood()) status = ApplyValueShape(created, type);
    if (status.IsGood()) status = created.IsAbstract(type.IsAbstract());
    return status;
  };
  return CreateNode(record, &IAddressSpace_t::CreateVariableTypeNode, name, node, apply);
}

Status_t NodesetNodeFactory_t::CreateDataType(const IntrusivePtr_t<XmlUADataType_t>& record,
                                              IntrusivePtr_t<INode_t>& node)
{
  const char* name = "travo::NodesetNodeFactory_t::CreateDataType";
  auto apply = [](IDataTypeNode_t& created, XmlUADataType_t& type) { return created.IsAbstract(type.IsAbstract()); };
  return CreateNode(record, &IAddressSpace_t::CreateDataTypeNode, name, node, apply);
}

Status_t NodesetNodeFactory_t::CreateReferenceType(const IntrusivePtr_t<XmlUAReferenceType_t>& record,
                                                   IntrusivePtr_t<INode_t>& node)
{
  const char* name = "travo::NodesetNodeFactory_t::CreateReferenceType";
  auto apply = [](IReferenceTypeNode_t& created, XmlUAReferenceType_t& type) {
    Status_t status = created.IsAbstract(type.IsAbstract());
    if (status.IsGood()) status = created.Symmetric(type.Symmetric());
    if (status.IsGood() && type.InverseName().is_set()) {
      status = created.InverseName(IntrusivePtr_t<const ILocalizableText_t>(type.InverseName()));
    }
    return status;
  };
  return CreateNode(record, &IAddressSpace_t::CreateReferenceTypeNode, name, node, apply);
}

Status_t NodesetNodeFactory_t::AddLocalizedTextFromValue(XmlUAVariable_t& record,
                                                         IntrusivePtr_t<LocalizableTextStored_t>& text)
{
  const char* name = "travo::NodesetNodeFactory_t::AddLocalizedTextFromValue";
  if (!record.Value().is_set() || !record.Value()->Value().is_set()) return TRAVO_REPORT(name, BadUnexpectedError);
  BaseDataType_t* value = record.Value()->Value().get();
  IntrusivePtr_t<const LocalizedText_t> localized(RuntimeCast<const LocalizedText_t*>(value), true);
  if (!localized.is_set()) {
    const ArrayUA_t<LocalizedText_t>* texts = RuntimeCast<const ArrayUA_t<LocalizedText_t>*>(value);
    if (texts == nullptr) return TRAVO_REPORT(name, BadTypeMismatch);
    uint32_t index = record.Translations().Count();
    if (index >= texts->Count()) return TRAVO_REPORT(name, BadNoData);
    localized = (*texts)[index];
    if (!localized.is_set()) return TRAVO_REPORT(name, BadUnexpectedError);
  }
  Status_t status = XmlValueText_t::EnsureStoredText(text);
  if (status.IsBad()) return status;
  return text->AddText(localized);
}

Status_t NodesetNodeFactory_t::NewDataValue(const IntrusivePtr_t<BaseDataType_t>& value,
                                            IntrusivePtr_t<DataValue_t>& dataValue)
{
  IntrusivePtr_t<DataValue_t> made(new (std::nothrow) SafeRefCount_t<DataValue_t>());
  IntrusivePtr_t<StatusCode_t> good(new (std::nothrow) SafeRefCount_t<StatusCode_t>());
  IntrusivePtr_t<DateTime_t> now(new (std::nothrow) SafeRefCount_t<DateTime_t>());
  if (!made.is_set() || !good.is_set() || !now.is_set()) {
    return TRAVO_REPORT("travo::NodesetNodeFactory_t::NewDataValue", BadOutOfMemory);
  }
  now->Value(PlatformGetSystemTime());
  made->Value() = value;
  made->StatusCode() = good;
  made->SourceTimestamp() = now;
  dataValue = made;
  return Status_t();
}

}  // namespace travo
