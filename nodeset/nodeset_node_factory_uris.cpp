#include <new>

#include "addressspace/i_address_space.h"
#include "nodeset/nodeset_node_factory.h"
#include "runtime/safe_ref_count.h"
#include "runtime/trace.h"
#include "types/array_ua.h"
#include "types/data_value.h"
#include "types/node_id_numeric.h"
#include "types/string.h"

namespace travo {

namespace {

bool SameText(const String_t& first, const char* text)
{
  String_t other;
  return other.CopyFrom(text).IsGood() && first == other;
}

// A copy that the address space keeps: the document's strings go with the import.
IntrusivePtr_t<String_t> CopyOf(const String_t& text)
{
  IntrusivePtr_t<String_t> copy(new (std::nothrow) SafeRefCount_t<String_t>());
  if (copy.is_set() && copy->CopyFrom(text).IsBad()) copy.reset();
  return copy;
}

bool ListHolds(IntrusiveList_t<String_t>& list, const String_t& text)
{
  list.ResetCurrent();
  for (IntrusivePtr_t<String_t> entry = list.GetNext(); entry.is_set(); entry = list.GetNext()) {
    if (*entry == text) return true;
  }
  return false;
}

}  // namespace

Status_t NodesetNodeFactory_t::CheckModelUris(IntrusiveList_t<String_t>& modelUris,
                                              IntrusiveList_t<String_t>& namespaceUris)
{
  const char* name = "travo::NodesetNodeFactory_t::CheckModelUris";
  if (modelUris.Count() == 0 && namespaceUris.Count() == 0) return TRAVO_REPORT(name, BadUnexpectedError);
  if (modelUris.Count() >= 2 && namespaceUris.Count() == 0) return TRAVO_REPORT(name, BadUnexpectedError);
  for (uint32_t i = 0; i < modelUris.Count(); ++i) {
    IntrusivePtr_t<String_t> model = modelUris.GetAt(i);
    if (!model.is_set()) return TRAVO_REPORT(name, BadUnexpectedError);
    if (SameText(*model, kStandardNamespaceUri)) continue;
    if (!ListHolds(namespaceUris, *model)) return TRAVO_REPORT(name, BadUnexpectedError);
  }
  return Status_t();
}

Status_t NodesetNodeFactory_t::CheckUriList(IntrusiveList_t<String_t>& uris)
{
  const char* name = "travo::NodesetNodeFactory_t::CheckUriList";
  for (uint32_t i = 0; i < uris.Count(); ++i) {
    IntrusivePtr_t<String_t> uri = uris.GetAt(i);
    if (!uri.is_set()) return TRAVO_REPORT(name, BadUnexpectedError);
    for (uint32_t j = i + 1; j < uris.Count(); ++j) {
      IntrusivePtr_t<String_t> other = uris.GetAt(j);
      if (!other.is_set() || *other == *uri) return TRAVO_REPORT(name, BadUnexpectedError);
    }
  }
  return Status_t();
}

Status_t NodesetNodeFactory_t::ReadUriArray(const IVariableNode_t& variable,
                                            IntrusivePtr_t<const ArrayUA_t<String_t>>& uris)
{
  IntrusivePtr_t<const DataValue_t> value = variable.Value();
  if (!value.is_set() || !value->Value().is_set()) {
    return TRAVO_REPORT("travo::NodesetNodeFactory_t::ReadUriArray", BadInvalidArgument);
  }
  IntrusivePtr_t<const BaseDataType_t> held = value->Value();
  uris = IntrusivePtr_t<const ArrayUA_t<String_t>>(RuntimeCast<const ArrayUA_t<String_t>*>(held.get()), true);
  if (!uris.is_set()) return TRAVO_REPORT("travo::NodesetNodeFactory_t::ReadUriArray", BadUnexpectedError);
  return Status_t();
}

Status_t NodesetNodeFactory_t::ReadNamespaceArray(IntrusivePtr_t<const ArrayUA_t<String_t>>& uris)
{
  if (addressSpace_ == nullptr) {
    return TRAVO_REPORT("travo::NodesetNodeFactory_t::ReadNamespaceArray", BadUnexpectedError);
  }
  NodeIdNumeric_t nodeId(0, kNamespaceArrayId);
  Status_t status;
  IntrusivePtr_t<IVariableNode_t> variable = addressSpace_->FindVariableNode(nodeId, status);
  if (!variable.is_set()) return status.IsBad() ? status : Status_t(BadNodeIdUnknown);
  return ReadUriArray(*variable, uris);
}

Status_t NodesetNodeFactory_t::ReadServerArray(IntrusivePtr_t<const ArrayUA_t<String_t>>& uris)
{
  if (addressSpace_ == nullptr) {
    return TRAVO_REPORT("travo::NodesetNodeFactory_t::ReadServerArray", BadUnexpectedError);
  }
  NodeIdNumeric_t nodeId(0, kServerArrayId);
  Status_t status;
  IntrusivePtr_t<IVariableNode_t> variable = addressSpace_->FindVariableNode(nodeId, status);
  if (!variable.is_set()) return status.IsBad() ? status : Status_t(BadNodeIdUnknown);
  return ReadUriArray(*variable, uris);
}

Status_t NodesetNodeFactory_t::InitialiseNamespaceMap(Array_t<uint32_t>& namespaceMap, int32_t size, uint32_t base)
{
  Status_t status = namespaceMap.Initialise(size);
  if (status.IsBad()) return status;
  for (int32_t i = 0; i < size; ++i) namespaceMap[uint32_t(i)] = (i == 0) ? 0 : base + uint32_t(i) - 1;
  return Status_t();
}

Status_t NodesetNodeFactory_t::MatchUris(const ArrayUA_t<String_t>& array, IntrusiveList_t<String_t>& uris,
                                         Array_t<uint32_t>& namespaceMap, MatchMode_t mode)
{
  const char* name = "travo::NodesetNodeFactory_t::MatchUris";
  uint32_t count = array.Count();
  if (count == 0) return TRAVO_REPORT(name, BadInvalidArgument);
  // A URI the server already knows keeps its index; the others follow the known ones
  // in document order, whatever order the matches come in.
  uint32_t added = 0;
  for (uint32_t j = 0; j < uris.Count();) {
    IntrusivePtr_t<String_t> uri = uris.GetAt(j);
    if (!uri.is_set()) return TRAVO_REPORT(name, BadUnexpectedError);
    uint32_t match = count;
    for (uint32_t i = 0; i < count && match == count; ++i) {
      const IntrusivePtr_t<String_t>& known = array[i];
      if (!known.is_set()) return TRAVO_REPORT(name, BadUnexpectedError);
      if (*known == *uri) match = i;
    }
    if (mode == kRemove) {
      if (match < count) {
        uris.DeleteCurrent();
      } else {
        ++j;
      }
      continue;
    }
    if (int32_t(j + 1) < namespaceMap.Size()) namespaceMap[j + 1] = (match < count) ? match : count + added;
    if (match == count) ++added;
    ++j;
  }
  return Status_t();
}

Status_t NodesetNodeFactory_t::MergeUris(IntrusiveList_t<String_t>& modelUris, IntrusiveList_t<String_t>& namespaceUris,
                                         IntrusiveList_t<String_t>& serverUris, Array_t<uint32_t>& namespaceMap)
{
  const char* name = "travo::NodesetNodeFactory_t::MergeUris";
  Status_t status = CheckModelUris(modelUris, namespaceUris);
  if (status.IsGood()) status = CheckUriList(modelUris);
  if (status.IsGood()) status = CheckUriList(namespaceUris);
  if (status.IsGood()) status = CheckUriList(serverUris);
  if (status.IsBad()) return status;
  int32_t documentCount = int32_t(namespaceUris.Count());

  // The server's table, or only namespace 0 while the address space has none.
  IntrusivePtr_t<const ArrayUA_t<String_t>> known;
  if (ReadNamespaceArray(known).IsBad() || known->Count() == 0) {
    IntrusivePtr_t<ArrayUA_t<String_t>> standard(new (std::nothrow) SafeRefCount_t<ArrayUA_t<String_t>>());
    IntrusivePtr_t<String_t> uri(new (std::nothrow) SafeRefCount_t<String_t>());
    if (!standard.is_set() || !uri.is_set()) return TRAVO_REPORT(name, BadOutOfMemory);
    status = uri->CopyFrom(kStandardNamespaceUri);
    if (status.IsGood()) status = standard->Initialise(1);
    if (status.IsBad()) return status;
    (*standard)[0] = uri;
    known = standard;
  }
  uint32_t knownCount = known->Count();
  status = InitialiseNamespaceMap(namespaceMap, documentCount + 1, knownCount);
  if (status.IsGood()) status = MatchUris(*known, namespaceUris, namespaceMap, kRemap);
  if (status.IsGood()) status = MatchUris(*known, namespaceUris, namespaceMap, kRemove);
  if (status.IsBad()) return status;
  for (uint32_t i = 0; i < knownCount; ++i) {
    IntrusivePtr_t<String_t> copy = (*known)[i].is_set() ? CopyOf(*(*known)[i]) : IntrusivePtr_t<String_t>();
    if (!copy.is_set()) return TRAVO_REPORT(name, BadOutOfMemory);
    status = namespaceUris_.AddToTail(copy);
    if (status.IsBad()) return status;
  }
  status = namespaceUris_.AddFrom(namespaceUris, true);
  if (status.IsBad()) return status;

  // The server's own URI is that of its first namespace of its own.
  if (namespaceUris_.Count() > 1) {
    status = serverUris_.AddToTail(namespaceUris_.GetAt(1));
    if (status.IsBad()) return status;
  } else if (serverUris.Count() > 0) {
    return TRAVO_REPORT(name, BadUnexpectedError);
  }
  IntrusivePtr_t<const ArrayUA_t<String_t>> servers;
  if (ReadServerArray(servers).IsGood() && servers->Count() > 0) {
    status = MatchUris(*servers, serverUris, namespaceMap, kRemove);
    if (status.IsBad()) return status;
    for (uint32_t i = 1; i < servers->Count(); ++i) {
      IntrusivePtr_t<String_t> copy = (*servers)[i].is_set() ? CopyOf(*(*servers)[i]) : IntrusivePtr_t<String_t>();
      if (!copy.is_set()) return TRAVO_REPORT(name, BadOutOfMemory);
      status = serverUris_.AddToTail(copy);
      if (status.IsBad()) return status;
    }
  }
  // A document server that is already listed keeps its place.
  while (serverUris.Count() > 0) {
    IntrusivePtr_t<String_t> uri = serverUris.GetFirst();
    if (uri.is_set() && !ListHolds(serverUris_, *uri)) {
      status = serverUris_.AddToTail(uri);
      if (status.IsBad()) return status;
    }
    serverUris.DeleteFirst();
  }
  return Status_t();
}

Status_t NodesetNodeFactory_t::WriteUriArray(uint32_t numericId, IntrusiveList_t<String_t>& uris)
{
  const char* name = "travo::NodesetNodeFactory_t::WriteUriArray";
  if (addressSpace_ == nullptr) return TRAVO_REPORT(name, BadUnexpectedError);
  IntrusivePtr_t<ArrayUA_t<String_t>> array(new (std::nothrow) SafeRefCount_t<ArrayUA_t<String_t>>());
  if (!array.is_set()) return TRAVO_REPORT(name, BadOutOfMemory);
  Status_t status = array->Initialise(int32_t(uris.Count()));
  if (status.IsBad()) return status;
  uris.ResetCurrent();
  for (uint32_t i = 0; i < uris.Count(); ++i) {
    IntrusivePtr_t<String_t> uri = uris.GetNext();
    if (!uri.is_set()) return TRAVO_REPORT(name, BadUnexpectedError);
    IntrusivePtr_t<String_t> copy = CopyOf(*uri);
    if (!copy.is_set()) return TRAVO_REPORT(name, BadOutOfMemory);
    (*array)[i] = copy;
  }
  NodeIdNumeric_t nodeId(0, numericId);
  IntrusivePtr_t<IVariableNode_t> variable = addressSpace_->FindVariableNode(nodeId, status);
  if (status.IsBad()) return TRAVO_REPORT(name, status.Value());
  if (!variable.is_set()) return TRAVO_REPORT(name, BadNodeIdUnknown);
  IntrusivePtr_t<DataValue_t> value;
  status = NewDataValue(array, value);
  if (status.IsBad()) return status;
  return variable->Value(value);
}

Status_t NodesetNodeFactory_t::UpdateUriArrays()
{
  Status_t status;
  if (namespaceUris_.Count() > 0) status = WriteUriArray(kNamespaceArrayId, namespaceUris_);
  if (status.IsGood() && serverUris_.Count() > 0) status = WriteUriArray(kServerArrayId, serverUris_);
  return status;
}

Status_t NodesetNodeFactory_t::IsKnownUriArrayVariable(const NodeId_t& nodeId)
{
  if (addressSpace_ == nullptr) {
    return TRAVO_REPORT("travo::NodesetNodeFactory_t::IsKnownUriArrayVariable", BadInvalidArgument);
  }
  const uint32_t kIds[2] = {kServerArrayId, kNamespaceArrayId};
  for (uint32_t id : kIds) {
    NodeIdNumeric_t known(0, id);
    if (!(known == nodeId)) continue;
    Status_t status;
    IntrusivePtr_t<IVariableNode_t> variable = addressSpace_->FindVariableNode(known, status);
    if (variable.is_set()) return Status_t();
  }
  return BadNodeIdUnknown;
}

}  // namespace travo
