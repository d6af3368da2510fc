#ifndef TRAVO_TRANSPORT_ANSWERS_OWED_H
#define TRAVO_TRANSPORT_ANSWERS_OWED_H

#include <cstdint>

#include "runtime/array.h"
#include "runtime/status.h"

namespace travo {

// The requests a channel has taken from its connection and still owes an answer, each
// with the actor it went to, the connection it came on (a number that changes with every
// connection the channel is bound to) and whether its answer settles its message with
// that connection (paced) or it may wait as long as the client likes (a Publish). An
// answer is found by its request id, and a session that closes takes its unanswered
// requests with it: the events still queued to it are dropped and nobody answers them.
// Clients may repeat request ids; any entry with the id will do: once every answer is in,
// the numbers come right.
class AnswersOwed_t {
public:
  // The most answers a channel owes at once: beyond it a request is refused.
  static constexpr uint32_t kCapacity = 256;

  AnswersOwed_t() : count_(0) {}

  // Whether one more entry fits: false when the table is full or its storage could not
  // be made, and the request is then refused rather than owed beyond the bound.
  bool Reserve();
  // False when no entry fits (see Reserve); the request then owes the connection nothing.
  bool Add(uint32_t requestId, const void* target, uint32_t connection, bool paced);
  // Whether an entry with this request id was paced and came on this connection; it is
  // gone either way.
  bool Remove(uint32_t requestId, uint32_t connection);
  // How many of the entries that went to target were paced and came on this connection;
  // they are all gone.
  uint32_t RemoveTarget(const void* target, uint32_t connection);
  uint32_t Count() const { return count_; }

private:
  struct Entry_t {
    uint32_t requestId = 0;
    uint32_t connection = 0;
    const void* target = nullptr;  // compared, never followed
    bool paced = false;
  };
  bool Settles(const Entry_t& entry, uint32_t connection) const
  {
    return entry.paced && entry.connection == connection;
  }
  void RemoveAt(uint32_t index);

  Array_t<Entry_t> entries_;
  uint32_t count_;
};

}  // namespace travo

#endif
