#include "game/net/player/NetPlayer.h"

namespace zyn {

NetPlayer::NetPlayer() {
  m_persistentTraits.m_bTraitAdded = false;
  m_transientTraits.m_bTraitAdded = false;
  m_dsInteractionProfile.m_IsActive = false;
  m_dsCombatStatus.m_enemiesInRadius = false;
  m_uiInfo.m_isRespawnDelayedByPlayer = false;
  m_dsSpawnOnFriend.m_hasSpawnedOnFriend = false;
}

}  // namespace zyn
