/*
 * Runs the director as a one-state machine whose handlers move channel records between three
 * lists: unassigned_, assigned_ and evicted_. A request to open either goes on to the channel it
 * names or creates one, which starts in unassigned_; session events then move the record to and
 * fro, and a close event drops it. Channels and connections are reached through posted events,
 * except that a channel is initialised and terminated by direct call. Initialise must come before
 * the first event, since the handlers need the director pointer and the configuration.
 */
#include "transport/channel_director.h"

#include <new>

#include "core/actor_start_guard.h"
#include "core/server_configuration.h"
#include "core/state.h"
#include "platform/random.h"
#include "runtime/safe_ref_count.h"
#include "runtime/scoped_ptr.h"
#include "runtime/trace.h"
#include "transport/channel_assigned_event.h"
#include "transport/channel_closed_event.h"
#include "transport/close_channel_event.h"
#include "transport/director_send_event.h"
#include "transport/message_received_event.h"
#include "transport/open_channel_event.h"
#include "transport/secure_channel.h"
#include "transport/session_assigned_event.h"
#include "transport/session_removed_event.h"

namespace travo {

// The only state, entered at initialisation and never left: what differs between channels is kept
// in the list their record is on, not in the state.
class ChannelDirector_t::StateMachine_t::Initial_t : public State_t<StateMachine_t> {
public:
  explicit Initial_t(StateMachine_t* machine) : State_t(machine) {}

  Status_t OnOpenChannel(OpenChannelEvent_t& event) override;

  // The record leaves unassigned_, so a channel that carries a session can't be chosen for
  // eviction.
  Status_t OnSessionAssignedToChannel(SessionAssignedEvent_t& event) override
  {
    ChannelDirector_t* director = Machine()->director;
    if (director == nullptr) return TRAVO_REPORT("travo::ChannelDirector_t::HandleSessionAssigned", BadUnexpectedError);
    return director->MoveChannelEntry(event.ChannelId(), director->unassigned_, director->assigned_,
                                      "A session has been assigned to a channel but the channel was not found");
  }

  // The record joins the tail of unassigned_, behind the channels that lost their session earlier;
  // this keeps the head the one longest without.
  Status_t OnSessionRemovedFromChannel(SessionRemovedEvent_t& event) override
  {
    ChannelDirector_t* director = Machine()->director;
    if (director == nullptr) return TRAVO_REPORT("travo::ChannelDirector_t::HandleSessionRemoved", BadUnexpectedError);
    return director->MoveChannelEntry(event.ChannelId(), director->assigned_, director->unassigned_,
                                      "A session has been removed from a channel but the channel was not found");
  }

