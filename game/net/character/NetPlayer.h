#pragma once
// A replicated player character, over the generated NetPlayer (a NetInstance with 26
// datasets of its own at indices 9 to 34, three extrapolated). The owning station's player
// code writes the datasets through the setters on the master copy and PostUpdate sends what
// changed; on a duplica the datasets' update hooks and PreUpdate hand what arrived to the
// character (its state controls, traits, animation input and unit, NetPlayerBody.h). The
// remote calls keep what their last call carried.
//
//   zyn::NetPlayer* player = Corvane::_DO_NetPlayer::Create(objectId);   // the game's id
//   master:  player->RecordInputAction(116, held, value, direction); player->SendInputActions();
//            player->QueueStateControlRequest(index, 0); ... player->PostUpdate();
//   duplica: player->PreUpdate();                    // the first time: traversal, transitions, traits

#include <cstdint>
#include <vector>

#include "engine/core/math/Euler.h"
#include "engine/core/math/Vector.h"
#include "game/net/character/NetPlayerCallState.h"
#include "game/net/character/SensorSightStates.h"
#include "game/net/character/StateControlRequests.h"
#include "game/net/generated/NetPlayer_DO.h"
#include "game/net/objects/NetEuler.h"
#include "game/net/objects/NetVector3.h"

namespace zyn {

class Instance;
class NetPlayerInfo;

/// A markup a traversal dataset names, as the owner's traversal code resolved it: its id
/// (-1 none) and the replicated handle of the instance that owns it (0 for the static world).
struct MarkupReference {
  int16_t id = -1;
  uint32_t introHandle = 0;
};

/// A traversal move's target as the owner's traversal code has it.
struct MarkupTargetFacts {
  MarkupReference markup;       ///< id -1 when the record has no usable markup
  bool bodyIsPlayer = false;    ///< the bound instance has a player: outcome and tags are sent
  int8_t outcome = 0;
  uint16_t tags = 0;            ///< bits 0 to 13 of the move's target tags
  float t = 0.0f;
  float framesToTarget = 0.0f;
};

/// The player's camera view as the sensors' sight test reads it.
struct SightView {
  Vector3 position = {};
  int32_t view = 0;  ///< the render view the player's camera is drawn in
};

class NetPlayer : public Corvane::_DO_NetPlayer {
 public:
  /// The one input action that is replicated, of the input layer's 532.
  static constexpr uint32_t kReplicatedInputAction = 116;
  static constexpr uint32_t kInputActionCount = 532;
  /// Every input-action vector holds (and reserves) this many elements.
  static constexpr uint32_t kInputActionSlots = 400;
  /// Room reserved in each transition and trait vector.
  static constexpr uint32_t kVectorReserve = 400;
  /// Analog changes count beyond 1000 float epsilons squared, directions beyond 100 in length.
  static constexpr double kAnalogThreshold = 0.00011920928955078125;
  static constexpr float kDirectionThreshold = 1.1920929e-5f;
  /// T and target-T changes count beyond 100 float epsilons squared.
  static constexpr float kMarkupTThreshold = 1.1920929e-5f;
  /// A T past the last segment reads back this far inside it.
  static constexpr float kMarkupTEndMargin = 0.01f;
  /// The 14 tag bits a target carries.
  static constexpr uint16_t kTargetTagMask = 0x3FFF;
  /// Milliseconds per traversal frame.
  static constexpr float kTraversalFrameMs = 33.0f;
  /// The animation-graph goal state kind that carries the speed goal.
  static constexpr uint32_t kGoalStateBySpeed = 2;
  /// The cover bit that puts the camera on the left shoulder.
  static constexpr uint8_t kCoverLeftShoulder = 0x08;
  /// Position modes: free, on a markup, on a moving platform.
  static constexpr uint32_t kModeFree = 1;
  static constexpr uint32_t kModeMarkup = 2;
  static constexpr uint32_t kModePlatform = 3;
  /// Ids of the animation inputs a setter answers (looked up by name at start-up); none by default.
  static constexpr uint32_t kNoAnimInput = 0xFFFFFFFFu;
  struct AnimInputIds {
    uint32_t facingGoal = kNoAnimInput;
    uint32_t enemiesInRadius = kNoAnimInput;
  };

  /// Its flags start clear: a bool the wire carries is never a byte left undefined.
  NetPlayer();

  /// The NetPlayer a handle names; null (no error) when it names none.
  static NetPlayer* Resolve(uint32_t handle);
  /// The NetPlayer the instance's network handle names; null when it names none.
  static NetPlayer* OfInstance(const Instance& instance);
  /// The local player character's master: made with the local player's network number as its
  /// object id, bound to the instance, prepared and published; null without a session object,
  /// a local player record, or when the id is taken.
  static NetPlayer* CreateForLocalPlayer(Instance& instance);

