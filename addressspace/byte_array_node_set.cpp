/*
 * Writes a list of nodes into one container and makes nodes from such a container again. A table
 * keyed by node class links the two directions: EncodeNode and CreateNode look up the row and hand
 * one record to the right class. Export reserves the header first, then appends records and fills
 * in their offsets as it goes. Import keeps the buffer, checks the header and the whole offset
 * table, and only then creates nodes and adds them to the address space.
 */
#include "addressspace/byte_array_node_set.h"

#include "addressspace/address_space.h"
#include "addressspace/byte_array_data_type_node.h"
#include "addressspace/byte_array_method_node.h"
#include "addressspace/byte_array_object_node.h"
#include "addressspace/byte_array_object_type_node.h"
#include "addressspace/byte_array_record.h"
#include "addressspace/byte_array_reference_type_node.h"
#include "addressspace/byte_array_variable_node.h"
#include "addressspace/byte_array_variable_type_node.h"
#include "addressspace/byte_array_view_node.h"
#include "encoding/i_buffer.h"
#include "encoding/wrap_buffer.h"
#include "runtime/intrusive_list.h"
#include "runtime/trace.h"
#include "types/i_runtime_type.h"
#include "types/node_class.h"

namespace travo {

namespace {

// Common signatures, so that the functions of different node classes fit into one table.
typedef Status_t (*Encoder_t)(const INode_t& node, bool storeDisplayNames, IBuffer_t& buffer);
typedef IntrusivePtr_t<ByteArrayNode_t> (*Creator_t)(const ByteArrayRecord_t& record, Status_t& status);

// A node can name a class without offering that class's interface. The cast finds this out, and
// the export gets BadTypeMismatch instead of a call through a wrong pointer.
template <typename X, typename I>
Status_t EncodeAs(const INode_t& node, bool storeDisplayNames, IBuffer_t& buffer)
{
  const I* typed = RuntimeCast<const I*>(&node);
  if (typed == nullptr) return TRAVO_REPORT("travo::ByteArrayNodeSet_t::EncodeNode", BadTypeMismatch);
  return X::Encode(*typed, storeDisplayNames, buffer);
}

// Needed because X::Create returns a pointer to X, while a table entry must return the base class
// pointer.
template <typename X>
IntrusivePtr_t<ByteArrayNode_t> CreateAs(const ByteArrayRecord_t& record, Status_t& status)
{
  return X::Create(record, status);
}

// One row per node class; both functions must belong to the same class, since the creator has to
// understand the records the encoder writes.
struct NodeClassForm_t {
  int32_t nodeClass;
  Encoder_t encode;
  Creator_t create;
};

// A node class without a row here can be neither exported nor imported: both directions answer
// BadTypeMismatch.
const NodeClassForm_t kForms[] = {
    {NodeClass_t::Object, EncodeAs<ByteArrayObjectNode_t, IObjectNode_t>, CreateAs<ByteArrayObjectNode_t>},
    {NodeClass_t::Variable, EncodeAs<ByteArrayVariableNode_t, IVariableNode_t>, CreateAs<ByteArrayVariableNode_t>},
    {NodeClass_t::Method, EncodeAs<ByteArrayMethodNode_t, IMethodNode_t>, CreateAs<ByteArrayMethodNode_t>},
    {NodeClass_t::ObjectType, EncodeAs<ByteArrayObjectTypeNode_t, IObjectTypeNode_t>,
     CreateAs<ByteArrayObjectTypeNode_t>},
    {NodeClass_t::VariableType, EncodeAs<ByteArrayVariableTypeNode_t, IVariableTypeNode_t>,
     CreateAs<ByteArrayVariableTypeNode_t>},
    {NodeClass_t::ReferenceType, EncodeAs<ByteArrayReferenceTypeNode_t, IReferenceTypeNode_t>,
     CreateAs<ByteArrayReferenceTypeNode_t>},
    {NodeClass_t::DataType, EncodeAs<ByteArrayDataTypeNode_t, IDataTypeNode_t>, CreateAs<ByteArrayDataTypeNode_t>},
    {NodeClass_t::View, EncodeAs<ByteArrayViewNode_t, IViewNode_t>, CreateAs<ByteArrayViewNode_t>},
};

// Returns nullptr for a number without a row, which includes the 0 that stands for a class that
// could not be read.
const NodeClassForm_t* FormOf(int32_t nodeClass)
{
  for (const NodeClassForm_t& form : kForms) {
    if (form.nodeClass == nodeClass) return &form;
  }
  return nullptr;
}

// Little-endian whatever the host; the caller has checked that four bytes are there.
uint32_t ReadUInt32(const uint8_t* at)
{
  // Each byte is widened before the shift; as a signed int, a top byte of 0x80 or more would be
  // shifted into the sign bit. The bytes 10 01 00 00 (hex) give 0x110, or 272.
  return uint32_t(at[0]) | (uint32_t(at[1]) << 8) | (uint32_t(at[2]) << 16) | (uint32_t(at[3]) << 24);
}

}  // namespace

Status_t ByteArrayNodeSet_t::EncodeNode(const INode_t& node, bool storeDisplayNames, IBuffer_t& buffer)
{
  const NodeClassForm_t* form = FormOf(node.NodeClass().Value());
  if (form == nullptr) return TRAVO_REPORT("travo::ByteArrayNodeSet_t::EncodeNode", BadTypeMismatch);
  return form->encode(node, storeDisplayNames, buffer);
}

IntrusivePtr_t<ByteArrayNode_t> ByteArrayNodeSet_t::CreateNode(const ByteArrayRecord_t& record, Status_t& status)
{
  // A missing entry leaves the class number at 0, which has no row, so the lookup below turns it
  // into BadTypeMismatch.
  int32_t nodeClass = ByteArrayNode_t::ReadNodeClass(record, status);
  // A record without its class entry is of no class: refused like an unknown one.
  if (status.IsBad() && status != BadNotFound) return IntrusivePtr_t<ByteArrayNode_t>();
  const NodeClassForm_t* form = FormOf(nodeClass);
  if (form == nullptr) {
    status = TRAVO_REPORT("travo::ByteArrayNodeSet_t::CreateNode", BadTypeMismatch);
    return IntrusivePtr_t<ByteArrayNode_t>();
  }
  return form->create(record, status);
}

Status_t ByteArrayNodeSet_t::Export(IntrusiveList_t<INode_t>& nodes, bool storeDisplayNames, IBuffer_t& buffer)
{
  const char* kName = "travo::ByteArrayNodeSet_t::Export";
  // The offsets written below are the buffer's write indexes, which count from the container's
  // start only if the container begins at index 0.
  if (buffer.WriteIndex() != 0) return TRAVO_REPORT(kName, BadInvalidArgument);
  uint32_t count = nodes.Count();
  // Three nodes need 8 + 4 * 3 = 20 bytes, so the first record starts at offset 20. The sum is
  // made in 64 bits because 4 * 0x40000000 would wrap to 0 in 32.
  uint64_t headerSize = kFixedHeaderSize + uint64_t(kOffsetSize) * count;
  // The header is filled in place as the records are written, so it must be contiguous.
  if (headerSize > buffer.ContiguousSpaceRemaining()) return TRAVO_REPORT(kName, BadOutOfRange);
  // A second writer over the same memory: it fills the reserved header while the buffer itself
  // appends the records behind it. The address must be taken before the write index moves past the
  // header.
  WrapBuffer_t header(buffer.WriteAddress(), static_cast<uint32_t>(headerSize));
  Status_t status = buffer.IncrementWriteIndex(static_cast<uint32_t>(headerSize));
  if (status.IsBad()) return status;
  status = header.Write(kVersion);
  if (status.IsBad()) return status;
  status = header.Write(count);
  if (status.IsBad()) return status;
  nodes.ResetCurrent();
  for (uint32_t i = 0; i < count; ++i) {
    IntrusivePtr_t<INode_t> node = nodes.GetNext();
    // The list gave fewer nodes than it counted; going on would leave offset slots unfilled.
    if (!node.is_set()) return TRAVO_REPORT(kName, BadUnexpectedError);
    // Must come before the encoding, while the write index still stands at this record's start;
    // afterwards it would be the start of the next one.
    status = header.Write(buffer.WriteIndex());
    if (status.IsBad()) return status;
    status = EncodeNode(*node, storeDisplayNames, buffer);
    if (status.IsBad()) return status;
  }
  return Status_t();
}

Status_t ByteArrayNodeSet_t::Import(AddressSpace_t& addressSpace, const IntrusivePtr_t<IBuffer_t>& buffer)
{
  const char* kName = "travo::ByteArrayNodeSet_t::Import";
  if (!buffer.is_set() || buffer->ReadIndex() != 0) return TRAVO_REPORT(kName, BadInvalidArgument);
  // The nodes point into the container, so it must be one contiguous block.
  if (buffer->ContiguousUnreadCount() != buffer->UnreadCount()) return TRAVO_REPORT(kName, BadInvalidArgument);
  // Comes before any parsing because the nodes made below point into the buffer without owning it.
  Status_t status = addressSpace.KeepImportedBuffer(buffer);
  if (status.IsBad()) return status;

  uint32_t length = buffer->UnreadCount();
  // Four bytes are enough to tell the version, so a short container of another version is still
  // answered as such; the full fixed header is required only after that.
  if (length < kOffsetSize) return TRAVO_REPORT(kName, BadDecodingError);
  const uint8_t* start = buffer->ReadAddress();
  // A container of another version is an answer, not damage.
  if (ReadUInt32(start) != kVersion) return Status_t(BadInvalidArgument);
  if (length < kFixedHeaderSize) return TRAVO_REPORT(kName, BadDecodingError);
  uint32_t count = ReadUInt32(start + kOffsetSize);
  // The count comes from the container. In 32 bits a count of 0x40000000 would give a header size
  // of 8 and pass the length test below.
  uint64_t headerSize = kFixedHeaderSize + uint64_t(kOffsetSize) * count;
  if (headerSize > length) return TRAVO_REPORT(kName, BadDecodingError);

  // Every offset is checked before any node is made, so a damaged table adds nothing.
  const uint8_t* offsets = start + kFixedHeaderSize;
  uint32_t previous = 0;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t offset = ReadUInt32(offsets + uint64_t(kOffsetSize) * i);
    // Strictly rising offsets make each record at least one byte long, so the subtraction that
    // gives its length cannot wrap. With two nodes the header takes 16 bytes; in a container of 60
    // bytes the offsets 16 and 40 pass, while 40 and 40 are refused.
    if (offset < headerSize || offset >= length || (i > 0 && offset <= previous)) {
      return TRAVO_REPORT(kName, BadDecodingError);
    }
    previous = offset;
  }
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t offset = ReadUInt32(offsets + uint64_t(kOffsetSize) * i);
    // For offsets 16 and 40 in 60 bytes, the first record runs to 40 and is 24 bytes long, the
    // last runs to the container's end and is 20.
    uint32_t end = (i + 1 < count) ? ReadUInt32(offsets + uint64_t(kOffsetSize) * (i + 1)) : length;
    ByteArrayRecord_t record(start + offset, end - offset);
    IntrusivePtr_t<ByteArrayNode_t> node = CreateNode(record, status);
    // The record's own contents are checked only in CreateNode, so a bad record can still stop the
    // import here after earlier nodes were added.
    if (!node.is_set()) return status;
    status = addressSpace.AddNode(node);
    if (status.IsBad()) return status;
  }
  return Status_t();
}

}  // namespace travo
