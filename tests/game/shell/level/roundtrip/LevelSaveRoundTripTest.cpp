// A checkpoint holds the whole level: the game starts headless on the packed sample data as
// the main job does, plays its benchmark level for a few seconds of fixed-step game time,
// takes a checkpoint and rebuilds the world from it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/instance/InstanceArray.h"
#include "engine/instance/components/PortableComponent.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/streaming/StateStreams.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "game/components/families/gear/GearGrapple.h"
#include "game/components/families/gear/GearItemState.h"
#include "game/components/families/gear/GearKinds.h"
#include "game/physics/families/ropes/GrappleItem.h"
#include "game/components/inventory/InventoryArrays.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/components/inventory/InventoryItems.h"
#include "game/components/inventory/InventoryMemberComponent.h"
#include "game/components/weapons/WeaponComponent.h"
#include "game/components/families/partobject/PartObjectFamily.h"
#include "game/components/projectiles/ProjectileObjectState.h"
#include "engine/physics/PhysicsBody.h"
#include "game/components/parts/PartList.h"
#include "game/components/vehicles/BikeSummary.h"
#include "game/npc/population/NpcGenerator.h"
#include "game/npc/population/SpawnBirths.h"
#include "game/shell/level/CrateCarry.h"
#include "game/shell/level/LevelChange.h"
#include "game/shell/level/LevelSteps.h"
#include "game/shell/loop/GameStart.h"
#include "game/shell/objectmodel/InstanceSaveRecords.h"
#include "game/shell/save/CheckpointSummary.h"
#include "game/shell/save/InstanceRecords.h"
#include "game/shell/save/SaveSystem.h"
#include "tests/support/HeadlessGame.h"

namespace zyn {
namespace round_trip {

// Frames of fixed-step play before the checkpoint: three seconds at 30 frames a second.
constexpr int kPlayedFrames = 90;
constexpr const char* kLevelUnit = "oceanvista";

// The saved state of every live instance the checkpoint keeps by its id, and how many of
// each object the instances that made them keep instead.
using SavedStates = std::map<uint32_t, std::vector<uint8_t>>;
using CarriedCounts = std::map<uint16_t, int>;

constexpr uint16_t kFrameMarks = Instance::kTransformRebuilt | Instance::kUnitRelocated;

bool LeftOutOfTheSave(const Instance& instance) {
  const ObjectComponent* object = GetObjectComponent(&instance);
  return object != nullptr && (object->stateFlags & kObjectComponentNotSaved) != 0;
}

// A projectile object keeps no saved record: a checkpoint leaves a fired one out, and only a
// placed one (the spare arrow by the post) is born again, from its placement.
bool FiredProjectile(const Instance& instance) {
  const IntroComponent* intro = GetIntroComponent(&instance);
  return FindProjectileObjectState(&instance) != nullptr && (intro == nullptr || intro->placementRecord == nullptr);
}

// The births of the NPC population (generators, spawn managers, hunts, squads' reinforcements),
// passed on to the game's own and noted by id, and which of them came after the last checkpoint.
class NotedPopulationBirths final : public SpawnBirths {
 public:
  Instance* Birth(const ObjectData& definition, uint16_t unitId, const Vector3& position, const Euler& rotation,
                  const void* placement, bool replicated) override {
    Instance* made = landed_.Birth(definition, unitId, position, rotation, placement, replicated);
    if (made != nullptr) {
      made_.insert(made->uniqueId);
      madeSinceCheckpoint_.insert(made->uniqueId);
    }
    return made;
  }
  void Activate(Instance& instance, int32_t first, int32_t second) override { landed_.Activate(instance, first, second); }
  bool Made(const Instance& instance) const { return made_.count(instance.uniqueId) != 0; }
  bool MadeSinceCheckpoint(const Instance& instance) const { return madeSinceCheckpoint_.count(instance.uniqueId) != 0; }
  void NoteCheckpoint() { madeSinceCheckpoint_.clear(); }

