#ifndef TRAVO_TRANSPORT_ANSWERS_OWED_H
#define TRAVO_TRANSPORT_ANSWERS_OWED_H

#include <cstdint>

#include "runtime/array.h"
#include "runtime/status.h"

namespace travo {

// The requests a channel has taken from its connection and still owes an answer, each
// with the actor it went to and the connection it came on (a number that changes with
// every connection the channel is bound to). An answer is found by its request id, and a
// session that closes takes its unanswered requests with it: the events still queued to
// it are dropped and nobody answers them. Clients may repeat request ids; any entry with
// the id will do, since only the number of entries per connection matters.
class AnswersOwed_t {
public:
  // Beyond this many the channel stops keeping track: the connection reads at most a
  // fraction of it before it waits, so only entries of earlier connections fill it.
  static constexpr uint32_t kCapacity = 256;

  AnswersOwed_t() : count_(0) {}

  // Whether one more entry fits: false when the table is full or its storage could not
  // be made, and the request is then refused rather than owe the connection nothing.
  bool Reserve();
  // False when no entry fits (see Reserve); the request then owes the connection nothing.
  bool Add(uint32_t requestId, const void* target, uint32_t connection);
  // Whether an entry with this request id came on this connection; it is gone either way.
  bool Remove(uint32_t requestId, uint32_t connection);
  // How many of the entries that went to target came on this connection; they are all gone.
  uint32_t RemoveTarget(const void* target, uint32_t connection);
  uint32_t Count() const { return count_; }

private:
  struct Entry_t {
    uint32_t requestId = 0;
    uint32_t connection = 0;
    const void* target = nullptr;  // compared, never followed
  };
  void RemoveAt(uint32_t index);

  Array_t<Entry_t> entries_;
  uint32_t count_;
};

}  // namespace travo

#endif
