/*
 * Answers an attack's questions about the NPC's surroundings from public fields that a test sets
 * beforehand, so no squad, navigation mesh or camera has to exist. Calls that would change the
 * world leave a count or their last argument behind, which the test reads after the attack code
 * has run. A few answers are fixed, such as the target rules agreeing and the mover radius of 25.
 * The helper at the end gives an instance the transform that facing and distance checks read.
 */
#pragma once
// A settable stand-in for what attacks ask of the NPC's surroundings, and upright instances
// for the attack tests.

#include <algorithm>
#include <cstdint>

#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/TransformComponent.h"
#include "game/npc/actions/NpcAttackWorld.h"

namespace test {

class FakeAttackWorld final : public NpcAttackWorld {
 public:
  bool HoldsObject(NpcComponent&) override { return holds; }
  uint32_t TimeSinceTargetSeen(NpcComponent&) override { return unseenMs; }
  bool MayEngageAlone(NpcComponent&) override { return engageAlone; }
  bool MovesUnderSquad(NpcComponent&) override { return underSquad; }
  bool SquadLetsAttack(NpcComponent&) override { return squadLets; }
  // The range is recorded before the answer, so a test can check what was asked for even when the
  // slot is refused, which is the default.
  bool RequestSquadSlot(NpcComponent&, zyn::Instance&, float range, bool, bool) override {
    squadRange = range;
    return squadSlot;
  }
  bool IsInteractionTarget(NpcComponent&, zyn::Instance&) override { return false; }
  bool Sees(NpcComponent&, zyn::Instance&) override { return sees; }
  bool PathConnects(NpcComponent&, const zyn::Vector3&, const zyn::Vector3&) override { return connects; }
  int32_t GuardKind(NpcComponent&) override { return guard; }
  // The answer lies straight above or below the query by meshGap: with a gap of 80, a query at z
  // 10 returns z 90. Recording the query shows which point the attack tested.
  zyn::Vector3 NearestMeshPoint(NpcComponent&, const zyn::Vector3& p) override {
    lastMeshQuery = p;
    ++meshQueries;
    return {p.x, p.y, p.z + meshGap, 0.0f};
  }
  bool OffersAttackInteraction(NpcComponent&, zyn::Instance&) override { return interaction; }
  int32_t AttackPointCount(NpcComponent&, zyn::Instance&) override { return pointCount; }
  int32_t ChooseAttackPoint(NpcComponent&, zyn::Instance&, float radius) override {
    pointRadius = radius;
    return chosenPoint;
  }
  bool InteractionAsksRun(NpcComponent&, zyn::Instance&) override { return asksRun; }
  // The index is ignored, so every attack point coincides with the target's own position.
  zyn::Vector3 AttackPoint(zyn::Instance& target, int32_t) override { return target.position; }
  zyn::Vector3 AttackPointFacing(zyn::Instance&, int32_t) override { return facing; }
  // The instance is compared by address, so a null forbidden matches no target and typeAllowed
  // alone decides.
  bool CanAttackType(NpcComponent&, zyn::Instance& target, int32_t) override {
    return typeAllowed && &target != forbidden;
  }
  bool TargetRulesAllow(NpcComponent&, zyn::Instance&) override { return true; }
  bool IsAttackerOf(NpcComponent&, zyn::Instance&) override { return false; }
  bool HasAttackerRoom(zyn::Instance&) override { return attackerRoom; }
  // The conditional picks which counter to raise; equal begun and ended counts mean that each
  // noted start had its end.
  void NoteAttack(NpcComponent&, zyn::Instance&, int32_t, bool begin) override { (begin ? begun : ended) += 1; }
  void SquadEngages(NpcComponent&, zyn::Instance&) override { ++squadEngaged; }
  void RegisterAttacker(NpcComponent&, zyn::Instance&) override { ++registered; }
  // The count covers all releases, but releasedStruck keeps just the last one's value.
  void ReleaseAttacker(NpcComponent&, zyn::Instance&, int32_t, bool struck) override {
    ++released;
    releasedStruck = struck;
  }
  // Reserving and giving back share this call and both succeed; separate counters let a test see
  // whether a reservation was returned.
  bool ReserveAttackPoint(NpcComponent&, zyn::Instance&, int32_t, bool reserve) override {
    reserve ? ++reserved : ++unreserved;
    return true;
  }
  void TellInteraction(NpcComponent&, zyn::Instance&, int32_t message) override { lastInteractionMessage = message; }
  void SendMoveToAttackRange(NpcComponent&) override { ++farApproaches; }
  void BroadcastAttacking(NpcComponent&, zyn::Instance&) override { ++broadcasts; }
  bool HasStandaloneMove(NpcComponent&) override { return standaloneMove; }
  bool ReachCheckOn(NpcComponent&) override { return reachCheck; }
  float MoverRadius(NpcComponent&) override { return 25.0f; }
  bool Interruptible(NpcComponent&) override { return interruptible; }
  bool HoldsPlan(NpcComponent&) override { return holdsPlan; }
  bool InSession() override { return session; }
  // Copies no more than the caller has room for: with three cameras set and a max of 2, two are
  // written and 2 is returned. A test must keep cameraCount within kMaxCameras, since the loop
  // reads the array up to it.
  uint32_t PlayerCameras(NpcAttackCamera* out, uint32_t max) override {
    const uint32_t n = std::min(cameraCount, max);
    for (uint32_t i = 0; i < n; ++i) out[i] = cameras[i];
    return n;
  }

  bool holds = false, engageAlone = false, underSquad = false, squadLets = true, squadSlot = false, sees = true;
  bool connects = true, interaction = false, asksRun = false, typeAllowed = true, attackerRoom = true, session = false;
  uint32_t unseenMs = 0;
  int32_t guard = kNotGuarding, pointCount = 0, chosenPoint = kNoPoint;
  float meshGap = 0.0f, squadRange = 0.0f, pointRadius = 0.0f;
  zyn::Instance* forbidden = nullptr;  ///< the one instance no attack type may be used on
  zyn::Vector3 facing = {1, 0, 0, 0};
  zyn::Vector3 lastMeshQuery = {};
  NpcAttackCamera cameras[kMaxCameras] = {};
  uint32_t cameraCount = 0;
  bool standaloneMove = false, reachCheck = false, interruptible = true, holdsPlan = false, releasedStruck = false;
  int32_t begun = 0, ended = 0, squadEngaged = 0, registered = 0, released = 0, reserved = 0, unreserved = 0;
  int32_t lastInteractionMessage = 0, farApproaches = 0, broadcasts = 0, meshQueries = 0;
};

/// Rows for an upright instance facing +X (forward is the negated second row).
inline void Upright(zyn::Instance& instance) {
  // An existing transform is reused, so calling this again on the same instance only rebuilds its
  // root matrix.
  zyn::TransformComponent* transform = zyn::TransformComponent::Of(&instance);
  if (transform == nullptr) {
    transform = zyn::TransformComponent::Create(instance);
    // The matrix storage has to exist before RootMatrix is written below.
    transform->AllocateMatrices(1, false);
  }
  // The second row is -X, and negating it gives the +X forward direction.
  transform->RootMatrix()->Build({0, 1, 0, 0}, {-1, 0, 0, 0}, {0, 0, 1, 0}, instance.position);
}

}  // namespace test
