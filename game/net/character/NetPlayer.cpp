#include "game/net/character/NetPlayer.h"

#include "engine/instance/Instance.h"
#include "game/net/instances/NetInstance.h"
#include "game/net/player/NetPlayerInfo.h"

namespace zyn {

NetPlayer::NetPlayer() {
  m_persistentTraits.m_bTraitAdded = false;
  m_transientTraits.m_bTraitAdded = false;
  m_dsInteractionProfile.m_IsActive = false;
  m_dsCombatStatus.m_enemiesInRadius = false;
  m_uiInfo.m_isRespawnDelayedByPlayer = false;
  m_dsSpawnOnFriend.m_hasSpawnedOnFriend = false;
  m_dsCover.m_Values = 0;
  m_dsCurrentUnit.m_CurrentUnitID = 0;
}

NetPlayer* NetPlayer::Resolve(uint32_t handle) {
  NetInstance* object = NetInstance::Resolve(handle);
  return object != nullptr && object->IsAKindOf(StaticClassId()) ? static_cast<NetPlayer*>(object) : nullptr;
}

NetPlayer* NetPlayer::OfInstance(const Instance& instance) { return Resolve(instance.netHandle); }

NetPlayerInfo* NetPlayer::GetPlayerInfo() const {
  const uint32_t objectId = PeekHandle().GetObjectId();
  NetPlayerInfo* found = nullptr;
  NetPlayerInfo::VisitAll([&](NetPlayerInfo& info) {
    if (found == nullptr && info.PeekHandle().GetObjectId() == objectId) found = &info;
  });
  return found;
}

bool NetPlayer::IsRelevantForSession() {
  const NetPlayerInfo* info = GetPlayerInfo();
  return NetInstance::IsRelevantForSession() && info != nullptr && TestEventBit(info->GetSessionState());
}

void NetPlayer::RMC_ConfirmInteract(bool interactGranted) { Record("RMC_ConfirmInteract").flag = interactGranted; }
void NetPlayer::RMC_ConfirmMelee(bool interactGranted) { Record("RMC_ConfirmMelee").flag = interactGranted; }
void NetPlayer::RMC_ConfirmRevive(uint32_t iHandle) { Record("RMC_ConfirmRevive").first = iHandle; }
void NetPlayer::RMC_DontDetachRope() { Record("RMC_DontDetachRope"); }

void NetPlayer::RMC_ExecuteArbitratedMeleeHit(int16_t meleeMove, uint32_t attackerHandle, uint32_t hitInstance) {
  Call& call = Record("RMC_ExecuteArbitratedMeleeHit");
  call.integer = meleeMove;
  call.first = attackerHandle;
  call.second = hitInstance;
}

void NetPlayer::RMC_Ping(uint32_t iHandle, const NetVector3& position) {
  Call& call = Record("RMC_Ping");
  call.first = iHandle;
  call.vector = {position.m_x, position.m_y, position.m_z};
}

void NetPlayer::RMC_PlayerCollects(uint32_t collectibleID) { Record("RMC_PlayerCollects").first = collectibleID; }
void NetPlayer::RMC_PlayerDead(bool bInstantKill) { Record("RMC_PlayerDead").flag = bInstantKill; }

void NetPlayer::RMC_PlayerDied(uint32_t blameInstanceHandle, int8_t damageType, bool downNotDead) {
  Call& call = Record("RMC_PlayerDied");
  call.first = blameInstanceHandle;
  call.integer = damageType;
  call.flag = downNotDead;
}

void NetPlayer::RMC_RegisterLocalMeleeHit(uint64_t sessionTime, uint32_t hitInstance) {
  Call& call = Record("RMC_RegisterLocalMeleeHit");
  call.wide = sessionTime;
  call.first = hitInstance;
}

void NetPlayer::RMC_RemoveTrait(uint16_t iTrait) { Record("RMC_RemoveTrait").first = iTrait; }
void NetPlayer::RMC_RequestDeath() { Record("RMC_RequestDeath"); }
void NetPlayer::RMC_RequestHelp() { Record("RMC_RequestHelp"); }

void NetPlayer::RMC_RequestInteract(uint32_t iHandle, int8_t index, uint64_t requestTime) {
  Call& call = Record("RMC_RequestInteract");
  call.first = iHandle;
  call.integer = index;
  call.wide = requestTime;
}

void NetPlayer::RMC_RequestRespawn(uint32_t friendHandle) { Record("RMC_RequestRespawn").first = friendHandle; }
void NetPlayer::RMC_RequestRevive(uint32_t iHandle) { Record("RMC_RequestRevive").first = iHandle; }
void NetPlayer::RMC_ResetRevivor() { Record("RMC_ResetRevivor"); }

void NetPlayer::RMC_RespawnPlayer(const NetVector3& position, const NetEuler& rotation, int32_t streamUnitID,
                                  bool hasSpawnedOnFriend) {
  Call& call = Record("RMC_RespawnPlayer");
  call.vector = {position.m_x, position.m_y, position.m_z};
  call.rotation = {rotation.m_x, rotation.m_y, rotation.m_z};
  call.integer = streamUnitID;
  call.flag = hasSpawnedOnFriend;
}

void NetPlayer::RMC_TeleportPlayer(const NetVector3& vPosition) {
  Record("RMC_TeleportPlayer").vector = {vPosition.m_x, vPosition.m_y, vPosition.m_z};
}

void NetPlayer::RMC_UpdateKillerInfoAfterDeath(uint32_t blameInstanceHandle, int8_t damageType) {
  Call& call = Record("RMC_UpdateKillerInfoAfterDeath");
  call.first = blameInstanceHandle;
  call.integer = damageType;
}

}  // namespace zyn