  // The event doesn't tell which list holds the record, so each is tried; removing an id that a
  // list lacks does nothing. For an evicted channel this is where its record goes, unless
  // Terminate comes first.
  Status_t OnChannelClosed(ChannelClosedEvent_t& event) override
  {
    ChannelDirector_t* director = Machine()->director;
    if (director == nullptr) return TRAVO_REPORT("travo::ChannelDirector_t::HandleChannelClosed", BadUnexpectedError);
    RemoveChannelEntry(event.ChannelId(), director->unassigned_);
    RemoveChannelEntry(event.ChannelId(), director->assigned_);
    RemoveChannelEntry(event.ChannelId(), director->evicted_);
    return Status_t();
  }
};

namespace {

// Takes ownership of the event just allocated by the caller, so the check for a failed allocation
// is made here once for every call. The caller's name is passed in so that the report points to
// it.
template <typename E>
Status_t PostNew(ChannelDirector_t& director, IActiveObject_t* target, E* created, const char* functionName)
{
  ScopedPtr_t<E> event(created);
  if (!event.is_set()) return TRAVO_REPORT(functionName, BadOutOfMemory);
  director.SendEvent(target, event);
  return Status_t();
}

}  // namespace

// The message itself is always left to the channel; the director reads only its
// channel id.
Status_t ChannelDirector_t::StateMachine_t::Initial_t::OnOpenChannel(OpenChannelEvent_t& event)
{
  static const char* const kName = "travo::ChannelDirector_t::HandleOpenChannel";
  ChannelDirector_t* director = Machine()->director;
  if (director == nullptr || !director->config_.is_set()) return TRAVO_REPORT(kName, BadUnexpectedError);
  IntrusivePtr_t<IBuffer_t> buffer = event.Buffer();
  IntrusivePtr_t<IActiveObject_t> connection = event.Connection();
  if (!buffer.is_set() || !connection.is_set()) return TRAVO_REPORT(kName, BadUnexpectedError);

  // Reading these three words moves the buffer's read position, which is why it is set back to 0
  // before the buffer is handed to a channel: the channel must see the message from its start.
  uint32_t typeWord = 0;
  uint32_t messageSize = 0;
  uint32_t channelId = 0;
  if (buffer->Read(typeWord).IsBad() || buffer->Read(messageSize).IsBad() || buffer->Read(channelId).IsBad()) {
    // Told to the connection, which would otherwise wait for an answer until it times out.
    PostNew(*director, connection.get(), new (std::nothrow) DirectorSendEvent_t(BadDecodingError), kName);
    // The result of the post above is ignored: the decoding error is what gets reported, even if
    // the connection couldn't be told.
    return TRAVO_REPORT(kName, BadDecodingError);
  }

  // Zero asks for a new channel, any other id names an existing one. evicted_ is not searched, so
  // a channel already told to close is refused like an unknown id.
  if (channelId != 0) {
    IntrusivePtr_t<ChannelEntry_t> entry = FindChannelEntry(channelId, director->assigned_);
    if (!entry.is_set()) entry = FindChannelEntry(channelId, director->unassigned_);
    if (!entry.is_set()) {
      return PostNew(*director, connection.get(), new (std::nothrow) DirectorSendEvent_t(BadSecureChannelIdInvalid),
                     kName);
    }
    // The channel checks the message before it moves to the new connection, and tells
    // that connection of itself only then: a stranger naming another client's channel
    // must not cut that client off.
    buffer->ReadIndex(0);
    return PostNew(*director, entry->channel.get(),
                   new (std::nothrow) OpenChannelEvent_t(connection, buffer, event.Limits(), event.Stream()), kName);
  }

  // Only these two lists count. With a limit of 3, two assigned and one unassigned channel, 2 + 1
  // >= 3 evicts the unassigned one, and the new channel brings the count back to 3. If all three
  // carry sessions, nothing can be evicted and the newcomer is refused.
  if (director->assigned_.Count() + director->unassigned_.Count() >= director->config_->GetMaxSecureChannels()) {
    if (director->unassigned_.Count() == 0) {
      return PostNew(*director, connection.get(), new (std::nothrow) DirectorSendEvent_t(BadSecureChannelIdInvalid),
                     kName);
    }
    IntrusivePtr_t<ChannelEntry_t> evicted = director->unassigned_.GetFirst();
    if (!evicted.is_set() || !evicted->channel.is_set()) return TRAVO_REPORT(kName, BadUnexpectedError);
    ScopedPtr_t<CloseChannelEvent_t> close(new (std::nothrow) CloseChannelEvent_t());
    if (!close.is_set()) return Status_t(BadOutOfMemory);
    // No longer counted, but kept until it reports its end, so that shutdown still
    // terminates it if it has not closed by then.
    Status_t kept = director->evicted_.AddToTail(evicted);
    if (kept.IsBad()) return kept;
    // Taken off only after evicted_ has accepted it, so a failed append leaves the record where it
    // was, still counted and reachable.
    director->unassigned_.DeleteFirst();
    director->SendEvent(evicted->channel.get(), close);
  }

  IntrusivePtr_t<SecureChannel_t> channel(new (std::nothrow) SafeRefCount_t<SecureChannel_t>(), true);
  if (!channel.is_set()) return TRAVO_REPORT(kName, BadOutOfMemory);
  // The record first: a channel, once initialised, counts and runs.
  IntrusivePtr_t<ChannelEntry_t> entry(new (std::nothrow) SafeRefCount_t<ChannelEntry_t>(), true);
  if (!entry.is_set()) return TRAVO_REPORT(kName, BadOutOfMemory);
  uint32_t newId = director->NextChannelId();
  Status_t status = channel->Initialise(director->config_, connection, newId, event.Limits(), event.Stream());
  if (status.IsBad()) return status;
  entry->channel = channel;
  entry->channelId = newId;
  status = director->unassigned_.AddToTail(entry);
  // The channel is already running but on no list, so Terminate would never reach it; it has to be
  // stopped here.
  if (status.IsBad()) {
    channel->Terminate();
    return status;
  }
  // The opening goes to the channel before the connection learns of it: from then on the
  // connection hands the channel the next chunks itself, and they must queue behind it.
  buffer->ReadIndex(0);
  status = PostNew(*director, channel.get(), new (std::nothrow) MessageReceivedEvent_t(buffer), kName);
  if (status.IsBad()) return status;
  return PostNew(*director, connection.get(),
                 new (std::nothrow) ChannelAssignedEvent_t(IntrusivePtr_t<IActiveObject_t>(channel.get())), kName);
}

Status_t ChannelDirector_t::StateMachine_t::Initialise()
{
  return EnterInitialState<Initial_t>("travo::ChannelDirector_t::StateMachine_t::Initialise");
}

ChannelDirector_t::ChannelDirector_t() : lastChannelId_(0) {}

ChannelDirector_t::~ChannelDirector_t() {}

Status_t ChannelDirector_t::Initialise(IntrusivePtr_t<IActorRegistry_t>)
{
  return TRAVO_REPORT("travo::ChannelDirector_t::Initialise", BadInvalidArgument);
}

Status_t ChannelDirector_t::Initialise(const IntrusivePtr_t<ServerConfiguration_t>& configuration)
{
  ActorStartGuard_t guard(this);
  config_ = configuration;
  Status_t status = Actor_t::Initialise(IntrusivePtr_t<IActorRegistry_t>(configuration.get()));
  if (status.IsBad()) return status;
  // Only the starting point: the first id handed out is the one after it.
  lastChannelId_ = static_cast<uint32_t>(PlatformRandom());
  // Set before the machine starts, because every handler reaches the lists through this pointer
  // and fails with BadUnexpectedError while it is null.
  machine_.director = this;
  return machine_.Initialise();
}

Status_t ChannelDirector_t::ProcessEvent(EventQueueItem_t& event) { return machine_.ProcessEvent(event); }

void ChannelDirector_t::Terminate()
{
  ChannelList_t* lists[] = {&unassigned_, &assigned_, &evicted_};
  // Each record is taken off its list before its channel is terminated, and the local pointer
  // keeps it alive meanwhile. The director itself stops last.
  for (ChannelList_t* list : lists) {
    while (list->Count() > 0) {
      IntrusivePtr_t<ChannelEntry_t> entry = list->GetFirst();
      list->DeleteFirst();
      if (entry.is_set() && entry->channel.is_set()) entry->channel->Terminate();
    }
  }
  Stop();
}

uint32_t ChannelDirector_t::NextChannelId()
{
  // Skips 0, which in a request means "new channel". After 0xFFFFFFFF the increment wraps to 0,
  // the loop runs once more and the id is 1.
  do {
    ++lastChannelId_;
  } while (lastChannelId_ == 0);
  return lastChannelId_;
}

IntrusivePtr_t<ChannelDirector_t::ChannelEntry_t> ChannelDirector_t::FindChannelEntry(uint32_t channelId,
                                                                                     ChannelList_t& list)
{
  // The walk uses the list's own cursor, so it must be reset first, and two walks over the same
  // list can't be nested. A null pointer means the id wasn't found.
  list.ResetCurrent();
  for (IntrusivePtr_t<ChannelEntry_t> entry = list.GetNext(); entry.is_set(); entry = list.GetNext()) {
    if (entry->channelId == channelId) return entry;
  }
  return IntrusivePtr_t<ChannelEntry_t>();
}

void ChannelDirector_t::RemoveChannelEntry(uint32_t channelId, ChannelList_t& list)
{
  list.ResetCurrent();
  for (IntrusivePtr_t<ChannelEntry_t> entry = list.GetNext(); entry.is_set(); entry = list.GetNext()) {
    if (entry->channelId == channelId) {
      // Deletes the record the cursor stands on, then returns at once rather than walking on from
      // a deleted position.
      list.DeleteCurrent();
      return;
    }
  }
}

Status_t ChannelDirector_t::MoveChannelEntry(uint32_t channelId, ChannelList_t& from, ChannelList_t& to,
                                             const char* missing)
{
  // This pointer keeps the record, and with it the channel, alive between leaving one list and
  // joining the other.
  IntrusivePtr_t<ChannelEntry_t> entry = FindChannelEntry(channelId, from);
  if (!entry.is_set()) {
    Trace(2, "%s", missing);
    // A missing record is traced but counts as success: a session event may still arrive for a
    // channel that has meanwhile moved to evicted_, and the record then stays there.
    return Status_t();
  }
  RemoveChannelEntry(channelId, from);
  return to.AddToTail(entry);
}

}  // namespace travo
