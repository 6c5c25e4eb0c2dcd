#pragma once
// The current player profile as the game flow reads it: its content flags (one bit per
// content pack, set when the player hides that pack's maps) and its look options (invert the
// pitch or the yaw, apart for the pad and the mouse). The least form: one profile, nothing
// inverted.
//
//   if (zyn::GetCurrentPlayerProfile().TestContentFlag(packId - 1)) ...
//   bool inverted = zyn::GetCurrentPlayerProfile().IsLookInverted(zyn::LookAxis::kPitch, mouse);

#include <cstdint>

namespace zyn {

enum class LookAxis : uint8_t { kPitch, kYaw };

class PlayerProfile {
 public:
  /// Content flags run from 0 to this count minus one.
  static constexpr uint32_t kContentFlagCount = 32;

  /// Whether content flag `bit` is set (false outside the flags).
  bool TestContentFlag(uint32_t bit) const { return bit < kContentFlagCount && (contentFlags_ >> bit & 1u) != 0; }
  /// Sets or clears content flag `bit` (nothing outside the flags).
  void SetContentFlag(uint32_t bit, bool set) {
    if (bit >= kContentFlagCount) return;
    contentFlags_ = set ? contentFlags_ | 1u << bit : contentFlags_ & ~(1u << bit);
  }
  /// Whether the game was completed with this profile.
  bool IsGameCompleted() const { return gameCompleted_; }
  /// Sets the game-completed flag; true when it was not set before.
  bool SetGameCompleted() {
    const bool changed = !gameCompleted_;
    gameCompleted_ = true;
    return changed;
  }
  /// Clears it (the main menu, once it has shown its message).
  void ClearGameCompleted() { gameCompleted_ = false; }

  /// Bits of the look option words: the pad's invert bit, and the mouse's of each axis.
  static constexpr uint32_t kInvertPad = 1u << 0;
  static constexpr uint32_t kInvertPitchMouse = 1u << 5;
  static constexpr uint32_t kInvertYawMouse = 1u << 3;
  /// The option word of an axis.
  uint32_t GetLookOptions(LookAxis axis) const { return lookOptions_[static_cast<int>(axis)]; }
  void SetLookOptions(LookAxis axis, uint32_t word) { lookOptions_[static_cast<int>(axis)] = word; }
  /// Whether the axis is inverted for the mouse (keyboard and mouse active) or the pad.
  bool IsLookInverted(LookAxis axis, bool mouse) const {
    const uint32_t mouseBit = axis == LookAxis::kPitch ? kInvertPitchMouse : kInvertYawMouse;
    return (GetLookOptions(axis) & (mouse ? mouseBit : kInvertPad)) != 0;
  }

 private:
  uint32_t contentFlags_ = 0;
  bool gameCompleted_ = false;
  uint32_t lookOptions_[2] = {};  ///< pitch, yaw
};

/// The current profile.
PlayerProfile& GetCurrentPlayerProfile();

}  // namespace zyn
