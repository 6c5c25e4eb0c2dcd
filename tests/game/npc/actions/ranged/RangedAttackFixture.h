/*
 * Puts fakes for the ranged world and for carrying into their service slots for as long as the
 * fixture lives, so that a toss action or its precondition runs against plain fields. A test sets
 * those fields to shape the world and reads the counters to see what was asked of it. Setters
 * write the same fields the getters read, so a change made by the action shows in its next query.
 * The constructor fills the definition first, a test then tunes it through Data(), and Run drives
 * an action by moving the shared clock.
 */
#pragma once
// The attack fixture with the ranged world faked: an NPC in fire mode with a loaded weapon in
// hand, a band of 0 to 2000 and a burst request, the target 100 ahead; named events sent to
// the NPC are counted.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "game/npc/actions/ranged/ActionAttackToss.h"
#include "game/npc/actions/ranged/NpcRangedWorld.h"
#include "game/npc/actions/ranged/RangedTuning.h"
#include "game/npc/conduct/NpcCarrying.h"
#include "tests/game/npc/NamedEventCounter.h"
#include "tests/game/npc/actions/AttackFixture.h"

namespace test {

// No answer depends on the NPC passed in, so every NPC of a test shares one weapon, magazine and
// weapon set.
class FakeRangedWorld final : public NpcRangedWorld {
 public:
  bool HasWeapon(NpcComponent&) override { return weapon; }
  int32_t LoadedRounds(NpcComponent&) override { return rounds; }
  bool UsesSecondaryAmmo(NpcComponent&) override { return false; }
  bool HasSecondaryAmmo(NpcComponent&) override { return false; }
  int32_t MagazineCapacity(NpcComponent&) override { return capacity; }
  // The number replaces the round count and is not added to it: with 4 rounds loaded, a call with
  // 10 leaves 10, not 14. Nothing clamps it to capacity.
  void TopUpMagazine(NpcComponent&, int32_t n) override { rounds = n; }
  void SendReadyNotice(NpcComponent&) override { ++readyNotices; }
  int32_t WeaponMode(NpcComponent&) override { return mode; }
  void SetWeaponMode(NpcComponent&, int32_t m) override { mode = m; }
  void StopWeaponFiring(NpcComponent&) override { ++stops; }
  void SelectWeaponSet(NpcComponent&, int32_t s, bool) override { set = s; }
  int32_t CurrentWeaponSet(NpcComponent&) override { return set; }
  // Matches by address and for set 0 alone. While setZeroWeapon is null nothing matches, since a
  // reference never has a null address.
  bool IsSetWeapon(NpcComponent&, int32_t s, zyn::Instance& item) override { return s == 0 && &item == setZeroWeapon; }
  bool FindAttackPoint(NpcComponent&, zyn::Instance&, RangedAttackPoint* out) override {
    // The point is copied out even when hasPoint is false, so the return value alone tells whether
    // it counts.
    if (out != nullptr) *out = point;
    return hasPoint;
  }
  // One call both reserves and releases. A reservation is answered from reservable and not
  // remembered, while a release succeeds and is counted even with nothing reserved before it.
  bool ReservePoint(NpcComponent&, zyn::Instance&, bool reserve) override {
    if (reserve) return reservable;
    ++releases;
    return true;
  }
  void BeginPointUse(NpcComponent&, zyn::Instance&) override {}
  void EndPointUse(NpcComponent&, zyn::Instance&, int32_t) override {}
  void StartPointCooldown(NpcComponent&, zyn::Instance&, float) override {}
  bool AllowsAttack(NpcComponent&, zyn::Instance&, int32_t) override { return allows; }
  void RegisterAttack(NpcComponent&, zyn::Instance&, int32_t) override { ++registered; }
  void ReleaseAttack(NpcComponent&, zyn::Instance&, int32_t) override {}
  float AttackKindCooldown(int32_t) override { return 0.0f; }
  void BroadcastAttackStimulus(NpcComponent&, zyn::Instance&, float) override {}
  bool TrackSuppression(NpcComponent&) override { return false; }
  bool CoverUsable(NpcComponent&, zyn::CoverPoint&) override { return true; }
  void SquadAttackNotice(NpcComponent&, zyn::Instance&) override {}
  bool BeginThrowableUse(NpcComponent&, zyn::Instance&) override { return source; }
  // Keeps only the latest outcome. The counter is needed beside it, because a use that never ended
  // and one that ended uncompleted both leave the flag false.
  void EndThrowableUse(NpcComponent&, zyn::Instance&, bool completed) override {
    ++sourceUseEnds;
    sourceUseCompleted = completed;
  }
  void SwitchPlanning(NpcComponent&, bool) override {}
  bool Anchor(NpcComponent&, zyn::Vector3*) override { return false; }
  void RemoveTarget(zyn::Instance&) override {}
  bool TargetUnreachable(NpcComponent&, zyn::Instance&) override { return unreachable; }
  int32_t Difficulty() override { return difficulty; }
  bool PlayerTakesPerfectAim(zyn::Instance&) override { return false; }
  bool PlayerProtected(zyn::Instance&) override { return false; }
  bool PlayerShowsNoFlaggedItem(zyn::Instance&) override { return false; }
  float LeastPlayerViewAngle(NpcComponent&) override { return kNoPlayerView; }
  float HealthFraction(zyn::Instance&) override { return 1.0f; }

