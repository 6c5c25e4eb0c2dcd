// Choosing a use record and a spot of it: exclusions, spot places, references and free spots.
#include "game/npc/markers/UseRecordChoice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/memory/MemorySystem.h"
#include "engine/core/random/Random.h"
#include "engine/core/statics/Service.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/markers/UnitMarkers.h"
#include "tests/game/npc/FakeNavigation.h"
#include "tests/game/npc/UnitAiFixture.h"
#include "tests/game/npc/conductor/ConductorFixture.h"
#include "tests/support/SettableShell.h"

namespace zyn {
namespace {

// Record 0 with three spots, record 1 without spots, record 2 turned a quarter round.
constexpr const char* kUseQuay =
    "use-record 100 0 0 2 1\n"
    "spot 0 0 0\nspot 10 0 0\nspot 20 0 0\n"
    "use-record 200 0 0 0 0\n"
    "use-record 300 0 0 0 0\n"
    "spot 10 0 0\n";

// An exclusion list where loaded data keeps it: on the game heap.
class HeapIds {
 public:
  // One element more than needed is allocated, so an empty list does not ask the heap for zero
  // bytes.
  explicit HeapIds(std::vector<int32_t> ids)
      : count_(ids.size()), ids_(static_cast<int32_t*>(GameHeap().Alloc(sizeof(int32_t) * (ids.size() + 1), kMemMisc))) {
    for (size_t i = 0; i < ids.size(); ++i) ids_[i] = ids[i];
  }
  ~HeapIds() { GameHeap().Free(ids_); }
  // The object owns its block, and a copy would free the same block a second time.
  HeapIds(const HeapIds&) = delete;
  HeapIds& operator=(const HeapIds&) = delete;
  // The record only borrows the ids. A test must set excludedCount back to 0 before this object
  // goes, because the pointer stays in the record after the block is freed.
  void ExcludeFrom(UseRecord& record) const {
    record.excluded = ids_;
    record.excludedCount = static_cast<uint16_t>(count_);
  }

 private:
  size_t count_;
  int32_t* ids_;
};

class UseRecordChoiceTest : public ::testing::Test {
 protected:
  // Loading comes before binding, since binding stores the slot's address in the records. The
  // conductor is shared by all tests, so it is reset too.
  UseRecordChoiceTest() {
    unit.Load(3);
    BindUseRecords(unit.Ai(), *unit.slot);
    BattleConductor::Get().Reset();
  }
  // Settings that a test made current live in its body, so the conductor is made to let go of them
  // before the next test.
  ~UseRecordChoiceTest() override { BattleConductor::Get().SetSettings(nullptr, 0); }
  // The result is dereferenced unchecked, so the index must be 0 to 2 and the unit still loaded.
  UseRecord& Record(int32_t i) { return *GetUnitUseRecord(i, 12); }

