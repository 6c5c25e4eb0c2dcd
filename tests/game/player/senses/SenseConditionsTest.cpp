// The band conditions as a table of kinds, the staggered sight test and the senses' frame.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/core/events/EventSystem.h"
#include "engine/core/memory/MemorySystem.h"
#include "engine/core/statics/Service.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/GameFlagComponent.h"
#include "game/components/GameplayComponentArrays.h"
#include "game/components/sensible/SensibleData.h"
#include "game/components/sensible/TargetComponentReads.h"
#include "game/player/senses/PlayerSenses.h"
#include "game/player/senses/SenseMeasures.h"
#include "game/player/senses/SenseTargetList.h"
#include "game/player/senses/SenseWorld.h"
#include "tests/engine/instance/components/DamageTestServices.h"
#include "tests/game/player/senses/SenseFixtures.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/RayWorld.h"

namespace test {
namespace sense_conditions_test {

using test_senses::Angle;
using test_senses::Condition;
using test_senses::DefinitionBuilder;
using zyn::Instance;
using zyn::SenseTargetList;

// Target components: an entry for every alliance, a priority per instance, alliance test 1 only.
class FakeTargets final : public zyn::TargetComponentReads {
 public:
  // Ids below 100 have no target entry and leave the output untouched. The ids that Meets hands
  // out start at 10, so its candidates go without an entry unless a test makes very many of them.
  bool FindEntry(Instance& candidate, int32_t, zyn::TargetEntry* out) override {
    if (candidate.uniqueId < 100) return false;
    *out = entry;
    return true;
  }
  // The priority is the last decimal digit of the id: 13 and 23 tie at 3, and 11 gets 1. Tests
  // choose their ids with this in mind.
  float Priority(Instance& candidate) override { return static_cast<float>(candidate.uniqueId % 10); }
  bool AcceptsOwner(Instance&, Instance&) override { return true; }
  // Saying yes to one test number alone lets a test tell apart two condition kinds that ask for
  // different alliance tests.
  bool TestAlliance(Instance&, int32_t, uint32_t test) override { return test == 1; }
  // Ids from 200 up have two points, lower ones none. With room for fewer than two records it
  // writes nothing and returns 0 rather than half the answer.
  uint32_t TargetPoints(Instance& candidate, bool, zyn::TargetPointRecord* out, uint32_t capacity) override {
    if (candidate.uniqueId < 200 || capacity < 2) return 0;
    out[0] = {1, 7};  // odd first byte: senses 0 and 1
    out[1] = {2, 8};
    return 2;
  }
  // FindEntry copies this on each call, so a test can change it between two announcements and the
  // second instance gets the new entry.
  zyn::TargetEntry entry;
};

// Each test gets its own world and an owner with id 1. Candidates take their ids either from next,
// which starts at 10, or from the test itself, and the chosen id also decides how FakeTargets
// answers for them.
class SenseConditionsTest : public testing::Test {
 protected:
  SenseConditionsTest() {
    zyn::InitEventSystem();
    owner = &world.Add(1);
    // The frame counter lives outside the fixture and the sight tests move it, so it goes back to
    // 0 here; otherwise a test would start on whatever frame the one before it left.
    zyn::SenseFrameCounter() = 0;
  }
  // The game flag component is needed by the lock test, which reads the targeted flag through the
  // candidate's gameFlags pointer.
  Instance& At(float x, float y, float z, uint32_t id) {
    Instance& candidate = world.Add(id);
    candidate.position = {x, y, z, 0.0f};
    zyn::CreateGameFlagComponent(candidate);
    return candidate;
  }
  // Whether a candidate at the point meets the one condition.
  bool Meets(const zyn::SenseCondition& condition, float x, float y, float z) {
    // The definition is a named local declared before the list because the list is given its
    // address; locals are destroyed in reverse order, so it outlives the list.
    const zyn::SenseDefinition definition = DefinitionBuilder().Band({condition}).Definition();
    SenseTargetList list(owner, 0, &definition);
    // A fresh id for each call. Candidates of earlier calls stay in the world, but they belong to
    // other lists and can't change this count.
    Instance& candidate = At(x, y, z, next++);
    list.AddCandidate(owner, &candidate, 1, -1);
    // AddCandidate files the candidate into its band at once, so no Update is needed. With a
    // single band of a single condition, a count of 1 means just that this condition holds.
    return list.Band(0).count == 1;
  }

