/*
 * Imports a NodeSet XML document into an address space. ImportDocument parses the whole file,
 * reads the URIs and models of the header and walks the root's children, where node elements
 * become records that NodesetNodeFactory_t turns into nodes. A node's own references wait in
 * pendingReferences_ until the walk is over, since a target may come later in the document;
 * CompleteNodes then looks for nodes that were removed or replaced meanwhile. The pending records
 * point into the parsed document and have to go before it does. Causes of failure are gathered in
 * report_.
 */
#include "nodeset/xml_nodeset_io.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <tinyxml2.h>

#include "addressspace/i_address_space.h"
#include "nodeset/nodeset_element_names.h"
#include "nodeset/nodeset_node_factory.h"
#include "nodeset/xml_node_ref.h"
#include "nodeset/xml_reference.h"
#include "nodeset/xml_ua_data_type.h"
#include "nodeset/xml_ua_method.h"
#include "nodeset/xml_ua_object.h"
#include "nodeset/xml_ua_object_type.h"
#include "nodeset/xml_ua_reference_type.h"
#include "nodeset/xml_ua_variable.h"
#include "nodeset/xml_ua_variable_type.h"
#include "nodeset/xml_ua_view.h"
#include "nodeset/xml_value_text.h"
#include "platform/heap.h"
#include "platform/i_file.h"
#include "runtime/safe_ref_count.h"
#include "runtime/trace.h"
#include "types/byte_string.h"
#include "types/date_time.h"
#include "types/string.h"

