#ifndef TRAVO_TRANSPORT_CHANNEL_DIRECTOR_H
#define TRAVO_TRANSPORT_CHANNEL_DIRECTOR_H

#include <cstdint>

#include "core/actor.h"
#include "core/state_machine_base.h"
#include "runtime/allocatable.h"
#include "runtime/intrusive_list.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/ref_count.h"
#include "transport/secure_channel.h"

namespace travo {

class ServerConfiguration_t;

// Owns the server's secure channels: creates one for every OpenSecureChannel that
// asks for a new channel, hands a reconnecting client's OpenSecureChannel to the
// channel it names, and keeps the number of channels within the configured limit by
// closing the channel that has longest been without a session.
class ChannelDirector_t : public Actor_t {
public:
  // One record per open channel.
  class ChannelEntry_t : public IRefCount_t, public Allocatable_t {
  public:
    ChannelEntry_t() : channelId(0) {}
    IntrusivePtr_t<SecureChannel_t> channel;
    uint32_t channelId;
  };

  class StateMachine_t : public StateMachineBase_t<StateMachine_t> {
  public:
    class Initial_t;
    StateMachine_t() : director(nullptr) {}
    Status_t Initialise();
    ChannelDirector_t* director;
  };

  ChannelDirector_t();
  ~ChannelDirector_t() override;

  // The director needs the whole configuration: refused with BadInvalidArgument.
  Status_t Initialise(IntrusivePtr_t<IActorRegistry_t> configuration) override;
  // Seeds the channel ids with a pseudo-random start.
  virtual Status_t Initialise(const IntrusivePtr_t<ServerConfiguration_t>& configuration);
  Status_t ProcessEvent(EventQueueItem_t& event) override;
  // Terminates the channels without a session, then those with one, then those evicted
  // that have not closed yet; then stops.
  void Terminate() override;

  uint32_t AssignedCount() const { return assigned_.Count(); }
  uint32_t UnassignedCount() const { return unassigned_.Count(); }
  uint32_t LastChannelId() const { return lastChannelId_; }

private:
  typedef IntrusiveList_t<ChannelEntry_t> ChannelList_t;

  uint32_t NextChannelId();
  static IntrusivePtr_t<ChannelEntry_t> FindChannelEntry(uint32_t channelId, ChannelList_t& list);
  static void RemoveChannelEntry(uint32_t channelId, ChannelList_t& list);
  // Moves the record of the channel from one list to the tail of the other.
  Status_t MoveChannelEntry(uint32_t channelId, ChannelList_t& from, ChannelList_t& to, const char* missing);

  StateMachine_t machine_;
  uint32_t lastChannelId_;
  // Channels that carry at least one session, and those that carry none (oldest first:
  // the next to be evicted is at the head).
  ChannelList_t assigned_;
  ChannelList_t unassigned_;
  // Told to close to make room; no longer counted against the limit.
  ChannelList_t evicted_;
  IntrusivePtr_t<ServerConfiguration_t> config_;
};

}  // namespace travo

#endif
