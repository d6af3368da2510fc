#ifndef TRAVO_TRANSPORT_OUTGOING_STREAM_H
#define TRAVO_TRANSPORT_OUTGOING_STREAM_H

#include <atomic>
#include <cstdint>
#include <mutex>

#include "core/i_active_object.h"
#include "encoding/i_buffer.h"
#include "platform/i_tcp_connection_platform.h"
#include "runtime/allocatable.h"
#include "runtime/intrusive_list.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/ref_count.h"
#include "runtime/status.h"

namespace travo {

// What one TCP connection sends, in the order it is handed over, whoever hands it: its
// channel writes each chunk straight to the socket on the worker that made it, instead
// of handing it to the connection's actor first; the connection writes its Acknowledge
// and its Error and goes on writing when the socket has room again. A buffer goes out at
// once only when nothing waits before it, so the bytes of two buffers never mix.
//
// A socket that takes only part of a buffer keeps the rest here, behind it whatever comes
// next, and the platform is asked to report room; the connection resumes on that report.
// Once the Error is queued nothing more is taken, and once closed everything is let go.
//
// The stream also paces the reading of its connection: a connection holds its reading
// while too many of the messages it handed on are unsettled, or while too much waits
// here for the socket, and the stream tells it to read again (a DataAvailableEvent_t)
// once neither holds. A client that sends faster than it reads then waits in its own
// socket, and TCP slows it, instead of the server keeping all it sends and all it owes.
//
// One thread writes at a time, outside the mutex: it takes up what waits, as many buffers
// as one socket call carries, and goes on while more comes. A thread that finds another
// writing leaves its buffer queued for that one, so answers finished together go out
// together, and no worker waits on another's socket call.
//
// One plain mutex guards the state; the platform's own lock is taken inside it when the
// stream asks for room, and nothing the platform calls while it holds its lock comes
// back here. Events are posted after the mutex.
class OutgoingStream_t : public IRefCount_t, public Allocatable_t {
public:
  OutgoingStream_t();
  ~OutgoingStream_t() override;
  OutgoingStream_t(const OutgoingStream_t&) = delete;
  OutgoingStream_t& operator=(const OutgoingStream_t&) = delete;

  // The connection that hears of failures found on another worker.
  void Initialise(const IntrusivePtr_t<ITcpConnectionPlatform_t>& platform,
                  const IntrusivePtr_t<IActiveObject_t>& connection);
  // Waiting bytes beyond the backlog end the connection: a peer that sends requests
  // without reading the answers would otherwise have the server keep every answer.
  void SetBacklog(uint64_t bytes);

  // For the channel, on its own worker. After the Error or the close the chunk is dropped
  // unsent. A failure goes to the connection as an event (it closes); BadOutOfMemory when
  // that event cannot be made, else Good. more: the channel has more to send at once, and
  // the chunk waits to go out with it, on a later SendChunk or Flush.
  Status_t SendChunk(const IntrusivePtr_t<IBuffer_t>& chunk, bool more = false);
  // Writes the chunks that wait for more, as SendChunk would.
  Status_t Flush();

  // For the connection, in its own turn. pending: bytes still wait for room. A socket
  // failure is returned (the platform is left to the connection), and so is a backlog
  // beyond its bound (BadResourceUnavailable).
  Status_t Send(const IntrusivePtr_t<IBuffer_t>& buffer, bool& pending);
  // The socket has room again.
  Status_t Resume(bool& pending);
  // The Error: what the peer has not begun to receive is dropped, a buffer it has begun
  // is finished first, and nothing is taken afterwards.
  Status_t SendLast(const IntrusivePtr_t<IBuffer_t>& error, bool& pending);
  // Whether the Error itself is what waits for room.
  bool IsWritingLast();
  // Nothing more goes out; what waits is dropped and the platform let go.
  void Close();

  // Messages a connection may have handed on and not yet settled: a little more than the
  // deepest pipelining of well-behaved clients, so that they never wait on it.
  static constexpr uint32_t kMostMessagesInFlight = 64;
  // Bytes waiting here for the socket beyond which the connection reads nothing more:
  // a few chunks, so that reading goes on while the answers before still fit the socket.
  static constexpr uint64_t kMostBytesBeforeHolding = 256 * 1024;