  bool weapon = true, hasPoint = false, reservable = true, allows = true, unreachable = false;
  bool source = false;  ///< the step's object offers a throwable-source use
  int32_t sourceUseEnds = 0;
  bool sourceUseCompleted = false;
  int32_t rounds = 10, capacity = 10, mode = 0, set = 0, difficulty = 1;
  int32_t readyNotices = 0, stops = 0, releases = 0, registered = 0;
  RangedAttackPoint point;
  zyn::Instance* setZeroWeapon = nullptr;
};

/// The NPC's carrying faked: what it picks up is in its hands at once, and throws are counted.
class FakeTossCarrying final : public NpcCarrying {
 public:
  zyn::Instance* CarriedObject(NpcComponent&) override { return carried; }
  void SetCarriedObject(NpcComponent&, zyn::Instance* object) override { carried = object; }
  bool CarryReady(NpcComponent&) override { return carried != nullptr; }
  void PickUpObject(NpcComponent&, zyn::Instance& source) override { carried = &source; }
  void ThrowCarriedObject(NpcComponent&) override {
    if (carried != nullptr) ++throws;  // nothing in its hands: nothing thrown
    carried = nullptr;
  }
  // The out pointer is never written, so a caller reads back whatever it held before. With spared
  // left null no target is refused.
  bool FindThrowObject(NpcComponent&, zyn::Instance& target, zyn::Instance**) override { return &target != spared; }
  bool MayAttackFromRange(NpcComponent&, zyn::Instance&, int32_t, float, bool, bool) override { return true; }
  void SetAttacking(NpcComponent&, int32_t, zyn::Instance*) override {}
  bool HasRigidBody(zyn::Instance&) override { return false; }

  zyn::Instance* carried = nullptr;
  zyn::Instance* spared = nullptr;  ///< a target whose attack interaction takes no throws
  int32_t throws = 0;
};

class RangedAttackFixture : public AttackFixture {
 public:
  static constexpr int32_t kBurstRequest = 11;
  static constexpr int32_t kIdleRequest = 12;

  RangedAttackFixture() {
    NpcData& d = Data();
    // Assigns the whole word, dropping other flags; tests add theirs with |= afterwards to stay in
    // fire mode.
    d.flagWord = NpcData::kRangedFireMode;
    d.minRange = 0.0f;
    d.maxRange = 2000.0f;
    d.maxAimPitch = 90.0f;
    d.burstRequest = kBurstRequest;
    d.idleRequest = kIdleRequest;
    d.burstsPerAttack = 3;
    // Negative switches the shot limit off; 0 would refuse the attack before the first shot.
    d.shooterShotLimit = -1;
    d.maxBurstTime = -1.0f;
    d.losPatience = -1.0f;
    d.losPatienceAtCover = -1.0f;
    d.coverIntervalScale = 1.0f;
    d.pressureAimScale = 1.0f;
    d.attackKind = 4;
  }
  Action_Attack_Toss& MakeRanged() { return Make<Action_Attack_Toss>(); }
  /// Updates `times` times, the clock stepping `stepMs` before each; the last result.
  int32_t Run(Action_Attack_Toss& a, int32_t times, uint32_t stepMs = 100) {
    // Starting from kRunning lets the loop begin, and is also the answer when times is 0.
    int32_t r = Action_Attack_Toss::kRunning;
    for (int32_t i = 0; i < times && r == Action_Attack_Toss::kRunning; ++i) {
      // The clock moves before the update, so the first update already sees stepMs gone by; three
      // running updates at the default step add 300 ms. Once a result ends the loop, the clock
      // stays at the time of that update.
      world.clock.now += stepMs;
      // The frame time is fixed and does not follow stepMs: by default the clock gains 100 ms for
      // each thirtieth of a second passed in.
      r = a.Update(1.0f / 30.0f);
    }
    return r;
  }

  FakeRangedWorld ranged;
  // Has to follow the fake it refers to: members are destroyed in reverse order, so the slot is
  // let go while the fake still exists. The carrying pair below keeps the same order.
  zyn::ScopedService<NpcRangedWorld> useRanged{NpcRangedWorldSlot(), ranged};
  FakeTossCarrying carrying;
  zyn::ScopedService<NpcCarrying> useCarrying{NpcCarryingSlot(), carrying};
  NamedEventCounter events;
};

}  // namespace test
