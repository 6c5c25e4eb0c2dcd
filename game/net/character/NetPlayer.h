#pragma once
// A replicated player character, over the generated NetPlayer (a NetInstance with 26
// datasets of its own at indices 9 to 34, three extrapolated). The replicated-object layer
// joins its calls with the game's player (death, respawn, revive, interaction, melee,
// traits); until then each handler keeps what its last call carried.
//
//   zyn::NetPlayer* player = Corvane::_DO_NetPlayer::Create(objectId);   // the game's id
//   player->m_dsCameraInformation.m_worldPitch = 12;
//   player->UpdateDataSet(&player->m_dsCameraInformation, time);        // a sample, when due

#include <cstdint>

#include "game/net/generated/NetPlayer_DO.h"
#include "game/net/objects/NetEuler.h"
#include "game/net/objects/NetVector3.h"

namespace zyn {

class NetPlayer : public Corvane::_DO_NetPlayer {
 public:
  /// Its flags start clear: a bool the wire carries is never a byte left undefined.
  NetPlayer();

  // The caller's stubs.
  using Corvane::_DO_NetPlayer::RMC_ConfirmInteract;
  using Corvane::_DO_NetPlayer::RMC_ConfirmMelee;
  using Corvane::_DO_NetPlayer::RMC_ConfirmRevive;
  using Corvane::_DO_NetPlayer::RMC_DontDetachRope;
  using Corvane::_DO_NetPlayer::RMC_ExecuteArbitratedMeleeHit;
  using Corvane::_DO_NetPlayer::RMC_Ping;
  using Corvane::_DO_NetPlayer::RMC_PlayerCollects;
  using Corvane::_DO_NetPlayer::RMC_PlayerDead;
  using Corvane::_DO_NetPlayer::RMC_PlayerDied;
  using Corvane::_DO_NetPlayer::RMC_RemoveTrait;
  using Corvane::_DO_NetPlayer::RMC_RequestHelp;
  using Corvane::_DO_NetPlayer::RMC_RequestInteract;
  using Corvane::_DO_NetPlayer::RMC_RequestRespawn;
  using Corvane::_DO_NetPlayer::RMC_RequestRevive;
  using Corvane::_DO_NetPlayer::RMC_ResetRevivor;
  using Corvane::_DO_NetPlayer::RMC_RespawnPlayer;
  using Corvane::_DO_NetPlayer::RMC_TeleportPlayer;
  using Corvane::_DO_NetPlayer::RMC_UpdateKillerInfoAfterDeath;

  void RMC_ConfirmInteract(bool interactGranted);
  void RMC_ConfirmMelee(bool interactGranted);
  void RMC_ConfirmRevive(uint32_t iHandle);
  void RMC_DontDetachRope();
  void RMC_ExecuteArbitratedMeleeHit(int16_t meleeMove, uint32_t attackerHandle, uint32_t hitInstance);
  void RMC_Ping(uint32_t iHandle, const NetVector3& position);
  void RMC_PlayerCollects(uint32_t collectibleID);
  void RMC_PlayerDead(bool bInstantKill);
  void RMC_PlayerDied(uint32_t blameInstanceHandle, int8_t damageType, bool downNotDead);
  void RMC_RegisterLocalMeleeHit(uint64_t sessionTime, uint32_t hitInstance);
  void RMC_RemoveTrait(uint16_t iTrait);
  void RMC_RequestDeath();
  void RMC_RequestHelp();
  void RMC_RequestInteract(uint32_t iHandle, int8_t index, uint64_t requestTime);
  void RMC_RequestRespawn(uint32_t friendHandle);
  void RMC_RequestRevive(uint32_t iHandle);
  void RMC_ResetRevivor();
  void RMC_RespawnPlayer(const NetVector3& position, const NetEuler& rotation, int32_t streamUnitID,
                         bool hasSpawnedOnFriend);
  void RMC_TeleportPlayer(const NetVector3& vPosition);
  void RMC_UpdateKillerInfoAfterDeath(uint32_t blameInstanceHandle, int8_t damageType);
};

}  // namespace zyn
