#ifndef TRAVO_TYPES_FIELD_DESCRIPTORS_H
#define TRAVO_TYPES_FIELD_DESCRIPTORS_H

#include <new>

#include "encoding/i_codec.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/safe_ref_count.h"
#include "runtime/trace.h"
#include "types/byte_string.h"
#include "types/data_value.h"
#include "types/field_table.h"
#include "types/node_id.h"
#include "types/numbers.h"

namespace travo {

// The kinds of field a structure, header or message can hold. Each descriptor knows
// how its kind compares, copies, encodes and decodes; types/field_table.h walks a
// class's list of them. Error reports carry the owning class's names
// (X::kCopyFromName, X::kEncodeName, X::kDecodeName) where a descriptor raises a bad
// status itself.
namespace fields {

// Whether a null NodeId pointer is acceptable to an operation.
enum class Presence_t { Optional, Required };

// Pointer fields share one comparison rule: two null pointers are equal, a null and a
// set one are not, two set ones compare what they point to.
template <typename P>
bool PointeesEqual(const P& a, const P& b)
{
  if (!a.is_set() || !b.is_set()) return a.is_set() == b.is_set();
  return *a == *b;
}

// Two null pointers count as greater so that an absent optional member does not veto
// an otherwise greater structure; a null against a set one never does.
template <typename P>
bool PointeesGreater(const P& a, const P& b, bool bothNullGreater)
{
  if (!a.is_set() && !b.is_set()) return bothNullGreater;
  if (!a.is_set() || !b.is_set()) return false;
  return *a > *b;
}

// A member held in place and handled entirely by its own type: built-in values,
// enumerations (whose Decode applies their range check), nested structures (written
// as their body, without framing), arrays and extension-object fields.
template <typename X, typename T>
struct Member_t {
  T X::*member;

  bool Equal(const X& self, const X& other) const { return self.*member == other.*member; }
  bool Greater(const X& self, const X& other) const { return self.*member > other.*member; }
  Status_t Copy(X& self, const X& source) const { return (self.*member).CopyFrom(source.*member); }
  Status_t Encode(const X& self, ICodec_t& codec, IBuffer_t& buffer) const
  {
    return (self.*member).Encode(codec, buffer);
  }
  Status_t Decode(X& self, IBuffer_t& buffer, ICodec_t& codec) const
  {
    return T::Decode(buffer, codec, self.*member);
  }
};

// A NodeId held by pointer, since its kind is only known once it is made or decoded.
// A required field refuses a null pointer; copy and encode may differ in that.
template <typename X, Presence_t CopyPresence, Presence_t EncodePresence>
struct NodeIdPointer_t {
  IntrusivePtr_t<NodeId_t> X::*member;

  bool Equal(const X& self, const X& other) const { return PointeesEqual(self.*member, other.*member); }
  bool Greater(const X& self, const X& other) const
  {
    return PointeesGreater(self.*member, other.*member, true);
  }
  Status_t Copy(X& self, const X& source) const
  {
    const IntrusivePtr_t<NodeId_t>& from = source.*member;
    if (!from.is_set()) {
      if constexpr (CopyPresence == Presence_t::Required) {
        return TRAVO_REPORT(X::kCopyFromName, BadUnexpectedError);
      } else {
        (self.*member).reset();
        return Status_t();
      }
    }
    // A new object of the source's kind: a copy never shares a NodeId with its source.
    // The local reference keeps the source alive when it is the target's own NodeId.
    IntrusivePtr_t<NodeId_t> keep(from);
    return keep->Duplicate(self.*member);
  }
  Status_t Encode(const X& self, ICodec_t& codec, IBuffer_t& buffer) const
  {
    const IntrusivePtr_t<NodeId_t>& value = self.*member;
    if constexpr (EncodePresence == Presence_t::Required) {
      if (!value.is_set()) return TRAVO_REPORT(X::kEncodeName, BadEncodingError);
    }
    // A null optional pointer goes out as the null NodeId.
    return codec.Encode(value.get(), buffer);
  }
  Status_t Decode(X& self, IBuffer_t& buffer, ICodec_t& codec) const
  {
    IntrusivePtr_t<NodeId_t>& value = self.*member;
    value.reset();
    Status_t status = NodeId_t::Decode(buffer, codec, value);
    if (status.IsBad()) return status;
    // Reading on after a NodeId that did not arrive would take the next field's bytes
    // for this one's.
    if (!value.is_set()) return TRAVO_REPORT(X::kDecodeName, BadDecodingError);
    return status;
  }
};

// A NodeId that a response only writes (a response is never decoded or compared).
template <typename X>
struct ConstNodeIdPointer_t {
  IntrusivePtr_t<const NodeId_t> X::*member;

