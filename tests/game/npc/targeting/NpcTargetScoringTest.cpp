// Target scoring and aiming: the threat score of hostile, neutral and marked targets, the
// attack kinds a marker or a player allows, the attack range, and the aim and lead points.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <map>
#include <string>

#include "engine/core/math/Matrix.h"
#include "engine/core/statics/Service.h"
#include "engine/instance/InstancePlacementParts.h"
#include "game/components/interact/InteractComponent.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/targeting/NpcTargetEntries.h"
#include "game/npc/targeting/NpcWeaponMounts.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"
#include "game/player/services/camera/PlayerCameraService.h"
#include "tests/game/npc/NpcWorld.h"
#include "tests/support/InstanceFrameFakes.h"

namespace {

// The tests drive one NPC, spawned from a few definition lines, against targets placed at chosen
// coordinates, and check the scores, permissions and points it derives from them. Most cases use a
// fixture that puts a scripted entry source in place of the one the NPC would otherwise ask, so a
// marker can be swapped between two calls. Cases that need other definition values append lines to
// the shared ones and build their own world. Cameras, bodies, segments and mounts come from small
// fakes held in scoped services, which must be in place before the NPC is asked. Score tables run
// from plain distances to damage, while the later tables work at the edges of ranges and angles.
constexpr const char* kScorerLines =
    "npc alliance 2\n"
    "npc player-score-factor 1\n"
    "npc attack-range-value 500\n"
    "npc attack-extra-range 100\n"
    "npc lead-seconds 0.5\n"
    "npc interaction-count-limit 6\n";

// The entries each target offers: its first is also its entry of that id.
class ScriptedEntries final : public NpcTargetEntries {
 public:
  // An instance without a script has no entry at all. For a scripted one, kAnyInteraction returns
  // its entry whatever the id, while another id must match exactly. A place of id
  // kUsePlaceInteraction is therefore found as a first entry but not when a marker is asked for.
  const NpcInteractionEntry* Find(const NpcComponent&, zyn::Instance& target, uint32_t id) override {
    const auto found = offered.find(&target);
    if (found == offered.end()) return nullptr;
    return id == kAnyInteraction || found->second->id == id ? found->second : nullptr;
  }
  // Keyed by the instance's address and holding plain pointers: the map owns neither side, so an
  // entry has to outlive the queries made through it.
  std::map<const zyn::Instance*, const NpcInteractionEntry*> offered;
};

// Entries live in static storage: their aim-part lists are 32-bit data words.
NpcInteractionEntry g_markers[4] = {};
// Segment keys rather than indices: part 0 of a marker using this list means key 7 and part 1
// means key 9.
const int32_t g_aimKeys[2] = {7, 9};

// Resets the slot and refills it in place, so a pointer handed out earlier for the same slot now
// shows the new values. Two targets that need different markers at the same time must use
// different slots. The id is fixed to the attack priority one, and attackKinds left at 0 allows no
// attack kind.
NpcInteractionEntry& Marker(uint32_t slot, int32_t priority, uint32_t attackKinds = 0) {
  NpcInteractionEntry& marker = g_markers[slot];
  marker = {};
  marker.id = kAttackPriorityInteraction;
  marker.priority = priority;
  marker.attackKinds = attackKinds;
  return marker;
}

class NpcTargetScoringTest : public ::testing::Test {
 protected:
  // The player list is global and may hold records from an earlier test. The members below are
  // initialised before this body runs, so the NPC already exists when the list is emptied.
  NpcTargetScoringTest() { zyn::GetPlayerList().Clear(); }
  // A destructor body runs before the members are destroyed, so the player records go while the
  // world and its instances still exist.
  ~NpcTargetScoringTest() override { zyn::GetPlayerList().Clear(); }

  zyn::Instance& Neutral(uint32_t id, const zyn::Vector3& at) { return world.AddInstance(id, at); }
  // The flag alone does not make a player: the list must also hold a record for the instance. Both
  // are set here, and the flag is set first, before the record is created from the instance.
  zyn::Instance& Player(uint32_t id, const zyn::Vector3& at) {
    zyn::Instance& instance = world.AddInstance(id, at);
    instance.flags |= zyn::Instance::kPlayerFlag;
    EXPECT_NE(zyn::GetPlayerList().CreatePlayer(instance), nullptr);
    return instance;
  }

