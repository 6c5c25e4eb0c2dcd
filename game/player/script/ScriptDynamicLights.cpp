#include "game/player/script/ScriptDynamicLights.h"

namespace zyn {

void LeastScriptDynamicLights::SetEnabled(bool on) {
  if (enabled == (on ? 1 : 0)) return;
  enabled = on ? 1 : 0;
  // Switching on starts from dark at once; switching off fades from where it is.
  if (on) intensity = 0.0f;
  targetIntensity = on ? 1.0f : 0.0f;
  blendSeconds = kBlendSeconds;
  ++switches;
}

ServiceSlot<ScriptDynamicLights>& ScriptDynamicLightsSlot() {
  static LeastScriptDynamicLights least;
  static ServiceSlot<ScriptDynamicLights> slot(least);
  return slot;
}

}  // namespace zyn