 private:
  SpawnBirths& landed_ = GetSpawnBirths();
  std::set<uint32_t> made_;
  std::set<uint32_t> madeSinceCheckpoint_;
  ScopedService<SpawnBirths> noting_{SpawnBirthsSlot(), *this};
};

NotedPopulationBirths* g_populationBirths = nullptr;

// What the population made: the save leaves it out, and after a restore its spawners make new
// ones in their own time, not at its birth. A generator's children are saved and come back to
// it; what it makes after the checkpoint comes in its own time too.
bool PopulationSpawn(const Instance& instance) {
  return g_populationBirths != nullptr && g_populationBirths->Made(instance) &&
         (LeftOutOfTheSave(instance) || g_populationBirths->MadeSinceCheckpoint(instance));
}

// A checkpoint, from which on the population's births are new.
void TakeNotedCheckpoint() {
  TakeCheckpoint(false);
  if (g_populationBirths != nullptr) g_populationBirths->NoteCheckpoint();
}

// Any other instance left out of the save (a fence's plank) is a part its object made: the
// object's own record carries it, and the object's birth makes it again under a new generated id.
bool CarriedByItsMaker(const Instance& instance) {
  return LeftOutOfTheSave(instance) && !FiredProjectile(instance) && !PopulationSpawn(instance);
}

const Instance* NpcHolderOf(const Instance& instance) {
  const InventoryMemberComponent* member = FindInventoryMemberComponent(&instance);
  const Instance* holder = member != nullptr ? member->GetHolderInstance() : nullptr;
  return holder != nullptr && (holder->flags & Instance::kNpcFlag) != 0 ? holder : nullptr;
}

// An NPC's weapon is a part the NPC makes: the save leaves it out, and the NPC born again
// makes it again in its first frame, after the restore this file compares.
bool HeldByAnNpc(const Instance& instance) { return NpcHolderOf(instance) != nullptr; }

// A population spawn and what it holds come and go with the spawners' rhythm.
bool OfThePopulation(const Instance& instance) {
  const Instance* holder = NpcHolderOf(instance);
  return PopulationSpawn(instance) || (holder != nullptr && PopulationSpawn(*holder));
}

int NpcHeldItemsNow() {
  int count = 0;
  for (Instance& instance : UsedInstances())
    if ((instance.flags & Instance::kQueuedForRemoval) == 0 && HeldByAnNpc(instance) && !OfThePopulation(instance))
      ++count;
  return count;
}

CarriedCounts CarriedInstancesNow() {
  CarriedCounts counts;
  for (Instance& instance : UsedInstances()) {
    if ((instance.flags & Instance::kQueuedForRemoval) || !CarriedByItsMaker(instance) || HeldByAnNpc(instance)) continue;
    ++counts[instance.objectData != nullptr ? instance.objectData->objectId : 0];
  }
  return counts;
}

SavedStates SavedStateOfEveryInstance() {
  SavedStates states;
  for (Instance& instance : UsedInstances()) {
    if ((instance.flags & Instance::kQueuedForRemoval) || LeftOutOfTheSave(instance)) continue;
    uint8_t bytes[kInstanceStateRecordBytes];
    StateWriter writer(bytes, sizeof(bytes));
    // This frame's marks are no state: the restore clears a relocation, and a rider born again
    // from its spline record has not had its transform rebuilt before a frame runs.
    const uint16_t flags = instance.flags;
    instance.flags &= static_cast<uint16_t>(~kFrameMarks);
    EXPECT_TRUE(instance.SaveState(writer)) << instance.uniqueId;
    instance.flags = flags;
    const bool unique = states.emplace(instance.uniqueId, std::vector<uint8_t>(bytes, bytes + writer.Length())).second;
    EXPECT_TRUE(unique) << "two live instances under id " << instance.uniqueId;
  }
  return states;
}

// A state record opens with the rigid-body byte, then the body's offset from the instance
// (three floats) when it has one.
constexpr size_t kBodyOffsetAt = 1;
constexpr size_t kBodyOffsetFloats = 3;
// The body comes back at the instance's position plus the saved offset: one rounding of that
// sum, at the scale of the level's coordinates, may move the offset read back by the
// position's last place.
constexpr float kLevelCoordinateScale = 128.0f;
const float kOffsetRounding = kLevelCoordinateScale * std::numeric_limits<float>::epsilon();

// Byte for byte, but for the body offset's rounding.
::testing::AssertionResult SameState(const std::vector<uint8_t>& back, const std::vector<uint8_t>& saved) {
  if (back.size() != saved.size()) return ::testing::AssertionFailure() << "a record of another length";
  const bool body = !saved.empty() && saved[0] == 1;
  const size_t offsetEnd = body ? kBodyOffsetAt + kBodyOffsetFloats * sizeof(float) : 0;
  for (size_t i = 0; i < kBodyOffsetFloats && body; ++i) {
    float a = 0.0f, b = 0.0f;
    std::memcpy(&a, &back[kBodyOffsetAt + i * sizeof(float)], sizeof(float));
    std::memcpy(&b, &saved[kBodyOffsetAt + i * sizeof(float)], sizeof(float));
    if (std::fabs(a - b) > kOffsetRounding) return ::testing::AssertionFailure() << "body offset " << i << ": " << a << " vs " << b;
  }
  if (!std::equal(back.begin(), back.begin() + static_cast<std::ptrdiff_t>(body ? kBodyOffsetAt : 0), saved.begin()) ||
      !std::equal(back.begin() + static_cast<std::ptrdiff_t>(offsetEnd), back.end(), saved.begin() + static_cast<std::ptrdiff_t>(offsetEnd))) {
    std::string at;
    for (size_t i = 0; i < back.size(); ++i) {
      if (back[i] != saved[i]) at += " @" + std::to_string(i) + ":" + std::to_string(back[i]) + "/" + std::to_string(saved[i]);
    }
    return ::testing::AssertionFailure() << "the state differs (size " << back.size() << ")" << at;
  }
  return ::testing::AssertionSuccess();
}

// Live instances the unit placed, and of them the fired projectiles. Counted by the placing
// unit, not the current one: an item taken by its holder moves to the holder's unit.
struct UnitInstanceCounts {
  int all = 0;
  int fired = 0;
  int population = 0;  // population spawns and what they hold
};

UnitInstanceCounts CountInstancesOfUnit(int32_t unitId) {
  UnitInstanceCounts counts;
  for (Instance& instance : UsedInstances()) {
    const StreamComponent* stream = GetStreamComponent(&instance);
    if (stream == nullptr || static_cast<int32_t>(stream->placementUnitId) != unitId ||
        (instance.flags & Instance::kQueuedForRemoval))
      continue;
    ++counts.all;
    if (FiredProjectile(instance)) ++counts.fired;
    if (OfThePopulation(instance)) ++counts.population;
  }
  return counts;
}

int CountFiredProjectiles() {
  int count = 0;
  for (Instance& instance : UsedInstances()) {
    if (!(instance.flags & Instance::kQueuedForRemoval) && FiredProjectile(instance)) ++count;
  }
  return count;
}

// The live instance of an object, or null.
Instance* FindObjectInstance(uint16_t objectId) {
  for (Instance& instance : UsedInstances()) {
    if (instance.objectData != nullptr && instance.objectData->objectId == objectId &&
        !(instance.flags & Instance::kQueuedForRemoval))
      return &instance;
  }
  return nullptr;
}

// What the player's carry left of the crate and the health pack: where the crate is and its
// carry state, and how many uses the pack has left.
struct CarryOutcome {
  int32_t crateUnit = -1;
  Vector3 cratePosition = {};
  uint32_t crateCarryState = 0;
  int32_t packUnit = -1;
  int16_t packCount = 0;
};

CarryOutcome CarryOutcomeNow() {
  CarryOutcome outcome;
  const Instance* crate = FindObjectInstance(kCarryCrateObject);
  const Instance* pack = FindObjectInstance(kHealthPackObject);
  EXPECT_NE(crate, nullptr);
  EXPECT_NE(pack, nullptr);
  if (crate == nullptr || pack == nullptr) return outcome;
  outcome.crateUnit = static_cast<int32_t>(GetStreamComponent(crate)->currentUnitId);
  outcome.cratePosition = crate->position;
  if (const PortableComponent* portable = FindPortableComponent(crate)) outcome.crateCarryState = portable->stateFlags;
  outcome.packUnit = static_cast<int32_t>(GetStreamComponent(pack)->currentUnitId);
  if (const GearItemState* gear = FindGearItemState(pack)) outcome.packCount = gear->count;
  return outcome;
}

// The plank fence of the level (six parts, placed as intro 4400) and where each plank's body is.
constexpr uint32_t kFenceIntroId = 4400;
struct PlankPose {
  bool present = false;
  Vector3 position = {};
  bool asleep = false;
};

std::vector<PlankPose> PlankPoses(const PartObjectState& state) {
  std::vector<PlankPose> poses;
  for (uint32_t i = 0; i < state.parts.Size(); ++i) {
    PlankPose pose;
    if (const PhysicsBody* body = PieceBody(state.parts.pieces[i])) {
      pose = {true, body->position, body->IsAsleep()};
    }
    poses.push_back(pose);
  }
  return poses;
}

const bool kEndsLikeTheGame = ::test::EndTestProgramLikeTheGame();

// The game as the main job runs it, in fixed steps. Started once per process and kept to its
// end (a repeated run goes on playing it): the start installs the game's services for good,
// so a second start in one process fails, as the game itself never restarts.
class LevelSaveRoundTripTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (game_ != nullptr) return;
    g_populationBirths = new NotedPopulationBirths;
    game_ = new ::test::HeadlessGame(VALLORN_DATA_PATH, ::test::HeadlessGame::Timing::kFixedStep);
  }
  void SetUp() override { ASSERT_TRUE(game_->IsPlaying()); }

