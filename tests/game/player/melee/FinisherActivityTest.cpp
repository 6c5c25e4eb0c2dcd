// Entries 262 and 263, the finisher of two NPCs: the binding at the attacker's start, the
// moment its damage lands by timing and network state, the victim's kickoff, the placement's
// hold, the stand distance of a death from above, the lockstep test and the attacker's exit.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/math/Scalar.h"
#include "engine/core/symbols/Symbol.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/components/health/HealthComponent.h"
#include "game/player/melee/FinisherActivity.h"
#include "game/player/melee/MeleeAttackActivity.h"
#include "game/player/melee/MeleeAttackTree.h"
#include "game/player/statecontrol/BaseHandlerLists.h"
#include "tests/engine/instance/components/DamageTestServices.h"
#include "tests/game/player/melee/SeizeFloor.h"
#include "tests/game/player/melee/SeizeRig.h"

namespace finisher_activity_test {

using Receivers = std::vector<zyn::Instance*>;
using test::SeizeRig;

/// The symbol of a name, kept interned for the program's life (a symbol without references
/// is freed, and its id may come back for another name).
uint16_t SymbolOf(const char* name) {
  // A new reference is added on each call, also for a repeated name. Callers receive the id by
  // value, so growth of the vector does not affect them.
  static auto* kept = new std::vector<zyn::Symbol>();  // never destroyed: outlives the symbol table
  kept->emplace_back();
  zyn::Symbol::FromName(kept->back(), name, true);
  return kept->back().Id();
}

int32_t IntOf(zyn::Instance& instance, const char* name) {
  return zyn::VariableRef::MakeInstanceVariable(instance, name).GetInt();
}

/// A leaf finisher of 10 damage with the given damage timing and frame.
packer::MeleeAttackSource Finisher(int32_t timing, int32_t frame = 0) {
  // The first argument is the damage of one hit. Hits() divides by the same 10, so the two have to
  // change together.
  packer::MeleeAttackSource a = packer::MeleeLeaf(10.0f, 0.0f, 200.0f);
  a.record.finisherDamageTiming = timing;
  // Matters for the timing that lands at a frame; the tests of the other timings can leave it at
  // 0.
  a.record.finisherDamageFrame = frame;
  a.record.meleeMoveId = 77;
  // No sweep: the hits counted are the finisher's own.
  a.record.firstSweepFrame = 1000;
  // The last frame lies before the first, so the sweep range is empty whatever frame the attack
  // reaches.
  a.record.lastSweepFrame = 999;
  return a;
}

/// Two NPCs, the attacker's state naming the finisher on entry 422, the victim with 100
/// health, and the attacker's frames driven by its running time.
class FinisherRig {
 public:
  // Loads the one attack and makes the attacker's entry 422 point to it. The entry carries an
  // integer whose payload is the 32-bit word of the attack's pointer, so the value is stored as
  // that word and not as a native pointer.
  explicit FinisherRig(const packer::MeleeAttackSource& attack) {
    s.m.Load({attack});
    tree.entryId = zyn::kEntryStateAttackTree;
    tree.type = zyn::StateControlValue::kInt;
    tree.payload = zyn::Ptr32<const zyn::MeleeAttack>(s.m.Attack(0)).Word();
    s.m.control->Entry(zyn::kEntryStateAttackTree).value = &tree;
    victimHealth = &s.m.GiveHealth(*s.d, 100);
  }
  ~FinisherRig() {
    // The control entries point at values they do not own: the tree member here and, in one test,
    // a local variable. Both are cleared while the controls still exist, so nothing is left
    // pointing at a value that has ended.
    s.m.control->Entry(zyn::kEntryStateAttackTree).value = nullptr;
    s.defenderControl->Entry(zyn::kEntryDeathFromAboveDistance).value = nullptr;
  }
  // A copy would have its entry pointing at the first rig's tree, so copying is ruled out.
  FinisherRig(const FinisherRig&) = delete;
  FinisherRig& operator=(const FinisherRig&) = delete;

