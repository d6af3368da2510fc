#ifndef TRAVO_TRANSPORT_ADMISSION_BOOK_H
#define TRAVO_TRANSPORT_ADMISSION_BOOK_H

#include <cstdint>

#include "runtime/array.h"
#include "runtime/status.h"
#include "transport/handshake_progress.h"
#include "transport/i_handshake_probe.h"

namespace travo {

// The connection director's book of what is scarce: the places of the connection limit
// and the pool where new connections wait for them. It holds no connection, only a key
// for each (compared, never followed), the address it came from, how far it has come
// and when it took its last step; the director keeps the connections by slot and says
// what the time is, so that every rule here can be tried with any clock.
//
// The rules:
// - A connection waits in the pool until its whole Hello has come; then it waits in line
//   for a place, and its Hello is answered once it has one.
// - Nobody gives way within its protection from its last step: a connection in the pool
//   within the shortest wait, a placed one within its grace after its Hello was answered.
//   One that has opened its channel never gives way.
// - No source address holds more than its share (a quarter) of the places, or of the
//   pool, while others wait: sources under their share of the places come first in line,
//   and at either limit a source over its share gives way first, the pool's whatever
//   the age. A source alone gets everything.
//
// Every operation costs the same however many connections there are, but for the ranks
// it settles: a connection ranked by what the book last heard moves up once, when it
// comes to the head of its rank and the probe tells that it has come further. Ranks are
// in the order of last steps; one that moves up keeps its last step, whose own time the
// book does not know, and joins its new rank in the order of the old.
class AdmissionBook_t {
public:
  typedef uint32_t Slot_t;
  static constexpr Slot_t kNoSlot = 0xFFFFFFFFu;
  // A source holds at most this fraction of what is scarce while others wait.
  static constexpr uint32_t kShareDivisor = 4;

  AdmissionBook_t();
  AdmissionBook_t(const AdmissionBook_t&) = delete;
  AdmissionBook_t& operator=(const AdmissionBook_t&) = delete;

  // Room for places placed connections and waitingCapacity waiting ones; an empty book
  // may be initialised again for other limits.
  Status_t Initialise(uint32_t places, uint32_t waitingCapacity);
  bool IsInitialised() const { return ready_; }
  uint32_t Places() const { return places_; }
  uint32_t WaitingCapacity() const { return waitingCapacity_; }
  uint32_t PlacedCount() const { return held_[kPlaced]; }
  uint32_t WaitingCount() const { return held_[kWaiting]; }
  uint32_t Count() const { return held_[kWaiting] + held_[kPlaced]; }
  // Every slot is below this.
  uint32_t SlotCount() const { return static_cast<uint32_t>(entries_.Size()); }

  // A new connection from source waits in the pool, which must have room; kNoSlot when it
  // has none.
  Slot_t AddWaiting(const void* key, uint32_t source, uint64_t now);
  Slot_t Find(const void* key) const;
  bool IsUsed(Slot_t slot) const { return slot < SlotCount() && entries_[slot].used; }
  const void* Key(Slot_t slot) const { return entries_[slot].key; }
  uint32_t Source(Slot_t slot) const;
  bool IsPlaced(Slot_t slot) const { return ZoneOf(entries_[slot].rank) == kPlaced; }
  // What the book last heard, not what the probe would tell.
  HandshakeProgress_t Progress(Slot_t slot) const;
  uint64_t LastStep(Slot_t slot) const { return entries_[slot].stepTick; }
  void Remove(Slot_t slot);

  // A waiting connection's whole Hello has come: it waits in line for a place.
  void HelloReceived(Slot_t slot, uint64_t now);
  // The connection in line takes a place; its grace runs from now.
  void Place(Slot_t slot, uint64_t now);

  // The waiting connection that makes room in a full pool for a newcomer from source, or
  // kNoSlot when the newcomer is to be refused.
  Slot_t WaitingToGiveWay(uint32_t source, uint64_t now, uint64_t shortestWait, IHandshakeProbe_t& probe);
  // The waiting connection without its whole Hello whose last step is the oldest.
  Slot_t OldestWithoutHello(IHandshakeProbe_t& probe);
  // The connection next in line for a place, or kNoSlot.
  Slot_t NextInLine() const;
  // The placed connection that makes room for the one in line from source, or kNoSlot
  // while every place is protected.
  Slot_t PlacedToGiveWay(uint32_t source, uint64_t now, uint64_t grace, IHandshakeProbe_t& probe);
  // When the first placed connection may give way (its grace over); false when every
  // placed connection has its channel.
  bool NextGraceEnd(uint64_t grace, IHandshakeProbe_t& probe, uint64_t& at);

private:
  enum Zone_t : uint8_t { kWaiting = 0, kPlaced = 1, kZones = 2 };
  // One rank per zone and progress, each in the order of the last steps.
  enum Rank_t : uint8_t {
    kWaitingNothing = 0,
    kWaitingPart = 1,
    kWaitingHello = 2,
    kPlacedHello = 3,
    kPlacedChannel = 4,
    kRanks = 5
  };
  // The sources waiting in line, under their share of the places or not.
  enum Line_t : uint8_t { kUnderShare = 0, kAtShare = 1, kLines = 2, kNotInLine = 2 };
  static constexpr uint32_t kAll = 0xFFFFFFFFu;
  // More sources than this cannot exceed a quarter of anything at once.
  static constexpr uint32_t kMostOverShare = 4;

