// The NPC generator: its list and cursor, the rhythm of intervals and bursts, its limits and
// listeners, making room, the anchor's reach and its end.
#include "game/npc/population/NpcGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/memory/MemorySystem.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/componentcore/UserDataComponent.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/population/GeneratorFamily.h"
#include "game/npc/population/GeneratorSave.h"
#include "game/npc/population/GeneratorPlacement.h"
#include "game/npc/population/SpawnList.h"
#include "game/physics/ObjectFamilyBaseQuery.h"
#include "tests/game/npc/population/PopulationFakes.h"
#include "tests/support/ObjectFixtures.h"
#include "tests/support/ResidentObject.h"

namespace {

constexpr uint16_t kSmuggler = 64;
constexpr uint16_t kLookout = 65;

// Settings with one spawn list where loaded data keeps them: on the game heap.
class HeapGeneratorData {
 public:
  // One block holds the settings, a table of one 32-bit list reference, the list's count and then
  // its entries. size_ is declared before bytes_, so it already has its value when the allocation
  // uses it.
  explicit HeapGeneratorData(std::vector<SpawnListEntry> entries)
      : size_(sizeof(GeneratorPlacement) + sizeof(uint32_t) + sizeof(uint32_t) + entries.size() * sizeof(SpawnListEntry)),
        bytes_(static_cast<uint8_t*>(zyn::GameHeap().Alloc(size_, zyn::kMemMisc))) {
    // Fields that are not set below then read as zero, such as the flags, the markup count and the
    // burst pauses.
    std::memset(bytes_, 0, size_);
    placement = reinterpret_cast<GeneratorPlacement*>(bytes_);
    auto* table = reinterpret_cast<zyn::Ptr32<const SpawnList>*>(bytes_ + sizeof(GeneratorPlacement));
    list = reinterpret_cast<SpawnList*>(bytes_ + sizeof(GeneratorPlacement) + sizeof(uint32_t));
    list->count = static_cast<uint32_t>(entries.size());
    // An empty vector may return a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (!entries.empty()) std::memcpy(list->entries, entries.data(), entries.size() * sizeof(SpawnListEntry));
    *table = list;
    placement->lists = table;
    placement->listCount = 1;
    placement->maxAlive = 10;
    // A total of -1 sets no limit, so tests that do not change it can go on spawning.
    placement->maxTotal = -1;
    // Equal bounds take the chance out of the interval, which lets tests expect exact waits.
    placement->intervalMin = placement->intervalMax = 1.0f;
    placement->burstSize = 1;
    // Negative values stand for "not set" here. For the health, the generator then takes the value
    // passed to ReadSettings.
    placement->anchorReach = -1.0f;
    placement->health = -1.0f;
  }
  ~HeapGeneratorData() { zyn::GameHeap().Free(bytes_); }
  // The destructor frees the block, so a copy would free it a second time.
  HeapGeneratorData(const HeapGeneratorData&) = delete;
  HeapGeneratorData& operator=(const HeapGeneratorData&) = delete;
  // Passes the data through the same checked reader that loaded data uses. A test that changes
  // placement does so before this runs, since Make() reads the settings from its result.
  const GeneratorPlacement* Checked() const {
    const char* why = nullptr;
    const GeneratorPlacement* checked = AsCheckedGeneratorPlacement(bytes_, bytes_, size_, &why);
    EXPECT_NE(checked, nullptr) << why;
    return checked;
  }
  uint8_t* data() const { return bytes_; }
  size_t size() const { return size_; }

  GeneratorPlacement* placement;
  SpawnList* list;