  // Set-up and the frame.
  /// The player-info paired with this player (the one with the same object id); null when
  /// the session has none. Looked up each time: the info may leave the store first.
  NetPlayerInfo* GetPlayerInfo() const;
  /// The instance's relevance, for the session state and for her own player-info's state;
  /// false without a player-info.
  bool IsRelevantForSession() override;
  /// Reserves the vectors, then the instance's set-up.
  void OnSetUp() override;
  /// Master: sizes the input-action vectors and clears the traversal datasets, as a new local
  /// player's master starts.
  void PrepareLocalMaster();
  /// Master frame after the instance's: the markup T, the animation values, traits, camera and
  /// the queued transitions go out as they changed.
  void PostUpdate() override;
  /// Duplica frame after the instance's: the first time the traversal datasets, the received
  /// transitions and the traits; every frame the cover camera side and one batch of transitions.
  void PreUpdate() override;
  /// After the instance's lines, the update counts of the camera, input and traversal
  /// datasets (settled master only).
  void DebugDumpDataSets() override;
  bool IsTraversalApplied() const { return traversalApplied_; }
  /// A boolean property of the character's primary state control; true when the bound
  /// instance has no player or the property is not there (the network then drives her).
  bool ReadStateControlBool(int16_t property) const;
  /// Master frame of the character: the position goes out while the network position drives
  /// her (else the duplicas are made to jump once it does again), the rotation while the
  /// network rotation does.
  void UpdateMaster(float dt);
  /// Duplica: the replicated position, in free mode while the network position drives her;
  /// false (out untouched) otherwise.
  bool ReplicatedPosition(Vector3* position) const;
  void SetAnimInputIds(const AnimInputIds& ids) { animInputs_ = ids; }

  // Input, camera and animation.
  /// Master: action 116's held state, analog value and direction, each when it changed beyond
  /// its threshold; any other action is ignored.
  void RecordInputAction(uint32_t action, bool active, float analog, const Vector3& direction);
  /// Master: sends the input actions when one was recorded.
  void SendInputActions();
  /// Duplica: the character's animation input 116 takes element 116.
  void ApplyInputActions();
  bool HaveInputActionsChanged() const { return inputActionsChanged_; }
  /// Camera writers: the world pitch from radians, the aim pitch in whole degrees, the yaw
  /// offset scaled so 127 is 1.0, the aim yaw from the player's aim variable.
  void SetWorldPitch(float radians) { m_dsCameraInformation.m_worldPitch = WorldPitchByteOf(radians); }
  void SetAimPitch(int8_t degrees) { m_dsCameraInformation.m_playerAimPitch = degrees; }
  void SetCameraYawOffset(float offset);
  void SetRotatedAimYaw(float value);
  /// Duplica: the received aim yaw when it changed since it was last taken.
  bool TakeChangedRotatedAim(int16_t* yaw);
  /// The next post-update makes the duplicas jump to the camera's value.
  void ResetCamera() { cameraReset_ = true; }
  /// Kind 2 stores the speed goal state (0, 1, 2 or 127) when it differs.
  void SetGraphGoalState(uint32_t kind, uint8_t value);
  /// The facing-goal input's angle in degrees; stored when its byte changed sign or moved
  /// more than 15 steps.
  void SetFacingGoalAngle(uint32_t input, float degrees);
  /// The enemies-in-radius input's 0 or 1; stored when it differs.
  void SetEnemiesInRadius(uint32_t input, uint8_t value);
  /// Master: cover bits 0 to 3; sent when they changed.
  void SetCoverFlags(bool b0, bool b1, bool b2, bool b3);
  bool GetCoverFlag(uint32_t bit) const { return bit < 3 && (m_dsCover.m_Values & (1 << bit)) != 0; }

  // Traversal.
  /// T as read: held inside the attached markup's segments when `segments` (the resolved
  /// markup's segment count) is given, 0 for a T that is not finite.
  float ClampMarkupT(int32_t segments) const;
  /// ClampMarkupT with the markup the duplica resolved (or the master attached).
  float GetMarkupT() const { return ClampMarkupT(markupSegments_); }
  /// Master: stores T when it moved beyond the threshold.
  void SetMarkupT(float t);
  /// Master: the markup the player attaches to (id -1: she leaves it) with its segment count.
  void SetMarkupAttachment(const MarkupReference& markup, int32_t segments);
  /// Master: sends the markup reference with the current T.
  void SendMarkupID();
  /// Master: the move's target (null: none).
  void SetTargetMarkup(const MarkupTargetFacts* target);
  void SetPotentialJumpTarget(const MarkupReference* markup);
  void SetCoverTarget(const MarkupReference* markup);
  /// Duplica: the segment count of the markup the received reference resolved to (-1: none).
  void SetResolvedMarkupSegments(int32_t segments) { markupSegments_ = segments; }
  uint32_t GetPositionMode() const { return positionMode_; }
  uint32_t GetPreviousPositionMode() const { return previousMode_; }
  void SetPositionMode(uint32_t mode);
  bool HasTargetMarkup() const { return m_dsTargetMarkupID.m_ID >= 0; }
  float GetRememberedMarkupT() const { return rememberedT_; }

