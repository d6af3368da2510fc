#ifndef TRAVO_CORE_SERVER_STATE_H
#define TRAVO_CORE_SERVER_STATE_H

#include <cstdint>

namespace travo {

// The OPC UA ServerState values, as the configuration keeps and announces them.
namespace ServerState {
constexpr int32_t Running = 0;
constexpr int32_t Failed = 1;
constexpr int32_t NoConfiguration = 2;
constexpr int32_t Suspended = 3;
constexpr int32_t Shutdown = 4;
constexpr int32_t Test = 5;
constexpr int32_t CommunicationFault = 6;
constexpr int32_t Unknown = 7;
}  // namespace ServerState

}  // namespace travo

#endif
