#include "transport/answers_owed.h"

namespace travo {

bool AnswersOwed_t::Reserve()
{
  if (entries_.IsEmpty() && entries_.Initialise(int32_t(kCapacity)).IsBad()) return false;
  return count_ < uint32_t(entries_.Size());
}

bool AnswersOwed_t::Add(uint32_t requestId, const void* target, uint32_t connection, bool paced)
{
  if (!Reserve()) return false;
  Entry_t& entry = entries_[count_++];
  entry.requestId = requestId;
  entry.connection = connection;
  entry.target = target;
  entry.paced = paced;
  return true;
}

// From the newest: the Publishes a session keeps waiting mostly came long before, and
// quick answers are to recent requests.
bool AnswersOwed_t::Remove(uint32_t requestId, uint32_t connection)
{
  for (uint32_t i = count_; i > 0; --i) {
    if (entries_[i - 1].requestId != requestId) continue;
    bool settles = Settles(entries_[i - 1], connection);
    RemoveAt(i - 1);
    return settles;
  }
  return false;
}

uint32_t AnswersOwed_t::RemoveTarget(const void* target, uint32_t connection)
{
  uint32_t settled = 0;
  for (uint32_t i = 0; i < count_;) {
    if (entries_[i].target != target) {
      ++i;
      continue;
    }
    if (Settles(entries_[i], connection)) ++settled;
    RemoveAt(i);
  }
  return settled;
}

// Order does not matter: the last entry takes the freed place.
void AnswersOwed_t::RemoveAt(uint32_t index)
{
  --count_;
  if (index != count_) entries_[index] = entries_[count_];
}

}  // namespace travo
