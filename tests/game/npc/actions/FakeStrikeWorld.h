/*
 * Plays the NPC's body, squad and target interaction for a running attack, with answers read from
 * public fields and effects kept as counts, lists or last values. A body request returns a slot
 * linked to one shared record, so a test moves the attack on by changing that record's status
 * between updates. Finishes are collected in order, which lets a test check both how often an
 * attack ended and with which times. The object must outlive the slots it hands out, because they
 * point into it.
 */
#pragma once
// A settable stand-in for what a running attack asks of the NPC's body, squad, the melee
// system and the target's interaction: requests get tickets whose status the test sets.

#include <cstdint>
#include <vector>

#include "game/npc/actions/NpcStrikeWorld.h"

namespace test {

class FakeStrikeWorld final : public NpcStrikeWorld {
 public:
  // Holds the parts of a finish report that tests compare; the other two integers of the call are
  // dropped.
  struct Finish {
    int32_t kind;
    float retry;
    float lockout;
  };
  // Every request writes its status into the same record, so a new request also changes what
  // earlier slots read. With refuseRequests at 2, the first two requests fail and the third runs.
  NpcRequestSlot PlayRequest(NpcComponent&, int32_t request) override {
    // Refused requests are listed too, so the list shows each attempt, including retries.
    requests.push_back(request);
    NpcRequestSlot slot;
    slot.link = &record;
    record.status = refuseRequests > 0 ? NpcRequestSlot::kFailed : NpcRequestSlot::kRunning;
    if (refuseRequests > 0) --refuseRequests;
    return slot;
  }
  void TrackStrike(NpcComponent&, zyn::Instance&) override { ++tracked; }
  void AttackFinished(NpcComponent&, int32_t, int32_t kind, int32_t, float retry, float lockout) override {
    finishes.push_back({kind, retry, lockout});
  }
  void ReselectMovementSet(NpcComponent&) override {}
  void SetLookTarget(NpcComponent&, zyn::Instance* target) override { lookTarget = target; }
  void UseCombatMovement(NpcComponent&) override { ++combatMovement; }
  void LeaveFormationMovement(NpcComponent&) override { ++leftFormation; }
  void UpdateFormationMovement(NpcComponent&) override { ++formationUpdates; }
  zyn::Instance* SquadTarget(NpcComponent&) override { return squadTarget; }
  bool SquadHasFormationPoint(NpcComponent&) override { return formationPoint; }
  // The choice is written even when the answer is false, so a caller has to go by the return
  // value.
  bool ChooseMeleeWeapon(NpcComponent&, MeleeWeaponChoice* choice) override {
    *choice = weaponChoice;
    return hasWeaponChoice;
  }
  // Returns whatever instance the test placed in weapon; the default null stands for a birth that
  // yields nothing.
  zyn::Instance* BirthMeleeWeapon(NpcComponent&, const MeleeWeaponChoice&) override { return weapon; }
  uint32_t SeenForMs(NpcComponent&) override { return seenMs; }
  bool StandsInFire(NpcComponent&) override { return inFire; }
  bool SquadStrikes(NpcComponent&, zyn::Instance&) override { return squadStrikes; }
  float AwayFromSquadDegrees(NpcComponent&) override { return awayFromSquad; }
  bool CanSeizeNow(NpcComponent&, zyn::Instance&) override { return seizable; }
  bool SeizeVulnerable(zyn::Instance&) override { return vulnerable; }
  bool Injured(zyn::Instance&) override { return injured; }
  // A property counts as true just when the test listed its number, so an empty list makes them
  // all false.
  bool TargetPropertyTrue(zyn::Instance&, int16_t property) override {
    for (int16_t p : trueProperties)
      if (p == property) return true;
    return false;
  }
  bool OffersAnyInteraction(NpcComponent&, zyn::Instance&) override { return false; }
  bool HasPrimaryWeaponChoice(NpcComponent&) override { return false; }
  bool RouteFits(NpcComponent&, const zyn::Vector3&, int32_t, int32_t, float) override { return routeFits; }
  void ShareHeroic(NpcComponent&, bool on) override { sharedHeroic = on; }
  void ReleaseWeaponHeld(NpcComponent&) override { ++weaponReleases; }
  uint32_t InteractionEntryFlags(NpcComponent&, zyn::Instance&) override { return entryFlags; }
  bool InteractionEndsCombo(NpcComponent&, zyn::Instance&, uint32_t) override { return false; }
  void TriggerInteraction(NpcComponent&, zyn::Instance&) override { ++triggered; }
  float PointCooldown(NpcComponent&, zyn::Instance&) override { return pointCooldown; }
  // Keeps the last cooldown's length without feeding it back: PointCooldown goes on returning
  // pointCooldown until the test changes that field.
  void StartPointCooldown(NpcComponent&, zyn::Instance&, int32_t, float seconds) override { startedCooldown = seconds; }
  void ApplyAssignments(NpcComponent&, zyn::Instance&) override { ++assignmentsApplied; }
  void SetInteractionTarget(NpcComponent&, zyn::Instance* target) override { interactionTarget = target; }

  /// The status every ticket handed out reads.
  NpcRequestSlot record;
  std::vector<int32_t> requests;
  std::vector<Finish> finishes;
  // Counts down by one with each refused request and stops at zero.
  int32_t refuseRequests = 0;
  zyn::Instance* lookTarget = nullptr;
  zyn::Instance* squadTarget = nullptr;
  bool formationPoint = false;
  zyn::Instance* interactionTarget = nullptr;
  zyn::Instance* weapon = nullptr;
  MeleeWeaponChoice weaponChoice;
  std::vector<int16_t> trueProperties;
  bool vulnerable = false, injured = false, routeFits = true, sharedHeroic = false;
  int32_t weaponReleases = 0;
  bool hasWeaponChoice = false, inFire = false, squadStrikes = true, seizable = false;
  // The largest value makes the target count as seen for as long as can be expressed, so a minimum
  // seen time is met unless a test lowers it.
  uint32_t seenMs = UINT32_MAX, entryFlags = 0;
  // A negative angle means there is no squad of two or more to face away from, the same convention
  // the follow-up check uses.
  float awayFromSquad = -1.0f, pointCooldown = 0.0f, startedCooldown = 0.0f;
  int32_t tracked = 0, combatMovement = 0, leftFormation = 0, formationUpdates = 0, triggered = 0,
          assignmentsApplied = 0;
};

}  // namespace test
