#pragma once
// What a player's outfit items ask of the outfit manager above them: the outfit she wears
// now (with its variant and flag) and a swap to another outfit. The least shell knows no
// outfit and applies nothing.
//
//   zyn::PlayerOutfit current;
//   zyn::GetPlayerOutfitShell().GetCurrent(instance, current);
//   zyn::GetPlayerOutfitShell().Apply(instance, outfit, current.variant, current.flag);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

/// The outfit a player wears.
struct PlayerOutfit {
  static constexpr uint16_t kNone = 0xFFFF;
  uint16_t outfit = kNone;
  const char* variant = nullptr;  ///< the variant's text; null: none
  bool flag = false;
};

class PlayerOutfitShell {
 public:
  virtual ~PlayerOutfitShell() = default;
  /// The outfit the player wears; false (current untouched) when she wears none known.
  virtual bool GetCurrent(const Instance& player, PlayerOutfit& current) = 0;
  /// Loads and swaps in the outfit in the variant, as the outfit manager's immediate request.
  virtual void Apply(Instance& player, uint16_t outfit, const char* variant, bool flag) = 0;
};

class LeastPlayerOutfitShell final : public PlayerOutfitShell {
 public:
  bool GetCurrent(const Instance&, PlayerOutfit&) override { return false; }
  void Apply(Instance&, uint16_t, const char*, bool) override {}
};

ServiceSlot<PlayerOutfitShell>& PlayerOutfitShellSlot();
inline PlayerOutfitShell& GetPlayerOutfitShell() { return PlayerOutfitShellSlot().Get(); }

}  // namespace zyn
