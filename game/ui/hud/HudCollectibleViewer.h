#pragma once
// What the collectible reward nodes need of a player's HUD that its movies do not give yet:
// the HUD's viewer that shows one collectible, the two analog values of her HUD input (the
// sticks that turn a viewed collectible), and her request to pause or resume a collectible's
// audio. The HUD's viewer movie is not in the data yet: the least viewer in force shows
// nothing, reads no input (both values inactive) and is never asked to toggle; tests put a
// fake in force for a scope.
//
//   zyn::GetHudCollectibleViewer().ShowCollectible(playerId, kind, collectibleId);
//   const zyn::HudInputRecord input = zyn::GetHudCollectibleViewer().GetHudInputRecord(playerId);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

/// The player's HUD input: two analog values, each read only while it is marked active.
struct HudInputRecord {
  static constexpr uint32_t kValues = 2;
  float values[kValues] = {0.0f, 0.0f};
  bool active[kValues] = {false, false};
};

class HudCollectibleViewer {
 public:
  virtual ~HudCollectibleViewer() = default;
  /// Shows the collectible (its kind and id) in the viewer of the player's HUD.
  virtual void ShowCollectible(uint32_t playerIntroId, uint32_t kind, uint32_t collectibleId) = 0;
  /// The player's HUD input record.
  virtual HudInputRecord GetHudInputRecord(uint32_t playerIntroId) = 0;
  /// True once per request of the player to pause or resume the collectible audio; the request
  /// is taken.
  virtual bool TakeAudioToggleRequest(uint32_t playerIntroId) = 0;
};

class LeastHudCollectibleViewer final : public HudCollectibleViewer {
 public:
  void ShowCollectible(uint32_t, uint32_t, uint32_t) override {}
  HudInputRecord GetHudInputRecord(uint32_t) override { return {}; }
  bool TakeAudioToggleRequest(uint32_t) override { return false; }
};

ServiceSlot<HudCollectibleViewer>& HudCollectibleViewerSlot();
inline HudCollectibleViewer& GetHudCollectibleViewer() { return HudCollectibleViewerSlot().Get(); }

}  // namespace zyn
