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

 private:
  uint32_t contentFlags_ = 0;
};

/// The current profile.
PlayerProfile& GetCurrentPlayerProfile();

}  // namespace zyn