  // Partners, interaction, melee and the HUD. "Written here" setters write this copy in any
  // case and leave the update to be refused off the master; the others do nothing there.
  /// The capture point the player stands at (written here).
  void SetCapturePoint(uint32_t handle);
  /// The injured player this one heals, and the last healer of this injured one.
  void SetInjuredOnHealer(uint32_t handle);
  void SetLastHealerOnInjured(uint32_t handle);
  /// The interaction profile she uses on a replicated instance, active (written here); nothing
  /// for an instance without a replicated object.
  void PublishInteractionProfile(const Instance& instance, int16_t profileId);
  /// Whether her interaction profile is active (written here).
  void SetInteractionActive(bool active);
  /// The host granted her interaction: this copy only, nothing sent.
  void SetInteractionProfile(uint32_t instanceHandle, int16_t profileId);
  /// Her melee victim; sent when it changed.
  void SetMeleeVictim(uint32_t handle);
  /// Her melee move and its target (null: none) (written here).
  void SetMeleeMove(int16_t moveIndex, const Instance* target);
  /// Her melee struggle value (written here).
  void SetMeleeStruggle(float value);
  /// Whether she delays her respawn (written here; sent when it changed).
  void SetRespawnDelayed(uint8_t delayed);

  // State control, traits, sight and unit.
  /// Master: a transition the player's state control `which` (0 primary, 1 secondary) took.
  void QueueStateControlRequest(uint16_t index, uint32_t which);
  /// Duplica: a transition dataset's values join the queue.
  void ReceiveStateControlRequests(const NetPlayerStateControl& dataset) { requests_.Receive(dataset); }
  /// Duplica: one entry, or one batch, of the queue taken by the character.
  void ApplyStateControlRequests();
  const StateControlRequests& GetStateControlRequests() const { return requests_; }
  /// Master: a trait the player gained (persistent) or her trait component added.
  void AddTrait(uint16_t trait, bool persistent);
  /// Master: the trait component dropped a transient trait; the duplicas are told in any case.
  void RemoveTransientTrait(uint16_t trait);
  /// Duplica: the character gains the listed traits it lacks.
  void ApplyTraits();
  bool HaveTraitsChanged() const { return traitsChanged_; }
  /// Master: the sensors' states of the player at frame `now`, for the level's sensor list of
  /// `version` with `count` sensors; `visible(i)` tells whether sensor i sees her. Sent when
  /// a state changed.
  template <class Visible>
  void UpdateInSight(uint32_t version, uint32_t count, uint32_t now, Visible visible);
  /// Master, each frame: the level's one sensor object (none, or two or more: nothing
  /// changes) sees her where a sensor is within its range of the view, the view shows the
  /// sensor and nothing blocks the line between them.
  void UpdateInSight(const SightView& view, uint32_t frame);
  /// Master: the unit the player stands in.
  void SetCurrentUnit(uint32_t unitId);
  /// Duplica: the character's stream component takes the received unit.
  void ApplyCurrentUnit();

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

  static int8_t WorldPitchByteOf(float radians);
  /// Marks the dataset to go out now; false off the settled master.
  bool Send(Corvane::DataSet& dataset) { return IsSettledMaster() && UpdateDataSet(&dataset); }
  /// Sends a reference dataset when its id or handle changed.
  template <class Reference>
  void SetReference(Reference& dataset, const MarkupReference* markup);
  bool SightSensorsChanged(uint32_t version, uint32_t count);

  bool inputActionsChanged_ = false;
  bool cameraReset_ = false;
  bool rotatedAimChanged_ = false;
  bool animValuesChanged_ = false;
  bool combatStatusChanged_ = false;
  bool traitsChanged_ = false;
  bool traversalApplied_ = false;
  bool lastPositionDriven_ = true;
  int16_t takenRotatedAim_ = 0;
  uint32_t positionMode_ = kModeFree;
  uint32_t previousMode_ = kModeFree;
  int32_t markupSegments_ = -1;
  float rememberedT_ = 0.0f;
  AnimInputIds animInputs_;
  StateControlRequests requests_;
  uint32_t sightVersion_ = 0xFFFFFFFFu;
  std::vector<SensorSightRecord> sightRecords_;
  NetPlayerCallState callState_;
};

template <class Visible>
void NetPlayer::UpdateInSight(uint32_t version, uint32_t count, uint32_t now, Visible visible) {
  if (!IsSettledMaster()) return;
  bool changed = SightSensorsChanged(version, count);
  for (uint32_t i = 0; i < sightRecords_.size(); ++i) {
    SensorSightRecord& record = sightRecords_[i];
    CheckSensor(record, now, [&] { return visible(i); });
    changed |= WriteSightState(m_dsInSight, i, SensorSightState(record, now));
  }
  if (changed) Send(m_dsInSight);
}

}  // namespace zyn
