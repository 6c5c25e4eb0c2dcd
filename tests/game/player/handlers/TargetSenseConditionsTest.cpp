// The conditions on her target records, senses, combat record, camera and proxy contacts:
// their bindings per controller, and each result step with its negate bit and other test
// numbers, over the edge cases that matter (the same markup when both are absent, the flight
// restart, the side test at 45 degrees, radius 0, a negate bit that is ignored, no contacts, a
// half-turn yaw, flag bits past the set).

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "engine/core/statics/Service.h"
#include "engine/instance/Instance.h"
#include "engine/world/markup/Markup.h"
#include "game/player/records/PlayerList.h"
#include "game/player/combat/CombatSenses.h"
#include "game/player/combat/PlayerCombat.h"
#include "game/player/handlers/graph/TargetSenseConditions.h"
#include "game/player/services/reads/PlayerConditionSources.h"
#include "game/player/services/world/PlayerSwimWorld.h"
#include "game/player/statecontrol/PlayerHandlerLists.h"
#include "tests/game/player/handlers/TargetSenseRig.h"

namespace target_sense_conditions_test {

using namespace zyn;
using test::ConditionRecord;

using test_target_sense::Rig;
using test_target_sense::SetSenses;

ConditionHandler BoundIn(uint32_t controller, int32_t entry) {
  ConditionHandler bound = nullptr;
  for (const ConditionHandlerRecord* r = PlayerHandlerLists(controller).conditions; r->id != 0; ++r)
    if (r->id == entry) bound = r->condition;
  return bound;
}

TEST(TargetSenseConditions, EachEntryIsBoundInTheSetsThatCarryIt) {
  struct Row {
    int32_t entry;
    ConditionHandler handler;
    std::vector<uint32_t> sets;
  };
  const Row rows[] = {
      {237, &Condition_LeaderEntry237, {1}},        {223, &Condition_CandidateMarkupFlags, {0}},
      {225, &Condition_CandidateMarkupFlags, {0}},  {226, &Condition_CandidateMarkupFlags, {0}},
      {227, &Condition_CandidateMarkupFlags, {0}},  {268, &Condition_CandidateIsTarget, {0}},
      {265, &Condition_CandidateFlightLanding, {0}}, {657, &Condition_LinkedByNetPlayer, {0}},
      {201, &Condition_CameraToBoneAngle, {0}},     {356, &Condition_DodgeWindowOpen, {0, 1}},
      {358, &Condition_CurrentWeaponFlagA, {3}},    {359, &Condition_CurrentWeaponFlagB, {3}},
      {360, &Condition_AllControllersAgreeEdge, {3}}, {361, &Condition_AllControllersAgreeEdge, {3}},
      {362, &Condition_AllControllersAgreeEdge, {3}}, {364, &Condition_AllControllersAgreeEdge, {3}},
      {366, &Condition_AllControllersAgreeEdge, {2}}, {378, &Condition_AllControllersAgreeEdge, {0}},
      {379, &Condition_AllControllersAgreeEdge, {1}}, {367, &Condition_PartnerUnfriendlyNpc, {2}},
      {468, &Condition_CombatStatusWordSet, {2}},   {643, &Condition_ControllerFlagByte, {3}},
      {644, &Condition_ControllerFlagByte, {3}},    {451, &Condition_SecondTargetYaw, {0}},
      {454, &Condition_SecondTargetYaw, {0}},       {417, &Condition_AttackerProperty274, {0}},
      {418, &Condition_AttackerIsNpc, {0}},         {420, &Condition_AttackerProperty652, {0}},
      {399, &Condition_SenseTargetIsNpc, {0}},      {406, &Condition_SenseTargetHealthAbove, {0}},
      {394, &Condition_TargetSeizeFlag, {0, 1}},    {450, &Condition_TargetQuery224, {0}},
      {370, &Condition_TargetPointSide, {0, 1}},    {380, &Condition_TargetPointSide, {1}},
      {387, &Condition_MeleeTargetInBand, {0}},     {467, &Condition_HostileBeyondCandidate, {3}},
      {200, &Condition_ProxyContactsFlagged, {0}},  {29, &Condition_InFrontOfSenseTarget, {0, 1}},
      {275, &Condition_TargetRecordFlagBit, {0}},   {277, &Condition_TargetRecordFlagBit, {0}},
  };
  for (const Row& r : rows) {
    for (uint32_t c : r.sets) EXPECT_EQ(BoundIn(c, r.entry), r.handler) << "entry " << r.entry << " set " << c;
  }
}

// Entry 268: edge-tracked; with neither markup the two agree, so test 1 holds.
TEST(TargetSenseConditions, NeitherCandidateNorTargetMarkupIsTheSameMarkup) {
  Rig rig;
  EXPECT_TRUE(rig.Check(&Condition_CandidateIsTarget, 268, 1));
  EXPECT_FALSE(rig.Check(&Condition_CandidateIsTarget, 268, 1, true));
  EXPECT_FALSE(rig.Check(&Condition_CandidateIsTarget, 268, 0));
  EXPECT_TRUE(rig.Check(&Condition_CandidateIsTarget, 268, 3)) << "it has just become true";
  EXPECT_FALSE(rig.Check(&Condition_CandidateIsTarget, 268, 5));
  Markup candidate;
  rig.a.player->candidateTarget.markup = &candidate;
  rig.NextCheck();
  EXPECT_TRUE(rig.Check(&Condition_CandidateIsTarget, 268, 2)) << "it has just become false";
}

// Entry 265: a spent countdown restarts at entry 150 (5.0 without a positive one) and reports
// false in that evaluation; the inline test gives the negate bit for other tests.
TEST(TargetSenseConditions, SpentFlightRestartsAndLandsOnlyWithinHalfAFrame) {
  Rig rig;
  TraversalTargetRecord& candidate = rig.a.player->candidateTarget;
  Markup markup;
  candidate.markup = &markup;
  EXPECT_FALSE(rig.Check(&Condition_CandidateFlightLanding, 265, 1));
  EXPECT_FLOAT_EQ(candidate.remainingFlightTime, 5.0f);
  rig.a.SetFloat(150, -2.0f);
  candidate.remainingFlightTime = 0.0f;
  rig.Check(&Condition_CandidateFlightLanding, 265, 1);
  EXPECT_FLOAT_EQ(candidate.remainingFlightTime, 5.0f) << "a value that is not positive";
  rig.a.SetFloat(150, 8.0f);
  candidate.remainingFlightTime = 0.0f;
  rig.Check(&Condition_CandidateFlightLanding, 265, 1);
  EXPECT_FLOAT_EQ(candidate.remainingFlightTime, 8.0f);
  candidate.remainingFlightTime = 0.25f;  // within half of a 1.0 frame step
  EXPECT_TRUE(rig.Check(&Condition_CandidateFlightLanding, 265, 1));
  EXPECT_FALSE(rig.Check(&Condition_CandidateFlightLanding, 265, 0));
  EXPECT_FALSE(rig.Check(&Condition_CandidateFlightLanding, 265, 7));
  EXPECT_TRUE(rig.Check(&Condition_CandidateFlightLanding, 265, 7, true)) << "inline: the negate bit alone";
  candidate.markup = nullptr;
  EXPECT_FALSE(rig.Check(&Condition_CandidateFlightLanding, 265, 1));
}

TEST(TargetSenseConditions, SideTestPassesAtFortyFiveDegreesWithAThirtyDegreeAngle) {
  // cos(30 + 90 degrees) = -0.5.
  const float m45 = std::sqrt(0.5f);
  EXPECT_TRUE(IsOnSideOf(30.0f, m45, true));
  EXPECT_FALSE(IsOnSideOf(30.0f, m45, false));
  EXPECT_FALSE(IsOnSideOf(30.0f, -m45, true)) << "m is below e = -0.5";
  EXPECT_TRUE(IsOnSideOf(30.0f, -m45, false));
  EXPECT_FALSE(IsOnSideOf(30.0f, 0.0f, true)) << "straight ahead";
  EXPECT_FALSE(IsOnSideOf(30.0f, 0.0f, false));
  EXPECT_FALSE(IsOnSideOf(30.0f, 0.4f, true)) << "|m| not beyond |e|";
}

// Entry 387: with properties 231 and 232 unset the radius is 0: never inside.
TEST(TargetSenseConditions, MeleeBandWithoutPropertiesNeverHolds) {
  Rig rig;
  Instance& target = rig.a.p.rig.world.Add(3871);
  target.position = {1.0f, 0.0f, 0.0f, 0.0f};
  InstanceHandle handle = target.handle;
  CombatTargetRef ref{&handle, 1};
  rig.a.player->combat->meleeTargetRef = &ref;
  EXPECT_FALSE(rig.Check(&Condition_MeleeTargetInBand, 387, 1));
  rig.NextCheck();
  rig.a.SetFloat(231, 2.0f);
  EXPECT_TRUE(rig.Check(&Condition_MeleeTargetInBand, 387, 0, true)) << "the value itself: test and negate unread";
  rig.NextCheck();
  ref.handle = nullptr;  // the instance is gone: the reference is dropped
  EXPECT_FALSE(rig.Check(&Condition_MeleeTargetInBand, 387, 1));
  EXPECT_EQ(rig.a.player->combat->meleeTargetRef, nullptr);
  EXPECT_EQ(ref.count, 0);
}

// Entry 29 compares alone: a negated record returns the plain comparison.
TEST(TargetSenseConditions, InFrontOfSenseTargetIgnoresTheNegateBit) {
  Rig rig;
  EXPECT_FALSE(rig.Check(&Condition_InFrontOfSenseTarget, 29, 60, true, StateControlCondition::kLiteral))
      << "no sense target";
}

// Entry 200: no contact records is true; a body without material bit 15 fails; a flagged
// mesh counts; a record naming neither is skipped.
TEST(TargetSenseConditions, ProxyContactsAllFlagged) {
  Rig rig;
  EXPECT_TRUE(rig.Check(&Condition_ProxyContactsFlagged, 200, 1));
  EXPECT_FALSE(rig.Check(&Condition_ProxyContactsFlagged, 200, 4));
  EXPECT_TRUE(rig.Check(&Condition_ProxyContactsFlagged, 200, 4, true));
  struct Case {
    std::vector<ProxyContactRecord> contacts;
    bool expected;
  };
  const Case cases[] = {
      {{{ProxyContactRecord::kBody, 0x8000, 0, 0}}, true},
      {{{ProxyContactRecord::kBody, 0x7FFF, 0, 0}}, false},
      {{{ProxyContactRecord::kMesh, 0, 0, 0x800}}, true},
      {{{ProxyContactRecord::kMesh, 0, 0, 0x400}}, false},
      {{{ProxyContactRecord::kMesh, 0, 1, 0}}, true},
      {{{ProxyContactRecord::kNeither, 0, 0, 0}, {ProxyContactRecord::kBody, 0x8001, 0, 0}}, true},
  };
  for (const Case& c : cases) {
    rig.NextCheck();
    rig.sources.contacts = c.contacts;
    EXPECT_EQ(rig.Check(&Condition_ProxyContactsFlagged, 200, 1), c.expected) << c.contacts.size();
  }
}

// Entries 451-454: a target straight behind the camera's view gives |yaw| = pi.
TEST(TargetSenseConditions, TargetBehindTheCameraHasAHalfTurnYaw) {
  Rig rig;
  rig.sources.hasCamera = true;
  rig.sources.activeCamera.m[2][0] = 0.0f, rig.sources.activeCamera.m[2][1] = 1.0f, rig.sources.activeCamera.m[2][2] = 0.0f;
  Instance& target = rig.a.p.rig.world.Add(4511);
  target.position = rig.a.hero->position;
  target.position.y -= 10.0f;
  InstanceHandle handle = target.handle;
  CombatTargetRef ref{&handle, 1};
  rig.a.player->combat->secondTargetRef = &ref;
  const uint32_t literal = StateControlCondition::kLiteral;
  EXPECT_TRUE(rig.Check(&Condition_SecondTargetYaw, 454, 3, false, literal)) << "|yaw| at least 3";
  rig.NextCheck();
  EXPECT_FALSE(rig.Check(&Condition_SecondTargetYaw, 453, 3, false, literal)) << "|yaw| at most 3";
  rig.NextCheck();
  EXPECT_TRUE(rig.Check(&Condition_SecondTargetYaw, 453, 3, true, literal));
  rig.NextCheck();
  rig.a.player->combat->secondTargetRef = nullptr;
  EXPECT_FALSE(rig.Check(&Condition_SecondTargetYaw, 453, 3, true, literal)) << "raw false";
}

// Entries 275-277: bit n of the flag set, the negate bit; 32 or more reads clear.
TEST(TargetSenseConditions, FlagBitsOfTheRecords) {
  Rig rig;
  rig.a.player->candidateTarget.flagWords[1] = 1u << 3;  // bit 19
  rig.a.player->committedTarget.flagWords[0] = 1u << 2;  // bit 2
  EXPECT_TRUE(rig.Check(&Condition_TargetRecordFlagBit, 275, 19));
  EXPECT_FALSE(rig.Check(&Condition_TargetRecordFlagBit, 275, 19, true));
  EXPECT_FALSE(rig.Check(&Condition_TargetRecordFlagBit, 276, 19));
  EXPECT_TRUE(rig.Check(&Condition_TargetRecordFlagBit, 277, 2));
  EXPECT_FALSE(rig.Check(&Condition_TargetRecordFlagBit, 277, 34));
  EXPECT_TRUE(rig.Check(&Condition_TargetRecordFlagBit, 277, 34, true));
}

// Edge-tracked entries: the flag bytes of 643 and 644 and the status word of 468.
TEST(TargetSenseConditions, EdgeTrackedFlagsFollowTheirBytes) {
  Rig rig;
  rig.a.sc->work.conditionFlagBytes[1] = 1;
  EXPECT_FALSE(rig.Check(&Condition_ControllerFlagByte, 643, 1));
  EXPECT_TRUE(rig.Check(&Condition_ControllerFlagByte, 644, 1));
  EXPECT_TRUE(rig.Check(&Condition_ControllerFlagByte, 644, 3));
  EXPECT_FALSE(rig.Check(&Condition_ControllerFlagByte, 644, 3, true));
  rig.a.player->combat->statusWord = 2;
  EXPECT_TRUE(rig.Check(&Condition_CombatStatusWordSet, 468, 1));
  rig.a.player->combat->statusWord = 0;
  rig.NextCheck();
  EXPECT_TRUE(rig.Check(&Condition_CombatStatusWordSet, 468, 2));
}

// Entries 418 and 420 without an attacker: not an NPC; property 652 reads true.
TEST(TargetSenseConditions, NoAttacker) {
  Rig rig;
  EXPECT_TRUE(rig.Check(&Condition_AttackerIsNpc, 418, 0));
  EXPECT_FALSE(rig.Check(&Condition_AttackerIsNpc, 418, 2, true)) << "boolean test: other tests never";
  EXPECT_TRUE(rig.Check(&Condition_AttackerProperty652, 420, 1));
  EXPECT_FALSE(rig.Check(&Condition_SenseTargetIsNpc, 399, 0, true)) << "raw false without a sense target";
}

uintptr_t g_answer224 = 0;
uintptr_t Answers224(Instance*, uint32_t id) { return id == 224 ? g_answer224 : 0; }

// Entry 450: her second sense's target answers query 224 while it is not flagged dead;
// edge-tracked, so the tick it starts answering reads test 3.
TEST(TargetSenseConditions, SenseTargetAnswersQuery224) {
  Rig rig;
  SetSenses senses;
  ScopedService<CombatSenses> use(CombatSensesSlot(), senses);
  Instance& target = rig.a.p.rig.world.Add(777, nullptr, &Answers224);
  g_answer224 = 0;
  rig.NextCheck();
  EXPECT_TRUE(rig.Check(&Condition_TargetQuery224, 450, 0)) << "no sense target";
  senses.targets[1] = &target;
  rig.NextCheck();
  EXPECT_TRUE(rig.Check(&Condition_TargetQuery224, 450, 0)) << "answers 0";
  g_answer224 = 5;
  rig.NextCheck();
  EXPECT_TRUE(rig.Check(&Condition_TargetQuery224, 450, 3));
  EXPECT_FALSE(rig.Check(&Condition_TargetQuery224, 450, 3, true));
  rig.sources.dead[&target] = true;
  rig.NextCheck();
  EXPECT_TRUE(rig.Check(&Condition_TargetQuery224, 450, 2)) << "a dead target no longer answers";
}

// Entry 657: some player in the list has her as its network player's linked player.
TEST(TargetSenseConditions, LinkedByANetworkPlayer) {
  Rig rig;
  ASSERT_GT(GetPlayerList().Count(), 0u);
  EXPECT_FALSE(rig.Check(&Condition_LinkedByNetPlayer, 657, 1));
  EXPECT_TRUE(rig.Check(&Condition_LinkedByNetPlayer, 657, 1, true));
  rig.sources.linkedTo = rig.a.player;
  EXPECT_TRUE(rig.Check(&Condition_LinkedByNetPlayer, 657, 1));
}

// The bone matrix the angle of entry 201 reads: its up row is the bone's forward.
class BoneWater final : public PlayerSwimWorld {
 public:
  Instance* WaterVolumeOf(Instance&) override { return nullptr; }
  uint32_t WaterFlags(Instance&) override { return 0; }
  Vector3 CurrentAt(Instance&, const Vector3&) override { return {}; }
  bool SurfaceAt(Instance&, const Vector3&, WaterSurfaceSample*) override { return false; }
  float ReferenceHeight(Instance&) override { return 0.0f; }
  PlayerImmersion Immersion(Instance&) override { return {}; }
  bool BoneMatrix(Instance&, int32_t index, Matrix* out) override {
    askedBone = index;
    *out = bone;
    return true;
  }
  bool CastRay(Instance&, const Vector3&, const Vector3&, uint32_t, Vector3*) override { return false; }
  void SetGlobalValue(uint32_t, float) override {}
  void PlaySound(Instance&, uint32_t) override {}
  bool SwimInput(Instance&, uint32_t[2], float*) override { return false; }
  void SetLayerPlaybackMode(Instance&, uint32_t, uint8_t) override {}
  Matrix bone;
  int32_t askedBone = -1;
};

// Entry 201: the level angle between the camera's view (its second row negated) and the
// bone's up row, at most the operand in degrees; once per check.
TEST(TargetSenseConditions, CameraToBoneAngleInDegrees) {
  Rig rig;
  BoneWater water;
  ScopedService<PlayerSwimWorld> use(PlayerSwimWorldSlot(), water);
  water.bone.SetIdentity();
  rig.sources.hasCamera = true;  // identity: the view runs along -y
  water.bone.m[2][0] = 0.0f;
  water.bone.m[2][1] = -1.0f;
  water.bone.m[2][2] = 0.5f;  // the height does not count
  rig.NextCheck();
  EXPECT_TRUE(rig.Check(&Condition_CameraToBoneAngle, 201, 10));
  water.bone.m[2][0] = 1.0f;
  water.bone.m[2][1] = 0.0f;
  EXPECT_TRUE(rig.Check(&Condition_CameraToBoneAngle, 201, 10)) << "the check's answer is kept";
  rig.NextCheck();
  EXPECT_FALSE(rig.Check(&Condition_CameraToBoneAngle, 201, 80)) << "a right angle";
  rig.NextCheck();
  EXPECT_TRUE(rig.Check(&Condition_CameraToBoneAngle, 201, 91));
  rig.sources.hasCamera = false;
  rig.NextCheck();
  EXPECT_TRUE(rig.Check(&Condition_CameraToBoneAngle, 201, 0)) << "without a camera the angle is 0";
}

}  // namespace target_sense_conditions_test
