/*
 * Runs a multiplayer finisher across the network copies of attacker and victim. The attacker's
 * master copy decides the charged kill, resolves the move and publishes it, while a replica reads
 * the published move; the host alone sets the victim lock and carries out a lost struggle. Values
 * pass between the steps through instance variables, the melee network and the work area of
 * controller 0, so the checks for master, host and net player decide which copy does what.
 */
#include "game/player/activities/weapon/MpExecution.h"

#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/combat/PlayerCombat.h"
#include "game/player/melee/MeleeAttack.h"
#include "game/player/services/network/MeleeNetwork.h"
#include "game/player/services/reads/PlayerConditionHooks.h"
#include "game/player/services/input/StateControlOwner.h"
#include "game/player/statecontrol/StateControl.h"
#include "game/player/services/network/PlayerNetwork.h"

namespace zyn {

namespace mp_execution {

constexpr const char* kExitRequest = "OnExitMultiplayerFinisherRequest";
constexpr const char* kStruggleValue = "mp_finisher_struggle_value";
constexpr const char* kStruggleLost = "evMultiplayerFinisherStruggleLost";
/// The health flag bits the lost struggle clears.
constexpr uint32_t kHealthBit1 = 1u << 1, kHealthBit2 = 1u << 2;
/// The damage record's flag bits: 0x0002, then 0x0110 as well.
constexpr int32_t kStruggleDamageFlags = 0x0002 | 0x0110;
constexpr float kKillingShare = 100.0f;

// Accepts null, so callers can test a pointer and its player flag in one call before using it.
bool HasPlayerFlag(const Instance* instance) {
  return instance != nullptr && (instance->flags & Instance::kPlayerFlag) != 0;
}

constexpr const char* kChargedKill = "mp_execution_is_charged_kill";
constexpr const char* kChargedKillStruggle = "mp_execution_is_charged_kill_struggle";
constexpr const char* kActiveMove = "melee_move_active_id";
constexpr int32_t kMeleeSense = 1;
/// The victim's entries: no charged kill (controller 0), executable (controller 0, with 669),
/// may struggle (controller 1).
constexpr int16_t kEntryNoChargedKill = 669, kEntryExecutable = 678, kEntryMayStruggle = 425;

bool VictimHolds(Instance& victim, uint32_t controller, int16_t entry) {
  const StateControl* c = GetStateControlOwner().Controller(victim, controller);
  uint8_t b = 0;
  // A missing controller, an entry without a value and a value of 0 all count as not held.
  return c != nullptr && c->GetPropertyBool(entry, &b) && b != 0;
}

// A charged kill unless the victim refuses one; the victim may struggle when it can and the
// attacker stands in front of it.
void DecideChargedKill(Instance& owner, Instance& victim) {
  bool charged = false, struggle = false;
  if (HasPlayerFlag(&victim) && GetPlayerConditionHooks().IsChargedKillExecution(owner, victim)) {
    charged = !VictimHolds(victim, 0, kEntryNoChargedKill);
    if (VictimHolds(victim, 1, kEntryMayStruggle)) {
      // The height difference is dropped, so a victim on a slope or step is judged by direction on
      // the ground alone.
      Vector3 toOwner{owner.position.x - victim.position.x, owner.position.y - victim.position.y, 0.0f, 0.0f};
      toOwner.NormalizeOrZero();
      // For a victim facing +x, an attacker at +x gives 1 and may be struggled against, one at -x
      // gives -1 and may not. Exactly sideways gives 0, which counts as in front, as does an
      // attacker on the same spot.
      struggle = Dot3(toOwner, activity::ForwardOf(victim)) >= 0.0f;
    }
  }
  // Both variables are written even when false, so the answer for an earlier victim cannot linger.
  activity::SetOwnerBool(owner, kChargedKill, charged);
  activity::SetOwnerBool(owner, kChargedKillStruggle, struggle);
}

// On the host: one victim has one executioner.
bool LocksVictim(Instance& owner, Instance* victim) {
  if (victim == nullptr) return false;
  // A victim that is not a player is locked without the network checks below.
  if (!HasPlayerFlag(victim)) return true;
  PlayerConditionHooks& hooks = GetPlayerConditionHooks();
  // Either entry is enough: a victim that refuses a charged kill still counts as executable.
  const bool executable = VictimHolds(*victim, 0, kEntryNoChargedKill) || VictimHolds(*victim, 0, kEntryExecutable);
  return executable && !hooks.IsBoundToNetPlayer(*victim) && hooks.NetLinkedInstance(*victim) != &owner &&
         GetPlayerNetwork().HasNetPlayer(*victim) && !hooks.IsBeingRevived(*victim);
}

}  // namespace mp_execution

using namespace mp_execution;

void MpExecution_Enter(StateControl* ctx) {
  Instance* owner = ctx->owner;
  Player* player = activity::PlayerOf(ctx);
  if (!HasPlayerFlag(owner) || player == nullptr) return;
  PlayerConditionHooks& hooks = GetPlayerConditionHooks();
  MeleeNetwork& net = GetMeleeNetwork();
  const MeleeAttack* move = nullptr;
  if (owner->IsNetMaster()) {
    Instance* victim = player->combat != nullptr ? player->combat->GetSenseTarget(kMeleeSense) : nullptr;
    // Leaves the whole handler, so without a target neither the active move nor the lock is
    // touched.
    if (victim == nullptr) return;
    DecideChargedKill(*owner, *victim);
    move = hooks.ResolveMeleeMove(ctx);
    if (move != nullptr && GetPlayerNetwork().HasNetPlayer(*owner)) {
      const int32_t index = hooks.MeleeMoveIndex(*owner, move);
      // A negative index is not published; the move still sets the local variable below.
      if (index >= 0) net.PublishMeleeMove(*owner, index, victim);
    }
  } else {
    move = net.ReplicatedAttack(*owner);
  }
  // Reached by master and replica alike, so both copies hold the same kind of id for the running
  // move. Without a move the old value stays.
  if (move != nullptr) VariableRef::MakeInstanceVariable(*owner, kActiveMove).SetInt(move->meleeMoveId);
  if (GetPlayerNetwork().IsHost() && GetPlayerNetwork().HasNetPlayer(*owner)) {
    // Uses the replicated target because the host may hold only a replica of the attacker, for
    // which no local victim was looked up above.
    hooks.SetLinkedVictim(*owner, LocksVictim(*owner, net.ReplicatedTarget(*owner)));
  }
}

void MpExecution_Exit(StateControl* ctx) {
  if (ctx->owner == nullptr) return;
  if (EventManager* events = GetEventManager()) events->SendByName(kExitRequest, ctx->owner, 0, nullptr, 0);
}

void MpFinisherStruggle_Exit(StateControl* ctx) {
  Instance* owner = ctx->owner;
  PlayerConditionHooks& hooks = GetPlayerConditionHooks();
  // The flag test comes first because it also covers a null owner, which the next two calls
  // dereference.
  if (!HasPlayerFlag(owner) || !owner->IsNetMaster() || !GetPlayerNetwork().HasNetPlayer(*owner)) return;
  hooks.SetFinisherStruggleValue(*owner, activity::OwnerFloat(*owner, kStruggleValue));
}

void MpFinisherStruggleLost_Enter(StateControl* ctx) {
  Instance* owner = ctx->owner;
  PlayerConditionHooks& hooks = GetPlayerConditionHooks();
  if (owner == nullptr || !GetPlayerNetwork().IsHost() || !GetPlayerNetwork().HasNetPlayer(*owner)) return;
  // The partner the finisher keeps in the work area of her controller 0.
  const StateControl* first = GetStateControlOwner().Controller(*owner, 0);
  const InstanceHandle handle = first != nullptr ? first->work.actions.finisherPartner : InstanceHandle{0, 0};
  Instance* partner = handle.IsSet() ? FindInstance(handle.slotIndex, handle.uniqueId) : nullptr;
  // The handle may be unset or no longer resolve; then no event is sent and no damage is done.
  if (!HasPlayerFlag(partner) || !GetPlayerNetwork().HasNetPlayer(*partner)) return;
  if (EventManager* events = GetEventManager()) events->SendByName(kStruggleLost, owner, 0, nullptr, 0);
  // The local event above reaches this machine's listeners; this sends the same name over the
  // network.
  hooks.SendNetEvent(*owner, kStruggleLost);
  StateHealth* health = GetStateControlOwner().Health(*owner);
  if (health == nullptr) return;
  // Both bits are cleared before the damage goes in, so ReceiveDamage meets the health object
  // without them.
  health->SetFlag(kHealthBit1, false);
  health->SetFlag(kHealthBit2, false);
  // A hundred times the maximum: with a maximum of 150 the damage is 15000, far above any health
  // left.
  const auto amount = static_cast<float>(health->Maximum()) * kKillingShare;
  health->ReceiveDamage(amount, hooks.ExecutionDamageType(*owner), kStruggleDamageFlags, partner);
}

}  // namespace zyn