  static void Play() {
    for (int frame = 0; frame < kPlayedFrames; ++frame) ASSERT_TRUE(RunMainLoopFrame());
  }

  static inline ::test::HeadlessGame* game_ = nullptr;
};

// The unload of a unit gives its section back: a reload of the checkpoint reads the level's
// unit again, where a held section once left it loading for ever and the world empty.
TEST_F(LevelSaveRoundTripTest, ARestartFromTheCheckpointBringsTheLevelUnitAndItsInstancesBack) {
  Play();
  StreamUnit* level = FindStreamUnitByName(kLevelUnit);
  ASSERT_NE(level, nullptr);
  const int32_t levelId = level->unitId;
  TakeNotedCheckpoint();
  // Counted as the checkpoint holds it (a generator's children are no new population then).
  const UnitInstanceCounts before = CountInstancesOfUnit(levelId);
  ASSERT_GT(before.all, 0);
  const CheckpointCounts counts = CountCheckpointEntries(*GetSavedRecord());
  EXPECT_GT(counts.byType[kSaveEntryMovedInstance] + counts.byType[kSaveEntryPlacedInstance], 0u) << "no instance records";

  ReloadCurrentUnit();
  ASSERT_TRUE(RunMainLoopFrame());  // the births the reload queued

  level = FindStreamUnitByName(kLevelUnit);
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->GetState(), StreamUnit::kLoaded);
  EXPECT_NE(level->flags & StreamUnit::kFlagLevelUnit, 0u);
  const UnitInstanceCounts after = CountInstancesOfUnit(levelId);
  EXPECT_EQ(after.all - after.population, before.all - before.fired - before.population);
  EXPECT_EQ(after.fired, 0);
}

