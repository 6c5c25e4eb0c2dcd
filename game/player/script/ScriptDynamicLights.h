#pragma once
// The level's dynamic light set as the player's script switches it: on, its intensity starts
// from 0 at once and blends to full; off, it blends to 0; asking for the state it is in
// changes nothing. The game's rendering installs the real set; the least one keeps only the
// switch and the blend it was asked for.
//
//   zyn::GetScriptDynamicLights().SetEnabled(true);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class ScriptDynamicLights {
 public:
  /// Seconds an intensity blend takes.
  static constexpr float kBlendSeconds = 0.25f;
  virtual ~ScriptDynamicLights() = default;
  virtual void SetEnabled(bool enabled) = 0;
};

class LeastScriptDynamicLights final : public ScriptDynamicLights {
 public:
  void SetEnabled(bool enabled) override;

  uint8_t enabled = 0;
  float intensity = 0.0f;        ///< where the blend starts
  float targetIntensity = 0.0f;  ///< where it ends
  float blendSeconds = 0.0f;
  uint32_t switches = 0;         ///< changes of state
};

ServiceSlot<ScriptDynamicLights>& ScriptDynamicLightsSlot();
inline ScriptDynamicLights& GetScriptDynamicLights() { return ScriptDynamicLightsSlot().Get(); }

}  // namespace zyn
