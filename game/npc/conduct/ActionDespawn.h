#pragma once
// The despawn (row 13 of the action-kind table): the NPC leaves the world without the player
// seeing it go. It runs to an exit point of the loaded units (the wanted effect's exit
// arguments, filled by the precondition) and plays the exit's request there, or, without a
// usable exit, keeps moving away from the camera; it is removed once it may vanish unseen. An
// NPC whose despawn was requested in place only waits until nobody sees it.
//
//   auto* despawn = new Action_Despawn(plan, step, actionIndex);
//   despawn->Start();   then every frame despawn->Update(dt): 0 until removed, or 2

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/goap/GoapAction.h"
#include "game/npc/goap/GoapArgumentForms.h"

class Action_Despawn final : public GOAP::Action {
 public:
  /// How far exits are searched, and the band and give-up distance of the walk to one.
  static constexpr float kExitSearchDistance = 45000.0f;
  static constexpr float kExitBand = 75.0f;
  static constexpr float kExitGiveUpDistance = 50000.0f;
  /// A hiding NPC looks for a new hiding point at most this often.
  static constexpr uint32_t kHideReplanMs = 2000;

  /// In place: only once it may vanish. Otherwise the exit point (its assigned one, its
  /// squad's, else the nearest that serves it), unless one near and in the camera's view; the
  /// walk there (requirement 0), or to where it stands without an exit.
  static bool Precondition(GoapAgent& agent, const GoapActionParams& wanted, GoapActionParams& stepParams, float& cost);

  /// Shares a found exit with the NPC's squad and takes the NPC off following it.
  Action_Despawn(GoapPlan& plan, uint8_t step, int32_t actionIndex);
  /// The ticket released, the NPC back on its normal movement and without its override speed.
  ~Action_Despawn() override;

  /// Runs at its leaving speed; 0, or 2 when its exit no longer resolves.
  int32_t Start() override;
  /// 0 until it is removed; 2 without a camera or a resolvable exit, or after three refused
  /// exit requests.
  int32_t Update(float dt) override;
  /// While it walks to its exit: removes it once it may vanish; drops an exit that comes into
  /// view near it (it hides instead); 2 for an exit lost or too far away.
  int32_t UpdateMotion(float dt, int32_t requirementIndex) override;

  bool Despawned() const { return despawned_ != 0; }
  bool Hiding() const { return hiding_ != 0; }
  bool AtExit() const { return atExit_ != 0; }
  zyn::Vector3 HidePoint() const { return hidePoint_; }
  uint32_t NextReplan() const { return nextReplan_; }

 private:
  GOAP::ExitArguments* Exit() const;
  /// The step of hiding from the camera at `camera`.
  void Hide(NpcComponent& npc, const zyn::Vector3& camera, bool exitHidden);
  /// The NPC removed, the action done with it.
  int32_t Leave(NpcComponent& npc);

  NpcRequestSlot ticket_;
  zyn::Vector3 hidePoint_ = {};
  uint32_t nextReplan_ = 0;
  uint8_t requestFailures_ = 0;
  uint8_t despawned_ = 0;
  uint8_t exitRequestPending_ = 0;
  uint8_t readyToDespawn_ = 0;
  uint8_t atExit_ = 0;
  uint8_t hiding_ = 0;
};

/// Whether the NPC leaves in place: its despawn was asked for with the in-place (unseen) bit.
bool DespawnsInPlace(const NpcComponent& npc);
/// The exit's position, way out and request id (the sub-point's own, else the point's); false
/// when the point does not resolve.
bool ExitTransform(const GOAP::ExitArguments& exit, zyn::Vector3* position, zyn::Vector3* direction, int32_t* request);