// The headland generator's children are saved with it and come back to it: a reload gives it
// the same children and total before it spawns again, where the save once left them out and
// the generator started over.
TEST_F(LevelSaveRoundTripTest, TheGeneratorsChildrenComeBackToItFromTheCheckpoint) {
  Play();
  const auto generatorNow = []() -> NpcGenerator* {
    for (Instance& instance : UsedInstances())
      if (NpcGenerator* generator = GetGeneratorOfInstance(&instance); generator != nullptr && !instance.IsDying())
        return generator;
    return nullptr;
  };
  const auto childIds = [](const NpcGenerator& generator) {
    std::set<uint32_t> ids;
    for (const GeneratorChild& child : generator.children)
      if (const Instance* instance = GetInstance(child.handle)) ids.insert(instance->uniqueId);
    return ids;
  };
  const NpcGenerator* before = generatorNow();
  ASSERT_NE(before, nullptr);
  const std::set<uint32_t> saved = childIds(*before);
  const int16_t total = before->totalSpawned;
  ASSERT_FALSE(saved.empty()) << "the generator has spawned by now";
  TakeNotedCheckpoint();

  ReloadCurrentUnit();
  ASSERT_TRUE(RunMainLoopFrame());
  const NpcGenerator* after = generatorNow();
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(after->pendingRestore, NpcGenerator::kNoRestore) << "every child is back";
  std::set<uint32_t> back = childIds(*after);
  for (uint32_t id : saved) EXPECT_EQ(back.count(id), 1u) << id << " came back to its generator";
  EXPECT_GE(after->totalSpawned, total) << "its total goes on from the saved one";
  EXPECT_EQ(after->totalSpawned - total, static_cast<int16_t>(back.size() - saved.size()))
      << "what it made since counts on top";
}