  // Puts the station online as the host. In the tests that use it, this one station runs the
  // attacker's and the victim's side.
  void Online() {
    s.role.offline = false;
    s.role.host = true;
  }
  zyn::StateControl* A() { return s.m.control; }
  zyn::StateControl* V() { return s.defenderControl; }
  /// Both sides' starts: the victim's state holds entry 263 once the attacker has bound it.
  void Start() {
    // The order is required: the victim's start works from the binding and attack that the
    // attacker's start has set up.
    zyn::Finisher_Enter(A());
    zyn::MultiplayerFinisher_Enter(V());
  }
  /// One frame of both sides at attack frame t.
  void FrameAt(float t) {
    // The attack frame is the running time since attackStart, so t is added to that start and a
    // test can name frames directly even when the state began at a later running time.
    A()->runningTime = A()->work.melee.attackStart + t;
    zyn::Finisher_Update(A());
    zyn::MultiplayerFinisher_Update(V());
  }
  void End() {
    // The victim leaves first. Online, damage timed for the end lands in this call, before the
    // attacker's exit.
    zyn::MultiplayerFinisher_Exit(V());
    zyn::Finisher_Exit(A());
  }
  // Whole hits of 10 taken from 100: 90 health left gives 1 and 80 gives 2. Division truncates, so
  // a hit weaker than 10 would not be counted.
  int32_t Hits() const { return (100 - victimHealth->currentHealth) / 10; }