 private:
  size_t size_;
  uint8_t* bytes_;
};

// Writes down the generator's reports in the order they arrive, so a test can check how often
// something was reported as well as whether it was.
class RecordingListener final : public GeneratorStatusListener {
 public:
  void ChildSpawned(zyn::Instance&, zyn::Instance&) override { heard.push_back("spawned"); }
  void SpawningFinished(zyn::Instance&) override { heard.push_back("finished"); }
  void ChildLost(zyn::Instance&) override { heard.push_back("lost"); }
  void Exhausted(zyn::Instance&) override { heard.push_back("exhausted"); }
  std::vector<std::string> heard;
  size_t Count(const std::string& what) const { return static_cast<size_t>(std::count(heard.begin(), heard.end(), what)); }
};

class NpcGeneratorTest : public ::testing::Test {
 protected:
  // The 50 is the health the owner's object would have. The listener is attached after the
  // settings are read, and it is shared by the generators a test makes, so its counts add up.
  NpcGenerator& Make(const HeapGeneratorData& data) {
    generator = std::make_unique<NpcGenerator>(owner);
    generator->ReadSettings(data.Checked(), 50.0f);
    generator->AddStatusListener(&listener);
    return *generator;
  }
  // Frames until the generator's timer has run out, then one more step.
  void StepPast(NpcGenerator& g) {
    // The clock jumps to the time the generator itself chose, so a test can read the wait it set
    // as the difference between nextSpawnAt and the clock.
    world.clock.now = g.nextSpawnAt;
    g.Update();
  }
  // Object ids in order of birth, for tests that care about which list entry was chosen.
  std::vector<uint32_t> BornObjects() const {
    std::vector<uint32_t> ids;
    for (const auto& birth : births.births) ids.push_back(birth.definition->objectId);
    return ids;
  }

