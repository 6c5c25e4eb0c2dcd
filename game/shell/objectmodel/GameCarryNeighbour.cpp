/*
 * Answers the carrying code by finding the Player behind an instance and reading or writing that
 * player's state. For an instance that is no player, a query gives null or falls back to the least
 * neighbour, and a setter does nothing. Calls with no player-side answer go straight to the least
 * neighbour held as a member. One static object is installed in the carry slot, and its aim point
 * query shares PlayerStoredAimPoint with callers outside the slot.
 */
#include "game/shell/objectmodel/GameCarryNeighbour.h"

#include "engine/core/variables/VariableRef.h"
#include "engine/script/natives/instances/InstanceScriptEvents.h"
#include "engine/script/natives/instances/NsInstance.h"
#include "game/components/neighbours/CarryNeighbour.h"
#include "game/net/session/NetSessionQueries.h"
#include "game/player/Player.h"
#include "game/player/grapple/GrappleActivities.h"
#include "game/player/records/PlayerRecord.h"
#include "game/player/combat/PlayerCombat.h"

namespace zyn {

namespace {

/// The variable a portable's settings ask to be set as it leaves its holder's hands.
constexpr const char* kSkipSynchronizationVariable = "mp_skip_synchronization";
/// The portable's script event as it leaves its holder's hands.
constexpr const char* kReleasedScriptEvent = "OnPortableReleased";

class GameCarryNeighbour final : public CarryNeighbour {
 public:
  Instance* CarriedPortable(Instance& instance, uint32_t which) override {
    const Player* player = Player::Of(&instance);
    if (player == nullptr) return nullptr;
    // Any value other than kSecondPortable selects the first carried portable.
    return which == kSecondPortable ? player->GetSecondCarriedPortable() : player->GetCarriedPortable();
  }
  float BodyHeight(Instance& instance) override {
    const Player* player = Player::Of(&instance);
    return player != nullptr ? player->data.F32(PlayerRecordField::kHeight) : least_.BodyHeight(instance);
  }
  void ClearCarriedObject(Instance& instance) override {
    if (Player* player = Player::Of(&instance)) player->mp.carriedObject = 0;
  }
  void SetThrowTime(Instance& instance, float value) override {
    if (Player* player = Player::Of(&instance)) player->throwTime = value;
  }
  // Her aiming is her combat object's aim-target mode, and her stored aim point the one its
  // aim step keeps.
  uint32_t PlayerFlags(Instance& instance) override {
    // Null covers both an instance that is no player and a player without a combat object, so both
    // get the least flags.
    const PlayerCombat* combat = CombatOf(instance);
    return combat != nullptr ? combat->flags : least_.PlayerFlags(instance);
  }
  bool AimPoint(Instance& instance, Vector3& out) override {
    // The least answer is asked only when the player has no stored point; a failed first try
    // leaves out untouched.
    return PlayerStoredAimPoint(instance, out) || least_.AimPoint(instance, out);
  }
  void PlayFeedback(Instance& instance, int32_t feedback, int32_t strength, int32_t mode) override {
    least_.PlayFeedback(instance, feedback, strength, mode);
  }
  bool UnlimitedGear() override { return least_.UnlimitedGear(); }
  void SyncPortableRelease(Instance& portable) override { least_.SyncPortableRelease(portable); }
  void PushPortablePosition(Instance& portable) override { least_.PushPortablePosition(portable); }
  void SkipSynchronization(Instance& portable) override {
    // The variable belongs to the portable's own instance, not to its holder.
    VariableRef::MakeInstanceVariable(portable, kSkipSynchronizationVariable).SetBool(1);
  }
  void PortableReleasedScript(Instance& portable, Instance& holder) override {
    // The portable receives the event and the holder's script object is its argument, so both need
    // a script object; if either has none, no event is raised.
    const ScriptObject* holderObject = ScriptObjectOfInstance(&holder);
    if (holderObject != nullptr && ScriptObjectOfInstance(&portable) != nullptr)
      RaiseInstanceScriptEvent(portable, kReleasedScriptEvent, holderObject);
  }
  void SendPortableThrow(Instance& portable, const Vector3& position, const Vector3& spin,
                         const Vector3& velocity) override {
    least_.SendPortableThrow(portable, position, spin, velocity);
  }
  void SendPortableSlide(Instance& portable, const Vector3& linePoint, const Vector3& lineEnd,
                         uint32_t startMs) override {
    least_.SendPortableSlide(portable, linePoint, lineEnd, startMs);
  }
  const Markup* HeldMarkup(Instance& holder) override {
    const Player* player = Player::Of(&holder);
    return player != nullptr ? player->GetCurrentMarkup() : least_.HeldMarkup(holder);
  }
  uint32_t SessionClockMs() override { return static_cast<uint32_t>(GetSessionTime()); }
  void LayerAtNormalSpeed(Instance& holder) override {
    // Holders that are not players keep their layer's speed.
    if (Player::Of(&holder) != nullptr) FirstLayerAtNormalSpeed(holder);
  }
  // The player code keeps no throw aim points of a target yet.
  Vector3 ThrowTargetPoint(Instance* shooter, Instance& target) override {
    return least_.ThrowTargetPoint(shooter, target);
  }

 private:
  // The pointer still belongs to the player, so use it within the call and do not store it.
  static const PlayerCombat* CombatOf(Instance& instance) {
    const Player* player = Player::Of(&instance);
    return player != nullptr ? player->combat.get() : nullptr;
  }

  LeastCarryNeighbour least_;
};

}  // namespace

bool PlayerStoredAimPoint(Instance& instance, Vector3& out) {
  const Player* player = Player::Of(&instance);
  if (player == nullptr || player->combat == nullptr) return false;
  // Copies the point as last stored, without testing whether she is aiming at the moment; a caller
  // that cares has to check her flags as well.
  out = player->combat->aimTarget.aimPoint;
  return true;
}

void InstallGameCarryNeighbour() {
  // Lives until the process ends, so the slot can go on referring to it after this function
  // returns.
  static GameCarryNeighbour carry;
  CarryNeighbourSlot().Install(carry);
}

}  // namespace zyn
