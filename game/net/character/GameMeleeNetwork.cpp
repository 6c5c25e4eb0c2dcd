/*
 * Carries melee and combat facts between a player's instance and the datasets of its replicated
 * player, which is looked up anew on each use. Writers store the value in the dataset first and
 * then hand that dataset to UpdateDataSet. The victim and the enemy flag are written on the
 * settled master alone and only when they differ, while the move and its target are written on
 * each call.
 */
#include "game/net/character/GameMeleeNetwork.h"

#include "engine/instance/Instance.h"
#include "game/net/character/NetPlayerLookups.h"
#include "game/net/character/PlayerSessionQueries.h"
#include "game/net/character/NetPlayer.h"
#include "game/player/melee/MeleeAttack.h"
#include "game/player/melee/MeleeAttackActivity.h"

namespace zyn {

const MeleeAttack* GameMeleeNetwork::ReplicatedAttack(Instance& player) {
  const NetPlayer* object = NetPlayerOf(&player);
  if (object == nullptr) return nullptr;
  uint32_t count = 0;
  const MeleeAttack* table = PlayerAttackTable(&player, &count);
  const int32_t index = object->m_meleeMove.iMoveIndex;
  // The index arrives by replication, so both ends are checked: with 12 attacks, -1 and 12 both
  // give null. The sign test comes before the cast to unsigned.
  return table != nullptr && index >= 0 && static_cast<uint32_t>(index) < count ? &table[index] : nullptr;
}

Instance* GameMeleeNetwork::ReplicatedTarget(Instance& player) {
  const NetPlayer* object = NetPlayerOf(&player);
  return object != nullptr ? InstanceOfHandle(static_cast<uint32_t>(object->m_meleeMove.iTargetHandle)) : nullptr;
}

void GameMeleeNetwork::PublishMeleeMove(Instance& player, int32_t index, Instance* target) {
  NetPlayer* object = NetPlayerOf(&player);
  if (object == nullptr) return;
  object->m_meleeMove.iMoveIndex = static_cast<int16_t>(index);
  // The handle's bits are kept in a signed field; ReplicatedTarget casts them back to unsigned, so
  // a handle with its top bit set survives the trip.
  object->m_meleeMove.iTargetHandle = static_cast<int32_t>(NetHandleOf(target));
  object->UpdateDataSet(&object->m_meleeMove);
}

void GameMeleeNetwork::SetMeleeVictim(Instance& player, Instance* victim) {
  NetPlayer* object = NetPlayerOf(&player);
  if (object == nullptr || !object->IsSettledMaster()) return;
  const uint32_t handle = NetHandleOf(victim);
  // An unchanged victim ends here, so repeated calls do not request another update.
  if (object->m_dsMeleeVictimHandle.m_Handle == handle) return;
  object->m_dsMeleeVictimHandle.m_Handle = handle;
  object->UpdateDataSet(&object->m_dsMeleeVictimHandle);
}

// The zyn:: qualifier reaches the free function; the bare name would find this member and recurse
// without end.
void GameMeleeNetwork::DenyLocalFinisherOn(Instance& player) { zyn::DenyLocalFinisherOn(player); }

bool GameCombatNetwork::TakeEnemyFlag(Instance& player, bool* flag) {
  NetPlayer* object = NetPlayerOf(&player);
  if (object == nullptr) return false;
  const auto replicated = static_cast<int8_t>(object->m_dsCombatStatus.m_enemiesInRadius ? 1 : 0);
  int8_t& taken = object->CallState().takenEnemyFlag;
  // Any stored value other than 0 or 1 differs from both flags, so the next call then reports
  // whichever is replicated. On false, the caller's flag is left untouched.
  if (taken == replicated) return false;
  taken = replicated;
  *flag = replicated != 0;
  return true;
}

void GameCombatNetwork::PublishEnemyFlag(Instance& player, bool flag) {
  NetPlayer* object = NetPlayerOf(&player);
  if (object == nullptr || !object->IsSettledMaster() || object->m_dsCombatStatus.m_enemiesInRadius == flag) return;
  object->m_dsCombatStatus.m_enemiesInRadius = flag;
  object->UpdateDataSet(&object->m_dsCombatStatus);
}

bool GameCombatNetwork::ReplicatedLungePoint(Instance&, Vector3*) { return false; }

void GameCombatNetwork::ReportMeleeHit(Instance& player, Instance& victim) {
  if (NetPlayer* object = NetPlayerOf(&player)) object->CallExecuteArbitratedMeleeHit(victim);
}

}  // namespace zyn
