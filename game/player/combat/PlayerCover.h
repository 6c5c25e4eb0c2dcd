#pragma once
// Which kind of cover the player is in: crouched behind low cover, standing against a wall,
// standing cover while exploring, or the crouch of multiplayer. The truth lives in her
// instance variables (animation, state-control conditions and scripts read them); this record
// keeps her instance, when she last entered cover and two cached flags, and announces every
// change of "cover_crouch", "cover_standing" and "cover_crouch_mp" by one named event.
//
//   cover.SetCrouchCover(true);     // leaves standing cover: "ExitWallCover", "EnterCrouchCover"
//   if (cover.IsCrouchForced()) ...
//
// Main thread only.

#include <cstdint>

namespace zyn {

class CombatStatus;
class Instance;

class PlayerCover {
 public:
  /// Without an instance every operation does nothing and every test is false.
  explicit PlayerCover(Instance* player) : instance(player) {}

  /// The cached standing flag.
  bool IsStandingExplorationCover() const { return instance != nullptr && standing != 0; }
  /// "cover_crouch".
  bool IsCrouchCover() const;
  /// "cover_standing".
  bool IsWallCover() const;
  /// "force_cover_crouch"; offline also when the status threatens her with close enemies and
  /// combat flag 0x800 is clear. `status` and `combatFlags` are her combat object's (null: none).
  bool IsCrouchForced(const CombatStatus* status, uint32_t combatFlags) const;
  void SetCrouchCover(bool on);
  void SetWallCover(bool on);
  /// Sends no event of its own.
  void SetStandingExplorationCover(bool on);
  void SetCrouchMP(bool on);

  Instance* instance = nullptr;
  uint32_t coverTime = 0;  ///< ms: game clock when crouch or standing exploration cover was last entered
  uint8_t standing = 0;    ///< cached standing flag
  uint8_t crouchMp = 0;    ///< cached "cover_crouch_mp"
};

}  // namespace zyn
