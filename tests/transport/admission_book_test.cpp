#include "transport/admission_book.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

using travo::AdmissionBook_t;
using travo::HandshakeProgress_t;

namespace {

typedef AdmissionBook_t::Slot_t Slot_t;
constexpr Slot_t kNone = AdmissionBook_t::kNoSlot;
constexpr uint64_t kWait = 500;   // the shortest wait
constexpr uint64_t kGrace = 500;  // a placed connection's grace
constexpr uint32_t kA = 0x7F000001;
constexpr uint32_t kB = 0x7F000002;
constexpr uint32_t kC = 0x7F000003;

// What the connections have actually done, as the director's probe would read it.
class Probe_t : public travo::IHandshakeProbe_t {
public:
  HandshakeProgress_t Progress(const void* key) override
  {
    auto found = progress.find(key);
    return found == progress.end() ? HandshakeProgress_t::Nothing : found->second;
  }
  std::map<const void*, HandshakeProgress_t> progress;
};

// A book with named connections; keys are the addresses of the names' characters.
class AdmissionBookTest : public ::testing::Test {
protected:
  void Make(uint32_t places, uint32_t waiting) { ASSERT_TRUE(book_->Initialise(places, waiting).IsGood()); }
  // A new book for the next case of a table.
  void Fresh(uint32_t places, uint32_t waiting)
  {
    book_.reset(new AdmissionBook_t());
    probe_.progress.clear();
    Make(places, waiting);
  }
  const void* KeyOf(char name) { return &names_[static_cast<unsigned char>(name)]; }
  Slot_t Add(char name, uint32_t source, uint64_t at)
  {
    Slot_t slot = book_->AddWaiting(KeyOf(name), source, at);
    EXPECT_NE(kNone, slot) << name;
    return slot;
  }
  // Each of the names from source, the first at `first` and each next `step` later.
  void AddEach(const char* names, uint32_t source, uint64_t first, uint64_t step = 1)
  {
    for (uint64_t i = 0; names[i] != '\0'; ++i) Add(names[i], source, first + i * step);
  }
  // The whole Hello came at `at` and the connection waits in line.
  void Hello(char name, uint64_t at)
  {
    probe_.progress[KeyOf(name)] = HandshakeProgress_t::WholeHello;
    book_->HelloReceived(book_->Find(KeyOf(name)), at);
  }
  void Begin(char name) { probe_.progress[KeyOf(name)] = HandshakeProgress_t::PartOfHello; }
  void Open(char name) { probe_.progress[KeyOf(name)] = HandshakeProgress_t::Channel; }
  // Whole Hello at `at`, then the place at once.
  void Placed(char name, uint32_t source, uint64_t at)
  {
    Add(name, source, at);
    Hello(name, at);
    ASSERT_EQ(book_->Find(KeyOf(name)), book_->NextInLine()) << name;
    book_->Place(book_->Find(KeyOf(name)), at);
  }
  void PlaceEach(const char* names, uint32_t source, uint64_t first, uint64_t step)
  {
    for (uint64_t i = 0; names[i] != '\0'; ++i) Placed(names[i], source, first + i * step);
  }
  char NameOf(Slot_t slot)
  {
    if (slot == kNone) return '-';
    return static_cast<char>(static_cast<const char*>(book_->Key(slot)) - names_);
  }
  char PoolGivesWay(uint32_t source, uint64_t now)
  {
    return NameOf(book_->WaitingToGiveWay(source, now, kWait, probe_));
  }
  char PlaceGivesWay(uint32_t source, uint64_t now) { return NameOf(book_->PlacedToGiveWay(source, now, kGrace, probe_)); }
  void Drop(char name) { book_->Remove(book_->Find(KeyOf(name))); }