  test::NpcWorld world;
  test::WorldSpawnBirths births{world};
  test::ScriptedSpawnViews views;
  ::test::ResidentObject smuggler{::test::ObjectOf(kSmuggler)};
  ::test::ResidentObject lookout{::test::ObjectOf(kLookout)};
  zyn::Instance& owner = world.AddInstance(90, {0.0f, 0.0f, 0.0f, 0.0f});
  RecordingListener listener;
  // Declared after the listener and the owner, so it is destroyed before either of them.
  std::unique_ptr<NpcGenerator> generator;
};

TEST_F(NpcGeneratorTest, ConstructionLeavesItIndestructibleUntilItsSettingsAreRead) {
  NpcGenerator fresh(owner);
  EXPECT_EQ(fresh.maxHealth, 0.0f) << "the field starts at 0";
  EXPECT_EQ(fresh.pendingRestore, NpcGenerator::kNoRestore);
  // One tick ahead of the clock, so a new generator is not yet due at the moment it is made.
  EXPECT_EQ(fresh.nextSpawnAt, world.clock.now + 1);
  HeapGeneratorData data({{kSmuggler, 1, 0, 0, {}}});
  NpcGenerator& g = Make(data);
  EXPECT_FLOAT_EQ(g.maxHealth, 50.0f) << "a negative health takes the object's own";
}

TEST_F(NpcGeneratorTest, AnEmptyListStartsDisabledAndNeverSpawns) {
  HeapGeneratorData data({});
  NpcGenerator& g = Make(data);
  // With no entry to choose from, reading the settings already switches spawning off. The steps
  // that follow show that passing time does not switch it back on.
  EXPECT_NE(g.flags & NpcGenerator::kSpawnDisabled, 0);
  for (int i = 0; i < 3; ++i) StepPast(g);
  EXPECT_TRUE(births.births.empty());
}

TEST_F(NpcGeneratorTest, AfterItsTotalItFinishesOnceAndOnceTheyAreGoneItIsExhaustedAndRemovesItself) {
  HeapGeneratorData data({{kSmuggler, 1, 0, 0, {}}});
  data.placement->maxTotal = 3;
  data.placement->flags = GeneratorPlacement::kRemoveWhenExhausted;
  NpcGenerator& g = Make(data);
  // Two steps more than the total of 3, to show that nothing is born past the limit and that
  // finishing is reported a single time. Exhaustion has to wait, as the three children are still
  // there.
  for (int i = 0; i < 5; ++i) StepPast(g);
  EXPECT_EQ(births.births.size(), 3u);
  EXPECT_EQ(listener.Count("finished"), 1u);
  EXPECT_EQ(listener.Count("exhausted"), 0u);
  // Marks the children as on their way out without telling the generator, which has to notice it
  // in its own update. The second update checks that the losses and the exhaustion are not
  // reported again.
  for (const GeneratorChild& child : g.children) zyn::GetInstance(child.handle)->flags |= zyn::Instance::kQueuedForRemoval;
  g.Update();
  g.Update();
  EXPECT_EQ(listener.Count("lost"), 3u);
  EXPECT_EQ(listener.Count("exhausted"), 1u);
  EXPECT_TRUE(owner.IsDying()) << "flag bit 11: the generator goes";
}

TEST_F(NpcGeneratorTest, TheFourthSpawnOfBurstsOfThreeWaitsABurstPause) {
  HeapGeneratorData data({{kSmuggler, 1, 0, 0, {}}});
  data.placement->burstSize = 3;
  data.placement->intervalMin = data.placement->intervalMax = 2.0f;
  data.placement->burstPauseMin = data.placement->burstPauseMax = 9.0f;
  NpcGenerator& g = Make(data);
  std::vector<uint32_t> waits;
  for (int i = 0; i < 4; ++i) {
    StepPast(g);
    waits.push_back(g.nextSpawnAt - world.clock.now);
  }
  // The wait is chosen after each birth: 2000 after the first and second, 9000 after the third
  // because it completes the burst, and 2000 again after the fourth, which opens a new one.
  EXPECT_EQ(waits, (std::vector<uint32_t>{2000, 2000, 9000, 2000}));
}

TEST_F(NpcGeneratorTest, FullItRemovesAFarChildOutOfViewFirstAndKeepingChildrenItDoesNotSpawn) {
  HeapGeneratorData data({{kSmuggler, 1, 0, 0, {}}});
  data.placement->maxAlive = 2;
  data.placement->roomInView = 500.0f;
  data.placement->roomOutOfView = 500.0f;
  NpcGenerator& g = Make(data);
  StepPast(g);
  StepPast(g);
  ASSERT_EQ(g.children.Count(), 2u);
  zyn::Instance* first = zyn::GetInstance(g.children[0].handle);
  zyn::Instance* second = zyn::GetInstance(g.children[1].handle);
  // Both children are beyond the 500 limit, one at 800 and one at 900. The third step finds the
  // generator full at 2, so it has to remove one child to make room before it can spawn.
  first->position = {800.0f, 0.0f, 0.0f, 0.0f};
  second->position = {900.0f, 0.0f, 0.0f, 0.0f};
  StepPast(g);
  EXPECT_EQ(births.births.size(), 3u);
  EXPECT_TRUE(first->IsDying()) << "both beyond the limit: the nearer goes";
  EXPECT_FALSE(second->IsDying());

  HeapGeneratorData keeping({{kSmuggler, 1, 0, 0, {}}});
  keeping.placement->maxAlive = 1;
  keeping.placement->roomOutOfView = 10.0f;
  keeping.placement->flags = GeneratorPlacement::kKeepChildren;
  // The recorder belongs to the fixture and would still hold the three births of the first
  // generator.
  births.births.clear();
  NpcGenerator& kept = Make(keeping);
  StepPast(kept);
  // Far beyond the limit of 10, so without the keep flag this child could be removed to make room
  // as above. With it, the generator stays full at 1 and the step produces no birth.
  zyn::GetInstance(kept.children[0].handle)->position = {800.0f, 0.0f, 0.0f, 0.0f};
  StepPast(kept);
  EXPECT_EQ(births.births.size(), 1u) << "keeping its children, a full generator does not spawn";
}

TEST_F(NpcGeneratorTest, TheAnchorAtNineTenthsOfTheLargestWindowAllowsASpawnAndBeyondDoesNot) {
  HeapGeneratorData data({{kSmuggler, 1, 0, 0, {}}});
  // The largest upper bound is 1000, so the anchor may be up to 0.9 x 1000 = 900 away. At 900 the
  // spawn goes ahead and at 901 it is refused.
  data.placement->proximity = {0.0f, 1000.0f, 0.0f, 1000.0f, 0.0f, 1000.0f};
  data.placement->roomOutOfView = 2000.0f;
  data.placement->anchorIntroId = 91;
  zyn::Instance& anchor = world.AddInstance(91, {900.0f, 0.0f, 0.0f, 0.0f});
  NpcGenerator& g = Make(data);
  // Spawn is called directly, so the timer plays no part and the anchor's distance decides the
  // result.
  EXPECT_NE(g.Spawn(1, -1, -1, nullptr, false, 0, 0), nullptr) << "at exactly 0.9 of 1000";
  anchor.position.x = 901.0f;
  EXPECT_EQ(g.Spawn(1, -1, -1, nullptr, false, 0, 0), nullptr);
  EXPECT_EQ(births.births.size(), 1u);
}

TEST_F(NpcGeneratorTest, InOrderEachEntryComesAsOftenAsItsWeightAndByWeightAWeightlessListChoosesNothing) {
  HeapGeneratorData data({{kSmuggler, 2, 0, 0, {}}, {kLookout, 0, 1, 0, {}}, {kLookout, 1, 2, 0, {}}});
  NpcGenerator& g = Make(data);
  // The weights are 2, 0 and 1, so one round is 64, 64, 65, with the 65 coming from the third
  // entry. The remaining two births start the next round with 64, 64.
  g.Spawn(5, -1, -1, nullptr, false, 0, 0);
  EXPECT_EQ(BornObjects(), (std::vector<uint32_t>{64, 64, 65, 64, 64})) << "weight 0 is skipped";

  HeapGeneratorData weightless({{kSmuggler, 0, 0, 0, {}}, {kLookout, 0, 1, 0, {}}});
  // Chooses by a weighted draw instead of going through the entries in order. With weights 0 and 0
  // there is no range to draw from, so this case has to be handled before any division by the sum.
  weightless.placement->flags = GeneratorPlacement::kRandomByWeight;
  births.births.clear();
  NpcGenerator& random = Make(weightless);
  EXPECT_EQ(random.Spawn(3, -1, -1, nullptr, false, 0, 0), nullptr) << "a draw modulo a sum of 0 chooses nothing";
  EXPECT_TRUE(births.births.empty());
}

TEST_F(NpcGeneratorTest, ADeadChildIsLostOnceAndDespawningAsksEachChild) {
  HeapGeneratorData data({{kSmuggler, 1, 0, 0, {}}});
  NpcGenerator& g = Make(data);
  g.Spawn(2, -1, -1, nullptr, false, 0, 0);
  ASSERT_EQ(g.children.Count(), 2u);
  // Despawning sends a request to the children and returns how many were asked. They are still
  // tracked afterwards, which is why children[0] can be looked up on the next line.
  EXPECT_EQ(g.DespawnAll(), 2);
  EXPECT_TRUE(GetInstanceNpcComponent(zyn::GetInstance(g.children[0].handle))->despawnRequested);
  // Two children have the indexes 0 and 1, so 2 is just past the end and is refused.
  EXPECT_FALSE(g.DespawnChild(2));
  GetInstanceNpcComponent(zyn::GetInstance(g.children[0].handle))->dead = true;
  // Counting is also what notices the death and reports the loss. The second call gives the same
  // number and must not report the same child again.
  EXPECT_EQ(g.CountAlive(), 1);
  EXPECT_EQ(g.CountAlive(), 1);
  EXPECT_EQ(listener.Count("lost"), 1u);
}

TEST(GeneratorPlacementTest, SettingsWhoseListsOrReferencesRunOutOfTheDataAreRefused) {
  HeapGeneratorData data({{kSmuggler, 1, 0, 0, {}}});
  const char* why = nullptr;
  EXPECT_NE(AsCheckedGeneratorPlacement(data.data(), data.data(), data.size(), &why), nullptr);
  EXPECT_EQ(AsCheckedGeneratorPlacement(data.data(), data.data(), sizeof(GeneratorPlacement) - 4, &why), nullptr);
  EXPECT_STREQ(why, "generator: its settings lie outside the object's data");
  // Cutting off four bytes leaves the settings and the list's count whole but the single entry
  // incomplete, so the refusal comes from the check of the list.
  EXPECT_EQ(AsCheckedGeneratorPlacement(data.data(), data.data(), data.size() - 4, &why), nullptr);
  EXPECT_STREQ(why, "spawn list: its entries run past the section");
  data.placement->markupCount = 4;
  EXPECT_EQ(AsCheckedGeneratorPlacement(data.data(), data.data(), data.size(), &why), nullptr);
  EXPECT_STREQ(why, "generator: its markup references lie outside the object's data");
  // Put back to a valid count so that the next refusal can come from the interval alone.
  data.placement->markupCount = 0;
  // A finite number, but as milliseconds it is far beyond what the 32-bit spawn time can hold.
  data.placement->intervalMax = 1e30f;
  EXPECT_EQ(AsCheckedGeneratorPlacement(data.data(), data.data(), data.size(), &why), nullptr);
  EXPECT_STREQ(why, "generator: an interval is not a usable number of seconds");
}

}  // namespace