// What a save holds is what the world gets back: every instance's saved state, the units
// that were in (the lighthouse, reached only through the north quay, too), and a second
// checkpoint with the first one's entries. The world is compared as the restore leaves it,
// before a frame steps it on.
TEST_F(LevelSaveRoundTripTest, AWorldRebuiltFromACheckpointHasEveryInstanceAsItWasSaved) {
  Play();
  TakeNotedCheckpoint();
  const SavedStates saved = SavedStateOfEveryInstance();
  const CarriedCounts carried = CarriedInstancesNow();
  const int npcItems = NpcHeldItemsNow();
  ASSERT_GT(npcItems, 0) << "the watch carries bows";
  const CheckpointCounts counts = CountCheckpointEntries(*GetSavedRecord());
  ASSERT_GT(saved.size(), 0u);

  ReloadCurrentUnit();

  const SavedStates restored = SavedStateOfEveryInstance();
  EXPECT_EQ(CarriedInstancesNow(), carried);
  EXPECT_EQ(CountFiredProjectiles(), 0) << "a fired projectile came back";
  EXPECT_EQ(restored.size(), saved.size());
  for (const auto& [id, bytes] : saved) {
    SCOPED_TRACE(id);
    const auto back = restored.find(id);
    ASSERT_NE(back, restored.end()) << "the instance did not come back";
    EXPECT_TRUE(SameState(back->second, bytes));
  }
  TakeNotedCheckpoint();
  const CheckpointCounts again = CountCheckpointEntries(*GetSavedRecord());
  EXPECT_EQ(again.entries, counts.entries);
  for (uint32_t type = 0; type < kSaveEntryTypeCount; ++type) EXPECT_EQ(again.byType[type], counts.byType[type]) << type;
  ASSERT_TRUE(RunMainLoopFrame());
  EXPECT_EQ(NpcHeldItemsNow(), npcItems) << "each NPC made its weapon again";
}

// The player carried the crate out of the level unit and threw it, and used the pack once: a
// checkpoint keeps both where they went and as they were, where the restore once gave back
// the crate at its placement and a full pack.
TEST_F(LevelSaveRoundTripTest, TheThrownCrateAndTheUsedHealthPackComeBackAsTheyWereSaved) {
  Play();
  const CarryOutcome saved = CarryOutcomeNow();
  TakeNotedCheckpoint();

  ReloadCurrentUnit();

  const CarryOutcome back = CarryOutcomeNow();
  EXPECT_EQ(back.crateUnit, saved.crateUnit);
  EXPECT_NEAR(back.cratePosition.x, saved.cratePosition.x, kOffsetRounding);
  EXPECT_NEAR(back.cratePosition.y, saved.cratePosition.y, kOffsetRounding);
  EXPECT_NEAR(back.cratePosition.z, saved.cratePosition.z, kOffsetRounding);
  EXPECT_EQ(back.crateCarryState, saved.crateCarryState);
  EXPECT_EQ(back.packUnit, saved.packUnit);
  EXPECT_EQ(back.packCount, saved.packCount);
}