  Status_t Encode(const X& self, ICodec_t& codec, IBuffer_t& buffer) const
  {
    return codec.Encode((self.*member).get(), buffer);
  }
};

// How a DataValue held by pointer behaves where the owning classes differ.
struct DataValuePolicy_t {
  bool bothNullGreater;
  uint32_t decodeAllocationFailure;  // reported under X::kDecodeName
};

// A DataValue held by pointer, so that it can be shared with whoever produced it.
// Copying into a set pointer overwrites the shared object in place; decoding always
// makes a new one.
template <typename X>
struct DataValuePointer_t {
  IntrusivePtr_t<DataValue_t> X::*member;
  DataValuePolicy_t policy;

  bool Equal(const X& self, const X& other) const { return PointeesEqual(self.*member, other.*member); }
  bool Greater(const X& self, const X& other) const
  {
    return PointeesGreater(self.*member, other.*member, policy.bothNullGreater);
  }
  Status_t Copy(X& self, const X& source) const
  {
    const IntrusivePtr_t<DataValue_t>& from = source.*member;
    IntrusivePtr_t<DataValue_t>& to = self.*member;
    if (!from.is_set()) {
      to.reset();
      return Status_t();
    }
    if (!to.is_set()) {
      to = IntrusivePtr_t<DataValue_t>(new (std::nothrow) SafeRefCount_t<DataValue_t>(), true);
      if (!to.is_set()) return TRAVO_REPORT(X::kCopyFromName, BadOutOfMemory);
    }
    return to->CopyFrom(*from);
  }
  Status_t Encode(const X& self, ICodec_t& codec, IBuffer_t& buffer) const
  {
    const IntrusivePtr_t<DataValue_t>& value = self.*member;
    if (!value.is_set()) return TRAVO_REPORT(X::kEncodeName, BadEncodingError);
    return value->Encode(codec, buffer);
  }
  Status_t Decode(X& self, IBuffer_t& buffer, ICodec_t& codec) const
  {
    IntrusivePtr_t<DataValue_t> fresh(new (std::nothrow) SafeRefCount_t<DataValue_t>(), true);
    if (!fresh.is_set()) return TRAVO_REPORT(X::kDecodeName, policy.decodeAllocationFailure);
    self.*member = fresh;
    return DataValue_t::Decode(buffer, codec, *fresh);
  }
};

// A byte string that may be absent, and that may be a subclass with a wire form of
// its own (a continuation point writes its packed state). Only bytes are ever copied
// or decoded into it; an empty or null byte string on the wire leaves it absent.
template <typename X>
struct ByteStringPointer_t {
  IntrusivePtr_t<ByteString_t> X::*member;