namespace {

// Builds a saved record by hand: the head, then four bytes for each id. The count in the head is a
// separate argument and is not taken from the ids, so a test can make a record whose count and
// contents disagree.
std::vector<uint8_t> SavedRecord(int16_t toRestore, int16_t burst, int16_t total, std::vector<uint32_t> ids) {
  GeneratorSaveHead head = {toRestore, burst, total, 0};
  std::vector<uint8_t> bytes(sizeof head + 4 * ids.size());
  std::memcpy(bytes.data(), &head, sizeof head);
  if (!ids.empty()) std::memcpy(bytes.data() + sizeof head, ids.data(), 4 * ids.size());
  return bytes;
}

TEST_F(NpcGeneratorTest, ItsSavedRecordNamesItsLiveChildrenAndTheFamilyAnswersItAsQuery23) {
  HeapGeneratorData data({{kSmuggler, 1, 0, 0, {}}});
  data.placement->maxTotal = 5;
  NpcGenerator& g = Make(data);
  StepPast(g);
  StepPast(g);
  ASSERT_EQ(g.children.Count(), 2u);
  for (const GeneratorChild& child : g.children) {
    const zyn::ObjectComponent* object = zyn::GetObjectComponent(zyn::GetInstance(child.handle));
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->stateFlags & zyn::ObjectComponent::kKeepsState, 0u) << "a checkpoint keeps the children";
  }
  // Marked by hand, so the record must leave this child out although it is still in the list. The
  // total stays 2, because it counts births and not the children that remain.
  g.children[1].flags |= GeneratorChild::kLost;
  uint8_t record[kMostGeneratorSaveBytes];
  const uint32_t bytes = WriteGeneratorSaveRecord(g, record, sizeof record);
  ASSERT_EQ(bytes, sizeof(GeneratorSaveHead) + 4);
  GeneratorSaveHead head;
  std::memcpy(&head, record, sizeof head);
  EXPECT_EQ(head.toRestore, 1) << "a lost child is not saved";
  EXPECT_EQ(head.totalSpawned, 2);
  uint32_t id = 0;
  std::memcpy(&id, record + sizeof head, sizeof id);
  EXPECT_EQ(id, zyn::GetInstance(g.children[0].handle)->uniqueId);
  // An id needs four bytes and three are left after the head, so no part of an id is written. With
  // less room than the head itself, nothing is written and the result is 0.
  uint8_t small[sizeof head + 3];
  EXPECT_EQ(WriteGeneratorSaveRecord(g, small, sizeof small), sizeof head) << "only what fits";
  EXPECT_EQ(WriteGeneratorSaveRecord(g, small, sizeof head - 1), 0u);

