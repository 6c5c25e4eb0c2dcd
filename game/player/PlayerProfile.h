#pragma once
// The current player profile as the game flow reads it: its content flags (one bit per
// content pack, set when the player hides that pack's maps). The least form: one profile.
//
//   if (zyn::GetCurrentPlayerProfile().TestContentFlag(packId - 1)) ...

#include <cstdint>

namespace zyn {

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

 private:
  uint32_t contentFlags_ = 0;
  bool gameCompleted_ = false;
};

/// The current profile.
PlayerProfile& GetCurrentPlayerProfile();

}  // namespace zyn
