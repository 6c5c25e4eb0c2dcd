// The flows over the replicated player's calls: the finisher, the revive, the capture point,
// the host's melee arbitration and the respawn the player code takes.

#include <cstdint>

#include "engine/instance/Instance.h"
#include "game/net/character/MeleeHitArbitration.h"
#include "game/net/character/NetPlayerCallTargets.h"
#include "game/net/character/NetPlayerLookups.h"
#include "game/net/character/NetPlayerWorld.h"
#include "game/net/character/NetPlayer.h"
#include "game/net/player/NetPlayerInactivity.h"
#include "game/net/player/NetPlayerInfo.h"
#include "game/net/session/NetManagerBase.h"
#include "net/objects/builtin/SessionClock.h"

namespace zyn {

// Answers the master in every case: when the character or the target of her melee move can't be
// resolved, a confirmation turns into a refusal, which is still sent. The victim handle is written
// only for a finisher that stays confirmed.
void NetPlayer::ConfirmFinisher(bool confirmed) {
  Instance* target = PlayerCharacter() != nullptr ? InstanceOfHandle(static_cast<uint32_t>(m_meleeMove.iTargetHandle)) : nullptr;
  if (target == nullptr) confirmed = false;
  if (confirmed) m_dsMeleeVictimHandle.m_Handle = NetHandleOf(target);
  SendPlayerCall(PlayerCallTarget::kMaster, [&](Corvane::RMCContext& call) { RMC_ConfirmMelee(call, confirmed); });
}

// Links the two players both ways, the healer keeping the injured handle and the injured keeping
// the healer's. ClearRevive undoes both ends. The event goes to the healer's character even when
// the injured player isn't found.
void NetPlayer::ConfirmRevive(uint32_t injuredHandle) {
  if (NetPlayer* injured = FindNetPlayer(injuredHandle)) {
    callState_.reviveTarget = injuredHandle;
    injured->callState_.revivorHandle = PeekHandle().GetValue();
  }
  if (Instance* self = GetGameInstance()) GetNetPlayerWorld().SendEvent(*self, "evActionConfirmRevive");
}

void NetPlayer::OnReviveRequested() {
  NetPlayerWorld& world = GetNetPlayerWorld();
  Instance* self = PlayerCharacter();
  Instance* target = self != nullptr ? world.ReviveTarget(*self) : nullptr;
  // The target must be a player character with a replicated player behind it, as the handle sent
  // below has to lead back to one.
  if (target == nullptr || !world.IsPlayerCharacter(*target) || NetPlayerOf(target) == nullptr) return;
  const uint32_t injured = NetHandleOf(target);
  // The host decides at once; other stations ask through a call.
  if (NetManagerBase::IsHost()) {
    ConfirmRevive(injured);
  } else {
    CallRequestRevive(injured);
  }
}

void NetPlayer::OnReviveCompleted() {
  if (!IsSettledMaster()) return;
  // A handle of 0 resolves to no instance and then to no player, so a completion without an
  // injured player ends at the next test.
  NetPlayer* injured = NetPlayerOf(InstanceOfHandle(m_dsInjuredOnHealer.m_PlayerHandle));
  if (injured == nullptr) return;
  callState_.reviveCompleted = true;
  injured->callState_.reviveCompleted = true;
}

void NetPlayer::OnCapturePointUpdated(Instance* capturePoint) {
  // A null capture point leaves the last sent handle in place instead of clearing it.
  if (!IsSettledMaster() || capturePoint == nullptr) return;
  m_dsCapturePointInfo.m_capturePointNetHandle = NetHandleOf(capturePoint);
  UpdateDataSet(&m_dsCapturePointInfo);
}

void NetPlayer::OnSpawnInactivityEvent(bool start) {
  NetPlayerInfo* info = PlayerInfoOf(*this);
  if (info == nullptr) return;
  if (start) {
    info->GetInactivity().Start(NetPlayerInactivity::kSpawn);
  } else {
    info->GetInactivity().Stop(NetPlayerInactivity::kSpawn);
  }
}

void NetPlayer::RunMeleeArbitration() {
  if (!NetManagerBase::IsHost()) return;
  // The pass runs this callback for a pending hit. It returns false without sending when the
  // attacker, the attacker's character or the victim no longer resolves, and true once the call is
  // out. The call is made on this player, whoever attacked, so attacker and victim travel as
  // arguments.
  GetMeleeHitArbitration().RunPass(Corvane::SessionClock::GetTime().value, [this](const PendingMeleeHit& hit) {
    NetPlayer* attacker = ResolveNetPlayer(hit.attacker);
    if (attacker == nullptr || attacker->PlayerCharacter() == nullptr || InstanceOfHandle(hit.victim) == nullptr) return false;
    const auto move = static_cast<int16_t>(hit.move);
    SendPlayerCall(PlayerCallTarget::kEveryStation, [&](Corvane::RMCContext& call) {
      RMC_ExecuteArbitratedMeleeHit(call, move, hit.attacker, hit.victim);
    });
    return true;
  });
}

bool NetPlayer::GetRespawnData(Vector3* position, Euler* rotation, int32_t* unitId) const {
  // The outputs are written only on a true result. Reading doesn't clear the pending flag, so a
  // second call gives the same data.
  if (!callState_.respawnPending) return false;
  *position = callState_.respawnPosition;
  *rotation = callState_.respawnRotation;
  *unitId = callState_.respawnUnitId;
  return true;
}

// Each side is cleared by itself, so one that is null or has no replicated player doesn't keep the
// other from being released.
void NetPlayer::ClearRevive(Instance* reviver, Instance* injured) {
  if (NetPlayer* healer = NetPlayerOf(reviver)) {
    healer->callState_.reviveTarget = 0;
    healer->callState_.reviveCompleted = false;
  }
  if (NetPlayer* hurt = NetPlayerOf(injured)) {
    hurt->callState_.revivorHandle = 0;
    hurt->callState_.reviveCompleted = false;
  }
}

bool NetPlayer::IsBeingRevived(const Instance& player) {
  const NetPlayer* object = NetPlayerOf(&player);
  // An instance without a replicated player counts as being revived; otherwise a non-zero healer
  // handle, set by ConfirmRevive, decides.
  return object == nullptr || object->callState_.revivorHandle != 0;
}

}  // namespace zyn