// The fence's state as the level has it now, or null (a failure) when it has none.
const PartObjectFamilyState* FenceState() {
  const Instance* fence = FindInstanceByIntroID(kFenceIntroId);
  EXPECT_NE(fence, nullptr);
  const PartObjectFamilyState* state = fence != nullptr ? FindPartObjectState(fence) : nullptr;
  EXPECT_NE(state, nullptr);
  return state;
}

// Every plank is back as it was saved: there or gone, where it lay and as awake as it was.
void ExpectPlanksAsSaved(const std::vector<PlankPose>& saved) {
  const PartObjectFamilyState* state = FenceState();
  ASSERT_NE(state, nullptr);
  EXPECT_TRUE(state->part.Released());
  EXPECT_EQ(PieceBody(FindInstanceByIntroID(kFenceIntroId)), nullptr) << "a broken fence has no body of its own";
  const std::vector<PlankPose> back = PlankPoses(state->part);
  ASSERT_EQ(back.size(), saved.size());
  for (size_t i = 0; i < saved.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(back[i].present, saved[i].present);
    EXPECT_NEAR(back[i].position.x, saved[i].position.x, kOffsetRounding);
    EXPECT_NEAR(back[i].position.y, saved[i].position.y, kOffsetRounding);
    EXPECT_NEAR(back[i].position.z, saved[i].position.z, kOffsetRounding);
    EXPECT_EQ(back[i].asleep, saved[i].asleep);
  }
}

bool AnyPlank(const PartList& parts, PieceState wanted) {
  for (uint32_t i = 0; i < parts.Size(); ++i) {
    if (parts.pieces[i] != nullptr && parts.records[i].state == wanted) return true;
  }
  return false;
}

// The plank fence across the thrown crate's slide broke and its planks fell: a checkpoint
// brings it back broken, with no body of its own, and every plank where it lay and as awake
// as it was, where the reload once gave back the whole fence and none of its planks.
TEST_F(LevelSaveRoundTripTest, TheBrokenFenceComesBackBrokenWithItsPlanksWhereTheyLay) {
  Play();
  const PartObjectFamilyState* state = FenceState();
  ASSERT_NE(state, nullptr);
  ASSERT_TRUE(state->part.Released()) << "the crate did not break the fence";
  const std::vector<PlankPose> saved = PlankPoses(state->part);
  TakeNotedCheckpoint();

  ReloadCurrentUnit();

  ExpectPlanksAsSaved(saved);
}

