// Making instances for NPC population: at a place and at a markup, the spawn lists and their
// checks, and handles kept with intro ids.
#include "game/npc/population/SpawnServices.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/core/memory/MemorySystem.h"
#include "engine/core/statics/Service.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcSeams.h"
#include "game/npc/markers/UnitMarkers.h"
#include "game/npc/population/PopulationCounts.h"
#include "game/npc/population/SpawnList.h"
#include "game/npc/population/SpawnListSpawns.h"
#include "tests/game/npc/NpcStepFakes.h"
#include "tests/game/npc/UnitAiFixture.h"
#include "tests/game/npc/population/PopulationFakes.h"
#include "tests/support/ObjectFixtures.h"
#include "tests/support/ResidentObject.h"

namespace {

// The fixture makes 64 and 65 resident and leaves 66 without a resident object, so a list entry
// naming 66 finds nothing to spawn. Expected births are written as bare 64 and 65, so a change
// here has to be carried into those vectors.
constexpr uint32_t kListSentry = 64;
constexpr uint32_t kListDeer = 65;
constexpr uint32_t kListMissing = 66;

// A spawn list where loaded data keeps it: on the game heap, `room` bytes after its entries.
class HeapSpawnList {
 public:
  // Lays the block out as a 32-bit count with the entries directly behind it, then `room` spare
  // bytes. The size check later relies on this: two entries with four bytes of room make a section
  // that ends four bytes after the last entry.
  explicit HeapSpawnList(const std::vector<SpawnListEntry>& entries, size_t room = 0)
      : size_(sizeof(uint32_t) + entries.size() * sizeof(SpawnListEntry) + room),
        bytes_(static_cast<uint8_t*>(zyn::GameHeap().Alloc(size_, zyn::kMemMisc))) {
    // Zeroed first so the spare bytes behind the entries have a known content.
    std::memset(bytes_, 0, size_);
    const uint32_t count = static_cast<uint32_t>(entries.size());
    std::memcpy(bytes_, &count, sizeof count);
    // An empty vector may return null from data(), which memcpy must not be given even for zero
    // bytes.
    if (!entries.empty()) std::memcpy(bytes_ + sizeof count, entries.data(), entries.size() * sizeof(SpawnListEntry));
  }
  ~HeapSpawnList() { zyn::GameHeap().Free(bytes_); }
  // The destructor frees the block, so a copy would free it a second time.
  HeapSpawnList(const HeapSpawnList&) = delete;
  HeapSpawnList& operator=(const HeapSpawnList&) = delete;
  // Views the block in place, so the reference is good only while this object lives.
  const SpawnList& List() const { return *reinterpret_cast<const SpawnList*>(bytes_); }
  uint8_t* data() const { return bytes_; }
  size_t size() const { return size_; }

 private:
  // Has to stay declared before bytes_, whose initializer already reads it as the allocation size.
  size_t size_;
  uint8_t* bytes_;
};

// Leaves everything but the id and weight zero or empty; the section check sets a placement itself
// afterwards.
SpawnListEntry Entry(uint16_t objectId, uint8_t weight) { return {objectId, weight, 0, 0, {}}; }

class SpawnServicesTest : public ::testing::Test {
 protected:
  SpawnServicesTest() {
    unit.Load(3);
    // Markup() looks its records up by unit number, so they have to be bound before a test body
    // runs.
    zyn::BindUseRecords(unit.Ai(), *unit.slot);
  }
  // Record 0 lies at x 1000 with two spots 10 apart, and its last two numbers, 2 and 3, come back
  // as reuse times of 2000 and 3000 on the clock. Record 1 lies at (500, 200) without spots and
  // with a reuse time of 1, that is 1000 on the clock.
  SpawnMarkup& Markup(int32_t i) { return *zyn::GetUnitUseRecord(i, 12); }
  // Gives the ids in the order the births were asked for. A birth that was made to fail is
  // recorded too, so an empty result means that nothing was even requested.
  std::vector<uint32_t> BornObjects() const {
    std::vector<uint32_t> ids;
    for (const auto& birth : births.births) ids.push_back(birth.definition->objectId);
    return ids;
  }