  ::test::AiUnit unit{12, kUseQuay};
  ::test::SettableShell clock{10000};
  ScopedService<ShellNeighbour> useClock{ShellNeighbourSlot(), clock};
};

TEST_F(UseRecordChoiceTest, ExclusionsNameKindsAndTheGroupsTheyBelongTo) {
  packer::ConductorSettingsSource source = ::test::Channels();
  // The group has the negative id -4 and holds kinds 7 and 8. It must be in the source before the
  // settings are packed and made current, because the exclusion test looks groups up there.
  source.groups.push_back({-4, {7, 8}});
  const ::test::PackedConductorSettings settings(source);
  settings.MakeCurrent();
  UseRecord& record = Record(0);
  EXPECT_TRUE(UseRecordAllowsKind(record, 7)) << "an empty list excludes nothing";
  const HeapIds ids({3, -4});
  ids.ExcludeFrom(record);
  const struct {
    int32_t kind;
    bool allowed;
  } cases[] = {{3, false}, {7, false}, {8, false}, {9, true}, {-4, false}, {0, true}};
  // Kind 3 is listed itself, 7 and 8 are caught through group -4, and -4 matches its own entry.
  // Kinds 9 and 0 are neither listed nor in the group.
  for (const auto& c : cases) EXPECT_EQ(UseRecordAllowsKind(record, c.kind), c.allowed) << c.kind;
  record.excludedCount = 0;
}

TEST_F(UseRecordChoiceTest, ASpotStandsInItsRecordsFrameAndAReferenceResolvesToItsPlace) {
  const StoredVector* origin = GetUnitOrigin(*unit.slot);
  // The unit may have no origin record, and then its origin counts as 0.
  const float ox = origin != nullptr ? origin->x : 0.0f;
  UseRecord& turned = Record(2);
  turned.angles[2] = 1.5707964f;  // a quarter turn about z
  turned.useValue = 40;
  const Vector3 spot = UseSpotWorldPosition(turned.spots.Get());
  // The expected offset comes from the same Euler conversion, so this does not fix which way a
  // positive angle turns. The spot at 10 on x must land about 10 away on y, which the 9.0 limit
  // below checks.
  const Vector3 expected = TransformPoint({10.0f, 0.0f, 0.0f, 1.0f}, [&] {
    Matrix m;
    m.FromEuler({0.0f, 0.0f, 1.5707964f, kEulerOrderDefault});
    return m;
  }());
  EXPECT_NEAR(spot.x, ox + 300.0f + expected.x, 1e-3f);
  EXPECT_NEAR(spot.y, expected.y, 1e-3f);
  EXPECT_GT(std::fabs(expected.y), 9.0f) << "the record's turn moves the spot off its axis";
  // A spot finds its world position through its owner. With no owner the answer is the zero
  // vector, as it is for a null spot.
  UseSpot orphan = {};
  const Vector3 zero = UseSpotWorldPosition(&orphan);
  EXPECT_EQ(zero.x, 0.0f);
  EXPECT_EQ(UseSpotWorldPosition(nullptr).y, 0.0f);

  Vector3 at;
  Euler angles;
  uint32_t value = 0;
  // A spot number of -1 asks for the record itself, so the position is the record's own 300 on x,
  // without the spot's offset.
  ASSERT_TRUE(ResolveUseSpotRef({12, 2, -1}, &at, &angles, &value));
  EXPECT_NEAR(at.x, ox + 300.0f, 1e-3f);
  EXPECT_EQ(value, 40u) << "the record's own value";
  ASSERT_TRUE(ResolveUseSpotRef({12, 2, 0}, &at, &angles, &value));
  EXPECT_NEAR(at.y, spot.y, 1e-3f);
  EXPECT_EQ(value, 40u) << "a spot of value 0 takes the record's";
  turned.spots.Get()[0].useValue = 5;
  ASSERT_TRUE(ResolveUseSpotRef({12, 2, 0}, &at, &angles, &value));
  EXPECT_EQ(value, 5u);
  // In order: a spot number equal to the count, a record index equal to the count, a negative unit
  // id, and a unit that is not loaded.
  const UseSpotRef refused[] = {{12, 2, 1}, {12, 3, -1}, {-1, 0, -1}, {13, 0, -1}};
  for (const UseSpotRef& ref : refused)
    EXPECT_FALSE(ResolveUseSpotRef(ref, &at, &angles, &value)) << ref.unitId << "," << ref.index << "," << ref.spot;
}

TEST_F(UseRecordChoiceTest, AFreeSpotIsSoughtOnceEachFromJustAfterTheRandomStart) {
  UseRecord& record = Record(0);
  UseSpot* spots = record.spots.Get();
  for (int round = 0; round < 3; ++round) {
    // Peek at the start the next draw gives: the spot after it comes first.
    const Random saved = GlobalRandom();
    const uint32_t drawn = RandomBelow(3);
    // Putting the generator back makes PickFreeSpot draw the same number again. A draw of 2 means
    // the search starts at (2 + 1) % 3 = spot 0.
    GlobalRandom() = saved;
    EXPECT_EQ(PickFreeSpot(record), &spots[(drawn + 1) % 3]) << "start " << drawn;
  }
  spots[0].freeFrom = spots[1].freeFrom = 20000;  // not free yet
  // Only spot 2 is free. Each start must reach it, so the search has to wrap round and look at all
  // three spots.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(PickFreeSpot(record), &spots[2]) << "whatever the start";
  spots[2].freeFrom = 20000;
  EXPECT_EQ(PickFreeSpot(record), nullptr);
  EXPECT_EQ(PickFreeSpot(Record(1)), nullptr) << "no spots";

  // With a navigation layer a spot needs navigable ground within reach.
  spots[0].freeFrom = spots[1].freeFrom = spots[2].freeFrom = 0;
  record.layer = 2;
  ::test::FakeNavigation nav;
  ::test::UseFakeNavigation use(nav);
  EXPECT_EQ(PickFreeSpot(record), nullptr) << "no ground anywhere";
  const float goodX = UseSpotWorldPosition(&spots[1]).x;
  // Near spot 1 the fake answers with the point itself; for the others it finds ground, but 5000
  // away, so the distance is what refuses them. The spots stand 10 apart, so the tolerance of 1
  // fits spot 1 alone.
  nav.nearestNavigable = [goodX](const Vector3& p) {
    return std::fabs(p.x - goodX) < 1.0f ? p : Vector3{p.x, p.y + 5000.0f, p.z, 0.0f};
  };
  for (int i = 0; i < 3; ++i) EXPECT_EQ(PickFreeSpot(record), &spots[1]);
}

TEST_F(UseRecordChoiceTest, ARecordIsAvailableWhenEnabledDueOpenToTheKindAndWithAPlace) {
  UseRecord& withSpots = Record(0);
  UseRecord& plain = Record(1);
  UseSpot* spot = nullptr;
  EXPECT_TRUE(IsUseRecordAvailable(withSpots, &spot, 3, false));
  EXPECT_NE(spot, nullptr);
  EXPECT_TRUE(IsUseRecordAvailable(plain, &spot, 3, false));
  EXPECT_EQ(spot, nullptr) << "a record without spots gives none";
  // A caller that does not want the spot may pass null.
  EXPECT_TRUE(IsUseRecordAvailable(plain, nullptr, 3, false));

  plain.nextUse = 10500;
  EXPECT_FALSE(IsUseRecordAvailable(plain, nullptr, 3, false)) << "before its next use";
  EXPECT_TRUE(IsUseRecordAvailable(plain, nullptr, 3, true)) << "the delay ignored";
  // A record is due at exactly its nextUse time, while PickSpot takes a spot only once the clock
  // is past its freeFrom.
  clock.now = 10500;
  EXPECT_TRUE(IsUseRecordAvailable(plain, nullptr, 3, false)) << "due at its next-use time";
  plain.flags |= UseRecord::kDisabled;
  // Ignoring the delay does not lift the disabled flag.
  EXPECT_FALSE(IsUseRecordAvailable(plain, nullptr, 3, true));
  plain.flags = 0;

  const HeapIds ids({3});
  ids.ExcludeFrom(plain);
  EXPECT_FALSE(IsUseRecordAvailable(plain, nullptr, 3, false));
  // A kind of -1 skips the exclusion list, so the record passes although its list is not empty.
  EXPECT_TRUE(IsUseRecordAvailable(plain, nullptr, -1, false)) << "no kind is tested";
  plain.excludedCount = 0;

  for (UseSpot* s = withSpots.spots.Get(); s != withSpots.spots.Get() + 3; ++s) s->freeFrom = 20000;
  // The spot is set to a real one first, so the null read afterwards shows that a refusal clears
  // the caller's pointer.
  spot = withSpots.spots.Get();
  EXPECT_FALSE(IsUseRecordAvailable(withSpots, &spot, 3, false)) << "every spot taken";
  EXPECT_EQ(spot, nullptr);
}

}  // namespace
}  // namespace zyn
