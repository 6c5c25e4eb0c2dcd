#include "game/net/player/NetPlayer.h"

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
}

}  // namespace zyn