  zyn::GetObjectComponent(&owner)->familyId = kGeneratorFamily;
  // The family functions are given just the instance and find the generator through its user data,
  // so it has to be registered there before the query.
  zyn::GetOrCreateUserDataComponent(owner).Push(generator.get());
  const auto* blob = reinterpret_cast<const zyn::StateBlob*>(GeneratorFamilyQuery(&owner, zyn::kQueryStateBlob));
  ASSERT_NE(blob, nullptr);
  ASSERT_EQ(blob->byteCount, bytes);
  EXPECT_EQ(std::memcmp(blob->bytes, record, bytes), 0);
  EXPECT_EQ(GeneratorFamilyQuery(&owner, 373), 2u);
  // The fixture's unique_ptr owns the generator, so the owner's user data must let go of it before
  // the generator is destroyed.
  owner.userData->Unlink(generator.get());
}

TEST_F(NpcGeneratorTest, AReloadedGeneratorSpawnsOnlyOnceEverySavedChildIsBack) {
  HeapGeneratorData data({{kSmuggler, 1, 0, 0, {}}});
  data.placement->maxTotal = 5;
  NpcGenerator& g = Make(data);
  zyn::Instance& first = world.AddInstance(501, {0.0f, 0.0f, 0.0f, 0.0f});
  // Two children to wait for, one spawn into the current burst and three births in total. Child
  // 501 already exists in the world and 502 does not, so the restore can be completed just in part
  // at first.
  const std::vector<uint8_t> record = SavedRecord(2, 1, 3, {501, 502});
  RestoreGeneratorSaveRecord(g, record.data(), static_cast<uint32_t>(record.size()));
  EXPECT_EQ(g.pendingRestore, 2);
  EXPECT_EQ(g.totalSpawned, 3);
  EXPECT_EQ(g.burstCount, 1);
  StepPast(g);
  EXPECT_EQ(g.children.Count(), 1u) << "the child already reborn is back";
  EXPECT_TRUE(births.births.empty()) << "no spawn while a saved child is still to come";
  // The second child is reborn when its unit comes back; the family's message takes it too.
  zyn::Instance& second = world.AddInstance(502, {0.0f, 0.0f, 0.0f, 0.0f});
  zyn::GetObjectComponent(&owner)->familyId = kGeneratorFamily;
  zyn::GetOrCreateUserDataComponent(owner).Push(generator.get());
  // The message carries the address of the reborn instance. Sending the first child again,
  // although the step above already took it back, checks that it is not listed twice.
  GeneratorMessageHandler(&owner, {kGeneratorRestoreChildEvent, reinterpret_cast<uintptr_t>(&second)});
  GeneratorMessageHandler(&owner, {kGeneratorRestoreChildEvent, reinterpret_cast<uintptr_t>(&first)});
  owner.userData->Unlink(generator.get());
  EXPECT_EQ(g.children.Count(), 2u) << "a child comes back once";
  EXPECT_EQ(g.pendingRestore, NpcGenerator::kNoRestore);
  StepPast(g);
  EXPECT_EQ(births.births.size(), 1u) << "restored, it spawns again";
  // The three births from the saved record plus this one. The total continues from the save, so a
  // reload does not give the generator a fresh allowance.
  EXPECT_EQ(g.totalSpawned, 4);
}

