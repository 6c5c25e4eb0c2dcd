#pragma once
// What the player's combat object asks of the camera, HUD and renderer above it: whether the
// player's camera sees a character, her camera's mode and the combat camera states it is
// asked for, the combat shading of the first player's render model, and the HUD's report of a
// melee hit between players. The least side has no camera (sees nothing, takes no request),
// no render model and no HUD.
//
//   if (zyn::GetCombatPresentation().CameraSees(*hero, *enemy)) ...   // the threat census

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

/// A request for a combat camera state: the value, the blend's two turn limits, its speed
/// limit, its flag word, its mode and two words the camera keeps with it.
struct CombatCameraRequest {
  float value = 1.0f;
  float turnLimits[2] = {6.2831855f, 6.2831855f};
  float speedLimit = 3.4028235e38f;
  uint32_t flags = 1;
  int32_t mode = 3;
  int32_t words[2] = {1, 1};
};

class CombatPresentation {
 public:
  virtual ~CombatPresentation() = default;
  /// True when the character's drawable is shown and the player's camera sees it (the camera's
  /// visibility test with 75).
  virtual bool CameraSees(Instance& player, Instance& character) = 0;
  /// The mode number of the player's camera component; false when she has none.
  virtual bool CameraMode(Instance& player, int32_t* mode) = 0;
  /// Asks her camera for a custom state (`id` not 0) or its default state (`id` 0).
  virtual void RequestCameraState(Instance& player, int32_t id, const CombatCameraRequest& request) = 0;
  /// The first player's render model takes the combat values of its two combat shader
  /// parameters (unless the render device disables them) or 0, and its drawable is marked
  /// changed; nothing without a render model.
  virtual void SetCombatShading(bool combat) = 0;
  /// The HUD reports a melee hit of one player on another.
  virtual void ReportPlayerHit(Instance& attacker, Instance& victim) = 0;
};

class LeastCombatPresentation final : public CombatPresentation {
 public:
  bool CameraSees(Instance&, Instance&) override { return false; }
  bool CameraMode(Instance&, int32_t*) override { return false; }
  void RequestCameraState(Instance&, int32_t, const CombatCameraRequest&) override {}
  void SetCombatShading(bool) override {}
  void ReportPlayerHit(Instance&, Instance&) override {}
};

ServiceSlot<CombatPresentation>& CombatPresentationSlot();
inline CombatPresentation& GetCombatPresentation() { return CombatPresentationSlot().Get(); }

}  // namespace zyn
