/*
 * Gives a replicated player defined starting values and ties it to its handle, its instance and
 * its player info. Lookups start from a handle or an object id and keep no pointer, so a partner
 * that has gone is found missing on the next call. Relevance depends on that pairing.
 */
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
  // The partners' handles start empty: the calls compare them with live objects' handles.
  m_dsInteractionProfile.m_InstanceHandle = 0;
  m_dsInteractionProfile.m_ProfileID = 0;
  m_dsInjuredOnHealer.m_PlayerHandle = 0;
  m_dsLastHealerOnInjured.m_PlayerHandle = 0;
  m_dsMeleeVictimHandle.m_Handle = 0;
  m_meleeMove.iMoveIndex = 0;
  m_meleeMove.iTargetHandle = 0;
  m_dsCapturePointInfo.m_capturePointNetHandle = 0;
  m_dsCover.m_Values = 0;
  m_dsCurrentUnit.m_CurrentUnitID = 0;
}

NetPlayer* NetPlayer::Resolve(uint32_t handle) {
  NetInstance* object = NetInstance::Resolve(handle);
  // The class test must precede the cast, since a handle may name another kind of replicated
  // instance.
  return object != nullptr && object->IsAKindOf(StaticClassId()) ? static_cast<NetPlayer*>(object) : nullptr;
}

NetPlayer* NetPlayer::OfInstance(const Instance& instance) { return Resolve(instance.netHandle); }

NetPlayerInfo* NetPlayer::GetPlayerInfo() const {
  const uint32_t objectId = PeekHandle().GetObjectId();
  NetPlayerInfo* found = nullptr;
  NetPlayerInfo::VisitAll([&](NetPlayerInfo& info) {
    // The visit runs on after a match, so the null test keeps the first one.
    if (found == nullptr && info.PeekHandle().GetObjectId() == objectId) found = &info;
  });
  return found;
}

bool NetPlayer::IsRelevantForSession() {
  const NetPlayerInfo* info = GetPlayerInfo();
  // The null test guards the session state read after it.
  return NetInstance::IsRelevantForSession() && info != nullptr && TestEventBit(info->GetSessionState());
}

}  // namespace zyn