  // For the connection: one more message handed on, to be settled by whoever takes it.
  // Whether the connection must now hold its reading, as HoldsReading tells.
  bool HandOn();
  // For the connection, before it reads or hands on more: whether it must wait. When it
  // must, the stream posts it a DataAvailableEvent_t once it may go on.
  bool HoldsReading();
  // For the channel: messages handed on need nothing more of the connection, being
  // answered or needing no answer. Takes the mutex only while the connection holds.
  void Settle(uint32_t count = 1);
  uint32_t MessagesInFlight() const { return inFlight_.load(std::memory_order_relaxed); }
  // Also for a glance from another thread, without the mutex.
  bool HasMessagesInFlight() const { return MessagesInFlight() > 0; }

  // When the channel last handed over a chunk (PlatformGetTickCount), 0 before the first:
  // the connection's idle time-out counts from it without a timer restart per chunk.
  uint64_t LastChunkTick() const { return lastChunkTick_.load(std::memory_order_relaxed); }

private:
  // Buffers taken up by one socket call, and rounds of them one thread writes before it
  // leaves the rest to the connection's turn (as if the socket were full) rather than
  // stay away from its own work while others keep feeding it.
  static constexpr uint32_t kMostTaken = 16;
  static constexpr uint32_t kMostRounds = 4;

  Status_t Queue(const IntrusivePtr_t<IBuffer_t>& buffer);
  // The channel's write, and its failure told to the connection; lets the mutex go.
  Status_t WriteForChannel(std::unique_lock<std::mutex>& lock, Status_t failure);
  // Writes what was taken up and then the queue until the socket is full or all is gone;
  // called with the mutex held, and lets it go while the socket is written. reportWanted:
  // the caller acts on pending, and must hear of room when another thread writes its bytes.
  Status_t Write(std::unique_lock<std::mutex>& lock, bool& pending, bool reportWanted);
  void TakeUpLocked();
  void DropWrittenLocked(uint32_t written);
  // After the Error is queued: what the peer has not begun to receive goes.
  void DropUnbegunLocked();
  void DropTakenLocked();
  // takenBytes_ once the taken-up buffers are the writer's no more.
  void CountTakenLocked();
  void AskForRoomLocked(bool& pending);
  bool IsBusyLocked() const;
  // Marks the hold when busy, as HandOn and HoldsReading tell; whether it holds.
  bool HoldLocked();
  // The connection to tell, when it held its reading and may read again: told once.
  void TakeConnectionToTellLocked(IntrusivePtr_t<IActiveObject_t>& connection);
  // Posts it a DataAvailableEvent_t, so that it reads again.
  void TellToReadAgain(const IntrusivePtr_t<IActiveObject_t>& connection);

  std::mutex mutex_;
  IntrusivePtr_t<ITcpConnectionPlatform_t> platform_;
  IntrusivePtr_t<IActiveObject_t> connection_;
  // Taken up for writing, in order: only the first may have been begun. While writing_
  // they belong to the writer, which alone changes them.
  IntrusivePtr_t<IBuffer_t> taken_[kMostTaken];
  uint32_t takenCount_;
  IntrusiveList_t<IBuffer_t> queue_;
  IntrusivePtr_t<IBuffer_t> last_;     // the Error
  uint64_t queuedBytes_;               // in queue_, not yet taken up for writing
  uint64_t takenBytes_;                // taken up and not yet written, as of the last count
  uint64_t backlog_;
  // Raised under the mutex (HandOn), lowered without it (Settle), read anywhere.
  std::atomic<uint32_t> inFlight_;
  // The connection waits to be told to read again; changed under the mutex, and read by
  // Settle without it, see HoldLocked.
  std::atomic<bool> holding_;
  bool blocked_;  // the socket is full: the platform reports room
  bool ending_;   // the Error is queued, or a failure was told: nothing more is taken
  bool closed_;
  bool writing_;      // a thread writes outside the mutex
  bool reportOwed_;   // a caller was told its bytes wait on that thread: room is reported
  std::atomic<uint64_t> lastChunkTick_;
};

}  // namespace travo

#endif