// Checkpointed while they fade, the planks come back where they lay. Then two stretches of
// play with no restore between: they fly and fade out before the next checkpoint, which
// brings none back, where the reload once left the fence's newly born planks in the world,
// out of its list and holding on to its old body. (Only this case lets the planks fade out:
// every other one ends on a reload that launches them afresh.)
TEST_F(LevelSaveRoundTripTest, PlanksComeBackWhereTheyLayWhileTheyFadeAndStayGoneOnceFadedOut) {
  constexpr int kMostFrames = 3 * kPlayedFrames;
  const PartObjectFamilyState* state = FenceState();
  ASSERT_NE(state, nullptr);
  const std::vector<PlankPose> before = PlankPoses(state->part);
  if (state->part.Released() &&
      std::none_of(before.begin(), before.end(), [](const PlankPose& plank) { return plank.present; })) {
    // The level is played once per process: a repeated run finds the planks an earlier one saw
    // fade out, and a checkpoint that holds none cannot bring them back to fade again.
    GTEST_SKIP() << "the planks faded out in an earlier run of this process";
  }
  for (int frame = 0; frame < kMostFrames && !AnyPlank(state->part.parts, PieceState::kFading); ++frame) {
    ASSERT_TRUE(RunMainLoopFrame());
  }
  ASSERT_TRUE(AnyPlank(state->part.parts, PieceState::kFading)) << "no plank began to fade";
  const std::vector<PlankPose> fading = PlankPoses(state->part);
  TakeNotedCheckpoint();
  ReloadCurrentUnit();
  ExpectPlanksAsSaved(fading);

  Play();
  Play();
  state = FenceState();
  ASSERT_NE(state, nullptr);
  const std::vector<PlankPose> gone = PlankPoses(state->part);
  ASSERT_TRUE(std::none_of(gone.begin(), gone.end(), [](const PlankPose& plank) { return plank.present; }))
      << "a plank had not faded out";
  const CarriedCounts carried = CarriedInstancesNow();
  TakeNotedCheckpoint();

  ReloadCurrentUnit();

  ExpectPlanksAsSaved(gone);
  EXPECT_EQ(CarriedInstancesNow(), carried) << "a plank the checkpoint did not hold came back";
  ASSERT_TRUE(RunMainLoopFrame());
  EXPECT_EQ(CarriedInstancesNow(), carried);
}

// The parked bike (placed as intro 4401) settles on its wheels: a checkpoint brings it back where
// it came to rest, the instance with its chassis, where the reload once gave back a bike at its
// placement and a chassis offset of 0.
constexpr uint32_t kBikeIntroId = 4401;
struct BikePose {
  Vector3 position = {};
  Euler rotation = {};
  Vector3 chassis = {};
};

BikePose BikePoseNow() {
  BikePose pose;
  const Instance* bike = FindInstanceByIntroID(kBikeIntroId);
  EXPECT_NE(bike, nullptr);
  if (bike == nullptr) return pose;
  pose.position = bike->position;
  pose.rotation = bike->rotation;
  const PhysicsBody* chassis = PieceBody(bike);
  EXPECT_NE(chassis, nullptr);
  if (chassis != nullptr) pose.chassis = chassis->position;
  return pose;
}

// Its tuning allows no tilt: it stands upright on its wheels where the unit places it, held by
// its lean joint, where it once fell to the upright joint's 18-degree edge and slid a unit.
TEST_F(LevelSaveRoundTripTest, TheParkedBikeStandsUprightWhereTheUnitPlacesIt) {
  const Vector3 placement = {20.0f, -10.0f, 0.0f, 0.0f};  // intro 4401's position in the unit
  constexpr float kLeastUpright = 0.99985f;         // cos 1 degree
  constexpr float kStandingStill = 0.05f;
  Play();
  const BikePose pose = BikePoseNow();
  EXPECT_NEAR(pose.position.x, placement.x, kStandingStill);
  EXPECT_NEAR(pose.position.y, placement.y, kStandingStill);
  const PhysicsBody* chassis = PieceBody(FindInstanceByIntroID(kBikeIntroId));
  ASSERT_NE(chassis, nullptr);
  EXPECT_GT(QuaternionRotate(chassis->orientation, Vector3{0.0f, 0.0f, 1.0f, 0.0f}).z, kLeastUpright);
  // Like every case, it leaves the world as its own checkpoint restores it.
  TakeNotedCheckpoint();
  ReloadCurrentUnit();
}