namespace travo {

XmlNodesetIO_t::XmlNodesetIO_t()
  : checkExisting_(false), addressSpace_(nullptr), maxDocumentSize_(kDefaultMaxDocumentSize), keepForCheck_(false)
{
}

XmlNodesetIO_t::~XmlNodesetIO_t() {}

Status_t XmlNodesetIO_t::Initialise(bool checkExisting)
{
  // Kept for the factory, which ImportDocument makes anew for each import.
  checkExisting_ = checkExisting;
  return Status_t();
}

Status_t XmlNodesetIO_t::Import(IFile_t&, IAddressSpace_t&, IntrusiveList_t<NodesetOperationResult_t>&)
{
  return TRAVO_REPORT("travo::XmlNodesetIO_t::Import", BadNotImplemented);
}

Status_t XmlNodesetIO_t::Import(IFile_t& file, IAddressSpace_t& addressSpace)
{
  // The pointer is borrowed and has to be set first, since ImportDocument refuses to run without
  // it. The report is cleared so that a cause found in it afterwards comes from this import.
  addressSpace_ = &addressSpace;
  report_.Clear();
  Status_t status = ImportDocument("UANodeSet", file);
  // The document, gone now, took more memory than the nodes it left, and below them.
  PlatformReleaseFreeHeapPages();
  return status;
}

Status_t XmlNodesetIO_t::Export(IFile_t&, IAddressSpace_t&)
{
  return TRAVO_REPORT("travo::XmlNodesetIO_t::Export", BadNotImplemented);
}

Status_t XmlNodesetIO_t::Update(IFile_t&, IAddressSpace_t&, bool, IntrusiveList_t<NodesetOperationResult_t>&)
{
  return TRAVO_REPORT("travo::XmlNodesetIO_t::Update", BadNotImplemented);
}

Status_t XmlNodesetIO_t::Update(IFile_t&, IAddressSpace_t&, IntrusiveList_t<NodesetOperationResult_t>&)
{
  return TRAVO_REPORT("travo::XmlNodesetIO_t::Update", BadNotImplemented);
}

// An alias added before an import resolves in it like one of the document's own, because
// ParseNodeId searches this same list; the import appends to the list and does not clear it.
Status_t XmlNodesetIO_t::AddAlias(const IntrusivePtr_t<XmlAlias_t>& alias) { return aliases_.AddToTail(alias); }

namespace {

// The system's words for why the file failed, or the fallback where it gave none.
void NoteFileFailure(IFile_t& file, NodesetImportReport_t& report, const char* fallback)
{
  // Both texts are passed as arguments and not as the format, so a percent sign in them is printed
  // as it stands.
  int32_t error = file.LastError();
  if (error != 0) {
    report.SetCause("%s", std::strerror(error));
  } else {
    report.SetCause("%s", fallback);
  }
}

// The whole file into text with a terminator after it. The handle is closed whatever
// the read gave.
Status_t ReadWholeFile(IFile_t& file, int64_t size, ByteString_t& text, NodesetImportReport_t& report)
{
  // One byte more than the file, for the terminator. The narrowing holds because ImportDocument
  // refuses sizes above INT32_MAX - 1, so size + 1 is at most INT32_MAX.
  Status_t status = text.Initialise(int32_t(size + 1));
  if (status.IsBad()) {
    report.SetCause("no memory for its %lld bytes", static_cast<long long>(size));
    return status;
  }
  std::FILE* handle = nullptr;
  status = file.OpenForReading(handle);
  if (status.IsBad()) {
    NoteFileFailure(file, report, "the file cannot be opened");
    return status;
  }
  Status_t read = file.Read(handle, int32_t(size), text);
  // The last error is asked for while the read is still the latest operation, before the close
  // below.
  if (read.IsBad()) NoteFileFailure(file, report, "the file ended before its size was read");
  status = file.Close(handle);
  // A failed read is the earlier cause, so it outranks the outcome of the close.
  if (read.IsBad()) return read;
  if (status.IsBad()) {
    report.SetCause("the file cannot be closed");
    return status;
  }
  // The file fills the indexes 0 to size - 1, so the zero lands in the extra byte.
  text.Data()[size] = 0;
  return Status_t();
}

}  // namespace

// Runs one import from the raw file to the finished nodes. Until the root is found, failures
// return directly; after that they are carried in status, so that control reaches the cleanup at
// the end.
Status_t XmlNodesetIO_t::ImportDocument(const char* rootName, IFile_t& file)
{
  const char* name = "travo::XmlNodesetIO_t::ImportDocument";
  if (addressSpace_ == nullptr || rootName == nullptr) return TRAVO_REPORT(name, BadUnexpectedError);
  int64_t size = file.GetSize();
  if (size == 0) {
    // A last error, where there is one, explains the zero size better than calling the file empty.
    NoteFileFailure(file, report_, "the file is empty");
    return TRAVO_REPORT(name, BadInvalidArgument);
  }
  // The document is read whole: its size is checked before any of it is allocated.
  int64_t limit = maxDocumentSize_ < int64_t(INT32_MAX) ? maxDocumentSize_ : int64_t(INT32_MAX) - 1;
  if (size < 0) {
    report_.SetCause("the file's size cannot be told");
    return TRAVO_REPORT(name, BadInvalidArgument);
  }
  // The limit is capped at INT32_MAX - 1, which leaves room for the terminator in a 32-bit length:
  // a maxDocumentSize_ of 2147483647 or more gives a limit of 2147483646.
  if (size > limit) {
    Trace(2, "NodeSet document of %lld bytes refused: the limit is %lld bytes", static_cast<long long>(size),
          static_cast<long long>(limit));
    report_.SetCause("the file is %lld bytes, above the limit of %lld bytes", static_cast<long long>(size),
                     static_cast<long long>(limit));
    return TRAVO_REPORT(name, BadInvalidArgument);
  }
  Status_t status;
  // Declared outside the block below because element pointers, including those in
  // pendingReferences_, are used until the end of the method.
  tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
  {
    ByteString_t text;
    status = ReadWholeFile(file, size, text, report_);
    if (status.IsBad()) return status;
    // The parser keeps a copy of its own, so the file's bytes go at once.
    if (document.Parse(reinterpret_cast<const char*>(text.Data()), size_t(size)) != tinyxml2::XML_SUCCESS) {
      Trace(2, "NodeSet document is no well-formed XML: %s at line %d", document.ErrorName(), document.ErrorLineNum());
      // The parser's own text names the error and its line.
      report_.SetCause("no well-formed XML: %s", document.ErrorStr());
      return TRAVO_REPORT(name, BadInvalidArgument);
    }
  }
  const XMLElement* root = document.FirstChildElement(rootName);
  if (root == nullptr) {
    Trace(2, "NodeSet document has no %s root element", rootName);
    report_.SetCause("no %s root element", rootName);
    return TRAVO_REPORT(name, BadInvalidArgument);
  }
  NodesetNodeFactory_t factory(addressSpace_, checkExisting_);
  // Comes before the walk because NodeIds are parsed with namespaceMap_, which is filled in this
  // call. A failure is carried in status and keeps the walk from starting.
  status = ReadHeader(root, factory);
  if (status.IsBad()) report_.SetCause("its NamespaceUris, ServerUris and Models do not fit together");
  // First pass: every node, in document order.
  for (const XMLElement* child = root->FirstChildElement(); child != nullptr && status.IsGood();
       child = child->NextSiblingElement()) {
    switch (ElementIndex(kRootChildNames, child->Name())) {
      // The first three were read by ReadHeader; Extensions are passed over.
      case kRootNamespaceUris:
      case kRootServerUris:
      case kRootModels:
      case kRootExtensions:
        break;
      case kRootAliases:
        // Aliases are read where they stand, so they serve the elements after them and not those
        // before.
        status = ReadAliases(child);
        if (status.IsBad()) report_.SetCause("its Aliases at line %d cannot be read", child->GetLineNum());
        break;
      case kRootNodesToAdd:
        status = ProcessNodesToAdd(child, factory);
        break;
      case kRootReferencesToAdd:
        status = ProcessReferencesToChange(child, factory, true);
        break;
      case kRootReferencesToDelete:
        status = ProcessReferencesToChange(child, factory, false);
        break;
      case kRootNodesToDelete:
        status = ProcessNodesToDelete(child, factory);
        break;
      default:
        // Raised for elements directly below the root: their nodes are verified as they are made
        // and looked at again in CompleteNodes. Nodes of a NodesToAdd block are not, since a
        // failure there is recorded and does not end the import. An element with an unknown name
        // also lands here and is passed over by ProcessNodeElement.
        keepForCheck_ = true;
        status = ProcessNodeElement(child, factory, true);
        keepForCheck_ = false;
        break;
    }
  }
  // References, once every node of the document exists. One walk of the list: indexing
  // it would walk it again from its head for every node.
  pendingReferences_.ResetCurrent();
  // A record without a node or without References has nothing to add in this pass; CompleteNodes
  // still visits it.
  for (uint32_t i = 0; status.IsGood() && i < pendingReferences_.Count(); ++i) {
    IntrusivePtr_t<NodeBuildRecord_t> pending = pendingReferences_.GetNext();
    if (!pending.is_set()) {
      status = TRAVO_REPORT(name, BadUnexpectedError);
    } else if (pending->node.is_set() && pending->references != nullptr) {
      status = AddNodeReferences(pending, factory);
    }
  }
  // Has to follow the reference pass, which sets referencesChecked. Run earlier, it would take
  // nodes with References for unchecked and read their elements a second time.
  if (status.IsGood()) status = CompleteNodes(factory);
  if (status.IsGood()) {
    // Comes last, so an import that has failed by then leaves the two arrays alone.
    status = factory.UpdateUriArrays();
    if (status.IsBad()) report_.SetCause("its namespaces cannot be written into NamespaceArray and ServerArray");
  }
  // The records hold bare pointers into document, so they are dropped before Clear frees the
  // elements. This point is reached after a failure in the walk as well.
  pendingReferences_.DeleteAll();
  document.Clear();
  return status;
}

// Finds the parts of the header by name, so their order in the document does not matter. The three
// lists are complete before MergeUris gets them together and is handed namespaceMap_.
Status_t XmlNodesetIO_t::ReadHeader(const XMLElement* root, NodesetNodeFactory_t& factory)
{
  if (root == nullptr) return TRAVO_REPORT("travo::XmlNodesetIO_t::ReadHeader", BadInvalidArgument);
  IntrusiveList_t<String_t> namespaceUris;
  IntrusiveList_t<String_t> serverUris;
  IntrusiveList_t<String_t> modelUris;
  Status_t status;
  const XMLElement* element = root->FirstChildElement("NamespaceUris");
  if (element != nullptr) status = ReadNamespaceUris(element, namespaceUris);
  element = root->FirstChildElement("ServerUris");
  if (status.IsGood() && element != nullptr) status = ReadServerUris(element, serverUris);
  element = root->FirstChildElement("Models");
  if (element != nullptr) {
    for (const XMLElement* model = element->FirstChildElement(); model != nullptr && status.IsGood();
         model = model->NextSiblingElement()) {
      // The flag marks a direct child of Models. Models that it requires are reached by recursion
      // inside ReadModel and add nothing to modelUris.
      status = ReadModel(model, true, modelUris);
    }
  }
  if (status.IsBad()) return status;
  return factory.MergeUris(modelUris, namespaceUris, serverUris, namespaceMap_);
}

namespace {

// Common reader of the two URI lists. Entries are appended in document order because a namespace
// or server index in OPC UA is a position in such a list, and a skipped child would shift those
// after it. An unexpected child or an entry without text therefore fails the whole list.
Status_t ReadUriList(const tinyxml2::XMLElement* element, IntrusiveList_t<String_t>& uris, const char* name)
{
  if (element == nullptr) return TRAVO_REPORT(name, BadInvalidArgument);
  for (const tinyxml2::XMLElement* child = element->FirstChildElement(); child != nullptr;
       child = child->NextSiblingElement()) {
    if (ElementIndex(kUriNames, child->Name()) != 1) return TRAVO_REPORT(name, BadInternalError);
    const char* text = child->GetText();
    if (text == nullptr) return TRAVO_REPORT(name, BadInvalidArgument);
    IntrusivePtr_t<String_t> uri;
    Status_t status = XmlValueText_t::Parse(text, false, uri);
    if (status.IsGood()) status = uris.AddToTail(uri);
    if (status.IsBad()) return status;
  }
  return Status_t();
}

}  // namespace

Status_t XmlNodesetIO_t::ReadNamespaceUris(const XMLElement* element, IntrusiveList_t<String_t>& uris)
{
  return ReadUriList(element, uris, "travo::XmlNodesetIO_t::ReadNamespaceUris");
}

Status_t XmlNodesetIO_t::ReadServerUris(const XMLElement* element, IntrusiveList_t<String_t>& uris)
{
  return ReadUriList(element, uris, "travo::XmlNodesetIO_t::ReadServerUris");
}

// Reads one model and then, by recursion, the models it requires. For a model A that requires B,
// models_ gets A, requiredModels_ gets B and modelUris gets the URI of A alone.
Status_t XmlNodesetIO_t::ReadModel(const XMLElement* element, bool topLevel, IntrusiveList_t<String_t>& modelUris)
{
  const char* name = "travo::XmlNodesetIO_t::ReadModel";
  if (element == nullptr) return TRAVO_REPORT(name, BadInvalidArgument);
  IntrusivePtr_t<XmlModel_t> model(new (std::nothrow) SafeRefCount_t<XmlModel_t>());
  if (!model.is_set()) return TRAVO_REPORT(name, BadOutOfMemory);
  Status_t status;
  const char* text = element->Attribute("ModelUri");
  if (text != nullptr) status = XmlValueText_t::Parse(text, false, model->ModelUri());
  text = element->Attribute("Version");
  if (status.IsGood() && text != nullptr) status = XmlValueText_t::Parse(text, false, model->Version());
  text = element->Attribute("PublicationDate");
  if (status.IsGood() && text != nullptr) status = XmlValueText_t::Parse(text, model->PublicationDate());
  if (status.IsBad()) return status;
  if (topLevel) {
    status = models_.AddToTail(model);
    if (status.IsGood() && model->ModelUri().is_set()) status = modelUris.AddToTail(model->ModelUri());
  } else {
    status = requiredModels_.AddToTail(model);
  }
  for (const XMLElement* child = element->FirstChildElement(); child != nullptr && status.IsGood();
       child = child->NextSiblingElement()) {
    if (ElementIndex(kRequiredModelNames, child->Name()) == 1) status = ReadModel(child, false, modelUris);
  }
  return status;
}

// Reads one alias per child and stops at the first that fails; the ones before it stay in
// aliases_.
Status_t XmlNodesetIO_t::ReadAliases(const XMLElement* element)
{
  const char* name = "travo::XmlNodesetIO_t::ReadAliases";
  if (element == nullptr) return TRAVO_REPORT(name, BadInvalidArgument);
  for (const XMLElement* child = element->FirstChildElement(); child != nullptr; child = child->NextSiblingElement()) {
    IntrusivePtr_t<XmlAlias_t> alias(new (std::nothrow) SafeRefCount_t<XmlAlias_t>());
    if (!alias.is_set()) return TRAVO_REPORT(name, BadOutOfMemory);
    Status_t status;
    const char* text = child->Attribute("Alias");
    if (text != nullptr) status = XmlValueText_t::Parse(text, false, alias->Alias());
    if (status.IsBad()) return status;
    if (XmlValueText_t::GetAliasElementIndex(child->Name()) != 1) return TRAVO_REPORT(name, BadInternalError);
    // An alias may stand for one defined before it.
    status = ParseNodeId(child->GetText(), alias->NodeId());
    // Added after its own NodeId is parsed, so an alias cannot refer to itself. With A standing
    // for i=35 and B for A, in that order, B finds A in the list and gets the same NodeId; with B
    // first it fails, unless an A was in the list already.
    if (status.IsGood()) status = aliases_.AddToTail(alias);
    if (status.IsBad()) return status;
  }
  return Status_t();
}

// Resolves text with the aliases and the namespace map gathered so far, so both have to be in
// place before the elements that depend on them. On failure the report quotes at most 96
// characters of the text; null is kept apart because it cannot be printed as a string.
Status_t XmlNodesetIO_t::ParseNodeId(const char* text, IntrusivePtr_t<const NodeId_t>& nodeId)
{
  Status_t status = XmlValueText_t::ParseNodeIdOrAlias(text, aliases_, namespaceMap_, nodeId);
  if (status.IsGood()) return status;
  if (text == nullptr) {
    report_.SetCause("a NodeId is missing");
  } else {
    report_.SetCause("\"%.96s\" is no NodeId, nor an alias defined before it", text);
  }
  return status;
}

// Notes a reference that has a target id but no target node. This is an entry in the report and
// not a failure: it returns nothing, and the callers come here after the factory has accepted the
// reference.
void XmlNodesetIO_t::NoteUnresolvedTarget(const XMLElement& reference, const char* source,
                                          const XmlNodesetRecord_t& record)
{
  if (record.TargetNode().is_set() || !record.TargetNodeId().is_set()) return;
  report_.AddUnresolvedReference(source, reference.Attribute("ReferenceType"), reference.GetText(),
                                 record.IsForward(), reference.GetLineNum());
}

// Names the node in the report and gives back the status it was handed, so a caller can report and
// return in one step. Without an element there is nothing to name.
Status_t XmlNodesetIO_t::NoteRefusedNode(const XMLElement* element, Status_t status)
{
  if (element == nullptr) return status;
  report_.SetNode(element->Name(), element->Attribute("NodeId"), element->GetLineNum());
  // The factory's refusals that the status alone tells apart.
  if (status == BadNodeIdExists) report_.SetCause("its NodeId is already in the address space");
  if (status == BadBrowseNameDuplicated) report_.SetCause("another ReferenceType has its BrowseName");
  return status;
}

// Common path of the eight node classes; the three member pointers supply what differs: reading
// the element, creating the node and verifying it. With create set it reads, creates, verifies if
// keepForCheck_ is up, and queues a record for the passes after the walk. Without create it reads
// the element and its references again and verifies them against what is there, making and
// queueing nothing.
template <typename R>
Status_t XmlNodesetIO_t::ProcessNode(
    const XMLElement* element, NodesetNodeFactory_t& factory, bool create,
    Status_t (XmlNodesetIO_t::*read)(const XMLElement*, NodesetNodeFactory_t&, const XMLElement*&, R&),
    Status_t (NodesetNodeFactory_t::*createNode)(const IntrusivePtr_t<R>&, IntrusivePtr_t<INode_t>&),
    Status_t (NodesetNodeFactory_t::*verifyNode)(const IntrusivePtr_t<R>&))
{
  const char* name = "travo::XmlNodesetIO_t::ProcessNodeElement";
  IntrusivePtr_t<R> record(new (std::nothrow) SafeRefCount_t<R>());
  if (!record.is_set()) return TRAVO_REPORT(name, BadOutOfMemory);
  // Set by the reader to the References element where there is one. It points into the document
  // and is not a copy.
  const XMLElement* references = nullptr;
  Status_t status = (this->*read)(element, factory, references, *record);
  if (status.IsBad()) return NoteRefusedNode(element, status);
  if (!create) {
    // The walk is over when create is false, so targets later in the document exist too and the
    // references can go straight into the record.
    status = ReadNodeReferences(references, factory, *record);
    if (status.IsBad()) return NoteRefusedNode(element, status);
    status = (factory.*verifyNode)(record);
    if (status.IsBad()) report_.SetCause("the node made differs from its element");
    return NoteRefusedNode(element, status);
  }
  IntrusivePtr_t<INode_t> node;
  status = (factory.*createNode)(record, node);
  if (status.IsBad()) return NoteRefusedNode(element, status);
  // Checked now, with its record at hand: later in the import a node is only ever taken
  // away or replaced, and the end of the import looks for that.
  if (keepForCheck_ && node.is_set()) status = (factory.*verifyNode)(record);
  if (status.IsBad()) {
    report_.SetCause("the node made differs from its element");
    return NoteRefusedNode(element, status);
  }
  bool addReferences = node.is_set() && references != nullptr;
  // A node is queued if it has references to add or is to be looked at again at the end. One from
  // a NodesToAdd block without References needs neither and is finished here.
  if (!keepForCheck_ && !addReferences) return status;
  IntrusivePtr_t<NodeBuildRecord_t> pending(new (std::nothrow) SafeRefCount_t<NodeBuildRecord_t>());
  if (!pending.is_set()) return TRAVO_REPORT(name, BadOutOfMemory);
  pending->node = node;
  pending->references = references;
  // A set element marks the record for checking: AddNodeReferences then verifies the references it
  // makes, and CompleteNodes skips records without one.
  if (keepForCheck_) pending->element = element;
  // Without References there is nothing more to verify, so such a node counts as checked from the
  // start.
  pending->referencesChecked = keepForCheck_ && references == nullptr;
  return pendingReferences_.AddToTail(pending);
}

// Picks the record type, the reader and the factory methods by the element's name. A null element
// or a name that is no node class gives a good status and has no effect.
Status_t XmlNodesetIO_t::ProcessNodeElement(const XMLElement* element, NodesetNodeFactory_t& factory, bool create)
{
  if (element == nullptr) return Status_t();
  typedef NodesetNodeFactory_t F;
  switch (ElementIndex(kNodeElementNames, element->Name())) {
    case kElementObject:
      return ProcessNode<XmlUAObject_t>(element, factory, create, &XmlNodesetIO_t::ReadUAObject, &F::CreateObject,
                                        &F::VerifyObject);
    case kElementVariable:
      return ProcessNode<XmlUAVariable_t>(element, factory, create, &XmlNodesetIO_t::ReadUAVariable,
                                          &F::CreateVariable, &F::VerifyVariable);
    case kElementMethod:
      return ProcessNode<XmlUAMethod_t>(element, factory, create, &XmlNodesetIO_t::ReadUAMethod, &F::CreateMethod,
                                        &F::VerifyMethod);
    case kElementView:
      return ProcessNode<XmlUAView_t>(element, factory, create, &XmlNodesetIO_t::ReadUAView, &F::CreateView,
                                      &F::VerifyView);
    case kElementObjectType:
      return ProcessNode<XmlUAObjectType_t>(element, factory, create, &XmlNodesetIO_t::ReadUAObjectType,
                                            &F::CreateObjectType, &F::VerifyObjectType);
    case kElementVariableType:
      return ProcessNode<XmlUAVariableType_t>(element, factory, create, &XmlNodesetIO_t::ReadUAVariableType,
                                              &F::CreateVariableType, &F::VerifyVariableType);
    case kElementDataType:
      return ProcessNode<XmlUADataType_t>(element, factory, create, &XmlNodesetIO_t::ReadUADataType,
                                          &F::CreateDataType, &F::VerifyDataType);
    case kElementReferenceType:
      return ProcessNode<XmlUAReferenceType_t>(element, factory, create, &XmlNodesetIO_t::ReadUAReferenceType,
                                               &F::CreateReferenceType, &F::VerifyReferenceType);
    default:
      return Status_t();
  }
}

// Records how one change ended. The returned status speaks for the recording and not for the
// change: a refused change is stored as failed and still returns good, so the calling loop goes
// on.
Status_t XmlNodesetIO_t::AddResult(Status_t status)
{
  IntrusivePtr_t<NodesetOperationResult_t> result(new (std::nothrow) SafeRefCount_t<NodesetOperationResult_t>());
  if (!result.is_set()) return TRAVO_REPORT("travo::XmlNodesetIO_t::AddResult", BadOutOfMemory);
  result->Operation() = status.IsBad() ? "Operation Failed" : "Operation Successful";
  result->StatusCode() = status.Value();
  if (results_.AddToTail(result).IsBad()) return TRAVO_REPORT("travo::XmlNodesetIO_t::AddResult", BadUnexpectedError);
  return Status_t();
}

Status_t XmlNodesetIO_t::ProcessNodesToAdd(const XMLElement* element, NodesetNodeFactory_t& factory)
{
  if (element == nullptr) return TRAVO_REPORT("travo::XmlNodesetIO_t::ProcessNodesToAdd", BadInvalidArgument);
  // A change that fails is recorded and the block goes on.
  for (const XMLElement* child = element->FirstChildElement(); child != nullptr; child = child->NextSiblingElement()) {
    Status_t status = AddResult(ProcessNodeElement(child, factory, true));
    if (status.IsBad()) return status;
    // The outcome is recorded by now, so its cause is taken out of the report, where it could pass
    // for the cause of a later failure.
    report_.ClearFailure();
  }
  // Emptied so that the next block starts without these results.
  results_.DeleteAll();
  return Status_t();
}

// Adds or removes the references of one block. A Source or a Reference that cannot be resolved
// ends the import, whereas a refusal by the factory is recorded and the loop goes on.
Status_t XmlNodesetIO_t::ProcessReferencesToChange(const XMLElement* element, NodesetNodeFactory_t& factory,
                                                   bool add)
{
  const char* name = "travo::XmlNodesetIO_t::ProcessReferencesToChange";
  if (element == nullptr) return TRAVO_REPORT(name, BadInvalidArgument);
  for (const XMLElement* child = element->FirstChildElement(); child != nullptr; child = child->NextSiblingElement()) {
    IntrusivePtr_t<XmlReference_t> change(new (std::nothrow) SafeRefCount_t<XmlReference_t>());
    if (!change.is_set()) return TRAVO_REPORT(name, BadOutOfMemory);
    IntrusivePtr_t<const NodeId_t> source;
    Status_t status = ParseNodeId(child->Attribute("Source"), source);
    if (status.IsBad()) return status;
    // Looked up at once and not queued, so the Source has to be in the address space already or
    // come from an element earlier in the document.
    change->SourceNode() = addressSpace_->FindNode(*source, status);
    if (status.IsBad()) {
      report_.SetCause("the Source \"%.96s\" of the change at line %d is no node of the file or the address space",
                       child->Attribute("Source"), child->GetLineNum());
      return TRAVO_REPORT(name, status.Value());
    }
    status = ReadReference(child, factory, change->Reference());
    if (status.IsBad()) return status;
    status = add ? factory.AddReferenceAndInverse(change->SourceNode(), change->Reference())
                 : factory.RemoveReference(change);
    if (status.IsGood() && add) NoteUnresolvedTarget(*child, child->Attribute("Source"), *change->Reference());
    status = AddResult(status);
    if (status.IsBad()) return status;
    report_.ClearFailure();
  }
  results_.DeleteAll();
  return Status_t();
}

// Deletes the listed nodes. An unreadable attribute or NodeId ends the import, while a refusal by
// the factory is recorded. A node deleted here may still have a record in pendingReferences_ from
// the walk; if that record is marked for checking, CompleteNodes finds the node no longer filed
// and verifies its element again.
Status_t XmlNodesetIO_t::ProcessNodesToDelete(const XMLElement* element, NodesetNodeFactory_t& factory)
{
  const char* name = "travo::XmlNodesetIO_t::ProcessNodesToDelete";
  if (element == nullptr) return TRAVO_REPORT(name, BadInvalidArgument);
  for (const XMLElement* child = element->FirstChildElement(); child != nullptr; child = child->NextSiblingElement()) {
    IntrusivePtr_t<XmlNodeRef_t> node(new (std::nothrow) SafeRefCount_t<XmlNodeRef_t>());
    if (!node.is_set()) return TRAVO_REPORT(name, BadOutOfMemory);
    Status_t status;
    const char* text = child->Attribute("DeleteReverseReferences");
    if (text != nullptr) status = XmlValueText_t::Parse(text, node->DeleteReverseReferences());
    if (status.IsGood() && ElementIndex(kNodeToDeleteNames, child->Name()) == 1) {
      status = ParseNodeId(child->GetText(), node->Node());
    }
    if (status.IsBad()) return status;
    status = AddResult(factory.DeleteNode(node));
    if (status.IsBad()) return status;
    report_.ClearFailure();
  }
  results_.DeleteAll();
  return Status_t();
}

// Makes the references of one queued node and, for a record marked for checking, verifies each
// right after it is made. The first failure ends the pass with the node named in the report;
// references made before it are not undone here.
Status_t XmlNodesetIO_t::AddNodeReferences(const IntrusivePtr_t<NodeBuildRecord_t>& pending,
                                           NodesetNodeFactory_t& factory)
{
  if (!pending.is_set()) return TRAVO_REPORT("travo::XmlNodesetIO_t::AddNodeReferences", BadInvalidArgument);
  if (pending->references == nullptr) return Status_t();
  bool check = pending->element != nullptr;
  // The node's element is reached through the parent of References, because pending->element is
  // unset for nodes that are not checked.
  const tinyxml2::XMLNode* parent = pending->references->Parent();
  const XMLElement* nodeElement = parent != nullptr ? parent->ToElement() : nullptr;
  const char* source = nodeElement != nullptr ? nodeElement->Attribute("NodeId") : nullptr;
  for (const XMLElement* child = pending->references->FirstChildElement(); child != nullptr;
       child = child->NextSiblingElement()) {
    if (ElementIndex(kReferencesChildNames, child->Name()) != 1) continue;
    IntrusivePtr_t<XmlNodesetRecord_t> reference;
    Status_t status = ReadReference(child, factory, reference);
    if (status.IsGood()) {
      status = factory.AddReferenceAndInverse(pending->node, reference);
      if (status.IsGood() && check) status = factory.VerifyReference(*pending->node, *reference);
      // An abstract reference type has a status of its own, so the report can give it as the
      // reason; other refusals by the factory get the general wording.
      if (status == BadReferenceNotAllowed) {
        report_.SetCause("its Reference at line %d is of an abstract type", child->GetLineNum());
      } else if (status.IsBad()) {
        report_.SetCause("its Reference at line %d cannot be made", child->GetLineNum());
      }
    }
    if (status.IsBad()) return NoteRefusedNode(nodeElement, status);
    // The reference stands although its target may have no node yet; that is noted and not
    // refused.
    NoteUnresolvedTarget(*child, source, *reference);
  }
  // Reached when no reference failed, so CompleteNodes need not read them again. It stays false
  // for a record without an element, which CompleteNodes skips anyway.
  pending->referencesChecked = check;
  return Status_t();
}

// Tells whether the address space still holds this very object under its NodeId. The comparison is
// by address, so a different node filed under the same NodeId does not count.
bool XmlNodesetIO_t::IsFiledNode(const INode_t& node) const
{
  IntrusivePtr_t<const NodeId_t> nodeId = node.NodeId();
  if (!nodeId.is_set()) return false;
  Status_t found;
  // The cast selects the const FindNode. Its status can be ignored, because an unset result does
  // not equal the address of node.
  return static_cast<const IAddressSpace_t*>(addressSpace_)->FindNode(*nodeId, found).get() == &node;
}

// Last look at the nodes marked for checking. One that was made, had its references verified and
// is still filed needs no more work, so its element is not read twice. For the others, such as a
// node deleted or replaced later in the document, the element is read again and verified against
// what is there now.
Status_t XmlNodesetIO_t::CompleteNodes(NodesetNodeFactory_t& factory)
{
  // The reference pass has moved the list's cursor, so it is set back to the head before GetNext
  // is used again.
  pendingReferences_.ResetCurrent();
  for (uint32_t i = 0; i < pendingReferences_.Count(); ++i) {
    IntrusivePtr_t<NodeBuildRecord_t> pending = pendingReferences_.GetNext();
    if (!pending.is_set()) return TRAVO_REPORT("travo::XmlNodesetIO_t::CompleteNodes", BadUnexpectedError);
    if (pending->element == nullptr) continue;
    if (pending->node.is_set() && pending->referencesChecked && IsFiledNode(*pending->node)) continue;
    // With create false, ProcessNode returns before it appends to pendingReferences_, so the walk
    // over that list is not disturbed.
    Status_t status = ProcessNodeElement(pending->element, factory, false);
    if (status.IsBad()) return status;
  }
  return Status_t();
}

}  // namespace travo
