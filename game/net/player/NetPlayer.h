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

#include "engine/core/math/Euler.h"
#include "engine/core/math/Vector.h"
#include "game/net/character/NetPlayerCallState.h"
#include "game/net/generated/NetPlayer_DO.h"
#include "game/net/objects/NetEuler.h"
#include "game/net/objects/NetVector3.h"

namespace zyn {

class Instance;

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

  // The calls a station makes (NetPlayerCalls.cpp); each is one-way. "Master only" calls
  // send nothing elsewhere.
  /// To the object's master: the host's answer to an interaction request.
  void CallConfirmInteract(bool confirmed);
  /// To the object's master: the revive of the injured player is confirmed.
  void CallConfirmRevive(uint32_t injuredHandle);
  /// Master only, to the duplicas: her rope stays attached.
  void CallDontDetachRope();
  /// Master only, to every station: her current move hits the victim.
  void CallExecuteArbitratedMeleeHit(Instance& victim);
  /// To every station: a ping of the instance (null: none) at the position.
  void CallPing(Instance* pinged, const Vector3& position);
  /// Master only, to the host: she collected the item.
  void CallPlayerCollects(uint32_t item);
  /// Her death (or its end): applied here on the settled master, else sent to the master.
  void ReportDead(bool dead);
  /// Host only, to every station: her health is used up by the killer instance (0: none).
  void CallPlayerDied(uint32_t killerInstanceHandle, uint8_t kind, bool downNotDead);
  /// Master only, to the duplicas (which play the vocal): she calls for help; played here too.
  void CallRequestHelp();
  /// To the host: she asks to interact with the instance (sent only when it is replicated).
  void CallRequestInteract(Instance& interactable, uint8_t kind);
  /// Master only, to the host: she asks to respawn, on the friend's object (0: anywhere).
  void CallRequestRespawn(uint32_t friendHandle);
  /// To the host: she asks to revive the injured player.
  void CallRequestRevive(uint32_t injuredHandle);
  /// Master only, to the host: nobody revives her any more.
  void CallResetRevivor();
  /// To the object's master: where she respawns; clears the respawn request here.
  void CallRespawnPlayer(const Vector3& position, const Euler& rotation, int32_t unitId, bool onFriend);
  /// Master only, to the duplicas: she was teleported to the position.
  void CallTeleportPlayer(const Vector3& position);
  /// Host only, to every station: the killer's player-info and the kind of the kill.
  void CallUpdateKillerInfoAfterDeath(uint32_t killerInfoHandle, uint8_t kind);

  // The flows over the calls (NetPlayerFlows.cpp).
  /// Her melee code's finisher decision on her melee target, to the object's master.
  void ConfirmFinisher(bool confirmed);
  /// The reviver (this object) revives the injured one; "evActionConfirmRevive" to her.
  void ConfirmRevive(uint32_t injuredHandle);
  /// "evActionRequestRevive" on her instance: the host confirms, another station asks it.
  void OnReviveRequested();
  /// "evActionCompleteRevive" on her instance (master only): both sides' revive completes.
  void OnReviveCompleted();
  /// "evMPActionUpdateCapturePoint" (master only): the capture point's replicated handle.
  void OnCapturePointUpdated(Instance* capturePoint);
  /// "evMPStartSpawnInactivityCountDown" (start) and "evMPStopSpawnInactivityCountDown" or
  /// "evMPPlayerDead" (stop), on every station: the spawn-inactivity timer of her player-info.
  void OnSpawnInactivityEvent(bool start);
  /// The host's pass over the reported melee hits, with the session time.
  void RunMeleeArbitration();
  /// The last respawn's transform and unit; false unless a respawn is pending.
  bool GetRespawnData(Vector3* position, Euler* rotation, int32_t* unitId) const;
  /// Clears the reviver's revive target and the injured's revivor (and both completions).
  static void ClearRevive(Instance* reviver, Instance* injured);
  /// True when the player has no replicated player or somebody revives her.
  static bool IsBeingRevived(const Instance& player);

  // The melee eligibility tests and co-operative queries (NetPlayerMelee.cpp).
  /// The horizontal direction from a to b is within half the angle (degrees) of a's forward.
  static bool IsFacing(const Instance& a, const Instance& b, float angleDegrees);
  /// Nothing blocks the sight line between their eyes, or what blocks it is b.
  static bool HasLineOfSight(Instance& a, Instance& b);
  static bool CanMeleeFromFront(Instance* attacker, Instance* target);
  static bool CanMeleeFromBehind(Instance* attacker, Instance* target);
  /// Over every team player (team number 4): all flagged; any in the respawn state; all hold
  /// the notice. An empty player list answers false, false and true.
  static bool AllTeamPlayersFlagged();
  static bool AnyTeamPlayerInRespawnState();
  static bool AllTeamPlayersHaveNotice(uint32_t key);

  /// The game-side state of the calls' flows.
  NetPlayerCallState& CallState() { return callState_; }
  const NetPlayerCallState& CallState() const { return callState_; }

 private:
  /// The bound instance when it is a player character with a player; else null.
  Instance* PlayerCharacter() const;
  /// Her death's end of a respawn and the message to her state control.
  void ApplyDeath(bool dead);

  NetPlayerCallState callState_;
};

}  // namespace zyn
