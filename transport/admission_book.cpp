/*
 * Keeps account of connections during their handshake, by source address and by how far each has
 * come, and picks who is served next and who gives way. A connection enters with AddWaiting,
 * advances with HelloReceived and Place, and leaves with Remove; further steps are learned by
 * probing the heads of chains while choosing. The choosing methods return a slot and leave its
 * removal to the caller. Entries and sources live in arrays sized by Initialise and are linked by
 * index, into free lists, into chains by rank and into the line for places. Initialise must
 * succeed before the first connection is added.
 */
#include "transport/admission_book.h"

#include <initializer_list>

namespace travo {

namespace {

// Gives a power of two, so that a mask can replace the division when a probe wraps around. A
// capacity of 5 needs at least 10 cells and gets 16.
uint32_t TableSize(uint32_t capacity)
{
  // At most half full, so that probes stay short.
  uint64_t size = 4;
  while (size < uint64_t(capacity) * 2) size <<= 1;
  return size > 0x40000000u ? 0x40000000u : static_cast<uint32_t>(size);
}

}  // namespace

Status_t AdmissionBook_t::Index_t::Initialise(uint32_t capacity)
{
  const uint32_t size = TableSize(capacity);
  Status_t status = cells_.Initialise(static_cast<int32_t>(size));
  if (status.IsBad()) return status;
  mask_ = size - 1;
  return Status_t();
}

uint32_t AdmissionBook_t::Index_t::Home(uint64_t key) const
{
  // The multiplication spreads the key into the upper bits, which the shift then brings down.
  // Pointers differ little in their lowest bits because of alignment, so masking them directly
  // would crowd a few cells.
  return static_cast<uint32_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & mask_;
}

uint32_t AdmissionBook_t::Index_t::Find(uint64_t key) const
{
  if (cells_.IsEmpty()) return kNoSlot;
  // An empty cell is the end of the search and the one way out for an unknown key. The loop relies
  // on the table being at most half full; in a full table it would not end.
  for (uint32_t i = Home(key);; i = (i + 1) & mask_) {
    if (cells_[i].value == kNoSlot) return kNoSlot;
    if (cells_[i].key == key) return cells_[i].value;
  }
}

// A key that is already present keeps its cell and gets the new value.
void AdmissionBook_t::Index_t::Insert(uint64_t key, uint32_t value)
{
  uint32_t i = Home(key);
  while (cells_[i].value != kNoSlot && cells_[i].key != key) i = (i + 1) & mask_;
  cells_[i].key = key;
  cells_[i].value = value;
}

// The cells after the freed one move back where their probe would reach them, so that no
// search stops early at the gap.
void AdmissionBook_t::Index_t::Erase(uint64_t key)
{
  if (cells_.IsEmpty()) return;
  uint32_t gap = Home(key);
  while (cells_[gap].value != kNoSlot && cells_[gap].key != key) gap = (gap + 1) & mask_;
  if (cells_[gap].value == kNoSlot) return;
  cells_[gap].value = kNoSlot;
  for (uint32_t i = (gap + 1) & mask_; cells_[i].value != kNoSlot; i = (i + 1) & mask_) {
    // With 8 cells and a gap at 2, a cell at 4 whose home is 2 moves into the gap, which then lies
    // at 4; a cell at 3 whose home is 3 stays. The second half of the test is for a probe that
    // wrapped: with the gap at 7, a cell at 0 stays if its home is 0 and moves if its home is 7.
    const uint32_t home = Home(cells_[i].key);
    // The cell stays when its home lies cyclically after the gap and up to it.
    const bool stays = gap <= i ? (gap < home && home <= i) : (gap < home || home <= i);
    if (stays) continue;
    cells_[gap] = cells_[i];
    cells_[i].value = kNoSlot;
    gap = i;
  }
}

AdmissionBook_t::AdmissionBook_t()
  : over_{}, overCount_{0, 0}, held_{0, 0}, freeEntry_(kNoSlot), freeSource_(kNoSlot), places_(0),
    waitingCapacity_(0), ready_(false)
{
}

Status_t AdmissionBook_t::Initialise(uint32_t places, uint32_t waitingCapacity)
{
  // Slots are plain indexes into the arrays, so laying these out anew would cut off connections
  // that are still in the book.
  if (Count() != 0) return Status_t(BadInvalidState);
  // Cleared before the first allocation. If one fails, AddWaiting refuses and no half-sized book
  // is used.
  ready_ = false;
  // Added in 64 bits, so that two large 32-bit numbers cannot wrap around to a small sum and pass
  // the check.
  const uint64_t total = uint64_t(places) + waitingCapacity;
  if (total > 0x10000000u) return Status_t(BadOutOfRange);
  const int32_t size = static_cast<int32_t>(total);
  Status_t status = entries_.Initialise(size);
  if (status.IsGood()) status = sources_.Initialise(size);
  if (status.IsGood()) status = byKey_.Initialise(static_cast<uint32_t>(size));
  if (status.IsGood()) status = byAddress_.Initialise(static_cast<uint32_t>(size));
  if (status.IsBad()) return status;
  // Threads both arrays into free lists, 0 to 1 to 2 and so on. The links are the same ones that
  // later hold an entry in its chain and a source in its line.
  for (int32_t i = 0; i < size; ++i) {
    entries_[i].all.next = i + 1 < size ? uint32_t(i + 1) : kNoSlot;
    sources_[i].line.next = i + 1 < size ? uint32_t(i + 1) : kNoSlot;
  }
  freeEntry_ = size > 0 ? 0 : kNoSlot;
  freeSource_ = size > 0 ? 0 : kNoSlot;
  for (Chain_t& chain : all_) chain = Chain_t();
  for (Chain_t& chain : line_) chain = Chain_t();
  overCount_[kWaiting] = overCount_[kPlaced] = 0;
  places_ = places;
  waitingCapacity_ = waitingCapacity;
  ready_ = true;
  return Status_t();
}

// The division rounds down. The minimum of 1 keeps a small book from treating each source as over
// its share from its first connection.
uint32_t AdmissionBook_t::Share(Zone_t zone) const
{
  const uint32_t share = (zone == kPlaced ? places_ : waitingCapacity_) / kShareDivisor;
  return share > 0 ? share : 1;
}

AdmissionBook_t::Slot_t AdmissionBook_t::AddWaiting(const void* key, uint32_t address, uint64_t now)
{
  // The answer kNoSlot means there is no room; the caller can then ask WaitingToGiveWay for a slot
  // to free. The key must not be in the book yet, since the index would then point to the new slot
  // and the old entry could no longer be found by it.
  if (!ready_ || held_[kWaiting] >= waitingCapacity_ || freeEntry_ == kNoSlot) return kNoSlot;
  uint32_t source = FindSource(address);
  if (source == kNoSlot) {
    // A source has a connection in the book, and the book has a source for each.
    source = freeSource_;
    // The next free index is read before the reset, which overwrites the link it is kept in. The
    // same holds for the entry below.
    freeSource_ = sources_[source].line.next;
    sources_[source] = Source_t();
    sources_[source].address = address;
    sources_[source].used = true;
    byAddress_.Insert(address, source);
  }
  const uint32_t slot = freeEntry_;
  freeEntry_ = entries_[slot].all.next;
  Entry_t& entry = entries_[slot];
  entry = Entry_t();
  entry.key = key;
  entry.source = source;
  entry.rank = kWaitingNothing;
  entry.stepTick = now;
  entry.used = true;
  byKey_.Insert(reinterpret_cast<uintptr_t>(key), slot);
  // Needs the rank and the source set above, as they select the chains the entry joins.
  Link(slot);
  Count(source, kWaiting, 1);
  return slot;
}

AdmissionBook_t::Slot_t AdmissionBook_t::Find(const void* key) const
{
  return byKey_.Find(reinterpret_cast<uintptr_t>(key));
}

uint32_t AdmissionBook_t::Source(Slot_t slot) const { return sources_[entries_[slot].source].address; }

// Answers from the rank on record and does not probe, so it can lag behind the connection. Both
// ranks with a whole Hello, waiting and placed, fall to the default.
HandshakeProgress_t AdmissionBook_t::Progress(Slot_t slot) const
{
  switch (entries_[slot].rank) {
    case kWaitingNothing:
      return HandshakeProgress_t::Nothing;
    case kWaitingPart:
      return HandshakeProgress_t::PartOfHello;
    case kPlacedChannel:
      return HandshakeProgress_t::Channel;
    default:
      return HandshakeProgress_t::WholeHello;
  }
}

void AdmissionBook_t::Remove(Slot_t slot)
{
  if (!IsUsed(slot)) return;
  Entry_t& entry = entries_[slot];
  // Copied now, because the entry is wiped further down and its slot goes back to the free list
  // before these are used.
  const uint32_t source = entry.source;
  const Rank_t rank = entry.rank;
  Unlink(slot);
  Count(source, ZoneOf(rank), -1);
  byKey_.Erase(reinterpret_cast<uintptr_t>(entry.key));
  entry = Entry_t();
  entry.all.next = freeEntry_;
  freeEntry_ = slot;
  // Comes after Unlink, so that it sees whether the source still has another whole Hello waiting
  // and otherwise takes it out of the line.
  if (rank == kWaitingHello) UpdateLine(source, false);
  Source_t& from = sources_[source];
  // A source lives as long as it holds a connection. When it is freed it is no longer in line, so
  // its links are free to serve the free list.
  if (from.held[kWaiting] + from.held[kPlaced] > 0) return;
  byAddress_.Erase(from.address);
  from = Source_t();
  from.line.next = freeSource_;
  freeSource_ = source;
}

void AdmissionBook_t::HelloReceived(Slot_t slot, uint64_t now)
{
  // Ranks are compared by their order, so a repeated call, or one for a placed connection, changes
  // nothing and does not restart the waiting time.
  if (IsUsed(slot) && entries_[slot].rank < kWaitingHello) Move(slot, kWaitingHello, now);
}

void AdmissionBook_t::Place(Slot_t slot, uint64_t now)
{
  // A place is given just to a connection that waits with its whole Hello; for others the call
  // does nothing.
  if (!IsUsed(slot) || entries_[slot].rank != kWaitingHello) return;
  Move(slot, kPlacedHello, now);
  // Its source goes to the back of the line: one place at a time for each source.
  UpdateLine(entries_[slot].source, true);
}

AdmissionBook_t::Slot_t AdmissionBook_t::WaitingToGiveWay(uint32_t address, uint64_t now, uint64_t shortestWait,
                                                          IHandshakeProbe_t& probe)
{
  static const Rank_t kWaitingRanks[] = {kWaitingNothing, kWaitingPart, kWaitingHello};
  const uint32_t source = FindSource(address);
  // A source beyond its share gives way to the others first, whatever the age.
  const uint32_t biggest = Biggest(kWaiting);
  // The newcomer's own source is passed over here even if it is the biggest, and is dealt with
  // below by making room among its own. An address not yet in the book has no source and so never
  // matches.
  if (biggest != kNoSlot && biggest != source) {
    // Those that have shown the least progress go first.
    for (Rank_t rank : kWaitingRanks) {
      uint32_t head = HeadOf(rank, biggest, probe);
      if (head != kNoSlot) return head;
    }
  }
  // A source that holds its share already makes room among its own.
  const bool ownOnly = source != kNoSlot && sources_[source].held[kWaiting] >= Share(kWaiting);
  for (Rank_t rank : kWaitingRanks) {
    uint32_t head = HeadOf(rank, ownOnly ? source : kAll, probe);
    // The first comparison keeps the unsigned subtraction from wrapping when the step lies after
    // now. With a step at 100 and a shortest wait of 50, the head may go at 150 but not at 149.
    // Only the head of each chain is tested.
    if (head != kNoSlot && now >= entries_[head].stepTick && now - entries_[head].stepTick >= shortestWait) {
      return head;
    }
  }
  return kNoSlot;
}

AdmissionBook_t::Slot_t AdmissionBook_t::OldestWithoutHello(IHandshakeProbe_t& probe)
{
  // Both heads are probed before they are compared, because probing the first chain can move
  // connections into the second.
  uint32_t nothing = HeadOf(kWaitingNothing, kAll, probe);
  uint32_t part = HeadOf(kWaitingPart, kAll, probe);
  if (nothing == kNoSlot) return part;
  if (part == kNoSlot) return nothing;
  // The earlier step wins, and on a tie the one that has sent nothing.
  return entries_[part].stepTick < entries_[nothing].stepTick ? part : nothing;
}

AdmissionBook_t::Slot_t AdmissionBook_t::NextInLine() const
{
  for (const Chain_t& line : line_) {
    // A source in a line has at least one whole Hello waiting, as UpdateLine sees to, so this head
    // exists. Nothing is moved here; the turn passes to the next source when Place is called.
    if (line.head != kNoSlot) return sources_[line.head].own[kWaitingHello].head;
  }
  return kNoSlot;
}

AdmissionBook_t::Slot_t AdmissionBook_t::PlacedToGiveWay(uint32_t address, uint64_t now, uint64_t grace,
                                                         IHandshakeProbe_t& probe)
{
  const uint32_t source = FindSource(address);
  // A source beyond its share gives way to the others first, then whoever is oldest.
  const uint32_t biggest = Biggest(kPlaced);
  const bool fromBiggest = biggest != kNoSlot && biggest != source;
  // Without another source over its share, both rounds look at the whole book. Unlike for waiting
  // connections, the grace also protects those of the biggest source.
  for (uint32_t scope : {fromBiggest ? biggest : kAll, kAll}) {
    uint32_t head = HeadOf(kPlacedHello, scope, probe);
    if (head != kNoSlot && now >= entries_[head].stepTick && now - entries_[head].stepTick >= grace) return head;
  }
  return kNoSlot;
}

// Gives the time at which the head of the placed chain loses its protection, so that the caller
// knows when to ask again. It is false, with the time left unset, when no placed connection is
// still without its channel.
bool AdmissionBook_t::NextGraceEnd(uint64_t grace, IHandshakeProbe_t& probe, uint64_t& at)
{
  uint32_t head = HeadOf(kPlacedHello, kAll, probe);
  if (head == kNoSlot) return false;
  at = entries_[head].stepTick + grace;
  return true;
}

void AdmissionBook_t::Link(uint32_t slot)
{
  // Each entry stands in two chains of its rank, one across the book and one of its source, with a
  // separate pair of links for each. The lambda tells Append which pair to use.
  for (bool own : {false, true}) {
    Append(ChainOf(slot, entries_[slot].rank, own), slot, [this, own](uint32_t at) -> Links_t& {
      return LinksOf(at, own);
    });
  }
}

void AdmissionBook_t::Unlink(uint32_t slot)
{
  for (bool own : {false, true}) {
    Cut(ChainOf(slot, entries_[slot].rank, own), slot, [this, own](uint32_t at) -> Links_t& {
      return LinksOf(at, own);
    });
  }
}

void AdmissionBook_t::Move(uint32_t slot, Rank_t rank, uint64_t stepTick)
{
  Entry_t& entry = entries_[slot];
  const Zone_t from = ZoneOf(entry.rank);
  const bool wasInLine = entry.rank == kWaitingHello;
  // Must come before the rank changes, since the rank names the chains to cut the entry from.
  Unlink(slot);
  entry.rank = rank;
  entry.stepTick = stepTick;
  Link(slot);
  if (from != ZoneOf(rank)) {
    Count(entry.source, from, -1);
    Count(entry.source, ZoneOf(rank), 1);
  }
  // Runs after Link, because the place in line depends on whether the source's chain of whole
  // Hellos is empty.
  if (wasInLine || rank == kWaitingHello) UpdateLine(entry.source, false);
}

uint32_t AdmissionBook_t::HeadOf(Rank_t rank, uint32_t source, IHandshakeProbe_t& probe)
{
  // Each round either returns the head or moves it to another rank's chain, so the loop ends at
  // the latest when this chain is empty.
  for (;;) {
    const uint32_t head = source == kAll ? all_[rank].head : sources_[source].own[rank].head;
    if (head == kNoSlot) return kNoSlot;
    // When the step was taken is not known, only that it was after the last one heard
    // of: the protection counts from that.
    const HandshakeProgress_t progress = probe.Progress(entries_[head].key);
    // Even a whole Hello seen by the probe moves the entry just to the rank for a part. The rank
    // that can be given a place is reached through HelloReceived.
    if (rank == kWaitingNothing && progress >= HandshakeProgress_t::PartOfHello) {
      Move(head, kWaitingPart, entries_[head].stepTick);
    } else if (rank == kPlacedHello && progress == HandshakeProgress_t::Channel) {
      Move(head, kPlacedChannel, entries_[head].stepTick);
    } else {
      return head;
    }
  }
}

// Looks through the list of sources over their share and not through the whole book. It gives
// kNoSlot when that list is empty, and on a tie the one listed first.
uint32_t AdmissionBook_t::Biggest(Zone_t zone) const
{
  uint32_t biggest = kNoSlot;
  for (uint32_t i = 0; i < overCount_[zone]; ++i) {
    const uint32_t source = over_[zone][i];
    if (biggest == kNoSlot || sources_[source].held[zone] > sources_[biggest].held[zone]) biggest = source;
  }
  return biggest;
}

void AdmissionBook_t::Count(uint32_t source, Zone_t zone, int32_t change)
{
  Source_t& counted = sources_[source];
  held_[zone] += change;
  counted.held[zone] += change;
  // A source exactly at its share is not over it: with a share of 4, the fifth connection puts it
  // on the list.
  const bool over = counted.held[zone] > Share(zone);
  uint32_t at = 0;
  while (at < overCount_[zone] && over_[zone][at] != source) ++at;
  const bool listed = at < overCount_[zone];
  if (over && !listed && overCount_[zone] < kMostOverShare) {
    over_[zone][overCount_[zone]++] = source;
  } else if (!over && listed) {
    // The last one fills the hole. The order of the list carries no meaning, because Biggest
    // compares its members.
    over_[zone][at] = over_[zone][--overCount_[zone]];
  }
  // The number of places held decides which line a source stands in, so a change there can move it
  // to the other one.
  if (zone == kPlaced) UpdateLine(source, false);
}

// A source is in line while it has connections waiting with their whole Hello: first
// those under their share of the places, then the others.
void AdmissionBook_t::UpdateLine(uint32_t source, bool rotate)
{
  Source_t& entry = sources_[source];
  Line_t wanted = kNotInLine;
  if (entry.used && entry.own[kWaitingHello].head != kNoSlot) {
    wanted = entry.held[kPlaced] < Share(kPlaced) ? kUnderShare : kAtShare;
  }
  // Without a change of line the source keeps its position. Otherwise each new Hello would send it
  // to the back and it might not get its turn.
  if (wanted == entry.inLine && !rotate) return;
  auto lineLinks = [this](uint32_t at) -> Links_t& { return sources_[at].line; };
  // Cut while inLine still names the line the source stands in. With rotate and the same line
  // wanted, the cut and the append together put it at the back.
  if (entry.inLine != kNotInLine) Cut(line_[entry.inLine], source, lineLinks);
  entry.inLine = wanted;
  if (wanted != kNotInLine) Append(line_[wanted], source, lineLinks);
}

uint32_t AdmissionBook_t::FindSource(uint32_t address) const { return byAddress_.Find(address); }

}  // namespace travo