  SeizeRig s;
  test::FakeDamageServices damage;
  // The attacker's entry holds this member's address, which is why it lives in the rig and not in
  // the constructor.
  zyn::StateControlValue tree{};
  zyn::HealthComponent* victimHealth = nullptr;
};

TEST(Finisher, BothSidesAreBoundInTheSharedSet) {
  const zyn::StateHandlerRecord* attacker = nullptr;
  const zyn::StateHandlerRecord* victim = nullptr;
  // The list ends at the record with id 0. The walk does not stop at a match, so a repeated id
  // would leave the later record to be checked.
  for (const zyn::StateHandlerRecord* r = zyn::BaseStateHandlers(); r->id != 0; ++r) {
    if (r->id == zyn::kEntryFinisher) attacker = r;
    if (r->id == zyn::kEntryMultiplayerFinisher) victim = r;
  }
  ASSERT_NE(attacker, nullptr);
  ASSERT_NE(victim, nullptr);
  EXPECT_EQ(attacker->enter, &zyn::Finisher_Enter);
  EXPECT_EQ(attacker->resume, &zyn::Finisher_Continue);
  EXPECT_EQ(attacker->update, &zyn::Finisher_Update);
  EXPECT_EQ(attacker->exit, &zyn::Finisher_Exit);
  EXPECT_EQ(victim->enter, &zyn::MultiplayerFinisher_Enter);
  EXPECT_EQ(victim->update, &zyn::MultiplayerFinisher_Update);
  EXPECT_EQ(victim->exit, &zyn::MultiplayerFinisher_Exit);
}

TEST(Finisher, EnterBindsThePairAndPublishesTheMove) {
  packer::MeleeAttackSource attack = Finisher(zyn::kFinisherDamageAtEnd);
  attack.startVariables = {{SymbolOf("test_finisher_pose"), 3}};
  FinisherRig r(attack);
  // Both counts start at different nonzero values, so their being 0 afterwards proves that the
  // start reset them.
  r.s.A().inputUpdates = 5;
  r.s.D().inputUpdates = 6;
  r.A()->runningTime = 40.0f;
  // The counter is not reset between tests, so it is compared as a difference.
  const uint64_t started = zyn::FinishersStarted();
  zyn::Finisher_Enter(r.A());
  EXPECT_EQ(zyn::GetInstance(r.A()->work.melee.seizePartner), r.s.d);
  EXPECT_EQ(zyn::GetInstance(r.V()->work.melee.seizePartner), r.s.a);
  EXPECT_EQ(zyn::GetInstance(r.s.A().partner), r.s.d);
  EXPECT_EQ(zyn::GetInstance(r.s.D().partner), r.s.a);
  EXPECT_EQ(r.s.A().inputUpdates, 0);
  EXPECT_EQ(r.s.D().inputUpdates, 0);
  for (zyn::Instance* c : {r.s.a, r.s.d}) {
    EXPECT_EQ(IntOf(*c, "melee_move_active_id"), 77);
    EXPECT_EQ(IntOf(*c, "test_finisher_pose"), 3);
  }
  // Taken from the running time at the start, so frame 0 of this attack falls at running time 40.
  EXPECT_FLOAT_EQ(r.A()->work.melee.attackStart, 40.0f);
  EXPECT_EQ(r.A()->work.melee.useCounted, 1);
  EXPECT_EQ(r.s.m.npcs.attacks[r.s.a], r.s.m.Attack(0));
  EXPECT_EQ(zyn::FinishersStarted(), started + 1);
}

TEST(Finisher, WithoutAVictimOrAttackNothingIsBound) {
  {
    FinisherRig noVictim(Finisher(zyn::kFinisherDamageAtStart));
    noVictim.s.m.npcs.targets[noVictim.s.a] = nullptr;
    // An old partner is planted in both cases to tell them apart: without a victim the start
    // returns before touching it, while with a victim and no attack it has already cleared it.
    noVictim.s.A().partner = zyn::HandleOf(noVictim.s.d);
    zyn::Finisher_Enter(noVictim.A());
    EXPECT_EQ(zyn::GetInstance(noVictim.s.A().partner), noVictim.s.d) << "no victim: the old binding stays";
    // The damage timing is the start and the rig is offline, so a start that had carried on would
    // have shown a hit here.
    EXPECT_EQ(noVictim.Hits(), 0);
  }
  FinisherRig noAttack(Finisher(zyn::kFinisherDamageAtStart));
  noAttack.s.m.control->Entry(zyn::kEntryStateAttackTree).value = nullptr;
  noAttack.s.A().partner = zyn::HandleOf(noAttack.s.d);
  zyn::Finisher_Enter(noAttack.A());
  EXPECT_EQ(zyn::GetInstance(noAttack.s.A().partner), nullptr) << "the victim found: the binding is cleared";
  EXPECT_EQ(zyn::GetInstance(noAttack.V()->work.melee.seizePartner), nullptr);
  EXPECT_EQ(noAttack.Hits(), 0);
}

// The step at which the one hit lands, for each timing offline and online (a host running
// both characters): the attacker's side offline, the victim's side online.
TEST(Finisher, DamageLandsOnceAtItsMomentByTimingAndNetworkState) {
  // The steps follow the order in which the two sides run, with the victim leaving before the
  // attacker. A frame step runs both updates, so a hit there does not show which side dealt it.
  enum Step { kAttackerEnter, kVictimEnter, kFrame11, kFrame12, kFrame13, kVictimExit, kAttackerExit, kSteps };
  struct Case {
    int32_t timing;
    bool online;
    Step lands;
  };
  const Case cases[] = {
      {zyn::kFinisherDamageAtEnd, false, kAttackerExit},   {zyn::kFinisherDamageAtEnd, true, kVictimExit},
      {zyn::kFinisherDamageAtStart, false, kAttackerEnter}, {zyn::kFinisherDamageAtStart, true, kVictimEnter},
      {zyn::kFinisherDamageAtFrame, false, kFrame12},       {zyn::kFinisherDamageAtFrame, true, kFrame12},
  };
  for (const Case& c : cases) {
    // Frame 12 is given for each timing, so the start and end cases also prove that the frame is
    // ignored when the timing does not use it.
    FinisherRig r(Finisher(c.timing, 12));
    if (c.online) r.Online();
    std::vector<int32_t> hits;
    for (int step = 0; step < kSteps; ++step) {
      switch (step) {
        case kAttackerEnter: zyn::Finisher_Enter(r.A()); break;
        case kVictimEnter: zyn::MultiplayerFinisher_Enter(r.V()); break;
        case kFrame11: r.FrameAt(11.0f); break;
        case kFrame12: r.FrameAt(12.0f); break;
        case kFrame13: r.FrameAt(13.0f); break;
        case kVictimExit: zyn::MultiplayerFinisher_Exit(r.V()); break;
        default: zyn::Finisher_Exit(r.A()); break;
      }
      hits.push_back(r.Hits());
    }
    for (int step = 0; step < kSteps; ++step) {
      // Checks the whole run and not just the total. For end timing online the counts must read 0,
      // 0, 0, 0, 0, 1, 1: an early hit, a missing one or a second one at the attacker's exit would
      // break the row.
      EXPECT_EQ(hits[step], step >= c.lands ? 1 : 0)
          << "timing " << c.timing << (c.online ? " online" : " offline") << ", step " << step;
    }
  }
}

TEST(Finisher, ATimedHitLowersBothFinisherFlags) {
  FinisherRig r(Finisher(zyn::kFinisherDamageAtFrame, 12));
  r.Start();
  EXPECT_EQ(r.A()->work.melee.finisherActive, 1);
  EXPECT_EQ(r.V()->work.melee.finisherActive, 1);
  // Reaching the damage frame exactly is enough: the hit lands at 12, and both sides' active flags
  // drop in the same frame.
  r.FrameAt(12.0f);
  EXPECT_EQ(r.Hits(), 1);
  EXPECT_EQ(r.A()->work.melee.finisherActive, 0);
  EXPECT_EQ(r.V()->work.melee.finisherActive, 0);
}

TEST(MultiplayerFinisher, KickoffGoesOutAtAnOnlineEnterAndOnceMoreOnTheFirstUpdate) {
  FinisherRig r(Finisher(zyn::kFinisherDamageAtEnd));
  r.Online();
  // The heights give 3.5 - 1.0 = 2.5, victim minus attacker, and both characters receive that same
  // signed value.
  r.s.a->position.z = 1.0f;
  r.s.d->position.z = 3.5f;
  r.Start();
  EXPECT_EQ(SeizeRig::Receivers("evMultiplayerKickoffFinisherAnim"), (Receivers{r.s.a, r.s.d}));
  for (zyn::Instance* c : {r.s.a, r.s.d}) {
    EXPECT_FLOAT_EQ(zyn::VariableRef::MakeInstanceVariable(*c, "finisher_height_diff").GetFloat(), 2.5f);
  }
  r.FrameAt(1.0f);
  r.FrameAt(2.0f);
  // The message list accumulates. The first pair is from the victim's start and the second from
  // the first update; the second update adds nothing.
  EXPECT_EQ(SeizeRig::Receivers("evMultiplayerKickoffFinisherAnim"), (Receivers{r.s.a, r.s.d, r.s.a, r.s.d}));
  EXPECT_EQ(r.A()->work.melee.kickoffSent, 1);
  r.End();
  // The completion goes to the victim before the attacker, the opposite order to the kickoff.
  EXPECT_EQ(SeizeRig::Receivers("evMultiplayerFinisherCompleted"), (Receivers{r.s.d, r.s.a}));
  EXPECT_EQ(r.V()->work.melee.finisherAttack, nullptr);
}

TEST(MultiplayerFinisher, OfflineTheVictimSideOnlyKicksOffInItsUpdate) {
  FinisherRig r(Finisher(zyn::kFinisherDamageAtStart));
  zyn::Finisher_Enter(r.A());
  EXPECT_EQ(r.Hits(), 1);
  zyn::MultiplayerFinisher_Enter(r.V());
  // Offline the victim's start sends no kickoff but does store the attack, which the first update
  // needs to send it.
  EXPECT_TRUE(SeizeRig::Receivers("evMultiplayerKickoffFinisherAnim").empty());
  EXPECT_EQ(r.V()->work.melee.finisherAttack, r.s.m.Attack(0));
  r.FrameAt(1.0f);
  EXPECT_EQ(SeizeRig::Receivers("evMultiplayerKickoffFinisherAnim"), (Receivers{r.s.a, r.s.d}));
  r.End();
  // The hit of the attacker's start stays the only one; neither the victim's side nor the exits
  // add another.
  EXPECT_EQ(r.Hits(), 1);
  EXPECT_TRUE(SeizeRig::Receivers("evMultiplayerFinisherCompleted").empty());
}

TEST(Finisher, HoldFramesKeepThePlacedAttackerWaitingUntilTheyPass) {
  packer::MeleeAttackSource attack = Finisher(zyn::kFinisherDamageAtEnd);
  attack.record.holdFrames = 10;
  zyn::SeizePlacement placement{};
  // The placement names the variable to drive and the value it takes once the hold is over, here
  // 1.
  placement.attacker.waitSymbol = SymbolOf("test_finisher_wait");
  placement.attacker.waitValue = 1;
  attack.placement = packer::SeizePlacementSource{placement};
  FinisherRig r(attack);
  // Set to true beforehand so that the false found after the start must have been written by it.
  zyn::VariableRef::MakeInstanceVariable(*r.s.a, "test_finisher_wait").SetBool(1);
  r.Start();
  const auto waiting = [&] { return zyn::VariableRef::MakeInstanceVariable(*r.s.a, "test_finisher_wait").GetBool(); };
  EXPECT_FALSE(waiting());
  // The hold includes its last frame: with holdFrames 10 the variable is still false at 10 and
  // takes its wait value at 11.
  r.FrameAt(10.0f);
  EXPECT_FALSE(waiting());
  r.FrameAt(11.0f);
  EXPECT_TRUE(waiting());
}

TEST(Finisher, ASyncRecordWithoutPlacementSendsItsEventAndHoldsTheSyncWait) {
  packer::MeleeAttackSource attack = Finisher(zyn::kFinisherDamageAtEnd);
  // With no placement there is no wait symbol to drive, so the hold works on the fixed variable
  // sync_anim_wait: false through frame 4, true at 5.
  attack.record.holdFrames = 4;
  attack.record.useFinisherSync = 1;
  attack.finisherSync = {{2.0f, 0.5f, zyn::EventManager::MakeEventId("evTestFinisherStart"), 0, {}}};
  FinisherRig r(attack);
  r.Start();
  // The event goes to the victim alone, already during the start.
  EXPECT_EQ(SeizeRig::Receivers("evTestFinisherStart"), Receivers{r.s.d});
  zyn::VariableRef::MakeInstanceVariable(*r.s.a, "sync_anim_wait").SetBool(0);
  r.FrameAt(4.0f);
  EXPECT_FALSE(zyn::VariableRef::MakeInstanceVariable(*r.s.a, "sync_anim_wait").GetBool());
  r.FrameAt(5.0f);
  EXPECT_TRUE(zyn::VariableRef::MakeInstanceVariable(*r.s.a, "sync_anim_wait").GetBool());
}

TEST(Finisher, ADeathFromAboveStandsAtTheVictimsDistance) {
  FinisherRig r(Finisher(zyn::kFinisherDamageAtEnd));
  const zyn::FinisherSync plain{2.0f, 0.5f, zyn::EventManager::MakeEventId("evTestFinisherStart"), 0, {}};
  zyn::FinisherSync fromAbove = plain;
  // The two records differ in the victim event alone, so that event is what switches the distance
  // from the record's own 2.0 to the victim's entry 664.
  fromAbove.victimEvent = zyn::EventManager::MakeEventId("evFinisherInitiatedDeathFromAbove");
  EXPECT_FLOAT_EQ(zyn::FinisherStandDistance(plain, r.s.d), 2.0f);
  EXPECT_FLOAT_EQ(zyn::FinisherStandDistance(fromAbove, r.s.d), 0.0f) << "no entry 664: 0";
  zyn::StateControlValue distance{};
  distance.entryId = zyn::kEntryDeathFromAboveDistance;
  distance.type = zyn::StateControlValue::kFloat;
  const float value = 6.5f;
  // The payload is an integer word, so the float's bits are copied in; an assignment would convert
  // 6.5 to 6.
  std::memcpy(&distance.payload, &value, sizeof value);
  r.V()->Entry(zyn::kEntryDeathFromAboveDistance).value = &distance;
  EXPECT_FLOAT_EQ(zyn::FinisherStandDistance(fromAbove, r.s.d), 6.5f);
  EXPECT_FLOAT_EQ(zyn::FinisherStandDistance(fromAbove, nullptr), 0.0f);
}

TEST(Finisher, TheLockstepTestBreaksPastADriftOfTwoOnTheDecidingStation) {
  struct Case {
    const char* station;
    bool offline, host;
    int32_t own, other;  // the counts before the call
    bool broken;
  };
  // The call raises the caller's own count before comparing. Offline, 1 becomes 2 and a drift of 2
  // still passes, while 2 becomes 3 and breaks. On the host, -4 becomes -3 and breaks, and -3
  // becomes -2 and passes. The client neither counts nor breaks.
  const Case cases[] = {
      {"offline", true, false, 1, 0, false}, {"offline", true, false, 2, 0, true},
      {"host", false, true, 2, 0, true},     {"host", false, true, -4, 0, true},
      {"host", false, true, -3, 0, false},   {"client", false, false, 2, 0, false},
  };
  for (const Case& c : cases) {
    FinisherRig r(Finisher(zyn::kFinisherDamageAtEnd));
    r.s.role.offline = c.offline;
    r.s.role.host = c.host;
    r.s.A().inputUpdates = c.own;
    r.s.D().inputUpdates = c.other;
    // The message list is shared by the rigs, so it is emptied to leave just what this call sends.
    test::SeizeMessages().clear();
    EXPECT_EQ(zyn::CheckFinisherBroken(r.s.a, r.s.d), c.broken) << c.station << " " << c.own;
    // The partner is told first, then the caller's own character.
    const Receivers told = c.broken ? Receivers{r.s.d, r.s.a} : Receivers{};
    EXPECT_EQ(SeizeRig::Receivers("evSeizeErrorOccured"), told) << c.station << " " << c.own;
    EXPECT_EQ(r.s.A().inputUpdates, c.station == std::string("client") ? c.own : c.own + 1);
  }
  FinisherRig r(Finisher(zyn::kFinisherDamageAtEnd));
  test::SeizeMessages().clear();
  // A missing partner counts as broken and leaves one character to tell, while a missing first
  // character gives false.
  EXPECT_TRUE(zyn::CheckFinisherBroken(r.s.a, nullptr));
  EXPECT_EQ(SeizeRig::Receivers("evSeizeErrorOccured"), Receivers{r.s.a});
  EXPECT_FALSE(zyn::CheckFinisherBroken(nullptr, r.s.a));
}

TEST(Finisher, AnAttackerBelowZeroHealthAtAPlacedExitTellsBoth) {
  packer::MeleeAttackSource attack = Finisher(zyn::kFinisherDamageAtEnd);
  // An empty placement is enough for the attack to count as placed.
  attack.placement = packer::SeizePlacementSource{};
  {
    FinisherRig r(attack);
    zyn::HealthComponent& attackerHealth = r.s.m.GiveHealth(*r.s.a, 10);
    r.Start();
    // Lowered after the start, so it is the exit that finds the attacker below zero. Exactly 0 is
    // not covered here.
    attackerHealth.currentHealth = -1;
    r.End();
    EXPECT_EQ(SeizeRig::Receivers("finisherAttackerDied"), (Receivers{r.s.d, r.s.a}));
    EXPECT_EQ(r.s.m.npcs.attacks[r.s.a], nullptr);
    EXPECT_EQ(r.A()->work.melee.useCounted, 0);
  }

  // The same death without a placement sends nothing, so the message belongs to placed finishers.
  FinisherRig unplaced(Finisher(zyn::kFinisherDamageAtEnd));
  zyn::HealthComponent& unplacedHealth = unplaced.s.m.GiveHealth(*unplaced.s.a, 10);
  unplaced.Start();
  unplacedHealth.currentHealth = -1;
  test::SeizeMessages().clear();
  unplaced.End();
  EXPECT_TRUE(SeizeRig::Receivers("finisherAttackerDied").empty());
}

/// A finisher placed by ground-aligned halves straightened from frame 5 at 3 degrees a frame,
/// the attacker's half dropping it to the ground at the exit.
packer::MeleeAttackSource GroundAlignedFinisher(int32_t attackerTime, int32_t victimTime) {
  packer::MeleeAttackSource attack = Finisher(zyn::kFinisherDamageAtEnd);
  zyn::SeizePlacement placement{};
  for (zyn::SeizePlacementSide* half : {&placement.attacker, &placement.defender}) {
    half->groundAlign = 1;
    half->straightenRate = 3.0f;
  }
  // For these halves the alignment value is the attack frame from which straightening begins, and
  // each half has its own.
  placement.attacker.alignmentValue = attackerTime;
  placement.defender.alignmentValue = victimTime;
  placement.attacker.dropAtDetach = 1;
  placement.attacker.waitSymbol = SymbolOf("test_finisher_wait");
  placement.attacker.waitValue = 1;
  attack.placement = packer::SeizePlacementSource{placement};
  return attack;
}

// Leans the character by 10 degrees about y and gives it a heading of 1. IsTilted leaves z out, so
// a kept heading does not count as a tilt.
void Tilt(zyn::Instance* x) { x->rotation = {0.0f, 10.0f * zyn::kRadiansPerDegree, 1.0f, zyn::kEulerOrderDefault}; }
bool IsTilted(const zyn::Instance* x) { return x->rotation.x != 0.0f || x->rotation.y != 0.0f; }

TEST(Finisher, APlacedPairIsStraightenedWhenDueAndTheAttackerDroppedAtTheExit) {
  test::SeizeFloor floor;
  FinisherRig r(GroundAlignedFinisher(5, 5));
  // One frame passes per update, so the rate of 3 degrees a frame takes exactly 3 off the 10 and
  // leaves 7 after the update at frame 5.
  r.s.m.rig.clock.step = 1.0f;
  r.Start();
  Tilt(r.s.a);
  Tilt(r.s.d);
  r.FrameAt(4.0f);
  EXPECT_FLOAT_EQ(r.s.a->rotation.y, 10.0f * zyn::kRadiansPerDegree) << "before its straighten time";
  r.FrameAt(5.0f);
  for (zyn::Instance* x : {r.s.a, r.s.d}) {
    EXPECT_NEAR(x->rotation.y, 7.0f * zyn::kRadiansPerDegree, 1e-6f);
    EXPECT_FLOAT_EQ(x->rotation.z, 1.0f) << "the heading stays";
  }
  // Lifted well above the floor at 0, so the drop at the exit is visible.
  r.s.a->position.z = 45.0f;
  zyn::VariableRef::MakeInstanceVariable(*r.s.a, "test_finisher_wait").SetBool(1);
  r.End();
  EXPECT_FLOAT_EQ(r.s.a->position.z, 0.0f) << "on the floor below";
  EXPECT_FALSE(zyn::VariableRef::MakeInstanceVariable(*r.s.a, "test_finisher_wait").GetBool());
  // Just 3 of the 10 degrees had been worked off during the updates; the exit removes the rest at
  // once.
  EXPECT_FALSE(IsTilted(r.s.a));
  EXPECT_FALSE(IsTilted(r.s.d));
}

// A half whose straighten time is 888 or more leaves its character tilted at the exit.
TEST(Finisher, AStraightenTimeOf888OrMoreLeavesTheCharacterTiltedAtTheExit) {
  struct Case {
    int32_t attackerTime, victimTime;
    bool attackerTilted, victimTilted;
  };
  // The first row is the last time that still levels. The other two put one half past the limit at
  // a time, so each character must follow its own half's time and not its partner's.
  for (const Case& c : {Case{887, 887, false, false}, Case{888, 5, true, false}, Case{5, 900, false, true}}) {
    test::SeizeFloor floor;
    FinisherRig r(GroundAlignedFinisher(c.attackerTime, c.victimTime));
    r.Start();
    Tilt(r.s.a);
    Tilt(r.s.d);
    // No frame has run, so any levelling seen below was done by the exit.
    r.End();
    EXPECT_EQ(IsTilted(r.s.a), c.attackerTilted) << c.attackerTime << " " << c.victimTime;
    EXPECT_EQ(IsTilted(r.s.d), c.victimTilted) << c.attackerTime << " " << c.victimTime;
  }
}

TEST(Finisher, ContinueRestartsTheSameUseUnlessEntry426Holds) {
  FinisherRig r(Finisher(zyn::kFinisherDamageAtStart));
  zyn::Finisher_Enter(r.A());
  const uint64_t started = zyn::FinishersStarted();
  zyn::StateControlValue keep{};
  keep.entryId = zyn::kEntryKeepAttack;
  keep.type = zyn::StateControlValue::kBool;
  keep.payload = 1;
  r.A()->Entry(zyn::kEntryKeepAttack).value = &keep;
  // With entry 426 true the use goes on untouched: no new start is counted and the start damage
  // does not land again.
  zyn::Finisher_Continue(r.A());
  EXPECT_EQ(zyn::FinishersStarted(), started);
  EXPECT_EQ(r.Hits(), 1);
  // The entry points at this local, so changing the payload is enough to change the answer.
  keep.payload = 0;
  zyn::Finisher_Continue(r.A());
  // The rig's destructor does not clear this entry, and the local ends before the rig does, so the
  // pointer is removed here.
  r.A()->Entry(zyn::kEntryKeepAttack).value = nullptr;
  EXPECT_EQ(zyn::FinishersStarted(), started + 1);
  EXPECT_EQ(r.Hits(), 2);
  // The restart dealt a second hit and counted a second start, yet the use mark is 1, as after a
  // single start.
  EXPECT_EQ(r.A()->work.melee.useCounted, 1);
}

}  // namespace finisher_activity_test