  // Bytes alone decide: an unpacked state behind the pointer plays no part.
  bool Equal(const X& self, const X& other) const
  {
    const IntrusivePtr_t<ByteString_t>& a = self.*member;
    const IntrusivePtr_t<ByteString_t>& b = other.*member;
    if (!a.is_set() || !b.is_set()) return a.is_set() == b.is_set();
    return static_cast<const ByteString_t&>(*a) == static_cast<const ByteString_t&>(*b);
  }
  bool Greater(const X& self, const X& other) const
  {
    const IntrusivePtr_t<ByteString_t>& a = self.*member;
    const IntrusivePtr_t<ByteString_t>& b = other.*member;
    if (!a.is_set() && !b.is_set()) return true;
    if (!a.is_set() || !b.is_set()) return false;
    return static_cast<const ByteString_t&>(*a) > static_cast<const ByteString_t&>(*b);
  }
  Status_t Copy(X& self, const X& source) const
  {
    const IntrusivePtr_t<ByteString_t>& from = source.*member;
    IntrusivePtr_t<ByteString_t>& to = self.*member;
    if (!from.is_set()) {
      to.reset();
      return Status_t();
    }
    if (!to.is_set()) {
      to = IntrusivePtr_t<ByteString_t>(new (std::nothrow) SafeRefCount_t<ByteString_t>(), true);
      if (!to.is_set()) return Status_t(BadOutOfMemory);
    }
    return to->ByteString_t::CopyFrom(static_cast<const ByteString_t&>(*from));
  }
  Status_t Encode(const X& self, ICodec_t& codec, IBuffer_t& buffer) const
  {
    const IntrusivePtr_t<ByteString_t>& value = self.*member;
    if (value.is_set()) return value->Encode(codec, buffer);
    return ByteString_t().Encode(codec, buffer);
  }
  Status_t Decode(X& self, IBuffer_t& buffer, ICodec_t& codec) const
  {
    IntrusivePtr_t<ByteString_t>& value = self.*member;
    value = IntrusivePtr_t<ByteString_t>(new (std::nothrow) SafeRefCount_t<ByteString_t>(), true);
    if (!value.is_set()) return Status_t(BadOutOfMemory);
    Status_t status = ByteString_t::Decode(buffer, codec, *value);
    if (status.IsBad()) return status;
    if (value->Length() <= 0) value.reset();
    return status;
  }
};

// A bare integer member travelling as the value class W (an Int32 on the wire).
template <typename X, typename T, typename W>
struct Plain_t {
  T X::*member;

  bool Equal(const X& self, const X& other) const { return self.*member == other.*member; }
  bool Greater(const X& self, const X& other) const { return self.*member > other.*member; }
  Status_t Copy(X& self, const X& source) const
  {
    self.*member = source.*member;
    return Status_t();
  }
  Status_t Encode(const X& self, ICodec_t& codec, IBuffer_t& buffer) const
  {
    return W(self.*member).Encode(codec, buffer);
  }
  Status_t Decode(X& self, IBuffer_t& buffer, ICodec_t& codec) const
  {
    W wire;
    Status_t status = W::Decode(buffer, codec, wire);
    if (status.IsBad()) return status;
    self.*member = wire.Value();
    return status;
  }
};

// Shorthands that let a field list read as a list of members.
template <typename X, typename T>
constexpr Member_t<X, T> Field(T X::*member)
{
  return Member_t<X, T>{member};
}

template <Presence_t CopyPresence, Presence_t EncodePresence, typename X>
constexpr NodeIdPointer_t<X, CopyPresence, EncodePresence> NodeIdField(IntrusivePtr_t<NodeId_t> X::*member)
{
  return NodeIdPointer_t<X, CopyPresence, EncodePresence>{member};
}

template <typename X>
constexpr ConstNodeIdPointer_t<X> Field(IntrusivePtr_t<const NodeId_t> X::*member)
{
  return ConstNodeIdPointer_t<X>{member};
}

template <typename X>
constexpr DataValuePointer_t<X> Field(IntrusivePtr_t<DataValue_t> X::*member, DataValuePolicy_t policy)
{
  return DataValuePointer_t<X>{member, policy};
}

template <typename X>
constexpr ByteStringPointer_t<X> Field(IntrusivePtr_t<ByteString_t> X::*member)
{
  return ByteStringPointer_t<X>{member};
}

template <typename W, typename X, typename T>
constexpr Plain_t<X, T, W> PlainField(T X::*member)
{
  return Plain_t<X, T, W>{member};
}

constexpr Presence_t kOptional = Presence_t::Optional;
constexpr Presence_t kRequired = Presence_t::Required;

}  // namespace fields
}  // namespace travo

#endif