  test::NpcWorld world;
  // Takes the world by reference, so it must be declared after it.
  test::WorldSpawnBirths births{world};
  ::test::AiUnit unit{12, "use-record 1000 0 0 2 3\nspot 0 0 0\nspot 10 0 0\nuse-record 500 200 0 1 0\n"};
  ::test::ResidentObject sentry{::test::ObjectOf(kListSentry)};
  ::test::ResidentObject deer{::test::ObjectOf(kListDeer)};
  zyn::Euler facing = {};
};

TEST_F(SpawnServicesTest, AnInstanceIsMadeAtItsPlaceWithItsGroupAndNoneOnAClient) {
  const zyn::Vector3 at = {100.0f, 200.0f, 0.0f, 0.0f};
  // The expectation is on the difference, so spawns counted before this point do not matter.
  const uint32_t spawnedBefore = GetPopulationCounts().spawned;
  zyn::Instance* made = SpawnObjectInstance(&sentry.facts(), nullptr, nullptr, 12, at, facing, 9);
  ASSERT_NE(made, nullptr);
  EXPECT_FLOAT_EQ(made->position.y, 200.0f);
  EXPECT_EQ(GetInstanceNpcComponent(made)->spawnGroupId, 9);
  EXPECT_EQ(births.births.back().unitId, 12);
  EXPECT_FALSE(births.births.back().replicated) << "offline";
  EXPECT_EQ(GetPopulationCounts().spawned, spawnedBefore + 1);
  EXPECT_EQ(SpawnObjectInstance(nullptr, nullptr, nullptr, 12, at, facing, 0), nullptr) << "no definition";

  test::StepLog log;
  test::StationNetwork network(log);
  // Installed only now because the first half needs to run with no network at all; from here on
  // the role decides.
  zyn::ScopedService<NpcNetwork> useNetwork(NpcNetworkSlot(), network);
  network.role = NpcNetRole::kHost;
  ASSERT_NE(SpawnObjectInstance(&sentry.facts(), nullptr, nullptr, 12, at, facing, 0), nullptr);
  EXPECT_TRUE(births.births.back().replicated) << "the host asks for a replicated instance";
  network.role = NpcNetRole::kClient;
  // Earlier births are still in the record, so the client case compares sizes instead of expecting
  // it empty.
  const size_t asked = births.births.size();
  EXPECT_EQ(SpawnObjectInstance(&sentry.facts(), nullptr, nullptr, 12, at, facing, 0), nullptr);
  EXPECT_EQ(births.births.size(), asked) << "a client asks for no birth";
}

TEST_F(SpawnServicesTest, AMarkupSpawnTakesAFreeSlotAndStampsTheReuseTimes) {
  SpawnMarkup& markup = Markup(0);
  zyn::Instance* made = SpawnAtMarkup(&sentry.facts(), nullptr, nullptr, 12, markup, nullptr, 0);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(markup.nextUse, world.clock.now + 2000);
  uint32_t stamped = 0;
  // Either spot may be picked, so the loop finds the stamped one by its time and derives the place
  // from its index: spot 1 means x 1010. The count afterwards proves that the other spot stayed
  // free.
  for (uint32_t i = 0; i < markup.spotCount; ++i)
    if (markup.spots.Get()[i].freeFrom == world.clock.now + 3000) {
      ++stamped;
      EXPECT_FLOAT_EQ(made->position.x, 1000.0f + 10.0f * static_cast<float>(i)) << "at the slot's place";
    }
  EXPECT_EQ(stamped, 1u);

  zyn::Instance* plain = SpawnAtMarkup(&sentry.facts(), nullptr, nullptr, 12, Markup(1), nullptr, 0);
  ASSERT_NE(plain, nullptr);
  EXPECT_FLOAT_EQ(plain->position.y, 200.0f) << "a markup without slots gives its own place";

  births.failing = true;
  // Gives the stamp a known value after the successful spawn above, so that a write by the failing
  // call would show.
  Markup(1).nextUse = 0;
  EXPECT_EQ(SpawnAtMarkup(&sentry.facts(), nullptr, nullptr, 12, Markup(1), nullptr, 0), nullptr);
  EXPECT_EQ(Markup(1).nextUse, 0u) << "a failed birth stamps nothing";
}

TEST_F(SpawnServicesTest, AStaleHandleResolvesToTheLiveInstanceOfItsIntro) {
  zyn::Instance& live = world.AddInstance(77, {});
  zyn::InstanceHandle handle = live.handle;
  // The handle belongs to intro 77 while 88 is asked for: a handle that still resolves is kept
  // without comparing its intro.
  ResolveIntroHandle(&handle, 88);
  EXPECT_EQ(handle.uniqueId, live.handle.uniqueId) << "a live handle stays";
  zyn::Instance& born = world.AddInstance(88, {});
  // No instance in this world has this slot and id, so the lookup has to fall back to the intro.
  zyn::InstanceHandle stale = {9999, 9999};
  ResolveIntroHandle(&stale, 88);
  EXPECT_EQ(stale.uniqueId, born.handle.uniqueId);
  zyn::InstanceHandle lost = {9999, 9999};
  ResolveIntroHandle(&lost, 89);
  EXPECT_FALSE(lost.IsSet()) << "no instance of that intro: empty";
}

TEST_F(SpawnServicesTest, AListAtAMarkupIsWalkedOnceOrAgainUntilItsCount) {
  HeapSpawnList list({Entry(kListSentry, 2), Entry(kListDeer, 1)});
  zyn::InstanceHandle handles[8] = {};
  SpawnedHandles out = {handles, 8};
  // A count of -1 asks for a single pass, in which an entry makes as many instances as its weight:
  // 2 and 1 give 64, 64, 65. The first of them is returned, and the trailing 3 and 4 reach every
  // activation as a pair.
  zyn::Instance* first = SpawnListAtMarkup(Markup(1), list.List(), 12, -1, &out, 0, true, 3, 4);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(BornObjects(), (std::vector<uint32_t>{64, 64, 65}));
  EXPECT_EQ(out.count, 3u);
  EXPECT_EQ(handles[0].uniqueId, first->handle.uniqueId);
  ASSERT_EQ(births.activated.size(), 3u);
  EXPECT_EQ(births.activated[2].first, 3);
  EXPECT_EQ(births.activated[2].second, 4);

  births.births.clear();
  // The first pass makes three, so the second is cut off inside the sentry entry after two more.
  // The handle list is optional.
  SpawnListAtMarkup(Markup(1), list.List(), 12, 5, nullptr, 0, false, 0, 0);
  EXPECT_EQ(BornObjects(), (std::vector<uint32_t>{64, 64, 65, 64, 64})) << "again and again up to 5";

  births.births.clear();
  HeapSpawnList unloaded({Entry(kListSentry, 1), Entry(kListMissing, 1), Entry(kListDeer, 1)});
  // The deer behind the missing object are never asked for. The region variant differs here: it
  // skips such an entry and goes on.
  SpawnListAtMarkup(Markup(1), unloaded.List(), 12, -1, nullptr, 0, false, 0, 0);
  EXPECT_EQ(BornObjects(), (std::vector<uint32_t>{64})) << "an object not loaded ends the call";
}

TEST_F(SpawnServicesTest, AListWhosePassMakesNothingEndsInsteadOfWalkingForever) {
  HeapSpawnList weightless({Entry(kListSentry, 0), Entry(kListDeer, 0)});
  // With weights of 0 a pass adds nothing, so the count of 3 could never be reached by repeating
  // it.
  EXPECT_EQ(SpawnListAtMarkup(Markup(1), weightless.List(), 12, 3, nullptr, 0, false, 0, 0), nullptr);
  EXPECT_TRUE(births.births.empty());
  HeapSpawnList list({Entry(kListSentry, 2)});
  births.failing = true;
  EXPECT_EQ(SpawnListAtMarkup(Markup(1), list.List(), 12, 4, nullptr, 0, false, 0, 0), nullptr);
  EXPECT_EQ(births.births.size(), 1u) << "a failed spawn ends the call";
}

TEST_F(SpawnServicesTest, AListInARegionSkipsWhatItCannotPlaceAndStopsAtItsCount) {
  test::ScriptedSpawnViews views;  // outside every view: the off-screen window
  // Seen from the origin, record 1 is about 539 away and inside the 600 limit, while record 0 at
  // 1000 is outside, which leaves a single candidate.
  const SpawnProximity near = {0.0f, 600.0f, 0.0f, 600.0f, 0.0f, 600.0f};
  HeapSpawnList list({Entry(kListMissing, 1), Entry(kListSentry, 3), Entry(kListDeer, 2)});
  zyn::InstanceHandle handles[8] = {};
  SpawnedHandles out = {handles, 8};
  // The missing entry is passed over and the three sentries share the one markup. Its reuse time
  // is then running, so the deer entry finds no place.
  SpawnListInRegion({0.0f, 0.0f, 0.0f, 0.0f}, list.List(), 12, near, -1, &out, 0, false, 0, 0);
  EXPECT_EQ(BornObjects(), (std::vector<uint32_t>{64, 64, 64}))
      << "the deer find the one markup near waiting for its reuse time";
  EXPECT_EQ(out.count, 3u);
  for (const auto& birth : births.births) EXPECT_FLOAT_EQ(birth.position.x, 500.0f) << "at the one markup near";

  births.births.clear();
  // Exactly the reuse time of record 1, which makes the markup available again.
  world.clock.now += 1000;
  // Reset by hand so that the expectation below covers this call alone.
  out.count = 0;
  SpawnListInRegion({0.0f, 0.0f, 0.0f, 0.0f}, list.List(), 12, near, 2, &out, 0, false, 0, 0);
  EXPECT_EQ(out.count, 2u) << "the call ends once its count is kept";
  EXPECT_EQ(births.births.size(), 2u);

  births.births.clear();
  // The nearest markup is far beyond 10, so no entry can be placed.
  const SpawnProximity nowhere = {0.0f, 10.0f, 0.0f, 10.0f, 0.0f, 10.0f};
  EXPECT_EQ(SpawnListInRegion({}, list.List(), 12, nowhere, -1, nullptr, 0, false, 0, 0), nullptr);
  EXPECT_TRUE(births.births.empty());
}

TEST(SpawnListCheckTest, AListIsReadOnlyWhenItAndItsPlacementsLieInsideTheSection) {
  // The four spare bytes are there for a placement to point at.
  HeapSpawnList list({Entry(kListSentry, 1), Entry(kListDeer, 1)}, sizeof(uint32_t));
  const char* why = nullptr;
  EXPECT_EQ(AsCheckedSpawnList(list.data(), list.data(), list.size(), &why), &list.List());
  EXPECT_EQ(list.List().TotalWeight(), 2u);
  // The section now ends after one entry while the count still says 2.
  EXPECT_EQ(AsCheckedSpawnList(list.data(), list.data(), sizeof(uint32_t) + sizeof(SpawnListEntry), &why), nullptr);
  EXPECT_STREQ(why, "spawn list: its entries run past the section");
  EXPECT_EQ(AsCheckedSpawnList(list.data(), list.data(), 2, &why), nullptr);
  EXPECT_STREQ(why, "spawn list: its count lies outside the section");
  auto* entries = reinterpret_cast<SpawnListEntry*>(list.data() + sizeof(uint32_t));
  // Starts inside the section, but only two bytes remain from there, fewer than the four a
  // placement needs.
  entries[1].placement = reinterpret_cast<const void*>(list.data() + list.size() - 2);
  EXPECT_EQ(AsCheckedSpawnList(list.data(), list.data(), list.size(), &why), nullptr);
  EXPECT_STREQ(why, "spawn list: an entry's placement lies outside the section");
  // Four bytes before the end fits exactly: touching the section's end is allowed.
  entries[1].placement = reinterpret_cast<const void*>(list.data() + list.size() - sizeof(uint32_t));
  EXPECT_NE(AsCheckedSpawnList(list.data(), list.data(), list.size(), &why), nullptr);
}

}  // namespace