  struct Links_t {
    uint32_t previous = kNoSlot;
    uint32_t next = kNoSlot;
  };
  struct Chain_t {
    uint32_t head = kNoSlot;
    uint32_t tail = kNoSlot;
  };
  struct Entry_t {
    const void* key = nullptr;
    uint64_t stepTick = 0;
    uint32_t source = kNoSlot;
    Rank_t rank = kWaitingNothing;
    bool used = false;
    Links_t all;  // in its rank among every connection
    Links_t own;  // in its rank among its source's
  };
  struct Source_t {
    uint32_t address = 0;
    uint32_t held[kZones] = {0, 0};
    Chain_t own[kRanks];
    Links_t line;
    Line_t inLine = kNotInLine;
    bool used = false;
  };
  // Open addressing by linear probing, for keys and for addresses: slots by a 64-bit key.
  class Index_t {
  public:
    Status_t Initialise(uint32_t capacity);
    uint32_t Find(uint64_t key) const;
    void Insert(uint64_t key, uint32_t value);
    void Erase(uint64_t key);

  private:
    struct Cell_t {
      uint64_t key = 0;
      uint32_t value = kNoSlot;
    };
    uint32_t Home(uint64_t key) const;
    Array_t<Cell_t> cells_;
    uint32_t mask_ = 0;
  };

  static Zone_t ZoneOf(Rank_t rank) { return rank >= kPlacedHello ? kPlaced : kWaiting; }
  uint32_t Share(Zone_t zone) const;
  Links_t& LinksOf(uint32_t slot, bool own) { return own ? entries_[slot].own : entries_[slot].all; }
  Chain_t& ChainOf(uint32_t slot, Rank_t rank, bool own)
  {
    return own ? sources_[entries_[slot].source].own[rank] : all_[rank];
  }
  // A slot at the tail of a chain, or out of it, through the links linksOf(slot) gives.
  template <typename LinksOf>
  static void Append(Chain_t& chain, uint32_t slot, LinksOf linksOf)
  {
    Links_t& links = linksOf(slot);
    links.previous = chain.tail;
    links.next = kNoSlot;
    if (chain.tail != kNoSlot) {
      linksOf(chain.tail).next = slot;
    } else {
      chain.head = slot;
    }
    chain.tail = slot;
  }
  template <typename LinksOf>
  static void Cut(Chain_t& chain, uint32_t slot, LinksOf linksOf)
  {
    Links_t& links = linksOf(slot);
    if (links.previous != kNoSlot) {
      linksOf(links.previous).next = links.next;
    } else {
      chain.head = links.next;
    }
    if (links.next != kNoSlot) {
      linksOf(links.next).previous = links.previous;
    } else {
      chain.tail = links.previous;
    }
    links = Links_t();
  }
  // The connection in the chains of its rank, among all and among its source's.
  void Link(uint32_t slot);
  void Unlink(uint32_t slot);
  // Moves the connection to another rank, its last step taken at stepTick.
  void Move(uint32_t slot, Rank_t rank, uint64_t stepTick);
  // The head of a rank, among all or among one source's, once those the probe shows
  // further on have moved up.
  uint32_t HeadOf(Rank_t rank, uint32_t source, IHandshakeProbe_t& probe);
  // The source over its share of the zone that holds most of it, or kNoSlot.
  uint32_t Biggest(Zone_t zone) const;
  void Count(uint32_t source, Zone_t zone, int32_t change);
  void UpdateLine(uint32_t source, bool rotate);
  uint32_t FindSource(uint32_t address) const;

  Array_t<Entry_t> entries_;
  Array_t<Source_t> sources_;
  Index_t byKey_;
  Index_t byAddress_;
  Chain_t all_[kRanks];
  Chain_t line_[kLines];
  uint32_t over_[kZones][kMostOverShare];
  uint32_t overCount_[kZones];
  uint32_t held_[kZones];
  uint32_t freeEntry_;
  uint32_t freeSource_;
  uint32_t places_;
  uint32_t waitingCapacity_;
  bool ready_;
};

}  // namespace travo

#endif