  InstanceWorld world;
  Instance* owner = nullptr;
  uint32_t next = 10;
};

TEST_F(SenseConditionsTest, ConditionKindsAsATable) {
  struct Case {
    zyn::SenseCondition condition;
    float x, y, z;
    bool meets;
  };
  // Limits are inclusive: (6, -8) gives 36 + 64 = 100, exactly 10 squared, and passes, while (6,
  // -8.1) gives 101.61 and fails. The height difference is taken without its sign, so -20 passes a
  // limit of 20. For the elevation rows, (0, -100, 400) rises about 76 degrees, well over 10,
  // though its horizontal angle is 0. The direction picks the side of the limit for the measuring
  // kinds, and for yes-or-no kinds such as 19 it negates the answer.
  const Case cases[] = {
      {Condition(1, 1, 100.0f), 0, -99, 0, true},       // distance at most
      {Condition(1, 1, 100.0f), 0, -101, 0, false},
      {Condition(1, 0, 100.0f), 0, -101, 0, true},      // distance at least
      {Condition(29, 1, 100.0f), 0, -99, 0, true},      // distance with difficulty adjustments
      {Condition(2, 1, 10.0f), 6, -8, 500, true},       // horizontal distance 10, squared limit
      {Condition(2, 1, 10.0f), 6, -8.1f, 0, false},
      {Condition(3, 1, 20.0f), 0, -500, -20, true},     // height difference
      {Condition(3, 1, 20.0f), 0, -500, 21, false},
      {Angle(4, 1, 30.0f, 0, -1, 0), 50, -100, 0, true},   // 26.6 degrees off her front
      {Angle(4, 1, 30.0f, 0, -1, 0), 100, -100, 0, false}, // 45 degrees
      {Angle(4, 1, 30.0f, 0, -5, 0), 50, -100, 0, true},   // an unnormalised direction
      {Angle(5, 1, 10.0f, 0, -1, 0), 0, -100, 400, true},  // horizontal angle ignores height
      {Angle(6, 1, 10.0f, 0, -1, 0), 0, -100, 400, false}, // elevation does not
      {Angle(6, 0, 10.0f, 0, -1, 0), 0, -100, 400, true},
      {Condition(7, 1, 30.0f), 0, -100, 0, false},      // no camera: fails
      {Condition(7, 1, -1.0f), 0, -100, 0, true},       // a negative limit skips it
      {Condition(14, 1, 30.0f), 0, -100, 0, false},     // no camera
      {Condition(16, 0, 2.0f), 0, -100, 0, true},       // the default priority 2
      {Condition(16, 0, 2.5f), 0, -100, 0, false},
      {Condition(19, 1, 0.0f), 0, -100, 0, true},       // not a blocked NPC
      {Condition(19, 0, 0.0f), 0, -100, 0, false},      // negated
      {Condition(20, 1, 0.0f), 0, -100, 0, true},       // no AI component
      {Condition(23, 1, 0.0f), 0, -100, 0, false},      // no combat flag
      {Condition(25, 1, 0.0f), 0, -100, 0, false},      // alliance 0 is no one's enemy
      {Condition(28, 0, -0.5f), 0, -100, 0, false},     // out of cover: -1
      {Condition(33, 1, 0.0f), 0, -100, 0, false},      // online only
      {Condition(8, 1, 5.0f), 0, -100, 0, true},        // no measure: holds either way
      {Condition(8, 0, 5.0f), 0, -100, 0, true},
      {Condition(99, 0, 5.0f), 0, -100, 0, true},
  };
  // EXPECT rather than ASSERT lets the remaining rows run after a failure. The message does not
  // print the position, so rows with the same kind, direction and limit have to be told apart by
  // their expected value or place.
  for (const Case& c : cases)
    EXPECT_EQ(Meets(c.condition, c.x, c.y, c.z), c.meets)
        << "kind " << c.condition.kind << " direction " << c.condition.direction << " limit " << c.condition.limit;
}

TEST_F(SenseConditionsTest, AnEasyOrHardGameMovesTheAdjustedDistanceLimit) {
  // The object is handed to nothing below; it has to exist before Meets runs, because its
  // difficulty decides the result of the adjusted condition.
  FakeDamageServices game;
  // At most 100, 80 in an easy game and 130 in a hard one; the plain kind 1 never moves.
  const zyn::SenseCondition adjusted = {29, 1, 100.0f, {-20.0f, 30.0f, 0.0f}};
  // Both conditions carry the same adjustments, so a different result can only come from the kind:
  // 29 applies them (100 - 20 = 80 and 100 + 30 = 130), 1 ignores them.
  const zyn::SenseCondition plain = {1, 1, 100.0f, {-20.0f, 30.0f, 0.0f}};
  struct Case {
    int32_t difficulty;
    float distance;
    bool adjustedMeets;
  };
  // Distances are chosen so that the difficulty alone flips the result: 90 fails in an easy game
  // and passes in a normal one, and 110 fails in a normal game and passes in a hard one.
  const Case cases[] = {{zyn::DamageServices::kEasy, 90.0f, false},  {zyn::DamageServices::kEasy, 79.0f, true},
                        {zyn::DamageServices::kNormal, 90.0f, true}, {zyn::DamageServices::kNormal, 110.0f, false},
                        {zyn::DamageServices::kHard, 110.0f, true},  {zyn::DamageServices::kHard, 131.0f, false}};
  for (const Case& c : cases) {
    // Set before Meets, since the candidate is judged while it is being added.
    game.difficulty = c.difficulty;
    EXPECT_EQ(Meets(adjusted, 0, -c.distance, 0), c.adjustedMeets) << c.difficulty << " at " << c.distance;
    EXPECT_EQ(Meets(plain, 0, -c.distance, 0), c.distance <= 100.0f) << c.difficulty << " at " << c.distance;
  }
}

TEST_F(SenseConditionsTest, TargetComponentTestsReadTheTargetComponent) {
  FakeTargets targets;
  // Declared after targets, so the registration ends before the fake it points to is destroyed.
  zyn::ScopedService<zyn::TargetComponentReads> use(zyn::TargetComponentReadsSlot(), targets);
  EXPECT_TRUE(Meets(Condition(24, 0, 0.0f), 0, -10, 0));
  // Kinds 30 and 31 get the same direction and limit and yet differ, since the fake accepts
  // alliance test 1 alone. Direction 2 then turns the refusal of kind 30 into a pass.
  EXPECT_FALSE(Meets(Condition(30, 1, 0.0f), 0, -10, 0));
  EXPECT_TRUE(Meets(Condition(31, 1, 0.0f), 0, -10, 0));
  EXPECT_TRUE(Meets(Condition(30, 2, 0.0f), 0, -10, 0));  // negated
}

// A node is tested on frames that lie a multiple of eight from its own phase, and the frames
// between reuse the stored result. The phase is read from the node rather than assumed, so the
// frames below hold for any phase.
TEST_F(SenseConditionsTest, SightIsTestedOnceInEightFramesAndCachedBetween) {
  const zyn::SenseDefinition sight = DefinitionBuilder(zyn::kSenseNeedsSight).Band({Condition(1, 1, 100.0f)}).Definition();
  SenseTargetList list(owner, 0, &sight);
  Instance& a = At(0, -50, 0, 10);
  list.AddCandidate(owner, &a, 1, -1);
  // At distance 50 the candidate meets the limit of 100, so the band has a first node to
  // dereference.
  zyn::SenseTargetNode& node = *list.Band(0).first;
  const uint32_t phase = static_cast<uint32_t>(node.entry.phase);
  zyn::SenseFrameCounter() = phase + 1;
  EXPECT_FALSE(list.CheckVisibility(owner, node));  // not its frame: nothing cached yet
  EXPECT_EQ(node.entry.visibility, 0);
  zyn::SenseFrameCounter() = phase + 8;
  EXPECT_TRUE(list.CheckVisibility(owner, node));  // an empty world hides nothing
  EXPECT_EQ(node.entry.visibility, zyn::SenseTargetEntry::kVisible | zyn::SenseTargetEntry::kVisibilityTested);
  // The stored result is wiped to show where the answers come from: a real test in this empty
  // world would say visible, so the seven false results that follow can only be the cached value.
  node.entry.visibility = 0;
  for (uint32_t f = phase + 9; f < phase + 16; ++f) {
    zyn::SenseFrameCounter() = f;
    EXPECT_FALSE(list.CheckVisibility(owner, node)) << f;
  }
  zyn::SenseFrameCounter() = phase + 16;
  // Sixteen frames after the phase the test is due again and replaces the wiped result.
  EXPECT_TRUE(list.CheckVisibility(owner, node));
  // Without the sight flag every node is seen at once.
  const zyn::SenseDefinition blind = DefinitionBuilder().Band({Condition(1, 1, 100.0f)}).Definition();
  // The same instance sits in two lists at once, each with its own node. This node has never been
  // tested, and it still counts as visible because its definition does not ask for sight.
  SenseTargetList plain(owner, 0, &blind);
  plain.AddCandidate(owner, &a, 1, -1);
  zyn::SenseFrameCounter() = phase + 3;
  EXPECT_TRUE(plain.CheckVisibility(owner, *plain.Band(0).first));
}

// Every instance blocks the sight but the one whose slot says it does not.
class SeeThroughWorld final : public zyn::SenseWorld {
 public:
  bool AreAlliancesFriendly(int32_t a, int32_t b) override { return a == b; }
  bool AreAlliancesHostile(int32_t, int32_t) override { return false; }
  bool IsRefusedOnline(Instance&) override { return false; }
  bool FriendlyTargetsExcluded() override { return false; }
  bool TestCondition(int32_t, float, Instance&, Instance&, const zyn::Vector3&) override { return false; }
  float CoverAimAlignment(Instance&, const zyn::Vector3&) override { return -1.0f; }
  // Compares addresses, so while seeThrough is null no hit matches it and each one blocks.
  bool BlocksSight(Instance& hit) override { return &hit != seeThrough; }
  Instance* seeThrough = nullptr;
};

TEST_F(SenseConditionsTest, TheSightRaySeesTheCandidateOrAChildOfItButNothingElse) {
  const zyn::SenseDefinition sight = DefinitionBuilder(zyn::kSenseNeedsSight).Band({Condition(1, 1, 500.0f)}).Definition();
  struct Case {
    const char* what;
    int blocker;  // 0 none, 1 the candidate's own box, 2 a child's, 3 another instance's
    bool seeThrough;  // the blocker's slot lets the sight through
    bool visible;
  };
  // In the second and third rows BlocksSight would answer yes for the shape, so the target is
  // visible there because the hit belongs to it or to its child, not because of the world's
  // answer.
  const Case cases[] = {{"nothing between", 0, false, true},
                        {"its own shape", 1, false, true},
                        {"a child's shape", 2, false, true},
                        {"another instance", 3, false, false},
                        {"another instance that does not block the sight", 3, true, true}};
  // Owner and target share height 50, and the box at y -150 stands between the owner at y 0 and
  // the target at y -200.
  owner->position = {0.0f, 0.0f, 50.0f, 0.0f};
  for (const Case& c : cases) {
    // A new ray world for each case, so that the box of the previous case is gone. The instances
    // do accumulate, but only the current blocker gets a shape.
    RayWorld rays;
    Instance& target = At(0, -200, 50, next++);
    Instance& child = world.Add(next++);
    child.parent = &target;
    Instance& wall = world.Add(next++);
    // Indexed by Case::blocker. Slot 0 is null, which is why the box is added only for a nonzero
    // index.
    Instance* blockers[] = {nullptr, &target, &child, &wall};
    SeeThroughWorld senseWorld;
    if (c.seeThrough) senseWorld.seeThrough = blockers[c.blocker];
    zyn::ScopedService<zyn::SenseWorld> use(zyn::SenseWorldSlot(), senseWorld);
    if (c.blocker != 0) rays.AddBox({0.0f, -150.0f, 50.0f, 0.0f}, {20.0f, 5.0f, 20.0f, 0.0f}, blockers[c.blocker]);
    rays.Settle();
    SenseTargetList list(owner, 0, &sight);
    list.AddCandidate(owner, &target, 1, -1);
    zyn::SenseTargetNode& node = *list.Band(0).first;
    // Puts the node on its own test frame. On another frame CheckVisibility would return the empty
    // cached result, and the visible cases would fail.
    zyn::SenseFrameCounter() = static_cast<uint32_t>(node.entry.phase);
    EXPECT_EQ(list.CheckVisibility(owner, node), c.visible) << c.what;
    // FindBest must pass over a candidate that is in the band but hidden, so it returns null
    // exactly when the sight is blocked.
    EXPECT_EQ(list.FindBest(owner) != nullptr, c.visible) << c.what;
  }
}

TEST_F(SenseConditionsTest, TheFirstTargetWithASensibleFlagIsTheCurrentOneThenTheBandsInOrder) {
  // Sensible data in a low block: one point whose flags carry kind 1 (the first variant's bit).
  auto* block = static_cast<uint8_t*>(zyn::GameHeap().Alloc(sizeof(zyn::SensibleData) + sizeof(zyn::SensiblePoint), zyn::kMemMisc));
  // No constructors run on this raw block, so zeroing it gives the fields not set below a known
  // value.
  std::memset(block, 0, sizeof(zyn::SensibleData) + sizeof(zyn::SensiblePoint));
  auto* data = reinterpret_cast<zyn::SensibleData*>(block);
  // The point directly follows the header in the same allocation, so the single Free at the end
  // releases both.
  auto* point = reinterpret_cast<zyn::SensiblePoint*>(block + sizeof(zyn::SensibleData));
  point->flags = zyn::kSensibleKind1;
  data->firstWord = 1;
  data->points = point;
  data->pointCount = 1;
  const zyn::SenseDefinition one = DefinitionBuilder().Band({Condition(1, 0, 0.0f), Condition(1, 1, 1000.0f)}).Definition();
  // The array needs an entry per sense; null leaves senses 1 and 2 without a definition, and the
  // test uses sense 0 alone.
  const zyn::SenseDefinition* const definitions[zyn::kSenseCount] = {&one, nullptr, nullptr};
  zyn::PlayerSenses senses(owner, definitions);
  Instance& plain = At(0, -10, 0, 10);
  Instance& flagged = At(0, -20, 0, 11);
  Instance& later = At(0, -30, 0, 12);
  // The nearest instance, plain, gets no sensible data, so it has to be skipped. Both others point
  // at the same data, and any component they already have is removed first so that the one created
  // here is the one read.
  for (Instance* i : {&flagged, &later}) {
    zyn::RemoveSensibleComponent(*i);
    ASSERT_NE(zyn::CreateSensibleComponent(*i, data), nullptr);
  }
  for (Instance* i : {&plain, &flagged, &later}) senses.AddToSense(i, 0, -1);
  senses.Update(1.0f);
  // Flag index 0 stands for the kSensibleKind1 bit set above. The flagged instance at distance 20
  // comes before the later one at 30; index 1 matches no point.
  EXPECT_EQ(senses.FindFirstWithFlag(0), &flagged);
  EXPECT_EQ(senses.FindFirstWithFlag(1), nullptr);
  senses.List(0).SetTarget(owner, senses.List(0).Band(0).last);  // the current target comes first
  EXPECT_EQ(senses.FindFirstWithFlag(0), &later);
  // The components refer to the block, so they go before it is freed.
  for (Instance* i : {&flagged, &later}) zyn::RemoveSensibleComponent(*i);
  zyn::GameHeap().Free(block);
}

TEST_F(SenseConditionsTest, PriorityOrderPrefersTheHigherThenTheNearer) {
  FakeTargets targets;
  zyn::ScopedService<zyn::TargetComponentReads> use(zyn::TargetComponentReadsSlot(), targets);
  const zyn::SenseDefinition byPriority = DefinitionBuilder().Band({Condition(26, 0, 0.0f)}).Definition();
  SenseTargetList list(owner, 0, &byPriority);
  Instance& low = At(0, -10, 0, 11);     // priority 1
  Instance& high = At(0, -90, 0, 13);    // priority 3
  Instance& highFar = At(0, -95, 0, 23); // priority 3, farther
  // Added in an order that is neither by priority nor by distance, so the expected order can only
  // come from the sort. The low one is nearest at 10 and still ends last; 13 and 23 tie at
  // priority 3 and are split by distance, 90 before 95.
  for (Instance* i : {&low, &highFar, &high}) list.AddCandidate(owner, i, 1, -1);
  list.Update(owner, 1.0f);
  zyn::SenseTargetNode* node = list.Band(0).first;
  EXPECT_EQ(zyn::GetInstance(node->entry.handle), &high);
  EXPECT_EQ(zyn::GetInstance(node->next->entry.handle), &highFar);
  EXPECT_EQ(zyn::GetInstance(node->next->next->entry.handle), &low);
}

TEST_F(SenseConditionsTest, TiedPrioritiesEndTheSortThoughTheSecondWinsEachTie) {
  const zyn::SenseDefinition byPriority = DefinitionBuilder().Band({Condition(26, 0, 0.0f)}).Definition();
  SenseTargetList list(owner, 0, &byPriority);
  Instance& a = At(0, -10, 0, 11);
  Instance& b = At(0, -10, 0, 21);
  Instance& c = At(0, -10, 0, 31);
  // The three stand at one point and this test installs no target reads, so they share the default
  // priority as well as the distance. Nothing orders them, and a sort that repeats until it makes
  // no more swaps would never end if it swapped on ties.
  for (Instance* i : {&a, &b, &c}) list.AddCandidate(owner, i, 1, -1);
  list.Update(owner, 1.0f);  // returns
  // No node may be lost or doubled by the tied comparisons.
  EXPECT_EQ(list.Band(0).count, 3);
  EXPECT_EQ(list.FindBest(owner) != nullptr, true);
}

TEST_F(SenseConditionsTest, AnnouncedInstancesJoinTheSensesTheirTargetEntryNames) {
  FakeTargets targets;
  targets.entry = {1, {1, 0, 1}};  // kind 1, first and third flag: senses 1 and 2
  zyn::ScopedService<zyn::TargetComponentReads> use(zyn::TargetComponentReadsSlot(), targets);
  zyn::SenseDefinition one = DefinitionBuilder().Band({Condition(1, 1, 1000.0f)}).Definition();
  // The same wide definition serves all three senses, so the node counts depend on the target
  // entry and points, not on the distance.
  const zyn::SenseDefinition* const definitions[zyn::kSenseCount] = {&one, &one, &one};
  zyn::PlayerSenses senses(owner, definitions);
  Instance& plain = At(0, -10, 0, 50);
  Instance& target = At(0, -10, 0, 150);
  Instance& pointed = At(0, -10, 0, 250);
  // Ids 50 and 1 have no entry, so neither the plain instance nor the owner joins a sense; the
  // counts below come from the target with id 150 alone.
  senses.OnInstanceAdded(&plain);
  senses.OnInstanceAdded(owner);
  senses.OnInstanceAdded(&target);
  EXPECT_EQ(senses.List(0).nodeCount, 0);
  EXPECT_EQ(senses.List(1).nodeCount, 1);
  EXPECT_EQ(senses.List(2).nodeCount, 1);
  targets.entry = {2, {0, 0, 1}};  // kind 2: the points add their own senses
  // A node stands for an instance or for one of its points, so this instance enters sense 2 three
  // times: itself, point 7 and point 8. With the earlier target that makes 4.
  senses.OnInstanceAdded(&pointed);
  EXPECT_EQ(senses.List(0).nodeCount, 1);  // point 7 only
  EXPECT_EQ(senses.List(1).nodeCount, 2);  // point 7
  EXPECT_EQ(senses.List(2).nodeCount, 4);  // the instance and both points
  senses.Update(1.0f);
  senses.RefreshSense(2);
  EXPECT_TRUE(senses.GetTargetHandle(2).IsSet());
  // An index outside the senses gives null instead of reading before the array.
  EXPECT_EQ(senses.GetSenseTarget(-1), nullptr);
  // Removal takes out the instance's own node and those of its points together: 4 - 3 leaves the
  // earlier target.
  senses.RemoveInstance(&pointed);
  EXPECT_EQ(senses.List(2).nodeCount, 1);
}

TEST_F(SenseConditionsTest, LockBestLocksWithoutLimitAndKeepsALockedChoice) {
  zyn::SenseDefinition one = DefinitionBuilder().Band({Condition(1, 0, 0.0f), Condition(1, 1, 1000.0f)}).Definition();
  const zyn::SenseDefinition* const definitions[zyn::kSenseCount] = {&one, nullptr, nullptr};
  zyn::PlayerSenses senses(owner, definitions);
  Instance& far = At(0, -500, 0, 10);
  Instance& close = At(0, -50, 0, 11);
  // The far one goes in first, so picking the close one shows that distance decides and not the
  // order of adding.
  senses.AddToSense(&far, 0, -1);
  senses.AddToSense(&close, 0, -1);
  senses.Update(1.0f);
  senses.LockBest(0);
  EXPECT_EQ(senses.GetSenseTarget(0), &close);
  EXPECT_NE(close.gameFlags->gameFlags & SenseTargetList::kTargetedFlag, 0u);
  // Still inside the limit of 1000, but the other candidate at 500 is now nearer. Without the lock
  // the refresh would switch to it.
  close.position.y = -800.0f;
  senses.Update(1.0f);
  senses.RefreshSense(0);
  EXPECT_EQ(senses.GetSenseTarget(0), &close);  // locked: no new choice
  // Dropping works on a lock without limit too, and it also clears the targeted flag on the
  // instance, which would otherwise stay marked.
  senses.DropTarget(0);
  EXPECT_EQ(senses.GetSenseTarget(0), nullptr);
  EXPECT_EQ(close.gameFlags->gameFlags & SenseTargetList::kTargetedFlag, 0u);
}

// The band search folds distance limits into ranges and decides angles by their cosines where
// that is certain: at the edges (a distance exactly at, or one float either side of, a limit;
// angles swept across each limit and its guard cosines) it must name the band that testing
// each condition one by one names.
TEST_F(SenseConditionsTest, TheBandSearchAgreesWithEachConditionAtTheBandEdges) {
  // Comparisons with NaN are false, so folding this limit into a range must not turn the band into
  // one that accepts everything.
  const float nan = std::nanf("");
  const zyn::SenseDefinition definition = DefinitionBuilder()
                                              .Band({Condition(1, 0, 0.0f), Condition(1, 1, 150.0f)})
                                              .Band({Angle(4, 1, 60.0f, 0, -1, 0), Condition(29, 1, 400.0f)})
                                              .Band({Condition(1, 0, 400.0f), Angle(4, 0, 120.0f, 0, -1, 0)})
                                              .Band({Angle(4, 1, 0.5f, 0, -1, 0)})  // below the guarded limits
                                              .Band({Angle(4, 0, 179.5f, 0, -1, 0)}, true)
                                              .Band({Condition(1, 1, nan)})  // meets nothing
                                              .Band({Angle(4, 1, 90.0f, 1, 0, 0), Condition(1, 0, 150.0f), Condition(1, 1, 150.0f)})
                                              .Definition();
  // The band count doubles as the result for "no band", so the expected index below starts at 7
  // and keeps that value when nothing matches.
  ASSERT_EQ(definition.bandCount, 7u);
  SenseTargetList list(owner, 0, &definition);
  const float limits[] = {0.5f, 1.0f, 60.0f, 90.0f, 120.0f, 179.0f, 179.5f, 180.0f};
  std::vector<float> radii;
  // Three neighbouring floats for each distance limit: just below, exact and just above. The 600
  // added next lies beyond both limits.
  for (const float r : {150.0f, 400.0f}) radii.insert(radii.end(), {std::nextafter(r, 0.0f), r, std::nextafter(r, 1e9f)});
  radii.push_back(600.0f);
  std::vector<double> angles;
  for (const float limit : limits) {
    const double radians = limit * 3.14159265358979323846 / 180.0;
    // 41 steps of 2e-6 radians, reaching 4e-5 on either side of the limit.
    for (int step = -20; step <= 20; ++step) angles.push_back(radians + step * 2e-6);
    // The guards lie 1e-4 either side of the limit's cosine, for 60 degrees at 0.5001 and 0.4999,
    // and the sweep crosses the angles where those cosines occur.
    for (const double guard : {1e-4, -1e-4}) {
      const double cosine = std::cos(radians) + guard;
      // Near 0 and 180 degrees a guard can leave the range of a cosine: for 0.5 degrees it would
      // be about 1.00006, and acos would give NaN.
      if (cosine > -1.0 && cosine < 1.0)
        for (int step = -3; step <= 3; ++step) angles.push_back(std::acos(cosine) + step * 1e-7);
    }
  }
  uint32_t id = 1000;
  for (const float r : radii) {
    // Straight ahead and to the side at exactly the radius, then around each angle limit.
    std::vector<zyn::Vector3> points = {{0, -r, 0, 0}, {r, 0, 0, 0}};
    for (const double a : angles)
      points.push_back({static_cast<float>(r * std::sin(a)), static_cast<float>(-r * std::cos(a)), 0, 0});
    for (const zyn::Vector3& p : points) {
      Instance& candidate = At(p.x, p.y, p.z, id++);
      // A loose node that never enters the list; the handle is the one field set here, and both
      // ways of judging it work from that.
      zyn::SenseTargetNode node;
      node.entry.handle = candidate.handle;
      uint32_t expected = definition.bandCount;
      // The reference answer: bands are tried in order with the plain test, and the loop stops at
      // the first that holds, since an earlier band wins over a later one.
      for (uint32_t b = 0; b < definition.bandCount && expected == definition.bandCount; ++b)
        if (list.CheckBand(definition.bands[b], owner, node)) expected = b;
      // ASSERT ends the test at the first mismatch, as nearly 3000 points could otherwise each
      // report one.
      ASSERT_EQ(list.FindBandIndex(owner, node), expected) << "at " << p.x << ", " << p.y;
    }
  }
}

TEST(SenseMeasuresTest, CameraMeasures) {
  const zyn::Vector3 origin = {0, 0, 0, 0};
  const zyn::Vector3 axis = {0, 1, 0, 0};
  // The sphere's centre is 5 off the axis with radius 6, so the ray hits; at 7 it passes by.
  EXPECT_TRUE(zyn::RayMeetsSphere(origin, axis, {5, 100, 0, 0}, 6.0f));
  EXPECT_FALSE(zyn::RayMeetsSphere(origin, axis, {7, 100, 0, 0}, 6.0f));
  EXPECT_FALSE(zyn::RayMeetsSphere(origin, axis, {0, -100, 0, 0}, 6.0f));  // behind
  // Compares the directions from the first two points to the third. Here both run along +y, so
  // even a limit of 0 holds. In the last case the first point coincides with the third, which
  // leaves no direction, and the answer is no despite the limit of 30.
  EXPECT_TRUE(zyn::CameraAgrees({0, 0, 0, 0}, {0, 10, 0, 0}, {0, 100, 0, 0}, 0.0f));
  EXPECT_FALSE(zyn::CameraAgrees({0, 0, 0, 0}, {0, 200, 0, 0}, {0, 100, 0, 0}, 0.0f));  // 180 degrees apart
  EXPECT_FALSE(zyn::CameraAgrees({0, 100, 0, 0}, {0, 10, 0, 0}, {0, 100, 0, 0}, 30.0f));
}

// How far a candidate may move with an angle decision of the band test unchanged: the margin
// less a part for rounding, nothing where the decision is not one of margins.
TEST(SenseMeasuresTest, SlacksOfAngleDecisions) {
  const zyn::CosineGuard guard = zyn::GuardAngleLimit(60.0f);  // cosines about 0.5
  // Runs the two steps in their required order: AngleSlackParts fills rounding and scale from the
  // direction's length, and AngleSlack then uses them.
  const auto slack = [](float cosine, const zyn::CosineGuard& g, float directionLength, float distance) {
    float rounding, scale;
    zyn::AngleSlackParts(directionLength, &rounding, &scale);
    return zyn::AngleSlack(cosine, g, rounding, scale, distance);
  };
  // The slack is half the margin times the distance: 0.25 * 100 / 2 = 12.5, slightly less for
  // rounding, hence the floor of 12.49. A cosine of 1 against guards of -1 and -2 would give 100
  // or more and is capped at half the distance, 50. Rows with equal bounds demand an exact result.
  const struct {
    const char* what;
    float value;
    float least;
    float most;
  } cases[] = {
      {"cosine 0.25 beyond the guard at 100",
       slack(guard.above + 0.25f, guard, 1.0f, 100.0f), 12.49f, 12.5f},
      {"cosine below the guard", slack(guard.below - 0.25f, guard, 1.0f, 100.0f), 12.49f, 12.5f},
      {"at most half the distance", slack(1.0f, {-1.0f, -2.0f}, 1.0f, 100.0f), 50.0f, 50.0f},
      {"between the guards", slack(0.5f, guard, 1.0f, 100.0f), 0.0f, 0.0f},
      {"a limit without guards", slack(0.9f, zyn::GuardAngleLimit(0.5f), 1.0f, 100.0f), 0.0f, 0.0f},
      {"no direction: the cosine stays 0", slack(0.0f, {-1.0f, -2.0f}, 0.0f, 100.0f), 50.0f, 50.0f},
      {"at the frame's point", slack(guard.above + 0.25f, guard, 1.0f, 0.0f), 0.0f, 0.0f},
      {"a NaN distance", slack(guard.above + 0.25f, guard, 1.0f, NAN), 0.0f, 0.0f},
  };
  for (const auto& c : cases) {
    // A NaN slack fails both comparisons, so the NaN row also proves that the result is a real 0.
    EXPECT_GE(c.value, c.least) << c.what;
    EXPECT_LE(c.value, c.most) << c.what;
  }
}

}  // namespace sense_conditions_test
}  // namespace test
