/*
 * Gives the actor events their fixed numbers, without gaps from 1 to 71. An event class passes its
 * number to its base together with the matching handler method, as ConnectionTimeoutEvent_t pairs
 * ConnectionTimeout with OnTimeout, so a change here must be made in ActorEventHandler_t too.
 */
#ifndef TRAVO_CORE_ACTOR_EVENT_ID_H
#define TRAVO_CORE_ACTOR_EVENT_ID_H

#include <cstdint>

namespace travo {

// The number of every actor event: the slot of its handler in ActorEventHandler_t.
// Numbers named Reserved keep their slot and are never posted.
enum class ActorEventId_t : uint32_t {
  // Counting starts at 1, so a zero value matches no event. The values are written out so that
  // adding or moving a line does not renumber the others.
  Reserved1 = 1,
  JobFinished = 2,
  SessionRemoved = 3,
  SessionAssigned = 4,
  SessionClosed = 5,
  SessionActivated = 6,
  SessionCreated = 7,
  SamplingTick = 8,
  PublishTick = 9,
  PublishResponse = 10,
  SubscriptionClosed = 11,
  PublishRequestNeeded = 12,
  GetMonitoredItems = 13,
  DeleteSubscription = 14,
  RepublishRequest = 15,
  PublishRequestAssigned = 16,
  PublishRequest = 17,
  SetPublishingModeRequest = 18,
  DeleteSubscriptionsRequest = 19,
  ModifySubscriptionRequest = 20,
  CreateSubscriptionRequest = 21,
  SetTriggeringRequest = 22,
  SetMonitoringModeRequest = 23,
  DeleteMonitoredItemsRequest = 24,
  ModifyMonitoredItemsRequest = 25,
  CreateMonitoredItemsRequest = 26,
  UnregisterNodes = 27,
  RegisterNodes = 28,
  TranslateBrowsePaths = 29,
  BrowseNext = 30,
  Browse = 31,
  BrowseNextRequest = 32,
  BrowseRequest = 33,
  CallRequest = 34,
  Write = 35,
  Read = 36,
  CancelRequest = 37,
  CloseSessionRequest = 38,
  ActivateSession = 39,
  CreateSession = 40,
  GetEndpointsRequest = 41,
  FindServersRequest = 42,
  DirectorSend = 43,
  ChannelAssigned = 44,
  OpenChannel = 45,
  NewTcpConnection = 46,
  Reserved47 = 47,
  Reserved48 = 48,
  CallCompleted = 49,
  WriteCompleted = 50,
  ReadCompleted = 51,
  HelloReceived = 52,
  ConnectionTerminated = 53,
  ChannelClosed = 54,
  DisplaceSession = 55,
  AcknowledgeHello = 56,
  CreateCertificateStores = 57,
  RefreshCertificateStores = 58,
  CreateSelfSignedCertificate = 59,
  ChannelSend = 60,
  Response = 61,
  MessageReceived = 62,
  NetworkReady = 63,
  DataAvailable = 64,
  CloseConnection = 65,
  ConnectionError = 66,
  ConnectionClosed = 67,
  Reserved68 = 68,
  CloseChannel = 69,
  Reserved70 = 70,
  ConnectionTimeout = 71,
};

// Equals the highest number, as counting starts at 1: a table indexed directly by the number needs
// 72 slots, one indexed by number minus one needs 71.
constexpr uint32_t kActorEventCount = 71;

}  // namespace travo

#endif
