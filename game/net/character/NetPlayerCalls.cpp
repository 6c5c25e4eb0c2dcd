// The twenty remote calls of the replicated player: what each station sends, and what each
// handler does on the station the call reaches.

#include <cstdint>

#include "engine/instance/Instance.h"
#include "game/net/character/MeleeHitArbitration.h"
#include "game/net/character/NetPlayerCallTargets.h"
#include "game/net/character/NetPlayerLookups.h"
#include "game/net/character/NetPlayerWorld.h"
#include "game/net/character/PlayerStateProperties.h"
#include "game/net/instances/NetInstance.h"
#include "game/net/objects/NetVector3.h"
#include "game/net/character/NetPlayer.h"
#include "game/net/player/NetPlayerInfo.h"
#include "game/net/session/NetManagerBase.h"
#include "net/kit/errors/LastError.h"
#include "net/objects/builtin/SessionClock.h"

namespace zyn {

namespace {

/// The messages her state control takes at a death and at its end.
constexpr uint32_t kMessageDead = 0x16AEABB2u;
constexpr uint32_t kMessageAlive = 0x31F9CD4Du;
/// The kill kinds of melee kills: the killer's station hears "evMPActionMeleeKill".
constexpr uint8_t kMeleeKillKinds[] = {27, 29, 40, 41, 42};
/// A killer without a replicated handle.
constexpr uint32_t kErrorEmptyHandle = 0xE000000Eu;

// Copies three angles; the fourth Euler member is not sent, and RMC_RespawnPlayer fills it with 0
// on arrival.
NetEuler ToNetEuler(const Euler& e) {
  NetEuler out;
  out.m_x = e.x;
  out.m_y = e.y;
  out.m_z = e.z;
  return out;
}

// Takes the unsigned kind, so a handler casts the signed wire byte back first. Kind 40 is in the
// table and gives true; 28 is not and gives false.
bool IsMeleeKill(uint8_t kind) {
  for (uint8_t melee : kMeleeKillKinds) {
    if (kind == melee) return true;
  }
  return false;
}

}  // namespace

// --- What a station sends ---

void NetPlayer::CallConfirmInteract(bool confirmed) {
  // The RMC_ overload that takes a context sends the call; the one without it is the handler run
  // on the station reached. This pairing holds for the calls below.
  SendPlayerCall(PlayerCallTarget::kMaster, [&](Corvane::RMCContext& call) { RMC_ConfirmInteract(call, confirmed); });
}

// RMC_RequestRevive sends this from the host once it has noted the revivor on the injured player.
void NetPlayer::CallConfirmRevive(uint32_t injuredHandle) {
  SendPlayerCall(PlayerCallTarget::kMaster, [&](Corvane::RMCContext& call) { RMC_ConfirmRevive(call, injuredHandle); });
}

void NetPlayer::CallDontDetachRope() {
  // The settled master alone speaks for the player here; on another station the call is dropped
  // silently.
  if (!IsSettledMaster()) return;
  SendPlayerCall(PlayerCallTarget::kDuplicas, [&](Corvane::RMCContext& call) { RMC_DontDetachRope(call); });
}

// Names this player as the attacker and takes the move from its own m_meleeMove. The hit is not
// executed directly here: the call to every station also reaches this one, and its handler does
// the work.
void NetPlayer::CallExecuteArbitratedMeleeHit(Instance& victim) {
  if (!IsSettledMaster()) return;
  const uint32_t own = PeekHandle().GetValue();
  SendPlayerCall(PlayerCallTarget::kEveryStation, [&](Corvane::RMCContext& call) {
    RMC_ExecuteArbitratedMeleeHit(call, m_meleeMove.iMoveIndex, own, NetHandleOf(&victim));
  });
}

// Any station may send a ping, as there is no master check. The sender sees its own ping through
// the handler, like the others.
void NetPlayer::CallPing(Instance* pinged, const Vector3& position) {
  const NetVector3 at = ToNetVector(position);
  SendPlayerCall(PlayerCallTarget::kEveryStation, [&](Corvane::RMCContext& call) { RMC_Ping(call, NetHandleOf(pinged), at); });
}

void NetPlayer::CallPlayerCollects(uint32_t item) {
  if (!IsSettledMaster()) return;
  SendPlayerCall(PlayerCallTarget::kHost, [&](Corvane::RMCContext& call) { RMC_PlayerCollects(call, item); });
}

// The master applies the change at once; another station forwards it to the master, whose
// RMC_PlayerDead handler ends in the same ApplyDeath. A false value reports the end of a death.
void NetPlayer::ReportDead(bool dead) {
  if (IsSettledMaster()) {
    ApplyDeath(dead);
    return;
  }
  SendPlayerCall(PlayerCallTarget::kMaster, [&](Corvane::RMCContext& call) { RMC_PlayerDead(call, dead); });
}

void NetPlayer::CallPlayerDied(uint32_t killerInstanceHandle, uint8_t kind, bool downNotDead) {
  if (!NetManagerBase::IsHost()) return;
  // The wire carries a signed byte. A kind of 200 travels as -56, and the cast back to uint8_t in
  // RMC_PlayerDied restores 200.
  const auto wireKind = static_cast<int8_t>(kind);
  SendPlayerCall(PlayerCallTarget::kEveryStation, [&](Corvane::RMCContext& call) {
    RMC_PlayerDied(call, killerInstanceHandle, wireKind, downNotDead);
  });
}

void NetPlayer::CallRequestHelp() {
  if (!IsSettledMaster()) return;
  // Played here directly because the call below goes to the duplicas and does not come back to
  // this station.
  if (Instance* self = GetGameInstance()) GetNetPlayerWorld().PlayCallForHelp(*self);
  SendPlayerCall(PlayerCallTarget::kDuplicas, [&](Corvane::RMCContext& call) { RMC_RequestHelp(call); });
}

void NetPlayer::CallRequestInteract(Instance& interactable, uint8_t kind) {
  const uint32_t handle = NetHandleOf(&interactable);
  // Leaves before the pending flag is set; otherwise an interactable without a handle would leave
  // this player waiting for an answer to a request that was not sent.
  if (handle == 0) return;
  // RMC_ConfirmInteract reads this flag to tell an awaited answer from an unasked one, so it is
  // set before the request goes out.
  callState_.interactPending = true;
  // The time is read from the session clock, and the host hands it to the arbitration along with
  // the request.
  const uint64_t now = Corvane::SessionClock::GetTime().value;
  const auto wireKind = static_cast<int8_t>(kind);
  SendPlayerCall(PlayerCallTarget::kHost,
                 [&](Corvane::RMCContext& call) { RMC_RequestInteract(call, handle, wireKind, now); });
}

// A friendHandle of 0 asks for a respawn without a friend; the host then skips the friend checks.
void NetPlayer::CallRequestRespawn(uint32_t friendHandle) {
  if (!IsSettledMaster()) return;
  SendPlayerCall(PlayerCallTarget::kHost, [&](Corvane::RMCContext& call) { RMC_RequestRespawn(call, friendHandle); });
}

// This player is the revivor and the argument names the injured one. The host answers with a
// confirmation or a cancel event.
void NetPlayer::CallRequestRevive(uint32_t injuredHandle) {
  SendPlayerCall(PlayerCallTarget::kHost, [&](Corvane::RMCContext& call) { RMC_RequestRevive(call, injuredHandle); });
}

// Clears the revivor on the host, where RMC_RequestRevive stored it; other stations' copies are
// not touched by this call.
void NetPlayer::CallResetRevivor() {
  if (!IsSettledMaster()) return;
  SendPlayerCall(PlayerCallTarget::kHost, [&](Corvane::RMCContext& call) { RMC_ResetRevivor(call); });
}

void NetPlayer::CallRespawnPlayer(const Vector3& position, const Euler& rotation, int32_t unitId, bool onFriend) {
  // Closes the open request on this station's copy. While the flag stands, RMC_RequestRespawn
  // ignores further requests, so without this step the player could not ask again.
  callState_.respawnRequested = false;
  callState_.respawnFriend = 0;
  const NetVector3 at = ToNetVector(position);
  const NetEuler turned = ToNetEuler(rotation);
  SendPlayerCall(PlayerCallTarget::kMaster,
                 [&](Corvane::RMCContext& call) { RMC_RespawnPlayer(call, at, turned, unitId, onFriend); });
}

// Moves the duplicas' copies; the master's own character is not moved by this call.
void NetPlayer::CallTeleportPlayer(const Vector3& position) {
  if (!IsSettledMaster()) return;
  const NetVector3 at = ToNetVector(position);
  SendPlayerCall(PlayerCallTarget::kDuplicas, [&](Corvane::RMCContext& call) { RMC_TeleportPlayer(call, at); });
}

void NetPlayer::CallUpdateKillerInfoAfterDeath(uint32_t killerInfoHandle, uint8_t kind) {
  if (!NetManagerBase::IsHost()) return;
  // A zero handle is signalled as an error and nothing is sent, so receivers keep the killer they
  // had.
  if (killerInfoHandle == 0) {
    Corvane::SignalErrorCode(kErrorEmptyHandle);
    return;
  }
  const auto wireKind = static_cast<int8_t>(kind);
  SendPlayerCall(PlayerCallTarget::kEveryStation, [&](Corvane::RMCContext& call) {
    RMC_UpdateKillerInfoAfterDeath(call, killerInfoHandle, wireKind);
  });
}

// --- What the station a call reaches does ---

Instance* NetPlayer::PlayerCharacter() const {
  // Gives null both without an instance and when the instance is not a player character. Handlers
  // rely on this as their single check before they touch the world.
  Instance* self = GetGameInstance();
  return self != nullptr && GetNetPlayerWorld().IsPlayerCharacter(*self) ? self : nullptr;
}

void NetPlayer::ApplyDeath(bool dead) {
  // Cleared for a death and for its end alike, and even when there is no character to take the
  // message.
  callState_.respawnPending = false;
  if (Instance* self = PlayerCharacter()) GetNetPlayerWorld().SendMessage(*self, dead ? kMessageDead : kMessageAlive);
}

// Three cases: an awaited answer becomes a confirm or cancel event, an unasked grant empties the
// interaction profile, and an unasked denial changes nothing. The pending flag is down afterwards
// in each case.
void NetPlayer::RMC_ConfirmInteract(bool interactGranted) {
  Record("RMC_ConfirmInteract").flag = interactGranted;
  if (callState_.interactPending) {
    if (Instance* self = PlayerCharacter()) {
      GetNetPlayerWorld().SendEvent(*self, interactGranted ? "evActionConfirmInteract" : "evActionCancelInteract");
    }
  } else if (interactGranted) {
    // Nobody here waits for this grant, for instance because RMC_PlayerDead cleared the request in
    // the meantime, so the profile is emptied rather than the interaction started.
    m_dsInteractionProfile.m_InstanceHandle = 0;
    m_dsInteractionProfile.m_ProfileID = 0;
    m_dsInteractionProfile.m_IsActive = false;
    UpdateDataSet(&m_dsInteractionProfile);
  }
  callState_.interactPending = false;
}

void NetPlayer::RMC_ConfirmMelee(bool interactGranted) {
  Record("RMC_ConfirmMelee").flag = interactGranted;
  Instance* self = PlayerCharacter();
  if (self == nullptr) return;
  NetPlayerWorld& world = GetNetPlayerWorld();
  if (!interactGranted) {
    world.SendEvent(*self, "evMultiplayerFinisherDenied");
    return;
  }
  // Either reading of the property is enough. The second is made just when the first is false.
  const bool allowed =
      world.ReadProperty(*self, kPropertyFinisherAllowed, false) || world.ReadProperty(*self, kPropertyFinisherAllowed, true);
  if (!allowed) {
    // A granted finisher that the character can no longer perform clears the victim handle, so no
    // earlier victim stays in the data set.
    m_dsMeleeVictimHandle.m_Handle = 0;
    UpdateDataSet(&m_dsMeleeVictimHandle);
    return;
  }
  // The victim comes from this player's current melee move, as the call carries no handle. If it
  // cannot be found, the data set stays as it was and no event is sent.
  Instance* target = InstanceOfHandle(static_cast<uint32_t>(m_meleeMove.iTargetHandle));
  if (target == nullptr) return;
  // The victim is in the data set before the confirming event goes out, so whatever reacts to the
  // event finds it there.
  m_dsMeleeVictimHandle.m_Handle = NetHandleOf(target);
  UpdateDataSet(&m_dsMeleeVictimHandle);
  world.SendEvent(*self, "evMultiplayerFinisherConfirmed");
}

void NetPlayer::RMC_ConfirmRevive(uint32_t iHandle) {
  Record("RMC_ConfirmRevive").first = iHandle;
  ConfirmRevive(iHandle);
}

void NetPlayer::RMC_DontDetachRope() {
  Record("RMC_DontDetachRope");
  if (Instance* self = PlayerCharacter()) GetNetPlayerWorld().SetInstanceBool(*self, "keep_rope_attached", true);
}

// The attacker is looked up by handle, while the player the call arrives on supplies the move
// table. For calls from CallExecuteArbitratedMeleeHit both are the same player. The move is
// skipped unless attacker, victim and table owner are all present.
void NetPlayer::RMC_ExecuteArbitratedMeleeHit(int16_t meleeMove, uint32_t attackerHandle, uint32_t hitInstance) {
  Call& record = Record("RMC_ExecuteArbitratedMeleeHit");
  record.integer = meleeMove;
  record.first = attackerHandle;
  record.second = hitInstance;
  NetPlayer* attacker = FindNetPlayer(attackerHandle);
  Instance* attackerInstance = attacker != nullptr ? attacker->PlayerCharacter() : nullptr;
  if (attackerInstance == nullptr) return;
  NetInstance* victim = FindNetInstance(hitInstance);
  Instance* victimInstance = victim != nullptr ? victim->GetGameInstance() : nullptr;
  Instance* tableOwner = PlayerCharacter();
  if (victimInstance == nullptr || tableOwner == nullptr) return;
  GetNetPlayerWorld().ExecuteMeleeMove(*tableOwner, *attackerInstance, meleeMove, *victimInstance);
}

void NetPlayer::RMC_Ping(uint32_t iHandle, const NetVector3& position) {
  Call& record = Record("RMC_Ping");
  record.first = iHandle;
  record.vector = {position.m_x, position.m_y, position.m_z};
  const Vector3 at = FromNetVector(position);
  Instance* self = PlayerCharacter();
  // The call is recorded first, so a ping with a non-finite position still shows in the record but
  // does not reach the world.
  if (self == nullptr || !at.IsFinite()) return;
  GetNetPlayerWorld().Ping(*self, InstanceOfHandle(iHandle), at);
}

void NetPlayer::RMC_PlayerCollects(uint32_t collectibleID) {
  Record("RMC_PlayerCollects").first = collectibleID;
  if (Instance* self = PlayerCharacter()) GetNetPlayerWorld().PlayerCollected(*self, collectibleID);
}

void NetPlayer::RMC_PlayerDead(bool bInstantKill) {
  Record("RMC_PlayerDead").flag = bInstantKill;
  // The flag is used as dead or alive, not as a kind of kill: false sends the alive message.
  ApplyDeath(bInstantKill);
  // Drops an interaction still awaiting its answer. A grant that arrives later then takes the
  // branch that empties the profile.
  callState_.interactPending = false;
}

// The handle names the killer's networked instance, unlike RMC_UpdateKillerInfoAfterDeath, where
// the parameter of the same name holds a player-info handle. An unknown killer leaves the stored
// kill state unchanged.
void NetPlayer::RMC_PlayerDied(uint32_t blameInstanceHandle, int8_t damageType, bool downNotDead) {
  Call& record = Record("RMC_PlayerDied");
  record.first = blameInstanceHandle;
  record.integer = damageType;
  record.flag = downNotDead;
  NetInstance* killer = FindNetInstance(blameInstanceHandle);
  if (killer == nullptr) return;
  const auto kind = static_cast<uint8_t>(damageType);
  // Reset before the killer is known to be a player, so a kill by something else does not keep the
  // previous killer's info.
  callState_.killerInfoHandle = 0;
  callState_.killKind = damageType;
  NetPlayerWorld& world = GetNetPlayerWorld();
  Instance* killerInstance = killer->GetGameInstance();
  if (killerInstance == nullptr || !world.IsPlayerCharacter(*killerInstance)) return;
  if (NetPlayer* killerPlayer = NetPlayerOf(killerInstance)) {
    if (NetPlayerInfo* info = PlayerInfoOf(*killerPlayer)) callState_.killerInfoHandle = info->PeekHandle().GetValue();
  }
  if (Instance* self = GetGameInstance()) world.PlayerKilled(*killerInstance, *self);
  // The call runs on every station, so the master check lets the event go out just where the
  // killer is mastered. Kind 27 passes there; kind 28 sends nothing.
  if (killer->IsADuplicationMaster() && IsMeleeKill(kind)) world.SendEvent(*killerInstance, "evMPActionMeleeKill");
}

void NetPlayer::RMC_RegisterLocalMeleeHit(uint64_t sessionTime, uint32_t hitInstance) {
  Call& record = Record("RMC_RegisterLocalMeleeHit");
  record.wide = sessionTime;
  record.first = hitInstance;
  // Hits are collected on the host alone; elsewhere the call is recorded and ends here.
  if (!NetManagerBase::IsHost()) return;
  PendingMeleeHit hit;
  hit.attacker = PeekHandle().GetValue();
  hit.victim = hitInstance;
  hit.time = sessionTime;
  // The call carries the time and the victim but no move, so the move is read from this station's
  // copy of the attacker.
  hit.move = static_cast<uint8_t>(m_meleeMove.iMoveIndex);
  GetMeleeHitArbitration().Register(hit);
}

void NetPlayer::RMC_RemoveTrait(uint16_t iTrait) {
  Record("RMC_RemoveTrait").first = iTrait;
  if (Instance* self = PlayerCharacter()) GetNetPlayerWorld().RemoveTrait(*self, iTrait);
}

void NetPlayer::RMC_RequestDeath() {
  Record("RMC_RequestDeath");
  // On a host that masters the player, ReportDead applies the death directly; otherwise it passes
  // it on to the master.
  if (NetManagerBase::IsHost()) ReportDead(true);
}

void NetPlayer::RMC_RequestHelp() {
  Record("RMC_RequestHelp");
  if (Instance* self = PlayerCharacter()) GetNetPlayerWorld().PlayCallForHelp(*self);
}

void NetPlayer::RMC_RequestInteract(uint32_t iHandle, int8_t index, uint64_t requestTime) {
  Call& record = Record("RMC_RequestInteract");
  record.first = iHandle;
  record.integer = index;
  record.wide = requestTime;
  if (!NetManagerBase::IsHost()) return;
  Instance* interactable = InstanceOfHandle(iHandle);
  // An unknown handle counts as a denial: the null test stops before the arbitration is called,
  // and the requester still gets its answer below.
  const bool granted = interactable != nullptr &&
                       GetNetPlayerWorld().ArbitrateInteraction(*this, *interactable, static_cast<uint8_t>(index), requestTime);
  // A granted request is answered by the arbitration itself.
  if (!granted) CallConfirmInteract(false);
}

void NetPlayer::RMC_RequestRespawn(uint32_t friendHandle) {
  Record("RMC_RequestRespawn").first = friendHandle;
  // One request is open at a time. A second one, even with another friend, is ignored until
  // CallRespawnPlayer clears the flag.
  if (!NetManagerBase::IsHost() || callState_.respawnRequested) return;
  NetPlayerWorld& world = GetNetPlayerWorld();
  Instance* self = PlayerCharacter();
  // The requester must be in the respawn state, whereas a chosen friend must not be. With the
  // property true for her and false for the friend, the request is accepted.
  if (self == nullptr || !world.ReadProperty(*self, kPropertyRespawnState, false)) return;
  if (friendHandle != 0) {
    NetInstance* chosen = FindNetInstance(friendHandle);
    Instance* friendInstance = chosen != nullptr ? chosen->GetGameInstance() : nullptr;
    if (friendInstance == nullptr || !world.IsPlayerCharacter(*friendInstance) ||
        world.ReadProperty(*friendInstance, kPropertyRespawnState, false)) {
      // A friend who cannot be used rejects the whole request; it does not fall back to a respawn
      // without a friend, and no answer is sent from here.
      return;
    }
  }
  callState_.respawnRequested = true;
  callState_.respawnFriend = friendHandle;
}

void NetPlayer::RMC_RequestRevive(uint32_t iHandle) {
  Record("RMC_RequestRevive").first = iHandle;
  if (!NetManagerBase::IsHost()) return;
  NetInstance* injuredObject = FindNetInstance(iHandle);
  Instance* injuredInstance = injuredObject != nullptr ? injuredObject->GetGameInstance() : nullptr;
  NetPlayer* injured = injuredInstance != nullptr && GetNetPlayerWorld().IsPlayerCharacter(*injuredInstance)
                           ? NetPlayerOf(injuredInstance)
                           : nullptr;
  if (injured == nullptr) {
    // The id is computed on first use and kept, as the event name does not change.
    static const uint32_t cancel = MakeEventId("evActionCancelRevive");
    // The handler runs on the revivor, so this reaches the master of the player who asked and
    // calls off the revive there.
    SendPlayerCall(PlayerCallTarget::kMaster, [&](Corvane::RMCContext& call) { RMC_SendEvent(call, cancel); });
    return;
  }
  // Stored on the injured player's call state, not on this one's, and before the confirmation is
  // sent.
  injured->callState_.revivorHandle = PeekHandle().GetValue();
  CallConfirmRevive(iHandle);
}

void NetPlayer::RMC_ResetRevivor() {
  Record("RMC_ResetRevivor");
  callState_.revivorHandle = 0;
}

void NetPlayer::RMC_RespawnPlayer(const NetVector3& position, const NetEuler& rotation, int32_t streamUnitID,
                                  bool hasSpawnedOnFriend) {
  Call& record = Record("RMC_RespawnPlayer");
  record.vector = {position.m_x, position.m_y, position.m_z};
  record.rotation = {rotation.m_x, rotation.m_y, rotation.m_z};
  record.integer = streamUnitID;
  record.flag = hasSpawnedOnFriend;
  const Vector3 at = FromNetVector(position);
  // The fourth component is a fixed 0 so that the finite test below depends on the three received
  // angles alone.
  const Vector3 turned{rotation.m_x, rotation.m_y, rotation.m_z, 0.0f};
  // A single bad number rejects the respawn as a whole, before any field is written, so position,
  // rotation and unit do not mix with older values.
  if (!IsSettledMaster() || !at.IsFinite() || !turned.IsFinite()) return;
  // The character is not moved here: the respawn is stored as pending, and ApplyDeath withdraws it
  // at the next death or end of death.
  callState_.respawnPending = true;
  callState_.respawnPosition = at;
  callState_.respawnRotation = Euler{rotation.m_x, rotation.m_y, rotation.m_z, 0};
  callState_.respawnUnitId = streamUnitID;
  m_dsSpawnOnFriend.m_hasSpawnedOnFriend = hasSpawnedOnFriend;
  UpdateDataSet(&m_dsSpawnOnFriend);
}

void NetPlayer::RMC_TeleportPlayer(const NetVector3& vPosition) {
  Record("RMC_TeleportPlayer").vector = {vPosition.m_x, vPosition.m_y, vPosition.m_z};
  const Vector3 at = FromNetVector(vPosition);
  Instance* self = PlayerCharacter();
  // A non-finite target is recorded above but does not move the character.
  if (self != nullptr && at.IsFinite()) GetNetPlayerWorld().Teleport(*self, at);
}

void NetPlayer::RMC_UpdateKillerInfoAfterDeath(uint32_t blameInstanceHandle, int8_t damageType) {
  Call& record = Record("RMC_UpdateKillerInfoAfterDeath");
  record.first = blameInstanceHandle;
  record.integer = damageType;
  NetPlayerInfo* killerInfo = FindNetPlayerInfo(blameInstanceHandle);
  if (killerInfo == nullptr) return;
  // Here the handle already is the player-info's, so it is stored as it came. Killer and kind are
  // set before ShowKilledBy is given this player.
  callState_.killerInfoHandle = blameInstanceHandle;
  callState_.killKind = damageType;
  GetNetPlayerWorld().ShowKilledBy(*this);
  NetPlayer* killer = NetPlayerOfInfo(*killerInfo);
  const NetPlayerInfo* mine = PlayerInfoOf(*this);
  // Tests whether this victim was the killer's own last killer. If B killed A and A now kills B,
  // A's stored handle equals B's info, so A counts as avenged.
  if (killer != nullptr && mine != nullptr && killer->callState_.killerInfoHandle == mine->PeekHandle().GetValue()) {
    killer->callState_.killerAvenged = true;
  }
  // Must come last: if killer and victim are the same player, the test above has just matched and
  // set the flag to true, and this line leaves it false.
  callState_.killerAvenged = false;
}

}  // namespace zyn