  // The member order matters. The world comes first because the NPC is spawned from it, and the
  // scripted entries are installed before that spawn. Destruction runs the other way round, so the
  // service is released before the entries it refers to.
  test::NpcWorld world{kScorerLines};
  ScriptedEntries entries;
  zyn::ScopedService<NpcTargetEntries> useEntries{NpcTargetEntriesSlot(), entries};
  NpcComponent* npc = world.Spawn(10, {0, 0, 0, 0});
};

// A lower score is the stronger claim, and the largest float stands for no target. A priority
// above 100 is a weight and gives a neutral a score below 1, ahead of a hostile scored by a
// distance of hundreds. A priority such as 40 is a level and leaves the neutral near 100000,
// behind such hostiles.
TEST_F(NpcTargetScoringTest, AMarkedNeutralOutranksFarHostilesAndAPlainOneIsNoTarget) {
  zyn::Instance& neutral = Neutral(20, {5000, 0, 0, 0});
  EXPECT_EQ(npc->ThreatScore(&neutral), std::numeric_limits<float>::max()) << "no marker: no target";
  entries.offered[&neutral] = &Marker(0, 150);
  EXPECT_FLOAT_EQ(npc->ThreatScore(&neutral), 0.85f) << "a weight above 100: 1 - 150 / 1000";
  entries.offered[&neutral] = &Marker(0, 40);
  EXPECT_FLOAT_EQ(npc->ThreatScore(&neutral), 99960.0f) << "a level: 100000 - 40";

  // Damage scoring (the definition's default): minus what the hostile dealt.
  zyn::Instance& hostile = world.SpawnHostile(30, {300, 0, 0, 0});
  EXPECT_EQ(npc->ThreatScore(&hostile), 0.0f) << "not in the damage table";
  // Damage received makes the hostile more attractive, so it enters the score with a minus sign:
  // 25.5 dealt turns 0 into -25.5.
  npc->damage.Add(&hostile, 25.5f);
  EXPECT_FLOAT_EQ(npc->ThreatScore(&hostile), -25.5f);
  // Slot 1 keeps this marker apart from the neutral's in slot 0. On a hostile the marker adjusts
  // the damage score instead of replacing it: -25.5 + 600 = 574.5 for level 40, and -25.5 - 150 =
  // -175.5 for weight 150.
  entries.offered[&hostile] = &Marker(1, 40);
  EXPECT_FLOAT_EQ(npc->ThreatScore(&hostile), -25.5f + 600.0f) << "a hostile's level adds (100 - 40) x 10";
  entries.offered[&hostile] = &Marker(1, 150);
  EXPECT_FLOAT_EQ(npc->ThreatScore(&hostile), -25.5f - 150.0f) << "a weight is taken off";
  EXPECT_EQ(npc->ThreatScore(nullptr), std::numeric_limits<float>::max());
}

// Without a scripted answer the NPC reads a target's own interact component.
TEST(NpcInteractEntryTargetTest, AnInteractComponentsEntry21MarksAnAttackPriorityTarget) {
  // Static, because the component is created from a block that only points at these records.
  static zyn::InteractionRecord records[2];
  static zyn::InteractBlock block;
  records[0] = {};
  records[0].id = kAttackPriorityInteraction;
  NpcInteractionEntry marker;
  // The NPC reads a record's bytes as an NpcInteractionEntry. Copying the record out, changing the
  // entry and copying it back keeps the id set through the record and avoids accessing one type
  // through a pointer to the other. It needs an entry no larger than a record.
  std::memcpy(&marker, &records[0], sizeof marker);
  marker.priority = 150;
  marker.attackKinds = NpcInteractionEntry::kPlainAttacks;
  std::memcpy(&records[0], &marker, sizeof marker);
  records[1] = {};
  records[1].id = kUsePlaceInteraction;
  block = {};
  block.interactionCount = 2;
  block.interactions = records;

  // The component array has to be constructed before a component can be created in it. The inner
  // scope ends the world and its instances before the array is reset.
  zyn::InteractComponentArray().Construct("InteractComponentArray");
  {
    test::NpcWorld world{kScorerLines};
    NpcComponent* npc = world.Spawn(10, {0, 0, 0, 0});
    ASSERT_NE(npc, nullptr);
    zyn::Instance& statue = world.AddInstance(20, {5000, 0, 0, 0});
    EXPECT_EQ(npc->ThreatScore(&statue), std::numeric_limits<float>::max()) << "no component: no target";
    ASSERT_NE(zyn::CreateInteractComponent(statue, &block), nullptr);
    EXPECT_FLOAT_EQ(npc->ThreatScore(&statue), 0.85f) << "its first entry is a marker of weight 150";
    EXPECT_TRUE(npc->CanAttackWith(&statue, 0));
    EXPECT_FALSE(npc->CanAttackWith(&statue, 6)) << "heavy attacks are not allowed by the marker";
    EXPECT_TRUE(npc->InAttackRange(&statue)) << "an entry for the NPC is in range at once";
    EXPECT_EQ(npc->UseLimit(npc->InteractionData(&statue, kAttackPriorityInteraction), kAttackPriorityInteraction),
              150);
    // The entry returned carries the use place's id and not the one asked for, so a caller cannot
    // take the returned id to be its own argument.
    EXPECT_EQ(npc->InteractionData(&statue, kAttackPlaceInteraction)->id, kUsePlaceInteraction)
        << "an attack place is looked for as a use place first";
    EXPECT_EQ(npc->InteractionData(&statue, kGuardInteraction), nullptr);
  }
  zyn::InteractComponentArray().Reset();
}

// Target flag 1 switches the score from damage to distance. Inside the window from 100 to 1000,
// damage is cut to whole units and, if that number exceeds 20, all of it is subtracted, not just
// the excess: 25.7 becomes 25 and 500 - 25 = 475. The 20.9 row becomes 20, which is not above the
// threshold, so 500 stands. Outside the window even 90 damage changes nothing.
TEST(NpcDistanceScoringTest, DistanceLessTheDamageDealtWithinTheWindow) {
  test::NpcWorld world{std::string(kScorerLines) +
                       "npc target-flags 1\n"
                       "npc damage-window-near 100\n"
                       "npc damage-window-far 1000\n"
                       "npc damage-threshold 20\n"};
  NpcComponent* npc = world.Spawn(10, {0, 0, 0, 0});
  ASSERT_NE(npc, nullptr);
  const struct {
    zyn::Vector3 at;
    float dealt;
    float score;
    const char* why;
  } cases[] = {
      {{0, 0, 0, 0}, 0.0f, 0.0f, "at the NPC's own position"},
      {{0.00003f, -0.00003f, 0, 0}, 0.0f, 0.0f, "nearer than 2^-14 on every axis"},
      {{500, 0, 0, 0}, 0.0f, 500.0f, "not listed"},
      {{0, 500, 0, 0}, 25.7f, 475.0f, "whole units of damage over the threshold come off"},
      {{0, 0, 500, 0}, 20.9f, 500.0f, "20 does not exceed the threshold"},
      {{1000, 0, 0, 0}, 90.0f, 1000.0f, "the window's far end is outside it"},
      {{50, 0, 0, 0}, 90.0f, 50.0f, "before its near end"},
  };
  uint32_t id = 30;
  for (const auto& c : cases) {
    zyn::Instance& hostile = world.SpawnHostile(id++, c.at);
    // Rows with no damage stay out of the table altogether, so they test an unlisted hostile and
    // not one listed with zero.
    if (c.dealt > 0.0f) npc->damage.Add(&hostile, c.dealt);
    EXPECT_FLOAT_EQ(npc->ThreatScore(&hostile), c.score) << c.why;
  }
}

// The appended factor 2 replaces the 1 from the shared lines, as the later line wins. Player and
// hostile stand at the same spot, 300 away, so the factor is the only difference: 300 x 2 = 600
// against 300.
TEST(NpcPlayerScoringTest, APlayerTargetsScoreIsScaledByTheDefinitionsFactor) {
  test::NpcWorld world{std::string(kScorerLines) + "npc target-flags 1\nnpc player-score-factor 2\n"};
  zyn::GetPlayerList().Clear();
  NpcComponent* npc = world.Spawn(10, {0, 0, 0, 0});
  zyn::Instance& player = world.AddInstance(40, {0, 300, 0, 0});
  player.flags |= zyn::Instance::kPlayerFlag;
  zyn::Instance& hostile = world.SpawnHostile(30, {0, 300, 0, 0});
  EXPECT_FLOAT_EQ(npc->ThreatScore(&player), 300.0f) << "a player flag without a player record is not a player";
  // The same instance is scored before and after its record is created, which isolates the record
  // as the condition for the factor.
  ASSERT_NE(zyn::GetPlayerList().CreatePlayer(player), nullptr);
  EXPECT_FLOAT_EQ(npc->ThreatScore(&player), 600.0f);
  EXPECT_FLOAT_EQ(npc->ThreatScore(&hostile), 300.0f) << "an NPC is not scaled";
  zyn::GetPlayerList().Clear();
}

// Each flag opens its own group of kinds: plain covers -1, 0 and 11, the second covers 3, and
// heavy covers 6 and 15. Kinds 5, 7 and 9 stay refused even with the three low bits set together,
// so a marker cannot allow them. A player needs no marker and accepts 5 and 7 too.
TEST_F(NpcTargetScoringTest, AMarkersFlagsAllowAttackKindsAndAPlayerForbidsByHerProperties) {
  zyn::Instance& crate = Neutral(20, {100, 0, 0, 0});
  EXPECT_FALSE(npc->CanAttackWith(&crate, 0)) << "no marker";
  const struct {
    uint32_t flags;
    int32_t kind;
    bool allowed;
  } cases[] = {
      {NpcInteractionEntry::kPlainAttacks, 0, true},  {NpcInteractionEntry::kPlainAttacks, -1, true},
      {NpcInteractionEntry::kPlainAttacks, 11, true}, {NpcInteractionEntry::kPlainAttacks, 3, false},
      {NpcInteractionEntry::kKind3Attacks, 3, true},  {NpcInteractionEntry::kKind3Attacks, 4, false},
      {NpcInteractionEntry::kHeavyAttacks, 6, true},  {NpcInteractionEntry::kHeavyAttacks, 15, true},
      {NpcInteractionEntry::kHeavyAttacks, 1, false}, {0x7, 5, false},
      {0x7, 7, false},                                {0x7, 9, false},
  };
  for (const auto& c : cases) {
    entries.offered[&crate] = &Marker(0, 0, c.flags);
    EXPECT_EQ(npc->CanAttackWith(&crate, c.kind), c.allowed) << "flags " << c.flags << " kind " << c.kind;
  }
  NpcInteractionEntry place = {};
  place.id = kUsePlaceInteraction;
  place.attackKinds = 0x7;
  // This entry has the same permission bits as a marker that would allow kind 0. It is refused for
  // its id alone, so the bits count only on an attack priority entry.
  entries.offered[&crate] = &place;
  EXPECT_FALSE(npc->CanAttackWith(&crate, 0)) << "the first entry must be the marker";

  zyn::Instance& player = Player(40, {0, 300, 0, 0});
  for (int32_t kind : {0, 3, 5, 6, 7}) EXPECT_TRUE(npc->CanAttackWith(&player, kind)) << "no property forbids " << kind;
  EXPECT_FALSE(npc->CanAttackWith(nullptr, 5));
}

// The comparison is strict: 499 is inside a range of 500 and 500 is not. A shot adds the extra
// 100, which lets in both 500 and 580 until the bonus runs out.
TEST_F(NpcTargetScoringTest, TheAttackRangeGrowsJustAfterAShotAndAnEntryIsAlwaysInRange) {
  zyn::Instance& near = world.SpawnHostile(30, {499, 0, 0, 0});
  zyn::Instance& edge = world.SpawnHostile(31, {0, 500, 0, 0});
  zyn::Instance& beyond = world.SpawnHostile(32, {0, 0, 580, 0});
  EXPECT_TRUE(npc->InAttackRange(&near));
  EXPECT_FALSE(npc->InAttackRange(&edge)) << "the range itself is outside";
  npc->NoteShotFired();
  EXPECT_TRUE(npc->InAttackRange(&edge)) << "the extra range just after a shot";
  EXPECT_TRUE(npc->InAttackRange(&beyond));
  // Moving the world's clock ends the bonus without waiting. The hostile at 580 is then measured
  // against 500 again.
  world.clock.now += 1500;
  EXPECT_FALSE(npc->InAttackRange(&beyond)) << "1500 ms on";

  zyn::Instance& lever = Neutral(20, {9000, 0, 0, 0});
  NpcInteractionEntry use = {};
  use.id = kUsePlaceInteraction;
  // The entry overrides distance completely: 9000 lies far outside both 500 and the 600 that
  // follows a shot.
  entries.offered[&lever] = &use;
  EXPECT_TRUE(npc->InAttackRange(&lever)) << "an entry for the NPC, however far";
  EXPECT_FALSE(npc->InAttackRange(nullptr));
}

// The player stands at 300, well inside the range of 500, so only the protected state can cause
// the refusal. Attack flag 2 in the definition lifts it.
TEST_F(NpcTargetScoringTest, AProtectedPlayerIsInRangeOnlyForRangedAttacks) {
  zyn::Instance& player = Player(40, {0, 300, 0, 0});
  zyn::Player::Of(&player)->npcEngagementState = zyn::Player::kNpcEngagementProtected;
  EXPECT_FALSE(npc->InAttackRange(&player));
  // The attack flags come from the definition lines, so the second NPC needs a world of its own.
  // The player's setup is repeated there with the same distance and state.
  test::NpcWorld ranged{std::string(kScorerLines) + "npc attack-flags 2\n"};
  NpcComponent* archer = ranged.Spawn(11, {0, 0, 0, 0});
  zyn::Instance& other = ranged.AddInstance(41, {0, 300, 0, 0});
  other.flags |= zyn::Instance::kPlayerFlag;
  ASSERT_NE(zyn::GetPlayerList().CreatePlayer(other), nullptr);
  zyn::Player::Of(&other)->npcEngagementState = zyn::Player::kNpcEngagementProtected;
  EXPECT_TRUE(archer->InAttackRange(&other));
}

// The shared lines set no health floor, so a candidate that is given passes. Null is still
// refused, which callers can rely on instead of testing for it themselves.
TEST_F(NpcTargetScoringTest, HealthAllowsAnyGivenCandidateWithoutAFloorOrHealth) {
  zyn::Instance& hostile = world.SpawnHostile(30, {100, 0, 0, 0});
  EXPECT_TRUE(npc->HealthAllows(&hostile));
  EXPECT_FALSE(npc->HealthAllows(nullptr));
}

// An aim part is an index into the marker's key list, and the key found there selects a segment.
// Part 1 gives key 9 and so the point (1050, 0, 80). An index at or beyond aimPartCount falls back
// to the target's position, and a negative one is treated as 0.
TEST_F(NpcTargetScoringTest, AimPartsOfAMarkerNameSegmentsAndAPartPastTheListAimsAtTheTarget) {
  test::FakeTransformParts parts;
  zyn::ScopedService<zyn::InstanceTransformParts> useParts{zyn::InstanceTransformPartsSlot(), parts};
  zyn::Instance& tank = Neutral(20, {1000, 0, 0, 0});
  EXPECT_EQ(npc->AimPoint(&tank, 0).x, 1000.0f) << "no marker: its position";
  NpcInteractionEntry& marker = Marker(0, 10);
  marker.aimPartCount = 2;
  marker.aimParts = g_aimKeys;
  entries.offered[&tank] = &marker;
  // The forward direction is the second axis negated, so an axis of (0, -1, 0) faces +y. Unrotated
  // things therefore face -y.
  parts.keySegments[7].Build({1, 0, 0, 0}, {0, -1, 0, 0}, {0, 0, 1, 0}, {1000, 0, 200, 0});  // faces +y
  parts.keySegments[9].Build({0, 1, 0, 0}, {-1, 0, 0, 0}, {0, 0, 1, 0}, {1050, 0, 80, 0});   // faces +x
  const struct {
    int32_t part;
    float x, z, forwardX, forwardY;
    const char* why;
  } cases[] = {
      {-1, 1000, 200, 0, 1, "a negative part is part 0"},
      {0, 1000, 200, 0, 1, "part 0's key 7"},
      {1, 1050, 80, 1, 0, "part 1's key 9"},
      {2, 1000, 0, 0, 0, "past the list: the target itself"},
  };
  for (const auto& c : cases) {
    const zyn::Vector3 point = npc->AimPoint(&tank, c.part);
    const zyn::Vector3 forward = npc->AimDirection(&tank, c.part);
    EXPECT_EQ(point.x, c.x) << c.why;
    EXPECT_EQ(point.z, c.z) << c.why;
    // Past the list only the point is checked. The zero directions in that row are fillers and not
    // expected values.
    if (c.part < 2) {
      EXPECT_EQ(forward.x, c.forwardX) << c.why;
      EXPECT_EQ(forward.y, c.forwardY) << c.why;
    }
  }
  zyn::Vector3 point{}, direction{};
  // Position and direction come from different places here: the point is the tank's own and the
  // direction is that of part 0, key 7.
  npc->AimAt(&tank, &point, &direction);
  EXPECT_EQ(point.x, 1000.0f) << "not the local player: its position";
  EXPECT_EQ(direction.y, 1.0f) << "and the direction of its first aim part";
}

// One camera view for every player: at (0, 0, 170) looking along +x.
class FixedView final : public zyn::PlayerCameraService {
 public:
  void SetFreeMode(zyn::Instance&, bool) override {}
  bool GetView(zyn::Instance&, zyn::PlayerCameraView* out) override {
    *out = {};
    // The view looks along its third axis, here (1, 0, 0), unlike a segment, which faces against
    // its second.
    out->world.Build({0, -1, 0, 0}, {0, 0, 1, 0}, {1, 0, 0, 0}, {0, 0, 170, 0});
    return true;
  }
  void BindView(zyn::Instance&, int32_t, int32_t) override {}
  void RemoveCamera(zyn::Instance&) override {}
};

// With one local player, her view replaces both position and direction. The hero stands at x 500
// and z 0, so a z of 170 can only come from the camera.
TEST_F(NpcTargetScoringTest, TheOnlyLocalPlayerIsAimedAtThroughHerView) {
  FixedView camera;
  zyn::ScopedService<zyn::PlayerCameraService> useCamera{zyn::PlayerCameraServiceSlot(), camera};
  zyn::Instance& hero = Player(40, {500, 0, 0, 0});
  zyn::Vector3 point{}, direction{};
  npc->AimAt(&hero, &point, &direction);
  EXPECT_EQ(point.z, 170.0f) << "her view's point";
  EXPECT_EQ(direction.x, 1.0f) << "her view's axis";
  zyn::Instance& crate = Neutral(20, {300, 0, 0, 0});
  // The direction output is optional, and null skips it.
  npc->AimAt(&crate, &point, nullptr);
  EXPECT_EQ(point.x, 300.0f) << "another target: its position";

  // The camera fake answers for both players alike. What changes is the count: with a second local
  // player the NPC goes back to the hero's own position, x 500.
  Player(41, {900, 0, 0, 0});
  npc->AimAt(&hero, &point, &direction);
  EXPECT_EQ(point.x, 500.0f) << "two local players: her position";
}

// One body velocity for every instance.
class MovingBodies final : public zyn::InstancePlacementParts {
 public:
  const zyn::Matrix* FindWorldMatrix(zyn::Instance&) override { return nullptr; }
  bool FindTransformMotion(zyn::Instance&, zyn::Vector3&, zyn::Vector3&) override { return false; }
  bool FindBoneMatrix(zyn::Instance&, int32_t, zyn::Matrix&) override { return false; }
  uint32_t BoneCount(zyn::Instance&, bool) override { return 0; }
  bool FindMarker(zyn::Instance&, uint32_t, zyn::Vector3&, int32_t&) override { return false; }
  // The one source of motion that answers; the transform and player velocity queries report
  // nothing. Every instance gets this same velocity, whichever one is asked about.
  bool FindBodyVelocity(zyn::Instance&, zyn::Vector3& out) override {
    out = velocity;
    return true;
  }
  void MoveBody(zyn::Instance&, const zyn::Matrix&) override {}
  bool FindPlayerVelocity(zyn::Instance&, zyn::Vector3&) override { return false; }
  void SetPlayerHeading(zyn::Instance&, float) override {}
  void ResetPlayer(zyn::Instance&) override {}
  float FrameTimeStep() override { return 1.0f; }
  bool CastRay(const zyn::Vector3&, const zyn::Vector3&, uint32_t, zyn::Vector3&) override { return false; }
  void MoveInstance(zyn::Instance&, const zyn::Vector3&) override {}
  zyn::Vector3 velocity = {};
};

// Leading adds half a second of velocity to the position: -40 x 0.5 turns 1000 into 980. It
// applies in any direction once the target moves, while the range grows only on an approach within
// 45 degrees of the mount. The growth is the horizontal speed: for (-40, 39) it is the root of
// 3121, about 55.87, and for (-40, 0, 10) it is 40, as the vertical part is ignored.
TEST_F(NpcTargetScoringTest, AFastTargetIsLedAndItsApproachGrowsTheRange) {
  MovingBodies bodies;
  zyn::ScopedService<zyn::InstancePlacementParts> useBodies{zyn::InstancePlacementPartsSlot(), bodies};
  zyn::Instance& runner = world.SpawnHostile(30, {1000, 0, 0, 0});
  const zyn::Vector3 mount = {0, 0, 0, 0};
  const struct {
    zyn::Vector3 velocity;
    float leadX, leadZ, range;
    const char* why;
  } cases[] = {
      {{-25, 0, 0, 0}, 1000, 0, 300, "25 a second is not moving"},
      {{-40, 0, 10, 0}, 980, 5, 340, "towards the mount at 40: led half a second, the range grows by 40"},
      {{-40, 39, 0, 0}, 980, 0, 355.86591f, "just inside 45 degrees: the range grows by the horizontal speed"},
      {{-40, 41, 0, 0}, 980, 0, 300, "beyond 45 degrees"},
      {{40, 0, 0, 0}, 1020, 0, 300, "moving away"},
      {{0, 0, -300, 0}, 1000, 0, 300, "falling is no horizontal speed"},
  };
  for (const auto& c : cases) {
    bodies.velocity = c.velocity;
    const zyn::Vector3 lead = npc->LeadPoint(&runner);
    EXPECT_FLOAT_EQ(lead.x, c.leadX) << c.why;
    EXPECT_FLOAT_EQ(lead.z, c.leadZ) << c.why;
    EXPECT_FLOAT_EQ(npc->ApproachRange(mount, &runner, 300.0f), c.range) << c.why;
  }
  // Without a target the base range comes back unchanged.
  EXPECT_EQ(npc->ApproachRange(mount, nullptr, 300.0f), 300.0f);
}

// The upper limit here is the appended attack-range of 2000, not the 500 of attack-range-value, as
// the target 1000 ahead and 500 up may be fired at. The minimum is exclusive and grows with an
// approaching target: 300 + 40 = 340 is refused and 341 passes. For the pitch, 600 up over 1000 is
// about 31 degrees and 500 up about 26.6, against a limit of 30.
TEST(NpcMountedFireTest, AMountFiresBeyondItsGrownMinimumRangeWithinItsLimits) {
  test::NpcWorld world{std::string(kScorerLines) +
                       "npc attack-range 2000\n"
                       "npc mount-minimum-range 300\n"
                       "npc mount-pitch-limit 30\n"};
  MovingBodies bodies;
  zyn::ScopedService<zyn::InstancePlacementParts> useBodies{zyn::InstancePlacementPartsSlot(), bodies};
  NpcComponent* gunner = world.Spawn(10, {0, 0, 0, 0});
  ASSERT_NE(gunner, nullptr);
  zyn::Instance& mount = world.AddInstance(20, {0, 0, 0, 0});  // faces -y, as placed without rotation
  // This has to come while the gunner has no target of its own, since a null argument falls back
  // to that one.
  EXPECT_TRUE(gunner->CanFireFrom(&mount, nullptr, -1.0f)) << "no target at all";
  const struct {
    zyn::Vector3 at;
    zyn::Vector3 velocity;
    bool fires;
    const char* why;
  } cases[] = {
      {{0, -300, 0, 0}, {}, false, "at the minimum range"},
      {{0, -301, 0, 0}, {}, true, "just beyond it"},
      {{0, -340, 0, 0}, {0, 40, 0, 0}, false, "approaching at 40: 40 more"},
      {{0, -341, 0, 0}, {0, 40, 0, 0}, true, "beyond the grown range"},
      {{0, -2001, 0, 0}, {}, false, "beyond the attack range"},
      {{0, -1000, 600, 0}, {}, false, "pitched above 30 degrees"},
      {{0, -1000, 500, 0}, {}, true, "below it"},
  };
  uint32_t id = 30;
  for (const auto& c : cases) {
    // Set before the query because the minimum range depends on it. The targets stand on the -y
    // side, so +40 in y moves them towards the mount.
    bodies.velocity = c.velocity;
    zyn::Instance& target = world.SpawnHostile(id++, c.at);
    EXPECT_EQ(gunner->CanFireFrom(&mount, &target, -1.0f), c.fires) << c.why;
  }
}

// A mount that turns at most 30 degrees either way.
class NarrowMounts final : public NpcWeaponMounts {
 public:
  // The mount given is itself the one that fires, so its own facing is the reference for the yaw.
  zyn::Instance& FiringMount(zyn::Instance& mount) override { return mount; }
  float YawLimitDegrees(zyn::Instance&) override { return 30.0f; }
};

// The pitch limit of 90 and the level targets leave yaw as the deciding angle. Both targets lie
// between 1100 and 1250 away, within the attack range of 2000.
TEST(NpcMountedFireTest, AMountsYawLimitKeepsTargetsToItsSide) {
  test::NpcWorld world{std::string(kScorerLines) + "npc attack-range 2000\nnpc mount-pitch-limit 90\n"};
  NarrowMounts narrow;
  zyn::ScopedService<NpcWeaponMounts> useMounts{NpcWeaponMountsSlot(), narrow};
  NpcComponent* gunner = world.Spawn(10, {0, 0, 0, 0});
  zyn::Instance& mount = world.AddInstance(20, {0, 0, 0, 0});
  zyn::Instance& ahead = world.SpawnHostile(30, {500, -1000, 0, 0});  // about 26.6 degrees aside
  zyn::Instance& aside = world.SpawnHostile(31, {700, -1000, 0, 0});  // about 35 degrees
  EXPECT_TRUE(gunner->CanFireFrom(&mount, &ahead, 100.0f));
  EXPECT_FALSE(gunner->CanFireFrom(&mount, &aside, 100.0f));
  gunner->SetTarget(&aside);
  EXPECT_FALSE(gunner->CanFireFrom(&mount, nullptr, 100.0f)) << "no target given: its own";
}

// The use limit depends on the id asked about and, for places, on the entry's kind. Kind 2 takes
// the NPC's 6, kind 3 the entry's 3, and kind 0 half of the NPC's, 6 / 2 = 3. A marker answers
// with its priority, a guard query with value36, and a null entry gives 0.
TEST_F(NpcTargetScoringTest, InteractionDataAndUseLimitsByIdAndKind) {
  zyn::Instance& post = Neutral(20, {100, 0, 0, 0});
  NpcInteractionEntry place = {};
  place.id = kUsePlaceInteraction;
  place.kind = 2;
  place.limit = 3;
  entries.offered[&post] = &place;
  // The scripted entry's own address comes back, so the NPC passes on the source's pointer and
  // makes no copy of it.
  EXPECT_EQ(npc->InteractionData(&post, kUsePlaceInteraction), &place);
  EXPECT_EQ(npc->InteractionData(&post, kAttackPlaceInteraction), &place) << "id 2 looks for 20 first";
  EXPECT_EQ(npc->InteractionData(&post, kAttackPriorityInteraction), nullptr);
  EXPECT_EQ(npc->InteractionData(&post, 5), nullptr) << "an id not read here";
  EXPECT_EQ(npc->UseLimit(&place, kUsePlaceInteraction), 6) << "kind 2: the NPC's own limit";
  place.kind = 3;
  EXPECT_EQ(npc->UseLimit(&place, kAttackPlaceInteraction), 3) << "kind 3: the entry's";
  place.kind = 0;
  EXPECT_EQ(npc->UseLimit(&place, kUsePlaceInteraction), 3) << "otherwise half the NPC's";
  NpcInteractionEntry& marker = Marker(0, 42);
  marker.value36 = 8;
  EXPECT_EQ(npc->UseLimit(&marker, kAttackPriorityInteraction), 42);
  EXPECT_EQ(npc->UseLimit(&marker, kGuardInteraction), 8);
  EXPECT_EQ(npc->UseLimit(&marker, kInteraction12), 0);
  EXPECT_EQ(npc->UseLimit(nullptr, kUsePlaceInteraction), 0);
}

}  // namespace
