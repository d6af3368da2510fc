#ifndef TRAVO_TYPES_REGISTER_NODES_MESSAGES_H
#define TRAVO_TYPES_REGISTER_NODES_MESSAGES_H

#include <cstdint>
#include <tuple>

#include "types/array_ua.h"
#include "types/node_id.h"
#include "types/service_message_of.h"

namespace travo {

class RegisterNodesRequest_t : public RequestOf_t<RegisterNodesRequest_t> {
public:
  static constexpr uint32_t kTypeId = 558;
  static constexpr uint32_t kEncodingId = 560;
  TRAVO_MESSAGE_NAMES(RegisterNodesRequest_t)

  ArrayUA_t<NodeId_t>& NodesToRegister() { return nodesToRegister_; }
  const ArrayUA_t<NodeId_t>& NodesToRegister() const { return nodesToRegister_; }

  static constexpr auto Fields()
  {
    using namespace fields;
    return std::make_tuple(Field(&RegisterNodesRequest_t::nodesToRegister_));
  }

private:
  ArrayUA_t<NodeId_t> nodesToRegister_;
};

class RegisterNodesResponse_t : public ResponseOf_t<RegisterNodesResponse_t> {
public:
  static constexpr uint32_t kTypeId = 561;
  static constexpr uint32_t kEncodingId = 563;
  TRAVO_MESSAGE_NAMES(RegisterNodesResponse_t)

  ArrayUA_t<NodeId_t>& RegisteredNodeIds() { return registeredNodeIds_; }
  const ArrayUA_t<NodeId_t>& RegisteredNodeIds() const { return registeredNodeIds_; }

  static constexpr auto Fields()
  {
    using namespace fields;
    return std::make_tuple(Field(&RegisterNodesResponse_t::registeredNodeIds_));
  }

private:
  ArrayUA_t<NodeId_t> registeredNodeIds_;
};

class UnregisterNodesRequest_t : public RequestOf_t<UnregisterNodesRequest_t> {
public:
  static constexpr uint32_t kTypeId = 564;
  static constexpr uint32_t kEncodingId = 566;
  TRAVO_MESSAGE_NAMES(UnregisterNodesRequest_t)

  ArrayUA_t<NodeId_t>& NodesToUnregister() { return nodesToUnregister_; }
  const ArrayUA_t<NodeId_t>& NodesToUnregister() const { return nodesToUnregister_; }

  static constexpr auto Fields()
  {
    using namespace fields;
    return std::make_tuple(Field(&UnregisterNodesRequest_t::nodesToUnregister_));
  }

private:
  ArrayUA_t<NodeId_t> nodesToUnregister_;
};

class UnregisterNodesResponse_t : public ResponseOf_t<UnregisterNodesResponse_t> {
public:
  static constexpr uint32_t kTypeId = 567;
  static constexpr uint32_t kEncodingId = 569;
  TRAVO_MESSAGE_NAMES(UnregisterNodesResponse_t)

  static constexpr auto Fields() { return std::make_tuple(); }
};

}  // namespace travo

#endif
