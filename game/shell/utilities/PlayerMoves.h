#pragma once
// What the ground probe and the carrier rides ask of the player code: its moves and turns,
// its carried-motion and linked-instance steps, its link release and its target. The default
// moves and turns the player through its motion sources and releases its link; the steps
// and the target of player parts not built yet do nothing (no target).
//
//   zyn::PlayerMoves& moves = zyn::PlayerMovesSlot().Get();
//   moves.MoveBy(*player, displacement, zyn::Player::kSourceCarriedMotion);

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
class Player;

class PlayerMoves {
 public:
  virtual ~PlayerMoves() = default;
  /// Moves the player by a displacement of a kind (2: carried motion).
  virtual void MoveBy(Player& player, const Vector3& displacement, int kind) = 0;
  /// Turns the player by Euler angles of a kind.
  virtual void TurnBy(Player& player, const Vector3& angles, int kind) = 0;
  /// The step that follows a change of the carried-motion vector.
  virtual void CarriedMotionStep(Player& player) = 0;
  /// The step that keeps a linked instance with the player.
  virtual void LinkedInstanceStep(Player& player) = 0;
  /// Events 44 and 45 to its two animation controllers, each only when it is not busy.
  virtual void SendTurnEvents(Player& player) = 0;
  /// The player's own link-release step.
  virtual void ReleaseLink(Player& player) = 0;
  /// The player's target, null for none.
  virtual Instance* GetTarget(Player& player) = 0;
  /// Clears the player's target record.
  virtual void ClearTargetRecord(Player& player) = 0;
  /// Releases the script-side handle an instance holds, when it holds one.
  virtual void ReleaseScriptHandle(Instance& instance) = 0;
};

/// Moves, turns and releases through the player's own operations; the other steps do
/// nothing; no target.
class PlayerCharacterMoves final : public PlayerMoves {
 public:
  void MoveBy(Player& player, const Vector3& displacement, int kind) override;
  void TurnBy(Player& player, const Vector3& angles, int kind) override;
  void CarriedMotionStep(Player&) override {}
  void LinkedInstanceStep(Player&) override {}
  void SendTurnEvents(Player&) override {}
  void ReleaseLink(Player& player) override;
  Instance* GetTarget(Player&) override { return nullptr; }
  void ClearTargetRecord(Player&) override {}
  void ReleaseScriptHandle(Instance&) override {}
};

/// The moves in force.
ServiceSlot<PlayerMoves>& PlayerMovesSlot();

}  // namespace zyn