TEST_F(LevelSaveRoundTripTest, TheParkedBikeComesBackWhereItCameToRestOnItsWheels) {
  Play();
  const BikePose saved = BikePoseNow();
  const BikeSummary savedBikes = SummariseBikes();
  ASSERT_EQ(savedBikes.bikes, 1u);
  TakeNotedCheckpoint();

  ReloadCurrentUnit();

  const BikePose back = BikePoseNow();
  EXPECT_NEAR(back.position.x, saved.position.x, kOffsetRounding);
  EXPECT_NEAR(back.position.y, saved.position.y, kOffsetRounding);
  EXPECT_NEAR(back.position.z, saved.position.z, kOffsetRounding);
  EXPECT_NEAR(back.rotation.x, saved.rotation.x, kOffsetRounding);
  EXPECT_NEAR(back.rotation.y, saved.rotation.y, kOffsetRounding);
  EXPECT_NEAR(back.rotation.z, saved.rotation.z, kOffsetRounding);
  EXPECT_NEAR(back.chassis.x, saved.chassis.x, kOffsetRounding);
  EXPECT_NEAR(back.chassis.y, saved.chassis.y, kOffsetRounding);
  EXPECT_NEAR(back.chassis.z, saved.chassis.z, kOffsetRounding);
  EXPECT_EQ(SummariseBikes().bikes, 1u);
}

// What player 0 holds: each item's id, whether it is the holder's, and her ammunition.
struct HeldItems {
  std::map<uint32_t, bool> items;  // unique id -> held by her (a weapon: in her hands)
  int grapples = 0;                // live grapples, held or loose
  bool grappleRope = false;        // her grapple's own record and rope were made
  std::map<uint32_t, uint16_t> ammo;
  uint32_t slots = 0;
};

HeldItems HeldItemsNow() {
  HeldItems held;
  Instance* player = PlayerZeroInstance();
  const InventoryComponent* inventory = FindInventoryComponent(player);
  EXPECT_NE(inventory, nullptr);
  if (player == nullptr || inventory == nullptr) return held;
  held.slots = inventory->SlotCount();
  for (const auto& node : inventory->ammoCounts) held.ammo[node.key] = node.value;
  for (Instance& instance : UsedInstances()) {
    if ((instance.flags & Instance::kQueuedForRemoval) || HeldByAnNpc(instance)) continue;
    if (const GearItemState* gear = FindGearItemState(&instance); gear != nullptr && gear->kind == kGearGrapple) {
      ++held.grapples;
      held.items[instance.uniqueId] = gear->holder == player && inventory->GetSlotInstance(ObjectIdOf(instance)) != nullptr;
      if (gear->holder == player) held.grappleRope = FindGrappleItemState(&instance) != nullptr && FindGrappleItemState(&instance)->rope != nullptr;
    } else if (const WeaponComponent* weapon = FindWeaponComponent(&instance);
               weapon != nullptr && FindInventoryMemberComponent(&instance) != nullptr) {
      held.items[instance.uniqueId] = weapon->GetHolder() == player && weapon->carryState == kWeaponStateCarried;
    }
  }
  return held;
}

// She took the bow and the grapple at her feet when the level began: a restart from the
// checkpoint gives her both back, the bow in her hands and the grapple held with its rope, with
// her ammunition, where the restart once left both lying loose at their placements and her
// inventory empty.
TEST_F(LevelSaveRoundTripTest, WhatSheHeldIsInHerHandsAgainAfterARestartFromTheCheckpoint) {
  Play();
  const HeldItems saved = HeldItemsNow();
  ASSERT_EQ(saved.grapples, 1);
  ASSERT_TRUE(saved.grappleRope);
  ASSERT_GE(saved.items.size(), 2u) << "the bow and the grapple";
  for (const auto& [id, isHeld] : saved.items) ASSERT_TRUE(isHeld) << id;
  TakeNotedCheckpoint();

  ReloadCurrentUnit();

  const HeldItems back = HeldItemsNow();
  EXPECT_EQ(back.items, saved.items);
  EXPECT_EQ(back.grapples, 1) << "one grapple, not a second one born at its placement";
  EXPECT_TRUE(back.grappleRope);
  EXPECT_EQ(back.slots, saved.slots);
  EXPECT_EQ(back.ammo, saved.ammo);
  ASSERT_TRUE(RunMainLoopFrame());
  EXPECT_EQ(HeldItemsNow().items, saved.items) << "and still holds them a frame on";
}

}  // namespace round_trip
}  // namespace zyn