  std::unique_ptr<AdmissionBook_t> book_{new AdmissionBook_t()};
  Probe_t probe_;
  char names_[256] = {};
};

// In a full pool the least progress gives way first, the oldest of equals, and nobody
// within the shortest wait from its last step: the newcomer is then refused.
TEST_F(AdmissionBookTest, AFullPoolGivesUpTheLeastProgressedOldestPastTheShortestWait)
{
  struct Case_t {
    const char* name;
    uint64_t now;
    std::vector<char> begun;  // sent part of a Hello
    std::vector<char> hello;  // whole Hello, in line (at 120)
    char expected;
  };
  // a at 0, b at 100, c at 200, d at 300: all from one address.
  const Case_t kCases[] = {
      {"all past the wait: the oldest", 900, {}, {}, 'a'},
      {"the oldest has begun its Hello", 900, {'a'}, {}, 'b'},
      {"first bytes rank above silence, not as a new step", 650, {'a', 'b'}, {}, 'a'},
      {"every silent one has begun", 900, {'a', 'b', 'c', 'd'}, {}, 'a'},
      {"whole Hellos rank above", 900, {}, {'a', 'b', 'c'}, 'd'},
      {"only Hellos past the wait", 900, {}, {'a', 'b', 'c', 'd'}, 'a'},
      {"everyone within the wait", 499, {}, {}, '-'},
      {"parts of Hellos within the wait, whole ones past", 650, {'c', 'd'}, {'a', 'b'}, 'a'},
  };
  for (const Case_t& c : kCases) {
    SCOPED_TRACE(c.name);
    Fresh(1, 4);
    AddEach("abcd", kA, 0, 100);
    for (char name : c.begun) Begin(name);
    for (char name : c.hello) Hello(name, 120);
    EXPECT_EQ(c.expected, PoolGivesWay(kA, c.now));
  }
}

// A source beyond its share of the pool gives way to another's newcomer whatever the
// age; its own newcomers only make room among its own, as the old rule has it.
TEST_F(AdmissionBookTest, ASourceBeyondItsShareOfThePoolGivesWayFirst)
{
  struct Case_t {
    const char* name;
    uint32_t newcomer;
    uint64_t now;
    char expected;
  };
  // Pool of 8 (share 2): a, b, c from A; d, e, f, g from B (beyond its share), h from C.
  const Case_t kCases[] = {
      {"another's newcomer takes the biggest's oldest, however young", kC, 10, 'd'},
      {"and a newcomer of a smaller source beyond its share too", kA, 10, 'd'},
      {"the biggest's own newcomer within the wait is refused", kB, 10, '-'},
      {"the biggest's own newcomer takes its own oldest past the wait", kB, 1000, 'd'},
  };
  for (const Case_t& c : kCases) {
    SCOPED_TRACE(c.name);
    Fresh(2, 8);
    AddEach("abc", kA, 0);
    AddEach("defg", kB, 3);
    Add('h', kC, 7);
    EXPECT_EQ(kNone, book_->AddWaiting(KeyOf('z'), kC, 8));
    EXPECT_EQ(c.expected, PoolGivesWay(c.newcomer, c.now));
  }
}

// At the limit a placed connection gives way only after its grace, and never once it
// has its channel; a source beyond its share of the places gives way first.
TEST_F(AdmissionBookTest, APlacedConnectionGivesWayOnlyAfterItsGraceAndNeverWithItsChannel)
{
  struct Case_t {
    const char* name;
    uint32_t waiter;
    uint64_t now;
    std::vector<char> opened;
    char expected;
  };
  // 4 places (share 1): d at 0 from B; a at 100, b at 200, c at 300 from A (beyond its share).
  const Case_t kCases[] = {
      {"within every grace", kC, 499, {}, '-'},
      {"the biggest's oldest once its grace is over, though another is older", kC, 600, {}, 'a'},
      {"before the biggest's grace ends, the oldest of all", kC, 550, {}, 'd'},
      {"a channel never gives way", kC, 700, {'a'}, 'b'},
      {"every channel open", kC, 5000, {'a', 'b', 'c', 'd'}, '-'},
      {"the biggest's own waiter: the oldest of all", kA, 600, {}, 'd'},
      {"the biggest's channels all open: the oldest other", kC, 600, {'a', 'b', 'c'}, 'd'},
  };
  for (const Case_t& c : kCases) {
    SCOPED_TRACE(c.name);
    Fresh(4, 16);
    Placed('d', kB, 0);
    PlaceEach("abc", kA, 100, 100);
    for (char name : c.opened) Open(name);
    EXPECT_EQ(c.expected, PlaceGivesWay(c.waiter, c.now));
    EXPECT_EQ(4u, book_->PlacedCount());
  }
}

// The wait for a place ends with the oldest grace of a connection without its channel.
TEST_F(AdmissionBookTest, TheNextGraceEndIsTheOldestPlaceWithoutAChannel)
{
  Make(3, 16);
  uint64_t at = 0;
  EXPECT_FALSE(book_->NextGraceEnd(kGrace, probe_, at));
  Placed('a', kA, 10);
  Placed('b', kA, 20);
  EXPECT_TRUE(book_->NextGraceEnd(kGrace, probe_, at));
  EXPECT_EQ(10 + kGrace, at);
  Open('a');
  EXPECT_TRUE(book_->NextGraceEnd(kGrace, probe_, at));
  EXPECT_EQ(20 + kGrace, at);
  Open('b');
  EXPECT_FALSE(book_->NextGraceEnd(kGrace, probe_, at));
  EXPECT_EQ(HandshakeProgress_t::Channel, book_->Progress(book_->Find(KeyOf('b'))));
}

// Those in line get places source by source, those under their share of the places
// first, each source's in the order of their Hellos.
TEST_F(AdmissionBookTest, TheLineServesSourcesUnderTheirShareFirstAndInTurn)
{
  Make(4, 32);  // share of the places: 1
  Placed('x', kA, 0);
  // In line: A's p, q, r; B's s, t; C's u.
  Add('p', kA, 1);
  Add('q', kA, 2);
  Add('s', kB, 3);
  Add('r', kA, 4);
  Add('t', kB, 5);
  Add('u', kC, 6);
  for (char name : {'p', 'q', 's', 'r', 't', 'u'}) Hello(name, 10);
  std::string order;
  for (Slot_t next = book_->NextInLine(); next != kNone; next = book_->NextInLine()) {
    order += NameOf(next);
    book_->Place(next, 20);
  }
  // B and C hold nothing, A its share: B, C, then A and B in turns, then A's rest.
  EXPECT_EQ("suptqr", order);
  EXPECT_EQ(7u, book_->PlacedCount());
}

// A connection that leaves takes its place in line and its source's count with it.
TEST_F(AdmissionBookTest, LeavingTakesAConnectionOutOfEveryRankAndTheLine)
{
  Make(2, 8);
  Add('a', kA, 0);
  Add('b', kB, 1);
  Hello('a', 2);
  Hello('b', 3);
  EXPECT_EQ('a', NameOf(book_->NextInLine()));
  Drop('a');
  EXPECT_EQ('b', NameOf(book_->NextInLine()));
  Drop('b');
  EXPECT_EQ(kNone, book_->NextInLine());
  EXPECT_EQ(0u, book_->Count());
  EXPECT_EQ(kNone, book_->Find(KeyOf('a')));
  // The addresses are free again: a new one from B is alone and within its share.
  for (char name : {'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j'}) Add(name, kB, 10);
  EXPECT_EQ(8u, book_->WaitingCount());
  EXPECT_EQ(kNone, book_->AddWaiting(KeyOf('k'), kA, 11));
  EXPECT_TRUE(book_->Initialise(3, 3).IsBad());
}

// Under churn the book answers as a plain list of connections would: every key is found
// where it was put, and every count adds up.
TEST_F(AdmissionBookTest, ChurnKeepsEveryConnectionFoundAndCounted)
{
  Make(50, 800);
  std::mt19937 random(7);
  std::vector<char> keys(4000);
  std::map<const void*, uint32_t> model;  // key -> source
  std::vector<const void*> present;
  for (int step = 0; step < 200000; ++step) {
    const bool add = present.empty() || (present.size() < 800 && random() % 2 == 0);
    if (add) {
      const void* key = &keys[random() % keys.size()];
      if (model.count(key) != 0) continue;
      const uint32_t source = 0x0A000000u + random() % 40;
      ASSERT_NE(kNone, book_->AddWaiting(key, source, step));
      model[key] = source;
      present.push_back(key);
    } else {
      const size_t at = random() % present.size();
      const void* key = present[at];
      const Slot_t slot = book_->Find(key);
      ASSERT_NE(kNone, slot);
      ASSERT_EQ(model[key], book_->Source(slot));
      book_->Remove(slot);
      model.erase(key);
      present[at] = present.back();
      present.pop_back();
    }
    ASSERT_EQ(present.size(), book_->WaitingCount());
  }
  for (const void* key : present) EXPECT_EQ(model[key], book_->Source(book_->Find(key)));
}

}  // namespace