TEST_F(NpcGeneratorTest, ARestoredGeneratorWaitsAFreshIntervalBeforeItsNextSpawn) {
  HeapGeneratorData data({{kSmuggler, 1, 0, 0, {}}});
  data.placement->intervalMin = 2.0f;
  data.placement->intervalMax = 2.0f;
  NpcGenerator& g = Make(data);
  zyn::Instance& child = world.AddInstance(511, {0.0f, 0.0f, 0.0f, 0.0f});
  const std::vector<uint8_t> record = SavedRecord(1, 0, 1, {511});
  RestoreGeneratorSaveRecord(g, record.data(), static_cast<uint32_t>(record.size()));
  // A spawn time of 0 is already past. If RestoreChild did not set a new one when the last child
  // returned, the update below would spawn at once.
  g.nextSpawnAt = 0;  // what a reloaded generator holds
  g.RestoreChild(child);
  EXPECT_EQ(g.pendingRestore, NpcGenerator::kNoRestore);
  EXPECT_EQ(g.nextSpawnAt, world.clock.now + 2000u);
  g.Update();
  EXPECT_TRUE(births.births.empty()) << "no spawn in the frame the last child came back";
}

TEST_F(NpcGeneratorTest, ASavedRecordThatDoesNotHoldWhatItCountsChangesNothing) {
  HeapGeneratorData data({{kSmuggler, 1, 0, 0, {}}});
  NpcGenerator& g = Make(data);
  const std::vector<uint8_t> whole = SavedRecord(2, 0, 7, {501, 502});
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"shorter than its head", std::vector<uint8_t>(whole.begin(), whole.begin() + 6)},
      {"a negative count", SavedRecord(-2, 0, 7, {})},
      {"fewer ids than it counts", std::vector<uint8_t>(whole.begin(), whole.end() - 1)},
      {"more children than a record names", SavedRecord(int16_t{kMostSavedChildren + 1}, 0, 7, {})},
  };
  // One generator takes all the bad records in turn. The total has to stay 0 although each whole
  // head says 7, which shows that nothing is taken over before the record has been checked
  // completely.
  for (const auto& c : cases) {
    RestoreGeneratorSaveRecord(g, c.bytes.data(), static_cast<uint32_t>(c.bytes.size()));
    EXPECT_EQ(g.pendingRestore, NpcGenerator::kNoRestore) << c.what;
    EXPECT_EQ(g.totalSpawned, 0) << c.what;
  }
  // A count of zero is valid, unlike the cases above: the total is taken over, and the generator
  // does not enter the waiting state, since no returning child would ever end it.
  const std::vector<uint8_t> none = SavedRecord(0, 0, 7, {});
  RestoreGeneratorSaveRecord(g, none.data(), static_cast<uint32_t>(none.size()));
  EXPECT_EQ(g.totalSpawned, 7);
  EXPECT_EQ(g.pendingRestore, NpcGenerator::kNoRestore) << "no child to wait for";
}

}  // namespace
