#ifndef TRAVO_TYPES_BROWSE_CONTINUATION_POINT_H
#define TRAVO_TYPES_BROWSE_CONTINUATION_POINT_H

#include <cstdint>
#include <tuple>

#include "encoding/ua_binary_codec.h"
#include "encoding/wrap_buffer.h"
#include "types/browse_structures.h"
#include "types/byte_string.h"
#include "types/field_descriptors.h"
#include "types/node_id.h"
#include "types/numbers.h"
#include "types/value.h"

namespace travo {

// The continuation point of a browse cut short: a byte string whose bytes are the
// browse's own state in the binary encoding, so a point handed back needs no table to
// be understood. The server still keeps every point it hands out and accepts one back
// only when it holds an equal one, which is why points compare by state, not bytes.
//
// Packed, a point is the bytes a client sent; unpacked (IsValid), it is the state
// fields and no bytes. Encode packs, DecodeState unpacks.
class BrowseContinuationPoint_t : public Value_t<BrowseContinuationPoint_t, ByteString_t> {
public:
  typedef Value_t<BrowseContinuationPoint_t, ByteString_t> ValueBase_t;
  TRAVO_VALUE_OPERATIONS(ValueBase_t)
  TRAVO_STRUCTURE_NAMES(BrowseContinuationPoint_t)

  static constexpr uint32_t kTypeId = 521;

  BrowseContinuationPoint_t() : maxReferencesPerNode_(0), referenceIndex_(0), isValid_(false) {}
  ~BrowseContinuationPoint_t() override {}

  // Unpacked from the state of a browse. A missing view becomes the null NodeId, so a
  // stored point equals the same point after its round trip through the client.
  Status_t SetState(const IntrusivePtr_t<NodeId_t>& viewId, const BrowseDescription_t& description,
                    uint32_t maxReferencesPerNode, uint32_t referenceIndex);

  // Unpacks the bytes a client sent. On success the point is valid and holds no bytes;
  // a malformed point stays invalid and keeps its bytes. Bytes after the state are
  // ignored. Inline so that the value library itself does not link the codec: whoever
  // unpacks points links the encoding library.
  Status_t DecodeState();

  bool IsValid() const { return isValid_; }
  void IsValid(bool value) { isValid_ = value; }

  IntrusivePtr_t<NodeId_t>& ViewId() { return viewId_; }
  IntrusivePtr_t<const NodeId_t> ViewId() const { return IntrusivePtr_t<const NodeId_t>(viewId_); }
  BrowseDescription_t& BrowseDescription() { return browseDescription_; }
  const BrowseDescription_t& BrowseDescription() const { return browseDescription_; }
  UInt32_t& MaxReferencesPerNode() { return maxReferencesPerNode_; }
  const UInt32_t& MaxReferencesPerNode() const { return maxReferencesPerNode_; }
  UInt32_t& ReferenceIndex() { return referenceIndex_; }
  const UInt32_t& ReferenceIndex() const { return referenceIndex_; }

  // The state only, never the bytes.
  bool operator==(const BrowseContinuationPoint_t& other) const;
  bool operator>(const BrowseContinuationPoint_t& other) const;

  // The unpacked state only: a copy carries no bytes.
  Status_t CopyFrom(const BrowseContinuationPoint_t& source);
  // The bytes only, as they come from a client; the state is not touched.
  Status_t CopyFrom(const ByteString_t& source) { return ByteString_t::CopyFrom(source); }
  Status_t CopyFrom(const uint8_t* data, int32_t length) override { return ByteString_t::CopyFrom(data, length); }

  // A valid point writes its state as a byte string; any other writes its bytes.
  Status_t Encode(ICodec_t& codec, IBuffer_t& buffer) const override;

  static constexpr auto Fields()
  {
    using namespace fields;
    return std::make_tuple(NodeIdField<kOptional, kOptional>(&BrowseContinuationPoint_t::viewId_),
                           Field(&BrowseContinuationPoint_t::browseDescription_),
                           Field(&BrowseContinuationPoint_t::maxReferencesPerNode_),
                           Field(&BrowseContinuationPoint_t::referenceIndex_),
                           PlainField<Boolean_t>(&BrowseContinuationPoint_t::isValid_));
  }

private:
  Status_t EncodeState(ICodec_t& codec, IBuffer_t& buffer) const;

  IntrusivePtr_t<NodeId_t> viewId_;
  BrowseDescription_t browseDescription_;
  UInt32_t maxReferencesPerNode_;
  UInt32_t referenceIndex_;
  bool isValid_;
};

inline Status_t BrowseContinuationPoint_t::DecodeState()
{
  isValid_ = false;
  int32_t length = Length();
  if (length <= 0) return Status_t();

  WrapBuffer_t bytes(Data(), static_cast<uint32_t>(length));
  Status_t status = bytes.WriteIndex(static_cast<uint32_t>(length));
  if (status.IsBad()) return status;
  UABinaryCodec_t codec;

  viewId_.reset();
  status = NodeId_t::Decode(bytes, codec, viewId_);
  if (status.IsBad() || !viewId_.is_set()) return status;
  status = BrowseDescription_t::Decode(bytes, codec, browseDescription_);
  if (status.IsBad()) return status;
  status = UInt32_t::Decode(bytes, codec, maxReferencesPerNode_);
  if (status.IsBad()) return status;
  status = UInt32_t::Decode(bytes, codec, referenceIndex_);
  if (status.IsBad()) return status;

  // The bytes have served their purpose; a valid point is its state.
  status = Initialise(0);
  if (status.IsBad()) return status;
  isValid_ = true;
  return Status_t();
}

}  // namespace travo

#endif
